#include "ui/app/error_report.h"

#include <QMessageBox>
#include <exception>
#include <new>

#include "core/error.h"
#include "core/text/user_text.h"

namespace keyloom::ui {

void showErrorReport(const std::string& message) {
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(),
                          QString::fromStdString(errorReportText(message)));
}

std::string currentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return UserText::tr("Not enough memory");
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return UserText::tr("Unexpected error");
    }
}

bool KeyloomApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorReport(currentExceptionMessage());
        return false;
    }
}

}  // namespace keyloom::ui
