/*
 * Builds the page for creating a venue and sends what was typed to the server. The constructor
 * makes the controllers first, because the form, the checks and the request all work on them; the
 * widgets follow only when the right to edit is known. "Anlegen" runs a coroutine that checks,
 * sets the page busy, waits for VenueAnlage and then either leaves the page or shows the errors
 * and frees the buttons again. The busy state is what keeps a second request from starting while
 * one runs.
 */
#include "venue_neu_screen.h"

#include "venue_bausteine.h"
#include "venue_providers.h"
#include "venue_stamm_felder.h"
#include "venue_stamm_steuerung.h"
#include "venue_suche_block.h"
#include "venue_zeilen_editor.h"
#include "venue_zeilen_steuerung.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/krumen.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "features/auth/presentation/auth_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::venues {

// The controllers belong to the page and not to the form, so they exist before any widget does and
// stamm(), eigenschaften() and kontakte() can be used even while the form has not been built.
VenueNeuScreen::VenueNeuScreen(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("venue-neu-seite"));
    m_stamm = new VenueStammSteuerung(std::nullopt, this);
    m_zufahrt = new TextSteuerung(QString(), this);
    m_hinweise = new TextSteuerung(QString(), this);
    m_eig = new EigenschaftenSteuerung({}, this);
    m_kon = new KontakteSteuerung({}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    beobachte(
        this, darfProvider(QStringLiteral("venues.edit")), [this](bool darf) { zeigeRecht(darf); }, m_container);
}

// Each of the two views is built the first time it is needed and from then on only shown or
// hidden. If the right is withdrawn and given back, the same form reappears with its input;
// building it anew would also overwrite the member pointers to its widgets.
void VenueNeuScreen::zeigeRecht(bool darf)
{
    if (darf && !m_formular) {
        m_formular = new RollSeite(baueFormular());
        layout()->addWidget(m_formular);
    } else if (!darf && !m_nurLesen) {
        auto *innen = new QWidget;
        auto *l = new QVBoxLayout(innen);
        l->setContentsMargins(20, 16, 20, 16);
        l->addWidget(new NurLesenHinweis(QStringLiteral("Nur lesen: Venues anlegen dürfen Administrator und Disposition.")));
        l->addStretch(1);
        m_nurLesen = innen;
        layout()->addWidget(m_nurLesen);
    }
    if (m_formular)
        m_formular->setVisible(darf);
    if (m_nurLesen)
        m_nurLesen->setVisible(!darf);
}

// Called once, from zeigeRecht(). It sets m_felder, m_kasten, m_anlegen and m_abbrechen, which
// stay null until then, so nothing that uses them may run before the form exists.
QWidget *VenueNeuScreen::baueFormular()
{
    NavigationController &nav = m_container.read(navigationProvider.notifier());
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 12, 20, 28);
    spalte->setSpacing(0);
    auto *krumen = new Krumen(QStringLiteral("Venues"), [&nav] { nav.geheZu(Bereich::venues); },
                              QStringLiteral("Neue Venue"));
    krumen->verweis()->setObjectName(QStringLiteral("venue-zurueck"));
    spalte->addWidget(krumen);
    spalte->addSpacing(8);
    spalte->addWidget(textLabel(QStringLiteral("Neue Venue"), Schrift::titelGross()));
    spalte->addSpacing(16);

    // The page redraws for a take-over, a country and the switch: the fields follow the
    // controller by themselves, the country and the coordinates are shown anew.
    auto *geo = new GeoSchalter(m_stamm, {});
    // The callback reaches m_felder through `this` at the time of the call, so it is fine that the
    // member is assigned only after the constructor has returned. The country has to be set in the
    // controller before zeige() reads it back.
    m_felder = new VenueStammFelder(
        m_stamm,
        [this](const QString &code) {
            m_stamm->setzeCountry(code);
            m_felder->zeige();
        },
        false, nullptr, m_container);
    // A place taken over from the search can change the country as well as the coordinates, so
    // both widgets are redrawn. `geo` is captured by value and therefore has to be created before
    // this block.
    auto *suche = new VenueSucheBlock(
        m_stamm,
        [this, geo] {
            m_felder->zeige();
            geo->zeige();
        },
        nullptr, m_container);
    auto *stamm = new Karte({.titel = QStringLiteral("Stammdaten"),
                             .kind = untereinander({suche, m_felder, new BesonderheitenFelder(m_zufahrt, m_hinweise, false), geo},
                                                   10)});
    stamm->setObjectName(QStringLiteral("venue-neu-stammdaten"));
    spalte->addWidget(stamm);
    spalte->addWidget(new Karte({.titel = QStringLiteral("Eigenschaften"), .kind = new EigenschaftenEditor(m_eig, false)}));
    spalte->addWidget(new Karte({.titel = QStringLiteral("Kontakte"), .kind = new KontakteEditor(m_kon, false)}));

    m_kasten = new Fehlerkasten;
    m_kasten->setObjectName(QStringLiteral("venue-neu-fehler"));
    spalte->addWidget(m_kasten);
    m_anlegen = new Knopf({.text = QStringLiteral("Anlegen"), .art = KnopfArt::primaer});
    m_anlegen->setObjectName(QStringLiteral("venue-anlegen"));
    m_abbrechen = new Knopf({.text = QStringLiteral("Abbrechen")});
    m_abbrechen->setObjectName(QStringLiteral("venue-neu-abbrechen"));
    auto *knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(12);
    knoepfe->addWidget(m_anlegen);
    knoepfe->addWidget(m_abbrechen);
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);
    spalte->addStretch(1);
    // Needs both buttons, so it comes after them; it also gives them their first actions.
    setzeBeschaeftigt(false);
    return innen;
}

// Switches both buttons together. While busy they hold an empty action, so neither a second
// creation nor leaving by "Abbrechen" can be started from them; otherwise the actions are set
// afresh.
void VenueNeuScreen::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_anlegen->setzeText(beschaeftigt ? QStringLiteral("Legt an …") : QStringLiteral("Anlegen"));
    m_anlegen->setzeAktion(beschaeftigt ? std::function<void()>()
                                        : std::function<void()>([this] { m_scope.starte([this] { return _anlegen(); }); }));
    NavigationController &nav = m_container.read(navigationProvider.notifier());
    m_abbrechen->setzeAktion(beschaeftigt ? std::function<void()>()
                                          : std::function<void()>([&nav] { nav.geheZu(Bereich::venues); }));
}

QCoro::Task<> VenueNeuScreen::_anlegen()
{
    // All three checks run before the result is looked at, so the user sees every complaint at
    // once: one sentence from the master data and two from the contacts give three in the box. The
    // argument true includes the position, which this page has a switch for.
    QStringList saetze = m_stamm->pruefe(true);
    saetze += m_eig->pruefe();
    saetze += m_kon->pruefe();
    if (!saetze.isEmpty()) {
        m_kasten->setzeFehler(saetze);
        co_return;
    }
    // Set before the first wait, so that no second click gets through while the request runs. The
    // old errors go at the same time.
    setzeBeschaeftigt(true);
    m_kasten->setzeFehler({});
    // The master data forms the base of the body and the other parts are added under their own
    // keys. Notes are trimmed: "  Tor 3 " is sent as "Tor 3", and one of blanks alone as an empty
    // string.
    JsonWert koerper = m_stamm->nutzlast();
    koerper.setze(QStringLiteral("access_info"), m_zufahrt->text().trimmed());
    koerper.setze(QStringLiteral("site_info"), m_hinweise->text().trimmed());
    koerper.setze(QStringLiteral("eigenschaften"), m_eig->nutzlast());
    koerper.setze(QStringLiteral("kontakte"), m_kon->nutzlast());
    // The page can be destroyed during the wait. After it, no member may be touched, not even
    // m_container, until this pointer has been checked.
    const QPointer<VenueNeuScreen> selbst(this);
    const AnlegeAusgang ausgang = co_await m_anlage.anlegen(this, m_container, koerper, QStringLiteral("Öffnen"));
    if (!selbst)
        co_return;
    if (ausgang.id) {
        // Busy stays set: the page is left at once.
        m_container.invalidate(venueListeProvider);
        m_container.read(navigationProvider.notifier()).zeigeVenue(*ausgang.id);
        co_return;
    }
    // Created, but unnamed: the list shows it; the page is left so that it is not created twice.
    if (ausgang.erledigt) {
        aktion::melde(this, ausgang.fehler.join(u' '));
        m_container.read(navigationProvider.notifier()).geheZu(Bereich::venues);
        co_return;
    }
    // Nothing was created: the input stays, the reasons appear and the buttons work again for
    // another try.
    m_kasten->setzeFehler(ausgang.fehler);
    setzeBeschaeftigt(false);
}

} // namespace quorvel::venues
