/*
 * Builds and draws the page of one venue. The constructor fills the input controllers from the
 * detail, takes a fingerprint of each card as its saved base, builds the widgets, and then
 * connects the signals and watches the two rights. The baue methods create widgets, mostly with
 * empty texts; the zeige methods push the detail, the rights, the busy flags and the error
 * sentences into them and can be repeated freely once everything is built. Saved data lives in m_d
 * and typed input in the controllers, so redrawing from a new detail leaves unsaved input alone.
 */
#include "venue_seite.h"

#include "venue_bausteine.h"
#include "venue_dateien_karte.h"
#include "venue_karten.h"
#include "venue_marke.h"
#include "venue_providers.h"
#include "venue_stamm_felder.h"
#include "venue_stamm_steuerung.h"
#include "venue_suche_block.h"
#include "venue_zeilen_editor.h"
#include "venue_zeilen_steuerung.h"

#include "core/providers/beobachten.h"
#include "core/speichern/offene_eingabe.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/krumen.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zweispalten.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/venues/models/venue_suche.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int zweiSpaltenAb = 900;
constexpr int rechteSpalte = 400;

QString koordinate(const std::optional<double> &wert)
{
    // Tests for presence, not for value: an optional holding 0.0 still gets its number text, and
    // an empty one gives an empty string.
    return wert ? venue_suche::zahlText(*wert) : QString();
}

// The grey line under the position switch, from the venue as saved.
QString geoZeile(const Venue &v)
{
    // Both halves are needed. With just a latitude or just a longitude the line falls back to
    // geoText without numbers.
    if (v.lat && v.lng)
        return koordinate(v.lat) + QStringLiteral(" / ") + koordinate(v.lng) + QStringLiteral(" · ") + v.geoText();
    return v.geoText();
}

} // namespace

// The detail is taken by value and moved into m_d, so the parameter is spent after the initialiser
// list and the body must read m_d.
VenueDetailSeite::VenueDetailSeite(VenueDetail detail, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_d(std::move(detail))
{
    setObjectName(QStringLiteral("venue-seite-%1").arg(m_d.venue.id));
    m_stamm = new VenueStammSteuerung(m_d.venue, this);
    m_zufahrt = new TextSteuerung(m_d.venue.accessInfo, this);
    m_hinweise = new TextSteuerung(m_d.venue.siteInfo, this);
    m_eig = new EigenschaftenSteuerung(m_d.eigenschaften, this);
    m_kon = new KontakteSteuerung(m_d.kontakte, this);
    // The three bases are taken right after the controllers are filled and before anybody can
    // type, so the page starts with no unsaved input. A card counts as changed as soon as its
    // current fingerprint differs from its base.
    m_stammBasis = stammStand();
    m_eigBasis = m_eig->merkzeichen();
    m_konBasis = m_kon->merkzeichen();
    // The returned registration is kept because the destructor and _loeschen withdraw the check
    // through it. The check itself reads the controllers at the time it is asked, not their state
    // now.
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });

    auto *innen = new QWidget;
    auto *spalteLayout = new QVBoxLayout(innen);
    spalteLayout->setContentsMargins(20, 12, 20, 28);
    spalteLayout->setSpacing(0);
    spalteLayout->addWidget(baueKopf());

    m_lage = new LageKarte(
        [this](const QString &adresse) {
            // Read when the card calls back, not while the page is built, and copied into the task
            // together with the address.
            const VenueAdresseOeffner oeffner = m_container.read(venueAdresseOeffnerProvider);
            m_scope.starte([oeffner, adresse]() -> QCoro::Task<> { co_await oeffner(adresse); });
        },
        nullptr, m_container);
    m_dateien = new VenueDateienKarte(m_d.venue.id, m_d.dateien, true,
                                      [this](const VenueDetail &neu) {
                                          // Only the files change: the rest stays as the page holds it.
                                          m_d.dateien = neu.dateien;
                                          // The lambda holds this and looks m_dateien up when it
                                          // runs, which is why it can name the card that is still
                                          // being constructed here.
                                          m_dateien->zeige(m_d.dateien);
                                      },
                                      nullptr, m_container);
    m_projekte = new ProjekteKarte([this](qint64 id) { m_scope.starte([this, id] { return _oeffneProjekt(id); }); });
    // The three input cards are created inside this expression. Until it has run, the pointers to
    // their editors, error boxes and save rows are not set, so no zeige method that uses them may
    // be called earlier.
    auto *spalten = new ZweiSpalten(untereinander({baueStammKarte(), baueEigKarte(), baueKonKarte()}),
                                    untereinander({m_lage, m_dateien, m_projekte}), zweiSpaltenAb, rechteSpalte);
    spalten->setObjectName(QStringLiteral("venue-spalten"));
    spalteLayout->addWidget(spalten);
    spalteLayout->addStretch(1);

    auto *roll = new RollSeite(innen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(roll);

    // Connected after the whole page is built, because each handler ends in a zeige method that
    // writes to the widgets. The master-data controller and the two notes share one handler since
    // they form one card with one save.
    connect(m_stamm, &VenueStammSteuerung::aenderungen, this, &VenueDetailSeite::stammEingabe);
    connect(m_zufahrt, &TextSteuerung::geaendert, this, &VenueDetailSeite::stammEingabe);
    connect(m_hinweise, &TextSteuerung::geaendert, this, &VenueDetailSeite::stammEingabe);
    connect(m_eig, &ZeilenSteuerung::aenderungen, this, [this] {
        // The rows are checked while typing only if sentences are already on show. A half-typed
        // row therefore brings up no complaint before the first attempt to save, and after a
        // failed one each edit replaces the old sentences, including those from the server, with
        // what still applies.
        if (!m_eigFehler.isEmpty())
            m_eigFehler = m_eig->pruefe();
        zeigeEig();
    });
    connect(m_kon, &ZeilenSteuerung::aenderungen, this, [this] {
        if (!m_konFehler.isEmpty())
            m_konFehler = m_kon->pruefe();
        zeigeKon();
    });

    // The edit right reaches into the cards, so a change redraws the whole page through
    // zeigeRechte. The delete right below decides about one button in the header, so zeigeKopf is
    // enough there. Both flags start as false, which means no rights until the provider has said
    // otherwise.
    beobachte(
        this, darfProvider(QStringLiteral("venues.edit")),
        [this](bool darf) {
            m_darfBearbeiten = darf;
            zeigeRechte();
        },
        m_container);
    beobachte(
        this, darfProvider(QStringLiteral("venues.delete")),
        [this](bool darf) {
            m_darfLoeschen = darf;
            zeigeKopf();
        },
        m_container);
    // Puts the first content into the widgets, which were built with empty texts. The detail is
    // the page's own, so the assignment inside copies m_d onto itself and the drawing is what
    // counts.
    setzeDetail(m_d);
}

VenueDetailSeite::~VenueDetailSeite()
{
    // Only this page's check goes; a newer page's stays.
    m_schutz.loese();
    // Input is reported under this page's address. Taking the report back here keeps a page that
    // is gone from being counted as holding unsaved input.
    m_container.read(offeneEingabeProvider.notifier()).melde(this, false);
}

// Creates the header with empty title and breadcrumb; zeigeKopf fills them and decides which of
// the buttons and notices show.
QWidget *VenueDetailSeite::baueKopf()
{
    auto *kopf = new QWidget;
    auto *layout = new QVBoxLayout(kopf);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_krumen = new Krumen(QStringLiteral("Venues"), [this] { m_scope.starte([this] { return _zurListe(); }); }, QString());
    m_krumen->verweis()->setObjectName(QStringLiteral("venue-zurueck"));
    layout->addWidget(m_krumen);
    layout->addSpacing(8);

    auto *zeile = new QHBoxLayout;
    zeile->setSpacing(10);
    auto *gruppe = new QWidget;
    auto *fluss = new FliessLayout(10, 10, gruppe);
    m_titel = textLabel(QString(), Schrift::titelGross());
    m_titel->setObjectName(QStringLiteral("venue-titel"));
    m_titel->setWordWrap(true);
    fluss->addWidget(m_titel);
    m_stillgelegtMarke = new VenueMarke(QStringLiteral("stillgelegt"));
    m_stillgelegtMarke->setObjectName(QStringLiteral("venue-stillgelegt"));
    fluss->addWidget(m_stillgelegtMarke);
    zeile->addWidget(gruppe, 1);
    m_loeschen = new Knopf({.text = QStringLiteral("Löschen"),
                            .onPressed = [this] { m_scope.starte([this] { return _loeschen(); }); },
                            .art = KnopfArt::gefahr,
                            .ende = KnopfEnde::dialog});
    m_loeschen->setObjectName(QStringLiteral("venue-loeschen"));
    zeile->addWidget(m_loeschen, 0, Qt::AlignTop);
    // The flag is set when _reaktivieren begins and cleared after its answer, so a second press in
    // between starts no second call. The button itself is not redrawn as busy.
    m_reaktivieren = new Knopf({.text = QStringLiteral("Reaktivieren"), .onPressed = [this] {
        if (!m_reaktiviertLaeuft)
            m_scope.starte([this] { return _reaktivieren(); });
    }});
    m_reaktivieren->setObjectName(QStringLiteral("venue-reaktivieren"));
    zeile->addWidget(m_reaktivieren, 0, Qt::AlignTop);
    layout->addLayout(zeile);
    layout->addSpacing(16);

    // Each of the three lines below the title takes its room only while it shows.
    m_nurLesen = new NurLesenHinweis(QStringLiteral("Nur lesen: Venues ändern dürfen Administrator und Disposition."));
    m_nurLesen->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(m_nurLesen);
    m_stillgelegt = new Meldung(
        QStringLiteral("Diese Venue ist stillgelegt: sie wird in neuen Projekten nicht mehr zur Auswahl angeboten."),
        MarkenArt::info);
    m_stillgelegt->setObjectName(QStringLiteral("venue-stillgelegt-hinweis"));
    // The bottom margin belongs to a wrapper around the notice. zeigeKopf has to hide the wrapper,
    // not the notice alone, or the 12 pixels of space would stay behind.
    m_stillgelegtRand = untereinander({m_stillgelegt});
    m_stillgelegtRand->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(m_stillgelegtRand);
    m_gespeichert = absatz(QString(), TextStil{thema::schrift(14, 500), farbe::c(farbe::aufSekundaerContainer)},
                           QStringLiteral("venue-gespeichert"));
    m_gespeichert->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(m_gespeichert);
    return kopf;
}

QWidget *VenueDetailSeite::baueStammKarte()
{
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // An empty holder that keeps the place above the fields. zeigeRechte adds the search block to
    // its layout or removes it again, so the order of the card does not depend on when the right
    // arrives.
    m_sucheStelle = new QWidget;
    auto *sucheLayout = new QVBoxLayout(m_sucheStelle);
    sucheLayout->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_sucheStelle);
    // A chosen country comes back through this callback. It is written to the controller first,
    // then the fields are redrawn from the controller, and stammEingabe finally brings the
    // sentences and the save row up to date.
    m_stammFelder = new VenueStammFelder(
        m_stamm,
        [this](const QString &code) {
            m_stamm->setzeCountry(code);
            m_stammFelder->zeige();
            stammEingabe();
        },
        true, nullptr, m_container);
    l->addWidget(m_stammFelder);
    m_besonderheiten = new BesonderheitenFelder(m_zufahrt, m_hinweise, true);
    l->addWidget(m_besonderheiten);
    l->addWidget(bauePosition());
    m_stammKasten = new Fehlerkasten;
    m_stammKasten->setObjectName(QStringLiteral("venue-stamm-fehler"));
    l->addWidget(m_stammKasten);
    m_stammZeile = new SpeicherZeile([this] { m_scope.starte([this] { return _speichereStamm(); }); });
    m_stammZeile->setObjectName(QStringLiteral("venue-stamm-speichern"));
    l->addWidget(m_stammZeile);
    auto *karte = new Karte({.titel = QStringLiteral("Stammdaten"), .kind = inhalt});
    karte->setObjectName(QStringLiteral("venue-stammdaten"));
    return karte;
}

QWidget *VenueDetailSeite::bauePosition()
{
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    m_geo = new GeoSchalter(m_stamm, [this] { stammEingabe(); });
    l->addWidget(m_geo);
    m_geoText = absatz(QString(), Schrift::klein(), QStringLiteral("venue-geo-text"));
    l->addWidget(m_geoText);
    // Created without an action. zeigeStamm gives it one or takes it away, depending on what is
    // running and whether the card has unsaved changes.
    m_positionJetzt = new Knopf({.text = QStringLiteral("Position jetzt bestimmen"), .klein = true});
    m_positionJetzt->setObjectName(QStringLiteral("venue-position-jetzt"));
    l->addWidget(m_positionJetzt, 0, Qt::AlignLeft);
    m_positionHinweis = absatz(QStringLiteral("Erst die Stammdaten speichern, dann die Position bestimmen."), Schrift::klein());
    l->addWidget(m_positionHinweis);
    auto *kasten = new Kasten({.kind = inhalt, .rand = farbe::rand, .innen = {12, 10, 12, 10}});
    kasten->setObjectName(QStringLiteral("venue-position"));
    return kasten;
}

QWidget *VenueDetailSeite::baueEigKarte()
{
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_eigEditor = new EigenschaftenEditor(m_eig, true);
    l->addWidget(m_eigEditor);
    m_eigKasten = new Fehlerkasten;
    m_eigKasten->setObjectName(QStringLiteral("venue-eig-fehler"));
    l->addWidget(m_eigKasten);
    m_eigZeile = new SpeicherZeile([this] { m_scope.starte([this] { return _speichereEig(); }); });
    m_eigZeile->setObjectName(QStringLiteral("venue-eig-speichern"));
    l->addWidget(m_eigZeile);
    auto *karte = new Karte({.titel = QStringLiteral("Eigenschaften"), .kind = inhalt});
    karte->setObjectName(QStringLiteral("venue-eigenschaften-karte"));
    return karte;
}

QWidget *VenueDetailSeite::baueKonKarte()
{
    auto *inhalt = new QWidget;
    auto *l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_konEditor = new KontakteEditor(m_kon, true);
    l->addWidget(m_konEditor);
    l->addWidget(absatz(QStringLiteral("«Für die Crew» heißt: dieser Kontakt steht im Crew-Infoblatt und in der Crew-Mail."), Schrift::klein()));
    m_konKasten = new Fehlerkasten;
    m_konKasten->setObjectName(QStringLiteral("venue-kon-fehler"));
    l->addWidget(m_konKasten);
    m_konZeile = new SpeicherZeile([this] { m_scope.starte([this] { return _speichereKon(); }); });
    m_konZeile->setObjectName(QStringLiteral("venue-kon-speichern"));
    l->addWidget(m_konZeile);
    auto *karte = new Karte({.titel = QStringLiteral("Kontakte"), .kind = inhalt});
    karte->setObjectName(QStringLiteral("venue-kontakte-karte"));
    return karte;
}

void VenueDetailSeite::zeigeRechte()
{
    const bool nurLesen = !m_darfBearbeiten;
    m_nurLesen->setVisible(nurLesen);
    // deleteLater frees the block once control is back in the event loop, so hide takes it off the
    // page at once. Clearing the pointer marks the place as empty, and a right that comes back
    // later builds a new block.
    if (nurLesen && m_suche) {
        m_suche->hide();
        m_suche->deleteLater();
        // The check for an existing block keeps a repeated call with the same right from adding a
        // second one.
        m_suche = nullptr;
    } else if (!nurLesen && !m_suche) {
        m_suche = new VenueSucheBlock(m_stamm, [this] { nachUebernahme(); }, nullptr, m_container);
        m_sucheStelle->layout()->addWidget(m_suche);
    }
    m_sucheStelle->setVisible(!nurLesen);
    m_stammFelder->setzeNurLesen(nurLesen);
    m_besonderheiten->setzeNurLesen(nurLesen);
    m_geo->setzeNurLesen(nurLesen);
    m_eigEditor->setzeNurLesen(nurLesen);
    m_konEditor->setzeNurLesen(nurLesen);
    m_dateien->setzeNurLesen(nurLesen);
    // The buttons in the header and the save rows of all three cards depend on the edit right too,
    // so every part is drawn again.
    zeigeKopf();
    zeigeStamm();
    zeigeEig();
    zeigeKon();
}

void VenueDetailSeite::zeigeKopf()
{
    const Venue &v = m_d.venue;
    m_krumen->setzeTitel(v.name);
    m_titel->setText(v.name);
    m_stillgelegtMarke->setVisible(!v.isActive);
    m_stillgelegtRand->setVisible(!v.isActive);
    // Deleting needs an active venue and reactivating an inactive one, so at most one of the two
    // buttons shows. Somebody with the delete right but no edit right sees neither on a
    // deactivated venue.
    m_loeschen->setVisible(m_darfLoeschen && v.isActive);
    m_reaktivieren->setVisible(m_darfBearbeiten && !v.isActive);
}

void VenueDetailSeite::zeigeStamm()
{
    // Compared once per drawing and used for the button, its tooltip, the hint and the save row,
    // so they agree with one another.
    const bool geaendert = stammGeaendert();
    m_geo->zeige();
    // Reads the saved venue and not the controller: a coordinate line always belongs to what the
    // server last answered, even while the address is being edited.
    m_geoText->setText(geoZeile(m_d.venue));
    // Determining the position asks the server about the saved address, so it waits for a save.
    const bool knopf = m_darfBearbeiten && m_stamm->geoAuto() && m_d.venue.isActive;
    m_positionJetzt->setVisible(knopf);
    m_positionJetzt->setzeText(m_positionLaeuft ? QStringLiteral("Bestimmt …") : QStringLiteral("Position jetzt bestimmen"));
    const bool bereit = !m_positionLaeuft && !m_stammLaeuft && !geaendert;
    // An empty function takes the action away while a position call or a save of this card is
    // running, or while the card differs from its base. Without this, the server could work on an
    // address other than the one on screen.
    m_positionJetzt->setzeAktion(bereit ? std::function<void()>([this] {
        m_scope.starte([this] { return _positionBestimmen(); });
    })
                                        : std::function<void()>());
    // The reason is given twice, as a tooltip and as a line under the button. The line also
    // depends on the button being shown, since it would explain nothing without it.
    m_positionJetzt->setToolTip(geaendert ? QStringLiteral("Erst die Stammdaten speichern, dann bestimmen.") : QString());
    m_positionHinweis->setVisible(knopf && geaendert);
    m_stammKasten->setzeFehler(m_stammFehler);
    m_stammZeile->setVisible(m_darfBearbeiten);
    m_stammZeile->zeige(geaendert, m_stammLaeuft);
    meldeEingabe();
}

void VenueDetailSeite::stammEingabe()
{
    // Shown sentences follow the input: a fixed name takes "Bitte den Namen angeben." away, and
    // what the server said about the input sent goes once it is changed.
    if (!m_stammFehler.isEmpty())
        m_stammFehler = m_stamm->pruefe(true);
    zeigeStamm();
}

void VenueDetailSeite::meldeEingabe()
{
    // Reports the state of all three cards together, whichever one was just drawn. If the contacts
    // have been saved but a note is still edited, the report stays true.
    m_container.read(offeneEingabeProvider.notifier()).melde(this, ungespeichert());
}

void VenueDetailSeite::zeigeEig()
{
    m_eigKasten->setzeFehler(m_eigFehler);
    m_eigZeile->setVisible(m_darfBearbeiten);
    m_eigZeile->zeige(eigGeaendert(), m_eigLaeuft);
    meldeEingabe();
}

void VenueDetailSeite::zeigeKon()
{
    m_konKasten->setzeFehler(m_konFehler);
    m_konZeile->setVisible(m_darfBearbeiten);
    m_konZeile->zeige(konGeaendert(), m_konLaeuft);
    meldeEingabe();
}

// The shared save of properties and contacts does not know which of the two cards it serves, so it
// redraws both.
void VenueDetailSeite::zeigeZeilenKarten()
{
    zeigeEig();
    zeigeKon();
}

// One line under the title serves every action. The saves and the position call empty m_erfolg
// when they start, so an old success does not stand beside a new failure.
void VenueDetailSeite::zeigeErfolg()
{
    m_gespeichert->setText(m_erfolg.value_or(QString()));
    m_gespeichert->setVisible(m_erfolg.has_value());
}

// The search block works on the same controller as the fields. They are redrawn from it, and the
// result is then treated like typed input: it is checked, shown as unsaved and left for the user
// to save.
void VenueDetailSeite::nachUebernahme()
{
    m_stammFelder->zeige();
    stammEingabe();
}

// Takes over a new detail without touching the input controllers or the bases, so unsaved input
// survives a save made in another card. Loading the answer into the master-data fields is the
// separate job of ladeStamm. The success line is drawn last, so a caller may set m_erfolg
// beforehand.
void VenueDetailSeite::setzeDetail(const VenueDetail &detail)
{
    m_d = detail;
    zeigeKopf();
    m_lage->zeige(m_d);
    m_dateien->zeige(m_d.dateien);
    m_projekte->zeige(m_d.projekte);
    zeigeStamm();
    zeigeErfolg();
}

} // namespace quorvel::venues
