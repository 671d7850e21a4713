#include "projekt_kalender.h"

#include "kalender_diagramm.h"
#include "zeitplan_providers.h"

#include "core/ui/asyncview.h"
#include "core/ui/erstesbild.h"

#include <QVBoxLayout>

namespace quorvel {

ProjektKalender::ProjektKalender(qint64 projektId, bool voll, std::function<void()> onPhaseTap, QWidget *parent,
                                 ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_voll(voll)
{
    setObjectName(QStringLiteral("projekt-kalender"));
    ProviderContainer *c = &container;
    m_ansicht = new AsyncView<Kalender>(
        [=](const Kalender &kalender, QWidget *bisher) -> QWidget * {
            if (auto *diagramm = qobject_cast<KalenderDiagramm *>(bisher)) {
                diagramm->setzeKalender(kalender);
                return diagramm;
            }
            return new KalenderDiagramm(kalender, projektId, voll, onPhaseTap, *c);
        },
        QStringLiteral("Der Kalender konnte nicht geladen werden."),
        [c, projektId] { c->invalidate(kalenderProvider(projektId)); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ansicht);
    const auto folge = [this, c, projektId] {
        m_ansicht->beobachte(kalenderProvider(projektId), *c);
        // The refresh button waits for the end of the reload, whether it brought a calendar or not.
        beobachte(
            this, kalenderProvider(projektId),
            [this](const AsyncValue<Kalender> &wert) {
                if (!wert.isLoading()) {
                    if (KalenderDiagramm *d = diagramm())
                        d->ladenBeendet();
                }
            },
            *c);
    };
    // The strip shows the calendar the project has loaded at once; one still to be asked for is
    // asked for once the page has painted its first screen with the strip loading, as it would
    // show it anyway until the answer comes.
    if (voll || container.existiert(kalenderProvider(projektId)))
        folge();
    else
        nachDemErstenBild(this, folge);
}

KalenderDiagramm *ProjektKalender::diagramm() const
{
    return qobject_cast<KalenderDiagramm *>(m_ansicht->inhalt());
}

} // namespace quorvel
