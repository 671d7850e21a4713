/*
 * Tests the part of the demand page where someone without portal access is entered by hand,
 * together with the text helpers behind it. The first tests hand JSON straight to the helpers or
 * to a single card; the others open the whole page against a fake server and work it through
 * fields, buttons and dialogs. Those page tests share one string, `stand`, which the GET route
 * reads on each request and which some POST routes rewrite. A write therefore shows on the page
 * the way it does in use: the POST changes the server's state and the page loads it again. The
 * environment's `karte` and `seite` are null until `oeffne` has run.
 */
#include "core/ui/feld.h"
#include "features/personal/presentation/bedarf_detail_screen.h"
#include "features/personal/presentation/karten/besetzung_karten.h"
#include "features/personal/presentation/karten/extern_karte.h"
#include "features/personal/presentation/personal_providers.h"
#include "personaltest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString externPfad = QStringLiteral("/api/v1/personal/9/extern");

// The test data is written with single quotes so the literals need no escaping. This takes the
// bare demand object, whereas the server's answers wrap the same object in `platz`.
Bedarf externBedarf(const char *json)
{
    return Bedarf::fromJson(hochkommaJson(json));
}

// The demand page of demand 9, whose GET answers what `stand` holds at the time.
struct ExternUmgebung : PersonalUmgebung
{
    // The routes are registered before the page is built, since the page asks for all three paths
    // once it is up. It returns false when the login fails or when the card or the page head does
    // not appear, so callers wrap it in QVERIFY.
    bool oeffne(const char *json)
    {
        *stand = ausHochkomma(json);
        // The lambda holds a copy of the shared pointer, not of the text. A later assignment to
        // `*stand` is thus what the next GET answers, with no need to register the route again.
        server.route("GET", QStringLiteral("/api/v1/personal/9"),
                     [s = stand](const FakeServer::Anfrage &) { return Antwort::json("{\"platz\":" + *s + "}"); });
        server.route("GET", QStringLiteral("/api/v1/personal/9/kandidaten"), Antwort::json(R"({"kandidaten":[]})"));
        server.route("GET", QStringLiteral("/api/v1/personal/9/anfragen"), Antwort::json(R"({"anfragen":[]})"));
        if (!meldeAn())
            return false;
        seite = zeige<BedarfDetailScreen>([this] { return new BedarfDetailScreen(7, 9, nullptr, container); }, {1100, 900});
        karte = warteAuf<ExternKarte>(QStringLiteral("ExternKarte"));
        return karte && warteAuf(QStringLiteral("bedarf-kopf"));
    }
    // Searches below `karte`, so it works only after `oeffne` and only while the form is on show.
    // `feld("vorname")` looks for `extern-vorname`.
    Feld *feld(const char *name) { return finde<Feld>(QStringLiteral("extern-%1").arg(QLatin1String(name)), karte); }
    void schreibe(const char *name, const QString &text)
    {
        QLineEdit *zeile = feld(name)->einzeilig();
        zeile->setFocus();
        // Selecting everything first makes the typed text replace what the field was filled with,
        // instead of being added to it.
        zeile->selectAll();
        tippe(zeile, text);
    }
    // Hands the page a newer demand, as a tick does.
    void neuerStand(const char *json)
    {
        *stand = ausHochkomma(json);
        // The count is taken before the invalidation. Taken afterwards, it could already include
        // the new request, and the wait below would then run out.
        const int vorher = anfragenAn(QStringLiteral("/api/v1/personal/9"));
        container.invalidate(bedarfDetailProvider(9));
        warteBis([&] { return anfragenAn(QStringLiteral("/api/v1/personal/9")) > vorher; });
        // The answer is in once the provider stops loading; the page then takes it over.
        warteBis([&] { return !container.read(bedarfDetailProvider(9)).isLoading(); });
        // Callers check straight after this call, some of them that nothing has changed. The page
        // must have taken the new demand over by then, or such a check would pass too early and
        // prove nothing.
        ruhe();
    }
    // The card shows either the stored entry or the form. The widget `extern-eintrag` being there
    // tells the two apart.
    bool zeigtEintrag() { return finde(QStringLiteral("extern-eintrag"), karte) != nullptr; }

    // Shared with the route lambdas, which live in the base's server. Members of this struct are
    // destroyed before those of its base, so the lambdas need their own hold on the text.
    std::shared_ptr<QByteArray> stand = std::make_shared<QByteArray>();
    BedarfDetailScreen *seite = nullptr;
    ExternKarte *karte = nullptr;
};

// `besetzt` is staffed with a freelancer, so it has a `crew_id`. `keller` is staffed by hand and
// has only `ext_` fields; its company name contains markup to show that the card does not render
// it.
const char *besetzt = "{'id':9,'title':'Rigging','crew_id':5,'crew_name':'Jana Berger'}";
const char *keller = "{'id':9,'title':'Rigging','ext_first_name':'Tom','ext_name':'Keller','ext_company':'<b>Halle</b>',"
                     "'ext_phone':'+49 561 123456','ext_email':'tom@halle.example','status':'besetzt'}";

} // namespace

// Each page test builds its own environment, so no server state, message or dialog carries over
// from one test to the next.
class BesetzungKartenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vereinbart_data()
    {
        // The total is rate times days: 250 × 1.5 = 375,00 €. One day takes the singular "Tag".
        // Without days the total is left out, and without a rate the whole text is empty, even if
        // days are given.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("anderthalb Tage") << QByteArray("{'id':9,'agreed_rate':250,'days':1.5}")
                                         << "Vereinbart: 250,00 € je Tag · 1,5 Tage · 375,00 € gesamt";
        QTest::newRow("ein Tag") << QByteArray("{'id':9,'agreed_rate':250,'days':1}")
                                 << "Vereinbart: 250,00 € je Tag · 1 Tag · 250,00 € gesamt";
        QTest::newRow("ohne Tage") << QByteArray("{'id':9,'agreed_rate':250}") << "Vereinbart: 250,00 € je Tag";
        QTest::newRow("ohne Satz") << QByteArray("{'id':9,'days':2}") << "";
    }
    void vereinbart()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(besetzung::vereinbart(externBedarf(json.constData())), text);
    }

    void orte_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<QString>("plz");
        // Both postcodes are set here, and the demand's own 34117 wins over the project's 34127.
        QTest::newRow("alles") << QByteArray("{'id':9,'project_number':'P-1043','project_name':'Stadtfest','zip':'34117',"
                                             "'project_zip':'34127'}")
                               << "P-1043 · Stadtfest" << "34117";
        QTest::newRow("PLZ des Projekts") << QByteArray("{'id':9,'project_name':'Stadtfest','project_zip':'34127'}")
                                          << "Stadtfest" << "34127";
        // A missing project name leaves a dash after the number, and with neither postcode set a
        // fixed text takes its place.
        QTest::newRow("nichts") << QByteArray("{'id':9,'project_number':'P-1043'}") << "P-1043 · –" << "nicht hinterlegt";
    }
    void orte()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, projekt);
        QFETCH(QString, plz);
        QCOMPARE(besetzung::projektText(externBedarf(json.constData())), projekt);
        QCOMPARE(besetzung::postleitzahl(externBedarf(json.constData())), plz);
    }

    void besetztMitOhneNamen()
    {
        // The card is built alone, without page or server. With no name in the data it falls back
        // to the id, giving "Freelancer #5".
        besetzung::BesetztMitKarte karte;
        karte.zeige(externBedarf("{'id':9,'crew_id':5,'crew_email':'<i>j@x.de</i>','agreed_rate':250,'days':1}"));
        QCOMPARE(finde<QLabel>(QStringLiteral("besetzt-name"), &karte)->text(), "Freelancer #5");
        QCOMPARE(finde<QLabel>(QStringLiteral("besetzt-email"), &karte)->textFormat(), Qt::PlainText);
        QCOMPARE(finde<QLabel>(QStringLiteral("besetzt-vereinbart"), &karte)->text(),
                 "Vereinbart: 250,00 € je Tag · 1 Tag · 250,00 € gesamt");
    }

    void nachnameFehlt()
    {
        ExternUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'title':'Rigging'}"));
        u.schreibe("vorname", QStringLiteral("Tom"));
        // Blanks alone count as no last name. The first name is filled in, so the refusal can only
        // come from this field.
        u.schreibe("nachname", QStringLiteral("   "));
        klicke(finde(QStringLiteral("extern-eintragen"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Bitte einen Nachnamen angeben."); }));
        QVERIFY(schreibwege(u.server).isEmpty());
        // The message has already appeared by now, so a short limit is enough to see that no
        // question was opened as well.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 100));
    }

    void ersetztBesetzung()
    {
        ExternUmgebung u;
        // The handler changes `stand` before it answers. The reload after the write then brings
        // Keller; otherwise the next GET would bring Jana Berger back and the entry would never
        // show.
        u.server.route("POST", externPfad, [s = u.stand](const FakeServer::Anfrage &) {
            *s = ausHochkomma(keller);
            return Antwort::json("{\"platz\":" + *s + "}");
        });
        QVERIFY(u.oeffne(besetzt));
        // The candidates card must be seen here first, or its absence after the write would prove
        // nothing.
        QVERIFY(u.warteAuf(QStringLiteral("KandidatenKarte")));
        u.schreibe("vorname", QStringLiteral(" Tom"));
        u.schreibe("nachname", QStringLiteral("  Keller "));
        u.schreibe("telefon", QStringLiteral("0561 123456 "));
        klicke(finde(QStringLiteral("extern-eintragen"), u.karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(QStringLiteral("Bestehende Besetzung ersetzen?")));
        QVERIFY(texteIn(frage).contains(
            QStringLiteral("Der Bedarf ist mit Jana Berger besetzt. Ein Eintrag von Hand nimmt diese Besetzung weg.")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Bedarf ist besetzt."); }));
        // Comparing the whole list shows that exactly one write went out. The typed values arrive
        // trimmed, "  Keller " as "Keller", and fields left alone are sent as empty strings.
        QCOMPARE(schreibwege(u.server),
                 QStringList({R"(/personal/9/extern {"ext_name":"Keller","ext_first_name":"Tom","ext_company":"",)"
                              R"("ext_email":"","ext_phone":"0561 123456"})"}));
        QVERIFY(warteBis([&] { return u.zeigtEintrag(); }));
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("KandidatenKarte"), u.seite); }));
        // Company and e-mail were never typed in this test. Seeing them proves that the card shows
        // the server's demand and not its own input.
        const QStringList texte = texteIn(u.karte);
        QVERIFY(texte.contains(QStringLiteral("Tom Keller · <b>Halle</b>")));
        QVERIFY(texte.contains(QStringLiteral("tom@halle.example")));
        // A QLabel in its default format would take `<b>Halle</b>` for rich text. Each label in
        // the card therefore has to be set to plain text.
        for (QLabel *l : u.karte->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        speichereBild(u.fenster.get(), QStringLiteral("bedarf-seite-extern"));
    }

    // With no freelancer on the demand there is nobody to replace, so the entry is written at
    // once. No dialog is answered here; had one opened, the write would not go out and the wait
    // for the message would fail.
    void ohneFreelancerKeineFrage()
    {
        ExternUmgebung u;
        u.server.route("POST", externPfad, Antwort::json(R"({"platz":{"id":9}})"));
        QVERIFY(u.oeffne("{'id':9}"));
        u.schreibe("nachname", QStringLiteral("Keller"));
        klicke(finde(QStringLiteral("extern-eintragen"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Bedarf ist besetzt."); }));
        QCOMPARE(schreibwege(u.server),
                 QStringList({R"(/personal/9/extern {"ext_name":"Keller","ext_first_name":"","ext_company":"",)"
                              R"("ext_email":"","ext_phone":""})"}));
    }

    // Once something has been typed, a newer demand must not touch the form. The first name was
    // only filled in and not typed, yet it stays "Ute" as well: the form is held as a whole, not
    // field by field. Nor does it switch to the entry, although the new demand has a last name.
    void tickLaesstEingabe()
    {
        ExternUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'ext_first_name':'Ute'}"));
        QCOMPARE(u.feld("vorname")->text(), "Ute");
        u.schreibe("nachname", QStringLiteral("Kel"));
        u.neuerStand("{'id':9,'ext_first_name':'Uta','ext_name':'Maier'}");
        QCOMPARE(u.feld("vorname")->text(), "Ute");
        QCOMPARE(u.feld("nachname")->text(), "Kel");
        QVERIFY(!u.zeigtEintrag());
    }

    // The counterpart with nothing typed: the card follows the newer demand and switches from form
    // to entry. Opening the form afterwards shows that its fields were filled from that demand
    // too.
    void tickFolgtOhneEingabe()
    {
        ExternUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'ext_first_name':'Ute'}"));
        u.neuerStand(keller);
        QVERIFY(u.zeigtEintrag());
        klicke(finde(QStringLiteral("extern-aendern"), u.karte));
        QCOMPARE(u.feld("nachname")->text(), "Keller");
    }

    // Pressing change is enough for `bearbeitet` to be true, before any key is pressed. The demand
    // with Schulz arrives while the form is held and must not overwrite "Müller".
    void aendernUndAbbrechen()
    {
        ExternUmgebung u;
        QVERIFY(u.oeffne(keller));
        QVERIFY(u.zeigtEintrag());
        klicke(finde(QStringLiteral("extern-aendern"), u.karte));
        QVERIFY(!u.zeigtEintrag());
        QVERIFY(u.karte->bearbeitet());
        u.schreibe("nachname", QStringLiteral("Müller"));
        u.neuerStand("{'id':9,'ext_name':'Schulz'}");
        QCOMPARE(u.feld("nachname")->text(), "Müller");
        // Keller is delivered again while the form is still open. Cancelling then drops "Müller"
        // and shows the entry from this latest demand, not the Schulz that came in between.
        u.neuerStand(keller);
        klicke(finde(QStringLiteral("extern-abbrechen"), u.karte));
        QVERIFY(u.zeigtEintrag());
        QVERIFY(texteIn(u.karte).contains(QStringLiteral("Tom Keller · <b>Halle</b>")));
    }

    void entfernen()
    {
        ExternUmgebung u;
        // The handler empties the demand before answering, so the reload finds no `ext_` fields
        // and the page falls back to form and candidates card.
        u.server.route("POST", externPfad + QStringLiteral("/weg"), [s = u.stand](const FakeServer::Anfrage &) {
            *s = "{\"id\":9}";
            return Antwort::json("{\"platz\":" + *s + "}");
        });
        QVERIFY(u.oeffne(keller));
        klicke(finde(QStringLiteral("extern-entfernen"), u.karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(QStringLiteral("Der Bedarf ist danach wieder offen.")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Eintrag entfernt."); }));
        // Both changes come with the reload, which may end after the message has appeared, so they
        // are waited for and not checked at once.
        QVERIFY(warteBis([&] { return !u.zeigtEintrag() && finde(QStringLiteral("KandidatenKarte"), u.seite); }));
        QCOMPARE(u.feld("nachname")->text(), "");
        // Removing needs nothing but the path, so no POST may carry a body.
        for (const auto &a : u.server.anfragen()) {
            if (a.methode == "POST")
                QVERIFY(a.body.isEmpty());
        }
    }
};

QUORVEL_TEST(BesetzungKartenTest)
#include "test_besetzung_karten.moc"
