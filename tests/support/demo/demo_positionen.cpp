// The positions of the demo projects: one plan of sound, light and crew, scaled by the
// project's days, then kept and changed in memory.
#include "demo_positionen.h"

#include "core/format.h"
#include "core/parse.h"

#include <QDate>

#include <cmath>

namespace quorvel::test {

namespace {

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

// Free pieces of each article over a reservation: the subwoofers run 2 short, the line array
// is used up exactly, the moving heads come partly from a supplier who has enough.
const std::pair<qint64, JsonWert> demoVerfuegbarkeit[] = {
    {2001, JsonWert::objekt({{"stock", 12}, {"free", 8}})},
    {2002, JsonWert::objekt({{"stock", 6}, {"free", 2}})},
    {2003, JsonWert::objekt({{"stock", 3}, {"free", 2}})},
    {2005, JsonWert::objekt({{"stock", 16}, {"free", 10}})},
    {2006, JsonWert::objekt({{"stock", 8}, {"free", 5}})},
    {2007, JsonWert::objekt({{"stock", 10}, {"free", 10}, {"subhire_stock", 12}, {"subhire_free", 6}})},
    {2008, JsonWert::objekt({{"unlimited", true}})},
    {2009, JsonWert::objekt({{"stock", 2}, {"free", 1}})},
};

// The rental scale: the first day counts 1, each further one 0.7.
double demoStaffel(qint64 tage)
{
    return 1 + 0.7 * double(std::max<qint64>(tage, 1) - 1);
}

double demoRund(double wert)
{
    return std::round(wert * 100) / 100;
}

qint64 demoTage(const JsonObjekt &projekt)
{
    const QDate von = QDate::fromString(projekt["usage_start"].toText(), Qt::ISODate);
    const QDate bis = QDate::fromString(projekt["usage_end"].toText(), Qt::ISODate);
    return von.isValid() && bis.isValid() ? std::max<qint64>(1, von.daysTo(bis) + 1) : 1;
}

bool demoGesperrt(const JsonObjekt &projekt)
{
    return parse::asText(projekt["status"]) == u"abgerechnet";
}

bool demoIstTeil(const JsonObjekt &zeile)
{
    return parse::asInt(zeile["parent_id"]).value_or(0) != 0;
}

// A number as the editor sends it: German text ("12,50", "-3", "1.250") or a JSON number.
std::optional<double> demoZahl(const JsonWert &wert)
{
    if (!wert.isText())
        return parse::asDouble(wert);
    QString text = wert.toText().trimmed();
    const bool minus = text.startsWith(u'-');
    if (minus)
        text = text.mid(1).trimmed();
    const std::optional<double> zahl = format::deutscheZahl(text);
    if (!zahl)
        return std::nullopt;
    return minus ? -*zahl : *zahl;
}

// The units of a list: a top-level line with the parts that follow it, as index ranges.
QList<std::pair<int, int>> demoEinheiten(const QList<JsonObjekt> &zeilen)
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

double demoNetto(const JsonObjekt &z)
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

FakeServer::Antwort demoJsonAntwort(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

} // namespace

int DemoPositionen::anzahlAmAnfang()
{
    return int(std::size(demoZeilen));
}

QString DemoPositionen::neuerStand()
{
    return QStringLiteral("2026-03-02 10:%1").arg(++m_staende, 4, 10, QLatin1Char('0'));
}

QList<JsonObjekt> &DemoPositionen::zeilen(const JsonObjekt &projekt)
{
    const qint64 projektId = parse::asInt(projekt["id"]).value_or(0);
    if (const auto it = m_zeilen.find(projektId); it != m_zeilen.end())
        return it->second;
    QList<JsonObjekt> &liste = m_zeilen[projektId];
    if (parse::asInt(projekt["positionen_anzahl"]).value_or(0) == 0)
        return liste;
    const double faktor = demoRund(demoStaffel(demoTage(projekt)) * 1000) / 1000;
    for (size_t i = 0; i < std::size(demoZeilen); ++i) {
        const DemoZeile &d = demoZeilen[i];
        const bool artikel = qstrcmp(d.art, "item") == 0 || qstrcmp(d.art, "set") == 0;
        const bool dienst = qstrcmp(d.kind, "service") == 0;
        const bool verkauf = qstrcmp(d.preisModus, "sale") == 0;
        JsonObjekt z{{"id", projektId * 100 + qint64(i) + 1}, {"line_type", d.art}, {"name", d.name}};
        if (d.artikel > 0)
            z.setze(QStringLiteral("item_id"), d.artikel);
        if (d.teilVon >= 0)
            z.setze(QStringLiteral("parent_id"), projektId * 100 + d.teilVon + 1);
        if (artikel) {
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
        JsonObjekt z = liste[i];
        const double netto = demoNetto(z);
        z.setze(QStringLiteral("net"), netto);
        z.setze(QStringLiteral("kann_hoch"), beweglich[i].first);
        z.setze(QStringLiteral("kann_runter"), beweglich[i].second);
        positionen.append(z);
        const bool option = parse::asBool(z["is_option"]);
        (option ? optionen : zwischensumme) += netto;
        if (!option)
            (z["kind"].toText() == u"service" ? dienst : technik) += netto;
    }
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
                                     {"wirtschaft", JsonWert::objekt({{"db", demoRund(netto * 0.38)},
                                                                      {"prozent", 38},
                                                                      {"kosten", demoRund(netto * 0.62)}})}})},
        {"verfuegbarkeit", verfuegbarkeit},
        {"positionen_gesperrt", gesperrt},
        {"grund", gesperrt ? JsonWert("Die Schlussrechnung ist festgeschrieben.") : JsonWert()},
    });
}

FakeServer::Antwort DemoPositionen::speichere(const JsonObjekt &projekt, const JsonWert &koerper)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    // Every number is checked before anything is stored.
    QStringList probleme;
    const char *const zahlen[][2] = {{"charge_days", "Tage"}, {"factor", "Faktor"}, {"unit_price", "Einzelpreis"},
                                     {"discount_percent", "Rabatt"}};
    for (const auto &[id, zeile] : koerper["positionen"].toMap()) {
        for (const auto &[schluessel, name] : zahlen) {
            const JsonWert &wert = zeile[schluessel];
            if (wert.isNull() || (wert.isText() && wert.toText().trimmed().isEmpty()))
                continue;
            if (!demoZahl(wert))
                probleme.append(QStringLiteral("%1 «%2» ist keine Zahl.").arg(QString::fromUtf8(name), wert.toText()));
        }
    }
    if (!probleme.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), probleme);

    qint64 gespeichert = 0;
    JsonListe konflikte;
    for (const auto &[text, neu] : koerper["positionen"].toMap()) {
        const qint64 id = text.toLongLong();
        auto it = std::find_if(liste.begin(), liste.end(), [id](const JsonObjekt &z) { return parse::asInt(z["id"]) == id; });
        if (it == liste.end()) {
            konflikte.append(JsonWert::objekt({{"id", id}, {"name", neu["name"]}, {"grund", "geloescht"}}));
            continue;
        }
        if (neu.enthaelt("_stand") && neu["_stand"].toText() != (*it)["stand"].toText()) {
            konflikte.append(JsonWert::objekt({{"id", id}, {"name", (*it)["name"]}, {"grund", "geaendert"}}));
            continue;
        }
        JsonObjekt &z = *it;
        for (const char *schluessel : {"name", "description", "unit"}) {
            if (neu.enthaelt(schluessel))
                z.setze(QString::fromLatin1(schluessel), neu[schluessel].toText());
        }
        if (neu.enthaelt("quantity"))
            z.setze(QStringLiteral("quantity"), neu["quantity"]);
        for (const auto &[schluessel, name] : zahlen) {
            Q_UNUSED(name);
            if (!neu.enthaelt(schluessel))
                continue;
            const std::optional<double> wert = demoZahl(neu[schluessel]);
            z.setze(QString::fromLatin1(schluessel), wert ? JsonWert(*wert) : JsonWert());
        }
        if (neu.enthaelt("is_option"))
            z.setze(QStringLiteral("is_option"), parse::asBool(neu["is_option"]));
        z.setze(QStringLiteral("stand"), neuerStand());
        ++gespeichert;
    }
    return demoJsonAntwort(JsonWert::objekt({{"gespeichert", gespeichert}, {"konflikte", konflikte}}));
}

FakeServer::Antwort DemoPositionen::schiebe(const JsonObjekt &projekt, qint64 positionId, const QString &richtung)
{
    if (demoGesperrt(projekt))
        return FakeServer::Antwort::fehler(423, QStringLiteral("positionen_gesperrt"));
    QList<JsonObjekt> &liste = zeilen(projekt);
    const auto it = std::find_if(liste.cbegin(), liste.cend(),
                                 [positionId](const JsonObjekt &z) { return parse::asInt(z["id"]) == positionId; });
    if (it == liste.cend())
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    const int index = int(it - liste.cbegin());
    const bool hoch = richtung == u"hoch";
    // The ranges among which the line moves: the units, or the parts of its kit.
    QList<std::pair<int, int>> bereiche = demoEinheiten(liste);
    if (demoIstTeil(liste[index])) {
        for (const auto &[anfang, ende] : demoEinheiten(liste)) {
            if (index > anfang && index < ende) {
                bereiche.clear();
                for (int t = anfang + 1; t < ende; ++t)
                    bereiche.append({t, t + 1});
                break;
            }
        }
    }
    const auto eigener = std::find_if(bereiche.cbegin(), bereiche.cend(), [index](const auto &b) { return b.first == index; });
    const int e = int(eigener - bereiche.cbegin());
    const int nachbar = hoch ? e - 1 : e + 1;
    if (eigener == bereiche.cend() || nachbar < 0 || nachbar >= bereiche.size())
        return FakeServer::Antwort::fehler(422, QStringLiteral("am_rand"));
    const auto [oben, unten] = hoch ? std::pair(bereiche[nachbar], bereiche[e]) : std::pair(bereiche[e], bereiche[nachbar]);
    const QList<JsonObjekt> neu = liste.mid(unten.first, unten.second - unten.first) + liste.mid(oben.first, oben.second - oben.first);
    for (int i = 0; i < neu.size(); ++i)
        liste[oben.first + i] = neu[i];
    return demoJsonAntwort(JsonWert::objekt({{"ok", true}}));
}

FakeServer::Antwort DemoPositionen::aendereFremd(const JsonObjekt &projekt, qint64 positionId)
{
    QList<JsonObjekt> &liste = zeilen(projekt);
    for (JsonObjekt &z : liste) {
        if (parse::asInt(z["id"]) != positionId)
            continue;
        z.setze(QStringLiteral("quantity"), parse::asInt(z["quantity"]).value_or(0) + 1);
        z.setze(QStringLiteral("stand"), neuerStand());
        return demoJsonAntwort(JsonWert::objekt({{"ok", true}}));
    }
    return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
}

} // namespace quorvel::test
