// The modal run of a dialog that may hide: hiding does not end it, finishing does, also a
// finishing while the dialog is being shown.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include "ui/app/run_modal.h"

namespace keyloom::ui {
namespace {

// A dialog that rejects itself when it is shown, as a form does whose showing fails.
class RejectedOnShow final : public QDialog {
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        reject();
    }
};

TEST(RunModalTest, HidingDoesNotEndTheRunOnlyFinishingDoes) {
    QDialog dialog;
    bool hiddenWhileRunning = false;
    bool modalAgain = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.hide();
        QTimer::singleShot(50, &dialog, [&] {
            hiddenWhileRunning = !dialog.isVisible();
            dialog.show();
            modalAgain = dialog.isModal();
            dialog.accept();
        });
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &dialog, [&] { dialog.reject(); });
    deadline.start(10000);
    runModal(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the run ended before the dialog came back";
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(modalAgain);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

TEST(RunModalTest, ADialogThatFinishesWhileShowingReturnsAtOnce) {
    RejectedOnShow dialog;
    bool stillRunning = false;
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &dialog, [&] {
        stillRunning = true;
        dialog.reject();
    });
    late.start(2000);
    runModal(dialog);
    EXPECT_FALSE(stillRunning) << "the run waited for a dialog that had finished";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace keyloom::ui
