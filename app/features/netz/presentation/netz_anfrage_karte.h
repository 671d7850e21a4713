#pragma once

#include "core/providers/provider.h"
#include "features/netz/models/netz_anfrage.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quorvel {

class Knopf;

// One network request as a block inside a card: what is asked, between whom and for when, the
// state, quantities and prices, the server's sentence, remarks, a wished change with its
// conflicts, the lessor's availability, with `mitLinks` the own project and the lessor's offer,
// hints and delivery errors, and a button for each action the server offers now. An action runs
// through the field dialog when it asks for values, after a question when it carries one,
// otherwise at once; its answer is merged into the request list, the server's message shows and
// `nachAktion` runs. The card knows no states: everything comes with the row.
class NetzAnfrageKarte final : public QWidget
{
    Q_OBJECT
public:
    NetzAnfrageKarte(const NetzAnfrageZeile &zeile, std::function<void()> nachAktion, bool mitLinks,
                     QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    const NetzAnfrageZeile &zeile() const { return m_zeile; }
    // Shows the row anew (the list was reloaded); a running action keeps its busy state.
    void setzeZeile(const NetzAnfrageZeile &zeile);
    // Whether an action of this card runs.
    bool laeuft() const { return m_laeuft; }

    // The key of a control: `praefix`, the row's role, "-" and its id.
    static QString schluessel(const QString &praefix, const NetzAnfrageZeile &zeile);
    // Whether the confirmation of this action is drawn as dangerous.
    static bool gefaehrlich(const QString &aktion);

private:
    void baue();
    QWidget *kopf();
    QWidget *verweise();
    void tun(const NetzAktion &aktion);
    void setzeLaeuft(bool laeuft);
    // Runs in the run's scope: the write reaches the server even when the card is replaced
    // meanwhile; after every wait the card is asked for again.
    static QCoro::Task<> tue(QPointer<NetzAnfrageKarte> karte, NetzAktion aktion);

    ProviderContainer &m_container;
    NetzAnfrageZeile m_zeile;
    std::function<void()> m_nachAktion;
    bool m_mitLinks;
    bool m_laeuft = false;
    QVBoxLayout *m_spalte;
    QList<Knopf *> m_knoepfe;
};

} // namespace quorvel
