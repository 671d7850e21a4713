/*
 * Tests the rules for venue files on their own and then the card that lists, uploads, edits,
 * deletes and opens those files. The rule tests call plain functions with tables of values. The
 * card tests put a fake server, a fake file picker and a fake opener around the widget, click
 * through it and compare requests, error sentences and messages. The picker and opener are
 * installed globally, so they are set before each test and taken out after it. Venue details the
 * card passes on through its callback are collected in a list.
 */
#include "venuetest.h"

#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/menueknopf.h"
#include "features/venues/models/venue_pruefung.h"
#include "features/venues/presentation/venue_dateien_karte.h"
#include "features/venues/presentation/venue_datei_teile.h"
#include "support/menue.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The 7 matches the venue id that zeige gives the card.
const QString hochladenPfad = QStringLiteral("/api/v1/venues/7/dateien");

// Goes through the model's own JSON reading, so a test names only the fields it cares about and
// the rest take the model's defaults.
VenueDatei dateiAus(const QByteArray &json)
{
    return VenueDatei::fromJson(JsonWert::ausJson(json));
}

// A full venue detail holding one photo. It serves as the re-read after an upload and as the
// direct answer to an edit.
const QByteArray detailOhneDateien =
    R"({"venue":{"id":7,"name":"Stadthalle"},"dateien":[{"id":3,"art":"foto","name":"neu.jpg","typ":"jpg","bytes":2048}]})";

} // namespace

// Needs no window or server: all functions here work on plain values.
class VenuePruefungTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pruefe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("art");
        // An empty sentence means the file is accepted.
        QTest::addColumn<QString>("satz");
        QTest::newRow("leer") << "f.jpg" << qint64(0) << "foto" << "«f.jpg» ist leer.";
        // One byte above 10 * 1024 * 1024 = 10485760. With one decimal it still reads "10,0 MB",
        // so the sentence names the limit as well.
        QTest::newRow("ein Byte zu groß") << "f.jpg" << qint64(10485761) << "foto"
                                          << "«f.jpg» ist zu groß (10,0 MB, höchstens 10 MB).";
        // The limit itself is allowed.
        QTest::newRow("genau 10 MB") << "f.jpg" << qint64(10485760) << "foto" << "";
        QTest::newRow("ohne Punkt") << "notiz" << qint64(5) << "sonstiges"
                                    << "«notiz» hat ein nicht erlaubtes Format. Erlaubt sind JPG, PNG, WEBP und PDF.";
        // A dot with nothing after it gives an empty extension, the same as no dot at all.
        QTest::newRow("Punkt am Ende") << "bild." << qint64(5) << "foto"
                                       << "«bild.» hat ein nicht erlaubtes Format. Erlaubt sind JPG, PNG, WEBP und PDF.";
        // PDF is an allowed format, but not for the kind "foto", so it gets a sentence of its own
        // instead of the general one.
        QTest::newRow("PDF als Foto") << "plan.pdf" << qint64(5) << "foto"
                                      << "«plan.pdf» ist ein PDF. Fotos müssen JPG, PNG oder WEBP sein, ein PDF gehört zu den Plänen.";
        // The extension is compared without regard to case, and the floor plan accepts a PDF.
        QTest::newRow("PDF in Großbuchstaben als Grundriss") << "PLAN.PDF" << qint64(5) << "grundriss" << "";
        // The name has 66 + 4 = 70 characters; the sentence quotes the first 60 and adds no dots.
        QTest::newRow("langer Name") << QString(66, u'n') + ".exe" << qint64(5) << "foto"
                                     << "«" + QString(60, u'n') + "» hat ein nicht erlaubtes Format. Erlaubt sind JPG, PNG, WEBP und PDF.";
    }
    void pruefe()
    {
        QFETCH(QString, name);
        QFETCH(qint64, bytes);
        QFETCH(QString, art);
        QFETCH(QString, satz);
        // The check returns no value when there is nothing to complain about, which becomes the
        // empty sentence of the table.
        QCOMPARE(venue_pruefung::pruefeVenueDatei(name, bytes, art).value_or(QString()), satz);
    }

    void groessen_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Byte") << qint64(1023) << "1023 Byte";
        // 1536 / 1024 = 1.5, shown as a whole number: 2 KB. Only MB carry a decimal, so 1572864 /
        // 1048576 gives "1,5 MB".
        QTest::newRow("KB aufgerundet") << qint64(1536) << "2 KB";
        QTest::newRow("MB") << qint64(1048576) << "1,0 MB";
        QTest::newRow("anderthalb MB") << qint64(1572864) << "1,5 MB";
    }
    void groessen()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(venue_pruefung::groesseText(bytes), text);
    }

    void endungen()
    {
        // The extension is lowercased and starts after the last dot: "a.b.webp" gives "webp", not
        // "b.webp".
        QCOMPARE(venue_pruefung::endungVon(QStringLiteral("PLAN.PDF")), "pdf");
        QCOMPARE(venue_pruefung::endungVon(QStringLiteral("a.b.webp")), "webp");
        QCOMPARE(venue_pruefung::endungVon(QStringLiteral("notiz")), "");
        QCOMPARE(venue_pruefung::endungVon(QStringLiteral("bild.")), "");
    }
};

// Picker and opener are plain members that live through all tests, so init has to clear what the
// previous one left in them.
class VenueDateienKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;
    // Not reset in cleanup: the directory and its files stay until the next init replaces it or
    // the test object goes.
    std::unique_ptr<QTemporaryDir> ordner;
    MerkWaehler waehler;
    MerkOeffner oeffner;
    // One entry for each venue detail the card reports; the tests use its size to see that a
    // change was reported exactly once.
    QList<VenueDetail> geaendert;

    // Builds the card for venue 7 and shows it in the test window. The callback writes into
    // geaendert, so tests read the list after the action.
    VenueDateienKarte *zeige(const QList<VenueDatei> &dateien, bool nurLesen = false)
    {
        auto *karte = new VenueDateienKarte(
            7, dateien, nurLesen, [this](const VenueDetail &d) { geaendert.append(d); }, nullptr, u->container);
        return u->zeige(karte, {420, 700});
    }
    // A file of `bytes` bytes (sparse, so that 10 MB cost nothing).
    QString datei(const QString &name, qint64 bytes = 100)
    {
        // The file is closed when f goes out of scope on return, so the card can open it under the
        // returned full path.
        QFile f(ordner->filePath(name));
        f.open(QIODevice::WriteOnly);
        f.resize(bytes);
        return f.fileName();
    }
    // Expects the error box to exist even while it holds no sentences; the success label below may
    // be absent, which reads as an empty text.
    QStringList fehler(QWidget *karte) { return karte->findChild<Fehlerkasten *>(QStringLiteral("venue-datei-fehler"))->fehler(); }
    QString ok(QWidget *karte)
    {
        auto *label = finde<QLabel>(QStringLiteral("venue-datei-ok"), karte);
        return label ? label->text() : QString();
    }
    QString meldung() { return Meldungsleiste::von(u->fenster.get())->text(); }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
        ordner = std::make_unique<QTemporaryDir>();
        waehler.antwort.clear();
        waehler.gefragt.clear();
        oeffner.geoeffnet.clear();
        oeffner.antwort = true;
        geaendert.clear();
        // Installed as bare pointers for the whole process, so cleanup must withdraw them.
        plattform::setzeDateiWaehler(&waehler);
        plattform::setzeOeffner(&oeffner);
    }
    void cleanup()
    {
        // The hooks go first, then the environment, so that nothing points at this object's fakes
        // once the test is over.
        plattform::setzeDateiWaehler(nullptr);
        plattform::setzeOeffner(nullptr);
        u.reset();
    }

    void fotosUndPlaene()
    {
        // The preview fails on purpose: the tile must end up in its broken state instead of
        // waiting on.
        u->server.route("GET", "/api/v1/venues/7/datei/1", Antwort::fehler(500, QStringLiteral("server")));
        auto *karte = zeige({dateiAus(R"({"id":1,"art":"foto","titel":"Saal","typ":"jpg","crew":true,"vorschau_url":"/v"})"),
                             dateiAus(R"({"id":2,"art":"rigging","name":"r.pdf","typ":"PDF","bytes":1536})"),
                             dateiAus(R"({"id":4,"art":"xyz","typ":"png","bytes":1023})")});
        QVERIFY(finde(QStringLiteral("venue-foto-1"), karte));
        QVERIFY(warteBis([&] { return finde<FotoKachel>(QStringLiteral("venue-foto-1"), karte)->vorschau() == u"kaputt"; }));
        // The preview uses the path of the file itself plus a query, not the "/v" from the JSON;
        // oeffnen expects the same path without the query.
        QCOMPARE(u->anfragenNach(QStringLiteral("/api/v1/venues/7/datei/1")).at(0).abfrage(), "vorschau=1");
        const QStringList rigging = gezeigteTexte(finde(QStringLiteral("venue-datei-2"), karte));
        QVERIFY(rigging.contains("r.pdf"));
        // The second line joins the kind's label and the size, here 1536 bytes as 2 KB.
        QVERIFY(rigging.contains("Rigging · 2 KB"));
        // An unknown kind is listed among the plans under its raw key, and with neither title nor
        // name the row is headed "Plan".
        QVERIFY(gezeigteTexte(finde(QStringLiteral("venue-datei-4"), karte)).contains("xyz · 1023 Byte"));
        QVERIFY(gezeigteTexte(finde(QStringLiteral("venue-datei-4"), karte)).contains("Plan"));
        QVERIFY(texteIn(karte).contains("Pläne und Unterlagen"));
        QVERIFY(finde(QStringLiteral("venue-datei-menue-2"), karte));
        auto *leer = zeige({});
        QVERIFY(finde(QStringLiteral("venue-dateien-leer"), leer));
    }

    void nurLesen()
    {
        // The file is still listed, but the menu and the button for choosing files are gone.
        auto *karte = zeige({dateiAus(R"({"id":2,"art":"strom","name":"s.pdf","typ":"pdf"})")}, true);
        QVERIFY(finde(QStringLiteral("venue-datei-2"), karte));
        QVERIFY(!finde(QStringLiteral("venue-datei-menue-2"), karte));
        QVERIFY(!finde(QStringLiteral("venue-datei-waehlen"), karte));
    }

    // 23 chosen: the first 20 are checked, the good ones uploaded one by one, and the venue read again.
    void hochladen()
    {
        u->server.route("POST", hochladenPfad, Antwort::json(R"({"hochgeladen":1})"));
        u->server.route("GET", "/api/v1/venues/7", Antwort::json(detailOhneDateien));
        // The two bad files come first and use up two of the 20 places. Of the 21 pictures bild0
        // to bild17 remain, so 20 - 2 = 18 are uploaded and the last three dropped.
        QStringList pfade{datei(QStringLiteral("leer.jpg"), 0), datei(QStringLiteral("plan.pdf"))};
        for (int i = 0; i < 21; ++i)
            pfade.append(datei(QStringLiteral("bild%1.png").arg(i)));
        waehler.antwort = pfade;
        auto *karte = zeige({});
        // The kind applies to all chosen files, which is what makes plan.pdf unacceptable here.
        waehle(finde<AuswahlFeld>(QStringLiteral("venue-datei-art"), karte)->box(), QStringLiteral("Foto"));
        // The spaces around the title must be gone in the request, which carries "titel=Saal".
        tippe(finde<Feld>(QStringLiteral("venue-datei-titel"), karte)->einzeilig(), QStringLiteral(" Saal "));
        klicke(finde(QStringLiteral("venue-datei-crew"), karte));
        klicke(finde(QStringLiteral("venue-datei-waehlen"), karte));
        QVERIFY(warteBis([&] { return ok(karte) == u"18 Dateien hochgeladen."; }));
        // Both spellings of each extension are listed for the picker, and more than one file may
        // be chosen.
        QCOMPARE(waehler.gefragt.at(0), "Bilder und PDF|jpg,jpeg,png,webp,pdf,JPG,JPEG,PNG,WEBP,PDF|mehrere");
        QCOMPARE(u->anfragenAn(hochladenPfad), 18);
        // Each file travels in its own request together with the shared kind, title and crew flag.
        QCOMPARE(u->anfragenNach(hochladenPfad).at(0).teileKurz(),
                 (QStringList{"art=foto", "titel=Saal", "crew=1", "dateien[]@bild0.png"}));
        // The notice about the limit comes first, then one sentence for each rejected file in the
        // order chosen.
        QCOMPARE(fehler(karte),
                 (QStringList{"Es werden höchstens 20 Dateien auf einmal hochgeladen; der Rest bleibt unberücksichtigt.",
                              "«leer.jpg» ist leer.",
                              "«plan.pdf» ist ein PDF. Fotos müssen JPG, PNG oder WEBP sein, ein PDF gehört zu den Plänen."}));
        // The venue is read once after the whole batch, not after each of the 18 uploads, and
        // reported once.
        QCOMPARE(u->anfragenAn(QStringLiteral("/api/v1/venues/7")), 1);
        QCOMPARE(geaendert.size(), 1);
        // Title and crew flag are cleared for the next batch, while the chosen kind stays.
        QCOMPARE(finde<Feld>(QStringLiteral("venue-datei-titel"), karte)->text(), "");
        QVERIFY(!finde<Haken>(QStringLiteral("venue-datei-crew"), karte)->an());
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("venue-datei-art"), karte)->wert(), "foto");
    }

    void hochladenAbgelehnt()
    {
        // The file passes the local checks and is refused by the server; its sentences are shown
        // word for word.
        u->server.route("POST", hochladenPfad, Antwort::json(R"({"fehler":["Zu groß.","Virus."]})", 422));
        waehler.antwort = {datei(QStringLiteral("a.jpg"))};
        auto *karte = zeige({});
        klicke(finde(QStringLiteral("venue-datei-waehlen"), karte));
        QVERIFY(warteBis([&] { return fehler(karte).size() == 2; }));
        QCOMPARE(fehler(karte), (QStringList{"Zu groß.", "Virus."}));
        QVERIFY(ok(karte).isEmpty());
        // Time for a late request to show up. With no file accepted there is nothing new to read,
        // so the count must stay zero.
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(QStringLiteral("/api/v1/venues/7")), 0);
    }

    // Only what changed goes out; nothing changed, nothing goes out.
    void aendern_data()
    {
        QTest::addColumn<bool>("crew");
        // An empty body stands for no request at all.
        QTest::addColumn<QString>("koerper");
        QTest::newRow("nur Crew") << true << R"({"crew":"1"})";
        QTest::newRow("nichts") << false << "";
    }
    void aendern()
    {
        QFETCH(bool, crew);
        QFETCH(QString, koerper);
        const QString pfad = QStringLiteral("/api/v1/venues/7/datei/2/bearbeiten");
        // The answer to the edit is the venue detail itself, so the card can report it without
        // another GET.
        u->server.route("POST", pfad, Antwort::json(detailOhneDateien));
        auto *karte = zeige({dateiAus(R"({"id":2,"art":"grundriss","titel":"EG","name":"eg.pdf","typ":"pdf"})")});
        auto *menue = finde<MenueKnopf>(QStringLiteral("venue-datei-menue-2"), karte);
        QVERIFY(waehleImMenue(menue, QStringLiteral("venue-datei-aendern-2")));
        QDialog *dialog = findeDialog(QStringLiteral("venue-datei-dialog"));
        QVERIFY(dialog);
        // A plan cannot be turned into a photo: the dialog for a floor plan does not offer that
        // kind.
        QVERIFY(!eintraege(finde<AuswahlFeld>(QStringLiteral("venue-datei-dialog-art"), dialog)->box()).contains("Foto"));
        if (crew)
            klicke(finde(QStringLiteral("venue-datei-dialog-crew"), dialog));
        speichereBild(dialog, QStringLiteral("venue-datei-dialog"));
        klicke(finde(QStringLiteral("venue-datei-dialog-speichern"), dialog));
        if (koerper.isEmpty()) {
            // There is no event to wait for when nothing is sent, so a quiet period has to pass
            // before the count means anything.
            SeitenUmgebung::ruhe(150);
            QCOMPARE(u->anfragenAn(pfad), 0);
            QVERIFY(ok(karte).isEmpty());
            return;
        }
        QVERIFY(warteBis([&] { return ok(karte) == u"Datei gespeichert."; }));
        // Title and kind were left as they were and are therefore missing from the body.
        QCOMPARE(QString::fromUtf8(u->anfragenNach(pfad).at(0).body), koerper);
        QCOMPARE(geaendert.size(), 1);
    }

    void loeschen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("saetze");
        // Both rows get the same sentence from the server. For 405 the card replaces it with its
        // own, while a 404 with the code "validation" shows the server's.
        QTest::newRow("405") << 405 << "method" << QStringList{"Dieser Server kann Dateien löschen noch nicht. Es wurde nichts geändert."};
        QTest::newRow("404 mit Prüfung") << 404 << "validation" << QStringList{"Die Datei ist in Gebrauch."};
    }
    void loeschen()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QStringList, saetze);
        u->server.route("POST", "/api/v1/venues/7/datei/2/loeschen",
                        Antwort::fehler(status, code, {QStringLiteral("Die Datei ist in Gebrauch.")}));
        auto *karte = zeige({dateiAus(R"({"id":2,"art":"strom","titel":"Strom","typ":"pdf"})")});
        QVERIFY(waehleImMenue(finde<MenueKnopf>(QStringLiteral("venue-datei-menue-2"), karte),
                              QStringLiteral("venue-datei-loeschen-2")));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        // The question names the file by its title, so the user sees which one is about to go.
        QVERIFY(texteIn(frage).contains("«Strom» wird endgültig gelöscht."));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return !fehler(karte).isEmpty(); }));
        QCOMPARE(fehler(karte), saetze);
    }

    // The system gets a safe name: one made of id and type, ".bin" for an unknown type.
    void oeffnen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("ende");
        // Whether the system accepts the file; a refusal must lead to the message checked at the
        // end.
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("ohne Namen") << QByteArray(R"({"id":2,"art":"strom","typ":"png"})") << "venue-2.png" << true;
        // Neither the name nor the type may pass ".desktop" on to the system; the unknown type
        // turns into ".bin".
        QTest::newRow("Programm") << QByteArray(R"({"id":2,"art":"strom","name":"start.desktop","typ":"desktop"})") << ".bin" << true;
        QTest::newRow("abgelehnt") << QByteArray(R"({"id":2,"art":"strom","name":"p.pdf","typ":"pdf"})") << "p.pdf" << false;
    }
    void oeffnen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, ende);
        QFETCH(bool, angenommen);
        oeffner.antwort = angenommen;
        // The same PDF answer goes to all rows, yet the first expects ".png": the ending follows
        // the file's record, not the content type of the download.
        u->server.route("GET", "/api/v1/venues/7/datei/2", Antwort::daten("%PDF-1.4", "application/pdf"));
        auto *karte = zeige({dateiAus(json)});
        klicke(finde(QStringLiteral("venue-datei-2"), karte));
        // The download comes before the opener is called, so the test waits for the opener's
        // record and not for the request.
        QVERIFY(warteBis([&] { return !oeffner.geoeffnet.isEmpty(); }));
        QVERIFY2(oeffner.geoeffnet.at(0).path().endsWith(ende), qPrintable(oeffner.geoeffnet.at(0).path()));
        QCOMPARE(u->anfragenNach(QStringLiteral("/api/v1/venues/7/datei/2")).at(0).abfrage(), "");
        if (!angenommen)
            QVERIFY(warteBis([&] { return meldung() == u"Die Datei ließ sich nicht öffnen."; }));
    }
};

// Two test classes share this program, each registered on its own; the moc include below covers
// both.
QUORVEL_TEST(VenuePruefungTest)
QUORVEL_TEST(VenueDateienKarteTest)

#include "test_venue_dateien.moc"
