#include "dialog.h"

#include "core/async/warten.h"

namespace quorvel {

QCoro::Task<int> zeigeDialog(QDialog *dialog)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    const int ergebnis = co_await warteAufSignal(dialog, &QDialog::finished);
    co_return ergebnis;
}

} // namespace quorvel
