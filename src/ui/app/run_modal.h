#pragma once
// A modal run of a dialog that may hide without ending: a dialog that hides for a mouse and
// keyboard recording and comes back must not end as exec() would end it.

class QDialog;

namespace keyloom::ui {

// Shows `dialog` application-modal, raised and active, and returns once it has finished
// (accepted, rejected or done). Hiding it does not end the run. A dialog that finishes while
// it is being shown returns at once.
void runModal(QDialog& dialog);

}  // namespace keyloom::ui
