#pragma once
// The macro properties dialog: changes the name, triggers, command or speed of the macro in the
// selected row, records it again and edits an advanced macro's text. It runs modally in a way
// that lets it hide while a mouse and keyboard recording runs and come back.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/authoring/macro_properties.h"
#include "ui/app/form_shell.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace keyloom::ui {

class HotKeyEdit;
class LaunchFields;
class NameFieldLimit;
class PnlRecord;
class ProgramServices;

// Where the advanced macro editor hands the text the user saves.
using SaveAdvancedText = std::function<void(const std::string& text)>;

class TfrmProperties final : public FormShell {
    Q_OBJECT
public:
    explicit TfrmProperties(ProgramServices& program);
    ~TfrmProperties() override;

    // Shows the dialog for slot `slot` and returns when it has closed.
    void showModal(int slot);

signals:
    // "Edit": the advanced macro editor is to show `text`, modally, and call `save` with the
    // text when the user saves it (a throw keeps the editor open).
    void advancedMacroEditRequested(const QString& text, const SaveAdvancedText& save);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    QWidget* createTypeControls();
    QLabel* addLabel(const char* name, const QString& caption);
    QLineEdit* addField(const char* name, const QString& label);
    QPushButton* addButton(const char* name, const QString& caption,
                           void (TfrmProperties::*handler)());
    void showType(MacroType type);
    void enableOkCancel(bool enabled);

    void FormShow();
    void Button2Click();
    void cmdCancelPropsClick();
    void cmdEditManKeysClick();
    void closeDialog();

    ProgramServices& m_program;
    MacroPropertiesEdit m_edit;
    int m_slot = 0;

    QLabel* lblMacroType = nullptr;
    QLineEdit* edtMacroName = nullptr;
    NameFieldLimit* m_nameLimit = nullptr;
    LaunchFields* m_launch = nullptr;  // edtFileName, cmdBrowse, edtParameters, edtStartIn,
                                       // cmdStartIn
    QLineEdit* edtTrigger = nullptr;
    QLineEdit* edtAbbreviation = nullptr;
    HotKeyEdit* HotKey1 = nullptr;
    QPushButton* cmdEditManKeys = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* cmdCancelProps = nullptr;
    QRadioButton* optNormalSpeed = nullptr;
    QRadioButton* optHighSpeed = nullptr;
    PnlRecord* pnlRecord = nullptr;
    QLabel* lblTriggers = nullptr;
    QLabel* imgType = nullptr;
    QStackedWidget* m_typeControls = nullptr;
    std::map<MacroType, QWidget*> m_typePages;  // the type's own controls; other types show none
};

}  // namespace keyloom::ui
