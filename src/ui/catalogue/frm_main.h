#pragma once
// The macro list window: one row per catalogue slot (name, hotkey, window trigger), the buttons
// and the context menu that create, edit, delete and print macros, and a status bar naming the
// chosen macro. Choosing a macro never runs it.

#include <QWidget>
#include <optional>
#include <vector>

#include "core/catalogue/macro_list.h"
#include "core/catalogue/macro_list_rules.h"
#include "core/triggers/shell_folder.h"
#include "ui/printing/print_macro_list.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace keyloom::ui {

class ProgramServices;

class TfrmMain final : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(ProgramServices& program, QWidget* parent = nullptr);

    void showRows(std::vector<MacroRow> rows);
    // Whether the list shows exactly these rows.
    bool shows(const std::vector<MacroRow>& rows) const;
    void setVisible(bool visible) override;
    // The slot of the selected row, if one is selected.
    std::optional<int> selectedSlot() const;

    // Asks for a printer and prints the macros that have a hotkey, as the list shows them.
    void PrintMacroList();

Q_SIGNALS:
    // The window is about to show its rows, or to print them: they are to be brought up to
    // date with showRows (a hidden list is left as it is while the catalogue changes).
    void rowsWanted();
    // "Hide" has hidden the window (or minimized it, with no notification area to reopen it
    // from); it is to save the placement.
    void hiddenByHide();
    // The close box: it ends the program.
    void closing();
    // What other parts of the program show, each modally: the properties of the macro in
    // `slot`, the Macro Assistant for a new macro, and the help at "Operation" ("Help" and F1).
    void propertiesRequested(int slot);
    void newMacroRequested();
    void helpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void showList();
    void createButtons(QHBoxLayout* row);
    void createPopupMenu();
    QPushButton* addButton(QHBoxLayout* row, const char* name, const char* caption, int width,
                           void (TfrmMain::*handler)());

    void lvMacroClick();
    void lvMacroMouseUp();
    void lvMacroKeyUp();
    void lvMacroDblClick();
    void cmdPropertiesClick();
    void cmdNewClick();
    void cmdDeleteMacroClick();
    void cmdHelpClick();
    void cmdCloseClick();
    void mnuCreateShortcutClick(TShellFolder folder);

    ListState listState() const;
    void apply(const ListItemChanges& changes);

    class MacroListModel* m_rows;
    ProgramServices& m_program;
    MacroListPrinter PrintDialog1{this};
    QTreeView* lvMacro = nullptr;
    QPushButton* cmdProperties = nullptr;
    QPushButton* cmdDeleteMacro = nullptr;
    QStatusBar* Stat1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuCreateShortcut = nullptr;
    QAction* mnuProperties = nullptr;
};

}  // namespace keyloom::ui
