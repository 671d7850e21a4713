// The demo firm's venues: seventy event locations over three pages of the list (two of them
// deactivated, some still without a position), their contacts, properties and files, the
// countries and choices of the forms, the duplicate check and the place search (hits for "Alte
// Oper", one of them in Austria; an answer from the cache; a refusal for one term). The venues of
// the projects are in demo_projekt_venuen.cpp.
#include "demo_venues.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace quorvel::test {

namespace {

// Answers the venue requests of a FakeServer from rows held in memory. A fixed table is turned
// into JSON rows, which the list, the options and the duplicate check then filter anew for each
// request. demoVenueRouten builds one DemoVenueDaten per call and shares it with its own handlers
// and the two other route functions, so a venue changed there shows in the next answer here. The
// place search stands apart: it picks a fixed answer by the search term and never reads the rows.
// demoVenueDetail works a venue's detail out of its row by plain arithmetic, so the same row gives
// the same detail each time.
constexpr qint64 demoVenueSeite = 25;

// Holds just what is typed in by hand for a venue. The id, phone number, notes and counts are
// computed from the row's place in the table, so inserting or moving a row changes these for every
// row behind it; a new venue is best added at the end.
struct DemoVenue
{
    const char *name;
    const char *strasse;
    const char *plz;
    const char *ort;
    double lat; // 0: no position yet
    double lng;
};

// Real-sounding places in real towns; the positions are near the towns' centres.
const DemoVenue demoVenueOrte[] = {
    {"Stadthalle Godesberg", "Koblenzer Str. 80", "53177", "Bonn", 50.6839, 7.1596},
    {"Kulturspeicher Lindenau", "Am Speicher 4", "04177", "Leipzig", 51.3397, 12.3312},
    {"Festhalle am Rheinufer", "Rheinuferstr. 12", "55116", "Mainz", 50.0012, 8.2763},
    {"Kongresshalle am Zoo", "Pfaffendorfer Str. 31", "04105", "Leipzig", 51.3494, 12.3715},
    {"Alte Feuerwache", "Melchiorstr. 3", "50670", "Köln", 50.9509, 6.9589},
    {"Zeche Carl", "Wilhelm-Nieswandt-Allee 100", "45326", "Essen", 51.4901, 7.0095},
    {"Kraftwerk Berlin", "Köpenicker Str. 70", "10179", "Berlin", 52.5104, 13.4196},
    {"Messe Hamburg, Halle B6", "Messeplatz 1", "20357", "Hamburg", 53.5625, 9.9800},
    {"Brauereihof Kessler", "Obere Königstr. 9", "96052", "Bamberg", 49.8960, 10.8900},
    {"Werkshalle 3", "Industriestr. 14", "09112", "Chemnitz", 50.8300, 12.9000},
    {"Konzerthalle Bayreuth", "Am Sendelbach 2", "95444", "Bayreuth", 49.9427, 11.5761},
    {"Congress Center Nürnberg", "Messezentrum 1", "90471", "Nürnberg", 49.4142, 11.1212},
    {"MOC Veranstaltungscenter", "Lilienthalallee 40", "80939", "München", 48.1907, 11.5880},
    {"Stadthalle Fulda", "Schlossstr. 1", "36037", "Fulda", 50.5533, 9.6747},
    {"Kantine Hauptverwaltung", "Eutritzscher Str. 17", "04105", "Leipzig", 0, 0},
    {"Schlachthof Wiesbaden", "Murnaustr. 1", "65189", "Wiesbaden", 50.0706, 8.2539},
    {"Tollhaus Karlsruhe", "Alter Schlachthof 35", "76131", "Karlsruhe", 49.0066, 8.4233},
    {"Capitol Mannheim", "Waldhofstr. 2", "68169", "Mannheim", 49.4960, 8.4740},
    {"Jahrhunderthalle", "Pfaffenwiese 301", "65929", "Frankfurt am Main", 50.0967, 8.5303},
    {"Rosengarten Kongresszentrum", "Rosengartenplatz 2", "68161", "Mannheim", 49.4840, 8.4800},
    {"Liederhalle", "Berliner Platz 1", "70174", "Stuttgart", 48.7786, 9.1724},
    {"Meistersingerhalle", "Münchener Str. 21", "90478", "Nürnberg", 49.4359, 11.0957},
    {"Stadthalle Bonn-Süd", "Mehlemer Str. 4", "53179", "Bonn", 50.6630, 7.1860},
    {"Kurhaus Baden-Baden", "Kaiserallee 1", "76530", "Baden-Baden", 48.7621, 8.2396},
    {"Halle Münsterland", "Albersloher Weg 32", "48155", "Münster", 51.9480, 7.6397},
    {"Westfalenhallen", "Rheinlanddamm 200", "44139", "Dortmund", 51.4950, 7.4575},
    {"Glashaus Lindenau", "Lützner Str. 91", "04177", "Leipzig", 0, 0},
    {"Eventwerk Dresden", "Hohenthaler Str. 8", "01109", "Dresden", 51.1080, 13.7000},
    {"Kongress Palais Kassel", "Friedrich-Ebert-Str. 152", "34119", "Kassel", 51.3140, 9.4780},
    {"Stadthalle Göttingen", "Albaniplatz 2", "37073", "Göttingen", 51.5337, 9.9395},
    {"Brunsviga Kulturzentrum", "Karlstr. 35", "38106", "Braunschweig", 52.2740, 10.5300},
    {"Theaterfabrik Sachsen", "Franz-Flemming-Str. 9", "04179", "Leipzig", 51.3410, 12.3140},
    {"Halle 45", "Hauptstr. 17", "55120", "Mainz", 50.0200, 8.2200},
    {"Rathaus-Festsaal", "Marktplatz 1", "04109", "Lindenau", 51.3400, 12.3300},
    {"Eisstadion am Pferdeturm", "Clausewitzstr. 2", "30625", "Hannover", 52.3680, 9.7980},
    {"Kulturbahnhof Kassel", "Rainer-Dierichs-Platz 1", "34117", "Kassel", 51.3180, 9.4890},
    {"Zollverein Halle 12", "Gelsenkirchener Str. 181", "45309", "Essen", 51.4860, 7.0450},
    {"Hafenklang", "Große Elbstr. 84", "22767", "Hamburg", 53.5440, 9.9390},
    {"Parkhotel Stuttgart", "Villastr. 21", "70190", "Stuttgart", 48.7910, 9.1970},
    {"Schloss Biebrich", "Rheingaustr. 140", "65203", "Wiesbaden", 50.0360, 8.2340},
    {"Gasometer Oberhausen", "Arenastr. 11", "46047", "Oberhausen", 51.4960, 6.8730},
    {"Kühlhaus Berlin", "Luckenwalder Str. 3", "10963", "Berlin", 52.4990, 13.3780},
    {"Forum am Schlosspark", "Stuttgarter Str. 33", "71638", "Ludwigsburg", 48.8950, 9.1920},
    {"Kongresshaus Rosengarten Coburg", "Berliner Platz 1", "96450", "Coburg", 50.2590, 10.9640},
    {"Stadthalle Weimar", "Unesco-Platz 1", "99423", "Weimar", 50.9820, 11.3270},
    {"Pavillon am Maschsee", "Arthur-Menge-Ufer 3", "30169", "Hannover", 0, 0},
    {"Festspielhaus Hellerau", "Karl-Liebknecht-Str. 56", "01109", "Dresden", 51.1140, 13.7510},
    {"Eurogress Aachen", "Monheimsallee 48", "52062", "Aachen", 50.7830, 6.0930},
    {"Beethovenhalle", "Wachsbleiche 16", "53111", "Bonn", 50.7400, 7.1040},
    {"Kulturpalast", "Schloßstr. 2", "01067", "Dresden", 51.0510, 13.7380},
    {"Stadthalle Chemnitz", "Theaterstr. 3", "09111", "Chemnitz", 50.8330, 12.9220},
    {"Gewandhaus", "Augustusplatz 8", "04109", "Leipzig", 51.3380, 12.3810},
    {"Saalbau Witten", "Bergerstr. 25", "58452", "Witten", 51.4370, 7.3350},
    {"Parkhaus Deck 5", "Am Hafen 2", "28217", "Bremen", 0, 0},
    {"Kulturhaus Osterfeuerberg", "Hauptstr. 5", "53111", "Bonn", 50.7360, 7.0990},
    {"Weserstadion Ostkurve", "Franz-Böhmert-Str. 1", "28205", "Bremen", 53.0664, 8.8376},
    {"Glashalle Rheinauhafen", "Harry-Blum-Platz 2", "50678", "Köln", 50.9250, 6.9650},
    {"Tanzhaus NRW", "Erkrather Str. 30", "40233", "Düsseldorf", 51.2200, 6.7950},
    {"Maritim Kongress", "Maritim-Platz 1", "49074", "Osnabrück", 52.2760, 8.0470},
    {"Stadtpark-Bühne", "Saarlandstr. 71", "22303", "Hamburg", 53.5960, 10.0240},
    {"Reithalle Dresden", "Königsbrücker Str. 65", "01099", "Dresden", 0, 0},
    {"Hangar 7", "Flughafenstr. 7", "01109", "Dresden", 51.1300, 13.7670},
    {"Bürgerhaus Lindenau", "Georg-Schwarz-Str. 10", "04177", "Leipzig", 51.3430, 12.3250},
    {"Spinnerei Halle 14", "Spinnereistr. 7", "04179", "Leipzig", 51.3290, 12.3200},
    {"Scheune am Gutshof", "Dorfstr. 3", "14552", "Michendorf", 0, 0},
    {"Alte Mälzerei", "Galgenbergstr. 20", "93053", "Regensburg", 49.0030, 12.1010},
    {"Kongresshalle Saarbrücken", "Hafenstr. 12", "66111", "Saarbrücken", 49.2360, 6.9880},
    {"Kulturzentrum Schlachthof", "Findorffstr. 51", "28215", "Bremen", 53.0870, 8.8060},
    {"Jazzkeller Unterfahrt", "Einsteinstr. 42", "81675", "München", 48.1360, 11.6030},
    {"Messe Erfurt, Halle 1", "Gothaer Str. 34", "99094", "Erfurt", 50.9800, 10.9680},
};

// Builds a list row from a table entry and its index i. The remainders spread the cases over the
// rows without random numbers, so they stay the same from run to run. For i = 5 that gives 1
// contact (5 % 4), 3 photos and 2 plans (5 is divisible by 5) and 5 projects (35 % 6).
// demoVenueDetail later reads the contact, photo and plan counts to make that many entries.
JsonObjekt demoVenueRoh(qint64 id, const DemoVenue &v, int i)
{
    // The phone number is computed too: i = 2 gives +49 214 48262. The counts for contacts, photos
    // and plans must stay whole numbers from zero up, as demoVenueDetail uses them as loop limits.
    JsonObjekt roh{{"id", id},
                   {"name", v.name},
                   {"street", v.strasse},
                   {"zip", v.plz},
                   {"city", v.ort},
                   {"country", "DE"},
                   {"phone", QStringLiteral("+49 %1 %2").arg(200 + i * 7).arg(48000 + i * 131)},
                   {"access_info", i % 3 == 0 ? "Anlieferung über den Hof, Tor 2. Ladezeiten 7–10 Uhr." : ""},
                   {"site_info", i % 4 == 0 ? "Schlüssel beim Hausmeister; Parken nur auf dem Gelände." : ""},
                   {"kontakte", i % 4},
                   {"fotos", i % 5 == 0 ? 3 : i % 3},
                   {"plaene", i % 5 == 0 ? 2 : i % 2},
                   {"projekte", (i * 7) % 6}};
    // A latitude of 0 in the table means no position. The keys lat and lng are then left out
    // rather than sent as 0, because the ohne_position filter and the map links in demoVenueDetail
    // test lat for null, and a 0 would count as a real position.
    if (v.lat != 0) {
        roh.setze(QStringLiteral("lat"), v.lat);
        roh.setze(QStringLiteral("lng"), v.lng);
        // The day is 1 + i % 28, so it stays between 1 and 28 and fits November, and it is padded
        // to two digits to keep the timestamp well formed: i = 3 gives 2025-11-04, and i = 28
        // starts again at 01.
        roh.setze(QStringLiteral("geo_at"), QStringLiteral("2025-11-%1T08:15:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
    } else {
        // Both kinds of missing position occur: an odd index reports a search that found nothing
        // (1046 and 1054), an even one leaves the status empty (1015, 1027, 1061 and 1065).
        roh.setze(QStringLiteral("geo_status"), i % 2 ? "nicht_gefunden" : "");
    }
    // Two venues are no longer offered: one of them also without a position.
    const bool stillgelegt = id == 1033 || id == 1061;
    // The flag is tied to the id and so to the table order: 1033 is index 32, Halle 45, which has
    // a position, and 1061 is index 60, Reithalle Dresden, which has none. A row inserted before
    // them would deactivate other venues.
    roh.setze(QStringLiteral("is_active"), !stillgelegt);
    return roh;
}

// Makes a fresh data set on every call, so changes made through one set don't reach another. Ids
// run from 1001 in table order, which puts the seventy rows at 1001 to 1070; details, files and
// map versions start empty.
std::shared_ptr<DemoVenueDaten> demoVenueDaten()
{
    auto daten = std::make_shared<DemoVenueDaten>();
    int i = 0;
    for (const DemoVenue &v : demoVenueOrte) {
        daten->venues.append(demoVenueRoh(1001 + i, v, i));
        ++i;
    }
    return daten;
}

QString demoVenueText(const JsonObjekt &roh, const char *schluessel)
{
    return roh[schluessel].alsText();
}

// Every word of the search must occur in at least one of the four fields, but different words may
// be found in different fields. "leipzig lindenau" matches Kulturspeicher Lindenau through city
// and name, but not Rathaus-Festsaal, whose town is Lindenau and which has no Leipzig in any
// field. A search without words matches every row.
bool demoVenuePasst(const JsonObjekt &roh, const QString &suche)
{
    for (const QString &wort : suche.split(u' ', Qt::SkipEmptyParts)) {
        bool da = false;
        for (const char *feld : {"name", "city", "street", "zip"})
            da = da || demoVenueText(roh, feld).contains(wort, Qt::CaseInsensitive);
        if (!da)
            return false;
    }
    return true;
}

} // namespace

// Turns the counts of a row into entries whose ids follow from the venue's id. Venue 1006 has 1
// contact, 10060, photos 100600 to 100602 and plans 100650 and 100651. It only reads the row and
// stores nothing, so keeping a detail that is to be changed is up to the caller.
JsonObjekt demoVenueDetail(const JsonObjekt &roh)
{
    const qint64 id = roh["id"].toInt();
    JsonListe kontakte;
    const qint64 anzahl = roh["kontakte"].toInt();
    // Names and roles are paired by position and picked with k % 3, so both arrays need three
    // entries each; a higher contact count would repeat the people under new ids.
    const char *namen[] = {"Ole Brandt", "Miriam Keller", "Jens Hartmann"};
    const char *rollen[] = {"Haustechnik", "Veranstaltungsbüro", "Hausmeister"};
    // Ten ids are reserved per venue, so an eleventh contact would take the first id of the next
    // venue. Only the first contact is marked as crew, which gives the page both cases as soon as
    // a venue has two contacts.
    for (qint64 k = 0; k < anzahl; ++k)
        kontakte.append(JsonObjekt{{"id", id * 10 + k},
                                   {"name", namen[k % 3]},
                                   {"rolle", rollen[k % 3]},
                                   {"telefon", QStringLiteral("+49 170 55501%1").arg(k)},
                                   {"email", QStringLiteral("kontakt%1@example.org").arg(k)},
                                   {"crew", k == 0}});
    JsonListe dateien;
    // Photos take the ids from id * 100 on and plans those from id * 100 + 50 on. The two ranges
    // stay apart up to 50 photos, and the table's venues end at 107051, well below the 990001
    // where naechsteDatei starts.
    for (qint64 f = 0; f < roh["fotos"].toInt(); ++f)
        dateien.append(JsonObjekt{{"id", id * 100 + f}, {"art", "foto"}, {"name", QStringLiteral("saal-%1.jpg").arg(f + 1)},
                                  {"typ", "jpg"}, {"bytes", 845000 + f * 1000}});
    // The first plan is the floor plan and any further one a rigging plan, so a venue with a
    // single plan has only the floor plan.
    for (qint64 p = 0; p < roh["plaene"].toInt(); ++p)
        dateien.append(JsonObjekt{{"id", id * 100 + 50 + p}, {"art", p ? "rigging" : "grundriss"},
                                  {"titel", p ? "Riggingpunkte" : "Grundriss EG"}, {"typ", "pdf"}, {"bytes", 1240000}});
    JsonObjekt detail{{"venue", roh},
                      {"eigenschaften", JsonListe{JsonObjekt{{"name", "Ladezone"}, {"wert", "Tor 3, zwei Lkw gleichzeitig"}},
                                                  JsonObjekt{{"name", "Strom"}, {"wert", "CEE 63 A an der Bühne"}}}},
                      {"kontakte", kontakte},
                      {"dateien", dateien},
                      {"projekte", JsonListe{}}};
    // Both links depend on the position, so a venue without one has neither key, and a client has
    // to cope with their absence.
    if (!roh["lat"].isNull()) {
        detail.setze(QStringLiteral("karte_url"), QStringLiteral("/api/v1/venues/%1/karte?v=1").arg(id));
        detail.setze(QStringLiteral("osm_url"), QStringLiteral("https://www.openstreetmap.org/?mlat=%1&mlon=%2")
                                                    .arg(roh["lat"].alsText(), roh["lng"].alsText()));
    }
    return detail;
}

namespace {

// What the server's place search finds in its map data.
JsonWert demoOrtssuche(const QString &q)
{
    // The term is lowered once and matched as a part of the text, and the first branch that fits
    // wins: "Alte Oper Test" still returns the three hits, because the refusal is checked last.
    const QString suche = q.toLower();
    if (suche.contains(u"alte oper"))
        return JsonWert::objekt(
            {{"treffer",
              JsonListe{JsonObjekt{{"name", "Alte Oper"}, {"street", "Opernplatz 1"}, {"zip", "60313"},
                                   {"city", "Frankfurt am Main"}, {"country", "DE"}, {"country_name", "Deutschland"},
                                   {"phone", "+49 69 13400"}, {"lat", 50.11603}, {"lng", 8.67238},
                                   {"art", "Konzerthaus"}, {"zeile", "Opernplatz 1, 60313 Frankfurt am Main"}},
                        JsonObjekt{{"name", "Alte Oper Erfurt"}, {"street", "Theaterstr. 1"}, {"zip", "99084"},
                                   {"city", "Erfurt"}, {"country", "DE"}, {"country_name", "Deutschland"},
                                   {"lat", 50.97712}, {"lng", 11.02601}, {"art", "Theater"},
                                   {"zeile", "Theaterstr. 1, 99084 Erfurt"}},
                        JsonObjekt{{"name", "Alte Oper Wien"}, {"street", "Opernring 2"}, {"zip", "1010"},
                                   {"city", "Wien"}, {"country", "AT"}, {"country_name", "Österreich"},
                                   {"phone", "+43 1 514440"}, {"lat", 48.20313}, {"lng", 16.36905},
                                   {"art", "Veranstaltungsort"}, {"zeile", "Opernring 2, 1010 Wien"}}}},
             {"cache", false}});
    // This hit carries neither phone nor country_name, unlike the first one for "Alte Oper", so a
    // client also meets a result with gaps, here together with cache set to true.
    if (suche.contains(u"elbphilharmonie"))
        return JsonWert::objekt(
            {{"treffer", JsonListe{JsonObjekt{{"name", "Elbphilharmonie"}, {"street", "Platz der Deutschen Einheit 4"},
                                              {"zip", "20457"}, {"city", "Hamburg"}, {"country", "DE"},
                                              {"lat", 53.54130}, {"lng", 9.98413}, {"art", "Konzerthaus"},
                                              {"zeile", "Platz der Deutschen Einheit 4, 20457 Hamburg"}}}},
             {"cache", true}});
    // The refusal has no treffer key at all. It is sent through the same Antwort::json call as the
    // hits, so it differs from an empty result in the body, by ok being false and the message in
    // fehler.
    if (suche.contains(u"test"))
        return JsonWert::objekt({{"ok", false}, {"fehler", JsonListe{"Der Suchdienst nimmt gerade keine Anfragen an."}}});
    return JsonWert::objekt({{"treffer", JsonListe{}}});
}

void demoVenueRouten(FakeServer &server)
{
    // The handlers below capture this pointer by value. They run after this function has returned,
    // and their copies keep the data alive for as long as the handlers exist.
    auto daten = demoVenueDaten();
    using Antwort = FakeServer::Antwort;

    server.route("GET", "/api/v1/venues", [daten](const FakeServer::Anfrage &a) {
        // A missing parameter comes back as an empty string, which the lines below treat as no
        // search, switch off or first page. Percent escapes are decoded here, so an umlaut in the
        // search can match the rows.
        const auto wert = [&a](const char *name) { return a.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
        const QString suche = wert("q").trimmed();
        const bool inaktiv = wert("inaktiv") == u"1";
        const bool ohnePosition = wert("ohne_position") == u"1";
        // A page without a usable number becomes 1, and so do zero and negative numbers, which
        // would otherwise give a negative start index below. There is no limit upwards: page 9 of
        // 3 returns an empty list and still reports seite as 9.
        const qint64 seite = std::max<qint64>(1, parse::asInt(JsonWert(wert("seite"))).value_or(1));
        QList<JsonObjekt> treffer;
        for (const JsonObjekt &roh : daten->venues) {
            // inaktiv=1 adds the deactivated venues to the others instead of showing them alone.
            // The filters combine: on the untouched data ohne_position=1 finds 5 venues, and 6
            // with inaktiv=1, as Reithalle Dresden then joins them.
            if (!inaktiv && !roh["is_active"].toBool())
                continue;
            if (ohnePosition && !roh["lat"].isNull())
                continue;
            if (!suche.isEmpty() && !demoVenuePasst(roh, suche))
                continue;
            treffer.append(roh);
        }
        // Sorting has to come before the page is cut out, or each page would be sorted by itself.
        // It works on the copied hits, so the stored order stays. Names are compared by character
        // code and not by German rules, which puts Kühlhaus Berlin behind Kurhaus Baden-Baden.
        std::stable_sort(treffer.begin(), treffer.end(), [](const JsonObjekt &x, const JsonObjekt &y) {
            return x["name"].toText().toLower() < y["name"].toText().toLower();
        });
        // Division rounded up: the 68 active venues give (68 + 24) / 25 = 3 pages. No hits would
        // give 0, so the result is raised to 1 and an empty list still has a page.
        const qint64 seiten = std::max<qint64>(1, (treffer.size() + demoVenueSeite - 1) / demoVenueSeite);
        JsonListe venues;
        // The end is cut to the number of hits, since the last page is rarely full: page 3 of 68
        // hits runs from index 50 to 67 and holds 18 venues.
        for (qint64 i = (seite - 1) * demoVenueSeite; i < std::min<qint64>(treffer.size(), seite * demoVenueSeite); ++i)
            venues.append(treffer.at(i));
        return Antwort::json(JsonWert::objekt({{"venues", venues},
                                               {"gesamt", treffer.size()},
                                               {"seite", seite},
                                               {"seiten", seiten}})
                                 .alsJson());
    });

    server.route("GET", "/api/v1/venues/laender", [](const FakeServer::Anfrage &) {
        // The countries are sent in the order of this table, which is not alphabetical; Germany
        // comes first.
        static const std::pair<const char *, const char *> demoLaender[] = {
            {"DE", "Deutschland"}, {"AT", "Österreich"}, {"CH", "Schweiz"}, {"NL", "Niederlande"},
            {"BE", "Belgien"},     {"FR", "Frankreich"}, {"LU", "Luxemburg"}, {"DK", "Dänemark"},
            {"PL", "Polen"},       {"CZ", "Tschechien"}};
        JsonListe laender;
        for (const auto &[code, name] : demoLaender)
            laender.append(JsonObjekt{{"code", code}, {"name", name}});
        return Antwort::json(JsonWert::objekt({{"laender", laender}}).alsJson());
    });

    server.route("GET", "/api/v1/venues/optionen", [daten](const FakeServer::Anfrage &a) {
        const QString suche = a.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        // Caps the choices of one answer. Without a search the 68 active venues exceed it, so the
        // untouched data already shows the shortened case. The rows keep their stored order here,
        // unlike in the list, so the first 40 matches are not the first 40 by name.
        constexpr qsizetype hoechstens = 40;
        JsonListe venues;
        bool gekuerzt = false;
        for (const JsonObjekt &roh : daten->venues) {
            if (!roh["is_active"].toBool() || (!suche.isEmpty() && !demoVenuePasst(roh, suche)))
                continue;
            // The check stands after the filter and before the append, so gekuerzt is set only
            // when a 41st match really turns up; exactly 40 matches count as complete.
            if (venues.size() == hoechstens) {
                gekuerzt = true;
                break;
            }
            venues.append(roh);
        }
        return Antwort::json(JsonWert::objekt({{"venues", venues}, {"venues_gekuerzt", gekuerzt}}).alsJson());
    });

    // The server's duplicate check: the same first word of the name in the same town, or the
    // same street with the same zip.
    server.route("POST", "/api/v1/venues/aehnliche", [daten](const FakeServer::Anfrage &a) {
        const JsonWert koerper = JsonWert::ausJson(a.body);
        const QString name = koerper["name"].toText().toLower();
        const QString ort = koerper["city"].toText().toLower();
        const QString strasse = koerper["street"].toText().toLower();
        const QString plz = koerper["zip"].toText();
        // Takes the text before the first whitespace: "stadthalle bonn" gives "stadthalle". A name
        // that begins with a space gives an empty word, and the length test below then rules out a
        // match by name.
        const QString wort = name.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        JsonListe aehnlich;
        for (const JsonObjekt &roh : daten->venues) {
            // Without a town in the request the town does not restrict anything, so a form with
            // only a name filled in still gets suggestions.
            const bool gleicherOrt = ort.isEmpty() || roh["city"].toText().toLower() == ort;
            // The word may stand anywhere in the stored name: "Lindenau" with the town Leipzig
            // finds Kulturspeicher, Glashaus and Bürgerhaus Lindenau. At least three characters
            // are needed, because an empty word is contained in every name and a short one in far
            // too many.
            const bool gleicherName = wort.size() >= 3 && roh["name"].toText().toLower().contains(wort) && gleicherOrt;
            // The street has to match in full apart from upper and lower case, and the zip tells
            // equal streets apart: Berliner Platz 1 is both the Liederhalle in 70174 and the
            // Kongresshaus in 96450. An empty street never counts as equal.
            const bool gleicheAnschrift = !strasse.isEmpty() && roh["street"].toText().toLower() == strasse
                                          && roh["zip"].toText() == plz;
            // At most five venues are returned, the first ones in stored order. "Stadthalle"
            // without a town fits six, so Stadthalle Chemnitz drops out. Deactivated venues are
            // included and marked by status, so a client can tell that the place already exists
            // but is no longer offered.
            if ((gleicherName || gleicheAnschrift) && aehnlich.size() < 5)
                aehnlich.append(JsonObjekt{{"id", roh["id"]},
                                           {"name", roh["name"]},
                                           {"street", roh["street"]},
                                           {"zip", roh["zip"]},
                                           {"city", roh["city"]},
                                           {"status", roh["is_active"].toBool() ? "aktiv" : "stillgelegt"}});
        }
        return Antwort::json(JsonWert::objekt({{"aehnlich", aehnlich}}).alsJson());
    });

    server.route("POST", "/api/v1/venues/suche", [](const FakeServer::Anfrage &a) {
        return Antwort::json(demoOrtssuche(JsonWert::ausJson(a.body)["q"].toText()).alsJson());
    });

    // Both calls receive the same data as the handlers above. With a set of their own, their
    // changes would never show in the list, the options or the duplicate check.
    demoVenueSeitenRouten(server, daten);
    demoProjektVenuenRouten(server, daten);
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoVenueRouten)

} // namespace quorvel::test
