/*
 * Shows the customer form: straight away for a new record, or behind an AsyncView that waits for
 * kundeDetailProvider when there is an id.
 */
#include "kunde_formular_screen.h"

#include "kunde_formular.h"
#include "kunden_providers.h"

#include "core/ui/asyncview.h"

#include <QVBoxLayout>

namespace quorvel {

KundeFormularScreen::KundeFormularScreen(std::optional<qint64> kundeId, bool lieferant, QWidget *parent,
                                         ProviderContainer &container)
    : QWidget(parent), m_container(container), m_kundeId(kundeId)
{
    setObjectName(QStringLiteral("kunde-formular-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_kundeId) {
        layout->addWidget(new KundeFormular(std::nullopt, lieferant, false, nullptr, m_container));
        return;
    }
    auto *ansicht = new AsyncView<KundeDetail>(
        [this](const KundeDetail &detail, QWidget *bisher) -> QWidget * {
            // Once the form exists, the same widget is returned and the newly loaded detail is
            // ignored, so a reload cannot overwrite what has been typed.
            return bisher ? bisher : new KundeFormular(detail.kunde, false, false, nullptr, m_container);
        },
        QStringLiteral("Der Kunde konnte nicht geladen werden."),
        [this] { m_container.invalidate(kundeDetailProvider(*m_kundeId)); });
    ansicht->beobachte(kundeDetailProvider(*m_kundeId), m_container);
    layout->addWidget(ansicht);
}

} // namespace quorvel
