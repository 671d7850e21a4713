/*
 * Drives the dialog opened by netzAnfrageNeu from the outside, against a scripted FakeServer. Each
 * test routes the preparation GET first and then opens the dialog, because the dialog sends that
 * request with what it was given, and the answer decides whether the form, the project choice or
 * an error appears. From there the tests act through named widgets and compare the query, the POST
 * body and the messages shown. The environment and the running call are shared members that init
 * and cleanup renew for each test or data row.
 */
#include "netztest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "features/netz/presentation/netz_anfrage_neu.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Written with single quotes, which ausHochkomma turns into JSON. The default position 7 also
// occurs in 'positionen', so the selection field has an entry to preselect.
const char *const neuKannJson =
    "{'kann':true,'partner':{'firma_id':31,'name':'Nord','ort':'Kiel'},'technik':{'kennung':'n-31-7','name':'Sony FX30'},"
    "'vorgaben':{'von':'2026-04-15','bis':'2026-04-28','menge':2,'position':7,'referenz':'P-42'},"
    "'projekt':{'id':42,'nummer':'P-2026-042','name':'Gala'},'positionen':[{'id':7,'name':'Kamera','menge':2}],"
    "'sichtsatz':'Nord zeigt euch nur die Ampel.'}";

// With 'kann' false and projects on offer the dialog asks for a project before it shows the form.
const char *const neuWahlJson =
    "{'kann':false,'partner':{'firma_id':31,'name':'Nord'},'projekte':[{'id':42,'text':'P-2026-042 Gala'},{'id':43,'text':'P-2026-043 Messe'}]}";

// These four values open every preparation query that the tests compare, as firma_id, kennung,
// name and stufe.
NetzSucheTreffer neuTreffer()
{
    NetzSucheTreffer t;
    t.firmaId = 31;
    t.kennung = QStringLiteral("n-31-7");
    t.name = QStringLiteral("Sony FX30");
    t.sichtstufe = QStringLiteral("preis");
    return t;
}

} // namespace

class NetzAnfrageNeuTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;
    // The result of the open dialog, true once the request is made and false after cancelling. It
    // is optional because a test only fills it when it opens the dialog.
    std::optional<Lauf<bool>> m_lauf;

    // Starts the call and returns without waiting for the server. The dialog is there by then, but
    // its content may still be loading, so callers wait for a widget or text before they act.
    QDialog *oeffne(NetzSucheAnfrage anfrage)
    {
        QWidget *basis = m_u->zeige(new QWidget);
        m_lauf.emplace(netzAnfrageNeu(basis, std::move(anfrage), neuTreffer(), m_u->container));
        return findeDialog(QStringLiteral("netz-anfrage-neu"));
    }

    // Looks the widget up afresh on each call, since the dialog swaps its content between steps
    // and a kept pointer could dangle. The result is null while the widget does not exist, which
    // the tests use to check for absence.
    QWidget *w(const char *schluessel) { return finde(QString::fromLatin1(schluessel), findeDialog(QStringLiteral("netz-anfrage-neu"))); }

    QList<FakeServer::Anfrage> vorbereitungen() { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/anfragen/neu")); }

    // The form with its button laid out (a button without a size takes no click).
    bool formularDa()
    {
        return warteBis([&] {
            QWidget *stellen = w("netz-neu-stellen");
            return w("netz-neu-menge") && stellen && stellen->width() > 0;
        });
    }

    // Needs the form to be there: the result of w() is cast and used unchecked, so call
    // formularDa() first. The preset amount is cleared before typing, otherwise the new digits
    // would join it.
    void setzeMenge(const QString &text)
    {
        auto *zeile = static_cast<Feld *>(w("netz-neu-menge"))->einzeilig();
        zeile->setFocus();
        zeile->clear();
        tippe(zeile, text);
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::fehler(404, QStringLiteral("not_found")));
        // Drops the sign-in traffic, so that index 0 in vorbereitungen() is the dialog's own first
        // request.
        m_u->server.leereLog();
    }
    void cleanup()
    {
        // The call goes before the environment, because it was started with the container that m_u
        // owns.
        m_lauf.reset();
        m_u.reset();
    }

    void ausDerPositionStellen()
    {
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu", Antwort::json(ausHochkomma(neuKannJson)));
        m_u->server.route("POST", "/api/v1/netz/anfragen", Antwort::json(R"({"meldung":""})"));
        QDialog *dialog = oeffne({.technik = QStringLiteral("FX30"), .von = QStringLiteral("2026-04-15"),
                                  .bis = QStringLiteral("2026-04-28"), .menge = 2, .projektId = 42, .positionId = 7});
        QVERIFY(dialog);
        QVERIFY(formularDa());
        // The name sent is that of the hit, \"Sony FX30\", and not the search text \"FX30\".
        // Dates, amount, project and position follow because the search carried them;
        // projektWaehlen shows the query without them.
        QCOMPARE(vorbereitungen().at(0).abfrage(),
                 "firma_id=31&kennung=n-31-7&name=Sony FX30&stufe=preis&von=2026-04-15&bis=2026-04-28&menge=2&projekt=42&position=7");
        // The first sentence is the server's 'sichtsatz', the rest is added by the dialog.
        QCOMPARE(finde<QLabel>(QStringLiteral("netz-neu-sichtsatz"), dialog)->text(),
                 "Nord zeigt euch nur die Ampel. Gefragt werden kann trotzdem – der Partner prüft an seinem Bestand und antwortet.");
        QVERIFY(netzTexte(dialog).contains("bei Nord (Kiel)"));
        QVERIFY(netzTexte(dialog).contains("Projekt: P-2026-042 · Gala"));
        QCOMPARE(static_cast<AuswahlFeld *>(w("netz-neu-position"))->wert(), "7");
        QCOMPARE(static_cast<Feld *>(w("netz-neu-referenz"))->text(), "P-42");
        speichereBild(dialog, QStringLiteral("netz-anfrage-neu"));

        // The blanks must not count as an error: \" 3 \" is accepted and goes out as \"3\".
        setzeMenge(QStringLiteral(" 3 "));
        klicke(w("netz-neu-stellen"));
        QVERIFY(warteAuf(*m_lauf));
        // All values travel as text, numbers too, and the untouched remark is sent as an empty
        // string.
        QCOMPARE(schreibwege(m_u->server),
                 QStringList{R"(/netz/anfragen {"firma_id":"31","kennung":"n-31-7","name":"Sony FX30","von":"2026-04-15",)"
                             R"("bis":"2026-04-28","menge":"3","projekt":"42","position":"7","referenz":"P-42","bemerkung":""})"});
        // The server answered with an empty 'meldung', so the default text is shown.
        QCOMPARE(netzMeldung(), "Die Anfrage ist gestellt.");
    }

    void projektWaehlen()
    {
        // One route plays both steps: without 'projekt' in the query it offers the choice, with it
        // the form data.
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu", [](const FakeServer::Anfrage &a) {
            return Antwort::json(ausHochkomma(a.query.hasQueryItem(QStringLiteral("projekt")) ? neuKannJson : neuWahlJson));
        });
        QDialog *dialog = oeffne({.technik = QStringLiteral("FX30")});
        QVERIFY(warteBis([&] { return w("netz-neu-projekt") != nullptr; }));
        QCOMPARE(vorbereitungen().at(0).abfrage(), "firma_id=31&kennung=n-31-7&name=Sony FX30&stufe=preis");
        QVERIFY(netzTexte(dialog).contains("Die Anfrage an Nord wird als Zumietung in einem Projekt geführt: dort stehen später "
                                           "Menge, Preis und Summe, wenn ihr die Zusage übernehmt."));
        QVERIFY(!w("netz-neu-weiter")->isEnabled());
        QVERIFY(!w("netz-neu-stellen"));
        speichereBild(dialog, QStringLiteral("netz-anfrage-neu-projekt"));
        waehle(static_cast<AuswahlFeld *>(w("netz-neu-projekt"))->box(), QStringLiteral("P-2026-043 Messe"));
        QVERIFY(w("netz-neu-weiter")->isEnabled());
        QVERIFY(warteBis([&] { return w("netz-neu-weiter")->width() > 0; }));
        klicke(w("netz-neu-weiter"));
        QVERIFY(formularDa());
        // The chosen entry \"P-2026-043 Messe\" goes out as its id 43, added to the same query as
        // before. The fixture answers with project 42 regardless, so only the request proves the
        // choice.
        QCOMPARE(vorbereitungen().at(1).abfrage(), "firma_id=31&kennung=n-31-7&name=Sony FX30&stufe=preis&projekt=43");
        QCOMPARE(static_cast<Feld *>(w("netz-neu-menge"))->text(), "2");
    }

    void ohneProjekte()
    {
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu", Antwort::json(R"({"kann":false,"partner":{"name":"Nord"}})"));
        QDialog *dialog = oeffne({.technik = QStringLiteral("FX30")});
        QVERIFY(warteBis([&] {
            return netzTexte(dialog).contains("Es gibt noch kein laufendes Projekt. Legt zuerst eines an.");
        }));
        QVERIFY(!w("netz-neu-weiter")->isEnabled());
    }

    void pruefungen_data()
    {
        QTest::addColumn<QString>("menge");
        QTest::addColumn<bool>("ohneBis");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("null") << "0" << false << "Bei «Menge» bitte eine ganze Zahl ab 1.";
        QTest::newRow("Komma") << "1,5" << false << "Bei «Menge» bitte eine ganze Zahl ab 1.";
        QTest::newRow("leer") << "" << false << "Bei «Menge» bitte eine ganze Zahl ab 1.";
        // The amount 3 is valid here, so the missing date is what stops the request.
        QTest::newRow("ohne Bis") << "3" << true << "Bitte Von und Bis eintragen.";
    }

    void pruefungen()
    {
        QFETCH(QString, menge);
        QFETCH(bool, ohneBis);
        QFETCH(QString, fehler);
        QByteArray json = ausHochkomma(neuKannJson);
        // Runs on the converted text, hence the double quotes. The pattern includes the comma, so
        // the JSON stays valid.
        if (ohneBis)
            json.replace(R"("bis":"2026-04-28",)", "");
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu", Antwort::json(json));
        QDialog *dialog = oeffne({.technik = QStringLiteral("FX30")});
        QVERIFY(formularDa());
        setzeMenge(menge);
        klicke(w("netz-neu-stellen"));
        auto *box = finde<Meldung>(QStringLiteral("netz-neu-formfehler"), dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), fehler);
        // Gives a wrongly sent POST time to arrive before the log is checked for writes.
        NetzUmgebung::ruhe();
        QVERIFY(schreibwege(m_u->server).isEmpty());
        QVERIFY(dialog->isVisible());
    }

    void ablehnungBehaeltEingaben()
    {
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu", Antwort::json(ausHochkomma(neuKannJson)));
        m_u->server.route("POST", "/api/v1/netz/anfragen", Antwort::json(R"({"fehler":"Der Partner nimmt nichts an."})", 409));
        QDialog *dialog = oeffne({.technik = QStringLiteral("FX30")});
        QVERIFY(formularDa());
        setzeMenge(QStringLiteral("4"));
        klicke(w("netz-neu-stellen"));
        QVERIFY(warteBis([&] { return netzMeldung() == "Der Partner nimmt nichts an."; }));
        QVERIFY(dialog->isVisible());
        // The button has to become usable again after the refusal, so that the user can correct
        // the entry and resend.
        QVERIFY(warteBis([&] { return w("netz-neu-stellen")->isEnabled(); }));
        QCOMPARE(static_cast<Feld *>(w("netz-neu-menge"))->text(), "4");
        QVERIFY(!m_lauf->fertig());
    }

    void ladeFehler()
    {
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu", Antwort::json(R"({"fehler":"Kein Partner."})", 422));
        QDialog *dialog = oeffne({.technik = QStringLiteral("FX30")});
        QVERIFY(warteBis([&] { return w("netz-neu-fehler") != nullptr; }));
        QCOMPARE(finde<QLabel>(QStringLiteral("netz-neu-fehler"), dialog)->text(), "Kein Partner.");
        QCOMPARE(static_cast<QAbstractButton *>(w("netz-neu-abbrechen"))->text(), "Zurück zur Suche");
        QVERIFY(!w("netz-neu-stellen"));
        QVERIFY(!w("netz-neu-weiter"));
        klicke(w("netz-neu-abbrechen"));
        // Leaving through the button ends the call with false, so the caller can tell it from a
        // request that was made.
        QVERIFY(!warteAuf(*m_lauf));
    }
};

QUORVEL_TEST(NetzAnfrageNeuTest)
#include "test_netz_anfrage_neu.moc"
