#include "ui/app/tray_host.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>

#include "ui/app/about.h"
#include "ui/app/help.h"

namespace keyloom::ui {
namespace {

QString trayTip(bool recording, bool escapeStopsMacro) {
    const QString tip = recording          ? TKeyloom::tr("%1 - Recording")
                        : escapeStopsMacro ? TKeyloom::tr("%1 - Running a macro: Esc stops it")
                                           : TKeyloom::tr("%1 - Right Click for Options");
    return tip.arg(QString::fromUtf8(kProductName));
}

QIcon recordingIcon() {
    const QIcon mark(QStringLiteral(":/icons/recording_mark.svg"));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        // The pixmap can come back smaller than asked for, so the mark is fitted to its real
        // rectangle rather than to size.
        QPixmap pixmap = programIcon().pixmap(size, size);
        QPainter painter(&pixmap);
        mark.paint(&painter, pixmap.rect());
        // Painting has to finish before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

TKeyloom::TKeyloom() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("Keyloom");
    PlaybackTimer.setInterval(1000);
    createPopupMenu();
}

void TKeyloom::showIcon() {
    if (TrayIcon1) {
        return;
    }
    TrayIcon1 = std::make_unique<QSystemTrayIcon>();
    showState();
    TrayIcon1->setContextMenu(&PopupMenu1);
    connect(TrayIcon1.get(), &QSystemTrayIcon::activated, this, &TKeyloom::TrayIcon1Activated);
    TrayIcon1->show();
}

void TKeyloom::createPopupMenu() {
    const auto open = [](HelpPage page) { return [page] { openHelp(page); }; };
    // A disabled action is never triggered: "&Open" waits for the command line by itself.
    Open1 = PopupMenu1.addAction(tr("&Open"), this, [this] { emit openMacroListRequested(false); });
    Open1->setEnabled(false);
    PopupMenu1.addAction(tr("&Print Macro List"), this, &TKeyloom::printMacroListRequested);

    QMenu* Help1 = PopupMenu1.addMenu(tr("&Help"));
    Help1->addAction(tr("&Operation"), this, open(HelpPage::kOperation));
    mnuShowHints = Help1->addAction(tr("&Show Hints"));
    mnuShowHints->setCheckable(true);
    connect(mnuShowHints, &QAction::triggered, this, &TKeyloom::showHintsChosen);
    Help1->addAction(tr("&Frequently Asked Questions"), this, open(HelpPage::kQuestions));
    Help1->addAction(tr("&Technical Support"), this, open(HelpPage::kSupport));
    Help1->addSeparator();
    Help1->addAction(tr("&About..."), this, [] { showAboutBox(nullptr); });
    PopupMenu1.addSeparator();

    QMenu* mnuWebSite = PopupMenu1.addMenu(tr("&Visit Ostrel on the Web..."));
    // The project's pages are pages of the help; the home page's address is what is shown.
    const QString home =
        helpUrl(HelpPage::kHome, QCoreApplication::applicationDirPath()).toString();
    mnuWebSite->addAction(tr("Main Site (%1)").arg(home), this, open(HelpPage::kHome));
    mnuWebSite->addAction(tr("Upgrade Keyloom"), this, open(HelpPage::kUpgrade));
    mnuWebSite->addAction(tr("Other Products"), this, open(HelpPage::kProducts));
    mnuWebSite->addAction(tr("Technical Support"), this, open(HelpPage::kSupport));
    PopupMenu1.addSeparator();
    PopupMenu1.addAction(tr("&Exit"), this, &TKeyloom::exitRequested);
}

void TKeyloom::enableOpen() {
    Open1->setEnabled(true);
}

void TKeyloom::setShowHintsChecked(bool checked) {
    // setChecked emits toggled but not triggered, and the menu handler listens to triggered, so
    // setting the mark from code does not run showHintsChosen again.
    mnuShowHints->setChecked(checked);
}

void TKeyloom::setRecording(bool recording) {
    if (recording == m_recording) {
        return;
    }
    m_recording = recording;
    if (TrayIcon1) {
        showState();
    }
}

void TKeyloom::setEscapeStopsMacro(bool stops) {
    m_escapeStopsMacro = stops;
    if (TrayIcon1) {
        showState();
    }
}

void TKeyloom::showState() {
    TrayIcon1->setIcon(m_recording ? recordingIcon() : programIcon());
    TrayIcon1->setToolTip(trayTip(m_recording, m_escapeStopsMacro));
}

void TKeyloom::TrayIcon1Activated(QSystemTrayIcon::ActivationReason reason) {
    // A single left click does nothing; the right button's menu is the icon's own.
    if (reason == QSystemTrayIcon::DoubleClick && Open1->isEnabled()) {
        emit openMacroListRequested(true);
    }
}

}  // namespace keyloom::ui
