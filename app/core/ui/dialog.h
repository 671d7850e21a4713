#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

namespace quorvel {

// Shows a dialog modal to its window and waits for its result (QDialog::Accepted, Rejected or
// a done() code) without a nested event loop, so that nothing blocks: tests find the open
// dialog by its object name and click its buttons. The caller owns the dialog and reads its
// fields after the wait; a dialog destroyed while open ends the wait with Abgebrochen.
QCoro::Task<int> zeigeDialog(QDialog *dialog);

} // namespace quorvel
