// The import of the demo: the settings' import page with two past runs (one undone), a file
// with two sheets and grouped fields, a fetch from "Rentman" whose fields are fixed (the token
// "falsch" is refused), a check that lists 150 of 900 rows, a run that brings article images,
// an undo that leaves three entries in place, and the images loaded in portions of four with a
// failure now and then. The demo never talks to Rentman.
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <memory>

namespace quorvel::test {

namespace {

// Open images of run 12 at the start, and the fallback total in demoBilderPortion. The hint in
// rentmanUebersicht spells out the same 18 as text, so both have to change together.
constexpr int demoBilderJeLauf = 18;
// Upper limit for one request. Run 12 with its 18 images takes five requests: 4, 4, 4, 4 and 2.
constexpr int demoBilderJePortion = 4;
// Long enough to watch the progress grow.
constexpr int demoBilderDauerMs = 450;
// A check reads every row: the busy strip shows for a moment.
constexpr int demoPruefDauerMs = 700;
// Total for the materials sheet. pruefung also uses it for any kennung other than the Rentman one,
// so its fixed counts must fit into this number.
constexpr int demoDateiZeilen = 900;
// The hint in rentmanUebersicht repeats this number as text.
constexpr int demoRentmanZeilen = 642;
// Length of the row list in a check. The total goes out separately as zeilen_gesamt, which lets
// the client show that the list is cut off.
constexpr int demoGelistet = 150;
// Must differ from the ids in DemoImport::laeufe (12 and 9): the ausfuehren route takes an entry
// with this id as the sign that the run is already recorded.
constexpr qint64 demoNeuerLauf = 13;
// Sent with the result of a run and also stored as the open images of run 13, so both places
// agree. It gives two portions of four.
constexpr int demoNeueBilder = 8;

// Taken by index modulo the list's size, so names can be added or removed as long as one remains.
const QStringList demoBilderArtikel{
    QStringLiteral("Moving Head Spot 350"), QStringLiteral("LED-Par 18×10 W"),  QStringLiteral("Nebelmaschine 1500 W"),
    QStringLiteral("Traverse 3 m Dreipunkt"), QStringLiteral("Funkmikrofon-Set"), QStringLiteral("Mischpult 32 Kanäle"),
};

// Filled by position in DemoImport and in the ausfuehren route. A new or moved field needs both
// places adapted; swapping two fields of the same type would compile and silently exchange their
// values.
struct DemoLauf
{
    qint64 id;
    QString ziel;
    QString zielLabel;
    QString name;
    int angelegt;
    int geaendert;
    QString wann;
    // Day of the undo. While it is empty the run can still be undone: laufJson derives
    // zuruecknehmbar from it and demoZurueck refuses a run that has it set.
    std::optional<QString> zurueck;
    std::optional<QString> notiz;
    // What laufJson reports. demoBilderPortion writes the remaining count back here after each
    // portion.
    int bilderOffen;
    QString benutzer;
};

// The state that the route handlers share. Changes made by a run, an undo or an image portion show
// up in the next list of runs.
struct DemoImport
{
    // Newest first; the ausfuehren route keeps this order by prepending its entry.
    QList<DemoLauf> laeufe{
        {12, QStringLiteral("material"), QStringLiteral("Technik"), QStringLiteral("Technik-Export Rentman.xlsx"), 184,
         12, demoVerlegt(u"2026-02-24 14:05:00"), std::nullopt, std::nullopt, demoBilderJeLauf,
         QStringLiteral("Jonas Berg")},
        {9, QStringLiteral("kunden"), QStringLiteral("Kunden und Lieferanten"), QStringLiteral("Kunden 2025.csv"), 312, 0,
         demoVerlegt(u"2025-12-29 09:30:00"), demoVerlegt(u"2025-12-30"),
         QStringLiteral("Zurückgenommen von Jonas Berg: die falsche Datei."), 0, QStringLiteral("Jonas Berg")},
    };
    QHash<qint64, int> bilderOffen; // per run; a run not yet asked has its images open
    // Counts the image requests of all runs together, not per run. Its parity decides which
    // portion reports a failure.
    int portionen = 0;
};

// Builds an object of code to label. The text goes through fromUtf8 because the labels contain
// umlauts.
JsonWert textMap(std::initializer_list<std::pair<const char *, const char *>> paare)
{
    JsonObjekt objekt;
    for (const auto &[code, label] : paare)
        objekt.setze(QString::fromUtf8(code), JsonWert(QString::fromUtf8(label)));
    return JsonWert(std::move(objekt));
}

JsonWert demoZiele()
{
    return textMap({{"material", "Technik"}, {"kunden", "Kunden und Lieferanten"}, {"crew", "Freelancer"}});
}

// The codes come back as "modus" in a check or a run. pruefung compares with "alle" and treats any
// other value as "neu", so renaming that code here needs the same change there.
JsonWert demoModi()
{
    return textMap({{"neu", "Nur neue Einträge anlegen"}, {"alle", "Neue anlegen, vorhandene aktualisieren"}});
}

// The zuruecknehmbar flag is computed rather than stored, so it cannot disagree with undone_at.
// The source is fixed to "datei" for each run.
JsonWert laufJson(const DemoLauf &l)
{
    return JsonWert::objekt({{QStringLiteral("id"), l.id},
                             {QStringLiteral("ziel"), l.ziel},
                             {QStringLiteral("ziel_label"), l.zielLabel},
                             {QStringLiteral("quelle"), QStringLiteral("datei")},
                             {QStringLiteral("name"), l.name},
                             {QStringLiteral("angelegt"), l.angelegt},
                             {QStringLiteral("geaendert"), l.geaendert},
                             {QStringLiteral("created_at"), l.wann},
                             {QStringLiteral("undone_at"), JsonWert(l.zurueck)},
                             {QStringLiteral("zuruecknehmbar"), !l.zurueck.has_value()},
                             {QStringLiteral("bilder_offen"), l.bilderOffen},
                             {QStringLiteral("benutzer"), l.benutzer},
                             {QStringLiteral("undo_note"), JsonWert(l.notiz)}});
}

// Builds the list from the current state on each call, so an answer that should show a change must
// call it after making that change.
JsonWert laeufeJson(const DemoImport &stand)
{
    JsonListe laeufe;
    for (const DemoLauf &l : stand.laeufe)
        laeufe.append(laufJson(l));
    return JsonWert(std::move(laeufe));
}

// Without a help text the key "hilfe" is still present, holding a default-constructed JsonWert.
// The nullptr test is needed because the text is otherwise converted to a QString.
JsonWert feld(const char *key, const char *label, const char *gruppe, bool pflicht = false, const char *hilfe = nullptr)
{
    return JsonWert::objekt({{QStringLiteral("feld"), key},
                             {QStringLiteral("label"), QString::fromUtf8(label)},
                             {QStringLiteral("gruppe"), QString::fromUtf8(gruppe)},
                             {QStringLiteral("pflicht"), pflicht},
                             {QStringLiteral("hilfe"), hilfe ? JsonWert(QString::fromUtf8(hilfe)) : JsonWert()}});
}

// Shared by the file and the Rentman overview. The keys must match those in their zuordnung lists,
// and fields of one group stand next to each other. Only "name" is mandatory.
JsonWert technikFelder()
{
    return JsonWert::liste({feld("nummer", "Artikelnummer", "Stammdaten", false,
                                 "Ohne Nummer erkennt Quorvel den Artikel am Namen."),
                            feld("name", "Bezeichnung", "Stammdaten", true),
                            feld("kategorie", "Kategorie", "Stammdaten", false, "Fehlende Kategorien legt der Import an."),
                            feld("hersteller", "Hersteller", "Stammdaten"),
                            feld("preis", "Tagesmiete", "Preise und Bestand"),
                            feld("bestand", "Bestand", "Preise und Bestand"),
                            feld("gewicht", "Gewicht (kg)", "Technische Daten"),
                            feld("seriennummern", "Seriennummern", "Technische Daten", false,
                                 "Mehrere Nummern durch Komma getrennt."),
                            feld("notiz", "Notiz", "Sonstiges")});
}

// A nullptr cell becomes a default JsonWert instead of being dropped, so later cells keep their
// column. It differs from "", which is sent as an empty string.
JsonWert zeile(std::initializer_list<const char *> zellen)
{
    JsonListe liste;
    for (const char *z : zellen)
        liste.append(z ? JsonWert(QString::fromUtf8(z)) : JsonWert());
    return JsonWert(std::move(liste));
}

// Maps a field key to a zero-based column. A field without a column keeps its key with a default
// JsonWert. On the materials sheet {"preis", 4} points at the fifth heading, "Tagesmiete (€)".
JsonWert zuordnung(std::initializer_list<std::pair<const char *, std::optional<int>>> paare)
{
    JsonObjekt objekt;
    for (const auto &[key, spalte] : paare)
        objekt.setze(QString::fromUtf8(key), spalte ? JsonWert(*spalte) : JsonWert());
    return JsonWert(std::move(objekt));
}

// The overview of an uploaded file: the sheet of materials, or (sheet 1) that of serial numbers.
JsonWert dateiUebersicht(const QString &name, qint64 blatt)
{
    // Only 1 selects the serial numbers; any other number gets the materials, while the answer
    // returns the number as it was passed in.
    const bool serien = blatt == 1;
    // The header, the sample rows and the column numbers of the mapping belong together: four
    // columns for serial numbers, nine for materials. Inserting a column means shifting all three.
    const JsonWert kopf = serien ? zeile({"Artikelnummer", "Bezeichnung", "Seriennummer", "Kaufdatum"})
                                 : zeile({"Artikelnummer", "Bezeichnung", "Kategorie", "Hersteller", "Tagesmiete (€)",
                                          "Bestand", "Gewicht", "Seriennummern", "Bemerkung intern"});
    // The two material rows cover different cases: the first has an empty article number, no
    // serial numbers and a very long remark, the second has two serial numbers in one cell and no
    // remark.
    const JsonWert beispiel = serien
        ? JsonWert::liste({zeile({"MH-350", "Moving Head Spot 350", "SN-22871", "2023-04-12"})})
        : JsonWert::liste(
              {zeile({"", "Moving Head Spot 350", "Licht › Moving Heads", "Robe", "85,00", "12", "24,5", nullptr,
                      "Zwei Geräte mit neuem Leuchtmittel, beim nächsten Check prüfen, ob die Lüfter leiser laufen "
                      "als vorher."}),
               zeile({"LP-1810", "LED-Par 18×10 W", "Licht › Scheinwerfer", "Cameo", "12,00", "48", "3,1",
                      "P1810-001, P1810-002", nullptr})});
    // For materials, columns 0 to 7 are mapped and column 8, "Bemerkung intern", stays free, which
    // is what the first hint says. "notiz" therefore has no column. On the serial sheet only the
    // first three columns have a field.
    const JsonWert vorschlag = serien
        ? zuordnung({{"nummer", 0}, {"name", 1}, {"seriennummern", 2}, {"kategorie", std::nullopt},
                     {"hersteller", std::nullopt}, {"preis", std::nullopt}, {"bestand", std::nullopt},
                     {"gewicht", std::nullopt}, {"notiz", std::nullopt}})
        : zuordnung({{"nummer", 0}, {"name", 1}, {"kategorie", 2}, {"hersteller", 3}, {"preis", 4}, {"bestand", 5},
                     {"gewicht", 6}, {"seriennummern", 7}, {"notiz", std::nullopt}});
    // The kennung is the same for each upload. It must stay different from the one in
    // rentmanUebersicht, because pruefung tells the two sources apart by it.
    return JsonWert::objekt(
        {{QStringLiteral("kennung"), QStringLiteral("d7f3a1")},
         {QStringLiteral("ziel"), QStringLiteral("material")},
         {QStringLiteral("ziel_label"), QStringLiteral("Technik")},
         {QStringLiteral("quelle"), QStringLiteral("datei")},
         {QStringLiteral("name"), name},
         {QStringLiteral("kopf"), kopf},
         {QStringLiteral("zeilen"), serien ? 1240 : demoDateiZeilen},
         {QStringLiteral("blaetter"), JsonWert::liste({QStringLiteral("Materialien"), QStringLiteral("Seriennummern")})},
         {QStringLiteral("blatt"), blatt},
         {QStringLiteral("fest"), false},
         {QStringLiteral("zuordnung"), vorschlag},
         {QStringLiteral("felder"), technikFelder()},
         {QStringLiteral("beispiel"), beispiel},
         {QStringLiteral("modi"), demoModi()},
         {QStringLiteral("hinweise"),
          JsonWert::liste({QStringLiteral("Die Spalte «Bemerkung intern» hat Quorvel keinem Feld zugeordnet."),
                           QStringLiteral("12 Zeilen ohne Bezeichnung werden übersprungen.")})}});
}

// Unlike the file overview it sends no header, sheets or sample rows, and "fest" is true. The
// kennung "r81c2" is compared literally in pruefung; if only one of the two changed, the check
// would count 900 rows instead of 642.
JsonWert rentmanUebersicht()
{
    return JsonWert::objekt(
        {{QStringLiteral("kennung"), QStringLiteral("r81c2")},
         {QStringLiteral("ziel"), QStringLiteral("material")},
         {QStringLiteral("ziel_label"), QStringLiteral("Technik")},
         {QStringLiteral("quelle"), QStringLiteral("rentman")},
         {QStringLiteral("name"), QStringLiteral("Rentman: Materialien")},
         {QStringLiteral("zeilen"), demoRentmanZeilen},
         {QStringLiteral("fest"), true},
         {QStringLiteral("zuordnung"),
          zuordnung({{"nummer", 0}, {"name", 1}, {"kategorie", 2}, {"hersteller", 3}, {"preis", 4}, {"bestand", 5},
                     {"gewicht", 6}, {"seriennummern", 7}, {"notiz", std::nullopt}})},
         {QStringLiteral("felder"), technikFelder()},
         {QStringLiteral("modi"), demoModi()},
         {QStringLiteral("hinweise"),
          JsonWert::liste({QStringLiteral("Rentman liefert 642 Materialien; 18 davon haben ein Bild.")})}});
}

// The rows of a check: what happens to each of the first 150, and the counts of all.
JsonWert pruefung(const QString &kennung, const QString &modus, bool lauf)
{
    // Decides whether existing entries count as changed or as unchanged, both in the totals and in
    // the listed rows.
    const bool alle = modus == QLatin1String("alle");
    const int gesamt = kennung == QLatin1String("r81c2") ? demoRentmanZeilen : demoDateiZeilen;
    const int fehler = 12;
    const int uebersprungen = 35;
    // The 241 existing entries are split in mode "alle" into 98 unchanged and 143 changed. The sum
    // stays the same, so the number of new entries does not depend on the mode.
    const int gleich = alle ? 98 : 241;
    const int geaendert = alle ? 143 : 0;
    // The remainder, so the five counts always add up to the total. For the file that is 900 - 12
    // - 35 - 241 = 612, for Rentman 642 - 288 = 354. A total below 288 would make it negative.
    const int neu = gesamt - fehler - uebersprungen - gleich - geaendert;
    JsonListe zeilen;
    // The rows are generated from the index alone, so a repeated check gives the same list. The
    // counts above are set independently and are not tallied from these 150 rows.
    for (int i = 0; i < demoGelistet; ++i) {
        const QString artikel = demoBilderArtikel.at(i % demoBilderArtikel.size());
        QString aktion = QStringLiteral("neu");
        // Default details of a new entry. The error branch and the unchanged rows keep them;
        // skipped and changed rows replace them.
        JsonListe details{JsonWert(QStringLiteral("Kategorie Licht")), JsonWert(QStringLiteral("Tagesmiete 12,00 €"))};
        JsonListe hinweise;
        // The first matching branch wins, so the order matters. Index 48 fits both this test (48 %
        // 11 = 4) and the next (48 % 9 = 3) and is listed as an error.
        if (i % 11 == 4) {
            aktion = QStringLiteral("fehler");
            hinweise.append(JsonWert(QStringLiteral("Tagesmiete «zwölf» ist keine Zahl")));
        } else if (i % 9 == 3) {
            // Comes before the test for existing entries: index 12 also has 12 % 5 = 2 but is
            // listed as skipped.
            aktion = QStringLiteral("uebersprungen");
            details = JsonListe{JsonWert(QStringLiteral("Keine Bezeichnung"))};
        } else if (i % 5 == 2) {
            // With "neu" existing entries are left alone, so the row reads "gleich" and no old and
            // new values are listed. This agrees with geaendert being 0 in that mode.
            aktion = alle ? QStringLiteral("geaendert") : QStringLiteral("gleich");
            if (alle)
                details = JsonListe{JsonWert(QStringLiteral("Tagesmiete 80,00 € → 85,00 €")),
                                    JsonWert(QStringLiteral("Bestand 10 → 12"))};
        } else if (i % 7 == 6) {
            aktion = QStringLiteral("gleich");
        }
        // Stands outside the chain, so it can add to a row of any action. Index 125 gets two
        // hints: the invalid price (125 % 11 = 4) and this one (125 % 13 = 8).
        if (i % 13 == 8)
            hinweise.append(JsonWert(QStringLiteral("Kategorie «Licht › Moving Heads» wird neu angelegt")));
        // Row numbers follow the sheet, where row 1 is the header: index 0 is row 2. The title
        // counts from 1, so that row is "Moving Head Spot 350 #1".
        zeilen.append(JsonWert::objekt({{QStringLiteral("zeile"), i + 2},
                                        {QStringLiteral("aktion"), aktion},
                                        {QStringLiteral("titel"), QStringLiteral("%1 #%2").arg(artikel).arg(i + 1)},
                                        {QStringLiteral("details"), JsonWert(std::move(details))},
                                        {QStringLiteral("hinweise"), JsonWert(std::move(hinweise))}}));
    }
    JsonObjekt antwort{
        {QStringLiteral("ok"), true},
        {QStringLiteral("angelegt"), neu},
        {QStringLiteral("geaendert"), geaendert},
        {QStringLiteral("gleich"), gleich},
        {QStringLiteral("uebersprungen"), uebersprungen},
        {QStringLiteral("fehler_gesamt"), fehler},
        {QStringLiteral("kategorien_neu"),
         JsonWert::liste({QStringLiteral("Licht › Moving Heads"), QStringLiteral("Rigging › Traversen"),
                          QStringLiteral("Ton › Funkstrecken")})},
        {QStringLiteral("zeilen"), JsonWert(std::move(zeilen))},
        {QStringLiteral("zeilen_gesamt"), gesamt},
    };
    // A run gives the same answer as a check plus these three keys. Nothing is stored here; the
    // ausfuehren route records the run.
    if (lauf) {
        antwort.setze(QStringLiteral("meldung"),
                      QStringLiteral("Import fertig: %1 neu angelegt, %2 geändert.").arg(neu).arg(geaendert));
        antwort.setze(QStringLiteral("lauf"), demoNeuerLauf);
        antwort.setze(QStringLiteral("bilder"), demoNeueBilder);
    }
    return JsonWert(std::move(antwort));
}

// Handles one portion: checks the token, finds or creates the open count of the run, takes up to
// four images off it and reports the rest in "offen". A client repeats the request until that is
// 0.
FakeServer::Antwort demoBilderPortion(DemoImport &stand, const FakeServer::Anfrage &a)
{
    // Trimmed first, so a token of spaces counts as missing.
    const QString token = a.json[QStringLiteral("token")].toString().trimmed();
    if (token.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                           {QStringLiteral("Bitte den Rentman-API-Token angeben.")});
    // Refused as a check of the input: a 401 would end the user's session with the client.
    if (token == QLatin1String("falsch"))
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                           {QStringLiteral("Rentman lehnt diesen Token ab.")});

    // Text that is not a number becomes 0, which matches no run and ends in the fallback total
    // below.
    const qint64 lauf = a.platzhalter.value(0).toLongLong();
    auto run = std::find_if(stand.laeufe.begin(), stand.laeufe.end(), [lauf](const DemoLauf &l) { return l.id == lauf; });
    // An unknown run, or one without open images, falls back to 18.
    const int gesamt = run != stand.laeufe.end() && run->bilderOffen > 0 ? run->bilderOffen : demoBilderJeLauf;
    // Only the first request for a run sets the counter. Setting it each time would refill it and
    // the loading would never end.
    if (!stand.bilderOffen.contains(lauf))
        stand.bilderOffen.insert(lauf, gesamt);
    // A reference into the hash, so the subtraction changes the stored count. The insert has to
    // come before it, and nothing may be inserted while it is in use, because a rehash would
    // invalidate it.
    int &offen = stand.bilderOffen[lauf];
    // The last portion may be smaller, and with nothing open it is 0: the answer then has no
    // failure and says that all images are there.
    const int portion = std::min(offen, demoBilderJePortion);
    offen -= portion;
    // Copies the rest into the listed run, so that reloading the page shows the same number. An id
    // without a list entry is counted in the hash only.
    if (run != stand.laeufe.end())
        run->bilderOffen = offen;
    ++stand.portionen;
    JsonListe fehler;
    // Each odd request reports one failed image, as long as there was something to load. A fresh
    // run 12 fails in requests 1, 3 and 5.
    if (portion > 0 && stand.portionen % 2 == 1) {
        // Halving the odd counter walks through the names in order: request 1 gives index 0,
        // request 3 index 1, request 5 index 2.
        const QString artikel = demoBilderArtikel.at((stand.portionen / 2) % demoBilderArtikel.size());
        fehler.append(JsonWert(QStringLiteral("%1: Bild in Rentman nicht erreichbar").arg(artikel)));
    }
    // A failed image is missing here but has already left "offen", so it is not tried again and
    // the loading still finishes. Run 12 loads 3, 4, 3, 4 and 1 images, 15 of 18. Must be computed
    // before the error list is moved into the answer.
    const qint64 geladen = portion - fehler.size();
    const QString meldung = offen > 0 ? QStringLiteral("%1 Bilder geladen, weiter geht’s …").arg(geladen)
                                      : QStringLiteral("Alle Bilder sind geholt.");
    const JsonWert antwort = JsonWert::objekt({{QStringLiteral("geladen"), geladen},
                                               {QStringLiteral("offen"), offen},
                                               {QStringLiteral("gesamt"), gesamt},
                                               {QStringLiteral("fehler"), JsonWert(std::move(fehler))},
                                               {QStringLiteral("meldung"), meldung}});
    return FakeServer::Antwort::json(antwort.alsJson()).verzoegert(demoBilderDauerMs);
}

FakeServer::Antwort demoZurueck(DemoImport &stand, const FakeServer::Anfrage &a)
{
    const qint64 id = a.platzhalter.value(0).toLongLong();
    auto lauf = std::find_if(stand.laeufe.begin(), stand.laeufe.end(), [id](const DemoLauf &l) { return l.id == id; });
    // An unknown id and a run already undone get the same 409, so a second undo changes nothing.
    if (lauf == stand.laeufe.end() || lauf->zurueck)
        return FakeServer::Antwort::fehler(409, QStringLiteral("conflict"),
                                           {QStringLiteral("Dieser Import ist schon zurückgenommen.")});
    // Setting the date is what marks the run as undone. It and the two lines below must precede
    // the answer, which includes the list of runs.
    lauf->zurueck = demoHeute().toString(Qt::ISODate);
    lauf->notiz = QStringLiteral("Zurückgenommen von Katrin Lehmann; 3 Einträge sind geblieben.");
    lauf->bilderOffen = 0;
    // The entries that stay are fixed, whichever run is undone. There are three of them, matching
    // the number in the note and in the message.
    const JsonWert antwort = JsonWert::objekt(
        {{QStringLiteral("meldung"),
          QStringLiteral("Import zurückgenommen. Drei Einträge sind geblieben, weil sie seitdem verwendet oder geändert "
                         "wurden:")},
         {QStringLiteral("geblieben"),
          JsonWert::liste({QStringLiteral("Moving Head Spot 350 #1 (in Projekt P-2026-014)"),
                           QStringLiteral("LED-Par 18×10 W #2 (geändert am %1)").arg(demoDatumText(u"2026-03-12")),
                           QStringLiteral("Funkmikrofon-Set #5 (in Projekt P-2026-043)")})},
         {QStringLiteral("laeufe"), laeufeJson(stand)}});
    return FakeServer::Antwort::json(antwort.alsJson());
}

// Creates one state per call. The handlers that need it hold the shared_ptr by value, so it
// outlives this function and lasts as long as they do.
void demoImportRouten(FakeServer &server)
{
    auto stand = std::make_shared<DemoImport>();
    // Built on each request rather than once, because the list of runs changes.
    server.route("GET", QStringLiteral("/api/v1/import"), [stand](const FakeServer::Anfrage &) {
        const JsonWert start = JsonWert::objekt({{QStringLiteral("ziele"), demoZiele()},
                                                 {QStringLiteral("modi"), demoModi()},
                                                 {QStringLiteral("laeufe"), laeufeJson(*stand)}});
        return FakeServer::Antwort::json(start.alsJson());
    });
    // Only the file name of the upload is used, its content is not read. Without a part named
    // "datei" a default name stands in. An upload starts on sheet 0.
    server.route("POST", QStringLiteral("/api/v1/import/datei"), [](const FakeServer::Anfrage &a) {
        const QList<FakeServer::Teil> dateien = a.teileNamens(QStringLiteral("datei"));
        const QString name = dateien.isEmpty() ? QStringLiteral("Tabelle.xlsx") : dateien.first().dateiname;
        return FakeServer::Antwort::json(dateiUebersicht(name, 0).alsJson()).verzoegert(400);
    });
    server.route("POST", QStringLiteral("/api/v1/import/rentman"), [](const FakeServer::Anfrage &a) {
        const QString token = a.json[QStringLiteral("token")].toString().trimmed();
        if (token == QLatin1String("falsch"))
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                               {QStringLiteral("Rentman lehnt diesen Token ab.")});
        return FakeServer::Antwort::json(rentmanUebersicht().alsJson()).verzoegert(900);
    });
    // The upload leaves nothing in the shared state, so the overview is rebuilt from the requested
    // sheet number alone.
    server.route("POST", QStringLiteral("/api/v1/import/{kennung}/blatt"), [](const FakeServer::Anfrage &a) {
        const qint64 blatt = a.json[QStringLiteral("blatt")].toInteger();
        return FakeServer::Antwort::json(dateiUebersicht(QStringLiteral("Technik-Liste.xlsx"), blatt).alsJson());
    });
    // Leaves the state untouched, so a check can be repeated with another mode.
    server.route("POST", QStringLiteral("/api/v1/import/{kennung}/pruefen"), [](const FakeServer::Anfrage &a) {
        const QString modus = a.json[QStringLiteral("modus")].toString();
        return FakeServer::Antwort::json(pruefung(a.platzhalter.value(0), modus, false).alsJson())
            .verzoegert(demoPruefDauerMs);
    });
    server.route("POST", QStringLiteral("/api/v1/import/{kennung}/ausfuehren"), [stand](const FakeServer::Anfrage &a) {
        const QString modus = a.json[QStringLiteral("modus")].toString();
        // Computed before the entry is recorded, because the entry takes its counts from this
        // answer: for the file in mode "alle", 612 new and 143 changed.
        const JsonWert antwort = pruefung(a.platzhalter.value(0), modus, true);
        // The id is fixed, so a second run must not add another entry: the lookups by id find only
        // the first match. The recorded entry keeps the counts of the first run, while the answer
        // shows those of the current one.
        const bool neu = std::none_of(stand->laeufe.begin(), stand->laeufe.end(),
                                      [](const DemoLauf &l) { return l.id == demoNeuerLauf; });
        if (neu)
            stand->laeufe.prepend({demoNeuerLauf, QStringLiteral("material"), QStringLiteral("Technik"),
                                   QStringLiteral("Technik-Liste.xlsx"), int(antwort["angelegt"].toInt()),
                                   int(antwort["geaendert"].toInt()), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                   std::nullopt, std::nullopt, demoNeueBilder, QStringLiteral("Katrin Lehmann")});
        return FakeServer::Antwort::json(antwort.alsJson()).verzoegert(demoPruefDauerMs);
    });
    // Discarding needs no handler: an overview is not part of the shared state, so a fixed empty
    // object is enough.
    server.route("POST", QStringLiteral("/api/v1/import/{kennung}/verwerfen"),
                 FakeServer::Antwort::json(QByteArrayLiteral("{}")));
    // The {id} in the path arrives as placeholder 0, which demoZurueck and demoBilderPortion read
    // as the id of the run.
    server.route("POST", QStringLiteral("/api/v1/import/laeufe/{id}/zurueck"),
                 [stand](const FakeServer::Anfrage &a) { return demoZurueck(*stand, a); });
    server.route("POST", QStringLiteral("/api/v1/import/laeufe/{id}/bilder"),
                 [stand](const FakeServer::Anfrage &a) { return demoBilderPortion(*stand, a); });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoImportRouten)

} // namespace quorvel::test
