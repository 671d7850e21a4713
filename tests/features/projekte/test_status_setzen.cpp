/*
 * Drives the status chooser of a project against a fake server: pick a status, press the button,
 * then look at the request sent and the message or dialog shown. StatusTest signs in, shows the
 * widget and finds its controls by object name; konflikte() builds the server's answer. A route
 * must be set before zeigeStatus(), because the widget starts loading its list as soon as it is
 * shown. After a success the choice is dropped, after a rejection it is kept.
 */
#include "core/ui/knopf.h"
#include "features/projektseite/presentation/status_setzen.h"
#include "projektformulartest.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

struct StatusTest : FormularTest
{
    // Returns null when the sign-in fails, so callers check the result before touching the
    // controls. The status code is pasted into the project's JSON as it is, which lets a test pass
    // one the list does not know.
    StatusSetzen *zeigeStatus(const char *status = "angebot")
    {
        if (!sitzung.meldeAn(formularRechte))
            return nullptr;
        const Projekt projekt =
            Projekt::fromJson(hochkommaJson(QByteArray("{'id':12,'number':'P-1','name':'Gala','status':'") + status + "'}"));
        auto *w = zeige<StatusSetzen>([&] { return new StatusSetzen(projekt, nullptr, container); }, {300, 260});
        // The button becomes enabled once the list is there. The result of the wait is ignored on
        // purpose of the caller: with a hanging list the 3 s run out and the widget is returned
        // all the same.
        warteBis([this] { return knopf()->isEnabled(); }, 3000);
        return w;
    }
    Knopf *knopf() { return finde<Knopf>(QStringLiteral("status-uebernehmen"), fenster.get()); }
    QComboBox *auswahl() { return finde<QComboBox>(QStringLiteral("status-auswahl"), fenster.get()); }
};

// Article i is short by i pieces, so each entry in the dialog's text can be told apart;
// konflikte(0) gives an empty list, which means a plain success.
QByteArray konflikte(int anzahl)
{
    QByteArray liste;
    for (int i = 1; i <= anzahl; ++i)
        liste += (i > 1 ? "," : "") + QByteArray("{'name':'Artikel ") + QByteArray::number(i) + "','short':" + QByteArray::number(i) + "}";
    return ausHochkomma("{'ok':true,'konflikte':[" + liste + "]}");
}

} // namespace

class StatusSetzenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gesetztOhneKonflikte()
    {
        StatusTest u;
        u.server.route("POST", "/api/v1/projekte/12/status", Antwort::json(konflikte(0)));
        StatusSetzen *status = u.zeigeStatus();
        QVERIFY(status && u.knopf()->isEnabled());
        QCOMPARE(u.auswahl()->currentText(), "Angebot");
        waehle(u.auswahl(), QStringLiteral("Bestätigt"));
        klicke(u.knopf());
        QVERIFY(warteBis([&] { return u.meldung() == u"Status auf «Bestätigt» gesetzt."; }));
        // The label «Bestätigt» goes out as the code bestaetigt, in exactly one write.
        QCOMPARE(u.schreibwege(), QStringList{R"(/projekte/12/status {"status":"bestaetigt"})"});
        // The choice is forgotten: the project's own status shows until the project is read again.
        QCOMPARE(status->aktuell(), "angebot");
        speichereBild(u.fenster.get(), QStringLiteral("status-setzen"));
    }

    void fuenfKonflikteNennenVier()
    {
        StatusTest u;
        u.server.route("POST", "/api/v1/projekte/12/status", Antwort::json(konflikte(5)));
        QVERIFY(u.zeigeStatus());
        waehle(u.auswahl(), QStringLiteral("Bestätigt"));
        klicke(u.knopf());
        QDialog *dialog = findeDialog(QStringLiteral("technik-fehlt"));
        QVERIFY(dialog);
        // The server names five conflicts and the text stops after the fourth: Artikel 5 is left
        // out without a hint that there are more.
        QCOMPARE(finde<QLabel>(QStringLiteral("technik-fehlt-text"), dialog)->text(),
                 "Status gesetzt – aber es fehlt Technik: Artikel 1 (1 zu wenig), Artikel 2 (2 zu wenig), "
                 "Artikel 3 (3 zu wenig), Artikel 4 (4 zu wenig).");
        klicke(finde(QStringLiteral("technik-fehlt-verstanden"), dialog));
        QVERIFY(warteBis([] { return !findeDialog(QStringLiteral("technik-fehlt"), 50); }));
    }

    // Pressing the button without choosing sends the project's present status again.
    void ohneWahlDerEigeneStatus()
    {
        StatusTest u;
        u.server.route("POST", "/api/v1/projekte/12/status", Antwort::json(konflikte(0)));
        QVERIFY(u.zeigeStatus("angebot"));
        klicke(u.knopf());
        QVERIFY(warteBis([&] { return u.meldung() == u"Status auf «Angebot» gesetzt."; }));
        QCOMPARE(u.schreibwege(), QStringList{R"(/projekte/12/status {"status":"angebot"})"});
    }

    // A 422 shows the server's own text, ends the busy state and keeps the choice, so the user can
    // press again without choosing anew.
    void abgelehntBleibtGewaehlt()
    {
        StatusTest u;
        u.server.route("POST", "/api/v1/projekte/12/status",
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Erst die Positionen prüfen.")}));
        StatusSetzen *status = u.zeigeStatus();
        QVERIFY(status);
        waehle(u.auswahl(), QStringLiteral("Bestätigt"));
        klicke(u.knopf());
        QVERIFY(warteBis([&] { return u.meldung() == u"Erst die Positionen prüfen."; }));
        QVERIFY(!status->beschaeftigt());
        QCOMPARE(status->aktuell(), "bestaetigt");
        QCOMPARE(u.auswahl()->currentText(), "Bestätigt");
    }

    void unbekannterStatusAlsHinweis()
    {
        StatusTest u;
        QVERIFY(u.zeigeStatus("zurueck"));
        // A code outside the list selects nothing; its label appears as the placeholder instead,
        // so "zurueck" reads "Zurück".
        QCOMPARE(u.auswahl()->currentIndex(), -1);
        QCOMPARE(u.auswahl()->placeholderText(), "Zurück");
    }

    void ohneListeKeinUebernehmen()
    {
        StatusTest u;
        // Replaces the form's route with one that does not answer, so the list stays empty and the
        // button disabled.
        u.server.route("GET", "/api/v1/projektformular", Antwort::haengen());
        QVERIFY(u.zeigeStatus());
        QVERIFY(!u.knopf()->isEnabled());
        QCOMPARE(u.auswahl()->count(), 0);
    }
};

QUORVEL_TEST(StatusSetzenTest)
#include "test_status_setzen.moc"
