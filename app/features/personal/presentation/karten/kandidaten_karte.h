#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/personal/models/anfrage_ergebnis.h"
#include "features/personal/models/kandidat.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel {

class AntwortAnWahl;
class KandidatZeile;

// "Wen fragen?" (key "KandidatenKarte"): the freelancers the server proposes for the demand. The
// user ticks some of them and sends each an e-mail request, or puts exactly one on the demand
// without one. Rows are kept by crew id and the ticks live in the card, so a tick of the list
// neither drops nor resets them; a ticked candidate who leaves the list counts nowhere.
class KandidatenKarte final : public QWidget
{
    Q_OBJECT
public:
    KandidatenKarte(qint64 projektId, qint64 bedarfId, QWidget *parent = nullptr,
                    ProviderContainer &container = ProviderContainer::aktuell());
    ~KandidatenKarte() override;

    // The marks under a candidate's name, in their fixed order.
    static QStringList _merkmale(const Kandidat &kandidat);
    // One line of the result dialog: the name from the list the requests went out from, or
    // "Freelancer #<id>", then ": " and the outcome.
    static QString ergebnisZeile(const QList<Kandidat> &liste, const AnfrageErgebnis &ergebnis);

    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    class Koerper;
    friend class Koerper;

    QWidget *zeige(const KandidatenResult &liste, QWidget *bisher);
    void zeigeZustand();
    void waehle(qint64 crewId, bool an);
    // The ticked candidates of the shown list, in its order.
    QList<Kandidat> _gemeint() const;
    QCoro::Task<> _anfragen();
    QCoro::Task<> _zeigeErgebnis(QList<Kandidat> liste, AnfrageAntwort antwort);
    QCoro::Task<> _direktBesetzen();
    void _aktualisieren();

    ProviderContainer &m_container;
    qint64 m_projektId;
    qint64 m_bedarfId;
    QSet<qint64> m_auswahl;
    bool m_beschaeftigt = false;
    AntwortAnWahl *m_antwortAn;
    std::optional<KandidatenResult> m_liste;
    Koerper *m_koerper = nullptr;
    TaskScope m_scope{QStringLiteral("Anfragen nicht verschickt")};
};

} // namespace quorvel
