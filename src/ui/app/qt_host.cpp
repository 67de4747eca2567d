#include "ui/app/qt_host.h"

#include <QApplication>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include "ui/app/error_report.h"
#include "ui/playback/frm_get_var.h"

namespace keyloom::ui {
namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> onTick) {
        // Qt's default coarse timer may be off by about 5%, 50 ms on a 1000 ms interval.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [onTick = std::move(onTick)] { onTick(); });
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int intervalMs() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

LocaleFormats readLocaleFormats() {
    const QLocale locale = QLocale::system();
    LocaleFormats formats;
    formats.shortDate = locale.dateFormat(QLocale::ShortFormat).toStdString();
    formats.longDate = locale.dateFormat(QLocale::LongFormat).toStdString();
    formats.shortTime = locale.timeFormat(QLocale::ShortFormat).toStdString();
    formats.longTime = locale.timeFormat(QLocale::LongFormat).toStdString();
    for (int m = 1; m <= 12; ++m) {
        formats.monthNames[m - 1] = locale.monthName(m, QLocale::LongFormat).toStdString();
        formats.shortMonthNames[m - 1] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    }
    // Qt counts days from 1 for Monday, so dayNames[0] is Monday and dayNames[6] Sunday.
    for (int d = 1; d <= 7; ++d) {
        formats.dayNames[d - 1] = locale.dayName(d, QLocale::LongFormat).toStdString();
        formats.shortDayNames[d - 1] = locale.dayName(d, QLocale::ShortFormat).toStdString();
    }
    formats.amText = locale.amText().toStdString();
    formats.pmText = locale.pmText().toStdString();
    return formats;
}

}  // namespace

QtHost::QtHost(std::function<bool()> drainDesktopEvents,
               std::function<std::string(const std::string&)> inputBox)
    : m_drain(std::move(drainDesktopEvents)),
      m_inputBox(std::move(inputBox)),
      m_formats(readLocaleFormats()) {}

void QtHost::processPendingEvents() {
    m_drain();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Events handled from the queue may be what the caller waits for: it looks before anything
// more is waited for.
void QtHost::waitAndProcessEvents() {
    if (m_drain()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::unique_ptr<Timer> QtHost::createTimer(std::function<void()> onTick) {
    return std::make_unique<QtTimer>(std::move(onTick));
}

void QtHost::sleepMs(int ms) {
    // Blocks the thread, with no events or ticks handled meanwhile. A negative ms would turn into
    // a huge unsigned wait.
    QThread::msleep(static_cast<unsigned long>(ms));
}

std::string QtHost::showInputBox(const std::string& prompt) {
    return m_inputBox(prompt);
}

void QtHost::closeInputBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<TfrmGetVar*>(window); box != nullptr && box->isVisible()) {
            box->reject();
        }
    }
}

void QtHost::reportError(const std::string& message) {
    showErrorReport(message);
}

std::chrono::system_clock::time_point QtHost::now() const {
    return std::chrono::system_clock::now();
}

}  // namespace keyloom::ui
