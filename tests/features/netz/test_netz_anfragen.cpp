/*
 * Checks the request list of the network feature from the JSON up to the provider. The model tests
 * parse rows, whole lists and the preparation without a server, and pin down which bad values fall
 * back to defaults and which fail. The repository tests look at what goes over the wire and how
 * error answers become an ApiException. The provider tests then put both together: an action's
 * answer is merged into the loaded list instead of fetching it again, and they count requests to
 * prove it. Each server test builds its own environment, so routes and logs do not leak between
 * tests.
 */
#include "netztest.h"

#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "core/json/jsonwert.h"
#include "features/netz/data/netz_anfragen_repository.h"
#include "features/netz/presentation/netz_anfragen_providers.h"
#include "features/netz/presentation/netz_anzeigen.h"
#include "core/storage/storage_providers.h"
#include "support/jsontest.h"
#include "support/logmitschnitt.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Takes JSON with single quotes, which keeps the many small samples free of escapes.
NetzAnfrageZeile zeile(const char *json)
{
    return NetzAnfrageZeile::fromJson(hochkommaJson(json));
}

// Keeps the order of the rows, so comparing the result also checks that the order of the answer is
// preserved.
QStringList ids(const QList<NetzAnfrageZeile> &zeilen)
{
    QStringList liste;
    for (const NetzAnfrageZeile &z : zeilen)
        liste << QString::number(z.id);
    return liste;
}

// A list with one request each way and two open.
const char *const listeJson = "{'beigetreten':true,'demo':false,'darf':true,'offen':2,"
                              "'rein':[{'id':5,'zustand':'angefragt','menge':2}],"
                              "'raus':[{'id':7,'rolle':'raus','zustand':'zugesagt'}]}";

} // namespace

class NetzAnfragenModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers the tolerant side of parsing: numbers may arrive as text, and whatever is missing or
    // unusable gets a default, apart from the row's own id.
    void zeileMitVorgaben()
    {
        // The id '12' and the amount '3' are read as numbers although they are text. The lists
        // hold a bare 'zusagen' and a bare 7 on purpose, to show that such entries are kept with
        // defaults and not dropped.
        const NetzAnfrageZeile z = zeile("{'id':'12','menge':'3','aktionen':['zusagen',{'id':'absagen','label':'Absagen',"
                                         "'art':'Primaer','felder':[{'name':'menge','min':'1','max':'x'},7]}]}");
        QCOMPARE(z.id, 12);
        QCOMPARE(z.rolle, "rein");
        QVERIFY(z.rein());
        QCOMPARE(z.menge, 3);
        // The colour name defaults to \"info\", which netzAnfrageArt later maps to the neutral
        // mark.
        QCOMPARE(z.farbe, "info");
        QVERIFY(!z.brauchtAntwort);
        // Nested parts are optionals, so a row without them can be told from a row with empty
        // ones.
        QVERIFY(!z.preis && !z.summe && !z.projekt && !z.angebot && !z.verfuegbar && !z.aenderung);
        QCOMPARE(z.aktionen.size(), 2);
        // An entry that is no object gives an action with every default.
        QCOMPARE(z.aktionen.at(0).id, "");
        QCOMPARE(z.aktionen.at(0).label, "");
        QCOMPARE(z.aktionen.at(1).id, "absagen");
        QVERIFY(!z.aktionen.at(1).primaer); // only "primaer" exactly
        const QList<NetzAktionFeld> felder = z.aktionen.at(1).felder;
        QCOMPARE(felder.size(), 2);
        QCOMPARE(felder.at(0).typ, "text");
        QCOMPARE(felder.at(0).min, 1);
        // The limit 'x' is no number and counts as no limit, whereas '1' above is read as 1.
        QVERIFY(!felder.at(0).max);
        QVERIFY(!felder.at(0).laengeMin && !felder.at(0).laengeMax);
        QCOMPARE(felder.at(1).name, "");
        QVERIFY(!zeile("{'id':1}").aktionen.size());
        QVERIFY(zeile("{'id':1,'aktionen':[{'art':'primaer'}]}").aktionen.at(0).primaer);
        QVERIFY(!zeile("{'id':1,'rolle':'raus'}").rein());
    }

    // Each row fills at most one nested part, because geschachtelt() prints only the first one it
    // finds.
    void geschachtelt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Angebot mit Nummer") << QByteArray("{'id':1,'angebot':{'nr':'A-1','art':'nummer','url':'https://a.example'}}")
                                            << "angebot A-1 nummeriert https://a.example";
        QTest::newRow("Angebot ohne art") << QByteArray("{'id':1,'angebot':{'nr':'A-1'}}") << "angebot A-1 entwurf ";
        // The match on 'nummer' is exact: with a capital letter the offer stays a draft. The dash
        // stands for the missing 'nr'.
        QTest::newRow("Angebot art Nummer") << QByteArray("{'id':1,'angebot':{'art':'Nummer'}}") << "angebot – entwurf ";
        // A part that is not an object is treated as absent; the dash alone means that nothing was
        // read. The same goes for the list given as 'projekt' below.
        QTest::newRow("Angebot kein Objekt") << QByteArray("{'id':1,'angebot':'A-1'}") << "–";
        QTest::newRow("Projekt") << QByteArray("{'id':1,'projekt':{'id':'14','nummer':'P-14','status':'x'}}") << "projekt 14 P-14";
        QTest::newRow("Projekt als Liste") << QByteArray("{'id':1,'projekt':[{'id':14}]}") << "–";
        QTest::newRow("verfügbar") << QByteArray("{'id':1,'verfuegbar':{'text':'4 frei'}}") << "verfuegbar info 4 frei";
        // Empty text and null are dropped from 'konflikt' while the number 3 is kept as text, so
        // five entries become P-7, P-9 and 3.
        QTest::newRow("Änderung") << QByteArray("{'id':1,'aenderung':{'menge':6,'von':'2026-07-03','konflikt':['P-7','',null,'P-9',3]}}")
                                  << "aenderung 6 2026-07-03 P-7|P-9|3";
        QTest::newRow("zugesagt x") << QByteArray("{'id':1,'zugesagt_menge':'x'}") << "–";
        // Zero is a real answer and must survive, unlike the unreadable 'x' above, which leaves
        // the optional empty.
        QTest::newRow("zugesagt 0") << QByteArray("{'id':1,'zugesagt_menge':0}") << "zugesagt 0";
    }

    // Flattens whichever part was parsed into one line of text, so that a single expected string
    // per row covers both its presence and its fields.
    void geschachtelt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, erwartet);
        const NetzAnfrageZeile z = zeile(json.constData());
        QString gelesen = QStringLiteral("–");
        if (z.angebot)
            gelesen = QStringLiteral("angebot ") + z.angebot->nr.value_or(QStringLiteral("–"))
                      + (z.angebot->entwurf ? QStringLiteral(" entwurf ") : QStringLiteral(" nummeriert ")) + z.angebot->url;
        else if (z.projekt)
            gelesen = QStringLiteral("projekt %1 ").arg(z.projekt->id) + z.projekt->nummer;
        else if (z.verfuegbar)
            gelesen = QStringLiteral("verfuegbar ") + z.verfuegbar->farbe + u' ' + z.verfuegbar->text;
        else if (z.aenderung)
            gelesen = QStringLiteral("aenderung %1 ").arg(z.aenderung->menge) + z.aenderung->von + u' '
                      + z.aenderung->konflikt.join(u'|');
        else if (z.zugesagtMenge)
            gelesen = QStringLiteral("zugesagt %1").arg(*z.zugesagtMenge);
        QCOMPARE(gelesen, erwartet);
    }

    // Only ok, warn and err change the mark. The enum is passed as int, which needs no metatype
    // declaration for the test column.
    void farben_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("art");
        QTest::newRow("ohne farbe") << QByteArray("{'id':1}") << int(MarkenArt::neutral);
        QTest::newRow("info") << QByteArray("{'id':1,'farbe':'info'}") << int(MarkenArt::neutral);
        // An unknown colour name falls back to neutral, so a new value from the server does not
        // raise an alarm.
        QTest::newRow("gelb") << QByteArray("{'id':1,'farbe':'gelb'}") << int(MarkenArt::neutral);
        QTest::newRow("ok") << QByteArray("{'id':1,'farbe':'ok'}") << int(MarkenArt::ok);
        QTest::newRow("warn") << QByteArray("{'id':1,'farbe':'warn'}") << int(MarkenArt::warn);
        QTest::newRow("err") << QByteArray("{'id':1,'farbe':'err'}") << int(MarkenArt::fehler);
    }

    void farben()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, art);
        QCOMPARE(int(netzAnfrageArt(zeile(json.constData()).farbe)), art);
    }

    // The id is the one field without a default, since actions are addressed by it. One row
    // without a usable id fails the whole list, even when the row before it is fine.
    void ohneIdScheitertDieListe_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("rein ohne id") << QByteArray("{'rein':[{'id':1},{'name':'x'}]}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("raus id Text") << QByteArray("{'raus':[{'id':'k'}]}") << "Feld \"id\" fehlt oder ist keine Zahl: k";
        // The text 'x' has no fields at all, so its id is reported as null, just like a missing
        // one.
        QTest::newRow("Eintrag kein Objekt") << QByteArray("{'rein':['x']}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
    }

    void ohneIdScheitertDieListe()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fehler);
        QCOMPARE(formatFehlerVon([&] { NetzAnfragenStand::fromJson(hochkommaJson(json)); }), fehler);
    }

    // An answer of the wrong overall shape is no format error: it gives an empty list with every
    // flag off. Only rows inside 'rein' or 'raus' can make the parsing fail.
    void antwortOhneObjekt()
    {
        for (const char *json : {"[{'id':1}]", "'ok'", "null"}) {
            const NetzAnfragenStand s = NetzAnfragenStand::fromJson(hochkommaJson(json));
            QVERIFY(s.rein.isEmpty() && s.raus.isEmpty());
            QVERIFY(!s.beigetreten && !s.demo && !s.darf);
            QCOMPARE(s.offen, 0);
        }
    }

    // Every row starts from listeJson, with 5 in 'rein', 7 in 'raus' and 2 open, and merges one
    // partial answer into it.
    void mit_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("rein");
        QTest::addColumn<QString>("raus");
        QTest::addColumn<qint64>("offen");
        QTest::newRow("nur offen") << QByteArray("{'meldung':'Ok.','offen':3}") << "5" << "7" << qint64(3);
        // An empty list that is present replaces the old one; leaving the key out keeps it.
        QTest::newRow("raus leer") << QByteArray("{'raus':[]}") << "5" << "" << qint64(2);
        // Presence of the key is what counts. A value that is not a list still replaces the old
        // rows, and leaves none.
        QTest::newRow("rein als Objekt") << QByteArray("{'rein':{}}") << "" << "7" << qint64(2);
        QTest::newRow("rein kein Liste") << QByteArray("{'rein':'neu'}") << "" << "7" << qint64(2);
        // The new list replaces the old one as a whole and in its own order: 5 becomes 8,5 and not
        // 5,8. The count '1' is read from text.
        QTest::newRow("rein neu") << QByteArray("{'rein':[{'id':8},{'id':5}],'offen':'1'}") << "8,5" << "7" << qint64(1);
        // Unlike the lists, an unreadable count keeps the old value, here 2.
        QTest::newRow("offen x") << QByteArray("{'offen':'x'}") << "5" << "7" << qint64(2);
        // The answer to an action does not change the three flags; mit() checks for every row that
        // they still have the values of listeJson.
        QTest::newRow("Flags bleiben") << QByteArray("{'beigetreten':false,'demo':true,'darf':false}") << "5" << "7" << qint64(2);
    }

    void mit()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, rein);
        QFETCH(QString, raus);
        QFETCH(qint64, offen);
        const NetzAnfragenStand s = NetzAnfragenStand::fromJson(hochkommaJson(listeJson)).mit(hochkommaJson(antwort).toMap());
        QCOMPARE(ids(s.rein).join(u','), rein);
        QCOMPARE(ids(s.raus).join(u','), raus);
        QCOMPARE(s.offen, offen);
        QVERIFY(s.beigetreten && !s.demo && s.darf);
    }

    // Reads the preparation once from almost nothing and once in full.
    void vorbereitung()
    {
        // 'kann' must be a real true, so the text 'nein' counts as false. The default amount is 1
        // and not 0, as the form accepts whole numbers from 1 only.
        const NetzAnfrageVorbereitung ohne = NetzAnfrageVorbereitung::fromJson(hochkommaJson("{'partner':'x','kann':'nein'}"));
        QCOMPARE(ohne.vorgaben.menge, 1);
        QCOMPARE(ohne.vorgaben.position, 0);
        QCOMPARE(ohne.partner.firmaId, 0);
        QVERIFY(!ohne.projekt);
        QVERIFY(!ohne.kann);

        const NetzAnfrageVorbereitung v = NetzAnfrageVorbereitung::fromJson(hochkommaJson(
            "{'partner':{'firma_id':'11','name':'Ost','ort':'Dresden'},'technik':{'kennung':'k-1','name':'Funk','stufe':2},"
            "'vorgaben':{'von':'2026-03-18','bis':'2026-03-22','menge':4,'position':'3101','referenz':'P-14'},"
            "'projekt':{'id':1014,'nummer':'P-14','name':'Gala','text':'P-14 · Gala'},'projekte':[{'id':1},'x'],"
            "'positionen':[{'id':3101,'name':'Funk','menge':'8'}],'sichtsatz':'Nur die Ampel.','kann':true}"));
        QCOMPARE(v.partner.firmaId, 11);
        QCOMPARE(v.partner.ort, "Dresden");
        QCOMPARE(v.technik.kennung, "k-1");
        QCOMPARE(v.vorgaben.von, "2026-03-18");
        QCOMPARE(v.vorgaben.menge, 4);
        QCOMPARE(v.vorgaben.position, 3101);
        QCOMPARE(v.projekt->text, "P-14 · Gala");
        QCOMPARE(v.projekte.size(), 2);
        // The entry 'x' stays in the list with id 0, so the number of entries matches the answer.
        QCOMPARE(v.projekte.at(1).id, 0);
        QCOMPARE(v.positionen.at(0).menge, 8);
        QCOMPARE(v.sichtsatz, "Nur die Ampel.");
        QVERIFY(v.kann);
    }
};

class NetzAnfragenRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the order in which a text is chosen, and that 'fehler' supplies the code
    // \"netz\" only when the server names no code and no messages.
    void fehlerUebersetzt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("fehler ohne Code") << 409 << QByteArray("{'fehler':'Schon vergeben.'}") << "netz" << "Schon vergeben.";
        // For a code the app knows, its own text wins over the server's 'fehler'. The unknown code
        // in the next row has no such text, so there 'fehler' is shown.
        QTest::newRow("bekannter Code") << 409 << QByteArray("{'error':'in_use','fehler':'Belegt.'}") << "in_use"
                                        << "Wird noch verwendet und kann deshalb nicht gelöscht werden.";
        QTest::newRow("fremder Code") << 409 << QByteArray("{'error':'belegt','fehler':'Belegt.'}") << "belegt" << "Belegt.";
        // Messages from the server come before 'fehler', and then the code stays unknown_error
        // because 'fehler' was not used.
        QTest::newRow("mit Meldungen") << 422 << QByteArray("{'messages':['Menge fehlt.'],'fehler':'Anders.'}")
                                       << "unknown_error" << "Menge fehlt.";
        QTest::newRow("mit errors") << 422 << QByteArray("{'errors':['Datum fehlt.'],'fehler':'Anders.'}") << "unknown_error"
                                    << "Datum fehlt.";
        // Only non-empty text counts as 'fehler'; a number or an empty string leads to the general
        // message with the status.
        QTest::newRow("fehler als Zahl") << 409 << QByteArray("{'fehler':5}") << "unknown_error"
                                         << "Unbekannter Fehler (unknown_error, HTTP 409).";
        QTest::newRow("fehler leer") << 409 << QByteArray("{'fehler':''}") << "unknown_error"
                                     << "Unbekannter Fehler (unknown_error, HTTP 409).";
        // The status decides the text here: 403 keeps its fixed wording even though 'fehler' was
        // taken over and set the code.
        QTest::newRow("403 fester Text") << 403 << QByteArray("{'fehler':'Nur Disposition.'}") << "netz"
                                         << "Keine Berechtigung für diese Aktion.";
        QTest::newRow("kein Objekt") << 500 << QByteArray("['fehler']") << "unknown_error"
                                     << "Der Server hat einen Fehler gemeldet, ohne ihn zu nennen (HTTP 500).";
    }

    void fehlerUebersetzt()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, koerper);
        QFETCH(QString, code);
        QFETCH(QString, text);
        RepoUmgebung<NetzAnfragenRepository> u;
        const Antwort antwort = Antwort::json(ausHochkomma(koerper.constData()), status);
        u.server.route("GET", "/api/v1/netz/anfragen", antwort);
        u.server.route("GET", "/api/v1/netz/anfragen/neu", antwort);
        u.server.route("POST", "/api/v1/netz/anfragen", antwort);
        u.server.route("POST", "/api/v1/netz/anfragen/5/zusagen", antwort);
        // All four calls must translate errors alike, so each gets the same answer and goes
        // through the same checks.
        const QList<ApiException> fehler{fehlerVon<ApiException>(u.repo.laden()),
                                         fehlerVon<ApiException>(u.repo.vorbereiten({})),
                                         fehlerVon<ApiException>(u.repo.stellen({})),
                                         fehlerVon<ApiException>(u.repo.handeln(5, QStringLiteral("zusagen"), {}))};
        for (const ApiException &e : fehler) {
            QCOMPARE(e.statusCode(), status);
            QCOMPARE(e.error(), code);
            QCOMPARE(e.displayMessage(), text);
            // The parsed body stays available in the exception, even where the shown text does not
            // come from it.
            QCOMPARE(e.data(), hochkommaJson(koerper));
        }
    }

    void listeOhneAnfragen()
    {
        RepoUmgebung<NetzAnfragenRepository> u;
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(R"({"fehler":"Gibt es nicht."})", 404));
        // A 404 on the list is not an error but an empty optional, which callers must tell apart
        // from a list without rows. The 'fehler' in the body is ignored.
        QVERIFY(!warteAuf(u.repo.laden()).has_value());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma("{'rein':[{'id':1},{}]}")));
        // A row without id comes through as a format error and not as an empty list, so broken
        // data is not mistaken for no requests.
        QCOMPARE(formatFehlerVon([&] { (void)warteAuf(u.repo.laden()); }), "Feld \"id\" fehlt oder ist keine Zahl: null");
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(listeJson)));
        const auto stand = warteAuf(u.repo.laden());
        QCOMPARE(ids(stand->rein), QStringList{"5"});
        QCOMPARE(stand->offen, 2);
    }

    void anfragenAnDenServer()
    {
        RepoUmgebung<NetzAnfragenRepository> u;
        u.server.route("GET", "/api/v1/netz/anfragen/neu", Antwort::json(ausHochkomma("{'kann':true}")));
        u.server.route("POST", "/api/v1/netz/anfragen", Antwort::json("{}"));
        u.server.route("POST", "/api/v1/netz/anfragen/{id}/{aktion}", Antwort::json(R"({"meldung":"Zugesagt."})"));

        const NetzTexte abfrage{{"firma_id", "11"}, {"kennung", "k 1/2"}, {"menge", "4"}};
        QVERIFY(warteAuf(u.repo.vorbereiten(abfrage)).kann);
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "firma_id=11&kennung=k 1/2&menge=4");

        // The empty 'referenz' is there to show that empty values are sent and not left out.
        const NetzTexte daten{{"firma_id", "11"}, {"menge", "4"}, {"referenz", ""}};
        // The server's {} has no 'meldung', so the repository fills in its own text, which differs
        // from the one for actions.
        QCOMPARE(warteAuf(u.repo.stellen(daten)).meldung, "Die Anfrage ist gestellt.");
        QCOMPARE(u.server.letzteAnfrage().body, R"({"firma_id":"11","menge":"4","referenz":""})");
        // A new request is made once, also when it is sent again after no answer.
        QVERIFY(u.server.letzteAnfrage().hatHeader("Idempotency-Key"));

        const NetzAnfrageErgebnis e = warteAuf(u.repo.handeln(5, QStringLiteral("zusagen"), {{"menge", "2"}}));
        QCOMPARE(e.meldung, "Zugesagt.");
        // The parsed answer travels along with the message, because the provider later merges its
        // lists from it.
        QCOMPARE(e.roh["meldung"].toText(), "Zugesagt.");
        QCOMPARE(u.server.letzteAnfrage().pfad, "/api/v1/netz/anfragen/5/zusagen");
        QCOMPARE(u.server.letzteAnfrage().body, R"({"menge":"2"})");
        // An action on an existing request goes out without the key, in contrast to a new request.
        QVERIFY(!u.server.letzteAnfrage().hatHeader("Idempotency-Key"));

        // Nothing asked: an empty object. An answer without "meldung": the default.
        u.server.route("POST", "/api/v1/netz/anfragen/{id}/{aktion}", Antwort::json("[]"));
        QCOMPARE(warteAuf(u.repo.handeln(6, QStringLiteral("annehmen"), {})).meldung, "Erledigt.");
        QCOMPARE(u.server.letzteAnfrage().body, "{}");
    }

    // The action's id comes from another firm's server: it must not steer the request elsewhere.
    void aktionAlsEinSegment_data()
    {
        // The characters that would end a path segment or start a query or anchor must arrive
        // percent-encoded, for example a/b as a%2Fb.
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("rohPfad");
        QTest::newRow("Schrägstrich") << "a/b" << "/api/v1/netz/anfragen/5/a%2Fb";
        QTest::newRow("aufwärts") << "../../projekte/1" << "/api/v1/netz/anfragen/5/..%2F..%2Fprojekte%2F1";
        QTest::newRow("Abfrage und Anker") << "x?y=1#z" << "/api/v1/netz/anfragen/5/x%3Fy%3D1%23z";
    }

    void aktionAlsEinSegment()
    {
        QFETCH(QString, aktion);
        QFETCH(QString, rohPfad);
        RepoUmgebung<NetzAnfragenRepository> u;
        // Only a single segment after the 5 succeeds. The routes below catch the paths that would
        // result from unencoded slashes or resolved dots, and their status 500 would make the call
        // fail.
        u.server.route("POST", "/api/v1/netz/anfragen/5/*", Antwort::json("{}"));
        u.server.route("POST", "/api/v1/netz/anfragen/5/*/*", Antwort::fehler(500, QStringLiteral("falsch")));
        u.server.route("POST", "/api/v1/netz/anfragen/5/*/*/*", Antwort::fehler(500, QStringLiteral("falsch")));
        u.server.route("POST", "/api/v1/projekte/1", Antwort::fehler(500, QStringLiteral("falsch")));
        (void)warteAuf(u.repo.handeln(5, aktion, {}));
        // Compares the raw path, because a decoded one would show a/b in both cases and prove
        // nothing.
        QCOMPARE(u.server.letzteAnfrage().rohPfad, rohPfad);
        QCOMPARE(u.server.letzteAnfrage().query.toString(), "");
    }
};

// Requests are counted by path throughout. An action has a longer path than the list, so it does
// not enter the list's count, while the POST of a new request shares the list's path and does.
class NetzAnfragenProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handelnSetztDieAntwortEin()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(listeJson)));
        // The answer brings 'rein' and 'offen' but no 'raus', so the merged list must show the new
        // state of 5 and still hold 7.
        u.server.route("POST", "/api/v1/netz/anfragen/5/zusagen",
                       Antwort::json(ausHochkomma("{'meldung':'Zugesagt.','rein':[{'id':5,'zustand':'zugesagt'}],'offen':1}")));
        // Counts finished values only, leaving out loading states, so that a reload in the
        // background would show as an extra value.
        int werte = 0;
        Abo abo = u.container.listen(netzAnfragenProvider, [&werte](const auto &v) { werte += v.hasValue() && !v.isLoading(); });
        QVERIFY(warteBis([&] { return werte == 1; }));

        QCOMPARE(warteAuf(netzAnfrageHandeln(u.container, 5, QStringLiteral("zusagen"), {{"menge", "2"}})), "Zugesagt.");
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen/5/zusagen").at(0).body, R"({"menge":"2"})");
        const auto wert = u.container.read(netzAnfragenProvider);
        QVERIFY(!wert.isLoading());
        QCOMPARE(wert.value()->rein.at(0).zustand, "zugesagt");
        QCOMPARE(ids(wert.value()->raus), QStringList{"7"});
        QCOMPARE(wert.value()->offen, 1);
        // One value from the first load and one from the merge; a third would mean that the list
        // was set twice or fetched again.
        QCOMPARE(werte, 2);
        // Waits for things to settle first, as a late reload would otherwise go unnoticed. The
        // single request is the initial GET.
        NetzUmgebung::ruhe();
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").size(), 1);
    }

    // Nobody is listening when the request is made, so there is no list to merge into. The
    // provider must not be brought to life just for that.
    void ohneZuschauerErstBeimNaechstenMal()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(listeJson)));
        u.server.route("POST", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma("{'raus':[],'offen':0}")));
        {
            // The subscription ends with this block, which lets raeumeAuf() discard the provider.
            Abo abo = u.container.listen(netzAnfragenProvider, [](const auto &) {});
            QVERIFY(warteBis([&] { return u.container.read(netzAnfragenProvider).hasValue(); }));
        }
        u.container.raeumeAuf();
        QVERIFY(!u.container.existiert(netzAnfragenProvider));

        QCOMPARE(warteAuf(netzAnfrageStellen(u.container, {{"name", "Funk"}, {"referenz", ""}})), "Die Anfrage ist gestellt.");
        // Index 1 because the GET of the first load has the same path and comes before it.
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").at(1).body, R"({"name":"Funk","referenz":""})");
        NetzUmgebung::ruhe();
        QVERIFY(!u.container.existiert(netzAnfragenProvider));
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").size(), 2); // the one GET and the POST

        // Listening again builds the provider anew, and it fetches the list instead of using
        // anything from the earlier answer.
        Abo wieder = u.container.listen(netzAnfragenProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return u.container.read(netzAnfragenProvider).hasValue(); }));
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").size(), 3); // GET, POST, GET
    }

    // As written, a row of the answer that cannot be read fails the merge, and the user is told
    // that the action failed although the server carried it out.
    void unlesbareAntwortGiltAlsErledigt()
    {
        // The answer's row has no id, so it cannot be merged. The call still returns the server's
        // message, logs the problem once and loads the list again.
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(listeJson)));
        u.server.route("POST", "/api/v1/netz/anfragen/5/zusagen",
                       Antwort::json(ausHochkomma("{'meldung':'Zugesagt.','rein':[{'zustand':'zugesagt'}],'offen':1}")));
        Abo abo = u.container.listen(netzAnfragenProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return u.container.read(netzAnfragenProvider).hasValue(); }));
        // Swapped after the first load, so the state 'zugesagt' can only come from the second GET
        // and not from the merge.
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma("{'rein':[{'id':5,'zustand':'zugesagt'}]}")));

        LogMitschnitt log;
        QCOMPARE(warteAuf(netzAnfrageHandeln(u.container, 5, QStringLiteral("zusagen"), {})), "Zugesagt.");
        QCOMPARE(log.anzahl(QStringLiteral("Antwort auf die Netzanfrage unlesbar: ")), 1);
        // The reload is not part of the awaited call, so the test has to poll until the new value
        // is there.
        QVERIFY(warteBis([&] {
            const auto wert = u.container.read(netzAnfragenProvider);
            return !wert.isLoading() && wert.value()->rein.at(0).zustand == u"zugesagt";
        }));
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").size(), 2);
    }

    void fehlerSetztNichtsEin()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(listeJson)));
        // The refusal carries an empty 'rein' on purpose: if error bodies were merged as well, row
        // 5 would vanish from the list.
        u.server.route("POST", "/api/v1/netz/anfragen/5/zusagen", Antwort::json(R"({"fehler":"Schon vergeben.","rein":[]})", 409));
        Abo abo = u.container.listen(netzAnfragenProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return u.container.read(netzAnfragenProvider).hasValue(); }));
        const auto e = fehlerVon<ApiException>(netzAnfrageHandeln(u.container, 5, QStringLiteral("zusagen"), {}));
        QCOMPARE(e.displayMessage(), "Schon vergeben.");
        QCOMPARE(ids(u.container.read(netzAnfragenProvider).value()->rein), QStringList{"5"});
    }

    void listeNachServerwechselNeu()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(ausHochkomma(listeJson)));
        Abo abo = u.container.listen(netzAnfragenProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return u.container.read(netzAnfragenProvider).hasValue(); }));
        // Moves the fake clock ten minutes ahead without real waiting. A timer in the provider
        // would fire now and show up as a second request.
        u.uhr.vorspulen(10 * 60000); // no polling tick reloads it
        NetzUmgebung::ruhe();
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").size(), 1);

        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(R"({"fehler":"Unbekannt."})", 404));
        // A new session makes the provider load again on its own. The route was changed to 404
        // before that, so old and new result can be told apart.
        u.container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] {
            const auto wert = u.container.read(netzAnfragenProvider);
            // Two levels are checked: the provider has finished with a value, and that value is an
            // empty optional. A 404 therefore does not appear as an error here either.
            return !wert.isLoading() && !wert.value().has_value();
        }));
        QCOMPARE(u.anfragenNach("/api/v1/netz/anfragen").size(), 2);
    }

    // With no list loaded there is nothing to merge into. The partial answer must not be taken for
    // a full list, since its flags and the other direction would be missing.
    void einsetzenOhneListe()
    {
        NetzUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/netz/anfragen", Antwort::json(R"({})", 404));
        Abo abo = u.container.listen(netzAnfragenProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return !u.container.read(netzAnfragenProvider).isLoading(); }));
        NetzAnfrageErgebnis ergebnis;
        ergebnis.roh = hochkommaJson("{'rein':[{'id':1}],'offen':1}").toMap();
        u.container.read(netzAnfragenProvider.notifier()).einsetzen(ergebnis);
        QVERIFY(!u.container.read(netzAnfragenProvider).value().has_value());
    }

    void reiterWunsch()
    {
        ProviderContainer container;
        QVERIFY(!container.read(netzReiterWunschProvider));
        container.read(netzReiterWunschProvider.notifier()).setze(QStringLiteral("anfragen"));
        QCOMPARE(container.read(netzReiterWunschProvider), "anfragen");
        // Nobody listens to the wish, yet it has to outlast the clean-up, unlike the list
        // provider, so that it is still there when it is read later.
        container.raeumeAuf();
        QCOMPARE(container.read(netzReiterWunschProvider), "anfragen");
        // Setting nullopt takes the wish back; it is not cleared by reading, as the two equal
        // reads above show.
        container.read(netzReiterWunschProvider.notifier()).setze(std::nullopt);
        QVERIFY(!container.read(netzReiterWunschProvider));
    }
};

QUORVEL_TEST(NetzAnfragenModellTest)
QUORVEL_TEST(NetzAnfragenRepositoryTest)
QUORVEL_TEST(NetzAnfragenProviderTest)
#include "test_netz_anfragen.moc"
