// The autosave of the positions editor: typing, saving, the answers, undo, conflicts and moves.
#include "positionen_liste_state.h"
#include "positionen_zeilenarten.h"

#include "core/api/apiexception.h"
#include "core/api/sitzungsstelle.h"
#include "core/speichern/warteschlange.h"
#include "core/storage/storage_providers.h"
#include "core/ui/aktion.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <algorithm>
#include <cstdlib>

namespace quorvel::positionen_inhalt {

// Each change restarts the wait: edits at 0 ms and 300 ms lead to one save at 800 ms. The row is
// told only at the first unsaved edit, not at every keystroke.
void ListeState::getippt(qint64 id)
{
    Zeile *z = zeile(id);
    if (!z)
        return;
    if (!z->ungespeichert) {
        z->ungespeichert = true;
        Q_EMIT zeileGeaendert(id);
    }
    const QPointer<ListeState> selbst(this);
    Zeitgeber &zeitgeber = m_zeitgeber[id];
    zeitgeber.laeuft = true;
    zeitgeber.wecker = Uhr::aktuell().wecke(speicherVerzoegerung, [selbst, id] {
        if (selbst)
            selbst->zeitUm(id);
    });
}

void ListeState::zeitUm(qint64 id)
{
    // The timer itself is left alone here: it is the one that called.
    const auto it = m_zeitgeber.find(id);
    if (it == m_zeitgeber.end() || !it->second.laeuft)
        return;
    // Cleared before saving, so that slots called from sichere no longer see the line as waiting.
    it->second.laeuft = false;
    sichere(id);
}

void ListeState::verlassen(qint64 id)
{
    const Zeile *z = zeile(id);
    if (!z || !z->ungespeichert)
        return;
    // Dropping the timer keeps it from trying the same save again shortly after.
    m_zeitgeber.erase(id);
    sichere(id);
}

void ListeState::setzeUngueltig(qint64 id, const QSet<QString> &ungueltig)
{
    // A line without an entry reads as an empty set, so a valid line that stays valid causes no
    // signal.
    if (m_ungueltig.value(id) == ungueltig)
        return;
    if (ungueltig.isEmpty())
        m_ungueltig.remove(id);
    else
        m_ungueltig.insert(id, ungueltig);
    Q_EMIT zeileGeaendert(id);
}

// Turns the line's current texts into a job for the queue. It stops without one when the line is
// gone, in conflict, invalid or already queued with the same texts; an invalid line stays unsaved
// until it is edited into a valid one.
void ListeState::sichere(qint64 id)
{
    const Position *p = position(id);
    const Zeile *z = zeile(id);
    // A line that shows its conflict waits for the user's choice: typing on in it must not send
    // the texts over the other change behind the user's back.
    if (!p || !z || m_konflikte.contains(id))
        return;
    Satz satz = satzVon(*p, *z);
    setzeUngueltig(id, satz.ungueltig);
    if (!satz.zeile)
        return;
    const QString abdruck = z->abdruck();
    // The timer may have queued these texts already when the focus leaves the field; the equal
    // fingerprint prevents a second job.
    if (m_gesendet.value(id) == abdruck)
        return;
    const std::optional<QString> aenderung = aenderungsText(*p, *z);
    // Taken from the stored position now, because by the time of an undo the data will have been
    // replaced by the saved values.
    const Vorher vorher = Vorher::von(*p);
    m_gesendet.insert(id, abdruck);

    const QPointer<ListeState> selbst(this);
    ProviderContainer *container = &m_container;
    const PositionenQuelle quelle = m_quelle;
    // The action needs its own job, which exists only after the action is built, hence the shared
    // holder filled below. It holds the job weakly, as the job owns the action and a strong
    // pointer would keep both alive forever.
    auto eigener = std::make_shared<std::weak_ptr<const Auftrag>>();
    Auftrag::Aktion speichern = [container, quelle, id, zeile = *satz.zeile, abdruck, aenderung, eigener, selbst] {
        return schicke(container, quelle, id, zeile, abdruck, aenderung, eigener, selbst);
    };
    Auftrag::Aktion rueckgaengig;
    if (aenderung && !m_endet) {
        rueckgaengig = [selbst, id, vorher] { return nimmZurueckAuftrag(selbst, id, vorher); };
    }
    // The key names the line; konfliktNeuLaden uses the same key to drop its jobs from the queue.
    AuftragPtr auftrag = neuerAuftrag({QStringLiteral("position"), id}, std::move(speichern), std::move(rueckgaengig));
    *eigener = auftrag;
    m_container.read(warteschlangeProvider.notifier()).melde(std::move(auftrag));
}

// Static and fed by value, since the job may run after the editor has ended; everything but the
// answer goes through the container.
QCoro::Task<> ListeState::schicke(ProviderContainer *container, PositionenQuelle quelle, qint64 id, JsonObjekt satz,
                                  QString abdruck, std::optional<QString> aenderung,
                                  std::shared_ptr<std::weak_ptr<const Auftrag>> auftrag, QPointer<ListeState> state)
{
    const std::shared_ptr<PositionenWege> wege = container->read(positionenWegeProvider(quelle));
    const std::shared_ptr<SpeicherSpur> spur = container->read(speicherSpurProvider(quelle));
    const int sitzung = container->read(sitzungProvider);
    const std::optional<Konto> konto = container->read(kontoProvider);
    // True only while the session and account are still those read when this job started.
    std::function<bool()> fuerDieseAnmeldung = [container, sitzung, konto] {
        return container->read(sitzungProvider) == sitzung && container->read(kontoProvider) == konto;
    };
    const SpeicherAusgang ausgang = co_await speichereZeile(wege, spur, id, std::move(satz), std::move(fuerDieseAnmeldung));
    // The editor is checked after the wait, not before, because it can close while the request is
    // under way. The job may have gone too, in which case lock gives null.
    const bool gezeigt = state && state->beantwortet(id, ausgang, abdruck, aenderung, auftrag->lock());
    if (!ausgang.konflikt)
        co_return;
    // A refused line is no save: the conflict line at the row speaks for it, or, when the
    // editor is gone, the save indicator.
    if (gezeigt)
        throw AuftragAbgelehnt{};
    throw AuftragAbgelehnt{konfliktText(*ausgang.konflikt)};
}

// Three outcomes: a conflict is stored for the row, unchanged texts count as confirmed, and texts
// edited since the sending leave the line unsaved. If "3" was sent and the field now says "4", the
// answer for "3" must not clear the flag, or the next abgleich would overwrite the "4".
bool ListeState::beantwortet(qint64 id, const SpeicherAusgang &ausgang, const QString &abdruck,
                             const std::optional<QString> &aenderung, const AuftragPtr &auftrag)
{
    Zeile *z = zeile(id);
    bool gezeigt = true;
    if (ausgang.konflikt) {
        gezeigt = z != nullptr;
        if (z) {
            // Lets abgleich take the newer stamp from the reload started below, although the line
            // is unsaved.
            m_standNachholen.insert(id);
            m_konflikte.insert(id, *ausgang.konflikt);
            Q_EMIT zeileGeaendert(id);
        }
    } else if (z && z->abdruck() == abdruck) {
        z->ungespeichert = false;
        m_konflikte.remove(id);
        // Confirmed: a later edit back to these texts is a change again.
        m_gesendet.remove(id);
        Q_EMIT zeileGeaendert(id);
        if (aenderung && auftrag && auftrag->rueckgaengig) {
            // The undo message can outlast both editor and job, so its callback holds the
            // container with a sign of life and the job weakly, and does nothing once either has
            // gone.
            ProviderContainer *container = &m_container;
            const std::weak_ptr<bool> lebt = m_container.lebenszeichen();
            const std::weak_ptr<const Auftrag> job = auftrag;
            aktion::meldeMitRueckweg(m_seite, *aenderung, [container, lebt, job] {
                const AuftragPtr a = job.lock();
                if (!lebt.expired() && a)
                    container->read(warteschlangeProvider.notifier()).nimmZurueck(a);
            });
        }
    }
    // Needed after a conflict as well as a save: it brings the other change's stamp, without which
    // the user's version would go out with the refused one.
    neuLaden();
    return gezeigt;
}

QCoro::Task<> ListeState::nimmZurueckAuftrag(QPointer<ListeState> state, qint64 id, Vorher vorher)
{
    if (state)
        state->nimmZurueck(id, vorher);
    co_return;
}

// An undo is an ordinary save of the earlier values: it passes the same checks in sichere, so a
// line in conflict shows them but does not send them.
void ListeState::nimmZurueck(qint64 id, const Vorher &vorher)
{
    Zeile *z = zeile(id);
    if (!z)
        return;
    vorher.schreibeIn(*z);
    z->ungespeichert = true;
    Q_EMIT zeileGeaendert(id);
    sichere(id);
}

void ListeState::meineFassung(qint64 id)
{
    if (!zeile(id))
        return;
    // The conflict must go first, as sichere refuses a line that has one.
    if (m_konflikte.remove(id))
        Q_EMIT zeileGeaendert(id);
    // The refused texts are still noted as sent; without this the unchanged line would count as
    // queued and never go out.
    m_gesendet.remove(id);
    sichere(id);
}

// Settles every open conflict at once, not just one line's.
void ListeState::konfliktNeuLaden()
{
    const QList<qint64> ids = m_konflikte.keys();
    Warteschlange &schlange = m_container.read(warteschlangeProvider.notifier());
    for (qint64 id : ids) {
        // The user takes the server's line: what was typed into it since is not sent afterwards,
        // neither by its timer nor from the queue.
        m_zeitgeber.erase(id);
        m_gesendet.remove(id);
        m_standNachholen.remove(id);
        schlange.verwirf(AuftragSchluessel{QStringLiteral("position"), id});
        // Clearing the flag is what allows the next abgleich to replace the typed texts with the
        // server's.
        if (Zeile *z = zeile(id))
            z->ungespeichert = false;
    }
    // Emptied before the signals, so the rows find no conflict when they redraw.
    m_konflikte.clear();
    for (qint64 id : ids)
        Q_EMIT zeileGeaendert(id);
    neuLaden();
}

// Each step waits for the answer to the one before. Five steps down with two lines below make two
// moves; the third request reports the edge and ends the loop.
QCoro::Task<> ListeState::schiebeSchritte(std::shared_ptr<PositionenWege> wege, qint64 id, QString richtung,
                                          int anzahl)
{
    for (int i = 0; i < anzahl; ++i) {
        try {
            co_await wege->positionSchieben(id, richtung);
        } catch (const ApiException &e) {
            // Already at the edge: the move ends here, without a message.
            if (e.error() == u"am_rand")
                co_return;
            throw;
        }
    }
}

void ListeState::umsortieren(const Position &position, int schritte)
{
    if (schritte == 0)
        return;
    const std::shared_ptr<PositionenWege> wege = this->wege();
    // Copied because the reference may lead into m_stand, which an abgleich can replace before the
    // moves are done.
    const qint64 id = position.id;
    m_scope.starte([this, wege, id, schritte] { return umsortiereUndLade(wege, id, schritte); });
}

QCoro::Task<> ListeState::umsortiereUndLade(std::shared_ptr<PositionenWege> wege, qint64 id, int schritte)
{
    const QPointer<ListeState> selbst(this);
    // The sign gives the direction and the amount the number of requests: -3 means "hoch" three
    // times.
    QCoro::Task<> schritt = schiebeSchritte(std::move(wege), id,
                                            schritte < 0 ? QStringLiteral("hoch") : QStringLiteral("runter"),
                                            std::abs(schritte));
    // Moved, but its answer unreadable: the lines are read again below as after any ending.
    const bool ok = co_await aktion::mitFehleranzeige(m_seite, std::move(schritt), [] {});
    Q_UNUSED(ok);
    // Reloads after a failure too, since some of the steps may have taken effect before it.
    if (selbst)
        neuLaden();
}

} // namespace quorvel::positionen_inhalt
