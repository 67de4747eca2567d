#include "ui/app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/text/user_text.h"

namespace keyloom::ui {
namespace {

std::string translateUserText(const char* english) {
    return QCoreApplication::translate(UserText::kContext, english).toStdString();
}

void installTranslator(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void installTranslations(QCoreApplication& app) {
    installTranslator(app, QStringLiteral("qtbase"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installTranslator(app, QStringLiteral("keyloom"), QStringLiteral(":/i18n"));
    UserText::installTranslator(translateUserText);
}

}  // namespace keyloom::ui
