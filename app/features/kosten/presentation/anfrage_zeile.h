#pragma once

#include "core/providers/provider.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quorvel {
class KleinesFeld;
class NetzAnfrageKarte;
} // namespace quorvel

namespace quorvel::kosten {

// One supplier request on the cost page ("anfrage-<id>"): firm, addresses and dates with the
// status badge, quantity and title, the reply, the fields "Satz" and "Gesamt", the discount, the
// stored offer and the buttons that the request's state allows. A request of the partner network
// shows only its network card, made afresh when the request moved on. The card keeps a row while the request's id, status, prices and
// offer flag stay the same, so typed prices survive a reload.
class AnfrageZeile final : public QWidget
{
    Q_OBJECT
public:
    AnfrageZeile(const KostenSeite &seite, const Anfrage &anfrage, Melde melde, ProviderContainer &container,
                 QWidget *parent = nullptr);
    // Leaving the screen: the row reports itself clean.
    ~AnfrageZeile() override;

    // The same request read anew (its identity unchanged): the texts follow, typed prices stay.
    void zeige(const KostenSeite &seite, const Anfrage &anfrage);

    bool beschaeftigt() const { return m_beschaeftigt; }
    // Whether "Satz" or "Gesamt" differ from the saved prices.
    bool ungespeichert() const { return m_ungespeichert; }

    // A thin line at the top separates the row from the one above.
    void setzeTrennlinie(bool an);

    // Runs one write of the row (none while one runs); `sperre` is the text of the busy dialog.
    void _tu(std::function<QCoro::Task<KostenAntwort>()> aktion, QString sperre = {});

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool offenFuerAenderungen() const;
    void _pruefe();
    void baueOben();
    void baueUnten();
    QWidget *_angebot();
    QWidget *knoepfe();
    void nachfassen();
    void zurueckziehen();
    void angebotAblegen();
    // The card of a network request, which reloads the cost page after an action.
    NetzAnfrageKarte *netzKarte(const NetzAnfrageZeile &zeile);

    Melde m_melde;
    ProviderContainer &m_container;
    KostenSeite m_seite;
    Anfrage m_anfrage;
    bool m_beschaeftigt = false;
    bool m_ungespeichert = false;
    bool m_trennlinie = false;
    QVBoxLayout *m_oben = nullptr;
    QVBoxLayout *m_unten = nullptr;
    KleinesFeld *m_satz = nullptr;
    KleinesFeld *m_gesamt = nullptr;
    NetzAnfrageKarte *m_netz = nullptr;
};

} // namespace quorvel::kosten
