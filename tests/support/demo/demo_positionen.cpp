// The positions of the demo projects: one plan of sound, light and crew, scaled by the
// project's days, then kept and changed in memory.
#include "demo_positionen.h"

#include "demo_kosten.h"

#include "core/format.h"
#include "core/parse.h"

#include <QDate>

#include <cmath>

namespace quorvel::test {

namespace {

// Builds a project's positions from a fixed plan on first access and turns the stored lines into
// an answer with nets, totals and move flags. zeilen() fills a list in m_zeilen once; after that
// callers get the same list by reference, so edits last as long as the object. antwort() works on
// copies and adds computed values that are not stored. The helpers for days, rental scale,
// rounding and kit grouping serve the reading and the writing methods alike, so a change to one of
// them shifts both.
struct DemoZeile
{
    const char *art;  // line_type
    qint64 artikel;   // item_id, 0 for none
    const char *name;
    double menge;
    const char *einheit;
    double preis;
    const char *kind;       // "service" or ""
    const char *preisModus; // "sale" or ""
    int teilVon;            // index of the kit line this part belongs to, -1 for none
    qint64 zumietung;
    bool option;
};

const DemoZeile demoZeilen[] = {
    {"group", 0, "Beschallung", 0, "", 0, "", "", -1, 0, false},
    {"item", 2001, "Line-Array Top K2", 8, "Stk", 85, "", "", -1, 0, false},
    {"item", 2002, "Subwoofer 2×18\"", 4, "Stk", 60, "", "", -1, 0, false},
    {"item", 2003, "Digitalmischpult Allen & Heath SQ-6", 1, "Stk", 180, "", "", -1, 0, false},
    {"set", 2004, "Funkstrecken-Set 4-fach", 1, "Set", 210, "", "", -1, 0, false},
    {"item", 2005, "Handsender Shure ULX-D", 4, "Stk", 0, "", "", 4, 0, false},
    {"item", 2006, "Empfänger ULX-D Dual", 2, "Stk", 0, "", "", 4, 0, false},
    {"group", 0, "Licht", 0, "", 0, "", "", -1, 0, false},
    {"item", 2007, "Moving Head Spot 350", 12, "Stk", 45, "", "", -1, 4, false},
    {"item", 2008, "LED-Par RGBW", 24, "Stk", 9.5, "", "", -1, 0, false},
    {"item", 2009, "Nebelmaschine", 1, "Stk", 35, "", "", -1, 0, true},
    {"group", 0, "Personal und Material", 0, "", 0, "", "", -1, 0, false},
    {"item", 3001, "Veranstaltungstechniker", 2.5, "Tag", 480, "service", "", -1, 0, false},
    {"item", 3002, "Aufbauhelfer", 1, "Tag", 320, "service", "", -1, 0, false},
    {"item", 4001, "Gaffa-Tape 50 mm", 6, "Rolle", 12.9, "", "sale", -1, 0, false},
    {"text", 0, "Aufbau am Vortag ab 14 Uhr, Zufahrt über den Lieferhof.", 0, "", 0, "", "", -1, 0, false},
};

// The gala's rigging and LED wall, which its cost page hires in part.
const DemoZeile demoGalaZeilen[] = {
    {"group", 0, "Rigging und Video", 0, "", 0, "", "", -1, 0, false},
    {"item", 2010, "Truss F34, 3 m", 12, "Stk", 8, "", "", -1, 6, false},
    {"item", 2011, "Kettenzug 500 kg", 8, "Stk", 45, "", "", -1, 4, false},
    {"item", 2012, "LED-Wand 3,5 mm, 6 × 3 m", 1, "Stk", 1450, "", "", -1, 1, false},
};
constexpr qint64 demoGala = 1014;

// Free pieces of each article over a reservation: the subwoofers run 2 short, the line array
// is used up exactly, the moving heads come partly from a supplier who has enough; the gala's
// truss and chain hoists are partly hired, its LED wall wholly.
const std::pair<qint64, JsonWert> demoVerfuegbarkeit[] = {
    {2001, JsonWert::objekt({{"stock", 12}, {"free", 8}})},
    {2002, JsonWert::objekt({{"stock", 6}, {"free", 2}})},
    {2003, JsonWert::objekt({{"stock", 3}, {"free", 2}})},
    {2005, JsonWert::objekt({{"stock", 16}, {"free", 10}})},
    {2006, JsonWert::objekt({{"stock", 8}, {"free", 5}})},
    {2007, JsonWert::objekt({{"stock", 10}, {"free", 10}, {"subhire_stock", 12}, {"subhire_free", 6}})},
    {2008, JsonWert::objekt({{"unlimited", true}})},
    {2009, JsonWert::objekt({{"stock", 2}, {"free", 1}})},
    {2010, JsonWert::objekt({{"stock", 30}, {"free", 6}})},
    {2011, JsonWert::objekt({{"stock", 12}, {"free", 4}})},
    {2012, JsonWert::objekt({{"stock", 0}, {"free", 0}, {"subhire_stock", 2}, {"subhire_free", 1}})},
};

// The margin of the totals: the net less the costs, as the cost page's result has it.
JsonWert demoWirtschaft(double netto, double kosten)
{
    const double db = std::round((netto - kosten) * 100) / 100;
    JsonWert w = JsonWert::objekt({{"db", db}, {"kosten", std::round(kosten * 100) / 100}});
    // Without a positive net the key is left out, which avoids dividing by zero. Net 1000 and
    // costs 600 give a margin of 400 and 40 percent.
    if (netto > 0)
        w.setze(QStringLiteral("prozent"), db / netto * 100);
    return w;
}

} // namespace

double DemoPositionen::demoStaffel(qint64 tage)
{
    return 1 + 0.7 * double(std::max<qint64>(tage, 1) - 1);
}

// Rounds to two decimals, halves away from zero. Used on a thousandfold value that is then divided
// by 1000, as for the factor, it keeps five decimals.
double DemoPositionen::demoRund(double wert)
{
    return std::round(wert * 100) / 100;
}

// Both end days count: the 5th to the 7th is a difference of 2 and gives 3. A missing or
// unreadable date gives 1, and so does an end before the start.
qint64 DemoPositionen::demoTage(const JsonObjekt &projekt)
{
    const QDate von = QDate::fromString(projekt["usage_start"].toText(), Qt::ISODate);
    const QDate bis = QDate::fromString(projekt["usage_end"].toText(), Qt::ISODate);
    return von.isValid() && bis.isValid() ? std::max<qint64>(1, von.daysTo(bis) + 1) : 1;
}

// Saves, moves, inserts, removals and the factor reset ask this first and answer 423; aendereFremd
// and setzeZumietung do not ask.
bool DemoPositionen::demoGesperrt(const JsonObjekt &projekt)
{
    return parse::asText(projekt["status"]) == u"abgerechnet";
}

bool DemoPositionen::demoIstTeil(const JsonObjekt &zeile)
{
    return parse::asInt(zeile["parent_id"]).value_or(0) != 0;
}

std::optional<double> DemoPositionen::demoZahl(const JsonWert &wert)
{
    if (!wert.isText())
        return parse::asDouble(wert);
    QString text = wert.toText().trimmed();
    // The minus and any blanks after it are taken off before parsing, so deutscheZahl gets an
    // unsigned number: "- 12,50" is read as "12,50" and returned as -12.5.
    const bool minus = text.startsWith(u'-');
    if (minus)
        text = text.mid(1).trimmed();
    const std::optional<double> zahl = format::deutscheZahl(text);
    if (!zahl)
        return std::nullopt;
    return minus ? -*zahl : *zahl;
}

// Grouping goes by position alone: a part joins the unit before it, whichever parent it names, so
// a kit's parts must directly follow the kit. In the starting plan the kit at index 4 with parts
// at 5 and 6 gives {4, 7}. The ranges are half-open, lie end to end and cover the whole list; a
// part at the very top starts a unit of its own.
QList<std::pair<int, int>> DemoPositionen::demoEinheiten(const QList<JsonObjekt> &zeilen)
{
    QList<std::pair<int, int>> einheiten;
    for (int i = 0; i < zeilen.size(); ++i) {
        if (demoIstTeil(zeilen[i]) && !einheiten.isEmpty())
            einheiten.last().second = i + 1;
        else
            einheiten.append({i, i + 1});
    }
    return einheiten;
}

// Goods for sale ignore the factor, services multiply by their own days, and rented articles leave
// charge_days out because the factor already holds the rental scale. Over 3 days, 8 pieces at 85
// give 8 × 85 × 2.4 = 1632; a service of 2.5 at 480 with one day and factor 1 gives 1200.
double DemoPositionen::demoNetto(const JsonObjekt &z)
{
    const QString art = z["line_type"].toText();
    if (art != u"item" && art != u"set")
        return 0;
    const double menge = parse::asDouble(z["quantity"]).value_or(0);
    const double preis = parse::asDouble(z["unit_price"]).value_or(0);
    const double rabatt = 1 - parse::asDouble(z["discount_percent"]).value_or(0) / 100;
    if (z["price_mode"].toText() == u"sale")
        return demoRund(menge * preis * rabatt);
    const double faktor = parse::asDouble(z["factor"]).value_or(1);
    if (z["kind"].toText() == u"service")
        return demoRund(menge * parse::asDouble(z["charge_days"]).value_or(1) * preis * faktor * rabatt);
    return demoRund(menge * preis * faktor * rabatt);
}

FakeServer::Antwort DemoPositionen::demoJsonAntwort(const JsonWert &wert, int status)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

// Must follow the plan that zeilen builds: 16 lines, or 20 for the gala. Later inserts and
// removals do not count here.
int DemoPositionen::anzahlAmAnfang(qint64 projektId)
{
    return int(std::size(demoZeilen) + (projektId == demoGala ? std::size(demoGalaZeilen) : 0));
}

// The counter is shared by all projects and only goes up, so no stamp is handed out twice. Stamps
// are compared for equality only, so the text need not be a real time.
QString DemoPositionen::neuerStand()
{
    return QStringLiteral("2026-03-02 10:%1").arg(++m_staende, 4, 10, QLatin1Char('0'));
}

QList<JsonObjekt> &DemoPositionen::zeilen(const JsonObjekt &projekt)
{
    const qint64 projektId = parse::asInt(projekt["id"]).value_or(0);
    // A list found here is returned even when it is empty, so a project whose lines were all
    // removed is not filled again. The reference points into a map node and stays valid when other
    // projects get their lists.
    if (const auto it = m_zeilen.find(projektId); it != m_zeilen.end())
        return it->second;
    QList<JsonObjekt> &liste = m_zeilen[projektId];
    if (parse::asInt(projekt["positionen_anzahl"]).value_or(0) == 0)
        return liste;
    // The factor is fixed with the days the project has now. If its dates change later, the stored
    // lines keep this value until setzeFaktoren or a save replaces it.
    const double faktor = demoRund(demoStaffel(demoTage(projekt)) * 1000) / 1000;
    std::vector<DemoZeile> plan(std::begin(demoZeilen), std::end(demoZeilen));
    // The extra lines go at the end so that the indexes in teilVon still point at the right kit.
    if (projektId == demoGala)
        plan.insert(plan.end(), std::begin(demoGalaZeilen), std::end(demoGalaZeilen));
    for (size_t i = 0; i < plan.size(); ++i) {
        const DemoZeile &d = plan[i];
        const bool artikel = qstrcmp(d.art, "item") == 0 || qstrcmp(d.art, "set") == 0;
        const bool dienst = qstrcmp(d.kind, "service") == 0;
        const bool verkauf = qstrcmp(d.preisModus, "sale") == 0;
        // The numbering leaves room for 100 lines per project: index 4 of project 1014 becomes
        // 101405, and the kit's parts name that id as their parent.
        JsonObjekt z{{"id", projektId * 100 + qint64(i) + 1}, {"line_type", d.art}, {"name", d.name}};
        if (d.artikel > 0)
            z.setze(QStringLiteral("item_id"), d.artikel);
        if (d.teilVon >= 0)
            z.setze(QStringLiteral("parent_id"), projektId * 100 + d.teilVon + 1);
        if (artikel) {
            // Whole amounts are stored as integers, so 8 goes out as 8, while 2.5 stays a decimal
            // number.
            z.setze(QStringLiteral("quantity"), d.menge == std::floor(d.menge) ? JsonWert(qint64(d.menge)) : JsonWert(d.menge));
            z.setze(QStringLiteral("unit"), d.einheit);
            if (!verkauf)
                z.setze(QStringLiteral("charge_days"), dienst ? 1 : demoTage(projekt));
            z.setze(QStringLiteral("factor"), dienst || verkauf ? 1.0 : faktor);
            z.setze(QStringLiteral("unit_price"), d.preis);
            z.setze(QStringLiteral("discount_percent"), 0);
            z.setze(QStringLiteral("subhire_qty"), d.zumietung);
            z.setze(QStringLiteral("is_option"), d.option);
            if (d.option)
                z.setze(QStringLiteral("option_state"), "offen");
            // The kind and the price mode are set only where they apply; setzeFaktoren relies on
            // the missing price mode to recognise a rented line.
            if (dienst)
                z.setze(QStringLiteral("kind"), "service");
            if (verkauf)
                z.setze(QStringLiteral("price_mode"), "sale");
        }
        z.setze(QStringLiteral("stand"), QStringLiteral("2026-03-01 09:00:%1").arg(i, 2, 10, QLatin1Char('0')));
        liste.append(z);
    }
    return liste;
}

JsonWert DemoPositionen::antwort(const JsonObjekt &projekt)
{
    const QList<JsonObjekt> &liste = zeilen(projekt);
    const qint64 tage = demoTage(projekt);
    const double rabatt = parse::asDouble(projekt["discount_percent"]).value_or(0);

    // Where each line may move: a unit among the units, a part among the parts of its kit.
    const QList<std::pair<int, int>> einheiten = demoEinheiten(liste);
    std::map<int, std::pair<bool, bool>> beweglich;
    for (int e = 0; e < einheiten.size(); ++e) {
        const auto [anfang, ende] = einheiten[e];
        beweglich[anfang] = {e > 0, e + 1 < einheiten.size()};
        for (int t = anfang + 1; t < ende; ++t)
            beweglich[t] = {t > anfang + 1, t + 1 < ende};
    }

    JsonListe positionen;
    double zwischensumme = 0, optionen = 0, technik = 0, dienst = 0;
    for (int i = 0; i < liste.size(); ++i) {
        // Works on a copy, so the net and the move flags do not get into the stored line and are
        // computed afresh at each call.
        JsonObjekt z = liste[i];
        const double netto = demoNetto(z);
        z.setze(QStringLiteral("net"), netto);
        z.setze(QStringLiteral("kann_hoch"), beweglich[i].first);
        z.setze(QStringLiteral("kann_runter"), beweglich[i].second);
        positionen.append(z);
        // An optional line counts in the options alone. Among the rest, whatever is not a service
        // goes to technik, goods for sale included; both sums are taken before the project's
        // discount.
        const bool option = parse::asBool(z["is_option"]);
        (option ? optionen : zwischensumme) += netto;
        if (!option)
            (z["kind"].toText() == u"service" ? dienst : technik) += netto;
    }
    // Each amount is rounded before the next one uses it, so the shown figures add up: a subtotal
    // of 1000 with 10 percent off gives 100 discount, 900 net, 171 tax and 1071 gross.
    const double nachlass = demoRund(zwischensumme * rabatt / 100);
    const double netto = demoRund(zwischensumme - nachlass);
    const double steuer = demoRund(netto * 0.19);
    JsonWert verfuegbarkeit = JsonWert::objekt();
    if (!liste.isEmpty()) {
        for (const auto &[artikel, wert] : demoVerfuegbarkeit)
            verfuegbarkeit.setze(QString::number(artikel), wert);
    }
    const bool gesperrt = demoGesperrt(projekt);
    return JsonWert::objekt({
        {"positionen", positionen},
        {"summen", JsonWert::objekt({{"project_days", tage},
                                     {"subtotal", demoRund(zwischensumme)},
                                     {"options", demoRund(optionen)},
                                     {"discount", nachlass},
                                     {"net", netto},
                                     {"vat_rate", 19},
                                     {"vat", steuer},
                                     {"gross", demoRund(netto + steuer)},
                                     {"netto_dienstleistung", demoRund(dienst)},
                                     {"netto_technik", demoRund(technik)},
                                     {"staffelfaktor", demoRund(demoStaffel(tage) * 1000) / 1000},
                                     {"wirtschaft", demoWirtschaft(netto, demoKostenVon(parse::asInt(projekt["id"]).value_or(0), liste))}})},
        {"verfuegbarkeit", verfuegbarkeit},
        {"positionen_gesperrt", gesperrt},
        {"grund", gesperrt ? JsonWert("Die Schlussrechnung ist festgeschrieben.") : JsonWert()},
    });
}

} // namespace quorvel::test
