/*
 * Keeps the editor's copy of the source's data and derives from it what the card and table show. A
 * reload only invalidates the providers; the fresh data comes back through abgleich, which
 * rebuilds the index, drops the states of vanished lines and refreshes those without unsaved
 * edits. Filter, mark and highlight are kept beside the data and checked against it when read.
 * Lines still waiting for their timer are pushed into the save queue before the leave question and
 * in the destructor.
 */
#include "positionen_liste_state.h"
#include "positionen_nahtstellen.h"

#include "core/providers/zukunft.h"
#include "core/speichern/verlassen_dialog.h"
#include "core/speichern/warteschlange.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <algorithm>

namespace quorvel::positionen_inhalt {

namespace {

// A name of exactly 60 characters stays whole; one of 61 is cut to 60 and gets the ellipsis.
constexpr int ortNameGrenze = 60;

// The pointer is a parameter by value, so it lives in the coroutine's frame and does not depend on
// the lambda that started it.
QCoro::Task<bool> fragePositionenVorDemGehen(QPointer<ListeState> state)
{
    // An editor that has gone has nothing left to ask about and must not hold up the navigation.
    if (!state)
        co_return true;
    const bool darf = co_await state->darfWeg();
    co_return darf;
}

} // namespace

ListeState::ListeState(PositionenQuelle quelle, PositionenStand stand, QWidget *seite, ProviderContainer &container)
    : m_quelle(std::move(quelle)), m_seite(seite), m_container(container)
{
    // The index must exist before the leave check is registered. m_darf is still false here, so
    // the lines stay read-only until setzeDarf is called.
    abgleich(std::move(stand));
    const QPointer<ListeState> selbst(this);
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([selbst] { return fragePositionenVorDemGehen(selbst); });
}

ListeState::~ListeState()
{
    // What was typed but waits for its timer is queued now; the queue sends it after the
    // editor has gone, without an undo step, which would have no line to write back into.
    m_endet = true;
    // Must run before m_zeitgeber is cleared, because it reads from there which lines still wait.
    speichereWartende();
    m_schutz.loese();
    m_container.read(warteschlangeProvider.notifier()).vergissVerlauf();
    m_zeitgeber.clear();
    m_frischWecker.reset();
}

// The pointer leads into m_stand and is valid only until the next abgleich replaces it.
const Position *ListeState::position(qint64 id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.cend() ? nullptr : &m_stand.positionen.at(*it);
}

// Creates the state on first request. The pointer leads into a QHash, so creating another line's
// state or an abgleich can invalidate it; fetch it anew instead of keeping it.
Zeile *ListeState::zeile(qint64 id)
{
    if (const auto it = m_zeilen.find(id); it != m_zeilen.end())
        return &*it;
    const Position *p = position(id);
    return p ? &*m_zeilen.insert(id, Zeile::von(*p)) : nullptr;
}

void ListeState::abgleich(PositionenStand stand)
{
    m_stand = std::move(stand);
    // The cached count belongs to the old data; knappe counts again when next asked.
    m_knappe.reset();
    m_index.clear();
    m_index.reserve(m_stand.positionen.size());
    for (qsizetype i = 0; i < m_stand.positionen.size(); ++i)
        m_index.insert(m_stand.positionen.at(i).id, i);

    // Everything kept per line goes together with its state, so nothing stale remains under that
    // id. m_markiert may still name a vanished line; wirksameMarke filters that out.
    for (auto it = m_zeilen.begin(); it != m_zeilen.end();) {
        if (m_index.contains(it.key())) {
            ++it;
            continue;
        }
        // Copied because the erase below destroys the key the iterator refers to.
        const qint64 id = it.key();
        m_zeitgeber.erase(id);
        m_gesendet.remove(id);
        m_ungueltig.remove(id);
        m_konflikte.remove(id);
        m_standNachholen.remove(id);
        it = m_zeilen.erase(it);
    }
    // Lines without an editing state yet take theirs from this data when they first need it.
    for (const Position &p : std::as_const(m_stand.positionen)) {
        auto it = m_zeilen.find(p.id);
        if (it == m_zeilen.end())
            continue;
        if (it->ungespeichert) {
            // The user's texts stay; after a conflict the line takes the newer stamp, so that
            // "Meine Fassung speichern" overwrites the other change on purpose. Data that still
            // carries the refused stamp (an answer older than the conflict) changes nothing.
            if (m_standNachholen.contains(p.id) && p.stand != it->stand) {
                // Taken once per conflict: with stamp A refused, data still at A is passed over,
                // data at B sets B, and a later C no longer moves the stamp while the line is
                // unsaved.
                m_standNachholen.remove(p.id);
                it->stand = p.stand;
            }
        } else {
            it->uebernimm(p);
            // What was sent earlier says nothing about the server's values now: the same
            // texts typed again must go out again.
            m_gesendet.remove(p.id);
        }
    }
    Q_EMIT geaendert();
}

void ListeState::setzeDarf(bool darf)
{
    if (darf == m_darf)
        return;
    // Both signals are needed, since the right decides whether lines can be edited and whether one
    // can be marked.
    m_darf = darf;
    Q_EMIT geaendert();
    Q_EMIT markeGeaendert();
}

void ListeState::setzeSuche(const QString &text)
{
    // Compared after trimming, so a blank typed at the end of the search does not rebuild the
    // list.
    const QString suche = text.trimmed();
    if (suche == m_suche)
        return;
    m_suche = suche;
    Q_EMIT geaendert();
}

void ListeState::setzeNurEngpaesse(bool an)
{
    if (an == m_nurEngpaesse)
        return;
    m_nurEngpaesse = an;
    Q_EMIT geaendert();
}

QList<Position> ListeState::sichtbare() const
{
    if (!filtertEtwas())
        return m_stand.positionen;
    const QString suche = m_suche.toLower();
    QList<Position> liste;
    for (const Position &p : m_stand.positionen) {
        // Headings and kit parts go first, whatever their name or stock, so a search for a
        // heading's own title does not find it.
        if (p.lineType == u"group" || istTeil(p))
            continue;
        // Both filters must hold when both are set: a line passes this one by a shortage or by
        // taking the last pieces.
        if (m_nurEngpaesse && !m_stand.engpass(p) && !m_stand.knapp(p))
            continue;
        if (!suche.isEmpty() && !p.name.toLower().contains(suche))
            continue;
        liste.append(p);
    }
    return liste;
}

// The count covers the whole stand, whatever the filter hides. The optional tells "not counted
// yet" from a counted 0.
qsizetype ListeState::knappe() const
{
    if (!m_knappe) {
        m_knappe = std::count_if(m_stand.positionen.cbegin(), m_stand.positionen.cend(), [this](const Position &p) {
            return m_stand.engpass(p) || m_stand.knapp(p);
        });
    }
    return *m_knappe;
}

// An entry stays in the map after its timer has fired, so its presence alone proves nothing; the
// flag decides.
bool ListeState::wartetAufZeit(qint64 id) const
{
    const auto it = m_zeitgeber.find(id);
    return it != m_zeitgeber.end() && it->second.laeuft;
}

bool ListeState::hatAenderungen() const
{
    return std::any_of(m_zeilen.cbegin(), m_zeilen.cend(), [](const Zeile &z) { return z.ungespeichert; });
}

void ListeState::markiere(std::optional<qint64> id)
{
    if (id == m_markiert)
        return;
    const std::optional<qint64> vorher = std::exchange(m_markiert, id);
    if (vorher)
        Q_EMIT zeileGeaendert(*vorher);
    if (id)
        Q_EMIT zeileGeaendert(*id);
    Q_EMIT markeGeaendert();
}

std::optional<qint64> ListeState::wirksameMarke() const
{
    if (istNachtrag() || !m_markiert || !m_index.contains(*m_markiert))
        return std::nullopt;
    return m_markiert;
}

QString ListeState::ortText() const
{
    const std::optional<qint64> marke = wirksameMarke();
    if (!marke)
        return QStringLiteral("Wird eingefügt: am Ende der Tabelle. Zum Einfügen an anderer Stelle eine Zeile anklicken.");
    // The dereference holds because wirksameMarke returns only ids found in the index.
    QString name = position(*marke)->name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Zeile");
    else if (name.size() > ortNameGrenze)
        name = name.left(ortNameGrenze) + u'…';
    return QStringLiteral("Wird eingefügt: unter «%1»").arg(name);
}

void ListeState::neuLaden()
{
    // For a change order the seam's neuLaden must be filled; calling an empty std::function
    // throws.
    if (m_quelle.nachtrag)
        positionen_nahtstellen::nachtrag().neuLaden(m_container, m_quelle.projekt, *m_quelle.nachtrag);
    else
        m_container.invalidate(positionenProvider(m_quelle.projekt));
    m_container.invalidate(projektDetailProvider(m_quelle.projekt));
}

QCoro::Task<> ListeState::neuLadenUndWarten()
{
    neuLaden();
    try {
        co_await zukunft(m_container, positionenVon(m_quelle));
    } catch (const Abgebrochen &) {
        // Cancellation has to reach the caller, so that it does not carry on as if the reload had
        // merely failed.
        throw;
    } catch (...) {
        // The list shows its last data and the failure of the reload.
    }
}

QCoro::Task<> ListeState::nachEinfuegen(std::optional<qint64> id)
{
    const QPointer<ListeState> selbst(this);
    co_await neuLadenUndWarten();
    // The editor may have gone during the wait. Without an id there is only the reload, with no
    // highlight or mark.
    if (!selbst || !id)
        co_return;
    const std::optional<qint64> vorher = std::exchange(m_frisch, id);
    if (vorher && vorher != id)
        Q_EMIT zeileGeaendert(*vorher);
    if (!istNachtrag())
        markiere(id);
    Q_EMIT zeileGeaendert(*id);
    // A further insert within the 1200 ms puts its own alarm in place of this one.
    m_frischWecker = Uhr::aktuell().wecke(frischDauer, [selbst] {
        if (!selbst || !selbst->m_frisch)
            return;
        // The id is copied and the highlight reset before the signal, so the row redraws without
        // it.
        const qint64 war = *selbst->m_frisch;
        selbst->m_frisch.reset();
        Q_EMIT selbst->zeileGeaendert(war);
    });
}

QCoro::Task<bool> ListeState::darfWeg()
{
    // A change typed just before leaving is queued first, so that the question counts it.
    speichereWartende();
    return verlassen_dialog::darfGehenMitWarteschlange(m_seite, m_container);
}

void ListeState::speichereWartende()
{
    // Collected first and saved afterwards: sichere emits signals, and a slot that leads to
    // getippt or verlassen would change the map during the loop.
    QList<qint64> wartend;
    for (auto &[id, zeitgeber] : m_zeitgeber) {
        if (zeitgeber.laeuft) {
            zeitgeber.laeuft = false;
            zeitgeber.wecker.reset();
            wartend.append(id);
        }
    }
    for (qint64 id : std::as_const(wartend))
        sichere(id);
}

} // namespace quorvel::positionen_inhalt
