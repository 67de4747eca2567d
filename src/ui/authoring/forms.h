#pragma once
// The Macro Assistant.

#include "ui/app/form_shell.h"

namespace keyloom::ui {

struct TfrmWizard final : FormShell {
    TfrmWizard() : FormShell("frmWizard", "Macro Assistant") {}
};

}  // namespace keyloom::ui
