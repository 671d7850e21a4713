// The demo firm's catalogue: sound, light, video, stage and power equipment in three levels of
// categories, kits, a sub-hire article, two deactivated articles, goods for sale, releases to
// the partner network, 700 patch cables in every colour and length, and a dozen services;
// served on the catalogue's routes with searching, filtering and paging as a server does, with
// pictures drawn on the fly.
#include "demo_material.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel::test {

namespace {

// One article of the demo; the fields not given take their defaults.
struct KatalogArtikel
{
    // Must not be null, since katalogArtikelRoh reads its first character. An empty string stands
    // for no manufacturer and is sent as null.
    const char *hersteller;
    const char *name;
    const char *art; // bulk, serialized, kit
    qint64 kategorie;
    // Counts the broken pieces too: a stock of 6 with kaputt 1 is sent as stock_qty 6, units_ok 5
    // and units_bad 1.
    qint64 bestand;
    double preis; // per day, or the sale price of goods for sale
    // "day", "flat" or "sale". Only "sale" changes where the price goes: it is then sent as
    // price_sale and price_day stays null.
    const char *preisart = "day";
    // Part of bestand, so it must not exceed it. It is sent only for articles with single units,
    // but it lowers the stock compared with the minimum for every kind.
    qint64 kaputt = 0;
    // Reaches the record only for serialized articles and assembled kits; on other kinds a value
    // here has no effect.
    qint64 pruefung = 0;
    qint64 verbaut = 0;
    // Sent for kits only.
    qint64 teile = 0;
    bool zusammengebaut = false;
    // Without a value the record has neither min_stock nor unter_mindestbestand, so the article is
    // not reported as running short.
    std::optional<qint64> mindestens = {};
    bool aktiv = true;
    bool zumietung = false;
    // Null leaves the field out of the record, and the list's netz filter goes by exactly that.
    const char *netz = nullptr;
    bool bild = false;
};

// The position in this list decides the id: the first entry becomes 2001, the last of the 79
// becomes 2079. Inserting or removing an entry shifts the ids and article numbers of everything
// after it, and with them the stock of the cables, which is worked out from the id. Append new
// entries at the end if known ids should stay. The values are positional, so reaching a late field
// means writing out the ones before it.
const KatalogArtikel katalogArtikelListe[] = {
    {"Allen & Heath", "SQ-6", "serialized", 11, 4, 180, "day", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"Allen & Heath", "dLive S5000", "serialized", 11, 2, 650},
    {"Yamaha", "CL5", "serialized", 11, 2, 520, "day", 0, 1},
    {"Yamaha", "QL1", "serialized", 11, 3, 260},
    {"Behringer", "X32 Compact", "serialized", 11, 6, 95, "day", 1, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"DiGiCo", "SD12", "serialized", 11, 0, 480, "day", 0, 0, 0, 0, false, {}, true, true},
    {"d&b audiotechnik", "KSL8", "serialized", 121, 24, 120, "day", 0, 2, 0, 0, false, {}, true, false, nullptr, true},
    {"L-Acoustics", "K2", "serialized", 121, 12, 190, "day", 0, 0, 0, 0, false, {}, true, false, "alle", true},
    {"d&b audiotechnik", "Y8", "serialized", 121, 16, 70},
    {"RCF", "HDL 30-A", "bulk", 121, 8, 65},
    {"d&b audiotechnik", "SL-GSUB", "serialized", 122, 8, 160},
    {"d&b audiotechnik", "J-SUB", "serialized", 122, 6, 90},
    {"RCF", "SUB 8006-AS", "bulk", 122, 10, 55},
    {"d&b audiotechnik", "M4 Bühnenmonitor", "serialized", 123, 12, 45},
    {"Meyer Sound", "MJF-210", "serialized", 123, 8, 60},
    {"Shure", "SM58", "bulk", 13, 40, 5, "day", 0, 0, 0, 0, false, 30},
    {"Shure", "Beta 52A", "bulk", 13, 8, 8},
    {"Sennheiser", "e604", "bulk", 13, 16, 6},
    {"Neumann", "KM 184", "bulk", 13, 6, 15},
    {"DPA", "4099 Instrumentenmikrofon", "bulk", 13, 8, 18},
    {"Shure", "Axient Digital AD4Q", "serialized", 131, 4, 220, "day", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"Sennheiser", "EW-DX Set", "serialized", 131, 12, 35, "day", 0, 1},
    {"Shure", "ULX-D Handsender", "bulk", 131, 16, 25},
    {"Robe", "MegaPointe", "serialized", 21, 24, 85, "day", 0, 0, 0, 0, false, {}, true, false, "partner", true},
    {"Robe", "T1 Profile", "serialized", 21, 16, 110},
    {"Martin", "MAC Aura XB", "serialized", 21, 32, 55, "day", 2, 0, 8, 0, false, {}, true, false, nullptr, true},
    {"Ayrton", "Perseo Profile", "serialized", 21, 12, 120},
    {"Clay Paky", "Sharpy", "serialized", 21, 20, 40, "day", 0, 0, 0, 0, false, {}, false},
    {"ARRI", "SkyPanel S60-C", "serialized", 22, 10, 75, "day", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"Astera", "AX1 PixelTube", "bulk", 22, 48, 12, "day", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"Astera", "Titan Tube", "bulk", 22, 32, 14},
    {"GLP", "impression X4 Bar 20", "serialized", 22, 16, 48},
    {"Showtec", "Sunstrip Active", "bulk", 22, 20, 9, "day", 0, 0, 0, 0, false, {}, false},
    {"MA Lighting", "grandMA3 full-size", "serialized", 23, 2, 390, "day", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"MA Lighting", "grandMA3 light", "serialized", 23, 3, 240},
    {"MA Lighting", "grandMA3 onPC command wing", "serialized", 23, 4, 90},
    {"Luminex", "GigaCore 16Xt", "bulk", 23, 6, 35},
    {"ROE Visual", "Black Pearl BP2 V2 (Kachel)", "bulk", 31, 120, 28, "day", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"Absen", "PL3.9 Pro (Kachel)", "bulk", 31, 96, 22, "day", 0, 0, 0, 0, false, 100},
    {"Brompton", "Tessera SX40", "serialized", 31, 4, 140},
    {"Panasonic", "PT-RQ35K", "serialized", 32, 2, 690},
    {"Epson", "EB-PU2010", "serialized", 32, 4, 220},
    {"Stumpfl", "Monoblox 24 Leinwand 6 × 3,4 m", "kit", 32, 2, 180, "flat", 0, 0, 0, 6, false},
    {"Nivtec", "Bühnenpodest 2 × 1 m", "bulk", 41, 60, 18, "day", 0, 0, 0, 0, false, 60},
    {"Bütec", "Bühnenpodest 2 × 1 m", "bulk", 41, 40, 16},
    {"Nivtec", "Podestfuß 60 cm", "bulk", 41, 240, 1.5},
    {"", "Bühnentreppe 2 Stufen", "bulk", 41, 6, 12, "flat"},
    {"Prolyte", "H30V Traverse 3 m", "bulk", 42, 48, 9, "day", 0, 0, 0, 0, false, {}, true, false, "alle"},
    {"Prolyte", "H30V Traverse 2 m", "bulk", 42, 36, 7},
    {"Prolyte", "H30V Ecke 90°", "bulk", 42, 16, 6},
    {"Global Truss", "F34 Traverse 3 m", "bulk", 42, 30, 8},
    {"", "Stromverteiler 63 A CEE", "serialized", 51, 6, 45, "day", 0, 2},
    {"", "Stromverteiler 32 A CEE", "serialized", 51, 10, 25},
    {"", "Stromverteiler 16 A Schuko", "bulk", 51, 20, 10},
    {"", "Mehrfachsteckdose 6-fach", "bulk", 51, 80, 2},
    {"Doughty", "Half Coupler", "bulk", 42, 200, 1},
    {"", "Safety-Stahlseil 60 cm", "bulk", 42, 300, 0.5},
    {"Columbus McKinnon", "Lodestar Kettenzug 500 kg", "serialized", 42, 12, 45, "day", 0, 3},
    {"Chauvet", "Rogue R2X Wash", "serialized", 21, 16, 45},
    {"Elation", "Proteus Maximus", "serialized", 21, 8, 150},
    {"Look Solutions", "Unique 2.1 Hazer", "serialized", 22, 4, 40},
    {"Sennheiser", "MD 421-II", "bulk", 13, 10, 8},
    {"Audix", "D6", "bulk", 13, 4, 7},
    {"Blackmagic Design", "ATEM Constellation 8K", "serialized", 32, 1, 260},
    {"Barco", "E2 Gen 2", "serialized", 32, 1, 480},
    {"Riedel", "Bolero Beltpack", "bulk", 131, 20, 18},
    {"", "Kombination Bandbühne Ton Basis", "kit", 1, 2, 790, "day", 0, 0, 0, 14, true},
    {"", "Case 4 × MAC Aura XB", "kit", 21, 2, 200, "day", 0, 0, 0, 5, true},
    {"", "Konferenzset Funkmikrofone", "kit", 131, 3, 160, "day", 0, 0, 0, 8, false},
    {"Pioneer DJ", "DJ-Set CDJ-3000 und DJM-A9", "kit", 11, 2, 240, "day", 0, 0, 0, 4, true},
    // Goods for sale.
    {"", "Gaffa Tape schwarz 50 mm", "bulk", 6, 240, 12.9, "sale", 0, 0, 0, 0, false, {}, true, false, nullptr, true},
    {"", "Gaffa Tape weiß 50 mm", "bulk", 6, 120, 12.9, "sale"},
    {"Smoke Factory", "Nebelfluid 5 l", "bulk", 6, 18, 39.9, "sale", 0, 0, 0, 0, false, 20},
    {"Procell", "Batterie AA", "bulk", 6, 480, 0.65, "sale"},
    {"Procell", "Batterie 9 V Block", "bulk", 6, 60, 2.4, "sale"},
    {"", "Kabelbinder 300 mm (100 Stück)", "bulk", 6, 40, 7.5, "sale"},
    {"", "Bühnenmolton schwarz (je m)", "bulk", 6, 300, 9.8, "sale"},
    {"", "Spanngurt 5 m", "bulk", 6, 80, 6.5, "sale"},
    {"Osram", "Halogenlampe 650 W (Restposten)", "bulk", 6, 12, 14.5, "sale", 0, 0, 0, 0, false, {}, false},
};

// Cables come in lengths.
struct KatalogKabel
{
    const char *name;
    // Multiplied by the length, with 1 as the lowest day price: 50 m at 0.6 cost 30, while 1 m at
    // 0.15 costs 1.
    double preisJeMeter;
    // In metres; each length becomes an article of its own. The list below yields 41 articles,
    // with the ids 2080 to 2120.
    std::vector<double> laengen;
};

const KatalogKabel katalogKabelListe[] = {
    {"CEE-Kabel 32 A", 0.6, {5, 10, 25, 50}},
    {"CEE-Kabel 63 A", 1.1, {10, 25}},
    {"CEE-Kabel 16 A", 0.4, {5, 10, 25}},
    {"Schukokabel", 0.2, {3, 5, 10}},
    {"XLR-Kabel", 0.15, {1, 3, 5, 10, 20}},
    {"DMX-Kabel 3-polig", 0.15, {1.5, 3, 5, 10}},
    {"DMX-Kabel 5-polig", 0.18, {3, 10}},
    {"Cat6 etherCON", 0.2, {5, 10, 25, 50}},
    {"powerCON TRUE1", 0.3, {1.5, 3, 5}},
    {"Speakon NL4", 0.25, {5, 10, 20}},
    {"Multicore 16/4", 1.5, {30, 50}},
    {"HDMI-Kabel", 0.5, {2, 5, 10}},
    {"SDI-Kabel 3G", 0.3, {10, 25, 50}},
};

// Seven kinds times ten lengths times ten colours make the 700 patch cables, ids 2121 to 2820.
const char *const katalogPatchkabel[] = {"XLR-Patchkabel", "DMX-Patchkabel", "Cat6-Patchkabel", "Speakon-Kabel",
                                         "powerCON-Kabel", "BNC-Kabel",      "Klinkenkabel"};
const double katalogPatchLaengen[] = {0.5, 1, 2, 3, 5, 7.5, 10, 15, 20, 30};
const char *const katalogPatchFarben[] = {"schwarz", "grau", "weiß", "rot", "blau", "grün", "gelb", "orange", "violett", "braun"};

struct KatalogDienst
{
    const char *nummer;
    const char *name;
    // Null for a service without a unit, which is then sent as a JSON null.
    const char *einheit;
    // Without a value the price is sent as null, which is different from a price of 0.
    std::optional<double> satz;
    const char *kurz;
    bool aktiv = true;
};

const KatalogDienst katalogDienste[] = {
    {"DL-01", "Regie Ton", "Stunde", 65, "FOH-Tontechnik während der Veranstaltung"},
    {"DL-02", "Regie Licht", "Stunde", 65, "Lichtpult und Programmierung"},
    {"DL-03", "Aufbauhelfer", "Stunde", 32, ""},
    {"DL-04", "Veranstaltungstechniker", "Tag", 420, "10 Stunden inklusive Pausen"},
    {"DL-05", "Meister für Veranstaltungstechnik", "Tag", 560, "Verantwortliche Person nach VStättVO"},
    {"DL-06", "Rigger", "Tag", 480, "SQ-Q2 zertifiziert"},
    {"DL-07", "Projektleitung", "Tag", 640, ""},
    {"DL-08", "Video-Operator", "Tag", 450, "Medienserver und Kameras"},
    {"DL-09", "Anfahrt Transporter", "km", 1.1, "bis 3,5 t"},
    {"DL-10", "Anfahrt LKW 7,5 t", "km", 1.9, ""},
    {"DL-11", "Übernachtungspauschale", "Nacht", 95, ""},
    {"DL-12", "Bühnenaufbau pauschal", nullptr, {}, "nach Aufwand"},
    {"DL-13", "Stagehand (alter Satz)", "Stunde", 24, "", false},
};

// Entries on a page of the services. The 12 active ones therefore fill two pages, so paging can be
// tried out with the start data.
constexpr qint64 katalogDienstSeite = 10;

// Turns a table row into the record that the routes send. Fields that every article has are set
// first; the others are added only where they apply, and the list's filters rely on a missing
// field reading as null. The categories of k must be filled before the call, because the category
// name is looked up there.
JsonObjekt katalogArtikelRoh(const KatalogDaten &k, qint64 id, const KatalogArtikel &a)
{
    // Serialized articles and kits that stay assembled are counted as single units; a loose kit is
    // not. The QByteArray is needed because comparing two const char pointers would compare
    // addresses instead of text.
    const bool einheiten = QByteArray(a.art) == "serialized" || (QByteArray(a.art) == "kit" && a.zusammengebaut);
    JsonWert roh = JsonWert::objekt({
        {"id", id},
        {"name", a.name},
        {"manufacturer", *a.hersteller ? JsonWert(a.hersteller) : JsonWert()},
        {"sku", QStringLiteral("T-%1").arg(id)},
        {"kind", a.art},
        {"category_id", a.kategorie},
        {"category_name", k.kategorieName(a.kategorie)},
        {"stock_qty", a.bestand},
        {"price_mode", a.preisart},
        {"price_day", QByteArray(a.preisart) == "sale" ? JsonWert() : JsonWert(a.preis)},
        {"price_sale", QByteArray(a.preisart) == "sale" ? JsonWert(a.preis) : JsonWert()},
        {"is_active", a.aktiv ? 1 : 0},
        {"is_subhire", a.zumietung},
    });
    if (einheiten) {
        roh.setze(QStringLiteral("units_ok"), a.bestand - a.kaputt);
        roh.setze(QStringLiteral("units_bad"), a.kaputt);
        roh.setze(QStringLiteral("units_pruefung"), a.pruefung);
    }
    if (a.verbaut)
        roh.setze(QStringLiteral("verbaut"), a.verbaut);
    // Both flags come from the same value, so an assembled kit is also tracked by units and a
    // loose one is neither.
    if (QByteArray(a.art) == "kit") {
        roh.setze(QStringLiteral("is_assembled"), a.zusammengebaut ? 1 : 0);
        roh.setze(QStringLiteral("track_units"), a.zusammengebaut ? 1 : 0);
        roh.setze(QStringLiteral("teile"), a.teile);
    }
    // The comparison is strict and leaves out broken pieces: 96 usable against a minimum of 100 is
    // short, 60 against 60 is not.
    if (a.mindestens) {
        roh.setze(QStringLiteral("min_stock"), *a.mindestens);
        roh.setze(QStringLiteral("unter_mindestbestand"), a.bestand - a.kaputt < *a.mindestens);
    }
    // A fixed number for the sub-hire article, whose own stock is 0 in the table.
    if (a.zumietung)
        roh.setze(QStringLiteral("subhire_stock_qty"), 6);
    if (a.netz)
        roh.setze(QStringLiteral("netz"), a.netz);
    // Only a name that tells a client there is a picture; the picture itself is drawn from the id
    // by the bild routes.
    if (a.bild)
        roh.setze(QStringLiteral("image"), QStringLiteral("artikel-%1.png").arg(id));
    return roh.toMap();
}

// Builds a new start catalogue at each call. The ids depend on nothing but the tables and their
// order, so two calls give the same articles the same ids, and ids looked up in demoKatalogArtikel
// also fit the running server.
KatalogDaten katalogDaten()
{
    KatalogDaten k;
    // Has to come before the articles, whose records take their category names from it.
    k.kategorien = katalogStartKategorien();
    // Runs on through articles, cables and patch cables, ending at 2820. It must stay below 3001,
    // where the services start, because demoKatalogEintrag searches both lists by id alone.
    qint64 id = 2001;
    for (const KatalogArtikel &a : katalogArtikelListe)
        k.artikel.append(katalogArtikelRoh(k, id++, a));
    for (const KatalogKabel &kabel : katalogKabelListe) {
        for (double laenge : kabel.laengen) {
            // The German locale writes the decimal comma, so 1.5 becomes "1,5 m".
            const QString name = QStringLiteral("%1 %2 m").arg(QString::fromUtf8(kabel.name), QLocale(QLocale::German).toString(laenge));
            // The stock varies with the id but is the same in every run and lies between 20 and
            // 59: id 2080 gives 14560 % 40 = 0 and so 20, id 2081 gives 27. The name stays empty
            // here because the struct holds only a const char pointer, while the composed name is
            // a QString; it is set on the finished record.
            const KatalogArtikel a{"", "", "bulk", 52, qint64(20 + (id * 7) % 40), std::max(1.0, kabel.preisJeMeter * laenge)};
            JsonObjekt roh = katalogArtikelRoh(k, id++, a);
            roh.setze(QStringLiteral("name"), name);
            k.artikel.append(roh);
        }
    }
    // Patch cables in every colour and length: so many that a search for "Kabel" finds more
    // than a page of the availability matrix holds.
    for (const char *art : katalogPatchkabel) {
        for (double laenge : katalogPatchLaengen) {
            for (const char *farbe : katalogPatchFarben) {
                const QString name = QStringLiteral("%1 %2 m %3")
                                         .arg(QString::fromUtf8(art), QLocale(QLocale::German).toString(laenge), QString::fromUtf8(farbe));
                // Stock between 4 and 33: id 2121 gives 27573 % 30 = 3 and so 7. At 0.2 per metre
                // the lowest price of 1 applies up to 5 m; 30 m cost 6.
                const KatalogArtikel a{"", "", "bulk", 52, qint64(4 + (id * 13) % 30), std::max(1.0, 0.2 * laenge)};
                JsonObjekt roh = katalogArtikelRoh(k, id++, a);
                roh.setze(QStringLiteral("name"), name);
                k.artikel.append(roh);
            }
        }
    }
    qint64 dienstId = 3001;
    for (const KatalogDienst &d : katalogDienste) {
        // The rate goes into price_day whatever the unit is, so an hourly or kilometre rate is
        // found there too.
        k.dienste.append(JsonWert::objekt({{"id", dienstId++},
                                           {"name", d.name},
                                           {"sku", d.nummer},
                                           {"unit", d.einheit ? JsonWert(d.einheit) : JsonWert()},
                                           {"price_day", d.satz ? JsonWert(*d.satz) : JsonWert()},
                                           {"short_desc", d.kurz},
                                           {"kind", "service"},
                                           {"is_active", d.aktiv ? 1 : 0}})
                             .toMap());
    }
    return k;
}

// True if the text occurs in one of the three fields, in any case. Each field is compared alone
// with the whole search text, so manufacturer and name typed together find nothing when the name
// does not repeat the manufacturer.
bool katalogPasst(const JsonObjekt &roh, const QString &suche)
{
    for (const char *feld : {"name", "manufacturer", "sku"}) {
        if (roh[feld].alsText().contains(suche, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Draws a PNG from the id alone, without looking the article up. The same id gives the same
// picture, and the step of 47 degrees sets neighbouring ids apart in colour: 2001 gets hue 87,
// 2002 gets 134.
QByteArray katalogBild(qint64 id, bool klein)
{
    const QSize groesse = klein ? QSize(160, 120) : QSize(640, 480);
    QImage bild(groesse, QImage::Format_RGB32);
    const QColor farbe = QColor::fromHsv(int((id * 47) % 360), 90, 170);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient verlauf(0, 0, 0, groesse.height());
    verlauf.setColorAt(0, farbe.lighter(150));
    verlauf.setColorAt(1, farbe.darker(130));
    p.fillRect(bild.rect(), verlauf);
    // A device on a floor: a dark box with a lens.
    const qreal e = groesse.width() / 160.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 34, 42));
    // The drawing is laid out on 160 × 120 and scaled by e, which is 1 for the small and 4 for the
    // large picture, so both show the same scene.
    p.drawRoundedRect(QRectF(45 * e, 35 * e, 70 * e, 55 * e), 6 * e, 6 * e);
    p.setBrush(farbe.lighter(180));
    p.drawEllipse(QPointF(80 * e, 62 * e), 16 * e, 16 * e);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(QRectF(0, 100 * e, groesse.width(), 20 * e));
    // Finishes painting before the image is read for saving.
    p.end();
    QByteArray daten;
    // The buffer writes straight into daten, which holds the whole PNG once save has returned.
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

// The catalogue of the demo server that runs, for the positions' inserts.
std::weak_ptr<KatalogDaten> &laufenderKatalog()
{
    // Weak, so that this entry does not keep a catalogue alive. When the last shared pointer to it
    // is gone, lock() gives null and the functions below must cope with that.
    static std::weak_ptr<KatalogDaten> katalog;
    return katalog;
}

// POST "/technik/schnell": a new article, good for sale or service from the few fields of the
// quick creation, kept for the run; the same key gives the same answer.
FakeServer::Antwort katalogSchnellAnlegen(KatalogDaten &k, const FakeServer::Anfrage &a)
{
    const QString schluessel = QString::fromUtf8(a.header("Idempotency-Key"));
    // Looked up before the body is read, so a repeated request creates nothing and gets the stored
    // id. Requests without a key are not matched with each other; each creates a new entry.
    if (const auto it = k.angelegt.find(schluessel); !schluessel.isEmpty() && it != k.angelegt.end())
        return katalogAntwort(JsonWert::objekt({{"id", it->second}}));
    // An empty body counts as an empty object and so ends at the check of the name instead of in
    // the parser.
    const JsonWert d = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
    const QString name = d["name"].alsText().trimmed();
    // Refused before an id is used or the key is stored, so the same key can be sent again with a
    // name.
    if (name.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Bitte eine Bezeichnung angeben.")});
    const bool dienst = d["art"].alsText() == u"dienst";
    const bool verkauf = d["price_mode"].alsText() == u"sale";
    // Prices arrive as typed text. What cannot be read as a number becomes a null price and does
    // not refuse the request.
    const auto preis = [&d](const char *feld) {
        const std::optional<double> wert = format::deutscheZahl(d[feld].alsText());
        return wert ? JsonWert(*wert) : JsonWert();
    };
    // One counter numbers new articles and new services alike, so the two cannot get the same id
    // from it.
    JsonObjekt roh{{"id", k.naechsterArtikel++},
                   {"name", name},
                   {"sku", d["sku"].alsText().trimmed()},
                   {"is_active", 1},
                   {"price_day", verkauf ? JsonWert() : preis("price_day")}};
    // The list an entry goes into decides which routes show it: services appear under
    // dienstleistungen and in the material list for art "service" or "dienst", articles in the
    // material list otherwise.
    if (dienst) {
        roh.setze(QStringLiteral("kind"), QStringLiteral("service"));
        roh.setze(QStringLiteral("unit"), d["unit"].alsText().trimmed());
        k.dienste.append(roh);
    } else {
        roh.setze(QStringLiteral("kind"), d["kind"].alsText().isEmpty() ? QStringLiteral("bulk") : d["kind"].alsText());
        // Without a readable quantity the new article gets a stock of 1.
        roh.setze(QStringLiteral("stock_qty"), parse::asInt(d["stock_qty"]).value_or(1));
        roh.setze(QStringLiteral("price_mode"), verkauf ? QStringLiteral("sale") : QStringLiteral("day"));
        if (verkauf)
            roh.setze(QStringLiteral("price_sale"), preis("price_sale"));
        k.artikel.append(roh);
    }
    const qint64 id = roh["id"].toInt();
    // Stored only after the entry exists, so a key in the map stands for something that was really
    // created.
    if (!schluessel.isEmpty())
        k.angelegt.emplace(schluessel, id);
    return katalogAntwort(JsonWert::objekt({{"id", id}, {"meldung", QStringLiteral("«%1» angelegt.").arg(name)}}));
}

// Creates one catalogue per call and lets the handlers share it through the captured pointer. That
// is why an article added by the POST shows up in the next GET, and why the catalogue lives as
// long as a handler holds it.
void demoMaterialRouten(FakeServer &server)
{
    auto katalog = std::make_shared<KatalogDaten>(katalogDaten());
    // Makes this catalogue the one that demoKatalogEintrag and demoLaufenderKatalog see; a later
    // call replaces it.
    laufenderKatalog() = katalog;

    server.route("POST", "/api/v1/technik/schnell",
                 [katalog](const FakeServer::Anfrage &a) { return katalogSchnellAnlegen(*katalog, a); });

    server.route("GET", "/api/v1/material", [katalog](const FakeServer::Anfrage &a) {
        // Fully decoded, so that umlauts and spaces in a search are compared as typed and not as
        // percent codes.
        const auto wert = [&a](const char *name) { return a.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
        const QString suche = wert("q").trimmed();
        const std::optional<qint64> kategorie = parse::asInt(JsonWert(wert("kategorie")));
        const QString art = wert("art");
        const QString hinweis = wert("hinweis");
        const bool inaktiv = wert("inaktiv") == u"1";
        const bool netz = wert("netz") == u"1";
        const QString von = wert("von");
        const QString bis = wert("bis");
        const qint64 seite = std::max<qint64>(1, parse::asInt(JsonWert(wert("seite"))).value_or(1));
        // 50 entries if nothing readable is given, otherwise 1 to 200. The lower bound also keeps
        // the division for the page count from dividing by zero.
        const qint64 anzahl = std::clamp<qint64>(parse::asInt(JsonWert(wert("anzahl"))).value_or(50), 1, 200);
        // Both words choose the list of services. The filter by kind is then skipped, since the
        // records say "service" and "dienst" would match none of them.
        const bool dienste = art == u"service" || art == u"dienst";

        QList<JsonObjekt> treffer;
        for (const JsonObjekt &roh : dienste ? katalog->dienste : katalog->artikel) {
            // With inaktiv=1 the deactivated entries are added to the active ones; they are not
            // shown alone.
            if (!inaktiv && !parse::asBool(roh["is_active"]))
                continue;
            if (!suche.isEmpty() && !katalogPasst(roh, suche))
                continue;
            if (kategorie && !katalog->inKategorie(roh["category_id"].toInt(), *kategorie))
                continue;
            if (!art.isEmpty() && !dienste && roh["kind"].toText() != art)
                continue;
            // In the start data two articles pass this: the video tile with 96 of 100 and the fog
            // fluid with 18 of 20.
            if (hinweis == u"knapp" && !parse::asBool(roh["unter_mindestbestand"]))
                continue;
            // The field exists only on articles counted by units; a missing one counts as 0 here.
            if (hinweis == u"pruefung" && parse::asInt(roh["units_pruefung"]).value_or(0) == 0)
                continue;
            if (netz && roh["netz"].isNull())
                continue;
            treffer.append(roh);
        }
        // Rounds up and gives at least one page, even without hits. The 817 active start articles
        // at 50 a page make 17 pages.
        const qint64 seiten = std::max<qint64>(1, (treffer.size() + anzahl - 1) / anzahl);
        JsonListe items;
        // A page past the end runs through no entry and is answered with an empty list, not an
        // error; seite comes back as asked.
        for (qint64 i = (seite - 1) * anzahl; i < std::min<qint64>(treffer.size(), seite * anzahl); ++i) {
            // A copy, because the availability added below belongs to this request's period and
            // must not end up in the shared catalogue.
            JsonObjekt roh = treffer.at(i);
            // Needs both dates. It runs after paging, so the availability is worked out only for
            // the entries of this page. The sub-hire article gets a fixed number, and where
            // katalogFrei gives no value the field is left out.
            if (!von.isEmpty() && !bis.isEmpty()) {
                if (parse::asBool(roh["is_subhire"]))
                    roh.setze(QStringLiteral("subhire_free"), 4);
                else if (const auto frei = katalogFrei(roh, von, bis))
                    roh.setze(QStringLiteral("free"), *frei);
            }
            items.append(roh);
        }
        return katalogAntwort(JsonWert::objekt({{"items", items},
                                             {"seite", seite},
                                             {"seiten", seiten},
                                             {"gesamt", qint64(treffer.size())},
                                             {"netz_sehen", true}}));
    });

    // Looks through the articles only, deactivated ones included; the id of a service gets 404.
    // The availability covers a single day, as today is both start and end.
    server.route("GET", "/api/v1/material/{id}", [katalog](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        for (const JsonObjekt &roh : katalog->artikel) {
            if (roh["id"].toInt() == id) {
                const QString heute = demoHeute().toString(Qt::ISODate);
                return katalogAntwort(JsonWert::objekt({{"item", roh}, {"verfuegbarkeit", demoKatalogVerfuegbarkeit(roh, heute, heute)}}));
            }
        }
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });

    for (const char *groesse : {"klein", "gross"}) {
        // Worked out here and captured by value, so the handler does not depend on the loop
        // variable, which is gone when a request comes in.
        const bool klein = QByteArray(groesse) == "klein";
        server.route("GET", QStringLiteral("/api/v1/material/{id}/bild/") + QLatin1String(groesse),
                     [klein](const FakeServer::Anfrage &a) {
                         return FakeServer::Antwort::daten(katalogBild(a.platzhalter.at(0).toLongLong(), klein), "image/png");
                     });
    }

    // The same answer to every request: all four rights are granted, whatever the catalogue holds.
    server.route("GET", "/api/v1/technik/stand", [](const FakeServer::Anfrage &) {
        return katalogAntwort(JsonWert::objekt(
            {{"rechte", JsonWert::objekt({{"bearbeiten", true}, {"bestand", true}, {"loeschen", true}, {"pruefen", true}})}}));
    });

    // Filters and pages like the material list, but with a fixed page size and without categories
    // or availability. gesamt counts all hits, not just those on the page.
    server.route("GET", "/api/v1/dienstleistungen", [katalog](const FakeServer::Anfrage &a) {
        const QString suche = a.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        const bool inaktiv = a.query.queryItemValue(QStringLiteral("inaktiv")) == u"1";
        const qint64 seite = std::max<qint64>(1, parse::asInt(JsonWert(a.query.queryItemValue(QStringLiteral("seite")))).value_or(1));
        QList<JsonObjekt> treffer;
        for (const JsonObjekt &d : katalog->dienste) {
            if ((inaktiv || parse::asBool(d["is_active"])) && (suche.isEmpty() || katalogPasst(d, suche)))
                treffer.append(d);
        }
        JsonListe liste;
        for (qint64 i = (seite - 1) * katalogDienstSeite; i < std::min<qint64>(treffer.size(), seite * katalogDienstSeite); ++i)
            liste.append(treffer.at(i));
        return katalogAntwort(JsonWert::objekt({{"dienstleistungen", liste},
                                             {"gesamt", qint64(treffer.size())},
                                             {"seite", seite},
                                             {"seiten", std::max<qint64>(1, (treffer.size() + katalogDienstSeite - 1) / katalogDienstSeite)}}));
    });

    // These routes get the same shared catalogue, so they work on the data the handlers above read
    // and extend.
    katalogKategorienRouten(server, katalog);
    katalogVerfuegbarkeitRouten(server, katalog);
}

} // namespace

std::optional<JsonObjekt> demoKatalogEintrag(qint64 id)
{
    // Holding the shared pointer keeps the catalogue alive while it is searched.
    const std::shared_ptr<KatalogDaten> katalog = laufenderKatalog().lock();
    // With a running server this covers services and entries added during the run. Without one it
    // falls back to the start articles, and a service id then finds nothing.
    const QList<JsonObjekt> alle = katalog ? katalog->artikel + katalog->dienste : demoKatalogArtikel();
    for (const JsonObjekt &roh : alle) {
        if (roh["id"].toInt() == id)
            return roh;
    }
    return std::nullopt;
}

// Null while no demo server holds a catalogue, so callers have to check it.
std::shared_ptr<KatalogDaten> demoLaufenderKatalog()
{
    return laufenderKatalog().lock();
}

// Searches the start catalogue by exact name and gives 0 if there is none; articles added during
// the run are not found. With equal names the first wins: "Bühnenpodest 2 × 1 m" is listed for two
// manufacturers and gives 2044.
qint64 demoKatalogId(const QString &name)
{
    for (const JsonObjekt &roh : demoKatalogArtikel()) {
        if (roh["name"].toText() == name)
            return roh["id"].toInt();
    }
    return 0;
}

const QList<JsonObjekt> &demoKatalogArtikel()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. It is separate from the server's catalogue and does not change with it.
    static const QList<JsonObjekt> artikel = katalogDaten().artikel;
    return artikel;
}

FakeServer::Antwort katalogAntwort(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

QUORVEL_DEMO_ROUTEN(demoMaterialRouten)

} // namespace quorvel::test
