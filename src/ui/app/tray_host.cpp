#include "ui/app/tray_host.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>

#include "ui/app/about.h"
#include "ui/app/help.h"

namespace keyloom::ui {
namespace {

const QString kTip = QString(kProductName) + QStringLiteral(" - Right Click for Options");
const QString kRecordingTip = QString(kProductName) + QStringLiteral(" - Recording");

QIcon recordingIcon() {
    const QIcon mark(QStringLiteral(":/icons/recording_mark.svg"));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = programIcon().pixmap(size, size);
        QPainter painter(&pixmap);
        mark.paint(&painter, pixmap.rect());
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
    TrayIcon1.setIcon(programIcon());
    TrayIcon1.setToolTip(kTip);
    TrayIcon1.setContextMenu(&PopupMenu1);
    connect(&TrayIcon1, &QSystemTrayIcon::activated, this, &TKeyloom::TrayIcon1Activated);
    TrayIcon1.show();
}

void TKeyloom::createPopupMenu() {
    const auto open = [](HelpPage page) { return [page] { openHelp(page); }; };
    // A disabled action is never triggered: "&Open" waits for the command line by itself.
    Open1 = PopupMenu1.addAction("&Open", this, [this] { openMacroList(false); });
    Open1->setEnabled(false);
    PopupMenu1.addAction("&Print Macro List", this, [this] { printMacroList(); });

    QMenu* Help1 = PopupMenu1.addMenu("&Help");
    Help1->addAction("&Operation", this, open(HelpPage::kOperation));
    mnuShowHints = Help1->addAction("&Show Hints");
    mnuShowHints->setCheckable(true);
    // Qt has turned the mark already; the handler sets it as the setting now stands.
    connect(mnuShowHints, &QAction::triggered, this, [this] { showHintsChosen(); });
    Help1->addAction("&Frequently Asked Questions", this, open(HelpPage::kQuestions));
    Help1->addAction("&Technical Support", this, open(HelpPage::kSupport));
    Help1->addSeparator();
    Help1->addAction("&About...", this, [] { showAboutBox(nullptr); });
    PopupMenu1.addSeparator();

    QMenu* mnuWebSite = PopupMenu1.addMenu("&Visit Ostrel on the Web...");
    // The project's pages are pages of the help; the home page's address is what is shown.
    const QString home =
        helpUrl(HelpPage::kHome, QCoreApplication::applicationDirPath()).toString();
    mnuWebSite->addAction("Main Site (" + home + ")", this, open(HelpPage::kHome));
    mnuWebSite->addAction("Upgrade Keyloom", this, open(HelpPage::kUpgrade));
    mnuWebSite->addAction("Other Products", this, open(HelpPage::kProducts));
    mnuWebSite->addAction("Technical Support", this, open(HelpPage::kSupport));
    PopupMenu1.addSeparator();
    PopupMenu1.addAction("&Exit", this, [this] { exitProgram(); });
}

void TKeyloom::enableOpen() {
    Open1->setEnabled(true);
}

void TKeyloom::setShowHintsChecked(bool checked) {
    mnuShowHints->setChecked(checked);
}

void TKeyloom::setRecording(bool recording) {
    if (recording == m_recording) {
        return;
    }
    m_recording = recording;
    TrayIcon1.setIcon(recording ? recordingIcon() : programIcon());
    TrayIcon1.setToolTip(recording ? kRecordingTip : kTip);
}

void TKeyloom::TrayIcon1Activated(QSystemTrayIcon::ActivationReason reason) {
    // A single left click does nothing; the right button's menu is the icon's own.
    if (reason == QSystemTrayIcon::DoubleClick && Open1->isEnabled()) {
        openMacroList(true);
    }
}

}  // namespace keyloom::ui
