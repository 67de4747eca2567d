// The properties dialog offscreen, in English and in German, for each type of macro: the
// dialog keeps its size where its texts fit, and every control it shows has the room its text
// needs, inside the dialog and clear of the others.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <stdexcept>
#include <vector>

#include "core/catalogue/macro_files.h"
#include "core/recording/recording_control.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_router.h"
#include "platform/sim/sim_keyboard.h"
#include "ui/app/program_services.h"
#include "ui/catalogue/frm_properties.h"
#include "ui/offscreen_hotkey_services.h"

namespace keyloom::ui {
namespace {

// The program as far as the dialog asks of it, over the simulated desktop.
class PropertiesProgram final : public ProgramServices {
public:
    explicit PropertiesProgram(testing::SimProgram& sim)
        : m_sim(sim), m_folder(sim.dir.path().string() + "/") {}
    Catalogue& catalogue() override { return m_sim.catalogue; }
    const std::string& macroFolder() const override { return m_folder; }
    void updateMacroList() override {}
    void assignMacroHotKeys() override {}
    void setHotKeysSuspended(bool suspended) override { m_suspended = suspended; }
    bool hotKeysSuspended() const override { return m_suspended; }
    RecordingControl& recording() override { return m_recording; }
    bool canWatchTyping() const override { return typingWatched; }
    const platform::KeyboardLayout& keyboardLayout() const override { return m_keyboard; }
    HotKeyEditServices& hotKeyEditServices() override { return m_hotKeys; }
    void slotDeleted(int) override {}
    void Shortcut_Create(TShellFolder, int) override {
        throw std::logic_error("the dialog makes no shortcut");
    }

    // False stands for a desktop that does not let the program watch typing (Wayland).
    bool typingWatched = true;

private:
    testing::SimProgram& m_sim;
    std::string m_folder;
    HotkeyRouter m_router{m_sim.sim.hotkeys, m_sim.host};
    RecordingControl m_recording{m_sim.sim.journal, m_router, m_sim.dispatcher, m_folder};
    sim::SimKeyboard m_keyboard;
    OffscreenHotKeyServices m_hotKeys{m_keyboard};
    bool m_suspended = false;
};

// The controls a person sees in `dialog`, each with its place in the dialog.
std::vector<QWidget*> shownControls(QWidget& dialog) {
    std::vector<QWidget*> shown;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLabel*>(widget) != nullptr ||
                             qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QPlainTextEdit*>(widget) != nullptr;
        if (control && widget->isVisibleTo(&dialog)) {
            shown.push_back(widget);
        }
    }
    return shown;
}

QRect placeIn(QWidget& dialog, const QWidget& control) {
    return QRect(control.mapTo(&dialog, QPoint(0, 0)), control.size());
}

QString nameOf(const QWidget& control) {
    return control.objectName().isEmpty() ? control.metaObject()->className()
                                          : control.objectName();
}

void expectEveryControlHasItsRoom(QWidget& dialog) {
    const std::vector<QWidget*> shown = shownControls(dialog);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QWidget& control = *shown[i];
        const QRect place = placeIn(dialog, control);
        EXPECT_TRUE(dialog.rect().contains(place)) << nameOf(control).toStdString();
        auto* label = qobject_cast<QLabel*>(&control);
        // A label that wraps takes the lines it needs; every other text needs its width.
        if (label == nullptr || !label->wordWrap()) {
            EXPECT_GE(control.width(), control.sizeHint().width())
                << nameOf(control).toStdString() << " cuts its text";
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(place.intersects(placeIn(dialog, *shown[j])))
                << nameOf(control).toStdString() << " covers " << nameOf(*shown[j]).toStdString();
        }
    }
}

struct Language {
    const char* name;
    const char* translation;  // the .qm file; none for the texts as written
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class PropertiesLayoutTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        if (GetParam().translation != nullptr) {
            ASSERT_TRUE(m_translator.load(QString::fromUtf8(GetParam().translation)));
            QCoreApplication::installTranslator(&m_translator);
        }
        sim.addLaunch(1, "xterm");
        sim.addSlot(2, "Keys", MacroType::kRecordedKeys, "Keys.dat", 0, "");
        sim.addSlot(3, "Mouse", MacroType::kRecordedMouse, "Mouse.dat", 0, "");
        sim.addAdvanced(4, "Text", "hello");
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

    testing::SimProgram sim;
    PropertiesProgram program{sim};

private:
    QTranslator m_translator;
};

// On a desktop that can neither record nor watch typing (Wayland), the notes that say so too.
TEST_P(PropertiesLayoutTest, EachTypeShowsEveryControlWithTheRoomOfItsText) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "typing watched" : "typing not watched");
        program.typingWatched = watched;
        sim.sim.journal.recordingPossible = watched;
        TfrmProperties dialog(program);
        // The note's line is added below the field where it is shown.
        if (GetParam().translation == nullptr) {
            EXPECT_EQ(dialog.size(), watched ? QSize(358, 392) : QSize(358, 410));
        }
        EXPECT_GE(dialog.width(), 358);
        EXPECT_GE(dialog.height(), 392);
        for (int slot = 1; slot <= 4; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            bool inspected = false;
            QTimer::singleShot(0, &dialog, [&] {
                expectEveryControlHasItsRoom(dialog);
                inspected = true;
                dialog.findChild<QPushButton*>("cmdCancelProps")->click();
            });
            dialog.showModal(slot);
            EXPECT_TRUE(inspected);
        }
    }
}

// Where the desktop cannot watch typing (Wayland) the Abbreviation field says so, and what is
// typed into it is kept all the same: the catalogue serves X11 sessions too.
TEST_P(PropertiesLayoutTest, WhereTypingIsNotWatchedTheAbbreviationFieldSaysSoAndKeepsItsValue) {
    const QString note = GetParam().translation == nullptr
                             ? "Abbreviations need an X11 session"
                             : "K\u00fcrzel brauchen eine X11-Sitzung";
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "typing watched" : "typing not watched");
        program.typingWatched = watched;
        TfrmProperties dialog(program);
        const std::string typed = watched ? ";x11" : ";way";
        bool inspected = false;
        QTimer::singleShot(0, &dialog, [&] {
            auto* shown = dialog.findChild<QLabel*>("lblAbbreviationUnavailable");
            auto* field = dialog.findChild<QLineEdit*>("edtAbbreviation");
            if (shown == nullptr || field == nullptr) {
                ADD_FAILURE() << "the dialog has no abbreviation note or field";
                dialog.findChild<QPushButton*>("cmdCancelProps")->click();
                return;
            }
            EXPECT_EQ(shown->text(), note);
            EXPECT_EQ(shown->isVisible(), !watched);
            EXPECT_EQ(field->accessibleDescription(), watched ? QString() : note);
            EXPECT_TRUE(field->isEnabled());
            field->setText(QString::fromStdString(typed));
            inspected = true;
            dialog.findChild<QPushButton*>("Button2")->click();
        });
        dialog.showModal(4);
        EXPECT_TRUE(inspected);
        EXPECT_EQ(sim.catalogue.readString("Macro4", "Abbreviation"), typed);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PropertiesLayoutTest,
                         ::testing::Values(Language{"English", nullptr},
                                           Language{"German", KEYLOOM_GERMAN_TRANSLATION}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom::ui
