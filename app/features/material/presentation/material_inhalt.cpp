#include "material_inhalt.h"

#include "katalog_seite.h"
#include "material_providers.h"
#include "technik_filterzeile.h"
#include "technik_zeile.h"

#include "navigation/navigationcontroller.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/knopf.h"
#include "core/ui/seitenkopf.h"

#include <QVBoxLayout>

namespace quorvel::material {

MaterialInhalt::MaterialInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("material-inhalt"));
    m_kopf = new Seitenkopf(QStringLiteral("Technik"));
    m_filter = new TechnikFilterzeile(container);
    m_tabelle = new KatalogTabelle([this](int seite) {
        const MaterialFilter neu = m_container.read(materialFilterProvider).mit({.seite = seite});
        m_container.read(materialFilterProvider.notifier()).setze(neu);
    }, this);
    m_tabelle->hide();
    m_ansicht = new AsyncView<ArtikelSeite>(
        [this](const ArtikelSeite &seite, QWidget *) { return zeigeListe(seite); },
        QStringLiteral("Die Technik konnte nicht geladen werden."),
        [this] { m_container.invalidate(materialListeProvider); });
    m_ansicht->setObjectName(QStringLiteral("material-liste"));

    auto *oben = new QWidget;
    auto *obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(katalog::seitenRand, 20, katalog::seitenRand, 12);
    obenLayout->setSpacing(14);
    obenLayout->addWidget(m_kopf);
    obenLayout->addWidget(m_filter);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(oben);
    spalte->addWidget(m_ansicht, 1);

    beobachte(
        this, materialFilterProvider,
        [this](const MaterialFilter &filter) {
            m_filter->zeigeFilter(filter);
            m_mitZeitraum = filter.von && filter.bis;
        },
        container);
    beobachte(
        this, kategorienProvider,
        [this](const AsyncValue<QList<Kategorie>> &wert) { m_filter->zeigeKategorien(katalog::kategorienVon(wert)); },
        container);
    beobachte(
        this, technikStandProvider,
        [this](const AsyncValue<TechnikStand> &stand) {
            const bool darf = katalog::darfBearbeiten(stand);
            if (darf == m_bearbeiten)
                return;
            m_bearbeiten = darf;
            zeigeKopf();
            if (m_seite)
                zeigeListe(*m_seite);
        },
        container);
    m_ansicht->beobachte(materialListeProvider, container);
    zeigeKopf();
}

void MaterialInhalt::zeigeKopf()
{
    m_kopf->setzeTitel(m_seite ? QString::number(m_seite->gesamt) + QStringLiteral(" Artikel") : QStringLiteral("Technik"));
    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    const auto bereichKnopf = [&navigation](const QString &text, Bereich bereich, const char *schluessel) {
        auto *knopf = new Knopf({.text = text, .onPressed = [&navigation, bereich] { navigation.geheZu(bereich); }});
        knopf->setObjectName(QLatin1String(schluessel));
        return knopf;
    };
    QList<QWidget *> knoepfe{bereichKnopf(QStringLiteral("Kategorien"), Bereich::kategorien, "technik-kategorien"),
                             bereichKnopf(QStringLiteral("Dienstleistungen"), Bereich::dienstleistungen, "technik-dienstleistungen"),
                             bereichKnopf(QStringLiteral("Verkaufsware"), Bereich::verkaufsware, "technik-verkaufsware")};
    if (m_bearbeiten) {
        auto *neu = new Knopf({.text = QStringLiteral("Neuer Artikel"),
                               .onPressed = [&navigation] { navigation.zeigeArtikelFormular(); },
                               .art = KnopfArt::primaer});
        neu->setObjectName(QStringLiteral("neuer-artikel"));
        knoepfe.append(neu);
    }
    m_kopf->setzeKnoepfe(knoepfe);
}

QWidget *MaterialInhalt::zeigeListe(const ArtikelSeite &seite)
{
    const bool neueZahl = !m_seite || m_seite->gesamt != seite.gesamt;
    m_seite = seite;
    if (neueZahl)
        m_kopf->setzeTitel(QString::number(seite.gesamt) + QStringLiteral(" Artikel"));
    m_filter->zeigeNetz(seite.netzSehen);
    m_tabelle->show();

    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    if (seite.items.isEmpty()) {
        QWidget *anlegen = nullptr;
        if (m_bearbeiten) {
            anlegen = new Knopf({.text = QStringLiteral("Ersten Artikel anlegen"),
                                 .onPressed = [&navigation] { navigation.zeigeArtikelFormular(); },
                                 .art = KnopfArt::primaer});
            anlegen->setObjectName(QStringLiteral("erster-artikel"));
        }
        m_tabelle->zeigeLeer(katalog::leerZustand(QStringLiteral("Keine Artikel gefunden."), anlegen));
        return m_tabelle;
    }

    technikliste::ZeilenAktionen aktionen;
    aktionen.oeffne = [&navigation](qint64 id) { navigation.zeigeArtikel(id); };
    if (m_bearbeiten)
        aktionen.bearbeite = [&navigation](qint64 id) { navigation.zeigeArtikelFormular(id); };
    const bool mitZeitraum = m_mitZeitraum;
    ProviderContainer *container = &m_container;
    auto artikel = std::make_shared<QList<Artikel>>(seite.items);
    ZeilenStapel::Quelle quelle;
    quelle.anzahl = int(artikel->size());
    quelle.schluessel = [artikel](int i) { return QString::number(artikel->at(i).id); };
    quelle.baue = [artikel, mitZeitraum, aktionen, container](int i) {
        return technikliste::zeile(artikel->at(i), mitZeitraum, aktionen, *container);
    };
    quelle.zeige = [artikel, mitZeitraum, aktionen, container](QWidget *w, int i) {
        technikliste::zeige(w, artikel->at(i), mitZeitraum, aktionen, *container);
    };
    m_tabelle->zeigeTabelle(mitZeitraum ? 1 : 0, technikliste::spalten(mitZeitraum), std::move(quelle));
    m_tabelle->setzeSeiten(seite.seite, seite.seiten);
    return m_tabelle;
}

} // namespace quorvel::material
