/*
 * Defines five bare forms that differ only in the object name and window title they pass to
 * FormShell; none of them adds fields, buttons or handlers of its own.
 */
#pragma once
// The command dialogs of the advanced macro editor.

#include "ui/app/form_shell.h"

namespace keyloom::ui {

struct TfrmWait final : FormShell {
    TfrmWait() : FormShell("frmWait", "Wait Time") {}
};
struct TfrmRepeat final : FormShell {
    TfrmRepeat() : FormShell("frmRepeat", "Number of Times to Repeat") {}
};
struct TfrmInputBox final : FormShell {
    TfrmInputBox() : FormShell("frmInputBox", "Input Box") {}
};
struct TfrmWaitforWindow final : FormShell {
    TfrmWaitforWindow() : FormShell("frmWaitforWindow", "Wait for a Window") {}
};
struct TfrmExecute final : FormShell {
    TfrmExecute() : FormShell("frmExecute", "Execute an Application") {}
};

}  // namespace keyloom::ui
