// The demo firm's dashboard on the demo server's today: the greeting for Lena Berg, eight
// projects in the three groups with the numbers, names and customers of the project list,
// twelve months of history, the figures, the next dates, the crew of the next weeks with open
// places, six unanswered sub-hire requests, two shortages, defective units and stock hints. Two
// switches for the demo walk and for trying the page by hand: QUORVEL_DEMO_UEBERSICHT=leer
// answers without projects, QUORVEL_DEMO_UEBERSICHT=fehler with a 500.
#include "demo_projekte.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QDate>

namespace quorvel::test {

namespace {

QString demoUebersichtTag(int tage)
{
    return QDate::currentDate().addDays(tage).toString(Qt::ISODate);
}

// Number, name, customer, status and place as the project list has them; the dashboard adds
// its group, the days around today and how far the preparation is.
JsonWert demoUebersichtProjekt(qint64 id, const char *gruppe, int von, int bis, int prozent, JsonListe offen)
{
    const DemoProjektKopf p = demoProjektKopf(id).value_or(DemoProjektKopf{.id = id});
    return JsonWert::objekt({{QStringLiteral("id"), id},
                             {QStringLiteral("number"), p.nummer},
                             {QStringLiteral("name"), p.name},
                             {QStringLiteral("kunde"), p.firma},
                             {QStringLiteral("status"), p.status},
                             {QStringLiteral("gruppe"), gruppe},
                             {QStringLiteral("von"), demoUebersichtTag(von)},
                             {QStringLiteral("bis"), demoUebersichtTag(bis)},
                             {QStringLiteral("ort"), p.ort},
                             {QStringLiteral("stand"),
                              JsonWert::objekt({{QStringLiteral("prozent"), prozent},
                                                {QStringLiteral("offen"), JsonWert(std::move(offen))}})}});
}

QString demoUebersichtName(qint64 id)
{
    return demoProjektKopf(id).value_or(DemoProjektKopf{}).name;
}

JsonWert demoUebersichtProjekte()
{
    return JsonListe{
        demoUebersichtProjekt(1043, "laufend", -1, 2, 100, {}),
        demoUebersichtProjekt(1011, "laufend", 0, 1, 92, {"Zeiten"}),
        demoUebersichtProjekt(1009, "laufend", -3, 4, 85, {"Personal"}),
        demoUebersichtProjekt(1014, "vorbereitung", 5, 7, 74, {"Dokument", "Zumietung"}),
        demoUebersichtProjekt(1015, "vorbereitung", 9, 10, 45, {"Positionen", "Personal", "Zumietung"}),
        demoUebersichtProjekt(1016, "vorbereitung", 16, 18, 20, {"Positionen", "Dokument", "Personal"}),
        demoUebersichtProjekt(1006, "fertig", -9, -7, 100, {}),
        demoUebersichtProjekt(1004, "fertig", -14, -13, 100, {}),
    };
}

JsonWert demoUebersichtVerlauf()
{
    static const char *const monate[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                         "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    static const int anzahl[] = {6, 8, 7, 11, 9, 12, 14, 10, 13, 9, 15, 12};
    JsonListe verlauf;
    const QDate heute = QDate::currentDate();
    for (int i = 11; i >= 0; --i) {
        const QDate monat = heute.addMonths(-i);
        verlauf.append(JsonWert::objekt(
            {{QStringLiteral("label"), QString::fromUtf8(monate[monat.month() - 1])},
             {QStringLiteral("anzahl"), anzahl[monat.month() - 1]}}));
    }
    return verlauf;
}

JsonWert demoUebersichtCrew()
{
    const auto zeile = [](const char *name, bool offen, const char *funktion, const char *gewerk, qint64 pid,
                          int von, int bis) {
        return JsonWert::objekt({{QStringLiteral("name"), name},
                                 {QStringLiteral("offen"), offen},
                                 {QStringLiteral("funktion"), funktion},
                                 {QStringLiteral("gewerk"), gewerk},
                                 {QStringLiteral("projekt"), demoUebersichtName(pid)},
                                 {QStringLiteral("pid"), pid},
                                 {QStringLiteral("von"), demoUebersichtTag(von)},
                                 {QStringLiteral("bis"), demoUebersichtTag(bis)}});
    };
    return JsonListe{
        zeile("Tobias Reuter", false, "FOH", "Ton", 1043, -1, 2),
        zeile("Mira Vogt", false, "Lichtoperatorin", "Licht", 1043, -1, 2),
        zeile("", true, "Bühnenhelfer", "Bühne", 1014, 5, 7),
        zeile("Jonas Albrecht", false, "Projektleitung", "", 1011, 0, 1),
        zeile("", true, "Monitor", "Ton", 1015, 9, 10),
    };
}

JsonWert demoUebersichtZumietungen()
{
    JsonListe anfragen;
    const char *const positionen[] = {"Line-Array Top", "Subwoofer 2×18\"", "LED-Wand 3,9 mm (m²)",
                                      "Moving Head Spot 350", "Biertischgarnitur", "Funkstrecke"};
    const char *const lieferanten[] = {"Verleih Nord", "Bühnenwerk Süd", "LED-Pool Hamburg",
                                       "Verleih Nord", "Festbedarf Weber", "Funkhaus Mitte"};
    const qint64 projekte[] = {1043, 1043, 1015, 1015, 1016, 1014};
    for (int i = 0; i < 6; ++i) {
        anfragen.append(JsonWert::objekt({{QStringLiteral("pid"), projekte[i]},
                                          {QStringLiteral("position"), positionen[i]},
                                          {QStringLiteral("lieferant"), lieferanten[i]},
                                          {QStringLiteral("number"), QStringLiteral("ZM-%1").arg(2040 + i)},
                                          {QStringLiteral("requested_at"), demoUebersichtTag(-i) + "T09:30:00"}}));
    }
    return anfragen;
}

JsonWert demoUebersicht(bool mitProjekten)
{
    const QDate heute = QDate::currentDate();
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
        {QStringLiteral("verlauf"), demoUebersichtVerlauf()},
        {QStringLiteral("material"),
         JsonWert::objekt({{QStringLiteral("prozent"), 78},
                           {QStringLiteral("frei"), 1412},
                           {QStringLiteral("gesamt"), 1810},
                           {QStringLiteral("knapp"),
                            JsonListe{JsonWert::objekt({{QStringLiteral("id"), 3101},
                                                        {QStringLiteral("name"), "Line-Array Top"},
                                                        {QStringLiteral("frei"), 0},
                                                        {QStringLiteral("bestand"), 12},
                                                        {QStringLiteral("anteil"), 0}}),
                                      JsonWert::objekt({{QStringLiteral("id"), 3102},
                                                        {QStringLiteral("name"), "Subwoofer 2×18\""},
                                                        {QStringLiteral("frei"), 2},
                                                        {QStringLiteral("bestand"), 8},
                                                        {QStringLiteral("anteil"), 25}}),
                                      JsonWert::objekt({{QStringLiteral("id"), 3110},
                                                        {QStringLiteral("name"), "Funkstrecke"},
                                                        {QStringLiteral("frei"), 6},
                                                        {QStringLiteral("bestand"), 10},
                                                        {QStringLiteral("anteil"), 60}})}}})},
        {QStringLiteral("termine"),
         JsonListe{JsonWert::objekt({{QStringLiteral("tag"), demoUebersichtTag(2)},
                                     {QStringLiteral("was"), "Abbau Königsplatz"},
                                     {QStringLiteral("art"), "Projekt"},
                                     {QStringLiteral("projekt"), demoUebersichtName(1043)},
                                     {QStringLiteral("id"), 1043}}),
                   JsonWert::objekt({{QStringLiteral("tag"), demoUebersichtTag(5)},
                                     {QStringLiteral("was"), "Aufbau Kongresshalle"},
                                     {QStringLiteral("art"), "Aufbau"},
                                     {QStringLiteral("projekt"), demoUebersichtName(1014)},
                                     {QStringLiteral("id"), 1014}})}},
        {QStringLiteral("projekte"), mitProjekten ? demoUebersichtProjekte() : JsonWert(JsonListe{})},
        {QStringLiteral("crew"), demoUebersichtCrew()},
        {QStringLiteral("zumietungen"), demoUebersichtZumietungen()},
        {QStringLiteral("engpaesse"),
         JsonListe{JsonWert::objekt({{QStringLiteral("item_id"), 3101},
                                     {QStringLiteral("name"), "Line-Array Top"},
                                     {QStringLiteral("project"), demoUebersichtName(1015)},
                                     {QStringLiteral("project_id"), 1015},
                                     {QStringLiteral("needed"), 16},
                                     {QStringLiteral("free"), 12},
                                     {QStringLiteral("short"), 4},
                                     {QStringLiteral("worst_day"), demoUebersichtTag(9)}}),
                   JsonWert::objekt({{QStringLiteral("item_id"), 3102},
                                     {QStringLiteral("name"), "Subwoofer 2×18\""},
                                     {QStringLiteral("project"), demoUebersichtName(1016)},
                                     {QStringLiteral("project_id"), 1016},
                                     {QStringLiteral("needed"), 8},
                                     {QStringLiteral("free"), 6},
                                     {QStringLiteral("short"), 2},
                                     {QStringLiteral("worst_day"), demoUebersichtTag(16)}})}},
        {QStringLiteral("defekte"),
         JsonListe{JsonWert::objekt({{QStringLiteral("item_id"), 3120},
                                     {QStringLiteral("label"), "Moving Head Spot 350"},
                                     {QStringLiteral("status"), "In Wartung"},
                                     {QStringLiteral("serial"), "MH-350-0112"}}),
                   JsonWert::objekt({{QStringLiteral("item_id"), 3110},
                                     {QStringLiteral("item_name"), "Funkstrecke"},
                                     {QStringLiteral("status"), "Defekt"},
                                     {QStringLiteral("serial"), ""}})}},
        {QStringLiteral("lager_hinweise"),
         JsonWert::objekt({{QStringLiteral("knapp"),
                            JsonListe{JsonWert::objekt({{QStringLiteral("id"), 3201},
                                                        {QStringLiteral("name"), "Gaffa-Tape schwarz"},
                                                        {QStringLiteral("ist"), 0},
                                                        {QStringLiteral("min"), 24}}),
                                      JsonWert::objekt({{QStringLiteral("id"), 3202},
                                                        {QStringLiteral("name"), "Batterien AA"},
                                                        {QStringLiteral("ist"), 30},
                                                        {QStringLiteral("min"), 80}})}},
                           {QStringLiteral("pruefung"),
                            JsonListe{JsonWert::objekt({{QStringLiteral("item_id"), 3130},
                                                        {QStringLiteral("name"), "Kettenzug 500 kg"},
                                                        {QStringLiteral("serial"), "KZ-500-07"},
                                                        {QStringLiteral("datum"), demoUebersichtTag(-3)},
                                                        {QStringLiteral("ueberfaellig"), true}})}}})},
        {QStringLiteral("benutzer"), "Lena Berg"},
        {QStringLiteral("heute"), heute.toString(Qt::ISODate)},
    });
}

void demoUebersichtRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/uebersicht", [](const FakeServer::Anfrage &) {
        const QByteArray schalter = qgetenv("QUORVEL_DEMO_UEBERSICHT");
        if (schalter == "fehler")
            return FakeServer::Antwort::fehler(500, QStringLiteral("server_error"));
        return FakeServer::Antwort::json(demoUebersicht(schalter != "leer").alsJson());
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoUebersichtRouten)

} // namespace quorvel::test
