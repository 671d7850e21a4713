/*
 * Runs a dialog that searches venues on the server and ends with the id of one of them. _lade()
 * fetches hits into m_treffer and zeige() draws widgets from the members, so a change of state
 * shows once zeige() has run. A click on a hit and a newly created venue both end in waehle(),
 * which stores the id and accepts. waehleVenue() wraps the dialog for callers and reads that id
 * afterwards. The coroutines check after a co_await that the dialog still exists before they touch
 * its members.
 */
#include "venue_wahl.h"

#include "venue_aktionen.h"
#include "venue_providers.h"
#include "venue_schnell_dialog.h"

#include "core/api/apiexception.h"
#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/kinder.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <exception>

namespace quorvel::venues {

namespace {

constexpr int wahlBreite = 520;
constexpr int wahlHoehe = 420;

// One hit: the name, and under it the address when there is one; a click takes it.
class WahlEintrag final : public Klickflaeche
{
public:
    WahlEintrag(const Venue &venue, std::function<void()> nimm) : Klickflaeche(std::move(nimm))
    {
        setObjectName(QStringLiteral("venue-wahl-%1").arg(venue.id));
        const QString anschrift = venue.anschrift();
        // Read out as one phrase, for example "Halle, Hauptstraße 1"; without an address the comma
        // goes too.
        setAccessibleName(anschrift.isEmpty() ? venue.name : venue.name + QStringLiteral(", ") + anschrift);
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(10, 6, 10, 6);
        l->setSpacing(1);
        l->addWidget(textLabel(venue.name, Schrift::text()));
        if (!anschrift.isEmpty())
            l->addWidget(textLabel(anschrift, Schrift::klein()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        malHoverGrund(p, farbe::hoverZeile);
    }
};

} // namespace

VenueWahlDialog::VenueWahlDialog(QSet<qint64> auslassen, QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Venue aufnehmen"), parent), m_container(container), m_auslassen(std::move(auslassen))
{
    setObjectName(QStringLiteral("venue-wahl"));
    auto *koerper = new QWidget;
    koerper->setFixedHeight(wahlHoehe);
    auto *spalte = new QVBoxLayout(koerper);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);

    // Enter starts a search even while one is loading; _lade() then returns at once.
    m_suche = new Feld({.platzhalter = QStringLiteral("Venue suchen: Name, Ort, Straße"),
                        .mitAbstand = false,
                        .onSubmitted = [this](const QString &) { m_scope.starte([this] { return _lade(true); }); }});
    m_suche->setObjectName(QStringLiteral("venue-wahl-suche"));
    m_suchen = new Knopf({.text = QStringLiteral("Suchen")});
    m_suchen->setObjectName(QStringLiteral("venue-wahl-suchen"));
    auto *zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    zeile->addWidget(m_suche, 1);
    zeile->addWidget(m_suchen, 0, Qt::AlignTop);
    spalte->addLayout(zeile);

    // The order of the two addWidget() calls counts: zeige() picks the list as index 0 and the
    // message as index 1.
    m_stapel = new QStackedLayout;
    m_liste = new QWidget;
    auto *listenSpalte = new QVBoxLayout(m_liste);
    listenSpalte->setContentsMargins(0, 0, 0, 0);
    listenSpalte->setSpacing(0);
    m_eintraege = new QVBoxLayout;
    m_eintraege->setSpacing(0);
    listenSpalte->addLayout(m_eintraege);
    m_gekuerztText = absatz(QStringLiteral("Es gibt mehr Venues, als hier stehen – bitte enger suchen."), Schrift::klein(),
                            QStringLiteral("venue-wahl-gekuerzt"));
    m_gekuerztText->setContentsMargins(10, 8, 10, 0);
    listenSpalte->addWidget(m_gekuerztText);
    m_weitere = new TextKnopf(QStringLiteral("Weitere laden"), {});
    m_weitere->setObjectName(QStringLiteral("venue-wahl-weitere"));
    listenSpalte->addWidget(m_weitere, 0, Qt::AlignLeft);
    listenSpalte->addStretch(1);
    auto *rolle = new RollSeite(m_liste);
    // On the dialog's white, like the rest of its content.
    m_liste->setAutoFillBackground(false);
    rolle->viewport()->setAutoFillBackground(false);
    m_stapel->addWidget(rolle);
    m_leer = absatz(QString(), Schrift::klein(), QStringLiteral("venue-wahl-leer"));
    m_leer->setAlignment(Qt::AlignCenter);
    m_stapel->addWidget(m_leer);
    spalte->addLayout(m_stapel, 1);
    rollInhalt(wahlBreite, wahlHoehe)->addWidget(koerper);

    auto *abbrechen = new Knopf({.text = QStringLiteral("Abbrechen"), .onPressed = [this] { reject(); }});
    abbrechen->setObjectName(QStringLiteral("venue-wahl-abbrechen"));
    // The permission is read once, while the dialog is built; a later change does not add or
    // remove the button.
    if (m_container.read(darfProvider(QStringLiteral("venues.edit")))) {
        auto *neu = new Knopf({.text = QStringLiteral("+ Neue Venue anlegen"),
                               .onPressed = [this] { m_scope.starte([this] { return _neu(); }); }});
        neu->setObjectName(QStringLiteral("venue-wahl-neu"));
        knoepfe()->addWidget(neu);
    }
    knoepfe()->addWidget(abbrechen);

    // The first list shows at once: a search for everything.
    m_scope.starte([this] { return _lade(true); });
}

void VenueWahlDialog::zeige()
{
    // The hits are only ever added to or emptied, so the rows already there stay.
    if (m_treffer.size() < m_eintraege->count())
        leereLayout(m_eintraege);
    // Adds rows for the new hits alone: with 50 rows and 80 hits it builds 50 to 79.
    for (qsizetype i = m_eintraege->count(); i < m_treffer.size(); ++i) {
        // The row keeps the id by value, since m_treffer may move its elements when it grows.
        const qint64 id = m_treffer.at(i).id;
        m_eintraege->addWidget(new WahlEintrag(m_treffer.at(i), [this, id] { waehle(id); }));
    }
    // An empty function takes the action away while a request runs; the call after loading puts it
    // back.
    m_suchen->setzeAktion(m_laedt ? std::function<void()>()
                                  : std::function<void()>([this] { m_scope.starte([this] { return _lade(true); }); }));
    m_gekuerztText->setVisible(m_gekuerzt);
    // After page 1 of 3 the button shows (1 < 3), after page 3 it goes. The options list sets both
    // numbers to 1, so it never offers more.
    m_weitere->setVisible(m_geladeneSeite < m_seiten);
    m_weitere->setzeAktion(m_laedt ? std::function<void()>()
                                   : std::function<void()>([this] { m_scope.starte([this] { return _lade(false); }); }));
    // Hits already found stay in view while further pages load; the message page is for an empty
    // list.
    if (!m_treffer.isEmpty()) {
        m_stapel->setCurrentIndex(0);
        return;
    }
    if (m_laedt)
        m_leer->setText(QStringLiteral("Lädt …"));
    else if (m_fehler)
        m_leer->setText(*m_fehler);
    else
        m_leer->setText(QStringLiteral("Keine passende Venue. Mit «+ Neue Venue anlegen» eine neue eintragen."));
    m_stapel->setCurrentIndex(1);
}

void VenueWahlDialog::waehle(qint64 id)
{
    // Set before accept(), because the caller reads the id once the dialog has ended.
    m_venueId = id;
    accept();
}

// Left-out venues are dropped here and not by the server, so a page may add fewer hits than it
// holds.
void VenueWahlDialog::nimm(const QList<Venue> &venues)
{
    for (const Venue &v : venues) {
        if (!m_auslassen.contains(v.id))
            m_treffer.append(v);
    }
}

// Loads the first hits of a new search, or with `neueSuche` false the next page of the current
// one. A new search tries the options list first and falls back to the paged list.
QCoro::Task<> VenueWahlDialog::_lade(bool neueSuche)
{
    // One request at a time: a second call is dropped, not queued, so two answers cannot mix in
    // m_treffer.
    if (m_laedt)
        co_return;
    m_laedt = true;
    m_fehler.reset();
    if (neueSuche) {
        m_treffer.clear();
        m_geladeneSeite = 0;
        m_gekuerzt = false;
        // The term is fixed here, so that "Weitere laden" continues the search the list came from,
        // even if the field's text has changed since.
        m_begriff = m_suche->text().trimmed();
    }
    // Needed while the hits are empty: zeige() clears old rows when there are fewer hits than
    // rows. Without this pass, going from 20 old hits to 30 new ones would leave the 20 old rows
    // standing.
    zeige();
    const QPointer<VenueWahlDialog> selbst(this);
    const auto repository = m_container.read(venueRepositoryProvider);
    const QString begriff = m_begriff;
    std::exception_ptr fehler;
    try {
        bool fertig = false;
        if (neueSuche && m_optionenDa) {
            try {
                const VenueOptionen optionen = co_await repository->optionen(begriff);
                if (!selbst)
                    co_return;
                nimm(optionen.venues);
                m_geladeneSeite = 1;
                m_seiten = 1;
                m_gekuerzt = optionen.venuesGekuerzt;
                fertig = true;
            } catch (const ApiException &e) {
                // 404 and 405 mean that the server does not offer the options list; other errors
                // go to the outer handler. C++ forbids co_await inside a handler, so the paged
                // request follows further down, steered by `fertig`.
                if (e.statusCode() != 404 && e.statusCode() != 405)
                    throw;
            }
            if (!selbst)
                co_return;
            // Remembered for the life of the dialog, so that later searches go straight to the
            // paged list.
            if (!fertig)
                m_optionenDa = false;
        }
        if (!fertig) {
            // A new search has reset the counter to 0 and so asks for page 1.
            const qint64 seite = m_geladeneSeite + 1;
            const VenueSeite antwort = co_await repository->liste(begriff, false, seite);
            if (!selbst)
                co_return;
            nimm(antwort.venues);
            m_geladeneSeite = antwort.seite;
            m_seiten = antwort.seiten;
        }
    } catch (const Abgebrochen &) {
        // A cancelled task is passed on; otherwise the next handler would turn it into an error
        // message.
        throw;
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!selbst)
        co_return;
    if (fehler)
        m_fehler = venue_aktionen::fehlerSaetze(fehler).join(u' ');
    // Must come before zeige(), which gives the buttons their actions back when nothing is
    // loading.
    m_laedt = false;
    zeige();
}

QCoro::Task<> VenueWahlDialog::_neu()
{
    const QPointer<VenueWahlDialog> selbst(this);
    const std::optional<qint64> id = co_await VenueSchnellDialog::frage(this, m_container);
    // Three ways to stop: this dialog was destroyed, the user created nothing, or this dialog was
    // closed in the meantime.
    if (!selbst || !id || !offen())
        co_return;
    waehle(*id);
}

namespace venue_wahl {

QCoro::Task<std::optional<qint64>> waehleVenue(QWidget *kontext, QSet<qint64> auslassen, ProviderContainer &container)
{
    auto *dialog = new VenueWahlDialog(std::move(auslassen), kontext ? kontext->window() : nullptr, container);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog);
    // `weg.dialog` is checked before the raw pointer is used again, as the dialog may have gone
    // during the wait.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    const std::optional<qint64> id = dialog->venueId();
    co_return id;
}

} // namespace venue_wahl
} // namespace quorvel::venues
