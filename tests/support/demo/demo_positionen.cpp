// The positions of the demo projects: one plan of sound, light and crew, scaled by the
// project's days.
#include "demo_positionen.h"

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

} // namespace

int demoPositionenAnzahl()
{
    return int(std::size(demoZeilen));
}

JsonWert demoPositionen(const JsonObjekt &projekt)
{
    const qint64 projektId = parse::asInt(projekt["id"]).value_or(0);
    const bool mitPositionen = parse::asInt(projekt["positionen_anzahl"]).value_or(0) > 0;
    const QDate von = QDate::fromString(projekt["usage_start"].toText(), Qt::ISODate);
    const QDate bis = QDate::fromString(projekt["usage_end"].toText(), Qt::ISODate);
    const qint64 tage = von.isValid() && bis.isValid() ? std::max<qint64>(1, von.daysTo(bis) + 1) : 1;
    const double faktor = demoStaffel(tage);
    const double rabatt = parse::asDouble(projekt["discount_percent"]).value_or(0);

    JsonListe positionen;
    double zwischensumme = 0;
    double optionen = 0;
    double technik = 0;
    double dienst = 0;
    for (size_t i = 0; mitPositionen && i < std::size(demoZeilen); ++i) {
        const DemoZeile &z = demoZeilen[i];
        const qint64 id = projektId * 100 + qint64(i) + 1;
        const bool artikel = qstrcmp(z.art, "item") == 0 || qstrcmp(z.art, "set") == 0;
        const bool dienstleistung = qstrcmp(z.kind, "service") == 0;
        const bool verkauf = qstrcmp(z.preisModus, "sale") == 0;
        JsonWert zeile = JsonWert::objekt({{"id", id}, {"line_type", z.art}, {"name", z.name}});
        if (z.artikel > 0)
            zeile.setze(QStringLiteral("item_id"), z.artikel);
        if (z.teilVon >= 0)
            zeile.setze(QStringLiteral("parent_id"), projektId * 100 + z.teilVon + 1);
        double netto = 0;
        if (artikel) {
            const double f = dienstleistung || verkauf ? 1 : faktor;
            netto = demoRund(z.menge * z.preis * f);
            zeile.setze(QStringLiteral("quantity"), z.menge == std::floor(z.menge) ? JsonWert(qint64(z.menge)) : JsonWert(z.menge));
            zeile.setze(QStringLiteral("unit"), z.einheit);
            if (!verkauf)
                zeile.setze(QStringLiteral("charge_days"), dienstleistung ? 1 : tage);
            zeile.setze(QStringLiteral("factor"), demoRund(f * 1000) / 1000);
            zeile.setze(QStringLiteral("unit_price"), z.preis);
            zeile.setze(QStringLiteral("discount_percent"), 0);
            zeile.setze(QStringLiteral("net"), netto);
            zeile.setze(QStringLiteral("subhire_qty"), z.zumietung);
            zeile.setze(QStringLiteral("is_option"), z.option);
            if (z.option)
                zeile.setze(QStringLiteral("option_state"), "offen");
            if (dienstleistung)
                zeile.setze(QStringLiteral("kind"), "service");
            if (verkauf)
                zeile.setze(QStringLiteral("price_mode"), "sale");
        }
        zeile.setze(QStringLiteral("kann_hoch"), i > 0);
        zeile.setze(QStringLiteral("kann_runter"), i + 1 < std::size(demoZeilen));
        zeile.setze(QStringLiteral("stand"), QStringLiteral("2026-03-01 09:00:%1").arg(i, 2, 10, QLatin1Char('0')));
        positionen.append(zeile);
        if (z.option)
            optionen += netto;
        else
            zwischensumme += netto;
        (dienstleistung ? dienst : technik) += z.option ? 0 : netto;
    }

    const double nachlass = demoRund(zwischensumme * rabatt / 100);
    const double netto = demoRund(zwischensumme - nachlass);
    const double steuer = demoRund(netto * 0.19);
    JsonWert verfuegbarkeit = JsonWert::objekt();
    if (mitPositionen) {
        for (const auto &[artikel, wert] : demoVerfuegbarkeit)
            verfuegbarkeit.setze(QString::number(artikel), wert);
    }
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
                                     {"staffelfaktor", demoRund(faktor * 1000) / 1000},
                                     {"wirtschaft", JsonWert::objekt({{"db", demoRund(netto * 0.38)},
                                                                      {"prozent", 38},
                                                                      {"kosten", demoRund(netto * 0.62)}})}})},
        {"verfuegbarkeit", verfuegbarkeit},
        {"positionen_gesperrt", parse::asText(projekt["status"]) == u"abgerechnet"},
        {"grund", parse::asText(projekt["status"]) == u"abgerechnet"
                      ? JsonWert("Die Schlussrechnung ist festgeschrieben.")
                      : JsonWert()},
    });
}

} // namespace quorvel::test
