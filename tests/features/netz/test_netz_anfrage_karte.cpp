/*
 * Checks the card of a single network request: what its head, marks, remarks and links show, and
 * what happens when one of its action buttons is pressed. A test describes the request as JSON,
 * shows the card through KartenUmgebung and finds its parts by object names made of a prefix, the
 * role and the id. An action runs at once, after a question, or after a dialog with fields; the
 * tests follow it to the recorded request, the message and the callback counter. Writes finish
 * asynchronously, so results are awaited with warteBis, and a short rest comes before checking
 * that nothing was sent.
 */
#include "netztest.h"

#include "core/platform/dienste.h"
#include "core/ui/absatz.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/verweis.h"
#include "features/netz/presentation/netz_anfrage_karte.h"
#include "features/netz/presentation/netz_anfragen_providers.h"
#include "features/netz/presentation/netz_felder_dialog.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The JSON is written with single quotes, which spares the escapes in C++ strings.
NetzAnfrageZeile zeile(const QByteArray &json)
{
    return NetzAnfrageZeile::fromJson(hochkommaJson(json));
}

// A request to the firm with every part the head shows.
const QByteArray voll = "{'id':5,'rolle':'rein','nr':'N-5','partner_name':'Meier','partner_ort':'Kassel','name':'Spiider',"
                        "'menge':4,'zeitraum':'12.–14.06.2026','referenz':'Sommerfest','marke':'Neu','farbe':'warn',"
                        "'satz':'Sagt zu oder ab.'}";

// Puts a recording opener in place of the platform's, so that a clicked link is noted in
// `oeffner`. The opener is set globally: the destructor takes it out before the member dies, and
// of two environments alive together the one built last receives the links.
struct KartenUmgebung : NetzUmgebung
{
    KartenUmgebung() { plattform::setzeOeffner(&oeffner); }
    ~KartenUmgebung() { plattform::setzeOeffner(nullptr); }

    NetzAnfrageKarte *zeigeKarte(const QByteArray &json, bool mitLinks = false)
    {
        // The callback counts finished actions in the environment, not in the card, so the counter
        // can still be read after the card is gone.
        karte = zeige(new NetzAnfrageKarte(zeile(json), [this] { ++nachAktionen; }, mitLinks, nullptr, container), {760, 520});
        return karte;
    }

    // The title first, then every other text of the card.
    QStringList texte() const
    {
        // The title is an Absatz, a type netzTexte does not ask for, so it is looked up on its
        // own. A missing title gives an empty first entry.
        auto *titel = finde<Absatz>(NetzAnfrageKarte::schluessel(QStringLiteral("netz-titel-"), karte->zeile()), karte);
        return QStringList{titel ? titel->text() : QString()} + netzTexte(karte);
    }

    MerkOeffner oeffner;
    NetzAnfrageKarte *karte = nullptr;
    int nachAktionen = 0;
};

} // namespace

class NetzAnfrageKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kopf_data()
    {
        // `rest` is appended to `voll`, so a key may occur twice and the later one has to win:
        // quantity 4 followed by 2 shows "2 × Spiider".
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QStringList>("da");
        QTest::addColumn<QStringList>("fehlt");
        QTest::newRow("0 von 2") << QByteArray(",'menge':2,'zugesagt_menge':0") << QStringList{"2 × Spiider", "0 von 2 zugesagt"}
                                 << QStringList{};
        // Once the promised quantity reaches the requested one, 4 of 4, the progress text
        // disappears.
        QTest::newRow("alles zugesagt") << QByteArray(",'zugesagt_menge':4") << QStringList{"4 × Spiider"}
                                        << QStringList{"4 von 4 zugesagt"};
        // Both amounts arrive as finished text; the card adds the labels and does no sums.
        QTest::newRow("Preis und Summe") << QByteArray(",'preis':'45,00 €','summe':'540,00 €'")
                                         << QStringList{"Preis: 45,00 € je Tag", "Summe: 540,00 € netto"} << QStringList{};
        QTest::newRow("volle Zeile") << QByteArray() << QStringList{"N-5 · Meier (Kassel) · 12.–14.06.2026 · Referenz: Sommerfest"}
                                     << QStringList{};
        // Empty parts must vanish together with their separators, and an empty place with its
        // brackets.
        QTest::newRow("nur Partner und Zeitraum") << QByteArray(",'nr':'','partner_ort':'','referenz':''")
                                                  << QStringList{"Meier · 12.–14.06.2026"} << QStringList{};
    }

    void kopf()
    {
        QFETCH(QByteArray, rest);
        QFETCH(QStringList, da);
        QFETCH(QStringList, fehlt);
        KartenUmgebung u;
        QByteArray json = voll;
        // Removes the closing brace so that the row's keys can be added inside the object.
        json.chop(1);
        QVERIFY(u.zeigeKarte(json + rest + '}'));
        const QStringList texte = u.texte();
        for (const QString &text : da)
            QVERIFY2(texte.contains(text), qPrintable(texte.join(u'|')));
        for (const QString &text : fehlt)
            QVERIFY2(!texte.contains(text), qPrintable(text));
        QCOMPARE(angezeigterText(finde(QStringLiteral("netz-satz-rein-5"), u.karte)), "Sagt zu oder ab.");
    }

    void markenFarbe_data()
    {
        QTest::addColumn<QString>("farbe");
        // The enum travels as an int, which QTest can store and print without further
        // declarations.
        QTest::addColumn<int>("art");
        QTest::newRow("err") << "err" << int(MarkenArt::fehler);
        // A colour name the card does not know falls back to the neutral mark.
        QTest::newRow("gelb") << "gelb" << int(MarkenArt::neutral);
        QTest::newRow("ok") << "ok" << int(MarkenArt::ok);
    }

    void markenFarbe()
    {
        QFETCH(QString, farbe);
        QFETCH(int, art);
        KartenUmgebung u;
        // The role is left out, and the object names below show that it then counts as "rein". The
        // state mark and the availability mark must map the colour in the same way.
        QVERIFY(u.zeigeKarte("{'id':5,'marke':'Stand','farbe':'" + farbe.toUtf8() + "','verfuegbar':{'farbe':'" + farbe.toUtf8()
                             + "','text':'frei'}}"));
        QCOMPARE(int(finde<StatusMarke>(QStringLiteral("netz-marke-rein-5"), u.karte)->art()), art);
        QCOMPARE(int(finde<StatusMarke>(QStringLiteral("netz-verfuegbar-rein-5"), u.karte)->art()), art);
    }

    void bemerkungenUndAenderung()
    {
        // Both roles get the same change, remark and delivery error, so any difference in the
        // texts comes from the role alone. The empty entry among the conflicts has to be skipped,
        // leaving "P-7, P-9".
        const QByteArray aenderung = "'aenderung':{'menge':3,'zeitraum':'03.–06.07.','bemerkung':'Länger','konflikt':['P-7','','P-9']},"
                                     "'bemerkung':'bitte früh','fehler':'Nicht zugestellt.'";
        KartenUmgebung rein;
        QVERIFY(rein.zeigeKarte("{'id':5,'rolle':'rein','menge':4,'name':'Kettenzug 500 kg','partner_name':'Nord Event',"
                                "'partner_ort':'Hamburg','zeitraum':'03.–05.07.','marke':'Änderung gewünscht','farbe':'warn',"
                                "'satz':'Der Partner möchte mehr Stück.','aktionen':[{'id':'aenderung_trotzdem','label':'Trotzdem annehmen',"
                                "'art':'primaer'},{'id':'aenderung_ablehnen','label':'Ablehnen'}]," + aenderung + "}"));
        QVERIFY(rein.texte().contains("Bemerkung des Nachfragers: «bitte früh»"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("netz-aenderung-rein-5"), rein.karte)),
                 "Gewünschter neuer Stand: 3 Stück, 03.–06.07. · Bemerkung: «Länger»");
        QCOMPARE(finde<Meldung>(QStringLiteral("netz-konflikt-rein-5"), rein.karte)->text(),
                 "Der neue Zeitraum berührt P-7, P-9: Das Stück ist dort schon einem anderen zugeschlagen.");
        // The card adds the sentence about the next attempt to the error from the server.
        QCOMPARE(finde<Meldung>(QStringLiteral("netz-fehler-rein-5"), rein.karte)->text(),
                 "Nicht zugestellt. Das Netz versucht es in einer Minute noch einmal.");
        speichereBild(rein.fenster.get(), QStringLiteral("netz-anfrage-rein"));

        KartenUmgebung raus;
        // On the outgoing side the remark and the delivery error stay hidden, and the remark on
        // the change is labelled as the firm's own.
        QVERIFY(raus.zeigeKarte("{'id':5,'rolle':'raus'," + aenderung + "}"));
        const QString alles = raus.texte().join(u'|');
        QVERIFY(!alles.contains(QStringLiteral("bitte früh")));
        QVERIFY(!alles.contains(QStringLiteral("Nicht zugestellt")));
        QVERIFY(!finde(QStringLiteral("netz-fehler-raus-5"), raus.karte));
        QCOMPARE(angezeigterText(finde(QStringLiteral("netz-aenderung-raus-5"), raus.karte)),
                 "Gewünschter neuer Stand: 3 Stück, 03.–06.07. · Eure Bemerkung: «Länger»");
    }

    void ohneLinks()
    {
        KartenUmgebung u;
        // The project and the offer are both in the data, so it is the missing `mitLinks` that
        // keeps them off the card.
        QVERIFY(u.zeigeKarte("{'id':5,'rolle':'raus','projekt':{'id':14,'nummer':'P-14'},'angebot':{'url':'https://a.example'}}"));
        QVERIFY(!finde(QStringLiteral("netz-projekt-raus-5"), u.karte));
        QVERIFY(!finde(QStringLiteral("netz-angebot-raus-5"), u.karte));
    }

    void projektLink()
    {
        KartenUmgebung u;
        // Following the link loads the project from the server, which needs a session.
        QVERIFY(u.meldeAn());
        u.server.route("GET", "/api/v1/projekte/1014",
                       Antwort::json(ausHochkomma("{'projekt':{'id':1014,'number':'P-2026-014','name':'Gala'}}")));
        QVERIFY(u.zeigeKarte("{'id':5,'rolle':'raus','projekt':{'id':1014,'nummer':'P-2026-014'}}", true));
        auto *link = finde<Verweis>(QStringLiteral("netz-projekt-raus-5"), u.karte);
        QCOMPARE(link->text(), "Zumietung in P-2026-014 ›");
        // The link must be reachable with the Tab key and have a name for assistive technology.
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        QVERIFY(!link->accessibleName().isEmpty());
        klicke(link);
        // The project opens only after its answer has arrived. Its name "Gala" stands in that
        // answer and not in the card's data, which shows that the record was really loaded.
        QVERIFY(warteBis([&] { return u.container.read(navigationProvider).offene.size() == 1; }));
        QCOMPARE(u.container.read(navigationProvider).offene.first().name, "Gala");

        KartenUmgebung rein;
        // The same link has a different wording on the incoming side, where it names the project
        // directly.
        QVERIFY(rein.zeigeKarte("{'id':5,'projekt':{'id':14,'nummer':'P-14'}}", true));
        QCOMPARE(finde<Verweis>(QStringLiteral("netz-projekt-rein-5"), rein.karte)->text(), "Projekt P-14 ›");
    }

    // The address comes from another firm: only web addresses open, anything else stays text.
    void angebot_data()
    {
        QTest::addColumn<QByteArray>("angebot");
        QTest::addColumn<QString>("text");
        // An empty `oeffnet` marks the rows that must stay plain text.
        QTest::addColumn<QString>("oeffnet");
        // Without the kind "nummer" the offer is treated as a draft without a number.
        QTest::newRow("Entwurf https") << QByteArray("{'url':'https://p.example/a'}") << "Angebot ansehen (Entwurf, ohne Nummer) ›"
                                       << "https://p.example/a";
        QTest::newRow("Nummer http") << QByteArray("{'nr':'A-7','art':'nummer','url':'http://p.example/A-7'}") << "Angebot A-7 ›"
                                     << "http://p.example/A-7";
        // The kind promises a number but none is given, so the text falls back to a general
        // wording.
        QTest::newRow("Nummer ohne nr") << QByteArray("{'art':'nummer','url':'https://p.example/x'}") << "Angebot ansehen ›"
                                        << "https://p.example/x";
        // An address without a scheme is not completed to a web address; the text stays, but it is
        // no link.
        QTest::newRow("ohne Schema") << QByteArray("{'nr':'A-7','art':'nummer','url':'www.partner.example/a'}") << "Angebot A-7 ›"
                                     << "";
        QTest::newRow("Datei") << QByteArray("{'nr':'A-7','art':'nummer','url':'file:///etc/passwd'}") << "Angebot A-7 ›" << "";
        QTest::newRow("Freigabe") << QByteArray("{'nr':'A-7','art':'nummer','url':'smb://server/angebot.pdf'}") << "Angebot A-7 ›"
                                  << "";
        QTest::newRow("eigenes Schema") << QByteArray("{'nr':'A-7','art':'nummer','url':'quorvel-x:run'}") << "Angebot A-7 ›" << "";
        QTest::newRow("ohne Adresse") << QByteArray("{'nr':'A-7','art':'nummer'}") << "Angebot A-7 ›" << "";
    }

    void angebot()
    {
        QFETCH(QByteArray, angebot);
        QFETCH(QString, text);
        QFETCH(QString, oeffnet);
        KartenUmgebung u;
        QVERIFY(u.zeigeKarte("{'id':5,'rolle':'raus','angebot':" + angebot + "}", true));
        QWidget *w = finde(QStringLiteral("netz-angebot-raus-5"), u.karte);
        QVERIFY(w);
        QCOMPARE(angezeigterText(w), text);
        auto *link = qobject_cast<Verweis *>(w);
        // The widget's type carries the decision: a Verweis can be opened, a QLabel cannot.
        QCOMPARE(link != nullptr, !oeffnet.isEmpty());
        if (link) {
            klicke(link);
            // Comparing the whole list also shows that one click opens the address exactly once.
            QCOMPARE(u.oeffner.geoeffnet, QList<QUrl>{QUrl(oeffnet)});
        } else {
            // The number comes from another firm, so it must not be interpreted as rich text.
            QCOMPARE(qobject_cast<QLabel *>(w)->textFormat(), Qt::PlainText);
        }
    }

    void aktionSofort()
    {
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        // The answer has no message, so the snack bar has to show the standard text "Erledigt.".
        u.server.route("POST", "/api/v1/netz/anfragen/5/annehmen", Antwort::json(R"({"offen":0})"));
        // Neither action has a question or fields, so a click sends the request straight away. The
        // second has no kind and must get the standard look.
        QVERIFY(u.zeigeKarte("{'id':5,'aktionen':[{'id':'annehmen','label':'Annehmen','art':'primaer'},{'id':'x','label':'X'}]}"));
        auto *knopf = finde<Knopf>(QStringLiteral("netz-aktion-rein-5-annehmen"), u.karte);
        QCOMPARE(knopf->text(), "Annehmen");
        QCOMPARE(knopf->art(), KnopfArt::primaer);
        QCOMPARE(finde<Knopf>(QStringLiteral("netz-aktion-rein-5-x"), u.karte)->art(), KnopfArt::standard);
        QVERIFY(knopf->focusPolicy() & Qt::TabFocus);
        QCOMPARE(knopf->accessibleName(), "Annehmen");
        klicke(knopf);
        // The callback runs after the answer, so the checks that follow see the finished state.
        QVERIFY(warteBis([&] { return u.nachAktionen == 1; }));
        QCOMPARE(schreibwege(u.server), QStringList{"/netz/anfragen/5/annehmen {}"});
        QCOMPARE(netzMeldung(), "Erledigt.");
        QVERIFY(!u.karte->laeuft());
    }

    void frage_data()
    {
        QTest::addColumn<QString>("aktion");
        // `rot` tells whether the confirm button must appear in the error colour.
        QTest::addColumn<bool>("rot");
        QTest::newRow("stornieren") << "stornieren" << true;
        // Accepting a change despite its conflict is marked like a cancellation, while promising
        // is not.
        QTest::newRow("aenderung_trotzdem") << "aenderung_trotzdem" << true;
        QTest::newRow("zusagen") << "zusagen" << false;
    }

    void frage()
    {
        QFETCH(QString, aktion);
        QFETCH(bool, rot);
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        // The wildcard covers the different actions of the rows with a single route.
        u.server.route("POST", "/api/v1/netz/anfragen/5/*", Antwort::json(R"({"meldung":"Gemacht."})"));
        QVERIFY(u.zeigeKarte("{'id':5,'aktionen':[{'id':'" + aktion.toUtf8() + "','label':'Tun','bestaetigung':'Wirklich?'}]}"));
        const QString knopf = QStringLiteral("netz-aktion-rein-5-") + aktion;

        klicke(finde(knopf, u.karte));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), dialog)), "Wirklich?");
        auto *ja = finde<Knopf>(QStringLiteral("frage-bestaetigen"), dialog);
        QCOMPARE(ja->text(), "Tun");
        // Samples the button near its left edge at half height, where the fill should show rather
        // than the label. For "zusagen" the pixel must differ from the error colour.
        const QImage bild = ja->grab().toImage();
        QCOMPARE(bild.pixelColor(6, bild.height() / 2) == QColor::fromRgb(farbe::fehler), rot);
        klicke(finde(QStringLiteral("frage-abbrechen"), dialog));
        // Gives a request sent by mistake time to reach the server before its absence is checked.
        NetzUmgebung::ruhe();
        QVERIFY(schreibwege(u.server).isEmpty());
        QCOMPARE(u.nachAktionen, 0);

        klicke(finde(knopf, u.karte));
        // The second click opens the question anew, so the dialog must be fetched again instead of
        // using the earlier pointer.
        dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        klicke(finde(QStringLiteral("frage-bestaetigen"), dialog));
        QVERIFY(warteBis([&] { return u.nachAktionen == 1; }));
        QCOMPARE(schreibwege(u.server), QStringList{"/netz/anfragen/5/" + aktion + " {}"});
        QCOMPARE(netzMeldung(), "Gemacht.");
    }

    void laeuftNurInDerEigenenKarte()
    {
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        // The delay of 300 ms keeps the action running long enough to check the locked buttons
        // right after the click.
        u.server.route("POST", "/api/v1/netz/anfragen/5/a", Antwort::json(R"({"meldung":"A."})").verzoegert(300));
        auto *karten = new QWidget;
        auto *spalte = new QVBoxLayout(karten);
        // An empty callback is passed here, so a card must also finish its action when nobody
        // wants to be told.
        auto *erste = new NetzAnfrageKarte(zeile("{'id':5,'aktionen':[{'id':'a','label':'A'},{'id':'b','label':'B'}]}"), {}, false,
                                           nullptr, u.container);
        auto *zweite = new NetzAnfrageKarte(zeile("{'id':6,'aktionen':[{'id':'a','label':'A'}]}"), {}, false, nullptr, u.container);
        spalte->addWidget(erste);
        spalte->addWidget(zweite);
        QVERIFY(u.zeige(karten));
        klicke(finde(QStringLiteral("netz-aktion-rein-5-a"), erste));
        QVERIFY(erste->laeuft());
        QVERIFY(!finde(QStringLiteral("netz-aktion-rein-5-a"), erste)->isEnabled());
        // A running action locks its sibling buttons too, so that no second action starts on the
        // same request. The other card has its own state and stays usable.
        QVERIFY(!finde(QStringLiteral("netz-aktion-rein-5-b"), erste)->isEnabled());
        QVERIFY(finde(QStringLiteral("netz-aktion-rein-6-a"), zweite)->isEnabled());
        QVERIFY(warteBis([&] { return !erste->laeuft(); }));
        QVERIFY(finde(QStringLiteral("netz-aktion-rein-5-b"), erste)->isEnabled());
        QCOMPARE(netzMeldung(), "A.");
    }

    void abgelehnt()
    {
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        // A refusal with status 409 brings its reason under "fehler", and that text is shown as it
        // stands.
        u.server.route("POST", "/api/v1/netz/anfragen/5/a", Antwort::json(R"({"fehler":"Schon vergeben."})", 409));
        QVERIFY(u.zeigeKarte("{'id':5,'marke':'Neu','aktionen':[{'id':'a','label':'A'}]}"));
        klicke(finde(QStringLiteral("netz-aktion-rein-5-a"), u.karte));
        QVERIFY(warteBis([&] { return netzMeldung() == u"Schon vergeben."; }));
        QVERIFY(!u.karte->laeuft());
        // After a refusal the callback is not called, so nothing gets reloaded; the button is free
        // for another attempt and the mark keeps its old state.
        QCOMPARE(u.nachAktionen, 0);
        QVERIFY(finde(QStringLiteral("netz-aktion-rein-5-a"), u.karte)->isEnabled());
        QCOMPARE(finde<StatusMarke>(QStringLiteral("netz-marke-rein-5"), u.karte)->text(), "Neu");
    }

    // A card that the list replaces while its action runs lets the request finish.
    void karteWegAnfrageLaeuftWeiter()
    {
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("POST", "/api/v1/netz/anfragen/5/a", Antwort::json(R"({"meldung":"A."})").verzoegert(200));
        QVERIFY(u.zeigeKarte("{'id':5,'aktionen':[{'id':'a','label':'A'}]}"));
        klicke(finde(QStringLiteral("netz-aktion-rein-5-a"), u.karte));
        // The answer is still about 200 ms away at this point. The request, the message and the
        // callback must therefore not depend on the card. From here on `u.karte` dangles and must
        // not be used.
        delete u.karte;
        QVERIFY(warteBis([&] { return u.nachAktionen == 1; }));
        QCOMPARE(schreibwege(u.server), QStringList{"/netz/anfragen/5/a {}"});
        QCOMPARE(netzMeldung(), "A.");
    }

    void pruefen_data()
    {
        QTest::addColumn<QByteArray>("felder");
        // The values belong to the fields by position: the first value is checked against the
        // first field.
        QTest::addColumn<QStringList>("werte");
        QTest::addColumn<QString>("fehler");
        const QByteArray zahl = "{'name':'menge','label':'Menge','typ':'zahl','min':1,'max':5}";
        QTest::newRow("Zahl zu groß") << zahl << QStringList{"7"} << "Menge: bitte eine ganze Zahl ab 1 bis 5 eintragen.";
        // Outer blanks are ignored, and the upper bound itself is allowed: " 5 " passes with a
        // maximum of 5.
        QTest::newRow("Zahl passt") << zahl << QStringList{" 5 "} << "";
        QTest::newRow("Zahl leer") << zahl << QStringList{""} << "Menge: bitte eine ganze Zahl ab 1 bis 5 eintragen.";
        // A decimal is refused even without bounds, and the message then names no range.
        QTest::newRow("Zahl ohne Grenzen") << QByteArray("{'name':'menge','label':'Menge','typ':'zahl'}") << QStringList{"2,5"}
                                           << "Menge: bitte eine ganze Zahl eintragen.";
        // -1 lies below the maximum of 3 and is refused all the same, so a minus sign is not
        // accepted even where no minimum is given.
        QTest::newRow("nur max") << QByteArray("{'name':'m','label':'Menge','typ':'zahl','max':3}") << QStringList{"-1"}
                                 << "Menge: bitte eine ganze Zahl bis 3 eintragen.";
        QTest::newRow("Datum leer") << QByteArray("{'name':'von','label':'Von','typ':'datum'}") << QStringList{""}
                                    << "Von: bitte ein Datum wählen.";
        const QByteArray zeitraum = "{'name':'von','label':'Von','typ':'datum'},{'name':'bis','label':'Bis','typ':'datum'}";
        // Both dates are valid by themselves; the check compares the pair and refuses the 12th as
        // the end of a period starting on the 14th.
        QTest::newRow("bis vor von") << zeitraum << QStringList{"2026-06-14", "2026-06-12"} << "Der Zeitraum endet vor seinem Anfang.";
        // Start and end may fall on the same day.
        QTest::newRow("ein Tag") << zeitraum << QStringList{"2026-06-14", "2026-06-14"} << "";
        // A minimum length does not make a field mandatory: empty passes, while "ab" with 2 of 3
        // characters fails in the next row.
        QTest::newRow("Mindestlänge leer") << QByteArray("{'name':'n','label':'Notiz','laenge_min':3}") << QStringList{""} << "";
        QTest::newRow("Mindestlänge") << QByteArray("{'name':'n','label':'Notiz','laenge_min':3}") << QStringList{"ab"}
                                      << "Notiz: mindestens 3 Zeichen.";
        // One character over the limit, 61 against 60, is enough to fail.
        QTest::newRow("Höchstlänge") << QByteArray("{'name':'n','label':'Notiz','typ':'text','laenge_max':60}")
                                     << QStringList{QString(61, u'x')} << "Notiz: höchstens 60 Zeichen.";
        // Blanks do not fill a mandatory field.
        QTest::newRow("Pflicht") << QByteArray("{'name':'n','label':'Grund','pflicht':true}") << QStringList{"  "}
                                 << "Grund: bitte ausfüllen.";
        // Amounts are not checked on the client, so even a word passes and the server has to judge
        // it.
        QTest::newRow("Betrag ohne Prüfung") << QByteArray("{'name':'p','label':'Preis','typ':'betrag'}") << QStringList{"viel"} << "";
        // Number and date are both wrong, but just the error of the earlier field is reported.
        QTest::newRow("erster Fehler zählt") << QByteArray(zahl + ",{'name':'von','label':'Von','typ':'datum'}")
                                             << QStringList{"9", ""} << "Menge: bitte eine ganze Zahl ab 1 bis 5 eintragen.";
    }

    void pruefen()
    {
        QFETCH(QByteArray, felder);
        QFETCH(QStringList, werte);
        QFETCH(QString, fehler);
        QList<NetzAktionFeld> liste;
        for (const JsonWert &f : hochkommaJson("[" + felder + "]").toList())
            liste.append(NetzAktionFeld::fromJson(f));
        // No error comes back as an empty optional, which the rows write as an empty string.
        QCOMPARE(netzFelderPruefen(liste, werte).value_or(QString()), fehler);
    }

    void felderDialog()
    {
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        u.server.route("POST", "/api/v1/netz/anfragen/5/zusagen", Antwort::json(R"({"meldung":"Zugesagt."})"));
        // The action has a question, a hint and fields at once, so all three must appear in the
        // one dialog. The five fields cover number, date, amount and a field without a type, which
        // is edited as text.
        QVERIFY(u.zeigeKarte(
            "{'id':5,'menge':4,'name':'Spiider','partner_name':'Meier','zeitraum':'12.–14.06.','aktionen':[{'id':'zusagen',"
            "'label':'Zusagen','bestaetigung':'Zusagen und benachrichtigen?','hinweis':'Eine Option, kein Vertrag.','felder':["
            "{'name':'menge','label':'Menge','typ':'zahl','wert':'4','min':1,'max':5},"
            "{'name':'von','label':'Von','typ':'datum','wert':'2026-06-12'},{'name':'bis','label':'Bis','typ':'datum','wert':'2026-06-14'},"
            "{'name':'preis','label':'Tagespreis','typ':'betrag'},{'name':'notiz','label':'Notiz','laenge_max':60}]}]}"));
        klicke(finde(QStringLiteral("netz-aktion-rein-5-zusagen"), u.karte));
        QDialog *dialog = findeDialog(QStringLiteral("netz-felder-zusagen"));
        QVERIFY(dialog);
        // The short wait of 50 ms is enough, since a missing dialog is the expected outcome.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 50)); // the question stands inside the dialog
        const QStringList texte = texteIn(dialog);
        QVERIFY(texte.contains("4 × Spiider · Meier · 12.–14.06."));
        QVERIFY(texte.contains("Eine Option, kein Vertrag."));
        QVERIFY(texte.contains("Zusagen und benachrichtigen?"));
        auto *menge = finde<QLineEdit>(QStringLiteral("netz-feld-zusagen-menge"), dialog);
        QCOMPARE(menge->text(), "4");
        QCOMPARE(finde<QLineEdit>(QStringLiteral("netz-feld-zusagen-preis"), dialog)->placeholderText(), "z. B. 25,00");
        // The maximum length is already enforced while typing, not just when the values are
        // checked.
        QCOMPARE(finde<QLineEdit>(QStringLiteral("netz-feld-zusagen-notiz"), dialog)->maxLength(), 60);
        QVERIFY(finde<DatumFeld>(QStringLiteral("netz-feld-zusagen-von"), dialog));

        // The field starts with "4"; without selecting it first, the typed text would be added to
        // the old value.
        menge->selectAll();
        // 7 is above the maximum of 5, so the error appears inside the dialog, which stays open
        // and sends nothing.
        tippe(menge, QStringLiteral("7"));
        klicke(finde(QStringLiteral("netz-dialog-zusagen"), dialog));
        QCOMPARE(finde<Meldung>(QStringLiteral("netz-felder-fehler"), dialog)->text(), "Menge: bitte eine ganze Zahl ab 1 bis 5 eintragen.");
        QVERIFY(dialog->isVisible());
        speichereBild(dialog, QStringLiteral("netz-felder-dialog"));
        NetzUmgebung::ruhe();
        QVERIFY(schreibwege(u.server).isEmpty());

        menge->selectAll();
        // The blanks around the number and the note must be gone in the request: " 3 " is sent as
        // "3".
        tippe(menge, QStringLiteral(" 3 "));
        tippe(finde<QLineEdit>(QStringLiteral("netz-feld-zusagen-notiz"), dialog), QStringLiteral(" bis Freitag "));
        // Return in an input field submits the dialog like its button.
        QTest::keyClick(menge, Qt::Key_Return);
        QVERIFY(warteBis([&] { return u.nachAktionen == 1; }));
        // The values follow the order of the fields and are all sent as strings, the quantity too.
        // The untouched price goes along as an empty string instead of being left out.
        QCOMPARE(schreibwege(u.server),
                 QStringList{R"(/netz/anfragen/5/zusagen {"menge":"3","von":"2026-06-12","bis":"2026-06-14","preis":"","notiz":"bis Freitag"})"});
        QCOMPARE(netzMeldung(), "Zugesagt.");
    }

    void felderDialogAbbrechen()
    {
        KartenUmgebung u;
        QVERIFY(u.meldeAn());
        // Fields alone, without a question, are enough to open the dialog, and its object name
        // ends with the id of the action.
        QVERIFY(u.zeigeKarte("{'id':5,'aktionen':[{'id':'z','label':'Z','felder':[{'name':'n','label':'Notiz'}]}]}"));
        klicke(finde(QStringLiteral("netz-aktion-rein-5-z"), u.karte));
        QDialog *dialog = findeDialog(QStringLiteral("netz-felder-z"));
        QVERIFY(dialog);
        klicke(finde(QStringLiteral("netz-dialog-abbrechen"), dialog));
        NetzUmgebung::ruhe();
        QVERIFY(schreibwege(u.server).isEmpty());
        // Cancelling must leave the card idle with its button enabled, so that the action can be
        // started again.
        QVERIFY(!u.karte->laeuft());
        QVERIFY(finde(QStringLiteral("netz-aktion-rein-5-z"), u.karte)->isEnabled());
    }

    void bilder()
    {
        KartenUmgebung u;
        // Shows an outgoing request with links and a partial promise, 3 of 4 pieces, to have many
        // parts of the card in one picture. Nothing is compared here beyond the card being shown;
        // the picture is for looking at.
        QVERIFY(u.zeigeKarte(
            "{'id':77,'rolle':'raus','nr':'N-77','partner_name':'Verleih Partner Ost','partner_ort':'Dresden',"
            "'name':'Funkstrecke Shure ULX-D','menge':4,'zugesagt_menge':3,'zeitraum':'18.–22.03.2026','referenz':'P-2026-014',"
            "'marke':'Zusage erhalten','farbe':'ok','satz':'Der Partner hat 3 von 4 Stück zugesagt.','preis':'45,00 €',"
            "'summe':'675,00 €','projekt':{'id':1014,'nummer':'P-2026-014'},"
            "'angebot':{'nr':'A-2026-118','art':'nummer','url':'https://p.example/A-2026-118'},"
            "'hinweis':'Die Zusage gilt bis Freitag.',"
            "'aktionen':[{'id':'zuschlagen','label':'Zuschlag erteilen','art':'primaer'},{'id':'absagen','label':'Absagen'}]}",
            true));
        speichereBild(u.fenster.get(), QStringLiteral("netz-anfrage-raus"));
    }
};

QUORVEL_TEST(NetzAnfrageKarteTest)
#include "test_netz_anfrage_karte.moc"
