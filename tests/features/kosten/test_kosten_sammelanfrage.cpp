/*
 * Runs the batch request flow of zeigeSammelanfrage against a fake server, from the list of
 * positions through the confirmation question to the POST and the message shown afterwards.
 * SammelUmgebung holds the shared state: zeige must come first, because it sets the routes, signs
 * in and creates the page; oeffne then starts the flow and returns its dialog, and fertig waits
 * for the flow to end. Tests that need another answer replace a route between those two calls.
 * Requests recorded by the server show what was sent, and how often data was loaded.
 */
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/kosten/presentation/sammelanfrage.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "kostentest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The dialog reads the suppliers from this page's answer, so replacing this route decides whether
// sending is possible.
const QString sammelSeitePfad = QStringLiteral("/api/v1/projekte/42/kosten");
const QString sammelPositionenPfad = QStringLiteral("/api/v1/projekte/42/positionen");
// Counting requests to this path is how the tests prove that nothing was sent.
const QString sammelPfad = QStringLiteral("/api/v1/projekte/42/zumiete/aus-positionen");

// This is a fragment without outer braces, because kostenJson takes it as extra fields for the
// page.
const char *const sammelLieferantJson = "'lieferanten':[{'id':7,'name':'Licht & Ton GmbH'}]";

// Two article lines (one with a fractional quantity) among lines that cannot be asked for: an
// article line without article or with article 0, a set, a heading and free text.
const char *const sammelPositionenJson =
    "[{'id':12,'name':'Truss 3 m','item_id':5,'quantity':2.7},{'id':16,'name':'ohne Artikel','quantity':1},"
    "{'id':17,'name':'Artikel null','item_id':0,'quantity':1},{'id':18,'line_type':'set','name':'Funkset','item_id':8,"
    "'quantity':1},{'id':15,'line_type':'item','name':'Kettenzug','item_id':6,'quantity':4},"
    "{'id':19,'line_type':'group','name':'Rigging'},{'id':20,'line_type':'text','name':'Aufbau ab 14 Uhr'}]";

// Builds the positions through the same fromJson as server data, so defaults for missing fields
// such as line_type apply here too.
QList<Position> sammelPositionen(const char *json = sammelPositionenJson)
{
    QList<Position> liste;
    for (const JsonWert &p : JsonWert::ausJson(ausHochkomma(json)).toList())
        liste.append(Position::fromJson(p));
    return liste;
}

// A page of the project in a window that starts the batch request, signed in as an editor.
struct SammelUmgebung : SeitenTest
{
    // Returns false when signing in fails or no page appears, so call it inside QVERIFY. The
    // routes are set before the sign-in, so that requests made from then on find an answer.
    bool zeige(const QByteArray &kosten)
    {
        server.route("GET", sammelSeitePfad, Antwort::json(kosten));
        server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
        server.route("GET", sammelPositionenPfad, Antwort::json(ausHochkomma("{'positionen':[]}")));
        // The default answer to the POST; tests that look at the message bar put their own answer
        // in its place.
        server.route("POST", sammelPfad, Antwort::json(ausHochkomma("{'meldungen':[{'text':'2 Anfragen verschickt.'},"
                                                                    "{'text':'Kettenzug: kein Lieferant hinterlegt.'}]}")));
        if (!sitzung.meldeAn(KostenSeitenTest::editor))
            return false;
        // A bare widget is enough as the page: the flow needs a parent window and a place for the
        // message bar, not the real positions table.
        seite = SeitenTest::zeige<QWidget>([] { return new QWidget; });
        return seite != nullptr;
    }

    // The running flow is stored in lauf, so it lives on after this function returns and fertig
    // can ask for its end.
    QDialog *oeffne(const QList<Position> &zeilen = sammelPositionen())
    {
        lauf.emplace(starte(sammelanfrage::zeigeSammelanfrage(seite, container, 42, zeilen)));
        return findeDialog(QStringLiteral("sammelanfrage"));
    }

    // Counts requests by exact path, whatever the method; each match adds 1 because the comparison
    // is a bool.
    int anzahl(const QString &pfad) const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == pfad;
        return n;
    }

    // Before oeffne was called lauf is empty, which counts as not finished, so the wait then runs
    // into its timeout.
    bool fertig() { return warteBis([&] { return lauf && lauf->fertig(); }); }

    QWidget *seite = nullptr;
    std::optional<Lauf<void>> lauf;
};

// Gives one text for each line that can be ticked, made of position id and label, such as "12
// Truss 3 m (2)". An empty list means that the dialog offers no lines.
QStringList sammelZeilenTexte(QDialog *dialog)
{
    QStringList texte;
    for (Haken *h : dialog->findChildren<Haken *>()) {
        // The prefix is 20 characters long, so mid(20) leaves just the id; changing the prefix
        // means changing that number as well.
        if (h->objectName().startsWith(u"sammelanfrage-zeile-"))
            texte.append(h->objectName().mid(20) + u' ' + h->text());
    }
    return texte;
}

} // namespace

class KostenSammelanfrageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anzeige()
    {
        SammelUmgebung u;
        QVERIFY(u.zeige(kostenJson(nullptr, sammelLieferantJson)));
        QDialog *dialog = u.oeffne();
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), dialog)), "Anfrage schicken");
        // The lines appear after the suppliers have been loaded, so the dialog can be there before
        // its content.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("sammelanfrage-zeile-12"), dialog) != nullptr; }));
        // Of the seven positions two remain. The quantity 2.7 is shown as 2, so it is cut off and
        // not rounded.
        QCOMPARE(sammelZeilenTexte(dialog), (QStringList{"12 Truss 3 m (2)", "15 Kettenzug (4)"}));
        QCOMPARE(finde(QStringLiteral("sammelanfrage-zeile-15"), dialog)->toolTip(),
                 "Bei dieser Zeile eine Zumietanfrage an den Lieferanten des Artikels schicken");
        QCOMPARE(angezeigterText(finde(QStringLiteral("sammelanfrage-einleitung"), dialog)),
                 "«Anfrage schicken» verschickt für jede angehakte Zeile eine Mail an den Lieferanten, der am Artikel "
                 "hinterlegt ist – ohne vorher zu speichern.");
        QVERIFY(!finde(QStringLiteral("sammelanfrage-leer"), dialog));
        QVERIFY(finde(QStringLiteral("sammelanfrage-schicken"), dialog)->isEnabled());
        // One line is ticked before cancelling, so the count of 0 at the end also shows that a
        // tick alone sends nothing.
        klicke(finde(QStringLiteral("sammelanfrage-zeile-15"), dialog));
        // The dialog takes the height of its lines.
        QVERIFY(warteBis([&] { return dialog->height() >= dialog->sizeHint().height(); }));
        // The rows are laid out after the dialog has grown: wait for that, not for a fixed time.
        QVERIFY(warteBis([&] {
            QWidget *zeile = finde(QStringLiteral("sammelanfrage-zeile-12"), dialog);
            // The visible part is as high as the row itself once nothing of it is clipped any
            // more.
            return zeile && zeile->visibleRegion().boundingRect().height() == zeile->height();
        }));
        speichereBild(dialog, QStringLiteral("kosten-sammelanfrage"));
        // A click beside it does nothing.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), u.fenster.get()), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
        klicke(finde(QStringLiteral("sammelanfrage-abbrechen"), dialog));
        QVERIFY(u.fertig());
        QCOMPARE(u.anzahl(sammelPfad), 0);
    }

    // Without lines to ask for: the hint, and "Anfrage schicken" ends the flow without a question.
    void keineZeilen()
    {
        SammelUmgebung u;
        QVERIFY(u.zeige(kostenJson(nullptr, sammelLieferantJson)));
        // A heading is the one position passed in, so the list is not empty but nothing in it can
        // be asked for.
        QDialog *dialog = u.oeffne(sammelPositionen("[{'id':19,'line_type':'group','name':'Rigging'}]"));
        QVERIFY(dialog);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("sammelanfrage-leer"), dialog) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("sammelanfrage-leer"), dialog)), "Keine Artikelpositionen.");
        klicke(finde(QStringLiteral("sammelanfrage-schicken"), dialog));
        QVERIFY(u.fertig());
        // The flow has already ended here, so a wait time of 0 is enough: no question can follow
        // later.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 0));
        QCOMPARE(u.anzahl(sammelPfad), 0);
    }

    // Without suppliers, or without a page, nothing can be sent; "Abbrechen" still closes.
    void nichtsZuSchicken_data()
    {
        // The three rows are a readable page without suppliers, a refusal whose own message is
        // shown, and a successful status with a body that cannot be read, which falls back to a
        // fixed text.
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("kein Lieferant") << kostenJson() << 200
                                        << "Es ist noch keine Firma als Lieferant gekennzeichnet. Bei den Kunden das Häkchen "
                                           "«Auch Lieferant» setzen, dann steht sie hier zur Auswahl.";
        QTest::newRow("Serverfehler") << QByteArray(R"({"error":"validation","messages":["Projekt gesperrt."]})") << 422
                                      << "Projekt gesperrt.";
        QTest::newRow("unlesbar") << QByteArray("{}") << 200 << "Die Lieferanten konnten nicht geladen werden.";
    }
    void nichtsZuSchicken()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        SammelUmgebung u;
        QVERIFY(u.zeige(antwort));
        // zeige has registered the answer without a status, so it is registered again with the
        // row's status. This must happen before oeffne, which starts the load.
        u.server.route("GET", sammelSeitePfad, Antwort::json(antwort, status));
        QDialog *dialog = u.oeffne();
        QVERIFY(dialog);
        QVERIFY(warteBis([&] { return texteIn(dialog).contains(text); }));
        QVERIFY(!finde(QStringLiteral("sammelanfrage-schicken"), dialog)->isEnabled());
        // The positions passed in do contain two suitable lines; they stay hidden because there is
        // no supplier to ask.
        QVERIFY(sammelZeilenTexte(dialog).isEmpty());
        // Picks the row without suppliers for the picture: the status rules out the refusal, and
        // the body "{}" rules out the unreadable page.
        if (status == 200 && antwort != "{}") {
            QVERIFY(warteBis([&] { return dialog->height() >= dialog->sizeHint().height(); }));
            speichereBild(dialog, QStringLiteral("kosten-sammelanfrage-ohne-lieferant"));
        }
        klicke(finde(QStringLiteral("sammelanfrage-abbrechen"), dialog));
        QVERIFY(u.fertig());
    }

    // The rows end the flow at three points: after sending, at the question, and before the
    // question because nothing is ticked.
    void ablauf_data()
    {
        QTest::addColumn<QStringList>("haken");
        QTest::addColumn<bool>("ja");
        QTest::newRow("zwei Zeilen") << QStringList{"12", "15"} << true;
        QTest::newRow("abgelehnt") << QStringList{"15"} << false;
        QTest::newRow("nichts angehakt") << QStringList() << false;
    }
    void ablauf()
    {
        QFETCH(QStringList, haken);
        QFETCH(bool, ja);
        SammelUmgebung u;
        QVERIFY(u.zeige(kostenJson(nullptr, sammelLieferantJson)));
        // Someone watches the positions, as the positions table does.
        const Abo abo = u.container.listen(positionenProvider(42), [](const auto &) {});
        // The first load has to be finished before sending, otherwise the count of 2 at the end
        // would not prove a reload.
        QVERIFY(warteBis([&] { return u.anzahl(sammelPositionenPfad) == 1; }));
        // The delay of 300 ms keeps the request open long enough for the blocking dialog to be
        // found.
        u.server.route("POST", sammelPfad,
                       Antwort::json(ausHochkomma("{'meldungen':[{'text':'2 Anfragen verschickt.'}]}")).verzoegert(300));
        QDialog *dialog = u.oeffne();
        QVERIFY(dialog);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("sammelanfrage-zeile-12"), dialog) != nullptr; }));
        for (const QString &id : haken)
            klicke(finde(QStringLiteral("sammelanfrage-zeile-") + id, dialog));
        klicke(finde(QStringLiteral("sammelanfrage-schicken"), dialog));
        // Without a tick there is nothing to confirm: the flow ends without question, request or
        // blocking dialog.
        if (haken.isEmpty()) {
            QVERIFY(u.fertig());
            QVERIFY(!findeDialog(QStringLiteral("frage"), 0));
            QCOMPARE(u.anzahl(sammelPfad), 0);
            return;
        }
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), frage)), "Anfrage schicken");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), frage)),
                 "Für die angehakten Zeilen jetzt Anfragen an die hinterlegten Lieferanten verschicken?");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-bestaetigen"), frage)), "Anfrage schicken");
        klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), frage));
        if (!ja) {
            QVERIFY(u.fertig());
            QCOMPARE(u.anzahl(sammelPfad), 0);
            return;
        }
        // This dialog exists while the request is under way, so it has to be looked up before
        // waiting for the end of the flow.
        QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(sperre);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Anfragen werden verschickt …");
        QVERIFY(u.fertig());
        // Comparing the whole list shows that exactly one write was made. The body maps each
        // ticked position id to "1" and carries no quantities.
        QCOMPARE(schreibwege(u.server), QStringList{R"(/projekte/42/zumiete/aus-positionen {"frage":{"12":"1","15":"1"}})"});
        // The POST must carry a non-empty idempotency key, by which a server can recognise a
        // repeated request.
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, sammelPfad);
        QCOMPARE(schluessel.size(), 1);
        QVERIFY(!schluessel.first().isEmpty());
        // After success the watched positions are loaded again, which takes the count from 1 to 2.
        QVERIFY(warteBis([&] { return u.anzahl(sammelPositionenPfad) == 2; }));
        QCOMPARE(Meldungsleiste::von(u.seite)->text(), "2 Anfragen verschickt.");
    }

    // A refusal goes to the snack bar; nothing is reloaded.
    void verweigert()
    {
        SammelUmgebung u;
        QVERIFY(u.zeige(kostenJson(nullptr, sammelLieferantJson)));
        u.server.route("POST", sammelPfad,
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Kein Artikel mit Lieferant.")}));
        QDialog *dialog = u.oeffne();
        QVERIFY(dialog);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("sammelanfrage-zeile-12"), dialog) != nullptr; }));
        klicke(finde(QStringLiteral("sammelanfrage-zeile-12"), dialog));
        klicke(finde(QStringLiteral("sammelanfrage-schicken"), dialog));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(u.fertig());
        QCOMPARE(Meldungsleiste::von(u.seite)->text(), "Kein Artikel mit Lieferant.");
        // Leaves time for a reload that should not come, so that it would be counted below.
        QTest::qWait(50);
        // The single load is the one the dialog made for its suppliers when it opened.
        QCOMPARE(u.anzahl(sammelSeitePfad), 1);
    }
};

QUORVEL_TEST(KostenSammelanfrageTest)
#include "test_kosten_sammelanfrage.moc"
