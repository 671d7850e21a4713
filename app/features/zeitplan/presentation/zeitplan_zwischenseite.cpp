/*
 * Stacks the task card, the card of the periods and the project calendar in one column, and puts
 * that column into a scroll page that fills the widget.
 */
#include "zeitplan_zwischenseite.h"

#include "aufgaben_karten.h"
#include "projekt_kalender.h"
#include "zeitraeume_karte.h"

#include "core/ui/rollseite.h"

#include <QVBoxLayout>

namespace quorvel {

ZeitplanZwischenseite::ZeitplanZwischenseite(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zeitplan-inhalt"));
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(24, 20, 24, 24);
    spalte->setSpacing(0);
    // The cards start without a parent; adding them to the layout hands them to innen, which owns
    // them from then on.
    spalte->addWidget(new AufgabenKarte(projektId, nullptr, container));
    spalte->addWidget(new ZeitraeumeKarte(projektId, nullptr, container));
    spalte->addWidget(new ProjektKalender(projektId, true, {}, nullptr, container));
    spalte->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RollSeite(innen));
}

} // namespace quorvel
