#pragma once

#include "ui/app/form_shell.h"

namespace keyloom::ui {

// The hints window.
struct TfrmHint final : FormShell {
    TfrmHint() : FormShell("frmHint", "Keyloom Hints") {}
};

}  // namespace keyloom::ui
