#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The catalogue has names of its own that other features use for other things (a serial unit
// is a Geraet here, a signed-in device in the session), so it lives in a namespace of its own.
namespace quorvel::material {

// The German label of an article kind: "bulk" "Mengenartikel", "serialized" "Einzelgeräte",
// "kit" "Kombination", "service" "Dienstleistung"; another kind unchanged; none for none or "".
std::optional<QString> artikelArtText(const std::optional<QString> &kind);

// One article as the lists return it: a piece of equipment, a good for sale or a service.
// Reading fails only for a missing or unusable "id"; the getters answer further questions from
// the map it was read from.
struct Artikel
{
    qint64 id = 0;
    QString name; // "(ohne Namen)" when missing or empty; blanks only are kept
    std::optional<QString> sku;
    std::optional<QString> manufacturer;
    std::optional<QString> kind; // "bulk", "serialized", "kit", "service"
    std::optional<qint64> stockQty;
    std::optional<double> priceDay;
    std::optional<double> priceSale;
    std::optional<qint64> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> netz; // "alle", "partner"; anything else: not released
    std::optional<qint64> free; // for the period the list was asked for
    bool isSubhire = false;
    std::optional<qint64> subhireStockQty; // "subhire_stock_qty", else "subhire_stock"
    std::optional<qint64> subhireFree;
    JsonObjekt roh;

    static Artikel fromJson(const JsonWert &json);

    // Manufacturer and name, the manufacturer left out when the name already starts with it.
    QString anzeige() const;
    // Article number and kind label, joined by " · "; "" when neither is there.
    QString kurzinfo() const;
    bool istDienstleistung() const;
    // A kit that stays assembled.
    bool zusammengebaut() const;
    // Counted by its serial units.
    bool mitGeraeten() const;
    std::optional<qint64> einsatzbereit() const;
    // The units ready for use when counted by units and given, else the stock count.
    std::optional<qint64> bestandRoh() const;
    qint64 verbaut() const;
    // bestandRoh minus what is built in elsewhere, at least 0.
    std::optional<qint64> bestandVerfuegbar() const;
    std::optional<qint64> mindestbestand() const;
    // The server's verdict.
    bool unterMindestbestand() const;
    qint64 teile() const;
    qint64 pruefungFaellig() const;
    qint64 nichtEinsatzbereit() const;
    // "day", "flat" or "sale"; none on servers without price modes.
    std::optional<QString> preisart() const;
    bool istVerkauf() const;
    bool istPauschal() const;
    // The price does not depend on days.
    bool ohneTage() const;
    std::optional<double> einzelpreis() const;
    // The stored picture's name.
    std::optional<QString> bild() const;
    // True unless "is_active" is present and reads as false.
    bool aktiv() const;
};

// One category of the tree.
struct Kategorie
{
    qint64 id = 0;
    QString name;
    qint64 depth = 0; // 0: top level
    QString path; // else the name
    std::optional<qint64> parentId;

    static Kategorie fromJson(const JsonWert &json);
};

// One day of one article.
struct TagesBestand
{
    qint64 hard = 0;
    qint64 soft = 0;
    qint64 blocked = 0;
    std::optional<qint64> free; // never for an unlimited article
    qint64 subhireHard = 0;
    qint64 subhireSoft = 0;
    std::optional<qint64> subhireFree;

    bool operator==(const TagesBestand &) const = default;

    static TagesBestand fromJson(const JsonWert &json, bool unlimited);
};

// The availability of one article over the asked period.
struct Verfuegbarkeit
{
    bool unlimited = false;
    QMap<QString, TagesBestand> days; // by ISO date
    std::optional<qint64> stock;
    std::optional<qint64> free; // negative when overbooked
    std::optional<qint64> freeHard;
    std::optional<QString> worstDay;
    std::optional<qint64> subhireStock;
    std::optional<qint64> subhireFree;
    std::optional<QString> subhireWorstDay;

    bool operator==(const Verfuegbarkeit &) const = default;

    static Verfuegbarkeit fromJson(const JsonWert &json);
};

// One page of the article list.
struct ArtikelSeite
{
    QList<Artikel> items;
    qint64 seite = 1;
    qint64 seiten = 1;
    qint64 gesamt = 0;
    bool netzSehen = false; // the user may see the releases to the partner network

    static ArtikelSeite fromJson(const JsonWert &json);

    // The page without its goods for sale, "gesamt" lowered by their number (not below 0).
    ArtikelSeite ohneVerkauf() const;
};

// The goods for sale a scan over the list's pages found.
struct VerkaufswareListe
{
    QList<Artikel> artikel;
    bool preisartBekannt = false; // some article carried "price_mode"
    bool vollstaendig = true;     // the scan reached the last page
};

// One service of the services list.
struct Dienstleistung
{
    qint64 id = 0;
    QString name;
    std::optional<QString> manufacturer;
    std::optional<QString> sku;
    std::optional<QString> unit;
    std::optional<double> priceDay;
    std::optional<QString> shortDesc;
    bool isActive = true;

    static Dienstleistung fromJson(const JsonWert &json);

    // Like Artikel::anzeige, but the name as stored.
    QString anzeige() const;
};

struct DienstleistungSeite
{
    QList<Dienstleistung> dienstleistungen;
    qint64 gesamt = 0;
    qint64 seite = 1;
    qint64 seiten = 1;

    static DienstleistungSeite fromJson(const JsonWert &json);
};

namespace material_json {

// An object read as labels in the server's order, every value as text.
QList<std::pair<QString, QString>> beschriftungen(const JsonWert &wert);

} // namespace material_json

} // namespace quorvel::material
