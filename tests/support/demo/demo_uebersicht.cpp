// The demo firm's dashboard on the demo server's today: the greeting for Katrin Lehmann (the
// demo's signed-in user), eight projects in the three groups with the numbers, names, customers
// and days of the project list, twelve months of history, the figures, the next dates, the crew
// of the next weeks with open places, six unanswered sub-hire requests, defective units and stock
// hints, the articles being those of the demo catalogue; the free equipment, the scarce articles
// and the shortages of the next 14 days come from the bookings that the articles' pages list.
// Three switches for the demo walk and for trying the page by hand: QUORVEL_DEMO_UEBERSICHT=leer
// answers without projects, QUORVEL_DEMO_UEBERSICHT=alles-leer with every list empty,
// QUORVEL_DEMO_UEBERSICHT=fehler with a 500.
#include "demo_material.h"
#include "demo_projekte.h"
#include "demo_zeit.h"
#include "demorouten.h"
#include "core/parse.h"

#include "core/json/jsonwert.h"

#include <QDate>

#include <QDateTime>
#include <QSet>

namespace quorvel::test {

namespace {

// Gives the ISO date that lies `tage` days from the demo server's today. A negative number goes
// back, so -3 is three days ago. Dates built this way move along with demoHeute() instead of
// ageing.
QString demoUebersichtTag(int tage)
{
    return demoHeute().addDays(tage).toString(Qt::ISODate);
}

// Number, name, customer, status, place and days as the project list has them; the dashboard
// adds its group and how far the preparation is.
JsonWert demoUebersichtProjekt(qint64 id, const char *gruppe, int prozent, JsonListe offen)
{
    // An id that the project list does not know falls back to a default header, so the row is
    // still built, with the id that was asked for but without the list's data.
    DemoProjektKopf p = demoProjektKopf(id).value_or(DemoProjektKopf{});
    p.id = id;
    // `prozent` and `offen` come from the caller because the project list has no such figures.
    // They are nested under "stand", and `offen` names the parts of the preparation still to be
    // done, empty for a project at 100.
    return JsonWert::objekt({{QStringLiteral("id"), id},
                             {QStringLiteral("number"), p.nummer},
                             {QStringLiteral("name"), p.name},
                             {QStringLiteral("kunde"), p.firma},
                             {QStringLiteral("status"), p.status},
                             {QStringLiteral("gruppe"), gruppe},
                             {QStringLiteral("von"), p.von.toString(Qt::ISODate)},
                             {QStringLiteral("bis"), p.bis.toString(Qt::ISODate)},
                             {QStringLiteral("ort"), p.ort},
                             {QStringLiteral("stand"),
                              JsonWert::objekt({{QStringLiteral("prozent"), prozent},
                                                {QStringLiteral("offen"), JsonWert(std::move(offen))}})}});
}

// Crew rows and dates take the project's name through this lookup, so they show the same name as
// the project list. An unknown id gives the name of a default header.
QString demoUebersichtName(qint64 id)
{
    return demoProjektKopf(id).value_or(DemoProjektKopf{}).name;
}

// A day of a project's period: `tage` from its first day of use (negative before it), or from
// its last one when `vomEnde`.
QString demoUebersichtProjektTag(qint64 id, int tage, bool vomEnde = false)
{
    // The day is counted from the project list's own period, so the dates follow when that period
    // changes. With `tage` -1 the result is the day before the first day of use; with 1 and
    // `vomEnde` it is the day after the last one.
    const DemoProjektKopf p = demoProjektKopf(id).value_or(DemoProjektKopf{});
    return (vomEnde ? p.bis : p.von).addDays(tage).toString(Qt::ISODate);
}

// Three projects are "laufend", three "vorbereitung" and two "fertig". The first two counts are
// repeated as fixed numbers under "zahlen" in demoUebersicht, so moving a project to another group
// means changing them there too. The crew, the dates and the sub-hire requests refer to ids from
// this list.
JsonWert demoUebersichtProjekte()
{
    return JsonListe{
        demoUebersichtProjekt(1043, "laufend", 100, {}),
        demoUebersichtProjekt(1011, "laufend", 92, {"Zeiten"}),
        demoUebersichtProjekt(1009, "laufend", 85, {"Personal"}),
        demoUebersichtProjekt(1014, "vorbereitung", 74, {"Dokument", "Zumietung"}),
        demoUebersichtProjekt(1015, "vorbereitung", 45, {"Positionen", "Personal", "Zumietung"}),
        demoUebersichtProjekt(1016, "vorbereitung", 20, {"Positionen", "Dokument", "Personal"}),
        demoUebersichtProjekt(1006, "fertig", 100, {}),
        demoUebersichtProjekt(1004, "fertig", 100, {}),
    };
}

// Builds twelve consecutive months that end with the current one, oldest first. With a today in
// March the list starts with "Apr" of the year before and ends with "Mär".
JsonWert demoUebersichtVerlauf()
{
    static const char *const monate[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                         "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Indexed by calendar month like `monate`, not by position in the history. March therefore has
    // 7 wherever it stands in the list, and both arrays need twelve entries.
    static const int anzahl[] = {6, 8, 7, 11, 9, 12, 14, 10, 13, 9, 15, 12};
    JsonListe verlauf;
    const QDate heute = demoHeute();
    for (int i = 11; i >= 0; --i) {
        // addMonths shortens the day where the target month is too short, so 31 March less one
        // month is still in February. No month is skipped or doubled, and the labels stay unique
        // without a year.
        const QDate monat = heute.addMonths(-i);
        verlauf.append(JsonWert::objekt(
            {{QStringLiteral("label"), QString::fromUtf8(monate[monat.month() - 1])},
             {QStringLiteral("anzahl"), anzahl[monat.month() - 1]}}));
    }
    return verlauf;
}

// An open place is a row with an empty name and `offen` true. There are two of them, which must
// agree with the fixed "offene_plaetze" in demoUebersicht.
JsonWert demoUebersichtCrew()
{
    // Over the project's days of use.
    const auto zeile = [](const char *name, bool offen, const char *funktion, const char *gewerk, qint64 pid) {
        // The period is not given per person: both ends are looked up from the project `pid`,
        // "bis" by asking for offset 0 from the end.
        return JsonWert::objekt({{QStringLiteral("name"), name},
                                 {QStringLiteral("offen"), offen},
                                 {QStringLiteral("funktion"), funktion},
                                 {QStringLiteral("gewerk"), gewerk},
                                 {QStringLiteral("projekt"), demoUebersichtName(pid)},
                                 {QStringLiteral("pid"), pid},
                                 {QStringLiteral("von"), demoUebersichtProjektTag(pid, 0)},
                                 {QStringLiteral("bis"), demoUebersichtProjektTag(pid, 0, true)}});
    };
    return JsonListe{
        zeile("Tobias Reuter", false, "FOH", "Ton", 1043),
        zeile("Mira Vogt", false, "Lichtoperatorin", "Licht", 1043),
        zeile("", true, "Bühnenhelfer", "Bühne", 1014),
        zeile("Jonas Albrecht", false, "Projektleitung", "", 1011),
        zeile("", true, "Monitor", "Ton", 1015),
    };
}

// Builds each request from the entries with the same index in three parallel arrays. The loop's
// fixed 6 must match their length, and also "offene_zumietungen" in demoUebersicht.
JsonWert demoUebersichtZumietungen()
{
    JsonListe anfragen;
    const char *const positionen[] = {"Line-Array Top", "Subwoofer 2×18\"", "LED-Wand 3,9 mm (m²)",
                                      "Moving Head Spot 350", "Biertischgarnitur", "Funkstrecke"};
    const char *const lieferanten[] = {"Verleih Nord", "Bühnenwerk Süd", "LED-Pool Hamburg",
                                       "Verleih Nord", "Festbedarf Weber", "Funkhaus Mitte"};
    const qint64 projekte[] = {1043, 1043, 1015, 1015, 1016, 1014};
    for (int i = 0; i < 6; ++i) {
        // The index also sets number and age: the first request is ZM-2040 from today, the last
        // ZM-2045 from five days ago, each at 09:30. The list therefore runs from the newest
        // request to the oldest.
        anfragen.append(JsonWert::objekt({{QStringLiteral("pid"), projekte[i]},
                                          {QStringLiteral("position"), positionen[i]},
                                          {QStringLiteral("lieferant"), lieferanten[i]},
                                          {QStringLiteral("number"), QStringLiteral("ZM-%1").arg(2040 + i)},
                                          {QStringLiteral("requested_at"), demoUebersichtTag(-i) + "T09:30:00"}}));
    }
    return anfragen;
}

// An article of the demo catalogue by its name.
JsonWert demoUebersichtArtikel(const char *idSchluessel, const char *name, std::initializer_list<std::pair<const char *, JsonWert>> rest)
{
    // The key for the id is a parameter because the lists differ: low stock uses "id", due
    // inspections "item_id". The name serves both as the lookup key and as the text shown, so it
    // has to be spelled as in the catalogue.
    JsonWert artikel = JsonWert::objekt({{QString::fromLatin1(idSchluessel), demoKatalogId(QString::fromUtf8(name))},
                                         {QStringLiteral("name"), QString::fromUtf8(name)}});
    // The fields special to one list, such as "ist" and "min" or "serial" and "datum", are added
    // after the two common ones.
    for (const auto &[schluessel, wert] : rest)
        artikel.setze(QString::fromLatin1(schluessel), wert);
    return artikel;
}

// What an article has free over the next seven days (none below 0) and its stock, from the
// bookings its page lists.
std::pair<qint64, qint64> demoUebersichtFrei(const JsonObjekt &roh)
{
    const QString heute = demoHeute().toString(Qt::ISODate);
    // Today counts as the first day, so adding 6 gives seven days: from the 10th the period runs
    // to the 16th.
    const JsonWert v = demoKatalogVerfuegbarkeit(roh, heute, demoHeute().addDays(6).toString(Qt::ISODate));
    // An overbooked article can have a negative free count, which is raised to 0 here. A missing
    // figure is read as 0 too. The first number of the pair is what is free, the second the stock.
    return {std::max<qint64>(0, parse::asInt(v["free"]).value_or(0)), parse::asInt(v["stock"]).value_or(0)};
}

// The names are a fixed choice, but the figures are worked out from the bookings, so a changed
// booking in the demo catalogue changes the values shown here.
JsonWert demoUebersichtKnapp()
{
    JsonListe liste;
    for (const char *name : {"K2", "SL-GSUB", "EW-DX Set"}) {
        // A name without a catalogue entry is left out, so the list can be shorter than the three
        // names.
        const std::optional<JsonObjekt> roh = demoKatalogEintrag(demoKatalogId(QString::fromUtf8(name)));
        if (!roh)
            continue;
        const auto [frei, bestand] = demoUebersichtFrei(*roh);
        // The share is a whole percentage, rounded down: 1 free of 3 gives 33. Multiplying by 100
        // has to come before the division, since 1 / 3 in whole numbers would be 0. An article
        // without stock gets 0 instead of a division by zero.
        liste.append(demoUebersichtArtikel("id", name, {{"frei", frei}, {"bestand", bestand},
                                                        {"anteil", bestand > 0 ? frei * 100 / bestand : 0}}));
    }
    return liste;
}

// The counted equipment free over the next seven days, of all that is counted.
std::pair<qint64, qint64> demoUebersichtMaterial()
{
    qint64 frei = 0;
    qint64 gesamt = 0;
    for (const JsonObjekt &roh : demoKatalogArtikel()) {
        // Inactive articles count neither as free nor in the total. An entry that does not say
        // whether it is active is taken as active.
        if (parse::asInt(roh["is_active"]).value_or(1) == 0)
            continue;
        const auto [f, b] = demoUebersichtFrei(roh);
        // An article adds at most its stock to the free count. One with 5 free but a stock of 0
        // would otherwise add to `frei` and nothing to `gesamt`, and could push the percentage
        // above 100.
        frei += std::min(f, b);
        gesamt += b;
    }
    return {frei, gesamt};
}

// The days are offsets from the project periods, but the texts and the order are fixed. Nothing
// sorts the rows by date, so a shifted project period can change which date comes first.
JsonWert demoUebersichtTermine()
{
    // `pid` is used twice, for the project's name and as "id", so the row can lead to that
    // project.
    const auto termin = [](const QString &tag, const char *was, const char *art, qint64 pid) {
        return JsonWert::objekt({{QStringLiteral("tag"), tag},
                                 {QStringLiteral("was"), was},
                                 {QStringLiteral("art"), art},
                                 {QStringLiteral("projekt"), demoUebersichtName(pid)},
                                 {QStringLiteral("id"), pid}});
    };
    return JsonListe{
        termin(demoUebersichtProjektTag(1011, 0), "Anlieferung Bühnenpodeste", "Lieferung", 1011),
        termin(demoUebersichtProjektTag(1043, 1, true), "Abbau Königsplatz", "Projekt", 1043),
        termin(demoUebersichtProjektTag(1014, -1), "Aufbau Kongresshalle", "Aufbau", 1014),
        termin(demoUebersichtProjektTag(1015, 0), "Veranstaltungsbeginn", "Projekt", 1015),
    };
}

// The projects starting in the next 14 days that book more of an article than is free on one of
// their days, the largest shortages first and each article once, from the bookings the articles'
// pages list.
JsonWert demoUebersichtEngpaesse()
{
    // One booking that cannot be met in full: the article, the booking, how many pieces this
    // project lacks (a positive number) and the day with the fewest free.
    struct Engpass
    {
        JsonObjekt roh;
        KatalogProjektBuchung buchung;
        qint64 fehlt;
        QDate tag;
    };
    QList<Engpass> engpaesse;
    const QDate heute = demoHeute();
    for (const JsonObjekt &roh : demoKatalogArtikel()) {
        for (const KatalogProjektBuchung &b : katalogBuchungen(roh, heute, heute.addDays(14))) {
            // Keeps projects whose first day of use lies from today to today plus 14, both
            // included. A project that is already running is passed over even if its booking
            // reaches into the period.
            if (b.projekt.von < heute || b.projekt.von > heute.addDays(14))
                continue;
            // Availability is checked over the days of this booking, which are its own `von` and
            // `bis` and not those of the project tested above.
            const JsonWert v = demoKatalogVerfuegbarkeit(roh, b.von.toString(Qt::ISODate), b.bis.toString(Qt::ISODate));
            const qint64 frei = parse::asInt(v["free"]).value_or(0);
            // Only a count below zero is a shortage. With exactly 0 free, everything is booked and
            // nobody lacks anything.
            if (!v["free"].isNull() && frei < 0) {
                QDate tag;
                // Looks for the day whose own count equals the count of the whole period. The
                // isValid() test keeps the first match when several days are equally short.
                // Without a match the day stays invalid and "worst_day" is empty.
                for (const auto &[iso, zahlen] : v["days"].toMap()) {
                    if (!tag.isValid() && parse::asInt(zahlen["free"]) == frei)
                        tag = QDate::fromString(iso, Qt::ISODate);
                }
                // Of what is missing on that day, this project lacks at most what it books.
                engpaesse.append({roh, b, std::min(-frei, b.menge), tag});
            }
        }
    }
    // Sorting has to come before the selection below, which keeps the first entry it meets for
    // each article and so relies on that being the largest. The stable sort leaves equal shortages
    // in catalogue order.
    std::stable_sort(engpaesse.begin(), engpaesse.end(), [](const Engpass &a, const Engpass &b) { return a.fehlt > b.fehlt; });
    // The largest shortage of each article.
    JsonListe liste;
    QSet<qint64> gezeigt;
    for (const Engpass &e : engpaesse) {
        const qint64 artikel = e.roh["id"].toInt();
        // Skips an article that already has its row and stops adding after four rows. A further
        // booking of a listed article does not use up one of the four places.
        if (gezeigt.contains(artikel) || liste.size() >= 4)
            continue;
        gezeigt.insert(artikel);
        // "free" is what this project can still get, not the article's negative count: 8 booked
        // with 3 lacking gives 5. "needed" is therefore always "free" plus "short".
        liste.append(JsonWert::objekt({{"item_id", e.roh["id"]},
                                       {"name", e.roh["name"]},
                                       {"project", e.buchung.projekt.name},
                                       {"project_id", e.buchung.projekt.id},
                                       {"needed", e.buchung.menge},
                                       {"free", std::max<qint64>(0, e.buchung.menge - e.fehlt)},
                                       {"short", e.fehlt},
                                       {"worst_day", e.tag.toString(Qt::ISODate)}}));
    }
    return liste;
}

// The two rows differ in shape: the first has "label" and a serial number, the second "item_name"
// and an empty serial, so a reader of this list must cope with both.
JsonWert demoUebersichtDefekte()
{
    // The second one is named by its article only: the server sends no label for it.
    return JsonListe{
        JsonWert::objekt({{QStringLiteral("item_id"), demoKatalogId(QStringLiteral("MAC Aura XB"))},
                          {QStringLiteral("label"), "MAC Aura XB #07"},
                          {QStringLiteral("status"), "In Wartung"},
                          {QStringLiteral("serial"), "MAX-0107"}}),
        JsonWert::objekt({{QStringLiteral("item_id"), demoKatalogId(QStringLiteral("X32 Compact"))},
                          {QStringLiteral("item_name"), "X32 Compact"},
                          {QStringLiteral("status"), "Defekt"},
                          {QStringLiteral("serial"), ""}}),
    };
}

// Both low-stock rows lie below their minimum, 18 of 20 and 96 of 100. For the inspections
// "ueberfaellig" is written by hand and has to fit the date's offset: true for -3, false for 5.
JsonWert demoUebersichtLagerHinweise()
{
    // This part is an object with two lists, not a list, which is why demoUebersicht puts an empty
    // object in its place when the lists are switched off.
    return JsonWert::objekt(
        {{QStringLiteral("knapp"),
          JsonListe{demoUebersichtArtikel("id", "Nebelfluid 5 l", {{"ist", 18}, {"min", 20}}),
                    demoUebersichtArtikel("id", "PL3.9 Pro (Kachel)", {{"ist", 96}, {"min", 100}})}},
         {QStringLiteral("pruefung"),
          JsonListe{demoUebersichtArtikel("item_id", "Lodestar Kettenzug 500 kg",
                                          {{"serial", "LS-500-07"}, {"datum", demoUebersichtTag(-3)}, {"ueberfaellig", true}}),
                    demoUebersichtArtikel("item_id", "CL5",
                                          {{"serial", "CL5-0002"}, {"datum", demoUebersichtTag(5)}, {"ueberfaellig", false}})}}});
}

// `mitListen` false empties the lists, the projects among them; `mitProjekten` false empties the
// projects alone. The figures, the greeting and the material totals are sent in either case.
JsonWert demoUebersicht(bool mitProjekten, bool mitListen)
{
    // Goes through the whole catalogue, so the result is kept for the three values below that need
    // it.
    const std::pair<qint64, qint64> material = demoUebersichtMaterial();
    const QDate heute = demoHeute();
    // The numbers under "zahlen" and the sentence in "lage" are fixed text, not counted from the
    // lists. Three running projects, two open places and six requests match the lists as they
    // stand, so a change there has to be carried over here. The material percentage is 0 when
    // nothing is counted.
    return JsonWert::objekt({
        {QStringLiteral("zahlen"),
         JsonWert::objekt({{QStringLiteral("laufend"), 3},
                           {QStringLiteral("vorbereitung"), 3},
                           {QStringLiteral("offene_plaetze"), 2},
                           {QStringLiteral("plaetze_30"), 24},
                           {QStringLiteral("besetzt_30"), 19},
                           {QStringLiteral("offene_zumietungen"), 6}})},
        {QStringLiteral("lage"), "Drei Produktionen laufen, zwei Bedarfe sind noch offen."},
        {QStringLiteral("gruss"), "Guten Morgen"},
        {QStringLiteral("verlauf"), mitListen ? demoUebersichtVerlauf() : JsonWert(JsonListe{})},
        {QStringLiteral("material"),
         JsonWert::objekt({{QStringLiteral("prozent"), material.second > 0 ? material.first * 100 / material.second : 0},
                           {QStringLiteral("frei"), material.first},
                           {QStringLiteral("gesamt"), material.second},
                           {QStringLiteral("knapp"), mitListen ? demoUebersichtKnapp() : JsonWert(JsonListe{})}})},
        {QStringLiteral("termine"), mitListen ? demoUebersichtTermine() : JsonWert(JsonListe{})},
        {QStringLiteral("projekte"), mitProjekten && mitListen ? demoUebersichtProjekte() : JsonWert(JsonListe{})},
        {QStringLiteral("crew"), mitListen ? demoUebersichtCrew() : JsonWert(JsonListe{})},
        {QStringLiteral("zumietungen"), mitListen ? demoUebersichtZumietungen() : JsonWert(JsonListe{})},
        {QStringLiteral("engpaesse"), mitListen ? demoUebersichtEngpaesse() : JsonWert(JsonListe{})},
        {QStringLiteral("defekte"), mitListen ? demoUebersichtDefekte() : JsonWert(JsonListe{})},
        {QStringLiteral("lager_hinweise"), mitListen ? demoUebersichtLagerHinweise() : JsonWert::objekt({})},
        {QStringLiteral("benutzer"), "Katrin Lehmann"},
        {QStringLiteral("heute"), heute.toString(Qt::ISODate)},
    });
}

// The evaluation of a year: 30 projects (36 with concepts and cancellations), spread over the
// months by usage start, with sub-hire, crew and transport costs. 2026 is the default year.
QByteArray demoAuswertung(std::optional<qint64> gefragt, bool alle)
{
    static const char *const namen[] = {"Stadtfest Kassel", "Frühjahrsgala", "Messestand ISE", "Sommerkonzert im Park",
                                        "Kulturnacht", "Firmenjubiläum Nordwerk", "Neujahrsempfang", "Hochzeit Brandt",
                                        "Open Air Rheinaue", "Tagung Medizintechnik"};
    // The first four are for the regular projects, taken in turn by i % 4. The last two are
    // reserved for the extra rows of `alle`, so the order matters.
    static const char *const stati[] = {"bestaetigt", "zurueck", "unterwegs", "abgerechnet", "konzept", "abgesagt"};
    const qint64 jahr = gefragt.value_or(2026);
    JsonListe zeilen;
    JsonObjekt monate;
    double umsatz = 0, kosten = 0, zumietung = 0, personal = 0, transport = 0;
    // 2024 has fewer projects than the other years, so switching the year visibly changes the
    // table.
    const int anzahl = jahr == 2024 ? 18 : 30;
    // The six extra rows come after the regular ones, whose values stay the same with or without
    // `alle`. They alternate between "konzept" and "abgesagt" and are included in the monthly and
    // yearly sums.
    for (int i = 0; i < anzahl + (alle ? 6 : 0); ++i) {
        // Steps of 7 months visit all twelve before repeating, because 7 and 12 share no factor:
        // 1, 8, 3, 10 and so on. With 30 projects each month gets two or three.
        const int monat = 1 + (i * 7) % 12;
        // The remainders spread the amounts without random numbers, so each call gives the same
        // figures. Revenue starts at 4200 and stays below 25200.
        const double u = 4200 + (i * 1370) % 21000;
        // Every third project has no sub-hire, and below every fourth has transport costs, so rows
        // with a missing kind of cost occur as well.
        const double zm = i % 3 == 0 ? 0 : 380 + (i * 410) % 2600;
        const double ps = 900 + (i * 530) % 4200;
        const double tr = i % 4 == 1 ? 260 : 0;
        // One job ran at a loss, one had no revenue yet.
        const double umsatzHier = i == 7 ? 0 : (i == 11 ? 2100 : u);
        const double k = zm + ps + tr;
        // For i = 11 the costs are 2290 + 2530 = 4820 against a revenue of 2100, which leaves
        // -2720. For i = 7 there is no revenue, so the result is the costs with a minus sign,
        // -5260.
        const double db = umsatzHier - k;
        // The day runs from 3 to 22 and so exists in every month, February included. Padding to
        // two digits makes it an ISO date: i = 1 gives day 04 of month 08.
        const QString start = QStringLiteral("%1-%2-%3").arg(jahr).arg(monat, 2, 10, QLatin1Char('0')).arg(3 + i % 20, 2, 10, QLatin1Char('0'));
        // Every fifth row, from i = 2 on, has no "usage_start" but still a "reserve_start". It is
        // counted under its month all the same, since the month key below is made from `monat`.
        JsonObjekt zeile{{"projekt", JsonWert::objekt({{"id", 1001 + i},
                                                      {"number", QStringLiteral("P-%1-%2").arg(jahr).arg(100 + i, 3, 10, QLatin1Char('0'))},
                                                      {"name", namen[i % 10]},
                                                      {"status", i >= anzahl ? stati[4 + i % 2] : stati[i % 4]},
                                                      {"usage_start", i % 5 == 2 ? QString() : start},
                                                      {"reserve_start", start},
                                                      {"usage_end", start}})},
                         {"umsatz", umsatzHier},
                         {"kosten", k},
                         {"db", db},
                         {"nach_art", JsonWert::objekt({{"zumietung", zm}, {"personal", ps}, {"transport", tr}})}};
        // Without revenue the key is left out, not set to 0, because there is nothing to divide
        // by. A reader has to treat a missing "prozent" as unknown.
        if (umsatzHier > 0)
            zeile.setze(QStringLiteral("prozent"), db / umsatzHier * 100);
        zeilen.append(zeile);
        const QString schluessel = QStringLiteral("%1-%2").arg(jahr).arg(monat, 2, 10, QLatin1Char('0'));
        // The first project of a month finds no entry under the key and starts from zeros; later
        // ones go on from the sums so far.
        JsonObjekt m = monate[schluessel].isNull() ? JsonObjekt{{"anzahl", 0}, {"umsatz", 0.0}, {"kosten", 0.0}, {"db", 0.0}}
                                                   : monate[schluessel].toMap();
        m.setze(QStringLiteral("anzahl"), parse::asInt(m["anzahl"]).value_or(0) + 1);
        m.setze(QStringLiteral("umsatz"), parse::asDouble(m["umsatz"]).value_or(0) + umsatzHier);
        m.setze(QStringLiteral("kosten"), parse::asDouble(m["kosten"]).value_or(0) + k);
        m.setze(QStringLiteral("db"), parse::asDouble(m["db"]).value_or(0) + db);
        // Puts the updated sums back under the month's key, which also creates the entry for a
        // month seen for the first time.
        monate.setze(schluessel, m);
        // The totals add the same values that went into the row and the month, so rows, months and
        // year agree. The three kinds of cost together make up `kosten`.
        umsatz += umsatzHier;
        kosten += k;
        zumietung += zm;
        personal += ps;
        transport += tr;
    }
    JsonObjekt summe{{"umsatz", umsatz}, {"kosten", kosten}, {"db", umsatz - kosten},
                     {"zumietung", zumietung}, {"personal", personal}, {"transport", transport}};
    // Same rule as for a row: no percentage without revenue.
    if (umsatz > 0)
        summe.setze(QStringLiteral("prozent"), (umsatz - kosten) / umsatz * 100);
    // "jahre" is a fixed choice of years and does not depend on the one asked for. "arten" gives
    // the display text for the keys used in "nach_art".
    return JsonWert::objekt({{"jahr", jahr},
                             {"jahre", JsonListe{2024, 2025, 2026}},
                             {"alle", alle},
                             {"zeilen", zeilen},
                             {"summe", summe},
                             {"monate", monate},
                             {"arten", JsonWert::objekt({{"zumietung", "Zumietung"}, {"personal", "Personal"}, {"transport", "Transport"}})}})
        .alsJson();
}

// The audit log: 96 records, 20 to a page, newest first, narrowed by "bereich".
QByteArray demoProtokollSeite(const QString &bereich, qint64 seite)
{
    // "project" stands here twice, so it gets 24 of the 96 records and each other area 12.
    static const char *const bereiche[] = {"project", "document", "customer", "item", "user", "category", "settings", "project"};
    static const char *const aktionen[] = {"update", "create", "status", "delete", "login", "update"};
    static const char *const personen[] = {"Katrin Lehmann", "Jonas Berg", "Tom Weber", ""};
    // Read with the same i % 8 as `bereiche`, so each text fits its area, such as the login text
    // for "user". Both arrays must keep the same length and order.
    static const char *const einzelheiten[] = {"Status: angefragt → bestätigt", "Angebot A-2026-118 erstellt",
                                               "Telefon geändert", "Kettenzug 500 kg stillgelegt", "Anmeldung",
                                               "Kategorie «Rigging» umbenannt", "Nummernkreis Rechnungen: 2026-", "Position verschoben"};
    JsonListe alle;
    // The newest record has a fixed time in UTC and does not move with the demo server's today.
    const QDateTime start(demoDatum(u"2026-03-13"), QTime(16, 30, 12), Qt::UTC);
    for (int i = 0; i < 96; ++i) {
        const char *entity = bereiche[i % 8];
        // Filtering skips records but does not renumber them: everything below depends on `i`, so
        // a record looks the same with and without a filter.
        if (!bereich.isEmpty() && bereich != QLatin1String(entity))
            continue;
        // Records lie 37 minutes and 7 seconds apart, going back in time: 16:30:12 is followed by
        // 15:53:05. Counting `i` upwards thus gives the newest-first order without sorting.
        const QDateTime zeit = start.addSecs(-qint64(i) * 37 * 60 - i * 7);
        // Most records carry the zone, some are written without one, as older servers do.
        const QString zeitpunkt = i % 5 == 4 ? zeit.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                             : zeit.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        // The fourth name is empty, so every fourth record has no user. Records of "settings"
        // carry the entity id 0.
        alle.append(JsonWert::objekt({{"created_at", zeitpunkt},
                                      {"user_name", personen[i % 4]},
                                      {"entity", entity},
                                      {"entity_id", i % 8 == 6 ? 0 : 1000 + i * 3},
                                      {"action", aktionen[i % 6]},
                                      {"details", einzelheiten[i % 8]},
                                      {"ip", QStringLiteral("10.0.%1.%2").arg(i % 4).arg(20 + i % 50)}}));
    }
    const qint64 proSeite = 20;
    // Rounds up: 96 records make 5 pages, 24 make 2. An area without records still has one, empty
    // page, which the clamp below needs, since its upper limit may not be less than 1.
    const qint64 seiten = std::max<qint64>(1, (alle.size() + proSeite - 1) / proSeite);
    // A page outside the range is moved to the nearest one: 0 becomes 1, and 99 becomes 5 when
    // nothing is filtered.
    const qint64 page = std::clamp<qint64>(seite, 1, seiten);
    JsonListe rows;
    // The smaller of the two limits ends a page that is not full: page 5 of 96 records covers the
    // indexes 80 to 95.
    for (qint64 i = (page - 1) * proSeite; i < std::min<qint64>(alle.size(), page * proSeite); ++i)
        rows.append(alle[i]);
    // "page" is the page really sent, which can differ from the one asked for. "total" counts the
    // records after filtering.
    return JsonWert::objekt({{"rows", rows}, {"page", page}, {"pages", seiten}, {"total", alle.size()}}).alsJson();
}

void demoUebersichtRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/uebersicht", [](const FakeServer::Anfrage &) {
        // Read at each request and not when the route is set up. If the variable is not set, it is
        // empty and matches none of the values, which gives the full dashboard.
        const QByteArray schalter = qgetenv("QUORVEL_DEMO_UEBERSICHT");
        if (schalter == "fehler")
            return FakeServer::Antwort::fehler(500, QStringLiteral("server_error"));
        // "leer" switches off the projects and "alles-leer" all lists; any other value leaves both
        // on.
        return FakeServer::Antwort::json(demoUebersicht(schalter != "leer", schalter != "alles-leer").alsJson());
    });
    server.route("GET", "/api/v1/auswertung", [](const FakeServer::Anfrage &a) {
        // Keeps a missing year apart from a given one, so that the default year is chosen in
        // demoAuswertung alone.
        const std::optional<qint64> jahr = a.query.hasQueryItem(QStringLiteral("jahr"))
                                               ? std::optional<qint64>(a.query.queryItemValue(QStringLiteral("jahr")).toLongLong())
                                               : std::nullopt;
        return FakeServer::Antwort::json(demoAuswertung(jahr, a.query.queryItemValue(QStringLiteral("alle")) == u"1"));
    });
    server.route("GET", "/api/v1/protokoll", [](const FakeServer::Anfrage &a) {
        // Without a page the first one is sent. Text that is not a number is read as 0, which
        // demoProtokollSeite turns into page 1.
        const QString seite = a.query.queryItemValue(QStringLiteral("seite"));
        return FakeServer::Antwort::json(
            demoProtokollSeite(a.query.queryItemValue(QStringLiteral("bereich")), seite.isEmpty() ? 1 : seite.toLongLong()));
    });
}

} // namespace

// The route function sits in the unnamed namespace and cannot be reached from other source files,
// so this line has to stand in the same file.
QUORVEL_DEMO_ROUTEN(demoUebersichtRouten)

} // namespace quorvel::test
