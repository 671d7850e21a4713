/*
 * Builds the top of the project page: a head with the project's texts and buttons, and a row of
 * chips for the points of its traffic light. Both widgets create their frame once and are filled
 * through zeige, which may be called again with a newer reading. The venue line does not come in
 * that way: the head watches providers for it. Tab chips and "Projektdaten" hand over to the
 * navigation provider, while the offer preview runs as a coroutine in the head's task scope.
 */
#include "projekt_kopf.h"

#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/markenchip.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/zeilentext.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/auth/presentation/nurmitrecht.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/belege_aktion.h"
#include "features/venues/presentation/venue_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int knopfGruppeBreite = 300;
constexpr QRgb hauptortFarbe = 0xFF1A8A52;

// Compares the level as exact, case-sensitive text, so "ERR" would come out neutral and not red.
MarkenArt ampelArt(const QString &stufe)
{
    if (stufe == u"err")
        return MarkenArt::fehler;
    if (stufe == u"warn")
        return MarkenArt::warn;
    return MarkenArt::neutral;
}

} // namespace

namespace projekt_seite {

// Matches against the keys of the tab table, so a renamed key is followed here without a change.
// Tabs outside the list are not targets even when the server sends their key: Reiter::zoll, for
// one, gives nullopt and its chip cannot be clicked.
std::optional<Reiter> ampelZiel(const QString &ziel)
{
    for (const Reiter r : {Reiter::positionen, Reiter::personal, Reiter::zeitplan, Reiter::belege, Reiter::nachberechnen}) {
        if (reiterDaten(r).schluessel == ziel)
            return r;
    }
    return std::nullopt;
}

} // namespace projekt_seite

// The labels and the venue line are created before the watch is set up, because its callbacks
// write to them without a null check.
ProjektKopf::ProjektKopf(qint64 projektId, const Projekt &projekt, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("projekt-kopf"));
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(16);

    auto *links = new QVBoxLayout;
    links->setSpacing(0);
    m_titel = textLabel(QString(), Schrift::titelGross());
    m_titel->setObjectName(QStringLiteral("projekt-titel"));
    m_titel->setWordWrap(true);
    links->addWidget(m_titel);
    links->addSpacing(6);
    m_kurzinfo = textLabel(QString(), Schrift::klein());
    m_kurzinfo->setObjectName(QStringLiteral("projekt-kurzinfo"));
    links->addWidget(m_kurzinfo);

    m_hauptort = new QWidget;
    m_hauptort->setObjectName(QStringLiteral("projekt-hauptort"));
    auto *ortZeile = new QHBoxLayout(m_hauptort);
    ortZeile->setContentsMargins(0, 4, 0, 0);
    ortZeile->setSpacing(4);
    auto *stern = new QLabel;
    stern->setPixmap(symbolIcon(Symbol::stern, farbe::c(hauptortFarbe)).pixmap(14, 14));
    ortZeile->addWidget(stern);
    m_hauptortText = new ZeilenText(Schrift::klein());
    m_hauptortText->setObjectName(QStringLiteral("projekt-hauptort-text"));
    ortZeile->addWidget(m_hauptortText, 1);
    // Stays hidden until a main venue has been read, so the head shows no bare star while loading.
    m_hauptort->hide();
    links->addWidget(m_hauptort);
    zeile->addLayout(links, 1);

    auto *knoepfe = new QWidget;
    knoepfe->setMaximumWidth(knopfGruppeBreite);
    auto *fluss = new FliessLayout(8, 8, knoepfe);
    fluss->setContentsMargins(0, 0, 0, 0);
    auto *angebot = new Knopf({.text = QStringLiteral("Angebot ansehen"), .onPressed = [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const auto repository = m_container.read(belegRepositoryProvider);
            const qint64 id = m_projektId;
            // Repository and id are captured as copies, so the loader itself does not reach back
            // into the head's members. For project 42 the file is named "Angebot-Vorschau-42.pdf".
            const auto laden = [repository, id] { return repository->vorschau(id, QStringLiteral("angebot")); };
            co_await belege_aktion::dateiLadenUndOeffnen(this, laden, QStringLiteral("Angebot-Vorschau-%1.pdf").arg(id));
        });
    }});
    angebot->setObjectName(QStringLiteral("projekt-angebot-ansehen"));
    fluss->addWidget(angebot);
    auto *daten = new Knopf({.text = QStringLiteral("Projektdaten"),
                             .onPressed = [this] {
                                 m_container.read(navigationProvider.notifier()).zeigeProjektFormular(std::nullopt, m_projektId);
                             },
                             .art = KnopfArt::primaer});
    daten->setObjectName(QStringLiteral("projekt-daten"));
    fluss->addWidget(new NurMitRecht(QStringLiteral("projects.edit"), daten));
    zeile->addWidget(knoepfe, 0, Qt::AlignTop | Qt::AlignRight);

    // The main venue is asked for only where the server knows venues.
    beobachte(this, serverKenntProvider(QStringLiteral("venues.view")), [this](bool kennt) {
        // The inner watch is tied to m_venuenAbo, so the old object goes before a new one is made;
        // otherwise two watches would write to the same line. The pointer must be nulled as well:
        // the early return below would leave it dangling for the next delete.
        delete m_venuenAbo;
        m_venuenAbo = nullptr;
        // Needed here because without venues there is no inner callback left that could hide a
        // line shown earlier.
        m_hauptort->hide();
        if (!kennt)
            return;
        m_venuenAbo = new QObject(this);
        beobachte(m_venuenAbo, venues::projektVenuenProvider(m_projektId), [this](const AsyncValue<venues::ProjektVenuen> &wert) {
            // A reading that is still loading or has failed without a value counts as no main
            // venue and hides the line.
            const std::optional<venues::ProjektVenue> ort = wert.hasValue() ? wert.value().hauptort() : std::nullopt;
            if (ort) {
                const QString anschrift = ort->kopie.anschrift();
                // "Halle 1" with the address "Musterweg 3" reads "Hauptort: Halle 1 · Musterweg
                // 3"; without an address the dot goes too.
                m_hauptortText->setText(QStringLiteral("Hauptort: ") + ort->kopie.name
                                        + (anschrift.isEmpty() ? QString() : QStringLiteral(" · ") + anschrift));
            }
            m_hauptort->setVisible(ort.has_value());
        }, m_container);
    }, m_container);

    zeige(projekt);
}

void ProjektKopf::zeige(const Projekt &projekt)
{
    m_titel->setText(projekt.titel());
    m_kurzinfo->setText(projekt.kurzinfo());
}

ProjektAmpel::ProjektAmpel(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("projekt-ampel"));
    m_fluss = new FliessLayout(6, 4, this);
    m_fluss->setContentsMargins(0, 0, 0, 0);
    // A new row takes no room until zeige brings at least one point.
    hide();
}

// Rebuilds the whole row when something differs; chips are not updated one by one.
void ProjektAmpel::zeige(const AmpelStand &stand)
{
    const auto gleich = [](const AmpelPunkt &a, const AmpelPunkt &b) {
        return a.stufe == b.stufe && a.text == b.text && a.ziel == b.ziel;
    };
    // The form of std::equal with both ends also compares the lengths, so a shorter or longer list
    // counts as changed and is not read past its end. m_gezeigt lets the first call through even
    // with no points, when both lists are empty and would look equal.
    if (m_gezeigt && std::equal(stand.punkte.begin(), stand.punkte.end(), m_punkte.begin(), m_punkte.end(), gleich))
        return;
    m_gezeigt = true;
    m_punkte = stand.punkte;
    // takeAt hands the item to the caller, and deleting a layout item does not delete its widget,
    // so both are deleted. The loop ends when takeAt returns null on the empty layout.
    while (QLayoutItem *item = m_fluss->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int nummer = 0;
    for (const AmpelPunkt &punkt : std::as_const(m_punkte)) {
        const std::optional<Reiter> ziel = projekt_seite::ampelZiel(punkt.ziel);
        std::function<void()> onTap;
        QString tipp;
        // Without a target the chip gets an empty function and no tooltip.
        if (ziel) {
            // Copied by value into the handler, since ziel ends with this pass of the loop while
            // the chip lives on.
            const Reiter reiter = *ziel;
            onTap = [this, reiter] { m_container.read(navigationProvider.notifier()).waehleReiter(reiter); };
            tipp = QStringLiteral("Zum Reiter «%1»").arg(reiterLabel(reiter));
        }
        auto *chip = new MarkenChip(punkt.text, ampelArt(punkt.stufe), std::move(onTap), tipp);
        // Numbers start at 0 on each rebuild: three points give "ampel-0" to "ampel-2".
        chip->setObjectName(QStringLiteral("ampel-%1").arg(nummer++));
        m_fluss->addWidget(chip);
    }
    setVisible(!m_punkte.isEmpty());
}

} // namespace quorvel
