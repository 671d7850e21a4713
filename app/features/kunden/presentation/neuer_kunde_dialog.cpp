#include "neuer_kunde_dialog.h"

namespace quorvel {

const Provider<NeuerKundeDialog> neuerKundeDialogProvider{
    QStringLiteral("neuerKundeDialog"), [](Ref &) -> NeuerKundeDialog {
        return [](QWidget *) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; };
    }};

namespace kunde_formular {

QCoro::Task<std::optional<qint64>> zeigeNeuerKundeDialog(QWidget *kontext, ProviderContainer &container)
{
    const NeuerKundeDialog dialog = container.read(neuerKundeDialogProvider);
    const std::optional<qint64> id = co_await dialog(kontext);
    co_return id;
}

} // namespace kunde_formular

} // namespace quorvel
