#pragma once
// The application's error report, and the one place where an exception that leaves an event
// handler ends up: whatever the catalogue holds, a failure is shown and the program goes on.

#include <QApplication>
#include <functional>
#include <string>

namespace keyloom::ui {

// A message box with the message; returns when the user has closed it.
void showErrorReport(const std::string& message);

// What the exception being handled says; call only inside a catch block.
std::string currentExceptionMessage();

// Runs `operation` under the error report: a failure is shown and the program goes on. True
// when it ran through.
bool runGuarded(const std::function<void()>& operation);

class KeyloomApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace keyloom::ui
