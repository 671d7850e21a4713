#include "verkaufsware_inhalt.h"

#include "katalog_seite.h"
#include "material_providers.h"
#include "technik_bausteine.h"

#include "core/format.h"
#include "navigation/navigationcontroller.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "core/ui/tabellenzeile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

const QList<Spalte> &verkaufSpalten()
{
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Artikel"), .flex = 4},
        {.titel = QStringLiteral("Kategorie"), .flex = 2},
        {.titel = QStringLiteral("Bestand"), .breite = 90, .rechts = true},
        {.titel = QStringLiteral("Verkaufspreis"), .breite = 130, .rechts = true},
        {.breite = 116, .rechts = true},
    };
    return spalten;
}

QWidget *artikelZelle(const Artikel &a, std::function<void()> oeffne)
{
    auto *zelle = new QWidget;
    auto *spalte = new QVBoxLayout(zelle);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    auto *name = new Zelle({.text = a.anzeige(), .fett = true, .einzeilig = true, .onTap = std::move(oeffne)});
    name->setObjectName(QStringLiteral("artikel-name"));
    spalte->addWidget(name);
    QList<QWidget *> marken;
    if (const QString info = a.kurzinfo(); !info.isEmpty())
        marken.append(textLabel(info, Schrift::klein()));
    if (a.unterMindestbestand())
        marken.append(new Marke(QStringLiteral("unter Mindestbestand (%1)").arg(a.mindestbestand().value_or(0)), QStringLiteral("warn")));
    if (!a.aktiv())
        marken.append(new Marke(QStringLiteral("stillgelegt")));
    if (!marken.isEmpty()) {
        auto *zeile = new QWidget;
        auto *fluss = new FliessLayout(6, 4, zeile);
        for (QWidget *m : marken)
            fluss->addWidget(m);
        spalte->addWidget(zeile);
    }
    return zelle;
}

QString verkaufAbdruck(const Artikel &a, bool bearbeiten)
{
    return QString::fromUtf8(JsonWert(a.roh).alsJson()) + QString::number(bearbeiten);
}

} // namespace

VerkaufswareInhalt::VerkaufswareInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("verkaufsware-inhalt"));
    const VerkaufswareFilter filter = container.read(verkaufswareFilterProvider);
    m_kategorieImFilter = filter.kategorie;
    const auto setze = [this](const VerkaufswareFilter::Aenderung &aenderung) {
        const VerkaufswareFilter neu = m_container.read(verkaufswareFilterProvider).mit(aenderung);
        m_container.read(verkaufswareFilterProvider.notifier()).setze(neu);
    };
    m_kopf = new Seitenkopf(QStringLiteral("Verkaufsware"));
    m_suche = new SuchFeld({.text = filter.suche, .label = QStringLiteral("Suche"),
                            .platzhalter = QStringLiteral("Name, Artikelnummer, Barcode"), .mitAbstand = false},
                           [setze](const QString &text) { setze({.suche = text}); });
    m_suche->setObjectName(QStringLiteral("verkauf-suche"));
    m_kategorie = new AuswahlFeld({.label = QStringLiteral("Kategorie"),
                                   .optionen = katalog::kategorieOptionen({}),
                                   .onChanged = [setze](const QString &id) {
                                       setze(id.isEmpty() ? VerkaufswareFilter::Aenderung{.kategorieLoeschen = true}
                                                          : VerkaufswareFilter::Aenderung{.kategorie = id.toLongLong()});
                                   }});
    m_kategorie->setObjectName(QStringLiteral("verkauf-kategorie"));
    m_knapp = new Haken(QStringLiteral("unter Mindestbestand"), filter.knapp, [setze](bool an) { setze({.knapp = an}); });
    m_knapp->setObjectName(QStringLiteral("verkauf-knapp"));
    m_stillgelegt = new Haken(QStringLiteral("stillgelegte zeigen"), filter.stillgelegte,
                              [setze](bool an) { setze({.stillgelegte = an}); });
    m_stillgelegt->setObjectName(QStringLiteral("verkauf-stillgelegt"));
    auto *filterzeile = new QWidget;
    auto *fluss = new FliessLayout(16, 10, filterzeile);
    fluss->setzeUntenBuendig(true);
    fluss->addWidget(katalog::breiteZwischen(m_suche, 200, 420));
    fluss->addWidget(katalog::breiteZwischen(m_kategorie, 180, 260));
    fluss->addWidget(katalog::hakenKasten(m_knapp));
    fluss->addWidget(katalog::hakenKasten(m_stillgelegt));

    m_tabelle = new KatalogTabelle({}, this);
    m_tabelle->hide();
    m_ansicht = new AsyncView<VerkaufswareListe>(
        [this](const VerkaufswareListe &liste, QWidget *) { return zeigeListe(liste); },
        QStringLiteral("Die Verkaufsware konnte nicht geladen werden."),
        [this] { m_container.invalidate(verkaufswareListeProvider); });
    m_ansicht->setObjectName(QStringLiteral("verkauf-liste"));

    auto *oben = new QWidget;
    auto *obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(katalog::seitenRand, 20, katalog::seitenRand, 12);
    obenLayout->setSpacing(14);
    obenLayout->addWidget(m_kopf);
    obenLayout->addWidget(filterzeile);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(oben);
    spalte->addWidget(m_ansicht, 1);

    beobachte(
        this, verkaufswareFilterProvider,
        [this](const VerkaufswareFilter &f) {
            m_kategorieImFilter = f.kategorie;
            m_kategorie->setzeWert(katalog::kategorieWert(f.kategorie, m_kategorien));
            m_knapp->setzeAn(f.knapp);
            m_stillgelegt->setzeAn(f.stillgelegte);
        },
        container);
    beobachte(
        this, kategorienProvider,
        [this](const AsyncValue<QList<Kategorie>> &wert) {
            m_kategorien = katalog::kategorienVon(wert);
            m_kategorie->setzeOptionen(katalog::kategorieOptionen(m_kategorien));
            m_kategorie->setzeWert(katalog::kategorieWert(m_kategorieImFilter, m_kategorien));
        },
        container);
    beobachte(
        this, technikStandProvider,
        [this](const AsyncValue<TechnikStand> &stand) {
            const bool darf = katalog::darfBearbeiten(stand);
            if (darf == m_bearbeiten)
                return;
            m_bearbeiten = darf;
            zeigeKopf();
            if (m_liste)
                zeigeListe(*m_liste);
        },
        container);
    m_ansicht->beobachte(verkaufswareListeProvider, container);
    zeigeKopf();
}

void VerkaufswareInhalt::zeigeKopf()
{
    m_kopf->setzeTitel(m_liste ? QString::number(m_liste->artikel.size()) + QStringLiteral(" Verkaufsware")
                               : QStringLiteral("Verkaufsware"));
    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    auto *technik = new Knopf({.text = QStringLiteral("Technik"), .onPressed = [&navigation] { navigation.geheZu(Bereich::material); }});
    technik->setObjectName(QStringLiteral("zur-technik"));
    QList<QWidget *> knoepfe{technik};
    if (m_bearbeiten) {
        auto *neu = new Knopf({.text = QStringLiteral("Neue Verkaufsware"),
                               .onPressed = [&navigation] {
                                   navigation.zeigeArtikelFormular(std::nullopt, false, QStringLiteral("sale"));
                               },
                               .art = KnopfArt::primaer});
        neu->setObjectName(QStringLiteral("neue-verkaufsware"));
        knoepfe.append(neu);
    }
    m_kopf->setzeKnoepfe(knoepfe);
}

QWidget *VerkaufswareInhalt::zeigeListe(const VerkaufswareListe &liste)
{
    m_liste = liste;
    m_kopf->setzeTitel(QString::number(liste.artikel.size()) + QStringLiteral(" Verkaufsware"));
    m_tabelle->show();
    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    if (liste.artikel.isEmpty()) {
        QWidget *anlegen = nullptr;
        if (liste.preisartBekannt && m_bearbeiten) {
            anlegen = new TextKnopf(QStringLiteral("Die erste anlegen"), [&navigation] {
                navigation.zeigeArtikelFormular(std::nullopt, false, QStringLiteral("sale"));
            });
            anlegen->setObjectName(QStringLiteral("erste-anlegen"));
        }
        const QString text = liste.preisartBekannt
                                 ? QStringLiteral("Keine Verkaufsware gefunden.")
                                 : QStringLiteral("Dieses Portal kennt die Preisart «Verkauf» noch nicht. Bitte das Portal aktualisieren.");
        m_tabelle->zeigeLeer(katalog::leerZustand(
            text, anlegen,
            QStringLiteral("Verkaufsware sind Artikel mit der Preisart «Verkauf»: Menge × Verkaufspreis, ohne Tage und "
                           "Zeitraum. Die Preisart steht im Artikel unter «Preise».")));
        return m_tabelle;
    }
    const bool bearbeiten = m_bearbeiten;
    auto artikel = std::make_shared<QList<Artikel>>(liste.artikel);
    ZeilenStapel::Quelle quelle;
    quelle.anzahl = int(artikel->size());
    quelle.schluessel = [artikel, bearbeiten](int i) { return verkaufAbdruck(artikel->at(i), bearbeiten); };
    quelle.baue = [artikel, bearbeiten, &navigation](int i) -> QWidget * {
        const Artikel &a = artikel->at(i);
        const qint64 id = a.id;
        const auto oeffne = [&navigation, id] { navigation.zeigeArtikel(id); };
        const auto zahl = a.bestandVerfuegbar();
        QList<QWidget *> zellen{
            artikelZelle(a, oeffne),
            new Zelle({.text = a.categoryName.value_or(format::strich.toString()), .klein = true, .einzeilig = true}),
            new Zelle({.zahl = true, .text = zahl ? QString::number(*zahl) : format::strich.toString(), .rechts = true}),
            new Zelle({.zahl = true, .text = format::euro(a.priceSale), .rechts = true, .einzeilig = true}),
        };
        if (bearbeiten)
            zellen.append(katalog::bearbeitenKnopf([&navigation, id] { navigation.zeigeArtikelFormular(id); }));
        auto *zeile = new TabellenZeile(verkaufSpalten(), zellen, oeffne, !a.aktiv());
        zeile->setObjectName(QStringLiteral("verkauf-") + QString::number(id));
        return zeile;
    };
    m_tabelle->zeigeTabelle(0, verkaufSpalten(), std::move(quelle));
    m_tabelle->setzeNachsatz(liste.vollstaendig ? QString()
                                                : QStringLiteral("Die Materialliste ist sehr gross, die Suche wurde vorzeitig "
                                                                 "beendet. Mit einem Suchwort oder einer Kategorie wird sie enger."));
    return m_tabelle;
}

} // namespace quorvel::material
