#pragma once

#include "ui/app/form_shell.h"

namespace keyloom::ui {

// The macro properties dialog.
struct TfrmProperties final : FormShell {
    TfrmProperties() : FormShell("frmProperties", "Macro Properties") {}
};

}  // namespace keyloom::ui
