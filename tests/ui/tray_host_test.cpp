// The tray menu's items and what they ask of the program: each is a signal, and an item that
// nothing is connected to does nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

#include "ui/app/tray_host.h"

namespace keyloom::ui {
namespace {

// The tray menu's item with this text, in the menu or one of its submenus.
QAction* trayItem(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(window)) {
            for (QAction* action : menu->findChildren<QAction*>()) {
                if (action->text() == text) {
                    return action;
                }
            }
        }
    }
    return nullptr;
}

struct ItemCase {
    const char* item;
    const char* signal;
    QList<QVariant> arguments;
};

TEST(TrayHostTest, EachMenuItemEmitsWhatItAsksAndAskedOfNoOneDoesNothing) {
    const ItemCase cases[] = {
        {"&Open", SIGNAL(openMacroListRequested(bool)), {false}},
        {"&Print Macro List", SIGNAL(printMacroListRequested()), {}},
        {"&Show Hints", SIGNAL(showHintsChosen()), {}},
        {"&Exit", SIGNAL(exitRequested()), {}},
    };
    TKeyloom tray;
    tray.enableOpen();
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = trayItem(c.item);
        ASSERT_NE(item, nullptr);
        // Nothing connected yet: the program has not wired the menu.
        EXPECT_NO_THROW(item->trigger());
        QSignalSpy spy(&tray, c.signal);
        item->trigger();
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0), c.arguments);
    }
}

TEST(TrayHostTest, OpenWaitsForTheCommandLine) {
    TKeyloom tray;
    QSignalSpy spy(&tray, SIGNAL(openMacroListRequested(bool)));
    trayItem("&Open")->trigger();
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace
}  // namespace keyloom::ui
