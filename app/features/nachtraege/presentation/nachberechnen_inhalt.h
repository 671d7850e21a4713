#pragma once

#include "core/async/taskscope.h"
#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "features/nachtraege/models/nachtrag.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

// The project tab "Nachberechnen": how a project with a fixed invoice is billed (the original
// and every change order with their offers, invoices and amounts, and the money position), and
// "+ Nachtrag". It follows the polled overview and builds its content anew only when that
// changed.
class NachberechnenInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit NachberechnenInhalt(qint64 projektId, QWidget *parent = nullptr,
                                 ProviderContainer &container = ProviderContainer::aktuell());

private:
    QWidget *zeige(const NachtragUebersicht &u, QWidget *bisher);
    QWidget *abrechnung(const NachtragUebersicht &u);
    QWidget *leer(const NachtragUebersicht &u);
    QWidget *anlegenKnopf(const NachtragUebersicht &u);

    qint64 m_projektId;
    ProviderContainer &m_container;
    TaskScope m_scope{QStringLiteral("Nachtrag anlegen")};
};

// The totals of a project with its change orders: nothing unless the tab "Nachberechnen" shows
// and the project has change orders that were not discarded; else the original, the change
// orders, net, VAT, total, paid and open (key "mit-nachtraegen"), bare or, with `mitKarte`, in a
// compact card "Nachberechnen".
class MitNachtraegen final : public QWidget
{
    Q_OBJECT
public:
    MitNachtraegen(qint64 projektId, bool mitKarte, QWidget *parent = nullptr,
                   ProviderContainer &container = ProviderContainer::aktuell());

private:
    void aktualisiere();

    bool m_mitKarte;
    bool m_sichtbar = false;
    AsyncValue<NachtragUebersicht> m_uebersicht = AsyncValue<NachtragUebersicht>::loading();
    QByteArray m_gezeigt;
    QVBoxLayout *m_platz;
    QWidget *m_inhalt = nullptr;
};

// "+ Nachtrag": waits for the project, opens "Nachtrag anlegen" while `knopf` is still shown,
// and after a creation reloads and shows the new change order's page.
QCoro::Task<> legeNachtragAn(QWidget *knopf, ProviderContainer &container, qint64 projektId, NachtragUebersicht uebersicht);

} // namespace quorvel
