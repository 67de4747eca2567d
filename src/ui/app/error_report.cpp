/*
 * Catches what an operation or a Qt event handler throws and shows it in a message box. Both
 * runGuarded and notify take the text from currentExceptionMessage while their catch block is
 * still active.
 */
#include "ui/app/error_report.h"

#include <QCoreApplication>
#include <exception>
#include <new>

#include "core/error.h"
#include "core/text/user_text.h"
#include "ui/app/message_box.h"

namespace keyloom::ui {

void showErrorReport(const std::string& message) {
    MessageBox::critical(nullptr, QCoreApplication::applicationName(),
                         QString::fromStdString(errorReportText(message)));
}

std::string currentExceptionMessage() {
    try {
        // Rethrown only to sort the exception by type; with none being handled, this would end the
        // program through std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so this handler has to stand before the general
        // one.
        return UserText::tr("Not enough memory");
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return UserText::tr("Unexpected error");
    }
}

bool runGuarded(const std::function<void()>& operation) {
    try {
        operation();
        return true;
    } catch (...) {
        showErrorReport(currentExceptionMessage());
        return false;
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
