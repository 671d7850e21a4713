#include "unterlagen_inhalt.h"

#include "core/providers/beobachten.h"
#include "core/ui/rollseite.h"
#include "dispo_karte.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "personen_karte.h"

#include <QVBoxLayout>

namespace quorvel {

QString UnterlagenInhalt::blattName(const Projekt &projekt)
{
    return QStringLiteral("Dispo-") + projekt.number + u'-' + projekt.name + QStringLiteral(".pdf");
}

UnterlagenInhalt::UnterlagenInhalt(const ProjektDetail &detail, QWidget *parent, ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unterlagen-inhalt"));
    const qint64 projektId = detail.projekt.id;
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(0);
    m_dispo = new DispoKarte(projektId, blattName(detail.projekt), nullptr, container);
    spalte->addWidget(m_dispo);
    m_personen = new PersonenKarte(projektId, detail.kontakte, nullptr, container);
    spalte->addWidget(m_personen);
    spalte->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RollSeite(innen));

    beobachte(this, projektDetailProvider(projektId), [this](const AsyncValue<ProjektDetail> &wert) {
        if (!wert.hasValue())
            return;
        m_dispo->setzeDateiname(blattName(wert.value().projekt));
        m_personen->setzeKontakte(wert.value().kontakte);
    }, container);
}

} // namespace quorvel
