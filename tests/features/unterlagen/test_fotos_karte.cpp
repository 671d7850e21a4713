/*
 * Drives the photo card of a project against a fake server: tiles and their texts, opening,
 * upload, a new link, deletion and the read-only view. Helpers build the project state as JSON and
 * answer preview requests. The window tests show the cards from such a state, use widgets found by
 * object name, and compare texts, dialogs and the requests the server recorded. The count from
 * ladungen() shows whether a write made the page load its state again.
 */
#include "core/parse.h"
#include "core/platform/dienste.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/zeilenstapel.h"
#include "features/unterlagen/presentation/foto_kachel.h"
#include "features/unterlagen/presentation/unterlagen_karten.h"
#include "support/frage.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "unterlagentest.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;
using unterlagen::Foto;
using unterlagen::FotoKachel;

namespace {

using Antwort = FakeServer::Antwort;

// Encodes a real 240×160 picture in one colour, so a tile gets bytes that it can decode into a
// preview.
QByteArray jpeg(QColor farbe)
{
    QImage bild(240, 160, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPEG");
    return bytes;
}

// `n` photos with previews (ids from 1), and the HEIC 90 without one.
QByteArray fotos(int n, bool heic = false)
{
    // The text is a bare run of members in single quotes, without outer braces;
    // UnterlagenTest::stand() makes the full answer from it.
    QByteArray json = "'unterlagen':[],'upload_link':'https://portal.example/u/abc','fotos':[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            json += ',';
        // %1 stands twice in the text, and a single arg() fills both, so photo 3 gets id 3 and the
        // name foto3.jpg.
        json += QStringLiteral("{'id':%1,'file_name':'foto%1.jpg','groesse':'2 MB','width':4032,'height':3024,"
                               "'hat_vorschau':true,'taken_at':'2025-06-14T21:40','uploader_name':'Lena Berg'}")
                    .arg(i)
                    .toUtf8();
    }
    // The comma depends on n because JSON allows none at the start of a list: fotos(0, true) must
    // begin directly with the HEIC. That entry also lacks uploader and size, which brings out the
    // fallback texts.
    if (heic)
        json += QByteArray(n ? "," : "") + "{'id':90,'file_name':'IMG.HEIC','orig_format':'heic','created_at':'2025-06-15T09:10'}";
    json += ']';
    return UnterlagenTest::stand(json.constData());
}

// One route serves both sizes of a photo, told apart by the query item "gross". The large one is
// plain text, which is enough because the test that opens it checks the file name and the request,
// not the picture.
void vorschauen(UnterlagenTest &u)
{
    u.server.route("GET", "/api/v1/projekte/1043/fotos/{id}", [](const FakeServer::Anfrage &a) {
        if (a.query.hasQueryItem(QStringLiteral("gross")))
            return Antwort::daten("GROSS", "image/jpeg");
        return Antwort::daten(jpeg(QColor(0x2D, 0x6C, 0xDF)), "image/jpeg");
    });
}

// The card's title row as assistive technology reads it: title and subtitle.
bool titelLautet(QWidget *karte, const QString &text)
{
    // The comparison is exact and covers all descendants: a title row named "Fotos 3" does not
    // match "Fotos".
    const QList<QWidget *> alle = karte->findChildren<QWidget *>();
    return std::any_of(alle.begin(), alle.end(), [&text](QWidget *w) { return w->accessibleName() == text; });
}

// Gives null while no tile with this id exists. Tiles are built late, so wait for one before using
// the pointer.
FotoKachel *kachel(UnterlagenTest &u, qint64 id)
{
    return finde<FotoKachel>(QStringLiteral("foto-%1").arg(id), u.fenster.get());
}

} // namespace

// Each window test creates its own UnterlagenTest, so the server, its recorded requests and the
// load count start fresh, and one test's writes don't reach the next.
class FotosKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Puts three cases side by side: photo 1 with the plain fields, photo 2 with note, conversion
    // and rights added, and HEIC 90 with gaps.
    void kachelnUndBild()
    {
        UnterlagenTest u;
        vorschauen(u);
        QByteArray json = fotos(2, true);
        // The pattern has double quotes because stand() has already converted the single ones.
        // Only photo 2 matches, since the comma after the 2 is part of the pattern.
        json.replace("\"id\":2,", "\"id\":2,\"note\":\"Aufbau Donnerstag\",\"convert_note\":\"Aus PNG umgewandelt.\",\"abgeholt\":true,"
                                  "\"rights_ok\":true,\"rights_at\":\"2025-06-14T10:00\",");
        QVERIFY(u.zeigeKarten(json));
        // Previews arrive by separate requests after the tiles exist, so the wait covers both the
        // tile and its picture.
        QVERIFY(warteBis([&] { return kachel(u, 1) && kachel(u, 1)->vorschau() == u"bild" && kachel(u, 2)->vorschau() == u"bild"; }));
        QCOMPARE(kachel(u, 90)->vorschau(), "ohne");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-wer-1"), u.fenster.get())), "Lena Berg");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-angaben-1"), u.fenster.get())), "14.06.25 21:40 · 2 MB · 4032×3024");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-notiz-2"), u.fenster.get())), "«Aufbau Donnerstag»");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-umwandlung-2"), u.fenster.get())), "Aus PNG umgewandelt.");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-stand-2"), u.fenster.get())), "auf der NAS · Rechte bestätigt 14.06.25");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-stand-1"), u.fenster.get())), "noch nicht abgeholt");
        QCOMPARE(angezeigterText(finde(QStringLiteral("foto-wer-90"), u.fenster.get())), "unbekannt");
        // The count includes the HEIC without a preview: 2 + 1 = 3.
        QVERIFY(titelLautet(u.fotosKarte, QStringLiteral("Fotos 3")));
        // The picture area reads as a button named by the photo.
        QCOMPARE(finde(QStringLiteral("foto-bild-1"), u.fenster.get())->accessibleName(), "Foto foto1.jpg öffnen");
        speichereBild(u.fotosKarte, QStringLiteral("fotos-karte"));
    }

    // The rows fix the precedence: taken_at wins over created_at, and its time shows only if it
    // has one. For created_at the time is dropped, so 2025-06-20T08:00:00 gives 20.06.25. With
    // neither, a dash remains.
    void datum_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("datum");
        QTest::newRow("mit Zeit") << QByteArray("{'id':1,'taken_at':'2025-06-14T21:40','created_at':'2025-06-20'}") << "14.06.25 21:40";
        QTest::newRow("nur Datum") << QByteArray("{'id':1,'taken_at':'2025-06-14','created_at':'2025-06-20'}") << "14.06.25";
        QTest::newRow("hochgeladen") << QByteArray("{'id':1,'created_at':'2025-06-20T08:00:00'}") << "20.06.25";
        QTest::newRow("gar keins") << QByteArray("{'id':1}") << "–";
    }
    void datum()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, datum);
        // The formatter is static and needs only a parsed Foto, so this test runs without window
        // or server.
        QCOMPARE(FotoKachel::datumText(Foto::fromJson(parse::asMap(hochkommaJson(json)))), datum);
    }

    // The first part of the text depends on "abgeholt", the second is added for "rights_ok". The
    // first row writes 1 where the second writes true, so both must count as yes. The date of the
    // rights loses its time.
    void stand_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("abgeholt mit Rechten") << QByteArray("{'id':1,'abgeholt':1,'rights_ok':1,'rights_at':'2025-06-14T10:00'}")
                                              << "auf der NAS · Rechte bestätigt 14.06.25";
        QTest::newRow("offen mit Rechten") << QByteArray("{'id':1,'rights_ok':true,'rights_at':'2025-06-14'}")
                                           << "noch nicht abgeholt · Rechte bestätigt 14.06.25";
        QTest::newRow("offen") << QByteArray("{'id':1}") << "noch nicht abgeholt";
    }
    void stand()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(FotoKachel::standText(Foto::fromJson(parse::asMap(hochkommaJson(json)))), text);
    }

    // Opens a photo by keyboard as a user who may only read: the delete button is missing, yet
    // Return on the picture must still fetch the large file and pass a local copy to the opener.
    void bildOeffnetDasGrosse()
    {
        // Declared before the page, so it is destroyed after it.
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        UnterlagenTest u;
        vorschauen(u);
        QVERIFY(u.zeigeKarten(fotos(1), UnterlagenTest::leser));
        QVERIFY(warteBis([&] { return kachel(u, 1) != nullptr; }));
        QVERIFY(!finde(QStringLiteral("foto-loeschen-1"), u.fenster.get()));
        QWidget *bild = finde(QStringLiteral("foto-bild-1"), u.fenster.get());
        bild->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bild, Qt::Key_Return);
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(QStringLiteral("foto1.jpg")));
        const QList<FakeServer::Anfrage> gross = u.nach("GET", QStringLiteral("/fotos/1"));
        // The preview shares this path but has no "gross", so the last request is taken as the one
        // the key press caused.
        QCOMPARE(gross.constLast().abfrage(), "gross=1");
        plattform::setzeOeffner(nullptr);
    }

    // The four names are out of alphabetical order on purpose, as the upload must keep the order
    // of choice. A single file shows its name on the button and has its own wording in the lock
    // dialog.
    void hochladen_data()
    {
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("sperre");
        QTest::newRow("vier") << QStringList{"d.jpg", "a.jpg", "c.heic", "b.png"} << "4 Fotos gewählt" << "4 Fotos werden hochgeladen …";
        QTest::newRow("eins") << QStringList{"Buehne.jpg"} << "Buehne.jpg" << "Ein Foto wird hochgeladen …";
    }
    void hochladen()
    {
        QFETCH(QStringList, namen);
        QFETCH(QString, knopf);
        QFETCH(QString, sperre);
        QTemporaryDir ordner;
        MerkWaehler waehler;
        for (const QString &name : namen)
            waehler.antwort.append(unterlagenDatei(ordner, name, jpeg(Qt::red)));
        plattform::setzeDateiWaehler(&waehler);
        UnterlagenTest u;
        vorschauen(u);
        QVERIFY(u.zeigeKarten(fotos(0)));
        // The form's object name ends in the number of photos, so a changed count shows up as a
        // form with another name.
        QVERIFY(finde(QStringLiteral("fh-0"), u.fenster.get()));
        QVERIFY(!finde<Knopf>(QStringLiteral("fotos-hochladen"), u.fenster.get())->isEnabled());
        // The handler changes the state before it answers, so the load that follows the upload
        // finds one photo. The delay of 300 ms keeps the lock dialog open long enough to read its
        // text.
        u.server.route("POST", "/api/v1/projekte/1043/fotos", [&u](const FakeServer::Anfrage &) {
            u.antwort = fotos(1);
            return Antwort::json(UnterlagenTest::stand("'fotos':[],'meldungen':[{'text':'Hochgeladen.'}]")).verzoegert(300);
        });
        klicke(finde(QStringLiteral("fotos-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("fotos-waehlen"), u.fenster.get())) == knopf; }));
        // The record joins title, endings and the mark for multiple choice. Endings are listed in
        // lower and upper case.
        QCOMPARE(waehler.gefragt, QStringList{"Fotos|jpg,jpeg,png,webp,gif,heic,heif,JPG,JPEG,PNG,WEBP,GIF,HEIC,HEIF|mehrere"});
        // A cancelled panel keeps the choice.
        waehler.antwort.clear();
        klicke(finde(QStringLiteral("fotos-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([&] { return waehler.gefragt.size() == 2; }));
        // A change that must not happen can't be waited for, so a wrong one gets 50 ms to show
        // before the text is compared.
        QTest::qWait(50);
        QCOMPARE(angezeigterText(finde(QStringLiteral("fotos-waehlen"), u.fenster.get())), knopf);
        klicke(finde(QStringLiteral("fotos-rechte"), u.fenster.get()));
        klicke(finde(QStringLiteral("fotos-hochladen"), u.fenster.get()));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), dialog)), sperre);
        // One load came from showing the page, the second follows the upload.
        QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        const FakeServer::Anfrage post = u.nach("POST", QStringLiteral("/fotos")).constFirst();
        // The empty note is sent as well, and the files follow in the order chosen.
        QStringList teile{"note=", "rights_ok=1"};
        for (const QString &name : namen)
            teile.append(QStringLiteral("fotos[]@") + name);
        QCOMPARE(post.teileKurz(), teile);
        // One photo more: a fresh form.
        QVERIFY(u.warteAuf(QStringLiteral("fh-1")));
        // Searches inside fh-1 so that a button of the old form can't be mistaken for the new one.
        QCOMPARE(angezeigterText(finde(QStringLiteral("fotos-waehlen"), finde(QStringLiteral("fh-1"), u.fenster.get()))), "Fotos wählen …");
        QCOMPARE(Meldungsleiste::von(u.fotosKarte)->text(), "Hochgeladen.");
        plattform::setzeDateiWaehler(nullptr);
    }

    // After a 422 the form must stay usable: the message appears as a bullet, the two files remain
    // chosen, the button is enabled and nothing is loaded again. The rights box is left alone, so
    // choosing files is enough to allow an upload.
    void hochladenAbgelehnt()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {unterlagenDatei(ordner, QStringLiteral("a.jpg")), unterlagenDatei(ordner, QStringLiteral("b.jpg"))};
        plattform::setzeDateiWaehler(&waehler);
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(fotos(0)));
        u.server.route("POST", "/api/v1/projekte/1043/fotos", Antwort::fehler(422, QStringLiteral("validation"), {"Zu viele Fotos."}));
        klicke(finde(QStringLiteral("fotos-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("fotos-waehlen"), u.fenster.get())) == u"2 Fotos gewählt"; }));
        klicke(finde(QStringLiteral("fotos-hochladen"), u.fenster.get()));
        auto *fehler = u.fenster->findChild<Fehlerkasten *>(QStringLiteral("fotos-hochladen-fehler"));
        QVERIFY(warteBis([&] { return fehler->text() == u"• Zu viele Fotos."; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("fotos-waehlen"), u.fenster.get())), "2 Fotos gewählt");
        QVERIFY(finde<Knopf>(QStringLiteral("fotos-hochladen"), u.fenster.get())->isEnabled());
        QCOMPARE(u.ladungen(), 1);
        plattform::setzeDateiWaehler(nullptr);
    }

    void neuerLink()
    {
        UnterlagenTest u;
        vorschauen(u);
        QVERIFY(u.zeigeKarten(fotos(0)));
        QVERIFY(!finde(QStringLiteral("fotos-alle-loeschen"), u.fenster.get()));
        QCOMPARE(angezeigterText(finde(QStringLiteral("fotos-link-text"), u.fenster.get())), "https://portal.example/u/abc");
        // The new state goes into both u.antwort and the reply, so the page shows the new link
        // whether it uses the reply or loads again. The delay leaves time to check the lock
        // dialog.
        u.server.route("POST", "/api/v1/projekte/1043/fotos/link", [&u](const FakeServer::Anfrage &) {
            u.antwort = fotos(0).replace("u/abc", "u/neu");
            return Antwort::json(u.antwort).verzoegert(200);
        });
        klicke(finde(QStringLiteral("fotos-neuer-link"), u.fenster.get()));
        // frage() is empty until the question is open, so this wait must come before its text is
        // compared or answered.
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        QCOMPARE(frage(), "Neuen Link erzeugen|Neuen Link erzeugen? Der alte hört sofort auf zu arbeiten.");
        antworte(true);
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), dialog)), "Einen Moment …");
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("fotos-link-text"), u.fenster.get())) == u"https://portal.example/u/neu"; }));
        // Comparing the whole list also proves that there was only one write.
        QCOMPARE(schreibwege(u.server), QStringList{"/projekte/1043/fotos/link "});
    }

    void alleLoeschen_data()
    {
        QTest::addColumn<bool>("klappt");
        QTest::newRow("gelöscht") << true;
        QTest::newRow("gescheitert") << false;
    }
    // Runs the same click and question for both outcomes. Success must lead to a second load,
    // while a 403 must leave a message, no further load and a usable button.
    void alleLoeschen()
    {
        QFETCH(bool, klappt);
        UnterlagenTest u;
        vorschauen(u);
        QVERIFY(u.zeigeKarten(fotos(5)));
        if (klappt)
            u.server.route("POST", "/api/v1/projekte/1043/fotos/alle-weg", Antwort::json(fotos(0)));
        else
            u.server.route("POST", "/api/v1/projekte/1043/fotos/alle-weg",
                           Antwort::fehler(403, QStringLiteral("forbidden"), {"Nicht erlaubt."}));
        klicke(finde(QStringLiteral("fotos-alle-loeschen"), u.fenster.get()));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        // The number in the question comes from the photos shown, here 5.
        QCOMPARE(frage(), "Alle Fotos löschen|Wirklich ALLE 5 Fotos dieses Projekts löschen? Das lässt sich nicht rückgängig machen.");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-bestaetigen"), findeDialog(QStringLiteral("frage")))), "Alle löschen");
        antworte(true);
        QVERIFY(warteBis([&] { return !u.nach("POST", QStringLiteral("/fotos/alle-weg")).isEmpty(); }));
        // In both outcomes the lock has to be gone before the results are checked.
        QVERIFY(warteBis([] { return !findeDialog(QStringLiteral("sperre-dialog"), 0); }));
        if (klappt) {
            QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        } else {
            QVERIFY(warteBis([&] { return !Meldungsleiste::von(u.fotosKarte)->text().isEmpty(); }));
            // Gives an unwanted second load time to happen, otherwise the count of 1 could be read
            // too early.
            QTest::qWait(100);
            QCOMPARE(u.ladungen(), 1);
            QVERIFY(finde<Knopf>(QStringLiteral("fotos-alle-loeschen"), u.fenster.get())->isEnabled());
        }
    }

    void fotoLoeschen()
    {
        UnterlagenTest u;
        vorschauen(u);
        QVERIFY(u.zeigeKarten(fotos(2)));
        u.server.route("POST", "/api/v1/projekte/1043/fotos/2/weg", Antwort::json(fotos(1)));
        // The delete button belongs to the tile, so the tile has to exist before the click.
        QVERIFY(warteBis([&] { return kachel(u, 2) != nullptr; }));
        klicke(finde(QStringLiteral("foto-loeschen-2"), u.fenster.get()));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        QCOMPARE(frage(), "Foto löschen|Dieses Foto löschen?");
        antworte(true);
        QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        QCOMPARE(schreibwege(u.server), QStringList{"/projekte/1043/fotos/2/weg "});
    }

    void nurLesen()
    {
        UnterlagenTest u;
        vorschauen(u);
        // The default user may upload and delete in the other tests; here just the project's own
        // flag turns to false, and that must be enough to take the controls away.
        QVERIFY(u.zeigeKarten(fotos(2).replace("\"darf_bearbeiten\":true", "\"darf_bearbeiten\":false")));
        QVERIFY(warteBis([&] { return kachel(u, 2) != nullptr; }));
        // A control passes if it is either absent or hidden. The form is called fh-2 because there
        // are two photos.
        for (const char *weg : {"foto-loeschen-1", "fh-2", "fotos-link"})
            QVERIFY2(!finde(QString::fromLatin1(weg), u.fenster.get()) || !finde(QString::fromLatin1(weg), u.fenster.get())->isVisible(), weg);
    }

    void keineFotos()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(fotos(0)));
        QVERIFY(finde(QStringLiteral("fotos-leer"), u.fenster.get()));
        // Without photos the title has no number at all, not "Fotos 0".
        QVERIFY(titelLautet(u.fotosKarte, QStringLiteral("Fotos")));
    }

    // Tiles are built as they come into view; only built tiles fetch their preview.
    void nurSichtbareKachelnLaden()
    {
        UnterlagenTest u;
        vorschauen(u);
        QVERIFY(u.zeigeKarten(fotos(120), UnterlagenTest::editor, {900, 700}));
        QVERIFY(warteBis([&] { return kachel(u, 1) && kachel(u, 1)->vorschau() == u"bild"; }));
        // Lets late tiles and requests arrive, so that the counts below aren't taken too soon.
        QTest::qWait(100);
        const int gebaut = int(u.fenster->findChildren<FotoKachel *>().size());
        // How many tiles fit depends on the layout, so the limit is loose: fewer than half of the
        // 120.
        QVERIFY2(gebaut < 60, qPrintable(QString::number(gebaut)));
        int vorschauen = 0;
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            vorschauen += a.pfad.startsWith(QStringLiteral("/api/v1/projekte/1043/fotos/"));
        // At most one request for each built tile; a tile that fetched ahead or twice could push
        // the count above this.
        QVERIFY(vorschauen <= gebaut);
        QVERIFY(!kachel(u, 120));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the .moc include below has to stay, or its
// meta-object is missing at link time.
QUORVEL_TEST(FotosKarteTest)

#include "test_fotos_karte.moc"
