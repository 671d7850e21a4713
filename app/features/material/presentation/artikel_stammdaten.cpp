/*
 * Fills a card with labelled rows read from the raw JSON of an article. The constructor builds the
 * empty card and calls zeige, which clears and rebuilds the rows unless the raw object equals the
 * one last shown. Rows pass through the two zeile overloads, the text form wrapping its value in a
 * label for the widget form. The kept raw object serves the comparison and also the offer link,
 * which loads its document in a task owned by the card.
 */
#include "artikel_stammdaten.h"

#include "artikel_karten.h"
#include "material_providers.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

constexpr int labelBreite = 140;

// Gives `sonst` when the value yields no text; the caller thus decides between a dash, a phrase
// and an empty string.
QString textOder(const JsonWert &wert, const QString &sonst)
{
    return parse::asText(wert).value_or(sonst);
}

QLabel *wertText(const QString &text, QRgb farbe = farbe::text)
{
    QLabel *label = textLabel(text, TextStil{thema::schrift(13), farbe::c(farbe)});
    label->setWordWrap(true);
    return label;
}

} // namespace

StammdatenKarte::StammdatenKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("stammdaten-karte"));
    m_karte = new Karte({.titel = QStringLiteral("Stammdaten")});
    m_zeilen = artikel_karten::zeilenIn(m_karte->inhalt());
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_karte);
    // Needs m_zeilen, which zeige clears and fills, so it comes after the layout has been fetched.
    zeige(voll);
}

void StammdatenKarte::zeile(const QString &label, QWidget *wert)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 3, 0, 3);
    l->setSpacing(0);
    QLabel *titel = textLabel(label, Schrift::klein());
    titel->setWordWrap(true);
    // The 8 px margin set next lies inside this width: labels wrap at 132 px, and the values of
    // all rows begin at the same edge.
    titel->setFixedWidth(labelBreite);
    titel->setContentsMargins(0, 0, 8, 0);
    l->addWidget(titel, 0, Qt::AlignTop);
    // The stretch gives the value the rest of the width, so a long text wraps there instead of
    // widening the card.
    l->addWidget(wert, 1, Qt::AlignTop);
    m_zeilen->addWidget(w);
}

void StammdatenKarte::zeile(const QString &label, const QString &wert)
{
    zeile(label, wertText(wert));
}

void StammdatenKarte::zeige(const ArtikelVoll &voll)
{
    const JsonObjekt &r = voll.artikel.roh;
    // An equal record leaves the rows alone, which spares destroying and recreating them.
    // m_gezeigt lets the first record through even if its object equals the default one in m_roh.
    if (m_gezeigt && r == m_roh)
        return;
    m_gezeigt = true;
    // A copy, because the offer link reads id and name from it long after the record passed in may
    // be gone.
    m_roh = r;
    // Must come before the first row: zeile only appends, so old rows would otherwise stay above
    // the new ones.
    leereLayout(m_zeilen);

    const QString preisart = textOder(r["price_mode"], {});
    zeile(QStringLiteral("Artikelnummer"), textOder(r["sku"], QStringLiteral("–")));
    zeile(QStringLiteral("Art"), artikelArtText(parse::asText(r["kind"])).value_or(QString()));
    zeile(QStringLiteral("Kategorie"), textOder(r["category_name"], QStringLiteral("–")));
    if (preisart == u"flat" || preisart == u"sale")
        zeile(QStringLiteral("Preisart"), preisart == u"flat" ? QStringLiteral("Pauschal") : QStringLiteral("Verkauf"));
    // The day price is the default, with 0 when it is missing. "sale" changes label and value and
    // passes a missing price on as none; "flat" changes only the label, so a price_day of 250 then
    // appears as "Pauschalpreis".
    QString preisLabel = QStringLiteral("Tagespreis");
    std::optional<double> preis = parse::asDouble(r["price_day"]).value_or(0);
    if (preisart == u"sale") {
        preisLabel = QStringLiteral("Verkaufspreis");
        preis = parse::asDouble(r["price_sale"]);
    } else if (preisart == u"flat") {
        preisLabel = QStringLiteral("Pauschalpreis");
    }
    zeile(preisLabel, format::euro(preis) + QStringLiteral(" netto"));
    zeile(QStringLiteral("MwSt."), format::zahl(parse::asDouble(r["vat_percent"]).value_or(0), 0) + QStringLiteral(" %"));
    // From here on several rows depend on their value: without a readable number the row is left
    // out instead of showing 0.
    if (const std::optional<double> wert = parse::asDouble(r["purchase_price"]))
        zeile(QStringLiteral("Wiederbeschaffung"), format::euro(wert));
    if (const std::optional<double> wert = parse::asDouble(r["cost_price"]))
        zeile(QStringLiteral("Einkaufspreis je Stück"), format::euro(wert) + QStringLiteral(" netto"));

    // Two cases share this block: an article that is rented in, and an own one with a supplier for
    // shortages. A missing supplier id counts as 0 and does not open the block by itself.
    if (voll.zumietung() || parse::asInt(r["supplier_id"]).value_or(0) > 0) {
        zeile(voll.zumietung() ? QStringLiteral("Zumietung von") : QStringLiteral("Bei Engpass zumieten von"),
              textOder(r["supplier_name"], QStringLiteral("noch offen")));
        const std::optional<double> tag = parse::asDouble(r["purchase_day_rate"]);
        zeile(QStringLiteral("Einkauf je Tag"),
              tag ? format::euro(tag) + QStringLiteral(" netto") : QStringLiteral("– nicht hinterlegt"));
        if (parse::asBool(r["hat_angebot"])) {
            auto *link = new Verweis(textOder(r["offer_name"], QStringLiteral("ansehen")), [this] { angebotOeffnen(); },
                                     KnopfEnde::ohne, 13);
            link->setObjectName(QStringLiteral("stammdaten-angebot"));
            // The stretch in this holder takes up the free width, so the link stays as wide as its
            // text.
            auto *halter = new QWidget;
            auto *hl = new QHBoxLayout(halter);
            hl->setContentsMargins(0, 0, 0, 0);
            hl->addWidget(link);
            hl->addStretch(1);
            zeile(QStringLiteral("Angebot"), halter);
        }
    }
    if (const std::optional<double> gewicht = parse::asDouble(r["weight_kg"]))
        zeile(QStringLiteral("Gewicht"), format::zahl(gewicht, 2) + QStringLiteral(" kg"));
    if (!r["power_watt"].isNull())
        zeile(QStringLiteral("Leistung"), QString::number(parse::asInt(r["power_watt"]).value_or(0)) + QStringLiteral(" W"));
    zeile(QStringLiteral("Lagerplatz"), textOder(r["location"], QStringLiteral("–")));
    zeile(QStringLiteral("Barcode"), textOder(r["barcode"], QStringLiteral("–")));
    const bool web = parse::asBool(r["web_visible"]);
    zeile(QStringLiteral("Mietkatalog Web"), web ? QStringLiteral("ja") : QStringLiteral("nein"));
    if (web)
        zeile(QStringLiteral("Highlight im Shop"), parse::asBool(r["web_highlight"]) ? QStringLiteral("★ ja") : QStringLiteral("nein"));

    // Long texts run over the card's full width below a divider, not in the value column that
    // zeile leaves beside its labels.
    const auto absatz = [this](const QString &titel, const QString &text, QRgb farbe) {
        m_zeilen->addWidget(new Trenner(22));
        QLabel *label = textLabel(titel, Schrift::klein());
        label->setContentsMargins(0, 0, 0, 3);
        m_zeilen->addWidget(label);
        m_zeilen->addWidget(wertText(text, farbe));
    };
    if (const std::optional<QString> kurz = parse::asText(r["short_desc"]))
        absatz(QStringLiteral("Kurzbeschreibung"), *kurz, farbe::text);
    if (const std::optional<QString> notiz = parse::asText(r["notes"]))
        absatz(QStringLiteral("Interne Notiz"), *notiz, farbe::textSekundaer);
}

void StammdatenKarte::angebotOeffnen()
{
    const qint64 id = parse::asInt(m_roh["id"]).value_or(0);
    // Without an offer name the file name comes from the id: 42 gives "angebot-42.pdf".
    const QString name = textOder(m_roh["offer_name"], QStringLiteral("angebot-") + QString::number(id) + QStringLiteral(".pdf"));
    // The task captures this shared pointer, which keeps the repository alive while the offer
    // loads, even if the provider should meanwhile hold another one.
    const std::shared_ptr<TechnikRepository> repository = m_container.read(technikRepositoryProvider);
    m_scope.starte([this, repository, id, name]() -> QCoro::Task<> {
        QCoro::Task<QByteArray> laden = repository->angebot(id);
        co_await artikel_karten::dateiZeigen(this, std::move(laden), name);
    });
}

} // namespace quorvel::material
