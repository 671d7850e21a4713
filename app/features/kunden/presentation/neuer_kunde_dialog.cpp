/*
 * Runs the customer form as a dialog and hands its outcome back as the result of a coroutine.
 * zeigeNeuerKundeDialog() doesn't open the dialog directly but reads the function to call from
 * neuerKundeDialogProvider, so overriding that provider swaps the whole dialog. The form reports
 * its end through a callback, which stores the id and closes the dialog, and the waiting coroutine
 * then returns it.
 */
#include "neuer_kunde_dialog.h"

#include "kunde_formular.h"

#include "core/ui/dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace quorvel {

namespace {

constexpr int dialogRand = 24;
constexpr QSize dialogKasten{1000, 760};

QCoro::Task<std::optional<qint64>> kundeImDialogAnlegen(QWidget *kontext, ProviderContainer &container)
{
    QWidget *fenster = kontext->window();
    auto *dialog = new Dialogfenster(QString(), fenster);
    dialog->setObjectName(QStringLiteral("neuer-kunde-dialog"));
    dialog->setAccessibleName(QStringLiteral("Neuer Kunde"));
    // The form brings its own title and margins.
    if (auto *titel = dialog->findChild<QLabel *>(QStringLiteral("dialog-titel")))
        titel->hide();
    dialog->layout()->setContentsMargins(0, 0, 0, 0);
    dialog->layout()->setSpacing(0);
    auto *formular = new KundeFormular(std::nullopt, false, true, nullptr, container);
    // The smaller of the wanted size and the window less 24 px on both sides: a window of 1280 ×
    // 720 gives a form of 1000 × 672.
    formular->setFixedSize(std::min(dialogKasten.width(), fenster->width() - 2 * dialogRand),
                           std::min(dialogKasten.height(), fenster->height() - 2 * dialogRand));
    dialog->inhalt()->addWidget(formular);
    // As large as the form, also where a new window would be kept to part of the screen.
    dialog->setFixedSize(dialog->sizeHint());
    // Shared between the form's callback and this coroutine, so it can still be read after the
    // dialog has been disposed of. It starts empty, which is also the result when the dialog
    // closes without the callback.
    auto ergebnis = std::make_shared<std::optional<qint64>>();
    formular->setzeBeendet([dialog, ergebnis](std::optional<qint64> id) {
        *ergebnis = id;
        // Comes after the id is stored, because accepting ends the wait below.
        dialog->accept();
    });
    co_await Dialogfenster::zeigeUndEntsorge(dialog, KlickDaneben::bleibt);
    const std::optional<qint64> id = *ergebnis;
    co_return id;
}

} // namespace

const Provider<NeuerKundeDialog> neuerKundeDialogProvider{
    QStringLiteral("neuerKundeDialog"), [](Ref &) -> NeuerKundeDialog { return kundeImDialogAnlegen; }};

namespace kunde_formular {

QCoro::Task<std::optional<qint64>> zeigeNeuerKundeDialog(QWidget *kontext, ProviderContainer &container)
{
    const NeuerKundeDialog dialog = container.read(neuerKundeDialogProvider);
    const std::optional<qint64> id = co_await dialog(kontext, container);
    co_return id;
}

} // namespace kunde_formular

} // namespace quorvel
