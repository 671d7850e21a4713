/*
 * Runs the venues tab of one project: it shows the assigned venues and sends changes to them
 * through the repository. The loaded state and three rights arrive by subscription, are stored in
 * members and end in zeige, which sets the page from those members alone. A change sets
 * m_beschaeftigt, which holds off others, and on success invalidates the providers, so the new
 * list comes back by the same subscription and not from the call's result. Work that waits runs as
 * coroutines in m_scope; after a wait they check a QPointer before touching the tab, which may be
 * gone by then.
 */
#include "projekt_venues_inhalt.h"

#include "projekt_venue_block.h"
#include "venue_aktionen.h"
#include "venue_bausteine.h"
#include "venue_providers.h"
#include "venue_schnell_dialog.h"
#include "venue_wahl.h"
#include "venue_zuordnung_karte.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <exception>

namespace quorvel::venues {

namespace {

// The failure of a take-in; none when it succeeded.
struct Ausgang
{
    // Null means success. The error is carried as a value because C++ allows no co_await inside a
    // catch block, and _aufnehmen has to ask a question after a failure.
    std::exception_ptr fehler;
};

// Takes the task by value, so it lives in this coroutine's frame for as long as the wait lasts.
QCoro::Task<Ausgang> fehlerVon(QCoro::Task<ProjektVenuen> aufnehmen)
{
    Ausgang ausgang;
    try {
        // The returned state is dropped; callers reload instead.
        co_await std::move(aufnehmen);
    } catch (const Abgebrochen &) {
        // A cancellation is passed on, not stored, so it is never reported to the user as a failed
        // take-in.
        throw;
    } catch (...) {
        ausgang.fehler = std::current_exception();
    }
    co_return ausgang;
}

} // namespace

// A missing location becomes an empty string, so the later code has one case to test. The page
// itself is built only with the first loaded state.
ProjektVenuesInhalt::ProjektVenuesInhalt(qint64 projektId, std::optional<QString> veranstaltungsort, QWidget *parent,
                                         ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_ort(veranstaltungsort.value_or(QString()))
{
    setObjectName(QStringLiteral("projekt-venues"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ansicht = new AsyncView<ProjektVenuen>(
        [this](const ProjektVenuen &stand, QWidget *bisher) -> QWidget * {
            // Stored before baue and zeige run, since zeige returns at once without a state.
            m_stand = stand;
            // The page is built once and handed back on later answers, which keeps its blocks and
            // any live view open in them.
            if (!bisher)
                bisher = baue();
            zeige();
            return bisher;
        },
        QStringLiteral("Die Venues des Projekts konnten nicht geladen werden."),
        [this] { m_container.invalidate(projektVenuenProvider(m_projektId)); });
    layout->addWidget(ansicht);

    // The pointer to member lets one lambda serve all three flags. A right that arrives before the
    // page exists is only stored, as zeige then returns early, and it is applied when the page is
    // built.
    const auto recht = [this](const char *name, bool ProjektVenuesInhalt::*flag) {
        beobachte(this, darfProvider(QString::fromLatin1(name)), [this, flag](bool darf) {
            this->*flag = darf;
            zeige();
        }, m_container);
    };
    recht("projects.edit", &ProjektVenuesInhalt::m_darfAendern);
    recht("venues.edit", &ProjektVenuesInhalt::m_darfVenuesAendern);
    recht("venues.view", &ProjektVenuesInhalt::m_darfVenuesSehen);
    ansicht->beobachte(projektVenuenProvider(m_projektId), m_container);
}

// Defined where VenueBlock and the keyed children are complete types, which a unique_ptr needs in
// order to delete what it holds.
ProjektVenuesInhalt::~ProjektVenuesInhalt() = default;

// Creates the widgets without deciding what is visible; that is left to zeige, which the caller
// runs right after.
QWidget *ProjektVenuesInhalt::baue()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(0);

    auto *koerper = new QWidget;
    auto *k = new QVBoxLayout(koerper);
    k->setContentsMargins(0, 0, 0, 0);
    k->setSpacing(10);
    k->addWidget(absatz(QStringLiteral("Name und Anschrift sind eine Kopie – Kontakte, Eigenschaften, Pläne und Fotos kommen "
                                       "immer live aus der Venue."),
                        Schrift::klein()));
    m_leer = absatz(QStringLiteral("Diesem Projekt ist noch keine Venue zugeordnet."), Schrift::text(), QStringLiteral("pv-leer"));
    k->addWidget(m_leer);
    // The location is written into the hint and the checkbox label here, once; zeige only shows or
    // hides them.
    const QString ort = m_ort.trimmed();
    m_ortHinweis = absatz(QStringLiteral("Im Projekt steht als Veranstaltungsort «") + ort
                              + QStringLiteral("» (von Hand eingetragen). Es bleibt unverändert, bis eine Venue aufgenommen und "
                                               "bewusst ersetzend übernommen wird."),
                          Schrift::klein(), QStringLiteral("pv-ort"));
    k->addWidget(m_ortHinweis);

    // A layout of its own keeps the blocks between the hints above and the controls below, however
    // many come and go.
    auto *bloecke = new QVBoxLayout;
    bloecke->setSpacing(10);
    k->addLayout(bloecke);
    VenueBlockAktionen aktionen{
        .zumHauptort =
            [this](qint64 pv) {
                // The request captures copies of the repository and the ids and not this, so
                // carrying it out does not depend on the tab. Here pv is the id of the assignment,
                // not of the venue.
                const auto repository = m_container.read(projektVenueRepositoryProvider);
                const qint64 projekt = m_projektId;
                tu([repository, projekt, pv] { return repository->zumHauptort(projekt, pv); },
                   QStringLiteral("Hauptort gewechselt."));
            },
        .aktualisieren =
            [this](qint64 pv) {
                const auto repository = m_container.read(projektVenueRepositoryProvider);
                const qint64 projekt = m_projektId;
                tu([repository, projekt, pv] { return repository->ausVenueAktualisieren(projekt, pv); },
                   QStringLiteral("Aus der Venue aktualisiert."));
            },
        .entfernen = [this](qint64 pv) { m_scope.starte([this, pv] { return _entfernen(pv); }); },
        .dispo =
            [this](qint64 pv, bool an) {
                // Passes no success text, unlike the two changes above.
                const auto repository = m_container.read(projektVenueRepositoryProvider);
                const qint64 projekt = m_projektId;
                tu([repository, projekt, pv, an] { return repository->setzeDispo(projekt, pv, an); });
            },
    };
    // Blocks are keyed by assignment id: an id that is still in the new list keeps its widget and
    // gets new data, which is what lets an open live view survive a reload.
    m_bloecke = std::make_unique<GeschluesselteKinder<ProjektVenue, VenueBlock, qint64>>(
        bloecke, [](const ProjektVenue &pv) { return pv.id; },
        [this, aktionen](const ProjektVenue &) { return new VenueBlock(aktionen, nullptr, m_container); },
        [this](VenueBlock *block, const ProjektVenue &pv) {
            // Reads the flags at the time of the update, so a changed right or busy state reaches
            // the blocks with the next setze.
            block->zeige({.pv = pv,
                          .anzahl = m_stand ? m_stand->venues.size() : 0,
                          .darfAendern = m_darfAendern,
                          .darfVenuesSehen = m_darfVenuesSehen,
                          .beschaeftigt = m_beschaeftigt});
        });

    m_ersteHinweis = absatz(QStringLiteral("Die erste Venue wird der Hauptort: ihr Name und ihre Anschrift stehen dann auch in den "
                                           "Feldern des Projekts (Veranstaltungsort, Anschrift, PLZ, Ort, Land). «Hinweise vor "
                                           "Ort» bleiben am Projekt."),
                            Schrift::klein());
    k->addWidget(m_ersteHinweis);
    // A click only records the wish in m_ersetzen; it is sent later, through ersetzenFlag, with
    // the take-in.
    m_ersetzenHaken = new Haken(QStringLiteral("Veranstaltungsort im Projekt ersetzen (bisher: «") + ort + QStringLiteral("»)"),
                                false, [this](bool an) { m_ersetzen = an; });
    m_ersetzenHaken->setObjectName(QStringLiteral("pv-ersetzen"));
    // The present venue's name may be long: the label wraps in a narrow card.
    m_ersetzenHaken->setzeUmbruch(true);
    k->addWidget(m_ersetzenHaken, 0, Qt::AlignLeft);
    m_knopfZeile = new QWidget;
    auto *knoepfe = new QHBoxLayout(m_knopfZeile);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    knoepfe->setSpacing(8);
    m_aufnehmen = new Knopf({.text = QStringLiteral("Venue aufnehmen"), .art = KnopfArt::primaer, .ende = KnopfEnde::dialog});
    m_aufnehmen->setObjectName(QStringLiteral("pv-aufnehmen"));
    m_neu = new Knopf({.text = QStringLiteral("+ Neue Venue anlegen")});
    m_neu->setObjectName(QStringLiteral("pv-neu"));
    knoepfe->addWidget(m_aufnehmen);
    knoepfe->addWidget(m_neu);
    knoepfe->addStretch(1);
    k->addWidget(m_knopfZeile);
    m_nurLesen = new NurLesenHinweis(QStringLiteral("Nur lesen: Venues im Projekt ändern dürfen Administrator und Disposition."));
    k->addWidget(m_nurLesen);

    m_venuesKarte = new Karte({.titel = QStringLiteral("Venues im Projekt"), .kind = koerper});
    m_venuesKarte->setObjectName(QStringLiteral("pv-karte"));
    spalte->addWidget(m_venuesKarte);
    m_wo = new VenueZuordnungKarte([this](ZuordnungWahl wahl) { waehle(wahl); });
    spalte->addWidget(m_wo);
    spalte->addStretch(1);
    // Set last: zeige takes a non-null m_inhalt as the sign that all the widgets above exist.
    m_inhalt = new RollSeite(innen);
    return m_inhalt;
}

// Can be called at any time and as often as wanted, by new data, a right or the busy flag, because
// it derives everything from the members.
void ProjektVenuesInhalt::zeige()
{
    // Rights can arrive before the first answer, when there are neither widgets nor data.
    if (!m_inhalt || !m_stand)
        return;
    const ProjektVenuen &stand = *m_stand;
    const bool leer = stand.venues.isEmpty();
    const bool mitOrt = !m_ort.trimmed().isEmpty();
    m_venuesKarte->setzeUntertitel(leer ? QString() : QString::number(stand.venues.size()));
    m_leer->setVisible(leer);
    m_ortHinweis->setVisible(leer && mitOrt);
    // Called even when the list is unchanged, since this is how rights and the busy flag get to
    // the blocks.
    m_bloecke->setze(stand.venues);

    m_ersteHinweis->setVisible(m_darfAendern && leer);
    // Replacing matters only for the first venue and only if a location was typed in: an empty
    // project with «Halle 3» shows the checkbox, one with a venue or without a location does not.
    m_ersetzenHaken->setVisible(m_darfAendern && leer && mitOrt);
    m_ersetzenHaken->setzeAn(m_ersetzen);
    m_ersetzenHaken->setEnabled(!m_beschaeftigt);
    m_knopfZeile->setVisible(m_darfAendern);
    // While a change runs the button gets an empty function, so a second click starts nothing.
    m_aufnehmen->setzeAktion(m_beschaeftigt ? std::function<void()>()
                                            : std::function<void()>([this] { m_scope.starte([this] { return _aufnehmen(); }); }));
    // This button needs two rights: "venues.edit" here, and "projects.edit" through the row that
    // contains it.
    m_neu->setVisible(m_darfVenuesAendern);
    m_neu->setzeAktion(m_beschaeftigt ? std::function<void()>()
                                      : std::function<void()>([this] { m_scope.starte([this] { return _neuAnlegen(); }); }));
    m_nurLesen->setVisible(!m_darfAendern);

    m_wo->setVisible(!leer);
    // The second argument locks the card for readers and during a change.
    m_wo->zeige(stand, !m_darfAendern || m_beschaeftigt);
}

// Changing the flag and refreshing belong together; setting the member alone would leave the
// buttons in their old state.
void ProjektVenuesInhalt::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    zeige();
}

void ProjektVenuesInhalt::neuLaden()
{
    // The server writes the main place's name and address into the project: both load again.
    m_container.invalidate(projektVenuenProvider(m_projektId));
    m_container.invalidate(projektDetailProvider(m_projektId));
}

// The tick counts only while the project has no venues. After the first take-in m_ersetzen may
// still be true, yet a second venue is sent with false.
bool ProjektVenuesInhalt::ersetzenFlag() const
{
    return m_stand && m_stand->venues.isEmpty() && m_ersetzen;
}

// Starts _tu in the scope for callers that are not coroutines themselves. The lambda owns the
// change, and _tu takes its own copy.
void ProjektVenuesInhalt::tu(Aenderung aenderung, QString erfolg)
{
    m_scope.starte([this, aenderung = std::move(aenderung), erfolg] { return _tu(aenderung, erfolg); });
}

// The common path for changes that need no further question: lock, send, reload, report, unlock.
// Coroutine parameters are taken by value so that they outlast the caller.
QCoro::Task<> ProjektVenuesInhalt::_tu(Aenderung aenderung, QString erfolg)
{
    // Checked here as well as in the buttons, because a confirmation may have stood open while
    // another change began; the later one is then dropped.
    if (m_beschaeftigt)
        co_return;
    setzeBeschaeftigt(true);
    const QPointer<ProjektVenuesInhalt> selbst(this);
    QCoro::Task<ProjektVenuen> lauf = aenderung();
    // Holds the QPointer and not this, as the function is handed on and could be called once the
    // tab is gone.
    const auto neuLesen = [selbst] {
        if (selbst)
            selbst->neuLaden();
    };
    const aktion::Ausgang<ProjektVenuen> ergebnis = co_await aktion::mitFehleranzeige(this, std::move(lauf), neuLesen);
    if (!selbst)
        co_return;
    // Without a result nothing is reloaded or reported at this point; only the busy flag is
    // released below.
    if (ergebnis) {
        neuLaden();
        if (!erfolg.isEmpty())
            aktion::melde(this, erfolg);
    }
    setzeBeschaeftigt(false);
}

// Does not go through _tu, because one particular refusal, "ersetzen", leads to a question and a
// second attempt instead of a message.
QCoro::Task<> ProjektVenuesInhalt::_aufnehmen()
{
    QSet<qint64> vorhanden;
    if (m_stand) {
        // Collects venue ids, not assignment ids, since the chooser deals in venues.
        for (const ProjektVenue &pv : m_stand->venues)
            vorhanden.insert(pv.venueId);
    }
    const QPointer<ProjektVenuesInhalt> selbst(this);
    const std::optional<qint64> gewaehlt = co_await venue_wahl::waehleVenue(this, vorhanden, m_container);
    // The busy flag is tested after the chooser closes, because another change may have started
    // while it was open.
    if (!selbst || !gewaehlt || m_beschaeftigt)
        co_return;
    // Read after the choice, so it reflects the list and the checkbox as they are now, not as they
    // were when the chooser opened.
    const bool ersetzen = ersetzenFlag();
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(projektVenueRepositoryProvider);
    QCoro::Task<ProjektVenuen> erster = repository->aufnehmen(m_projektId, *gewaehlt, ersetzen);
    const Ausgang erstesMal = co_await fehlerVon(std::move(erster));
    std::exception_ptr fehler = erstesMal.fehler;
    if (!selbst)
        co_return;
    // The server keeps a hand-typed location unless the user agrees to replace it.
    if (fehler && venue_aktionen::untercode(fehler) == QStringLiteral("ersetzen")) {
        const QString text = QStringLiteral("Im Projekt steht als Veranstaltungsort «") + m_ort
                             + QStringLiteral("» (von Hand eingetragen). Mit der Venue als Hauptort wird er durch deren Name "
                                              "und Anschrift ersetzt.");
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Ersetzen"), text,
                                                   QStringLiteral("Veranstaltungsort ersetzen?"));
        if (!selbst)
            co_return;
        // Declining ends the attempt without a message or a reload; the first call was refused, so
        // there is nothing new to show.
        if (!ja) {
            setzeBeschaeftigt(false);
            co_return;
        }
        // Sends the same venue again, now with the consent just given, whatever the checkbox says.
        QCoro::Task<ProjektVenuen> ersetzend = repository->aufnehmen(m_projektId, *gewaehlt, true);
        const Ausgang zweitesMal = co_await fehlerVon(std::move(ersetzend));
        // Overwrites the first refusal: null after a successful second try, otherwise the new
        // error. The message below thus speaks of the last attempt only.
        fehler = zweitesMal.fehler;
        if (!selbst)
            co_return;
    }
    // A failure leaves the shown list as it is; only a success loads it again.
    if (fehler) {
        aktion::melde(this, venue_aktionen::fehlerSaetze(fehler).join(u' '));
    } else {
        neuLaden();
        aktion::melde(this, QStringLiteral("Venue aufgenommen."));
    }
    setzeBeschaeftigt(false);
}

// Works in two steps: the dialog yields a venue's id, then that venue is taken into the project by
// way of _tu. Cancelling the dialog gives no id and ends it.
QCoro::Task<> ProjektVenuesInhalt::_neuAnlegen()
{
    const QPointer<ProjektVenuesInhalt> selbst(this);
    const std::optional<qint64> id = co_await VenueSchnellDialog::frage(this, m_container);
    if (!selbst || !id)
        co_return;
    if (m_stand) {
        for (const ProjektVenue &pv : m_stand->venues) {
            // The dialog may return a venue that is already assigned. Comparing venueId, not
            // pv.id, finds it and stops before a request is sent.
            if (pv.venueId == *id) {
                aktion::melde(this, QStringLiteral("Diese Venue ist schon im Projekt."));
                co_return;
            }
        }
    }
    const auto repository = m_container.read(projektVenueRepositoryProvider);
    const qint64 projekt = m_projektId;
    const qint64 venue = *id;
    // Fixed before the request is built, so the change carries the choice as it stands at this
    // moment.
    const bool ersetzen = ersetzenFlag();
    Aenderung aenderung = [repository, projekt, venue, ersetzen] { return repository->aufnehmen(projekt, venue, ersetzen); };
    co_await _tu(std::move(aenderung), QStringLiteral("Venue angelegt und aufgenommen."));
}

// Asks first and sends only after a yes. The busy test is left to _tu, which also covers a change
// begun while the question was open.
QCoro::Task<> ProjektVenuesInhalt::_entfernen(qint64 pv)
{
    const QPointer<ProjektVenuesInhalt> selbst(this);
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), QStringLiteral("Die Venue selbst bleibt erhalten."),
                                               QStringLiteral("Venue aus dem Projekt entfernen?"), true);
    if (!selbst || !ja)
        co_return;
    const auto repository = m_container.read(projektVenueRepositoryProvider);
    const qint64 projekt = m_projektId;
    Aenderung aenderung = [repository, projekt, pv] { return repository->entfernen(projekt, pv); };
    co_await _tu(std::move(aenderung), QStringLiteral("Venue aus dem Projekt entfernt."));
}

// The lambdas copy wahl, because the reference need not last until the request is made.
void ProjektVenuesInhalt::waehle(const ZuordnungWahl &wahl)
{
    const auto repository = m_container.read(projektVenueRepositoryProvider);
    const qint64 projekt = m_projektId;
    // An "eintrag" choice concerns a single entry, addressed by id and type. Any other kind is
    // passed on by its name as a choice for the whole project.
    if (wahl.art == u"eintrag") {
        tu([repository, projekt, wahl] { return repository->setzeEintrag(projekt, wahl.id, wahl.typ, wahl.pv); });
        return;
    }
    tu([repository, projekt, wahl] { return repository->setzeWahl(projekt, wahl.art, wahl.pv); });
}

} // namespace quorvel::venues
