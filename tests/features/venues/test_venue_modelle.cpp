/*
 * Checks how JSON answers about venues turn into model values, and which texts and lists the
 * models derive from them. The inputs are written with single quotes and pass through
 * hochkommaJson() before a fromJson() reads them; neither window nor server takes part. The tests
 * pin down how lenient reading is: numbers may come as text and absent fields get defaults, but an
 * entry that needs an id and has none makes the whole answer fail. The first class covers venues
 * and the smaller answers, the second the venues linked to a project.
 */
#include "core/formatfehler.h"
#include "features/venues/models/projekt_venuen.h"
#include "features/venues/models/venue.h"
#include "features/venues/models/venue_antworten.h"
#include "features/venues/models/venue_pruefung.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

#include <functional>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

Venue venueAus(const char *json)
{
    return Venue::fromJson(hochkommaJson(json));
}

// Reduces a list to its ids, so that one comparison covers both its members and their order.
QList<qint64> ids(const QList<ProjektVenue> &venues)
{
    QList<qint64> liste;
    for (const ProjektVenue &v : venues)
        liste.append(v.id);
    return liste;
}

} // namespace

class VenueModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vorgaben()
    {
        // With the id alone, both switches are on and the coordinates are unset rather than 0,
        // since 0 would be a real position.
        const Venue v = venueAus("{'id':1}");
        QVERIFY(v.geoAuto);
        QVERIFY(v.isActive);
        QVERIFY(!v.lat && !v.lng);
        QCOMPARE(v.name, QString());
        QCOMPARE(v.kontakte + v.fotos + v.plaene + v.projekte, 0);
    }

    void aktiv_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("aktiv");
        // An absent field and null both mean active; it takes an explicit no to switch a venue
        // off. The texts '0', 'false' and 'nein' count as no, although they aren't empty.
        QTest::newRow("fehlt") << QByteArray("{'id':1}") << true;
        QTest::newRow("null") << QByteArray("{'id':1,'is_active':null}") << true;
        QTest::newRow("nein") << QByteArray("{'id':1,'is_active':'nein'}") << false;
        QTest::newRow("'0'") << QByteArray("{'id':1,'is_active':'0'}") << false;
        QTest::newRow("'false'") << QByteArray("{'id':1,'is_active':'false'}") << false;
        QTest::newRow("false") << QByteArray("{'id':1,'is_active':false}") << false;
        QTest::newRow("1") << QByteArray("{'id':1,'is_active':1}") << true;
    }
    void aktiv()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, aktiv);
        QCOMPARE(venueAus(json.constData()).isActive, aktiv);
        // Flips the value the row was read with, so the table tests mitAktiv() in both directions.
        QCOMPARE(venueAus(json.constData()).mitAktiv(!aktiv).isActive, !aktiv);
    }

    void koordinaten()
    {
        // A decimal comma is accepted, so '52,52' gives 52.52. An empty text means no value and
        // must not become 0.
        const Venue v = venueAus("{'id':1,'lat':'52,52','lng':''}");
        QCOMPARE(*v.lat, 52.52);
        QVERIFY(!v.lng);
    }

    void anschrift_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("anschrift");
        // Postcode and town are joined by a blank, and the street goes in front with a comma.
        // Separators appear only between parts that are there, so a lone town has none.
        QTest::newRow("alles") << "Hauptstr. 1" << "53111" << "Bonn" << "Hauptstr. 1, 53111 Bonn";
        QTest::newRow("nur Ort") << "" << "" << "Bonn" << "Bonn";
        QTest::newRow("nur PLZ") << "" << "53111" << "" << "53111";
        QTest::newRow("nur Straße") << "Hauptstr. 1" << "" << "" << "Hauptstr. 1";
        // Two blanks aren't an empty street: nothing is trimmed here, and the comma is set.
        QTest::newRow("Straße aus Blanks") << "  " << "" << "Bonn" << "  , Bonn";
        QTest::newRow("nichts") << "" << "" << "" << "";
    }
    void anschrift()
    {
        QFETCH(QString, street);
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QString, anschrift);
        Venue v;
        v.street = street;
        v.zip = zip;
        v.city = city;
        QCOMPARE(v.anschrift(), anschrift);
        // The copy kept with a project has an anschrift() of its own, which must follow the same
        // rules as the one of the venue.
        VenueKopie k;
        k.street = street;
        k.zip = zip;
        k.city = city;
        QCOMPARE(k.anschrift(), anschrift);
    }

    void geoText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // With both coordinates and the automatic on, the text names the day of geo_at. 08:15 UTC
        // is 2 November from UTC-8 to UTC+14, so the expected day doesn't hang on the time zone of
        // the machine.
        QTest::newRow("aus der Anschrift") << QByteArray("{'id':1,'lat':50.7,'lng':7.1,'geo_at':'2023-11-02T08:15:00Z'}")
                                           << "Bestimmt aus der Anschrift am 02.11.2023. Ändert sich die Anschrift, wird sie neu bestimmt.";
        QTest::newRow("ohne Zeit") << QByteArray("{'id':1,'lat':50.7,'lng':7.1}")
                                   << "Bestimmt aus der Anschrift am heute. Ändert sich die Anschrift, wird sie neu bestimmt.";
        // A time that can't be read as a date is shown by its first ten characters: '2023/11/02
        // 08' becomes 2023/11/02.
        QTest::newRow("kein Datum") << QByteArray("{'id':1,'lat':50.7,'lng':7.1,'geo_at':'2023/11/02 08'}")
                                    << "Bestimmt aus der Anschrift am 2023/11/02. Ändert sich die Anschrift, wird sie neu bestimmt.";
        // geo_auto 0 marks a position set by hand. The text then says that a new address leaves it
        // alone.
        QTest::newRow("von Hand") << QByteArray("{'id':1,'lat':50.7,'lng':7.1,'geo_auto':0}")
                                  << "Von Hand gesetzt. Eine neue Anschrift ändert die Position nicht.";
        // A latitude without a longitude is no position, so the text is the one for missing
        // coordinates.
        QTest::newRow("von Hand ohne") << QByteArray("{'id':1,'lat':50.7,'geo_auto':false}")
                                       << "Noch keine Koordinaten eingetragen.";
        // Without coordinates, geo_status picks the text: this one asks for a check of the
        // address, the next for another try later.
        QTest::newRow("nicht gefunden") << QByteArray("{'id':1,'geo_status':'nicht_gefunden'}")
                                        << "Zu dieser Anschrift wurde keine Position gefunden. Anschrift prüfen oder den Schalter ausschalten und die Koordinaten selbst eintragen.";
        QTest::newRow("aus") << QByteArray("{'id':1,'geo_status':'aus'}")
                             << "Die Ortssuche war nicht erreichbar. Beim nächsten Speichern oder mit «Position jetzt bestimmen» wird es erneut versucht.";
        // The status is compared as written. With a capital letter it matches no special case and
        // gets the general text.
        QTest::newRow("Fehler groß") << QByteArray("{'id':1,'geo_status':'Fehler'}")
                                     << "Noch keine Position. Beim Speichern wird sie aus der Anschrift bestimmt.";
    }
    void geoText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(venueAus(json.constData()).geoText(), text);
    }

    void detail()
    {
        // The inputs are uneven on purpose: a number among the properties, a file without a kind,
        // and an empty preview address. Each has an expectation of its own below.
        const VenueDetail d = VenueDetail::fromJson(hochkommaJson(
            "{'venue':{'id':4,'name':'Halle'},'eigenschaften':[{'name':'Ladezone'},7],"
            "'kontakte':[{'name':'Ole','crew':'1'}],"
            "'dateien':[{'id':1,'art':'foto'},{'id':2},{'id':3,'art':'rigging','titel':'Punkte','vorschau_url':''},"
            "{'id':4,'art':'foto','name':'a.jpg','vorschau_url':'/v'}],"
            "'karte_url':'/api/v1/venues/4/karte?x=1&v=3','projekte':[{'id':1043,'hauptort':1}]}"));
        QCOMPARE(d.venue.id, 4);
        // The 7 isn't an object, but it still counts as a property, with an empty name. Properties
        // need no id, so nothing fails here.
        QCOMPARE(d.eigenschaften.size(), 2);
        QCOMPARE(d.eigenschaften.at(1).name, QString());
        QVERIFY(d.kontakte.at(0).crew);
        // Files are split by kind: 1 and 4 are 'foto', and the rest, 2 and 3, go to the plans.
        // File 2 has no kind and is read as "sonstiges".
        QCOMPARE(d.fotos().size(), 2);
        QCOMPARE(d.plaene().size(), 2);
        QCOMPARE(d.plaene().at(0).art, "sonstiges");
        // A title wins, as with "Punkte" below. Without one the label is "Plan" or "Foto",
        // depending on the kind.
        QCOMPARE(d.plaene().at(0).anzeige(), "Plan");
        QCOMPARE(d.fotos().at(0).anzeige(), "Foto");
        QCOMPARE(d.plaene().at(1).anzeige(), "Punkte");
        // An empty address counts as no preview; otherwise the view would try to load one from
        // nowhere.
        QVERIFY(!d.plaene().at(1).hatVorschau);
        QVERIFY(d.fotos().at(1).hatVorschau);
        QCOMPARE(*d.karteUrl, "/api/v1/venues/4/karte?x=1&v=3");
        QVERIFY(!d.osmUrl);
        QVERIFY(d.projekte.at(0).hauptort);
        // Lists that are absent from the answer are read as empty and aren't an error.
        QVERIFY(VenueDetail::fromJson(hochkommaJson("{'venue':{'id':1}}")).fotos().isEmpty());
    }

    void ohneIdScheitert_data()
    {
        // Picks the parser in the test: 0 reads a venue in detail, 1 a page of the list, 2 the
        // venues of a project.
        QTest::addColumn<int>("art");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fehler");
        // The message ends with the value that was found: null if the id is absent or the entry is
        // no object, and the text itself, such as x, if it isn't a number.
        QTest::newRow("Detail ohne venue") << 0 << QByteArray("{}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("Datei kein Objekt") << 0 << QByteArray("{'venue':{'id':1},'dateien':[3]}")
                                           << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("Projekt mit Text") << 0 << QByteArray("{'venue':{'id':1},'projekte':[{'id':'x'}]}")
                                          << "Feld \"id\" fehlt oder ist keine Zahl: x";
        // The first venue is valid, yet the whole page fails. One entry without an id isn't
        // skipped, as that would hide it from the user.
        QTest::newRow("Seite") << 1 << QByteArray("{'venues':[{'id':1},{'name':'B'}]}")
                               << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("Projekt-Venue") << 2 << QByteArray("{'venues':[{'hauptort':1}]}")
                                       << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("Eintrag") << 2 << QByteArray("{'eintraege':['x']}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
    }
    void ohneIdScheitert()
    {
        QFETCH(int, art);
        QFETCH(QByteArray, json);
        QFETCH(QString, fehler);
        const JsonWert wert = hochkommaJson(json);
        QCOMPARE(formatFehlerVon([&] {
                     if (art == 0)
                         VenueDetail::fromJson(wert);
                     else if (art == 1)
                         VenueSeite::fromJson(wert);
                     else
                         ProjektVenuen::fromJson(wert);
                 }),
                 fehler);
    }

    void kontaktNutzlast()
    {
        VenueKontakt k = VenueKontakt::fromJson(hochkommaJson("{'id':9,'name':'Ole','telefon':'0228 1'}"));
        // The id 9 isn't part of what is sent, while empty fields are. The key "crew" is added
        // only when the tick is set, and then as the text "1".
        QCOMPARE(k.nutzlast().alsJson(), R"({"name":"Ole","rolle":"","telefon":"0228 1","email":""})");
        k.crew = true;
        QCOMPARE(k.nutzlast().alsJson(), R"({"name":"Ole","rolle":"","telefon":"0228 1","email":"","crew":"1"})");
    }

    void seite()
    {
        const VenueSeite s = VenueSeite::fromJson(hochkommaJson("{'venues':[{'id':1}],'gesamt':'71','seite':2}"));
        QCOMPARE(s.venues.size(), 1);
        // The total may come as text. The number of pages is absent from the answer and defaults
        // to 1, so there is always a page to show.
        QCOMPARE(s.gesamt, 71);
        QCOMPARE(s.seite, 2);
        QCOMPARE(s.seiten, 1);
    }

    void landName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("AT") << "AT" << "Österreich";
        // Codes are compared with their case: "at" isn't found and comes back unchanged, like any
        // code the list doesn't have.
        QTest::newRow("klein") << "at" << "at";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("unbekannt") << "XK" << "XK";
        QTest::newRow("letztes") << "NZ" << "Neuseeland";
    }
    void landName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(venue_pruefung::landName(code), name);
        // Fixes the size of the built-in list, so that a country dropped or added by mistake is
        // noticed.
        QCOMPARE(venue_pruefung::eingebauteLaender().size(), 56);
    }

    void laender()
    {
        const QList<Land> l = laenderAusJson(hochkommaJson(
            "{'laender':[{'code':'DE','name':'Deutschland'},{'code':''},{'name':'ohne'},5,{'code':0}]}"));
        // Entries without a usable code are dropped: the empty one, the absent one and the plain
        // 5. The number 0 becomes the text "0", which isn't empty, so it stays even without a
        // name.
        QCOMPARE(l, (QList<Land>{{"DE", "Deutschland"}, {"0", ""}}));
    }

    void kleineAntworten()
    {
        const UploadErgebnis u = UploadErgebnis::fromJson(hochkommaJson("{'hochgeladen':'2','fehler':['a',3]}"));
        QCOMPARE(u.hochgeladen, 2);
        // Messages that aren't texts are converted instead of dropped, so the 3 still reaches the
        // user.
        QCOMPARE(u.fehler, (QStringList{"a", "3"}));
        const LoeschErgebnis l = LoeschErgebnis::fromJson(hochkommaJson("{}"));
        // An empty answer claims nothing: neither deleted nor shut down, and no projects affected.
        QVERIFY(!l.geloescht && !l.stillgelegt && l.projekte == 0);
        const VenueOptionen o = VenueOptionen::fromJson(hochkommaJson("{'venues':[{'id':1}],'venues_gekuerzt':'1'}"));
        QVERIFY(o.venuesGekuerzt);
        QCOMPARE(QString::fromUtf8(SucheNichtDa().what()), "SucheNichtDa");
    }
};

// An entry here has two numbers, its own id and the venue_id of the venue it links to. The lookups
// go by the entry's own id, and mixing the two up would find the wrong place.
class ProjektVenuenModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leer()
    {
        const ProjektVenuen p = ProjektVenuen::fromJson(hochkommaJson("{'projekt_id':4}"));
        QVERIFY(p.venues.isEmpty());
        QVERIFY(!p.hauptort());
        // Without venues and entries, the derived lists are empty and hauptort() gives nothing, so
        // a caller has to check it before use.
        QVERIFY(p.ausgeblendet().isEmpty() && p.inDerDispo().isEmpty() && p.orteImZeitplan().isEmpty());
    }

    void listen()
    {
        const ProjektVenuen p = ProjektVenuen::fromJson(hochkommaJson(
            "{'hauptort_id':3,'venues':[{'id':1,'in_dispo':1},{'id':2,'hauptort':true},{'id':3},{'id':4,'in_dispo':'ja'}],"
            "'zoll_id':0,'mail_id':'4'}"));
        // The flag on the entry decides, not the field beside the list: hauptort_id says 3, but
        // venue 2 carries the flag.
        QCOMPARE(p.hauptort()->id, 2);
        // The main place comes first and belongs to the list even without in_dispo. The others
        // follow in their given order, hence 2, 1, 4, and only 3 is left as hidden.
        QCOMPARE(ids(p.inDerDispo()), (QList<qint64>{2, 1, 4}));
        QCOMPARE(ids(p.ausgeblendet()), (QList<qint64>{3}));
        // A 0 in the answer is a value that is set, which differs from an absent field.
        QCOMPARE(*p.zollId, 0);
        QCOMPARE(*p.mailId, 4);
        QCOMPARE(p.verbindung(4)->id, 4);
        // No id and an unknown id both give nothing, so callers needn't tell the two apart before
        // asking.
        QVERIFY(!p.verbindung(std::nullopt));
        QVERIFY(!p.verbindung(9));
    }

    void orteImZeitplan()
    {
        const ProjektVenuen p = ProjektVenuen::fromJson(hochkommaJson(
            "{'venues':[{'id':10,'venue_id':77,'hauptort':1},{'id':11,'venue_id':78}],"
            "'eintraege':[{'id':1,'venue_id':10},{'id':2,'venue_id':11,'typ':'meilenstein'},{'id':3,'venue_id':78},"
            "{'id':4,'venue_id':0},{'id':5},{'id':6,'venue_id':99}]}"));
        // Only entry 2 counts. Entry 1 points to the main place, and entry 3 names 78, which is a
        // venue_id and not the id of a link. The 0, the absent number and 99 match no link.
        QCOMPARE(p.orteImZeitplan().size(), 1);
        QCOMPARE(p.orteImZeitplan().at(0).id, 2);
        QCOMPARE(p.orteImZeitplan().at(0).typ, "meilenstein");
        // Entry 1 names no kind and is read as "phase".
        QCOMPARE(p.eintraege.at(0).typ, "phase");
    }

    void status_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("aktiv");
        QTest::newRow("nichts") << QByteArray("{'id':1}") << "" << true;
        // 'Aktiv' with a capital isn't a known status and is passed over, so the deleted flag
        // decides. A status that is known, as in "aktiv gewinnt" below, beats that flag.
        QTest::newRow("Aktiv groß, gelöscht") << QByteArray("{'id':1,'venue_status':'Aktiv','venue_geloescht':1}")
                                              << "geloescht" << true;
        QTest::newRow("ja") << QByteArray("{'id':1,'venue_geloescht':'ja','venue_aktiv':null}") << "geloescht" << true;
        QTest::newRow("aktiv gewinnt") << QByteArray("{'id':1,'venue_status':'aktiv','venue_geloescht':true}") << "aktiv"
                                       << true;
        QTest::newRow("stillgelegt") << QByteArray("{'id':1,'venue_status':'stillgelegt','venue_aktiv':'nein'}")
                                     << "stillgelegt" << false;
        // An inactive venue without a status keeps the empty status: the two values are read
        // separately, and neither is derived from the other.
        QTest::newRow("inaktiv ohne Status") << QByteArray("{'id':1,'venue_aktiv':0}") << "" << false;
    }
    void status()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, status);
        QFETCH(bool, aktiv);
        const ProjektVenue v = ProjektVenue::fromJson(hochkommaJson(json));
        QCOMPARE(v.status, status);
        QCOMPARE(v.venueAktiv, aktiv);
    }

    void kopieUndUnterschiede()
    {
        const ProjektVenue v = ProjektVenue::fromJson(hochkommaJson(
            "{'id':1,'kopie':{'name':'Halle','zip':53111,'city':'Bonn','access_info':'Tor 3'},'kopiert_am':'2026-01-02T10:00:00Z',"
            "'unterschiede':[{'feld':'city','kopie':'Bonn','venue':'Köln','bezeichnung':'Ort'},'x']}"));
        // The postcode came as a number and must read as text in the address.
        QCOMPARE(v.kopie.anschrift(), "53111 Bonn");
        QCOMPARE(v.kopie.accessInfo, "Tor 3");
        QVERIFY(v.hatUnterschied());
        // The 'x' is no object but still counts as a difference, with an empty field name. A copy
        // that is no object, as in the last check, is read as an empty one.
        QCOMPARE(v.unterschiede.size(), 2);
        QCOMPARE(v.unterschiede.at(1).feld, QString());
        QCOMPARE(ProjektVenue::fromJson(hochkommaJson("{'id':1,'kopie':'x'}")).kopie.anschrift(), QString());
    }
};

QUORVEL_TEST(VenueModellTest)
QUORVEL_TEST(ProjektVenuenModellTest)

#include "test_venue_modelle.moc"
