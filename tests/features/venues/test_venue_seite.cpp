/*
 * Drives the venue page as a user would, by typing and clicking, and checks what it shows and what
 * it sends. A test sets the server's answers, opens venue 7, acts, and then waits for a sentence
 * or a request, because answers arrive through the event loop. Most cases turn on one rule: each
 * card compares its input with a base, and a save moves that base to what was sent. The rest cover
 * the map picture, rights, retiring and reactivating, loading errors and a page that closes during
 * a save.
 */
#include "venuetest.h"

#include "core/ui/feld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/venues/presentation/venue_bausteine.h"
#include "features/venues/presentation/venue_karten.h"
#include "features/venues/presentation/venue_providers.h"
#include "features/venues/presentation/venue_screen.h"
#include "features/venues/presentation/venue_seite.h"
#include "features/venues/presentation/venue_stamm_steuerung.h"
#include "features/venues/presentation/venue_zeilen_steuerung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The fixture has id 7, and these paths carry it too, so the id must be changed in all of them
// together.
const QString venuePfad = QStringLiteral("/api/v1/venues/7");
const QString bearbeitenPfad = QStringLiteral("/api/v1/venues/7/bearbeiten");
const QString kartePfad = QStringLiteral("/api/v1/venues/7/karte");

// The detail of venue 7; `ersetze` swaps parts of the text for a case.
QByteArray seitenDetail(const QList<std::pair<QByteArray, QByteArray>> &ersetze = {})
{
    QByteArray json = R"({"venue":{"id":7,"name":"Stadthalle","street":"Hauptstr. 1","zip":"53111","city":"Bonn",)"
                      R"("country":"DE","phone":"0228 1","access_info":"Tor 2","site_info":"","lat":50.7,"lng":7.1,)"
                      R"("geo_auto":true,"geo_at":"2025-11-02T08:15:00Z","is_active":true,"projekte":0},)"
                      R"("eigenschaften":[{"name":"Ladezone","wert":"Tor 3"}],)"
                      R"("kontakte":[{"id":1,"name":"Ole","rolle":"Technik","telefon":"0228 2","email":"o@b.de","crew":true}],)"
                      R"("dateien":[],"karte_url":"/api/v1/venues/7/karte?v=3",)"
                      R"("osm_url":"https://www.openstreetmap.org/?mlat=50.7&mlon=7.1","projekte":[]})";
    // The swaps work on the text, one after the other, and hit every occurrence: "50.7" to "50.71"
    // changes `lat` and also `mlat` in the link. A pattern that is not found changes nothing and
    // raises no error, so it must match the JSON above to the letter.
    for (const auto &[alt, neu] : ersetze)
        json.replace(alt, neu);
    return json;
}

// Makes a real PNG in memory, 40 by 20 pixels, so that the page can decode it and the test knows
// its proportions.
QByteArray pngBytes()
{
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    // The buffer has to be open for writing before the image is saved into it.
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// Finds a field by its object name and returns the one-line input inside it, which is what the
// tests type into.
QLineEdit *zeile(const QString &schluessel, QWidget *wurzel)
{
    return finde<Feld>(schluessel, wurzel)->einzeilig();
}

// Types at the end of a field.
void tippeAmEnde(QWidget *feld, const QString &text)
{
    // The cursor goes to the end without selecting, so typed text is added and replaces nothing.
    // One-line and multi-line inputs need different calls for that; a widget of neither type keeps
    // its cursor where it is.
    if (auto *z = qobject_cast<QLineEdit *>(feld))
        z->end(false);
    if (auto *m = qobject_cast<QTextEdit *>(feld))
        m->moveCursor(QTextCursor::End);
    feld->setFocus();
    tippe(feld, text);
}

} // namespace

class VenueSeiteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    // Sets the routes first, because the screen starts loading on its own. The countries answer
    // with a 404, which the page must cope with. Returns null if the page does not appear in time;
    // tests that expect trouble in loading build the screen themselves.
    VenueDetailSeite *oeffne(const QByteArray &detail = seitenDetail(), QSize groesse = {1100, 720})
    {
        u->server.route("GET", venuePfad, Antwort::json(detail));
        u->server.route("GET", kartePfad, Antwort::daten(pngBytes(), "image/png"));
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        auto *screen = u->zeige(new VenueScreen(7, nullptr, u->container), groesse);
        if (!warteBis([&] { return screen->seite() != nullptr; }))
            return nullptr;
        SeitenUmgebung::ruhe();
        return screen->seite();
    }
    SpeicherZeile *speicherZeile(const QString &schluessel, QWidget *seite) { return finde<SpeicherZeile>(schluessel, seite); }
    void speichere(const QString &schluessel, QWidget *seite) { klicke(speicherZeile(schluessel, seite)->knopf()); }
    // Gives an empty string while there is no success label, so it can be polled before the first
    // save and also shows that no success is reported.
    QString erfolg(QWidget *seite)
    {
        auto *label = finde<QLabel>(QStringLiteral("venue-gespeichert"), seite);
        return label ? label->text() : QString();
    }
    QString meldung() { return Meldungsleiste::von(u->fenster.get())->text(); }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    void zeigtDieVenue()
    {
        auto *seite = oeffne();
        QVERIFY(seite);
        QCOMPARE(seite->objectName(), "venue-seite-7");
        QCOMPARE(finde<QLabel>(QStringLiteral("venue-titel"), seite)->text(), "Stadthalle");
        // The numbers get a decimal comma, and the date is that of `geo_at` in German form. The
        // sentence about a changed address belongs to `geo_auto` being true.
        QCOMPARE(finde<QLabel>(QStringLiteral("venue-geo-text"), seite)->text(),
                 "50,7 / 7,1 · Bestimmt aus der Anschrift am 02.11.2025. Ändert sich die Anschrift, wird sie neu bestimmt.");
        QVERIFY(finde(QStringLiteral("venue-suche"), seite));
        QVERIFY(finde(QStringLiteral("venue-osm"), seite));
        QVERIFY(finde<QLabel>(QStringLiteral("venue-ohne-projekte"), seite));
        QVERIFY(!finde(QStringLiteral("venue-nur-lesen"), seite));
        QVERIFY(!speicherZeile(QStringLiteral("venue-stamm-speichern"), seite)->nichtGespeichert());
        // The map is a request of its own after the detail, so it has to be waited for. Its
        // version comes from `karte_url`, where `?v=3` stands.
        QVERIFY(warteBis([&] { return u->anfragenAn(kartePfad) == 1; }));
        QCOMPARE(u->anfragenNach(kartePfad).at(0).abfrage(), "v=3");
        // The picture takes the card's width and its own proportions (2 : 1).
        auto *karte = finde<KartenBild>(QStringLiteral("venue-karte"), seite);
        // A picture of 2 : 1 makes the card half as high as it is wide, which lies above a third:
        // at a width of 600 that is 300 against 200. A card that ignored the picture's proportions
        // and stayed flatter would not pass.
        QVERIFY(warteBis([&] { return karte->zeigtBild() && karte->height() > karte->width() / 3; }));
        QVERIFY(texteIn(seite).contains("Karte: © OpenStreetMap-Mitwirkende"));
        speichereBild(u->fenster.get(), QStringLiteral("venue-seite-breit"));
        u->fenster->resize(760, 720);
        SeitenUmgebung::ruhe();
        speichereBild(u->fenster.get(), QStringLiteral("venue-seite-schmal"));
    }

    void stammdatenSpeichern()
    {
        auto *seite = oeffne();
        // The pattern includes the quotes, so it hits the venue's phone and not the "0228 2" of
        // the contact. The answer then holds the same number the test types.
        u->server.route("POST", bearbeitenPfad, Antwort::json(seitenDetail({{"\"0228 1\"", "\"0228 19\""}})));
        tippeAmEnde(zeile(QStringLiteral("venue-telefon"), seite), QStringLiteral("9"));
        QVERIFY(speicherZeile(QStringLiteral("venue-stamm-speichern"), seite)->nichtGespeichert());
        speichere(QStringLiteral("venue-stamm-speichern"), seite);
        QVERIFY(warteBis([&] { return erfolg(seite) == u"Stammdaten gespeichert."; }));
        const QList<FakeServer::Anfrage> anfragen = u->anfragenNach(bearbeitenPfad);
        QCOMPARE(anfragen.size(), 1);
        // One changed phone number sends all nine master data fields, in this order and including
        // the empty note. Properties and contacts are not in the body, as they save separately.
        QCOMPARE(anfragen.at(0).koerperWerte(),
                 (QStringList{"name=Stadthalle", "street=Hauptstr. 1", "zip=53111", "city=Bonn", "country=DE",
                              "phone=0228 19", "geo_auto=true", "access_info=Tor 2", "site_info="}));
        QVERIFY(!speicherZeile(QStringLiteral("venue-stamm-speichern"), seite)->nichtGespeichert());
    }

    // A blank behind the name changes nothing that is sent; one behind a note is a change.
    void wasAlsAenderungZaehlt_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<bool>("geaendert");
        QTest::newRow("Name") << "venue-name" << false;
        QTest::newRow("Zufahrt") << "venue-zufahrt" << true;
    }
    void wasAlsAenderungZaehlt()
    {
        QFETCH(QString, feld);
        QFETCH(bool, geaendert);
        auto *seite = oeffne();
        // eingabe() returns the input whether it has one line or several, so the same step serves
        // both rows.
        tippeAmEnde(finde<Feld>(feld, seite)->eingabe(), QStringLiteral(" "));
        // The card and the page must agree: one changed card makes the whole page unsaved, and a
        // blank that doesn't count leaves both clean.
        QCOMPARE(speicherZeile(QStringLiteral("venue-stamm-speichern"), seite)->nichtGespeichert(), geaendert);
        QCOMPARE(seite->ungespeichert(), geaendert);
    }

    // Each card saves alone: the contacts keep their unsaved rows while the properties save.
    void eigenschaftenOhneKontakte()
    {
        auto *seite = oeffne();
        u->server.route("POST", bearbeitenPfad, Antwort::json(seitenDetail()));
        // The small fields of a contact row are taken by position, and index 2 is the phone.
        // Another order of the fields in the row would make this test type into the wrong one.
        auto *telefon = finde(QStringLiteral("kontakt-0"), seite)->findChildren<KleinFeld *>().at(2);
        tippeAmEnde(telefon, QStringLiteral("7"));
        // The fixture has one property, so the new row gets the number 1.
        klicke(finde(QStringLiteral("eigenschaft-neu"), seite));
        tippe(finde(QStringLiteral("eigenschaft-1"), seite)->findChild<KleinFeld *>(), QStringLiteral("Strom"));
        speichere(QStringLiteral("venue-eig-speichern"), seite);
        QVERIFY(warteBis([&] { return erfolg(seite) == u"Eigenschaften gespeichert."; }));
        // The body holds every property row, old and new, with an empty value where none was
        // typed. The changed phone of the contact must not be in it.
        QCOMPARE(u->anfragenNach(bearbeitenPfad).at(0).body,
                 QByteArray(R"({"eigenschaften":[{"name":"Ladezone","wert":"Tor 3"},{"name":"Strom","wert":""}]})"));
        QVERIFY(!speicherZeile(QStringLiteral("venue-eig-speichern"), seite)->nichtGespeichert());
        // The contacts were not sent and so must still count as changed, although the answer
        // contained them. The typed "7" also has to survive: "0228 2" has become "0228 27".
        QVERIFY(speicherZeile(QStringLiteral("venue-kon-speichern"), seite)->nichtGespeichert());
        QCOMPARE(telefon->text(), "0228 27");
        // The answer does not reload rows: the new property stays as typed.
        QVERIFY(finde(QStringLiteral("eigenschaft-1"), seite));
    }

    void kontakteAbgelehnt()
    {
        auto *seite = oeffne();
        u->server.route("POST", bearbeitenPfad,
                        Antwort::fehler(422, QStringLiteral("validation"), {"Name fehlt.", "Rolle zu lang."}));
        // The first small field in the row is the name, so "Ole" becomes "Olex".
        tippeAmEnde(finde(QStringLiteral("kontakt-0"), seite)->findChild<KleinFeld *>(), QStringLiteral("x"));
        speichere(QStringLiteral("venue-kon-speichern"), seite);
        // The sentences arrive with the server's answer, so the test waits until the box is no
        // longer empty before it compares them.
        QVERIFY(warteBis([&] { return !seite->findChild<Fehlerkasten *>(QStringLiteral("venue-kon-fehler"))->fehler().isEmpty(); }));
        QCOMPARE(seite->findChild<Fehlerkasten *>(QStringLiteral("venue-kon-fehler"))->fehler(),
                 (QStringList{"Name fehlt.", "Rolle zu lang."}));
        // A refused save keeps the input and leaves the card unsaved, so the user can correct it
        // and try again. No success may be shown beside the error.
        QCOMPARE(seite->kontakte()->zeilen().at(0)->name()->text(), "Olex");
        QVERIFY(speicherZeile(QStringLiteral("venue-kon-speichern"), seite)->nichtGespeichert());
        QVERIFY(erfolg(seite).isEmpty());
    }

    // Shown sentences follow the input: a fixed name takes "Bitte den Namen angeben." away and
    // "Speichern" is there again; a contact given its name loses its sentence, and what the
    // server said about the input sent goes once it is changed.
    void fehlerFolgenDerEingabe()
    {
        auto *seite = oeffne();
        auto *stammFehler = seite->findChild<Fehlerkasten *>(QStringLiteral("venue-stamm-fehler"));
        QLineEdit *name = zeile(QStringLiteral("venue-name"), seite);
        name->selectAll();
        name->setFocus();
        // Select and delete empties the field by key press, the way a user does it, so the page's
        // reaction to editing is part of the test.
        QTest::keyClick(name, Qt::Key_Delete);
        speichere(QStringLiteral("venue-stamm-speichern"), seite);
        // The sentence is there right after the click, without a wait: the page checks this
        // itself. The count of 0 further down confirms that nothing was sent.
        QCOMPARE(stammFehler->fehler(), QStringList{"Bitte den Namen angeben."});
        tippe(name, QStringLiteral("Stadthalle Nord"));
        QCOMPARE(stammFehler->fehler(), QStringList());
        QVERIFY(speicherZeile(QStringLiteral("venue-stamm-speichern"), seite)->knopf()->isEnabled());
        QCOMPARE(u->anfragenAn(bearbeitenPfad), 0);

        auto *kontaktFehler = seite->findChild<Fehlerkasten *>(QStringLiteral("venue-kon-fehler"));
        auto *kontaktName = finde(QStringLiteral("kontakt-0"), seite)->findChild<KleinFeld *>();
        kontaktName->selectAll();
        kontaktName->setFocus();
        QTest::keyClick(kontaktName, Qt::Key_Delete);
        speichere(QStringLiteral("venue-kon-speichern"), seite);
        // The row still holds a role, a phone number and a mail address, so it is not an empty row
        // and needs a name.
        QCOMPARE(kontaktFehler->fehler(), QStringList{"Ein Kontakt hat Angaben, aber keinen Namen."});
        tippe(kontaktName, QStringLiteral("Ole"));
        QCOMPARE(kontaktFehler->fehler(), QStringList());
        QCOMPARE(u->anfragenAn(bearbeitenPfad), 0);

        u->server.route("POST", bearbeitenPfad, Antwort::fehler(422, QStringLiteral("validation"), {"Rolle zu lang."}));
        tippeAmEnde(kontaktName, QStringLiteral("x"));
        speichere(QStringLiteral("venue-kon-speichern"), seite);
        QVERIFY(warteBis([&] { return kontaktFehler->fehler() == QStringList{"Rolle zu lang."}; }));
        // The page can't tell whether the server's objection still holds, so any change to the
        // input takes the sentence away, not just one that solves the problem.
        tippeAmEnde(kontaktName, QStringLiteral("y"));
        QCOMPARE(kontaktFehler->fehler(), QStringList());
    }

    // Typed while the server holds the save: the text stays and so does "Nicht gespeichert".
    void tippenWaehrendDesSpeicherns()
    {
        auto *seite = oeffne();
        u->server.route("POST", bearbeitenPfad, Antwort::json(seitenDetail({{"\"0228 1\"", "\"0228 19\""}})).verzoegert(400));
        QLineEdit *telefon = zeile(QStringLiteral("venue-telefon"), seite);
        tippeAmEnde(telefon, QStringLiteral("9"));
        speichere(QStringLiteral("venue-stamm-speichern"), seite);
        // The request must have reached the server before the test types on. Otherwise the "5"
        // could be part of what is saved, and nothing would be left unsaved.
        QVERIFY(warteBis([&] { return u->anfragenAn(bearbeitenPfad) == 1; }));
        tippeAmEnde(telefon, QStringLiteral("5"));
        QVERIFY(warteBis([&] { return erfolg(seite) == u"Stammdaten gespeichert."; }));
        // "0228 19" was sent and is the new base, while the field holds "0228 195". The answer
        // must not overwrite the field, and the difference keeps the card unsaved.
        QCOMPARE(telefon->text(), "0228 195");
        // The controller behind the field must hold the same text, or the next save would send the
        // older number.
        QCOMPARE(seite->stamm()->phone()->text(), "0228 195");
        QVERIFY(speicherZeile(QStringLiteral("venue-stamm-speichern"), seite)->nichtGespeichert());

        // The same for the contacts: the base is what was sent, not what stands there now.
        u->server.route("POST", bearbeitenPfad, Antwort::json(seitenDetail()).verzoegert(400));
        auto *name = finde(QStringLiteral("kontakt-0"), seite)->findChild<KleinFeld *>();
        tippeAmEnde(name, QStringLiteral("a"));
        speichere(QStringLiteral("venue-kon-speichern"), seite);
        // The count includes the save of the master data above, so the contact save is number 2.
        QVERIFY(warteBis([&] { return u->anfragenAn(bearbeitenPfad) == 2; }));
        tippeAmEnde(name, QStringLiteral("f"));
        QVERIFY(warteBis([&] { return erfolg(seite) == u"Kontakte gespeichert."; }));
        // "Olea" was sent, the "f" came during the delay. The answer even contains plain "Ole",
        // which must replace neither the text nor the base.
        QCOMPARE(name->text(), "Oleaf");
        QVERIFY(speicherZeile(QStringLiteral("venue-kon-speichern"), seite)->nichtGespeichert());
    }

    void positionBestimmen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("satz");
        QTest::addColumn<QString>("karte");
        // Found: a new map version and new coordinates. Not found: both coordinates are cut out
        // and a status takes their place, while the map address and the link stay in the JSON. An
        // empty `karte` marks that case.
        QTest::newRow("gefunden") << seitenDetail({{"?v=3", "?v=4"}, {"50.7", "50.71"}}) << "Position bestimmt." << "v=4";
        QTest::newRow("nicht gefunden") << seitenDetail({{"\"lat\":50.7,\"lng\":7.1,", "\"geo_status\":\"nicht_gefunden\","}})
                                        << "Es wurde keine Position gefunden." << "";
    }
    void positionBestimmen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, satz);
        QFETCH(QString, karte);
        auto *seite = oeffne();
        // The first picture is awaited so that the second request counted below can only come from
        // the new position.
        QVERIFY(warteBis([&] { return u->anfragenAn(kartePfad) == 1; }));
        auto *knopf = finde<Knopf>(QStringLiteral("venue-position-jetzt"), seite);
        QVERIFY(knopf->isEnabled());
        // The position is determined from the saved address, so the button must be off while the
        // typed one differs from it. Tooltip and text both say what to do first.
        tippeAmEnde(zeile(QStringLiteral("venue-ort"), seite), QStringLiteral("-Süd"));
        QVERIFY(!knopf->isEnabled());
        QCOMPARE(knopf->toolTip(), "Erst die Stammdaten speichern, dann bestimmen.");
        QVERIFY(texteIn(seite).contains("Erst die Stammdaten speichern, dann die Position bestimmen."));
        QLineEdit *ort = zeile(QStringLiteral("venue-ort"), seite);
        ort->setFocus();
        ort->selectAll();
        // Typing the old value again is enough: the input equals the base, the card is unchanged
        // and the button works without a save.
        tippe(ort, QStringLiteral("Bonn"));
        QVERIFY(knopf->isEnabled());
        u->server.route("POST", "/api/v1/venues/7/position", Antwort::json(antwort));
        klicke(knopf);
        QVERIFY(warteBis([&] { return erfolg(seite) == satz; }));
        if (karte.isEmpty()) {
            // Without coordinates the page must drop the picture and the link, even though the
            // answer still brings an address for each of them.
            QVERIFY(finde(QStringLiteral("venue-karte-fehlt"), seite));
            QVERIFY(!finde(QStringLiteral("venue-osm"), seite));
        } else {
            // The changed version makes the page load the picture again, this time with `v=4` in
            // the query.
            QVERIFY(warteBis([&] { return u->anfragenAn(kartePfad) == 2; }));
            QCOMPARE(u->anfragenNach(kartePfad).at(1).abfrage(), karte);
        }
    }

    // A redraw with the same map version loads no new picture.
    void gleicheVersionLaedtNichts()
    {
        auto *seite = oeffne();
        QVERIFY(warteBis([&] { return u->anfragenAn(kartePfad) == 1; }));
        // The answer carries `?v=3` like the first detail, so the page is redrawn from new data
        // with an old map version.
        u->server.route("POST", bearbeitenPfad, Antwort::json(seitenDetail()));
        klicke(finde(QStringLiteral("eigenschaft-neu"), seite));
        tippe(finde(QStringLiteral("eigenschaft-1"), seite)->findChild<KleinFeld *>(), QStringLiteral("x"));
        speichere(QStringLiteral("venue-eig-speichern"), seite);
        QVERIFY(warteBis([&] { return erfolg(seite) == u"Eigenschaften gespeichert."; }));
        // The pause comes before the count so that a late picture request would still be noticed.
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(kartePfad), 1);
    }

    void kartenbild_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("osm");
        // Each row gives one cause and what the card shows for it. Here the server says 200 but
        // the bytes are no image, which has its own sentence, apart from the failed request in the
        // next row.
        QTest::newRow("keine Bilddaten") << seitenDetail() << 200 << "" << "Das Kartenbild ließ sich nicht darstellen." << true;
        QTest::newRow("Serverfehler") << seitenDetail() << 500 << "venue-karte-fehler" << "Das Kartenbild ließ sich nicht laden." << true;
        // Without a map address there is no picture, but the position is known, so the link to the
        // map stays.
        QTest::newRow("ohne Adresse") << seitenDetail({{"\"karte_url\":\"/api/v1/venues/7/karte?v=3\",", ""}}) << 200
                                      << "venue-karte-fehlt" << "Ohne Position gibt es kein Kartenbild." << true;
        // Half a position counts as none: with `lng` gone, the picture and the link both
        // disappear, although `lat` and the two addresses are there.
        QTest::newRow("ohne Position") << seitenDetail({{"\"lng\":7.1,", ""}}) << 200 << "venue-karte-fehlt"
                                       << "Ohne Position gibt es kein Kartenbild." << false;
        // A link address with the scheme `javascript:` gets no link at all. Picture and text are
        // not looked at in this row, hence the empty columns.
        QTest::newRow("Skript statt Adresse")
            << seitenDetail({{"https://www.openstreetmap.org/?mlat=50.7&mlon=7.1", "javascript:x"}}) << 200 << "" << "" << false;
    }
    void kartenbild()
    {
        QFETCH(QByteArray, detail);
        QFETCH(int, status);
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        QFETCH(bool, osm);
        // The routes are set here and not through oeffne(), which would answer the map request
        // with a good picture.
        u->server.route("GET", venuePfad, Antwort::json(detail));
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        u->server.route("GET", kartePfad, status == 200 ? Antwort::daten("kein Bild", "image/png")
                                                        : Antwort::fehler(status, QStringLiteral("server")));
        auto *screen = u->zeige(new VenueScreen(7, nullptr, u->container));
        QVERIFY(warteBis([&] { return screen->seite() != nullptr; }));
        auto *seite = screen->seite();
        // The text may depend on the picture's answer, so it is polled. Empty columns skip their
        // check.
        if (!text.isEmpty())
            QVERIFY(warteBis([&] { return texteIn(seite).contains(text); }));
        if (!schluessel.isEmpty())
            QVERIFY(finde(schluessel, seite));
        QCOMPARE(finde(QStringLiteral("venue-osm"), seite) != nullptr, osm);
    }

    void loeschenLegtStill()
    {
        // Replaces the environment from init() by one whose user may also delete. The old one is
        // destroyed with its server and container, so nothing taken from it before may be used
        // here.
        u = std::make_unique<VenueUmgebung>(R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view","venues.edit","venues.delete"]})");
        QVERIFY(u->angemeldet);
        // With 3 projects the page knows before asking that the venue will only be retired, and
        // the question has to say so.
        auto *seite = oeffne(seitenDetail({{"\"projekte\":0", "\"projekte\":3"}}));
        u->server.route("POST", "/api/v1/venues/7/loeschen", Antwort::json(R"({"stillgelegt":true,"projekte":3})"));
        klicke(finde(QStringLiteral("venue-loeschen"), seite));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains("«Stadthalle» kommt in Projekten vor und wird deshalb nur stillgelegt: sie bleibt in "
                                        "den Projekten stehen, wird aber nicht mehr zur Auswahl angeboten."));
        QVERIFY(texteIn(frage).contains("Venue löschen?"));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        // The number in this sentence comes from the answer to the deletion. The page then changes
        // in place: reactivating appears, deleting and determining the position go.
        QVERIFY(warteBis([&] { return meldung() == u"Die Venue kommt in 3 Projekten vor und wurde stillgelegt."; }));
        QVERIFY(finde(QStringLiteral("venue-reaktivieren"), seite));
        QVERIFY(finde(QStringLiteral("venue-stillgelegt"), seite));
        QVERIFY(!finde(QStringLiteral("venue-loeschen"), seite));
        QVERIFY(!finde(QStringLiteral("venue-position-jetzt"), seite));
        speichereBild(u->fenster.get(), QStringLiteral("venue-seite-stillgelegt"));

        // A server without reactivation says so; a later one reactivates, and the list reloads.
        (void)u->zustand(venueListeProvider);
        u->server.route("GET", "/api/v1/venues", Antwort::json(R"({"venues":[],"gesamt":0})"));
        // The later check asks for more than this count, not for a fixed number, since the list
        // may have been loaded several times by then.
        const int listeVorher = u->anfragenAn(QStringLiteral("/api/v1/venues"));
        // A 404 on this path is taken as a server that can't reactivate yet, so the message says
        // that nothing was changed. Setting the route anew then stands for a newer server.
        u->server.route("POST", "/api/v1/venues/7/aktivieren", Antwort::fehler(404, QStringLiteral("not_found")));
        klicke(finde(QStringLiteral("venue-reaktivieren"), seite));
        QVERIFY(warteBis([&] { return meldung() == u"Dieser Server kann Venues noch nicht reaktivieren. Es wurde nichts geändert."; }));
        u->server.route("POST", "/api/v1/venues/7/aktivieren", Antwort::json(seitenDetail()));
        klicke(finde(QStringLiteral("venue-reaktivieren"), seite));
        QVERIFY(warteBis([&] { return erfolg(seite) == u"Venue ist wieder aktiv."; }));
        QVERIFY(finde(QStringLiteral("venue-loeschen"), seite));
        QVERIFY(warteBis([&] { return u->anfragenAn(QStringLiteral("/api/v1/venues")) > listeVorher; }));
    }

    // Deleting may, reading only: the hint, locked cards without save rows or place search.
    void nurLoeschen()
    {
        // `venues.edit` is missing from the rights while `venues.delete` is there, so the two must
        // be judged separately.
        u = std::make_unique<VenueUmgebung>(R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view","venues.delete"]})");
        QVERIFY(u->angemeldet);
        auto *seite = oeffne();
        QVERIFY(finde(QStringLiteral("venue-nur-lesen"), seite));
        QVERIFY(texteIn(seite).contains("Nur lesen: Venues ändern dürfen Administrator und Disposition."));
        QVERIFY(finde(QStringLiteral("venue-loeschen"), seite));
        // The object names of what needs the right to edit. The name is also the failure message,
        // since the line alone would not tell which control was found.
        for (const char *s : {"venue-stamm-speichern", "venue-eig-speichern", "venue-kon-speichern", "venue-suche",
                              "venue-position-jetzt", "kontakt-neu", "eigenschaft-neu", "venue-datei-waehlen"})
            QVERIFY2(!finde(QString::fromLatin1(s), seite), s);
        // The existing contact is still shown, but locked, and the name field is disabled: the
        // data stays readable without being editable.
        QVERIFY(qobject_cast<Sperre *>(finde(QStringLiteral("kontakt-0"), seite))->gesperrt());
        QVERIFY(!zeile(QStringLiteral("venue-name"), seite)->isEnabled());
        speichereBild(u->fenster.get(), QStringLiteral("venue-seite-nur-lesen"));
    }

    void keinDetail()
    {
        // Valid JSON but no object, so the failure lies in reading the answer and not in the
        // request. The page must offer another try just the same.
        u->server.route("GET", venuePfad, Antwort::json("[1,2]"));
        auto *screen = u->zeige(new VenueScreen(7, nullptr, u->container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("erneut-versuchen"), screen) != nullptr; }));
        QVERIFY(texteIn(screen).contains("Die Venue konnte nicht geladen werden."));
        // The route is replaced before the click, because the retry sends its request at once and
        // has to meet the good answer.
        u->server.route("GET", venuePfad, Antwort::json(seitenDetail()));
        klicke(finde(QStringLiteral("erneut-versuchen"), screen));
        QVERIFY(warteBis([&] { return screen->seite() != nullptr; }));
    }

    // The page goes while the server holds a save: nothing shows, nothing breaks.
    void wegWaehrendDesSpeicherns()
    {
        auto *seite = oeffne();
        u->server.route("POST", bearbeitenPfad, Antwort::json(seitenDetail()).verzoegert(300));
        tippeAmEnde(zeile(QStringLiteral("venue-telefon"), seite), QStringLiteral("9"));
        speichere(QStringLiteral("venue-stamm-speichern"), seite);
        // Waits until the save is under way; closing earlier might prevent the request and leave
        // nothing to test.
        QVERIFY(warteBis([&] { return u->anfragenAn(bearbeitenPfad) == 1; }));
        u->fenster.reset();
        // The answer is held for 300 ms, so after 500 ms it has arrived with the page already
        // gone. Code that touched the page at this point would break here.
        QTest::qWait(500);
        // The page had unsaved input, and its check for leaving must go with it. A check left
        // behind would ask a page that no longer exists.
        QVERIFY(!u->container.read(verlassenSchutzProvider)->hatPruefung());
    }
};

// The generated .moc file comes after the class because Q_OBJECT is used inside this .cpp file.
QUORVEL_TEST(VenueSeiteTest)

#include "test_venue_seite.moc"
