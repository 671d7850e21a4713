// The demo firm's customers and suppliers: sixty records over three pages of the list, among them
// eight suppliers, two deactivated records and a private customer without number, place or
// contact; served on "/kunden" with searching, paging and the supplier filter as a server does.
#include "demo_kunden.h"

#include "demorouten.h"

#include "core/parse.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace quorvel::test {

namespace {

// Page size of the list route. Of the sixty templates two are inactive, so the plain list has 58
// hits on pages of 25, 25 and 8 records; with the inactive ones the last page has 10.
constexpr qint64 kundenJeSeite = 25;

// One row of the table below, filled by position: the order of the fields is the order of the
// columns, so moving or inserting a field shifts the values of the rows. A row may stop early, and
// the fields it leaves out take the defaults given here. The text pointers must not be null,
// because kundeRoh and eintragAus look at their first character.
struct KundenVorlage
{
    // Also the base of the main contact's id, which eintragAus makes as id * 10 + 1.
    qint64 id;
    // An empty number does two things in kundeRoh: the record gets a null number and is marked as
    // private.
    const char *nummer;
    const char *firma;
    const char *strasse;
    const char *plz;
    // An empty place also leaves out the country, whatever land holds.
    const char *ort;
    const char *email;
    const char *telefon;
    double rabatt;
    // A stored count, independent of the projects that projekteVon finds; the delete route weighs
    // both.
    qint64 projekte;
    // The main contact: first and last name, position; none without a last name.
    const char *vorname = "";
    const char *nachname = "";
    const char *position = "";
    const char *kontaktMail = "";
    // Because rows are filled by position, a supplier without a contact still has to write out the
    // four contact fields before this flag, as row 554 does.
    bool lieferant = false;
    bool aktiv = true;
    const char *zusatz = "";
    // Reaches the record only together with a place.
    const char *land = "Deutschland";
};

// The customers of the demo projects keep their ids (501 to 513).
const KundenVorlage kundenVorlagen[] = {
    {501, "K-10031", "Stadtwerke Lindenau GmbH", "Am Wasserturm 2", "04177", "Lindenau", "veranstaltungen@stadtwerke-lindenau.de", "0341 4420-0", 5, 2, "Sabine", "Krüger", "Unternehmenskommunikation", "s.krueger@stadtwerke-lindenau.de"},
    {502, "K-10044", "Nordbank AG", "Ballindamm 14", "20095", "Hamburg", "events@nordbank.de", "040 3011-0", 0, 1, "Thomas", "Behrendt", "Investor Relations", "thomas.behrendt@nordbank.de"},
    {503, "K-10052", "Brauerei Kessler KG", "Kesslerstraße 1", "96047", "Bamberg", "info@brauerei-kessler.de", "0951 22011", 3, 1, "Markus", "Kessler", "Geschäftsführung", "m.kessler@brauerei-kessler.de"},
    {504, "K-10058", "Velora Mobility GmbH", "Schlesische Str. 27", "10997", "Berlin", "hello@velora.bike", "030 5557-120", 0, 1, "Lea", "Marquardt", "Marketing", "lea.marquardt@velora.bike"},
    {505, "K-10061", "Kammerphilharmonie Rhein e. V.", "Rheinuferstraße 8", "50668", "Köln", "buero@kammerphilharmonie-rhein.de", "0221 913377", 10, 1, "Johannes", "Albers", "Orchestermanagement", "albers@kammerphilharmonie-rhein.de"},
    {506, "K-10063", "IHK Oberfranken", "Bahnhofstraße 25", "95444", "Bayreuth", "veranstaltungen@ihk-oberfranken.de", "0921 886-0", 0, 1, "Claudia", "Seitz", "Veranstaltungen", "seitz@ihk-oberfranken.de"},
    {507, "K-10070", "Deutscher Pflegeverband e. V.", "Alt-Moabit 91", "10559", "Berlin", "kongress@pflegeverband.de", "030 2089-400", 7.5, 1, "Ayşe", "Demir", "Kongressorganisation", "a.demir@pflegeverband.de"},
    {508, "K-10072", "Hofmann Maschinenbau GmbH", "Industriestraße 40", "09120", "Chemnitz", "zentrale@hofmann-mb.de", "0371 5205-0", 0, 1, "Frank", "Hofmann", "Vorstand", "frank.hofmann@hofmann-mb.de"},
    {509, "K-10075", "Stadt Lindenau, Kulturamt", "Markt 1", "04177", "Lindenau", "kultur@lindenau.de", "0341 4420-310", 0, 1, "Petra", "Lindner", "Kulturamt", "kultur@lindenau.de"},
    {510, "K-10081", "Medtec Solutions AG", "Leopoldstraße 150", "80804", "München", "events@medtec-solutions.de", "089 3090-88", 2.5, 1, "Daniel", "Wu", "Events", "daniel.wu@medtec-solutions.de"},
    {511, "K-10083", "Lumatec GmbH", "Lichtweg 3", "33602", "Bielefeld", "messen@lumatec.de", "0521 96060", 0, 1, "Sven", "Ohlsen", "Messen", "ohlsen@lumatec.de"},
    {512, "K-10090", "Förderverein Gymnasium am Park e. V.", "Parkstraße 12", "36037", "Fulda", "vorstand@gap-foerderverein.de", "", 0, 1, "Miriam", "Vogt", "Vorsitz", "vorstand@gap-foerderverein.de"},
    {513, "K-10093", "Jazzclub Unterfahrt e. V.", "Einsteinstraße 42", "81675", "München", "technik@jazzclub-unterfahrt.de", "089 4482794", 0, 1, "Konrad", "Reiter", "Technik", "technik@jazzclub-unterfahrt.de"},
    {514, "K-10094", "Stadtwerke Lindenau", "Am Wasserturm 4", "04177", "Lindenau", "netze@stadtwerke-lindenau.de", "0341 4420-500", 5, 0, "Rainer", "Kolbe", "Netzbetrieb", "kolbe@stadtwerke-lindenau.de"},
    {515, "K-10095", "Kulturbüro Ahrweiler", "Marktplatz 9", "53474", "Bad Neuenahr-Ahrweiler", "kultur@ahrweiler.example", "02641 8770", 0, 3, "Hanna", "Schüller", "Programmplanung", "schueller@ahrweiler.example"},
    {516, "K-10096", "Messe Nordhafen GmbH", "Kai 5", "24103", "Kiel", "technik@messe-nordhafen.example", "0431 99870", 12.5, 14, "Björn", "Petersen", "Technische Leitung", "b.petersen@messe-nordhafen.example"},
    {517, "K-10097", "Theater am Ring gGmbH", "Ringstraße 3", "50672", "Köln", "dispo@theater-am-ring.example", "0221 2505-30", 7.5, 6, "Clara", "Neumann", "Produktionsleitung", "neumann@theater-am-ring.example"},
    {518, "K-10098", "Landesmuseum Westfalen", "Domplatz 10", "48143", "Münster", "ausstellungen@landesmuseum.example", "0251 5907-0", 0, 2},
    {519, "K-10099", "Universität Leipzig, Rektorat", "Augustusplatz 10", "04109", "Leipzig", "veranstaltungen@uni-leipzig.example", "0341 97-30", 0, 4, "Julia", "Brandt", "Referat Veranstaltungen", "j.brandt@uni-leipzig.example"},
    {520, "K-10100", "Eventagentur Nordlicht GmbH", "Speicherstadt 7", "20457", "Hamburg", "produktion@nordlicht-events.example", "040 3698-12", 10, 21, "Mats", "Hansen", "Produktion", "hansen@nordlicht-events.example"},
    {521, "K-10101", "Sparkasse Mittelsachsen", "Poststraße 2", "09599", "Freiberg", "marketing@sparkasse-ms.example", "03731 3690", 0, 2},
    {522, "K-10102", "Autohaus Wendt GmbH & Co. KG", "Dresdner Str. 88", "01662", "Meißen", "info@autohaus-wendt.example", "03521 4710", 3, 3, "Kai", "Wendt", "Inhaber", "kai@autohaus-wendt.example"},
    {523, "K-10103", "Gemeinde Oberhaching", "Alpenstraße 11", "82041", "Oberhaching", "buergerfest@oberhaching.example", "089 61377-0", 0, 1},
    {524, "K-10104", "Chorverband Sachsen e. V.", "Am Brauhaus 4", "01099", "Dresden", "geschaeftsstelle@chorverband.example", "0351 8048-22", 5, 2, "Ute", "Richter", "Geschäftsstelle", "richter@chorverband.example"},
    {525, "K-10105", "Pharmakon AG", "Bayerstraße 31", "80335", "München", "events@pharmakon.example", "089 5440-0", 2, 5, "Dr. Stefan", "Maurer", "Corporate Events", "s.maurer@pharmakon.example"},
    {526, "K-10106", "Festival am See GbR", "Seeweg 1", "17192", "Waren (Müritz)", "crew@festival-am-see.example", "03991 7340", 7.5, 3, "Lotte", "Kranz", "Festivalleitung", "lotte@festival-am-see.example"},
    {527, "K-10107", "Hotel Elbresidenz", "Elbstraße 2", "01796", "Pirna", "bankett@elbresidenz.example", "03501 7711-0", 0, 8, "Nico", "Berger", "Bankettleitung", "berger@elbresidenz.example"},
    {528, "K-10108", "Kirchengemeinde St. Marien", "Kirchplatz 1", "18055", "Rostock", "pfarrbuero@st-marien.example", "", 15, 1},
    {529, "K-10109", "TechForum Süd e. V.", "Königstraße 40", "70173", "Stuttgart", "orga@techforum-sued.example", "0711 2293-10", 0, 2, "Jens", "Keller", "Organisation", "keller@techforum-sued.example"},
    {530, "K-10110", "Zahnärztekammer Niedersachsen", "Zeißstraße 11", "30519", "Hannover", "fortbildung@zkn.example", "0511 83391-0", 0, 1},
    {531, "K-10111", "Modehaus Lenz", "Königsallee 60", "40212", "Düsseldorf", "events@modehaus-lenz.example", "0211 8630", 4, 2, "Vivien", "Lenz", "Marketing", "v.lenz@modehaus-lenz.example"},
    {532, "K-10112", "Sportverein Blau-Weiß 1911 e. V.", "Am Sportpark 3", "99084", "Erfurt", "vorstand@bw1911.example", "0361 6431", 0, 1},
    {533, "K-10113", "Kreisverwaltung Harz", "Friedrich-Ebert-Str. 42", "38820", "Halberstadt", "presse@kreis-harz.example", "03941 5970", 0, 2},
    {534, "K-10114", "Agentur Funkenflug", "Pfefferberg 5", "10405", "Berlin", "hallo@funkenflug.example", "030 4403-77", 10, 11, "Tom", "Gärtner", "Projektleitung", "tom@funkenflug.example"},
    {535, "K-10115", "Weingut Haller", "Weinstraße 22", "67098", "Bad Dürkheim", "verkostung@weingut-haller.example", "06322 1234", 0, 1},
    {536, "K-10116", "Konzertdirektion Amadeus", "Mozartplatz 2", "86150", "Augsburg", "tournee@amadeus-konzerte.example", "0821 5090-0", 8, 9, "Elena", "Fischer", "Tourneeplanung", "fischer@amadeus-konzerte.example"},
    {537, "K-10117", "Rathaus-Galerie Betriebs GmbH", "Rathausplatz 4", "45127", "Essen", "center@rathaus-galerie.example", "0201 8771-0", 0, 2},
    {538, "K-10118", "Volkshochschule Kassel", "Wilhelmshöher Allee 19", "34117", "Kassel", "programm@vhs-kassel.example", "0561 1094-0", 0, 1},
    {539, "K-10119", "Berger & Söhne Logistik", "Hafenstraße 4", "28217", "Bremen", "info@berger-logistik.example", "0421 38830", 0, 2, "Ingo", "Berger", "Geschäftsführung", "ingo@berger-logistik.example"},
    {540, "K-10120", "Nachtwerk Club GmbH", "Landsberger Str. 185", "80687", "München", "booking@nachtwerk.example", "089 5780-2", 5, 7},
    {541, "K-10121", "Freie Waldorfschule Eichenhof", "Eichenweg 6", "79100", "Freiburg", "eltern@waldorf-eichenhof.example", "", 0, 1},
    {542, "K-10122", "Golfclub Schloss Berg", "Schlossallee 1", "93051", "Regensburg", "sekretariat@gc-schlossberg.example", "0941 7707", 0, 2},
    {543, "K-10123", "Messe Nordhafen GmbH, Halle 3", "Kai 7", "24103", "Kiel", "halle3@messe-nordhafen.example", "0431 99871", 12.5, 4},
    {544, "K-10124", "Bürgerstiftung Tübingen", "Neckarhalde 9", "72070", "Tübingen", "stiftung@buergerstiftung-tue.example", "07071 7970", 0, 1},
    {545, "K-10125", "Software Cube AG", "Emil-Figge-Str. 80", "44227", "Dortmund", "office@softwarecube.example", "0231 9743-0", 3, 3, "Pia", "Kowalski", "Office Management", "p.kowalski@softwarecube.example"},
    {546, "K-10126", "Karnevalsgesellschaft Narrenzunft", "Am Rheinufer 1", "55116", "Mainz", "sitzung@narrenzunft.example", "06131 2230", 0, 4},
    {547, "K-10127", "Klinikum Südstadt", "Südring 81", "18059", "Rostock", "kommunikation@klinikum-suedstadt.example", "0381 4401-0", 0, 1},
    {548, "", "Privatkunde ohne Angaben", "", "", "", "", "", 0, 0},
    {549, "K-10128", "Alte Stadthalle e. V.", "Hallenweg 2", "53111", "Bonn", "info@alte-stadthalle.example", "0228 632100", 0, 2, "", "", "", "", false, false},
    {550, "K-10129", "Eventagentur Blau", "Lindenstraße 3", "04109", "Leipzig", "", "", 5, 6, "", "", "", "", false, false, "in Liquidation"},
    {551, "L-20001", "Licht & Ton Verleih Krämer", "Gewerbering 12", "50667", "Köln", "miete@lt-kraemer.example", "0221 445566", 10, 14, "Peter", "Krämer", "Vermietung", "peter@lt-kraemer.example", true},
    {552, "L-20002", "Bühnenbau Sauer OHG", "Zimmerplatz 4", "04109", "Leipzig", "werkstatt@buehnenbau-sauer.example", "0341 778899", 0, 6, "Gerd", "Sauer", "Werkstatt", "g.sauer@buehnenbau-sauer.example", true},
    {553, "L-20003", "Traversen Nord GmbH", "Industrieweg 9", "22113", "Hamburg", "dispo@traversen-nord.example", "040 7330-15", 5, 9, "Malte", "Jürgens", "Disposition", "dispo@traversen-nord.example", true},
    {554, "L-20004", "Stromwerk Eventpower GmbH", "Energiepark 1", "39179", "Barleben", "einsatz@stromwerk-events.example", "039203 5590", 0, 5, "", "", "", "", true},
    {555, "L-20005", "Funktechnik Berger", "Antennenweg 2", "30659", "Hannover", "frequenzen@funk-berger.example", "0511 6474-0", 7.5, 4, "Anja", "Berger", "Frequenzplanung", "anja@funk-berger.example", true},
    {556, "L-20006", "Medienbau Schulte KG", "Bildweg 17", "33102", "Paderborn", "led@medienbau-schulte.example", "05251 6880", 3, 3, "", "", "", "", true},
    {557, "L-20007", "Zeltverleih Hagen KG", "Am Festplatz 8", "58095", "Hagen", "zelte@zeltverleih-hagen.example", "02331 30770", 0, 2, "Bernd", "Hagen", "Inhaber", "bernd@zeltverleih-hagen.example", true},
    {558, "L-20008", "Messe Nordhafen Service GmbH", "Kai 5", "24103", "Kiel", "service@messe-nordhafen.example", "0431 99880", 0, 3, "", "", "", "", true},
    {559, "K-10130", "Stadthalle Bad Salzuflen", "Parkstraße 21", "32105", "Bad Salzuflen", "technik@stadthalle-salzuflen.example", "05222 9520", 0, 2},
    {560, "K-10131", "Abiturjahrgang 2026 Lessing-Gymnasium", "Lessingstraße 3", "06844", "Dessau-Roßlau", "abi26@lessing.example", "", 0, 1, "Leonie", "Weber", "Abikomitee", "abi26@lessing.example"},
};

// Turns a template into the JSON record that the routes send and change. Missing texts become null
// instead of empty text, and the flags become the numbers 1 and 0, the same form uebernimmKunde
// writes later. The main contact is not part of it; eintragAus keeps it beside the record.
JsonObjekt kundeRoh(const KundenVorlage &v)
{
    // Tests the first character, so an empty literal gives null; a null pointer would be read here
    // and must not be passed.
    const auto textOderNull = [](const char *text) { return *text ? JsonWert(text) : JsonWert(); };
    return JsonWert::objekt({
                                {"id", v.id},
                                {"number", textOderNull(v.nummer)},
                                {"company", v.firma},
                                {"address_extra", textOderNull(v.zusatz)},
                                {"street", textOderNull(v.strasse)},
                                {"zip", textOderNull(v.plz)},
                                {"city", textOderNull(v.ort)},
                                {"country", *v.ort ? JsonWert(v.land) : JsonWert()},
                                {"email", textOderNull(v.email)},
                                {"phone", textOderNull(v.telefon)},
                                {"discount_percent", v.rabatt},
                                {"project_count", v.projekte},
                                {"is_active", v.aktiv ? 1 : 0},
                                {"is_supplier", v.lieferant ? 1 : 0},
                                {"is_private", *v.nummer ? 0 : 1},
                                {"language", "de"},
                                {"einvoice_format", "pdf"},
                                {"tax_mode", ""},
                                {"letterhead_id", JsonWert()},
                            })
        .toMap();
}

// Joins the record with its list of contacts, which holds one main contact or stays empty. The
// contact id comes from the customer id: 501 gives 501 * 10 + 1 = 5011, which leaves 5012 and 5013
// free for the contacts that demoKundenStand adds by hand. The contact's phone is the company's,
// as the template has no other.
DemoKundenEintrag eintragAus(const KundenVorlage &v)
{
    DemoKundenEintrag e{kundeRoh(v), {}};
    // The last name alone decides whether there is a contact; a first name or position without it
    // is dropped.
    if (*v.nachname)
        e.kontakte.append(JsonWert::objekt({{"id", v.id * 10 + 1},
                                            {"first_name", v.vorname},
                                            {"last_name", v.nachname},
                                            {"position", v.position},
                                            {"email", v.kontaktMail},
                                            {"phone", v.telefon},
                                            {"mobile", JsonWert()},
                                            {"is_primary", 1}})
                              .toMap());
    return e;
}

// True as soon as one of the searched fields contains the text, in upper or lower case.
// "nordhafen" finds 516, 543 and 558 by their company names. Contacts, street and phone are not
// searched. An empty text is contained in any string, so the caller leaves out the test when there
// is no search.
bool kundePasst(const JsonObjekt &roh, const QString &suche)
{
    for (const char *feld : {"company", "city", "zip", "email", "number"}) {
        if (roh[feld].alsText().contains(suche, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

FakeServer::Antwort kundenJson(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

// The full view of one customer, which the detail route and the routes that add or remove
// contacts, create or save all answer with. It is built from the current state on each call, so a
// change must be stored before this is called.
JsonWert kundeDetail(const DemoKundenStand &stand, const DemoKundenEintrag &e)
{
    JsonListe kontakte;
    for (const JsonObjekt &k : e.kontakte)
        kontakte.append(k);
    // The id is read from the record itself, not from the map's key, so a new record needs its id
    // set before it gets here.
    const qint64 id = e.roh["id"].toInt();
    // projekteVon may be unset; the customer then shows an empty project list instead of the call
    // failing.
    return JsonWert::objekt({{"kunde", e.roh},
                             {"kontakte", kontakte},
                             {"projekte", stand.projekteVon ? stand.projekteVon(id) : JsonListe()}});
}

// What a server refuses of a record: no company, an e-mail address without "@".
std::optional<FakeServer::Antwort> kundeFehler(const JsonWert &werte)
{
    // Messages are collected rather than returned at the first one, so a body with no company and
    // two bad addresses is answered with three messages at once.
    QStringList fehler;
    if (werte["company"].toText().trimmed().isEmpty())
        fehler.append(QStringLiteral("Der Firmenname fehlt."));
    // Both addresses are optional: only a text that is left after trimming has to contain "@".
    for (const char *feld : {"email", "billing_email"}) {
        const QString mail = werte[feld].toText().trimmed();
        if (!mail.isEmpty() && !mail.contains(u'@'))
            fehler.append(QStringLiteral("«%1» ist keine E-Mail-Adresse.").arg(mail));
    }
    // No value means the body is accepted; the callers return the answer inside only if there is
    // one.
    if (fehler.isEmpty())
        return std::nullopt;
    return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), fehler);
}

// The twenty values and the flags of a create or save into the stored record.
void uebernimmKunde(JsonObjekt &roh, const JsonWert &werte)
{
    // Flags are skipped here because they are stored as numbers further down, while the other
    // values are stored as text. Keys that the body does not carry keep what the record had.
    for (const auto &[schluessel, wert] : werte.toMap()) {
        if (!schluessel.startsWith(QStringLiteral("is_")))
            roh.setze(schluessel, wert.toText());
    }
    // Only the text "1" sets a flag; other text clears it.
    const auto flagge = [&werte](const char *name) { return werte[name].toText() == u"1" ? 1 : 0; };
    roh.setze(QStringLiteral("is_active"), flagge("is_active"));
    roh.setze(QStringLiteral("is_supplier"), flagge("is_supplier"));
    // Unlike the two flags above, this one is touched only if the body names it, so a save without
    // it does not turn a private customer into a firm.
    if (werte.toMap().enthaelt("is_private"))
        roh.setze(QStringLiteral("is_private"), flagge("is_private"));
    // Reads the discount the German way: dots are thousands separators and are removed, the comma
    // is the decimal sign. "7,5" becomes 7.5 and "1.250,5" becomes 1250.5. Text that is not a
    // number gives 0. The text is copied first because remove changes the string in place.
    const double rabatt = QLocale(QLocale::German).toDouble(QString(werte["discount_percent"].toText()).remove(u'.'));
    // Has to follow the loop above, which has already stored the discount as the text that was
    // sent; this puts the number in its place, as kundeRoh does for the templates.
    roh.setze(QStringLiteral("discount_percent"), rabatt);
}

// Sets up the customer routes on one shared state. Each handler that needs the state holds its own
// shared pointer to it, so what one route changes is what the next one reads. The handlers that
// change something check the body first and touch the state only afterwards, so a refused request
// leaves it as it was.
void demoKundenRouten(FakeServer &server)
{
    auto stand = demoKundenStand();

    server.route("GET", "/api/v1/kunden", [stand](const FakeServer::Anfrage &a) {
        // Decodes percent sequences fully, so a search for "K%C3%B6ln" is compared as "Köln".
        const auto wert = [&a](const char *name) { return a.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
        // Trimmed, so that a search of blanks alone counts as no search.
        const QString suche = wert("q").trimmed();
        const bool inaktiv = wert("inaktiv") == u"1";
        const bool lieferanten = wert("lieferant") == u"1";
        // A missing or unreadable page counts as page 1, and 0 or a negative number is raised to
        // 1, which keeps the offset below from going negative. A page past the end is not lowered;
        // it gets an empty list.
        const qint64 seite = std::max<qint64>(1, parse::asInt(JsonWert(wert("seite"))).value_or(1));
        QList<JsonObjekt> treffer;
        for (const auto &[id, e] : stand->kunden) {
            // The switch adds the inactive records to the active ones; it does not show them
            // alone.
            if (!inaktiv && !parse::asBool(e.roh["is_active"]))
                continue;
            // Without this filter suppliers stand in the list among the customers.
            if (lieferanten && !parse::asBool(e.roh["is_supplier"]))
                continue;
            if (!suche.isEmpty() && !kundePasst(e.roh, suche))
                continue;
            treffer.append(e.roh);
        }
        // Sorted before the page is cut, as otherwise each page would only be in order within
        // itself. The comparison follows the locale, so umlauts are placed by its rules and not by
        // their character codes.
        std::sort(treffer.begin(), treffer.end(), [](const JsonObjekt &x, const JsonObjekt &y) {
            return QString::localeAwareCompare(x["company"].toText(), y["company"].toText()) < 0;
        });
        JsonListe kunden;
        // Page 3 takes up to 25 records from offset 50; of 58 hits that leaves 8.
        for (const JsonObjekt &roh : treffer.mid((seite - 1) * kundenJeSeite, kundenJeSeite))
            kunden.append(roh);
        // The total counts the hits of all pages, not the records sent. The page count is rounded
        // up: 58 hits give (58 + 24) / 25 = 3. No hits give 24 / 25 = 0, which is raised to 1, so
        // there is a first page even for an empty list.
        return kundenJson(JsonWert::objekt({{"kunden", kunden},
                                            {"gesamt", qint64(treffer.size())},
                                            {"seite", seite},
                                            {"seiten", std::max<qint64>(1, (treffer.size() + kundenJeSeite - 1) / kundenJeSeite)}}));
    });

    server.route("GET", "/api/v1/kunden/{id}", [stand](const FakeServer::Anfrage &a) {
        // Text that is not a number converts to 0, an id no template uses, so it ends in the same
        // 404 as an unknown customer.
        const auto it = stand->kunden.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->kunden.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return kundenJson(kundeDetail(*stand, it->second));
    });

    // Contact persons: added with the main-contact flag they are given, removed by their id.
    server.route("POST", "/api/v1/kunden/{id}/kontakt", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->kunden.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->kunden.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // An empty body is read as an empty object, so it is refused below for its missing last
        // name like any other incomplete contact.
        const JsonWert werte = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
        if (werte["last_name"].toText().trimmed().isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Nachname fehlt.")});
        // The counter is shared by the contacts of all customers and moves on only after the
        // checks above, so a refused request uses up no id.
        JsonObjekt kontakt{{QStringLiteral("id"), stand->naechsteKontaktId++}};
        for (const char *feld : {"first_name", "last_name", "position", "email", "phone", "mobile"})
            kontakt.setze(QString::fromLatin1(feld), werte[feld].toText());
        // The flag of the contacts already there is not cleared, so a customer can have several
        // main contacts; demoKundeMit then takes the last of them.
        kontakt.setze(QStringLiteral("is_primary"), werte["is_primary"].toText() == u"1" ? 1 : 0);
        it->second.kontakte.append(kontakt);
        return kundenJson(kundeDetail(*stand, it->second));
    });
    server.route("POST", "/api/v1/kunden/{id}/kontakt/{kontakt}/weg", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->kunden.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->kunden.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const qint64 kontaktId = a.platzhalter.at(1).toLongLong();
        // Looks only among this customer's contacts. An id that is not there removes nothing, and
        // the answer is still the customer's full view, so repeating the request changes nothing.
        it->second.kontakte.removeIf([kontaktId](const JsonObjekt &k) { return k["id"].toInt() == kontaktId; });
        return kundenJson(kundeDetail(*stand, it->second));
    });

    // Records: created once per idempotency key, saved whole, and deleted unless they have
    // projects, which only deactivates them. An e-mail address without "@" is refused.
    server.route("POST", "/api/v1/kunden", [stand](const FakeServer::Anfrage &a) {
        const QString schluessel = QString::fromUtf8(a.header("Idempotency-Key"));
        // A repetition gets the stored bytes of the first answer, even if the customer has been
        // changed since. The test for an empty key keeps requests without a key apart: each of
        // them creates a record of its own.
        if (const auto it = stand->angelegt.find(schluessel); !schluessel.isEmpty() && it != stand->angelegt.end())
            return FakeServer::Antwort::json(it->second);
        const JsonWert werte = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
        // A refusal is not stored under the key, so the same key can be sent again with corrected
        // values and then creates the record.
        if (auto fehler = kundeFehler(werte))
            return *fehler;
        const qint64 id = stand->naechsteId++;
        // The customer number is made from the id: id 600 gives K-10600. The project count starts
        // at 0 because the delete route reads it.
        JsonObjekt roh{{QStringLiteral("id"), id},
                       {QStringLiteral("number"), QStringLiteral("K-%1").arg(10000 + id)},
                       {QStringLiteral("project_count"), 0}};
        uebernimmKunde(roh, werte);
        auto &e = stand->kunden[id];
        e.roh = roh;
        // Turned into bytes once, so that the answer sent now and the one kept for a repetition
        // are identical.
        const QByteArray antwort = kundeDetail(*stand, e).alsJson();
        if (!schluessel.isEmpty())
            stand->angelegt.emplace(schluessel, antwort);
        return FakeServer::Antwort::json(antwort);
    });
    server.route("POST", "/api/v1/kunden/{id}/bearbeiten", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->kunden.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->kunden.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonWert werte = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
        if (auto fehler = kundeFehler(werte))
            return *fehler;
        // Changes the record only; the contacts have their own routes and stay. The body has to
        // carry the active and supplier flags and the discount each time, because uebernimmKunde
        // sets them even if they are absent, and absent flags become 0.
        uebernimmKunde(it->second.roh, werte);
        return kundenJson(kundeDetail(*stand, it->second));
    });
    server.route("POST", "/api/v1/kunden/{id}/loeschen", [stand](const FakeServer::Anfrage &a) {
        const auto it = stand->kunden.find(a.platzhalter.at(0).toLongLong());
        if (it == stand->kunden.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonListe projekte = stand->projekteVon ? stand->projekteVon(it->first) : JsonListe();
        // Takes the larger of the two counts, since either source may know of projects the other
        // does not: customer 516 has a stored count of 14, whatever projekteVon returns. One
        // project in either place is enough to keep the record.
        const qint64 anzahl = std::max<qint64>(qint64(projekte.size()), it->second.roh["project_count"].toInt());
        if (anzahl > 0) {
            // The record stays in the map: the plain list leaves it out, but the list with
            // inactive records and the detail route still find it.
            it->second.roh.setze(QStringLiteral("is_active"), 0);
            return kundenJson(JsonWert::objekt({{"geloescht", false}, {"stillgelegt", true}, {"projekte", anzahl}}));
        }
        // The iterator is invalid from here on, so the answer below uses fixed values and nothing
        // of the record.
        stand->kunden.erase(it);
        return kundenJson(JsonWert::objekt({{"geloescht", true}, {"stillgelegt", false}, {"projekte", 0}}));
    });

    // The letterheads a customer can be given; their ids are what a record's letterhead_id refers
    // to. The answer is fixed and needs no state.
    server.route("GET", "/api/v1/kunden/optionen", [](const FakeServer::Anfrage &) {
        return kundenJson(JsonWert::objekt(
            {{"briefkoepfe", JsonWert::liste({JsonWert::objekt({{"id", 1}, {"name", "Nordlicht Veranstaltungstechnik"}}),
                                              JsonWert::objekt({{"id", 2}, {"name", "Nordlicht Verleih Süd"}})})}}));
    });
}

} // namespace

// The one customer state of the process, built from the templates on the first call and handed out
// again on each later one. Routes, demoKundeMit and demoKundenListe therefore see the same
// records, including earlier changes; nothing here sets it back, so a second server in the same
// process starts with what the first one left.
std::shared_ptr<DemoKundenStand> demoKundenStand()
{
    static const std::shared_ptr<DemoKundenStand> stand = [] {
        auto s = std::make_shared<DemoKundenStand>();
        for (const KundenVorlage &v : kundenVorlagen)
            s->kunden.emplace(v.id, eintragAus(v));
        // The gala's customer has three contact persons, terms and notes.
        DemoKundenEintrag &stadtwerke = s->kunden.at(501);
        // The ids continue after 5011, the main contact's id from eintragAus. Neither added
        // contact is marked as main, so that one keeps its role.
        stadtwerke.kontakte.append(JsonWert::objekt({{"id", 5012}, {"first_name", "Jonas"}, {"last_name", "Weber"},
                                                     {"position", "Technische Leitung"}, {"email", "j.weber@stadtwerke-lindenau.de"},
                                                     {"phone", "0341 4420-215"}, {"mobile", "0172 5550143"}, {"is_primary", 0}})
                                       .toMap());
        // The phone is blanks rather than null, so code that tests only for empty text takes it
        // for a number.
        stadtwerke.kontakte.append(JsonWert::objekt({{"id", 5013}, {"first_name", "Petra"}, {"last_name", "Neumann"},
                                                     {"position", "Rechnungseingang"}, {"email", "rechnung@stadtwerke-lindenau.de"},
                                                     {"phone", "   "}, {"mobile", JsonWert()}, {"is_primary", 0}})
                                       .toMap());
        // Billing address, website, VAT id, terms and notes are not set by kundeRoh, so at the
        // start no other record has these keys, and readers must cope with their absence.
        stadtwerke.roh.setze(QStringLiteral("billing_email"), QStringLiteral("rechnung@stadtwerke-lindenau.de"));
        stadtwerke.roh.setze(QStringLiteral("website"), QStringLiteral("www.stadtwerke-lindenau.de"));
        stadtwerke.roh.setze(QStringLiteral("vat_id"), QStringLiteral("DE814402177"));
        stadtwerke.roh.setze(QStringLiteral("payment_terms"), QStringLiteral("30 Tage netto"));
        // Text, as a save would store it, while the other records start with null; it names the
        // first letterhead of the options route.
        stadtwerke.roh.setze(QStringLiteral("letterhead_id"), QStringLiteral("1"));
        stadtwerke.roh.setze(QStringLiteral("notes"),
                             QStringLiteral("Rechnungen nur mit Bestellnummer der Stadtwerke.\nAnlieferung über Tor 3, "
                                            "Schlüssel beim Pförtner."));
        return s;
    }();
    return stand;
}

// A flat copy of a customer with one contact, for code that does not work on the JSON. An unknown
// id gives no value; an inactive customer is still found. Later changes to the state do not reach
// a copy already handed out.
std::optional<DemoKunde> demoKundeMit(qint64 id)
{
    const auto stand = demoKundenStand();
    const auto it = stand->kunden.find(id);
    if (it == stand->kunden.end())
        return std::nullopt;
    const JsonObjekt &roh = it->second.roh;
    DemoKunde k{.id = id,
                .firma = roh["company"].toText(),
                .nummer = roh["number"].toText(),
                .rabatt = parse::asDouble(roh["discount_percent"]).value_or(0)};
    for (const JsonObjekt &kontakt : it->second.kontakte) {
        // The first contact is taken in any case, as the id is still 0 then; after that only a
        // main contact replaces it. For 501 that is 5011, and 5012 and 5013 are passed over. If no
        // contact is marked as main the first one stays, and with several the last one wins. This
        // relies on contact ids never being 0.
        if (parse::asBool(kontakt["is_primary"]) || k.kontaktId == 0) {
            k.kontaktId = kontakt["id"].toInt();
            k.vorname = kontakt["first_name"].toText();
            k.nachname = kontakt["last_name"].toText();
            k.position = kontakt["position"].toText();
            k.email = kontakt["email"].toText();
        }
    }
    return k;
}

// The active customers, suppliers included, as flat copies in the order of their numbers.
QList<DemoKunde> demoKundenListe()
{
    QList<DemoKunde> liste;
    // The pointer returned by this call may be gone before the loop runs; the map lives on because
    // the static pointer in demoKundenStand still holds it.
    for (const auto &[id, e] : demoKundenStand()->kunden) {
        // Can be dereferenced without a test, since the id comes from the very map that
        // demoKundeMit searches.
        if (parse::asBool(e.roh["is_active"]))
            liste.append(*demoKundeMit(id));
    }
    // Compares the numbers as text. That matches their numeric order as long as they have equally
    // many digits, and it puts the K- numbers before the L- numbers of the suppliers.
    std::sort(liste.begin(), liste.end(), [](const DemoKunde &a, const DemoKunde &b) { return a.nummer < b.nummer; });
    return liste;
}

// The function is in the unnamed namespace, so other sources cannot call it by name; this line is
// its only use.
QUORVEL_DEMO_ROUTEN(demoKundenRouten)

} // namespace quorvel::test
