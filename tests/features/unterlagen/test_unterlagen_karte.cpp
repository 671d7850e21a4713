/*
 * Drives the documents card like a user, with clicks and typing, and checks what it shows and what
 * it sends to a FakeServer. UnterlagenTest holds the window, the server, the session and the
 * provider container. A test gives it a state, shows the cards, adds routes for the writes and
 * then acts on widgets found by their object names. After a successful write the card loads the
 * state again, so ladungen() counts the first load plus one for each write that went through. The
 * file chooser and the opener are set globally for a test and taken back at its end.
 */
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/meldungsleiste.h"
#include "features/unterlagen/presentation/unterlagen_karten.h"
#include "support/frage.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "unterlagentest.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A piece of JSON without outer braces, which UnterlagenTest::stand completes. The three entries
// differ on purpose: 9 is visible to the crew and has no note, 10 has a note and is internal, and
// 11 has a kind that isn't among the offered ones. Tests refer to these ids and texts, so changing
// one here affects many checks.
const char *const dreiUnterlagen =
    "'unterlagen':[{'id':9,'kind':'anfahrt','title':'Anfahrt Stadthalle','file_name':'Anfahrt Stadthalle.pdf',"
    "'groesse':'820 KB','crew_visible':true},"
    "{'id':10,'kind':'bauplan','title':'Bauplan Halle 3','note':'Stand Mai','file_name':'Bauplan Halle 3.pdf','groesse':'2,1 MB'},"
    "{'id':11,'kind':'altlast','title':'Alt','file_name':'alt.txt','groesse':'1 KB'}],'fotos':[]";

// Finds the row of a document by the start of its object name, whatever values follow the id.
// Hidden rows are passed over, and the result is nullptr if no visible row exists.
QWidget *zeile(UnterlagenTest &u, qint64 id)
{
    for (QWidget *w : u.fenster->findChildren<QWidget *>()) {
        // The dash after the id matters: "u-1-" doesn't match a row that starts with "u-10-".
        if (w->objectName().startsWith(QStringLiteral("u-%1-").arg(id)) && w->isVisible())
            return w;
    }
    return nullptr;
}

QString feldText(UnterlagenTest &u, const QString &schluessel)
{
    return finde<KleinesFeld>(schluessel, u.fenster.get())->text();
}

// Replaces the content through the keyboard, as a user would: select all, delete, then type. It
// reaches for the single-line editor of the field, so it suits only fields that have one.
void ersetze(UnterlagenTest &u, const QString &schluessel, const QString &text)
{
    auto *zeile = finde<KleinesFeld>(schluessel, u.fenster.get())->einzeilig();
    zeile->setFocus();
    zeile->selectAll();
    QTest::keyClick(zeile, Qt::Key_Backspace);
    tippe(zeile, text);
}

// Returns the text shown in the box, not the value that is sent. For the kind "dispo" this is
// "Dispo".
QString gewaehlteArt(UnterlagenTest &u, const QString &schluessel)
{
    return finde<KleineAuswahlBasis>(schluessel, u.fenster.get())->feld()->box()->currentText();
}

// Two messages in one answer, so a test can see how they are put together. The form and the list
// don't depend on this answer alone, because the card loads the state again after the write.
const QByteArray standMitMeldung = ausHochkomma("{'darf_bearbeiten':true,'unterlagen':[],'fotos':[],"
                                                "'meldungen':[{'typ':'ok','text':'Hochgeladen.'},{'typ':'ok','text':'Crew informiert.'}]}");

} // namespace

// Every test creates its own UnterlagenTest, so no state, request count or typed text carries over
// from one test to the next.
class UnterlagenKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilenUndBild()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen)));
        // The object name of a row is made of id, kind, title, note and crew flag. Document 9 has
        // no note, which leaves two dashes in a row before the 1. Finding a row by this name
        // therefore checks all of its stored values at once.
        QVERIFY(finde(QStringLiteral("u-9-anfahrt-Anfahrt Stadthalle--1"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("u-10-bauplan-Bauplan Halle 3-Stand Mai-0"), u.fenster.get()));
        QCOMPARE(gewaehlteArt(u, "unterlage-art-9"), "Anfahrt");
        QCOMPARE(feldText(u, "unterlage-notiz-10"), "Stand Mai");
        QCOMPARE(angezeigterText(finde(QStringLiteral("unterlage-crew-9"), u.fenster.get())), "Für die Crew: sichtbar");
        QCOMPARE(angezeigterText(finde(QStringLiteral("unterlage-crew-10"), u.fenster.get())), "Für die Crew: intern");
        QCOMPARE(angezeigterText(finde(QStringLiteral("unterlage-groesse-10"), u.fenster.get())), "2,1 MB");
        // A kind that is not among the kinds: none selected.
        QCOMPARE(finde<KleineAuswahlBasis>(QStringLiteral("unterlage-art-11"), u.fenster.get())->feld()->box()->currentIndex(), -1);
        QVERIFY(!finde(QStringLiteral("unterlagen-leer"), u.fenster.get()));
        QCOMPARE(finde(QStringLiteral("unterlage-loeschen-9"), u.fenster.get())->toolTip(), "Unterlage löschen");
        QCOMPARE(angezeigterText(finde(QStringLiteral("unterlage-hochladen-hinweis"), u.fenster.get())),
                 "PDF, Bild, Word, Excel oder Text, höchstens 25 MB. Liegt geschützt im Speicher – erreichbar nur über diese Anwendung.");
        // Gives the layout time to settle before the height is measured and the picture is taken.
        QTest::qWait(100);
        // A field lower than its minimum size hint would cut off its text.
        QVERIFY(finde(QStringLiteral("unterlage-titel-10"), u.fenster.get())->height() >= finde(QStringLiteral("unterlage-titel-10"), u.fenster.get())->minimumSizeHint().height());
        speichereBild(u.unterlagenKarte, QStringLiteral("unterlagen-karte"));
    }

    void ladefehlerUndNochmal_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The answer arrives with status 200 but can't be parsed because the id is missing. The
        // card then shows its own fixed sentence. In the next row the server explains the failure,
        // and its message is shown.
        QTest::newRow("ohne id") << ausHochkomma("{'unterlagen':[{'title':'x'}]}") << 200
                                 << "Die Unterlagen konnten nicht geladen werden.";
        QTest::newRow("Serverfehler") << ausHochkomma("{'error':'gesperrt','messages':['Das Projekt ist gerade gesperrt.']}") << 409
                                      << "Das Projekt ist gerade gesperrt.";
    }
    void ladefehlerUndNochmal()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, status);
        QFETCH(QString, text);
        UnterlagenTest u;
        u.antwort = json;
        // The handler reads u.antwort anew for each request, so the test can change the answer
        // later. Only a proper state contains "darf", from darf_bearbeiten; neither error body
        // does. The error status thus ends by itself once the answer is replaced.
        u.server.route("GET", QString::fromLatin1(UnterlagenTest::standPfad),
                       [&u, status](const FakeServer::Anfrage &) { return Antwort::json(u.antwort, u.antwort.contains("darf") ? 200 : status); });
        QVERIFY(u.sitzung.meldeAn(UnterlagenTest::editor));
        auto *karte = u.zeige<unterlagen::UnterlagenKarte>([&u] { return new unterlagen::UnterlagenKarte(1043, nullptr, u.container); });
        QLabel *fehler = nullptr;
        // The label has to exist and be visible. It is also stored in fehler here, for the checks
        // that follow.
        QVERIFY(warteBis([&] { return (fehler = finde<QLabel>(QStringLiteral("ladefehler"), karte)) && fehler->isVisible(); }));
        if (status == 409)
            QVERIFY(warteBis([&] { return fehler->text().contains(text); }));
        else
            QCOMPARE(fehler->text(), text);
        // This state contains "darf", so the retry gets status 200 and the rows appear.
        u.antwort = UnterlagenTest::stand(dreiUnterlagen);
        klicke(finde(QStringLiteral("erneut-versuchen"), karte));
        QVERIFY(u.warteAuf(QStringLiteral("u-9-anfahrt-Anfahrt Stadthalle--1")));
    }

    void hochladenOhneDatei()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand("'unterlagen':[],'fotos':[]")));
        QVERIFY(finde(QStringLiteral("unterlagen-leer"), u.fenster.get()));
        klicke(finde(QStringLiteral("unterlage-hochladen-los"), u.fenster.get()));
        // The missing file is noticed by the card itself, so the message is there right after the
        // click, without any waiting.
        QCOMPARE(u.fenster->findChild<Fehlerkasten *>(QStringLiteral("unterlage-hochladen-fehler"))->fehler(),
                 QStringList{"Keine Datei gewählt."});
        // A request sent by mistake would need a moment to arrive. Without this pause the check
        // below could pass too early.
        QTest::qWait(100);
        QVERIFY(schreibwege(u.server).isEmpty());
    }

    void hochladen()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {unterlagenDatei(ordner, QStringLiteral("Dispo Freitag.xlsx"))};
        // The chooser is replaced by one that returns the prepared path and records what it was
        // asked. The pointer refers to a local object, so it has to be taken back before the test
        // ends.
        plattform::setzeDateiWaehler(&waehler);
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand("'unterlagen':[],'fotos':[]")));
        // The delay of 300 ms keeps the upload running long enough for the blocking dialog to be
        // seen.
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen", Antwort::json(standMitMeldung).verzoegert(300));
        // "Dispo" is not the kind selected at the start, which is "Anfahrt". Only so can the test
        // tell a kept kind from one that was reset.
        waehle(finde<KleineAuswahlBasis>(QStringLiteral("unterlage-hochladen-art"), u.fenster.get())->feld()->box(),
               QStringLiteral("Dispo"));
        // The spaces around title and note are there to be cut off; the request below has to carry
        // both without them.
        ersetze(u, "unterlage-hochladen-titel", QStringLiteral("  Dispo Freitag  "));
        ersetze(u, "unterlage-hochladen-notiz", QStringLiteral(" Stand Mittwoch "));
        klicke(finde(QStringLiteral("unterlage-hochladen-crew"), u.fenster.get()));
        klicke(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get()));
        // The chosen file arrives later than the click. Uploading before the button shows its name
        // could still meet an empty choice.
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get())) == u"Dispo Freitag.xlsx"; }));
        // The recorded question holds the label, the allowed endings and "eine" for a single file.
        // Each ending is listed in small and in capital letters.
        QCOMPARE(waehler.gefragt, QStringList{"Unterlagen|pdf,png,jpg,jpeg,xlsx,docx,pptx,odt,ods,csv,txt,PDF,PNG,JPG,JPEG,XLSX,"
                                              "DOCX,PPTX,ODT,ODS,CSV,TXT|eine"});
        klicke(finde(QStringLiteral("unterlage-hochladen-los"), u.fenster.get()));
        QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(sperre);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Wird hochgeladen …");
        // The first load came from showing the card, the second follows the successful upload.
        // Once it is counted, the request can be read from the server.
        QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        const FakeServer::Anfrage post = u.nach("POST", QStringLiteral("/unterlagen")).constFirst();
        QCOMPARE(post.teileKurz(), (QStringList{"kind=dispo", "title=Dispo Freitag", "note=Stand Mittwoch", "crew_visible=1",
                                                "datei@Dispo Freitag.xlsx"}));
        // Reset, the kind stays.
        QCOMPARE(feldText(u, "unterlage-hochladen-titel"), QString());
        QCOMPARE(feldText(u, "unterlage-hochladen-notiz"), QString());
        QCOMPARE(angezeigterText(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get())), "Datei wählen …");
        QVERIFY(!finde<Haken>(QStringLiteral("unterlage-hochladen-crew"), u.fenster.get())->an());
        QCOMPARE(gewaehlteArt(u, "unterlage-hochladen-art"), "Dispo");
        // Both messages of the answer appear in the bar, one per line.
        QCOMPARE(Meldungsleiste::von(u.unterlagenKarte)->text(), "Hochgeladen.\nCrew informiert.");
        plattform::setzeDateiWaehler(nullptr);
    }

    void hochladenAbgelehnt()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {unterlagenDatei(ordner, QStringLiteral("riesig.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand("'unterlagen':[],'fotos':[]")));
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen",
                       Antwort::fehler(422, QStringLiteral("validation"), {"Die Datei ist zu gross.", "Titel zu lang."}));
        // Title, crew flag and file are set so that the checks after the refusal can show that
        // nothing entered was lost.
        ersetze(u, "unterlage-hochladen-titel", QStringLiteral("Plan"));
        klicke(finde(QStringLiteral("unterlage-hochladen-crew"), u.fenster.get()));
        klicke(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get()));
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get())) == u"riesig.pdf"; }));
        klicke(finde(QStringLiteral("unterlage-hochladen-los"), u.fenster.get()));
        auto *fehler = u.fenster->findChild<Fehlerkasten *>(QStringLiteral("unterlage-hochladen-fehler"));
        QVERIFY(warteBis([&] { return !fehler->fehler().isEmpty(); }));
        // With several messages each one gets a bullet and a line of its own.
        QCOMPARE(fehler->text(), "• Die Datei ist zu gross.\n• Titel zu lang.");
        QCOMPARE(feldText(u, "unterlage-hochladen-titel"), "Plan");
        QCOMPARE(angezeigterText(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get())), "riesig.pdf");
        QVERIFY(finde<Haken>(QStringLiteral("unterlage-hochladen-crew"), u.fenster.get())->an());
        QCOMPARE(gewaehlteArt(u, "unterlage-hochladen-art"), "Anfahrt");
        // Only the first load is counted: a refused upload doesn't load the state again, which is
        // one reason the form stays as it is.
        QCOMPARE(u.ladungen(), 1);
        plattform::setzeDateiWaehler(nullptr);
    }

    void ohneArtenGehtSonstiges()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {unterlagenDatei(ordner, QStringLiteral("plan.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        UnterlagenTest u;
        // The empty last argument leaves the state without any kinds, so the box has nothing to
        // offer.
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand("'unterlagen':[],'fotos':[]", true, "")));
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen", Antwort::json(UnterlagenTest::stand("'unterlagen':[]")));
        QVERIFY(eintraege(finde<KleineAuswahlBasis>(QStringLiteral("unterlage-hochladen-art"), u.fenster.get())->feld()->box()).isEmpty());
        klicke(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get()));
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("unterlage-hochladen-datei"), u.fenster.get())) == u"plan.pdf"; }));
        klicke(finde(QStringLiteral("unterlage-hochladen-los"), u.fenster.get()));
        QVERIFY(warteBis([&] { return !u.nach("POST", QStringLiteral("/unterlagen")).isEmpty(); }));
        // With nothing to select, the form sends "sonstiges", the same kind that a document
        // without one gets when it is read.
        QCOMPARE(u.nach("POST", QStringLiteral("/unterlagen")).constFirst().teileKurz().constFirst(), "kind=sonstiges");
        plattform::setzeDateiWaehler(nullptr);
    }

    void speichernSendetAuchUnveraendert()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen)));
        // One route with a placeholder serves the saving of 10 and of 11. The answer equals the
        // stored state, so the rows keep their names and buttons between the two saves.
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen/{id}", Antwort::json(UnterlagenTest::stand(dreiUnterlagen)));
        // Nothing was edited before this click. Saving still sends all fields and doesn't look for
        // changes first.
        klicke(finde(QStringLiteral("unterlage-speichern-10"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        // The crew flag off: no key at all.
        QCOMPARE(u.nach("POST", QStringLiteral("/unterlagen/10")).constFirst().koerperWerte(),
                 (QStringList{"kind=bauplan", "title=Bauplan Halle 3", "note=Stand Mai"}));
        // A kind not among the kinds goes back unchanged.
        klicke(finde(QStringLiteral("unterlage-speichern-11"), u.fenster.get()));
        // Three loads: the first display and one after each of the two saves. Waiting for the
        // third makes sure that the second save is complete.
        QVERIFY(warteBis([&] { return u.ladungen() == 3; }));
        QCOMPARE(u.nach("POST", QStringLiteral("/unterlagen/11")).constFirst().koerperWerte(),
                 (QStringList{"kind=altlast", "title=Alt", "note="}));
    }

    void crewHakenZeigtErstNachDemSpeichern()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen)));
        auto *haken = finde<Haken>(QStringLiteral("unterlage-crew-10"), u.fenster.get());
        klicke(haken);
        QVERIFY(haken->an());
        // The box is ticked, but its text still describes the stored value. Until the row is
        // saved, the two may differ.
        QCOMPARE(angezeigterText(haken), "Für die Crew: intern");
        QByteArray gespeichert = UnterlagenTest::stand(dreiUnterlagen);
        // The state is already real JSON here, so the search text uses double quotes. The size
        // "2,1 MB" occurs only in document 10, which makes it a unique place to add the flag.
        gespeichert.replace("\"groesse\":\"2,1 MB\"", "\"groesse\":\"2,1 MB\",\"crew_visible\":true");
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen/10", [&u, gespeichert](const FakeServer::Anfrage &) {
            // The load after the save asks for the state again. Without this line it would bring
            // back the old one, and the row would still show the document as internal.
            u.antwort = gespeichert;
            return Antwort::json(gespeichert);
        });
        klicke(finde(QStringLiteral("unterlage-speichern-10"), u.fenster.get()));
        // The name now ends in 1 instead of 0, so the row was built from the new values.
        QVERIFY(u.warteAuf(QStringLiteral("u-10-bauplan-Bauplan Halle 3-Stand Mai-1")));
        QCOMPARE(u.nach("POST", QStringLiteral("/unterlagen/10")).constFirst().koerperWerte(),
                 (QStringList{"kind=bauplan", "title=Bauplan Halle 3", "note=Stand Mai", "crew_visible=1"}));
        // The search starts at the visible row, so that a hidden older row holding a box of the
        // same name can't be read by mistake.
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("unterlage-crew-10"), zeile(u, 10))) == u"Für die Crew: sichtbar"; }));
    }

    void loeschen_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("abgebrochen") << false;
        QTest::newRow("bestätigt") << true;
    }
    void loeschen()
    {
        QFETCH(bool, ja);
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen)));
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen/9/weg", Antwort::json(UnterlagenTest::stand("'unterlagen':[]")));
        klicke(finde(QStringLiteral("unterlage-loeschen-9"), u.fenster.get()));
        // The question opens after the click has been handled, so its text has to be waited for
        // before it is compared or answered.
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        QCOMPARE(frage(), "Unterlage löschen|Unterlage wirklich löschen?");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-bestaetigen"), findeDialog(QStringLiteral("frage")))), "Löschen");
        antworte(ja);
        // Leaves time for a request to arrive. In the cancelled case this gives the check for no
        // writes its meaning.
        QTest::qWait(100);
        if (!ja) {
            QVERIFY(schreibwege(u.server).isEmpty());
            return;
        }
        QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        // Exactly one write without a body; the space at the end separates the path from the empty
        // body.
        QCOMPARE(schreibwege(u.server), QStringList{"/projekte/1043/unterlagen/9/weg "});
    }

    void speichernScheitert()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen)));
        // The delay of 200 ms makes the time in which the button is disabled long enough to be
        // observed.
        u.server.route("POST", "/api/v1/projekte/1043/unterlagen/10",
                       Antwort::fehler(403, QStringLiteral("forbidden"), {"Nicht erlaubt."}).verzoegert(200));
        ersetze(u, "unterlage-titel-10", QStringLiteral("Neu"));
        klicke(finde(QStringLiteral("unterlage-speichern-10"), u.fenster.get()));
        // The button has to be disabled while the save runs and enabled again after the failure.
        // Waiting for both in this order also ensures that the answer has been handled before the
        // checks below.
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("unterlage-speichern-10"), u.fenster.get())->isEnabled(); }));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("unterlage-speichern-10"), u.fenster.get())->isEnabled(); }));
        QVERIFY(!Meldungsleiste::von(u.unterlagenKarte)->text().isEmpty());
        // The typed title stays after the failure, so the user can try again. As no new state is
        // loaded, nothing overwrites it.
        QCOMPARE(feldText(u, "unterlage-titel-10"), "Neu");
        QCOMPARE(u.ladungen(), 1);
    }

    // The same stored values keep typed input; changed ones build the row afresh.
    void neuLadenBehaeltEingaben()
    {
        UnterlagenTest u;
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen)));
        ersetze(u, "unterlage-titel-9", QStringLiteral("getippt"));
        ersetze(u, "unterlage-hochladen-titel", QStringLiteral("Formular"));
        // Forces a load that returns the same values as before.
        u.container.invalidate(unterlagen::unterlagenProvider(1043));
        QVERIFY(warteBis([&] { return u.ladungen() == 2; }));
        // The count rises when the request reaches the server. The pause lets the answer get
        // through to the rows, where a needless rebuild would delete the typed text.
        QTest::qWait(100);
        QCOMPARE(feldText(u, "unterlage-titel-9"), "getippt");
        // The quote and comma in the search text limit the change to the title. The file name goes
        // on with ".pdf" and stays as it was.
        u.antwort = UnterlagenTest::stand(dreiUnterlagen).replace("Anfahrt Stadthalle\",", "Anfahrt Halle\",");
        u.container.invalidate(unterlagen::unterlagenProvider(1043));
        QVERIFY(u.warteAuf(QStringLiteral("u-9-anfahrt-Anfahrt Halle--1")));
        // The stored title changed, so the row was built afresh and the typed text gave way to the
        // new value. The upload form isn't part of a row and keeps its input.
        QCOMPARE(feldText(u, "unterlage-titel-9"), "Anfahrt Halle");
        QCOMPARE(feldText(u, "unterlage-hochladen-titel"), "Formular");
    }

    void nurLesen_data()
    {
        // recht is the user's own permission and server is darf_bearbeiten from the state. Each
        // row takes away just one of them, which shows that editing needs both.
        QTest::addColumn<bool>("recht");
        QTest::addColumn<bool>("server");
        QTest::newRow("ohne projects.edit") << false << true;
        QTest::newRow("darf_bearbeiten false") << true << false;
    }
    void nurLesen()
    {
        QFETCH(bool, recht);
        QFETCH(bool, server);
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        UnterlagenTest u;
        u.server.route("GET", "/api/v1/projekte/1043/unterlagen/9/datei", Antwort::daten("%PDF", "application/pdf"));
        QVERIFY(u.zeigeKarten(UnterlagenTest::stand(dreiUnterlagen, server), recht ? UnterlagenTest::editor : UnterlagenTest::leser));
        // A control may be absent or merely hidden; both count as not offered.
        for (const char *weg : {"unterlage-speichern-9", "unterlage-loeschen-9", "unterlage-hochladen"})
            QVERIFY2(!finde(QString::fromLatin1(weg), u.fenster.get()) || !finde(QString::fromLatin1(weg), u.fenster.get())->isVisible(), weg);
        QVERIFY(!finde(QStringLiteral("unterlage-crew-9"), u.fenster.get())->isEnabled());
        // The title field may be disabled or read-only, as either one prevents typing.
        QVERIFY(!finde<KleinesFeld>(QStringLiteral("unterlage-titel-9"), u.fenster.get())->einzeilig()->isEnabled()
                || finde<KleinesFeld>(QStringLiteral("unterlage-titel-9"), u.fenster.get())->einzeilig()->isReadOnly());
        // Opening the file has to work even without the right to edit.
        klicke(finde(QStringLiteral("unterlage-datei-9"), u.fenster.get()));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        // The file is opened from a local path, and the space in "Anfahrt Stadthalle.pdf" has
        // become a dash in its name.
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(QStringLiteral("Anfahrt-Stadthalle.pdf")));
        QTest::qWait(100);
        // The picture is taken in only one of the two rows, so the second run doesn't write the
        // same file name again.
        if (!recht)
            speichereBild(u.unterlagenKarte, QStringLiteral("unterlagen-karte-nur-lesen"));
        // The opener is a local object, so the global pointer to it is cleared before it goes
        // away.
        plattform::setzeOeffner(nullptr);
    }
};

QUORVEL_TEST(UnterlagenKarteTest)

#include "test_unterlagen_karte.moc"
