/*
 * Builds the equipment page from three watched providers: the filter, the categories and the
 * article list. Controls change the held filter, which the list provider watches, so a change
 * comes back here as a new ArtikelSeite and lands in zeigeListe(). That method keeps the answer in
 * m_seite, which lets zeigeRecht() draw title, buttons and rows again without another read.
 * m_mitZeitraum carries the period choice from the filter watcher to the table.
 */
#include "material_inhalt.h"

#include "material_providers.h"
#include "technik_filterzeile.h"
#include "technik_zeile.h"

#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "navigation/navigationcontroller.h"

namespace quorvel::material {

namespace {

// The number is gesamt, not the length of items: a page of 50 rows with gesamt 120 gives "120
// Artikel". Before the first answer there is no number, so the name of the area stands in.
QString artikelTitel(const std::optional<ArtikelSeite> &seite)
{
    return seite ? QString::number(seite->gesamt) + QStringLiteral(" Artikel") : QStringLiteral("Technik");
}

} // namespace

MaterialInhalt::MaterialInhalt(QWidget *parent, ProviderContainer &container)
    : KatalogSeite(QStringLiteral("material-inhalt"), QStringLiteral("Technik"), container, parent)
{
    m_filter = new TechnikFilterzeile(container);
    m_tabelle->setzeOnSeite([this](int seite) {
        // Starts from the filter held when the page is turned, not from one captured at
        // construction, so choices made since then count.
        const MaterialFilter neu = m_container.read(materialFilterProvider).mit({.seite = seite});
        m_container.read(materialFilterProvider.notifier()).setze(neu);
    });
    auto *ansicht = new AsyncView<ArtikelSeite>([this](const ArtikelSeite &seite, QWidget *) { return zeigeListe(seite); },
                                                QStringLiteral("Die Technik konnte nicht geladen werden."),
                                                [this] { m_container.invalidate(materialListeProvider); });
    ansicht->setObjectName(QStringLiteral("material-liste"));
    baue(m_filter, ansicht);

    beobachte(
        this, materialFilterProvider,
        [this](const MaterialFilter &filter) {
            m_filter->zeigeFilter(filter);
            // Both ends are needed: with von alone the flag is false and the table keeps its
            // columns without a period.
            m_mitZeitraum = filter.von && filter.bis;
        },
        container);
    beobachte(
        this, kategorienProvider,
        [this](const AsyncValue<QList<Kategorie>> &wert) { m_filter->zeigeKategorien(katalog::kategorienVon(wert)); },
        container);
    ansicht->beobachte(materialListeProvider, container);
}

void MaterialInhalt::zeigeRecht()
{
    m_kopf->setzeTitel(artikelTitel(m_seite));
    QList<QWidget *> knoepfe{bereichKnopf(QStringLiteral("Kategorien"), Bereich::kategorien, QStringLiteral("technik-kategorien")),
                             bereichKnopf(QStringLiteral("Dienstleistungen"), Bereich::dienstleistungen,
                                          QStringLiteral("technik-dienstleistungen")),
                             bereichKnopf(QStringLiteral("Verkaufsware"), Bereich::verkaufsware, QStringLiteral("technik-verkaufsware"))};
    NavigationController &nav = navigation();
    if (bearbeiten())
        knoepfe.append(neuKnopf(QStringLiteral("Neuer Artikel"), QStringLiteral("neuer-artikel"), [&nav] { nav.zeigeArtikelFormular(); }));
    m_kopf->setzeKnoepfe(knoepfe);
    // The row actions and the button of the empty list depend on the edit right, so a changed
    // right needs them built again. Before the first answer there is nothing to redraw.
    if (m_seite)
        zeigeListe(*m_seite);
}

QWidget *MaterialInhalt::zeigeListe(const ArtikelSeite &seite)
{
    m_seite = seite;
    m_kopf->setzeTitel(artikelTitel(m_seite));
    m_filter->zeigeNetz(seite.netzSehen);
    m_tabelle->show();

    NavigationController &nav = navigation();
    if (seite.items.isEmpty()) {
        // Stays null without the edit right, so no create button is built.
        QWidget *anlegen = nullptr;
        if (bearbeiten())
            anlegen = neuKnopf(QStringLiteral("Ersten Artikel anlegen"), QStringLiteral("erster-artikel"),
                               [&nav] { nav.zeigeArtikelFormular(); });
        m_tabelle->zeigeLeer(leerZustand(QStringLiteral("Keine Artikel gefunden."), anlegen));
        return m_tabelle;
    }

    technikliste::ZeilenAktionen aktionen;
    aktionen.oeffne = [&nav](qint64 id) { nav.zeigeArtikel(id); };
    if (bearbeiten())
        aktionen.bearbeite = [&nav](qint64 id) { nav.zeigeArtikelFormular(id); };
    // Rows and columns must agree on the period, so both are made from this one value, and the
    // first argument of zeigeTabelle() switches with it: 1 with a period, 0 without.
    const bool mitZeitraum = m_mitZeitraum;
    ZeilenStapel::Quelle quelle = technikliste::zeilen(seite.items, mitZeitraum, aktionen, m_container);
    m_tabelle->zeigeTabelle(mitZeitraum ? 1 : 0, technikliste::spalten(mitZeitraum), std::move(quelle));
    m_tabelle->setzeSeiten(seite.seite, seite.seiten);
    return m_tabelle;
}

} // namespace quorvel::material
