/*
 * Shows the services as a paged, searchable table. The search field, the checkbox and the page
 * switch each write their change into the filter provider; a loaded page arrives through the
 * AsyncView in zeigeListe, which keeps it in m_seite. zeigeRecht sets the title and the buttons
 * and draws the kept page again, because the rows depend on the edit right too.
 */
#include "dienstleistungen_inhalt.h"

#include "katalog_seite.h"
#include "material_providers.h"
#include "technik_bausteine.h"

#include "core/format.h"
#include "core/ui/flaechenmarken.h"
#include "navigation/navigationcontroller.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "core/ui/tabellenzeile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// The order has to match the cells built in zeigeListe: name, number, unit, rate and, in the
// column without a title, the edit button. Without the edit right a row has just the first four
// cells.
const QList<Spalte> &dienstSpalten()
{
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Bezeichnung"), .flex = 4},
        {.titel = QStringLiteral("Nummer"), .breite = 120},
        {.titel = QStringLiteral("Einheit"), .breite = 110},
        {.titel = QStringLiteral("Satz"), .breite = 120, .rechts = true},
        {.breite = 116, .rechts = true},
    };
    return spalten;
}

// Only exactly 1 takes the singular, so an empty result reads "0 Dienstleistungen".
QString dienstTitel(qint64 gesamt)
{
    return QString::number(gesamt) + (gesamt == 1 ? QStringLiteral(" Dienstleistung") : QStringLiteral(" Dienstleistungen"));
}

// The placeholder stands in for a value that is not set; a set value is shown as it is, even when
// it is empty.
QWidget *grau(const std::optional<QString> &text)
{
    return new Zelle({.text = text.value_or(format::strich.toString()), .klein = true, .einzeilig = true});
}

QWidget *bezeichnung(const Dienstleistung &d, std::function<void()> oeffne)
{
    auto *zelle = new QWidget;
    auto *spalte = new QVBoxLayout(zelle);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    auto *zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    auto *name = new Zelle({.text = d.anzeige(), .fett = true, .einzeilig = true, .onTap = std::move(oeffne)});
    name->setObjectName(QStringLiteral("dienst-name"));
    zeile->addWidget(name, 1);
    if (!d.isActive)
        zeile->addWidget(new ArtMarke(QStringLiteral("stillgelegt")));
    zeile->addStretch(0);
    spalte->addLayout(zeile);
    // A description of nothing but spaces gets no second line. The trimming serves the test alone,
    // the text shown is the stored one.
    if (d.shortDesc && !d.shortDesc->trimmed().isEmpty())
        spalte->addWidget(new Zelle({.text = *d.shortDesc, .klein = true}));
    return zelle;
}

// Everything a service's row shows, so that a changed service is shown anew.
QByteArray abdruck(const Dienstleistung &d, bool bearbeiten)
{
    // The separator keeps neighbouring fields apart: without it "ab" and "c" would give the same
    // print as "a" and "bc". The edit right is included because it decides whether the row has an
    // edit button. Whatever a row shows in addition has to be added here, or its change would not
    // alter the print.
    return QStringList{d.anzeige(), d.sku.value_or(QString()), d.unit.value_or(QString()),
                       format::euro(d.priceDay.value_or(0)), d.shortDesc.value_or(QString()),
                       QString::number(d.isActive), QString::number(bearbeiten)}
        .join(QChar(0x1f))
        .toUtf8();
}

} // namespace

DienstleistungenInhalt::DienstleistungenInhalt(QWidget *parent, ProviderContainer &container)
    : KatalogSeite(QStringLiteral("dienstleistungen-inhalt"), QStringLiteral("Dienstleistungen"), container, parent)
{
    const DienstFilter filter = container.read(dienstFilterProvider);
    const auto setze = [this](const DienstFilter::Aenderung &aenderung) {
        // Reads the filter anew at each change instead of using the copy from construction, so
        // that a tick set after a search starts from the filter that already holds the search
        // text.
        const DienstFilter neu = m_container.read(dienstFilterProvider).mit(aenderung);
        m_container.read(dienstFilterProvider.notifier()).setze(neu);
    };
    auto *suche = new SuchFeld({.text = filter.suche, .label = QStringLiteral("Suche"),
                                .platzhalter = QStringLiteral("Bezeichnung oder Nummer"), .mitAbstand = false},
                               [setze](const QString &text) { setze({.suche = text}); });
    suche->setObjectName(QStringLiteral("dienst-suche"));
    m_stillgelegt = new Haken(QStringLiteral("stillgelegte zeigen"), filter.stillgelegte,
                              [setze](bool an) { setze({.stillgelegte = an}); });
    m_stillgelegt->setObjectName(QStringLiteral("dienst-stillgelegt"));
    auto *filterzeile = new QWidget;
    auto *fluss = new FliessLayout(16, 10, filterzeile);
    fluss->setzeUntenBuendig(true);
    fluss->addWidget(breiteZwischen(suche, 200, 420));
    fluss->addWidget(hakenKasten(m_stillgelegt));

    m_tabelle->setzeOnSeite([setze](int seite) { setze({.seite = seite}); });
    // zeigeListe returns the same m_tabelle for every result, so a new page refills the table
    // rather than replacing it. The last argument invalidates the provider so that a failed load
    // can be tried again.
    auto *ansicht = new AsyncView<DienstleistungSeite>(
        [this](const DienstleistungSeite &seite, QWidget *) { return zeigeListe(seite); },
        QStringLiteral("Die Dienstleistungen konnten nicht geladen werden."),
        [this] { m_container.invalidate(dienstleistungenProvider); });
    ansicht->setObjectName(QStringLiteral("dienst-liste"));
    baue(filterzeile, ansicht);

    // Attached after the widgets are built, as the callbacks reach into m_stillgelegt and the
    // table. This one keeps the checkbox in step with the filter when something else changes it.
    beobachte(
        this, dienstFilterProvider, [this](const DienstFilter &f) { m_stillgelegt->setzeAn(f.stillgelegte); }, container);
    ansicht->beobachte(dienstleistungenProvider, container);
}

void DienstleistungenInhalt::zeigeRecht()
{
    // Until the first page has arrived there is no total, so the title stands without a number.
    m_kopf->setzeTitel(m_seite ? dienstTitel(m_seite->gesamt) : QStringLiteral("Dienstleistungen"));
    QList<QWidget *> knoepfe{bereichKnopf(QStringLiteral("Technik"), Bereich::material, QStringLiteral("zur-technik"))};
    // The click handler captures the reference and so refers to the controller itself, not to this
    // local name; the controller has to outlive the button.
    NavigationController &nav = navigation();
    if (bearbeiten())
        knoepfe.append(neuKnopf(QStringLiteral("Neue Dienstleistung"), QStringLiteral("neue-dienstleistung"),
                                [&nav] { nav.zeigeArtikelFormular(std::nullopt, true); }));
    m_kopf->setzeKnoepfe(knoepfe);
    if (m_seite)
        zeigeListe(*m_seite);
}

QWidget *DienstleistungenInhalt::zeigeListe(const DienstleistungSeite &seite)
{
    // When zeigeRecht is the caller, seite is the content of m_seite itself, so nothing may clear
    // m_seite before the last use of seite.
    m_seite = seite;
    m_kopf->setzeTitel(dienstTitel(seite.gesamt));
    m_tabelle->show();
    NavigationController &navigation = this->navigation();
    // An empty page ends here, before rows and page switch are set. The button for a first entry
    // needs the edit right; otherwise anlegen stays null.
    if (seite.dienstleistungen.isEmpty()) {
        QWidget *anlegen = nullptr;
        if (bearbeiten()) {
            anlegen = new TextKnopf(QStringLiteral("Die erste anlegen"),
                                    [&navigation] { navigation.zeigeArtikelFormular(std::nullopt, true); });
            anlegen->setObjectName(QStringLiteral("erste-anlegen"));
        }
        m_tabelle->zeigeLeer(leerZustand(
            QStringLiteral("Keine Dienstleistung gefunden."), anlegen,
            QStringLiteral("Dienstleistungen sind Positionen ohne Lagerbestand: Regie, Aufbauhilfe, Technikerstunden, "
                           "Anfahrt. Sie werden bei der Verfügbarkeit nicht mitgerechnet.")));
        return m_tabelle;
    }
    // Taken once and captured by value, so that the print and the cells of a row agree on the
    // right even if the rows are built later.
    const bool darf = bearbeiten();
    ZeilenStapel::Quelle quelle = zeilenQuelle<Dienstleistung>(
        seite.dienstleistungen, QStringLiteral("dienst-"), dienstSpalten(), [](const Dienstleistung &d) { return d.id; },
        [darf](const Dienstleistung &d) { return abdruck(d, darf); },
        [darf, &navigation](const Dienstleistung &d) {
            // The handlers outlive this call, so they keep the id and not the reference to the
            // service.
            const qint64 id = d.id;
            const auto oeffne = [&navigation, id] { navigation.zeigeArtikel(id); };
            QList<QWidget *> zellen{bezeichnung(d, oeffne), grau(d.sku), grau(d.unit),
                                    new Zelle({.zahl = true, .text = format::euro(d.priceDay.value_or(0)), .rechts = true, .einzeilig = true})};
            if (darf)
                zellen.append(katalog::bearbeitenKnopf([&navigation, id] { navigation.zeigeArtikelFormular(id, true); }));
            return ZeilenInhalt{zellen, oeffne, !d.isActive};
        });
    m_tabelle->zeigeTabelle(0, dienstSpalten(), std::move(quelle));
    m_tabelle->setzeSeiten(seite.seite, seite.seiten);
    return m_tabelle;
}

} // namespace quorvel::material
