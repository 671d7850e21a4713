/*
 * Shows one document as a page and runs the actions on it: PDF, sending, deletion, acceptance
 * link, e-invoice file, return of the positions and status change. Each value from the detail
 * provider goes through belegAnsicht, which stores it in m_beleg and gives each part of a lasting
 * page body the data it depends on. The actions are coroutines started in m_scope; they set a busy
 * flag, call neuZeigen, wait for the server, clear the flag and show the page again. The busy
 * flags are part of the parts' data, so such a call rebuilds just the parts concerned.
 */
#include "beleg_screen.h"

#include "core/datei_oeffnen.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/teilplatz.h"
#include "core/ui/verweis.h"
#include "core/ui/zweispalten.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/belege/presentation/beleg_karten.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_teile.h"
#include "features/belege/presentation/beleg_versand.h"
#include "features/belege/presentation/belege_aktion.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace quorvel {

namespace {

constexpr int zweiSpaltenAb = 900;
constexpr int seitenSpalte = 380;

// A single look at the right, without following it. Later changes reach the page through the list
// of rights in the BelegScreen constructor, so a right newly asked for here has to be added there
// as well.
bool darf(ProviderContainer &c, const char *recht)
{
    return c.read(darfProvider(QString::fromLatin1(recht)));
}

Knopf *aktionsKnopf(const QString &text, std::function<void()> aktion, const char *schluessel,
                    KnopfArt art = KnopfArt::standard)
{
    auto *k = new Knopf({.text = text, .onPressed = std::move(aktion), .art = art});
    k->setObjectName(QString::fromLatin1(schluessel));
    return k;
}

} // namespace

namespace beleg_screen {

// The project from which the current document page was opened, taken from the navigation target.
// If another kind of page is current there is no origin. The target is copied first, so the
// pointer into it stays valid while it is read.
std::optional<qint64> herkunft(ProviderContainer &container)
{
    const Ziel ziel = container.read(navigationProvider).aktuell;
    if (const auto *b = std::get_if<BelegZiel>(&ziel))
        return b->projektId;
    return std::nullopt;
}

} // namespace beleg_screen

BelegScreen::BelegScreen(qint64 id, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_id(id), m_container(container), m_scope(QStringLiteral("Dokumentaktion"))
{
    setObjectName(QStringLiteral("beleg-seite"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The builder gets the widget it returned last time and updates it in place. The retry handler
    // only invalidates the provider; the new answer arrives through the observation set up below.
    m_ansicht = new AsyncView<Beleg>([this](const Beleg &b, QWidget *bisher) { return belegAnsicht(b, bisher); },
                                     QStringLiteral("Das Dokument konnte nicht geladen werden."),
                                     [this] { m_container.invalidate(belegDetailProvider(m_id)); }, true);
    m_ansicht->beobachte(belegDetailProvider(id), m_container);
    spalte->addWidget(m_ansicht, 1);
    // The rights decide which buttons and cards appear but are not part of the document, so a
    // change in them has to trigger a new pass of its own.
    for (const char *recht : {"documents.send", "documents.create", "projects.edit"})
        beobachte(this, darfProvider(QString::fromLatin1(recht)), [this](bool) { neuZeigen(); }, m_container);
}

// Hands the provider's present state to the view once more, so that belegAnsicht runs with the
// changed busy flags or rights. To have the document fetched again, the provider must be
// invalidated first.
void BelegScreen::neuZeigen()
{
    m_ansicht->setzeWert(m_container.read(belegDetailProvider(m_id)));
}

namespace {

// What each part of the page is built from: a part is built anew only when this changed.
using PfadDaten = std::tuple<std::optional<QString>, qint64, QString>;
using LinkDaten = std::tuple<AnnahmeLink, std::optional<qint64>, bool>; // the link, the order made of it, busy
using ERechnungDaten = std::tuple<ERechnung, bool>;
using StatusDaten = std::tuple<QString, bool, bool>; // the status, whether sent, busy

// The page body: the path line, the title line, the action row and the cards, each in its place,
// so that a poll rebuilds only what changed.
class BelegSeite final : public QWidget
{
public:
    // Sets up the fixed frame with empty places and labels; belegAnsicht fills them on each pass.
    // Because the frame itself is never rebuilt, a part whose data stayed the same keeps its
    // widget.
    BelegSeite()
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(24, 16, 24, 24);
        spalte->setSpacing(12);
        pfad = new TeilPlatz<PfadDaten>;
        spalte->addWidget(pfad);

        auto *titel = new QHBoxLayout;
        titel->setSpacing(10);
        art = textLabel(QString(), Schrift::titelGross());
        art->setObjectName(QStringLiteral("beleg-titel"));
        titel->addWidget(art);
        TextStil stil = Schrift::nummer(farbe::c(farbe::text));
        // The number has a font style of its own and takes over only the size of the title, so
        // that both read as one line.
        stil.schrift.setPointSizeF(Schrift::titelGross().schrift.pointSizeF());
        nummer = textLabel(QString(), stil);
        nummer->setObjectName(QStringLiteral("beleg-nummer"));
        titel->addWidget(nummer);
        marke = new TeilPlatz<QString>;
        titel->addWidget(marke);
        titel->addStretch(1);
        spalte->addLayout(titel);

        aktionen = new TeilPlatz<BelegScreen::AktionsDaten>;
        spalte->addWidget(aktionen);

        auto *seitenkarten = new QWidget;
        auto *karten = new QVBoxLayout(seitenkarten);
        karten->setContentsMargins(0, 0, 0, 0);
        karten->setSpacing(0);
        daten = new TeilPlatz<Beleg>;
        link = new TeilPlatz<LinkDaten>;
        eRechnung = new TeilPlatz<ERechnungDaten>;
        grundlage = new TeilPlatz<bool>;
        status = new TeilPlatz<StatusDaten>;
        // This order is the order on the page from top to bottom. A card whose condition fails
        // leaves its place empty, and a later one comes back at the same spot.
        for (QWidget *karte : std::initializer_list<QWidget *>{daten, link, eRechnung, grundlage, status})
            karten->addWidget(karte);
        karten->addStretch(1);
        positionen = new TeilPlatz<QList<BelegPosition>>;
        auto *inhalt = new ZweiSpalten(positionen, seitenkarten, zweiSpaltenAb, seitenSpalte);
        inhalt->setObjectName(QStringLiteral("beleg-inhalt"));
        spalte->addWidget(inhalt);
        spalte->addStretch(1);
    }

    TeilPlatz<PfadDaten> *pfad;
    QLabel *art;
    QLabel *nummer;
    TeilPlatz<QString> *marke;
    TeilPlatz<BelegScreen::AktionsDaten> *aktionen;
    TeilPlatz<QList<BelegPosition>> *positionen;
    TeilPlatz<Beleg> *daten;
    TeilPlatz<LinkDaten> *link;
    TeilPlatz<ERechnungDaten> *eRechnung;
    TeilPlatz<bool> *grundlage;
    TeilPlatz<StatusDaten> *status;
};

} // namespace

QWidget *BelegScreen::belegAnsicht(const Beleg &b, QWidget *bisher)
{
    // Stored before anything else, because the handlers of kept and new cards read the document
    // through m_beleg when they are used.
    m_beleg = b;
    // The preselection is made again only when the document's status differs from the last one
    // seen. A poll that brings the same status leaves the user's unsaved choice alone. This has to
    // precede the status card, which is built with m_statusWahl.
    if (m_statusVon != b.status) {
        m_statusVon = b.status;
        m_statusWahl = beleg_karten::statusVorwahl(b.status);
    }
    // The page scrolls: its cards keep their height however long the document is.
    auto *rolle = bisher ? static_cast<RollSeite *>(bisher) : new RollSeite(new BelegSeite);
    // The casts rely on this function being the source of `bisher`: it returns nothing but a
    // RollSeite around a BelegSeite. Whoever changes what is returned must change both casts.
    auto *seite = static_cast<BelegSeite *>(rolle->widget());
    ProviderContainer *c = &m_container;

    seite->pfad->zeige({b.projektNummer, b.projectId, b.number}, [this](const PfadDaten &d) {
        return pfadZeile(std::get<0>(d), std::get<1>(d), std::get<2>(d));
    });
    seite->art->setText(b.typeLabel);
    seite->nummer->setText(b.number);
    seite->marke->zeige(b.status, [](const QString &status) { return new belege::StatusMarke(status); });
    // The row depends on more than the document, namely the rights and two busy flags, so
    // aktionsDaten gathers them into one comparable value.
    seite->aktionen->zeige(aktionsDaten(b), [this](const AktionsDaten &d) { return aktionen(d); });

    // The side cards, each under its condition. Their handlers read the document shown when
    // they are used, so that a card kept across a poll acts on the current one.
    beleg_karten::Handlungen h;
    h.oeffneProjekt = [this, c] {
        const qint64 projekt = m_beleg->projectId;
        m_scope.starte([c, projekt] { return projekt_oeffnen::oeffneProjektMitKarte(*c, projekt); });
    };
    // The origin is read at the click and passed on, so the other document opens under the same
    // project as this one.
    h.zeigeBeleg = [c](qint64 id) { c->read(navigationProvider.notifier()).zeigeBeleg(id, beleg_screen::herkunft(*c)); };
    h.aendereLink = [this](QString was, QString frage) {
        m_scope.starte([this, was, frage] { return aendereLink(*m_beleg, was, frage); });
    };
    h.xml = [this] { m_scope.starte([this] { return xml(*m_beleg); }); };
    h.zurueckholen = [this] { m_scope.starte([this] { return zurueckholen(*m_beleg); }); };
    // Only notes the choice, without a new pass. uebernehmen reads it later, and a status card
    // rebuilt in between is given it as its selection.
    h.waehleStatus = [this](const QString &wahl) { m_statusWahl = wahl; };
    h.uebernehmen = [this] { m_scope.starte([this] { return uebernehmen(*m_beleg); }); };
    if (darf(m_container, "documents.send"))
        h.versenden = [this] { versenden(*m_beleg, false); };
    h.oeffneAdresse = [this](QString adresse) {
        m_scope.starte([adresse]() -> QCoro::Task<> { co_await datei_oeffnen::adresseOeffnen(adresse); });
    };
    h.offeneVermerke = &m_offeneVermerke;

    // The builder holds `b` by reference and may therefore run only within this call. `h` is
    // copied into the builders below, since its handlers are used long after this function has
    // returned.
    seite->positionen->zeige(b.lines, [&b](const QList<BelegPosition> &) { return beleg_karten::positionenKarte(b); });
    seite->daten->zeige(b, [h](const Beleg &beleg) { return beleg_karten::belegKarte(beleg, h); });
    if (b.link && darf(m_container, "documents.send")) {
        // The builder reads the accepted order from `b`, not from the tuple. Its id is in the key
        // all the same, or the card would stay unchanged when an order is made from the link.
        seite->link->zeige({*b.link, b.acceptedDocId, m_link}, [&b, h](const LinkDaten &d) {
            return beleg_karten::linkKarte(b, std::get<0>(d), std::get<2>(d), h);
        });
    } else {
        seite->link->leere();
    }
    // The e-invoice card needs no right, only that the document has such data.
    if (b.eRechnung) {
        seite->eRechnung->zeige({*b.eRechnung, m_xml}, [h](const ERechnungDaten &d) {
            return beleg_karten::eRechnungKarte(std::get<0>(d), std::get<1>(d), h);
        });
    } else {
        seite->eRechnung->leere();
    }
    if (b.alsGrundlage() && darf(m_container, "projects.edit"))
        seite->grundlage->zeige(m_grundlage, [h](bool busy) { return beleg_karten::grundlageKarte(busy, h); });
    else
        seite->grundlage->leere();
    // Keyed by the status: the card, and with it the choice, starts afresh when the status changed.
    if (b.darfAnlegen && darf(m_container, "documents.create")) {
        // The choice is left out of the key on purpose of this builder's work: picking a status
        // does not rebuild the card, and when the busy flag does, the card gets the kept
        // m_statusWahl.
        seite->status->zeige({b.status, b.sentAt.has_value(), m_status}, [this, &b, h](const StatusDaten &d) {
            return beleg_karten::statusKarte(b, m_statusWahl, std::get<2>(d), h);
        });
    } else {
        seite->status->leere();
    }
    return rolle;
}

// Reads "Dokumente › project › number", or "Dokumente › number" when the document has no project
// number. The last piece is plain text, as it names the page already open.
QWidget *BelegScreen::pfadZeile(const std::optional<QString> &projektNummer, qint64 projektId, const QString &nummer)
{
    ProviderContainer *c = &m_container;
    auto *zeile = new QWidget;
    auto *pfad = new QHBoxLayout(zeile);
    pfad->setContentsMargins(0, 0, 0, 0);
    pfad->setSpacing(0);
    auto *bereich = new Verweis(QStringLiteral("Dokumente"), [c] { c->read(navigationProvider.notifier()).geheZu(Bereich::belege); },
                                KnopfEnde::ohne, 12.5);
    bereich->setObjectName(QStringLiteral("beleg-pfad-bereich"));
    pfad->addWidget(bereich);
    pfad->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
    if (projektNummer) {
        auto *p = new Verweis(*projektNummer, [this, c, projektId] {
            m_scope.starte([c, projektId] { return projekt_oeffnen::oeffneProjektMitKarte(*c, projektId); });
        }, KnopfEnde::ohne, 12.5);
        p->setObjectName(QStringLiteral("beleg-pfad-projekt"));
        pfad->addWidget(p);
        pfad->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
    }
    pfad->addWidget(textLabel(nummer, Schrift::klein()));
    pfad->addStretch(1);
    return zeile;
}

// Joins what the document allows with what the user may do: sending and the cancellation invoice
// need "documents.send", deletion needs "documents.create". The fields must keep the order in
// which aktionen unpacks them.
BelegScreen::AktionsDaten BelegScreen::aktionsDaten(const Beleg &b) const
{
    const bool senden = darf(m_container, "documents.send");
    return {b.darfSenden && senden, b.stornoSendbar() && senden, b.loeschbar() && darf(m_container, "documents.create"),
            m_pdf, m_loeschen};
}

QWidget *BelegScreen::aktionen(const AktionsDaten &d)
{
    const auto &[senden, storno, loeschbar, pdfLaeuft, loeschenLaeuft] = d;
    auto *reihe = new QWidget;
    reihe->setObjectName(QStringLiteral("beleg-aktionen"));
    auto *fluss = new FliessLayout(8, 8, reihe);
    // While a PDF is being fetched both buttons get an empty handler, since they share the one
    // flag. pdf() does not test the flag itself, so this is where a second fetch is held back.
    const auto pdfAktion = [this, laeuft = pdfLaeuft](bool speichern) {
        return laeuft ? std::function<void()>() : std::function<void()>([this, speichern] {
            m_scope.starte([this, speichern] { return pdf(*m_beleg, speichern); });
        });
    };
    // Reading the document comes first, then sending it, and the step that cannot be undone last.
    fluss->addWidget(aktionsKnopf(QStringLiteral("PDF ansehen"), pdfAktion(false), "beleg-pdf-ansehen"));
    fluss->addWidget(aktionsKnopf(QStringLiteral("Herunterladen"), pdfAktion(true), "beleg-herunterladen"));
    if (senden)
        fluss->addWidget(aktionsKnopf(QStringLiteral("Per E-Mail senden"), [this] { versenden(*m_beleg, false); }, "beleg-senden",
                                      KnopfArt::primaer));
    if (storno)
        fluss->addWidget(aktionsKnopf(QStringLiteral("Stornorechnung senden"), [this] { versenden(*m_beleg, true); },
                                      "beleg-storno-senden", KnopfArt::gefahrGefuellt));
    if (loeschbar) {
        // Works like the PDF buttons, with an empty handler while a deletion is running;
        // loeschen() also tests its flag.
        auto *weg = aktionsKnopf(QStringLiteral("Dokument löschen"),
                                 loeschenLaeuft ? std::function<void()>() : std::function<void()>([this] {
                                     m_scope.starte([this] { return loeschen(*m_beleg); });
                                 }),
                                 "beleg-loeschen", KnopfArt::gefahrGefuellt);
        fluss->addWidget(weg);
    }
    return reihe;
}

void BelegScreen::versenden(const Beleg &b, bool storno)
{
    // The document is copied into the task, because a poll may replace m_beleg while the dispatch
    // is still open.
    m_scope.starte([this, b, storno] { return beleg_versand::zeigeVersand(this, b, storno, m_container); });
}

// Takes the document by value: the callers pass *m_beleg, which a poll can overwrite while this
// coroutine waits. Viewing and downloading differ only in the last step and use the same loader
// and file name.
QCoro::Task<> BelegScreen::pdf(Beleg b, bool speichern)
{
    m_pdf = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    // The loader carries its own share of the repository and the bare id, so it depends on neither
    // the page nor the document.
    const belege_aktion::ByteLader laden = [repository, id] { return repository->pdf(id); };
    if (speichern)
        co_await belege_aktion::dateiLadenUndSpeichern(this, laden, b.pdfDatei());
    else
        co_await belege_aktion::dateiLadenUndOeffnen(this, laden, b.pdfDatei());
    m_pdf = false;
    neuZeigen();
}

// Same course as pdf(), but the file can only be saved. Its flag belongs to the e-invoice card, so
// that card alone shows the wait.
QCoro::Task<> BelegScreen::xml(Beleg b)
{
    m_xml = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    const belege_aktion::ByteLader laden = [repository, id] { return repository->xml(id); };
    co_await belege_aktion::dateiLadenUndSpeichern(this, laden, b.xmlDatei());
    m_xml = false;
    neuZeigen();
}

// Deletes after a question and then leaves the page for the project. Without a result the page
// stays, and the document is read again to show where things stand.
QCoro::Task<> BelegScreen::loeschen(Beleg b)
{
    // A second start ends here, before it could put a second question or clear the flag of the
    // first.
    if (m_loeschen)
        co_return;
    m_loeschen = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = belege_aktion::Rueckfrage::loeschen(b.typeLabel, b.number);
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob das Dokument gelöscht wurde, zeigt der "
                                "Reiter «Dokumente» des Projekts.");
    a.aktion = [repository, id] { return repository->loeschen(id); };
    a.gefaehrlich = true;
    const std::optional<BelegErgebnis> e = co_await belege_aktion::unumkehrbar(this, a);
    m_loeschen = false;
    // Reloads the project's documents with or without a result, because a request whose answer did
    // not come may still have been carried out. The document's own id is not passed, unlike in
    // uebernehmen, as it may no longer exist.
    belegeNeuLaden(m_container, b.projectId);
    if (!e) {
        m_container.invalidate(belegDetailProvider(id));
        neuZeigen();
        co_return;
    }
    if (!e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
    // The server may name the project to open; otherwise it is the one the document belonged to.
    co_await projekt_oeffnen::oeffneProjektMitKarte(m_container, e->projektId.value_or(b.projectId));
}

// Changes the acceptance link; `was` is the server's word for the change and `frage` the question
// put first. The page stays open afterwards, whatever the outcome.
QCoro::Task<> BelegScreen::aendereLink(Beleg b, QString was, QString frage)
{
    if (m_link)
        co_return;
    m_link = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = frage;
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Den Stand zeigt die Karte «Annahme-Link», "
                                "sobald die Seite neu geladen ist.");
    a.aktion = [repository, id, was] { return repository->link(id, was); };
    // Only blocking the link is marked as dangerous in the question; other changes are asked in
    // the normal manner.
    a.gefaehrlich = was == QLatin1String("sperren");
    const std::optional<BelegErgebnis> e = co_await belege_aktion::unumkehrbar(this, a);
    m_link = false;
    // Done without looking at the result, since a change that ran into the time limit may have
    // taken effect. The flag is cleared before it, so the next pass shows the card as usable
    // again.
    m_container.invalidate(belegDetailProvider(id));
    neuZeigen();
    if (e && !e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
}

// Puts the document's positions back into the project, replacing those there. On success the user
// is taken to the project, where the result is seen; without a result the page stays as it is.
QCoro::Task<> BelegScreen::zurueckholen(Beleg b)
{
    if (m_grundlage)
        co_return;
    m_grundlage = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = QStringLiteral("Die Positionen dieses Dokuments ersetzen alle Positionen im Projekt. Fortfahren?");
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob die Positionen ersetzt wurden, zeigt der "
                                "Reiter «Positionen» des Projekts.");
    a.aktion = [repository, id] { return repository->positionenZurueck(id); };
    a.gefaehrlich = true;
    const std::optional<BelegErgebnis> e = co_await belege_aktion::unumkehrbar(this, a);
    m_grundlage = false;
    // Comes before the check for a result, so that a replacement with a lost answer also shows up.
    belegeNeuLaden(m_container, b.projectId);
    neuZeigen();
    if (!e)
        co_return;
    if (!e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
    co_await projekt_oeffnen::oeffneProjektMitKarte(m_container, e->projektId.value_or(b.projectId));
}

// Sets the chosen status. Only "storniert" is asked about first, because it also marks and renews
// the PDF; the other codes are sent at once.
QCoro::Task<> BelegScreen::uebernehmen(Beleg b)
{
    if (m_status)
        co_return;
    m_status = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    // Copied before the waiting begins: the user or a new document status can change m_statusWahl
    // in the meantime.
    const QString wahl = m_statusWahl;
    std::optional<BelegErgebnis> e;
    if (wahl == QLatin1String("storniert")) {
        belege_aktion::Unumkehrbar<BelegErgebnis> a;
        a.frage = QStringLiteral("Dokument auf «storniert» setzen? Das PDF wird als storniert gekennzeichnet und neu erzeugt.");
        a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Den Status zeigt die Dokumentseite, "
                                    "sobald sie neu geladen ist.");
        a.aktion = [repository, id] { return repository->statusSetzen(id, QStringLiteral("storniert")); };
        a.gefaehrlich = true;
        e = co_await belege_aktion::unumkehrbar(this, a);
    } else {
        QCoro::Task<BelegErgebnis> setzen = repository->statusSetzen(id, wahl);
        // Set, but its answer unreadable: the page is read again below as after any ending.
        e = co_await aktion::mitFehleranzeige(this, std::move(setzen), [] {});
    }
    m_status = false;
    // The id is passed here because the page stays on this document and has to show its new
    // status. If that differs from the old one, the next belegAnsicht also resets the choice.
    belegeNeuLaden(m_container, b.projectId, id);
    neuZeigen();
    if (e && !e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
}

} // namespace quorvel
