/*
 * Tests the form for demand 9 of project 7: which view it shows, which fields it sends and how it
 * deletes. The card is handed its demand through zeige, while trades and schedule come from the
 * fake server, so tests wait for those before they read the widgets. Input goes through real focus
 * and key events. Saving sends what has changed, and the tests compare the complete list of write
 * requests, so an extra or missing one fails them. Deleting may take two rounds when requests are
 * still open.
 */
#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "features/personal/presentation/karten/bedarf_karte.h"
#include "features/personal/presentation/personal_providers.h"
#include "personaltest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString bearbeitenPfad = QStringLiteral("/api/v1/personal/9/bearbeiten");
const QString wegPfad = QStringLiteral("/api/v1/personal/9/weg");

Bedarf kartenBedarf(const char *json)
{
    return Bedarf::fromJson(hochkommaJson(json));
}

// The base demand for most tests: it has its own dates rather than a bezug, so the date and day
// fields can be edited. The three days count both ends, 1 to 3 May.
const char *riggingKarte = "{'id':9,'title':'Rigging','trade_id':3,'trade_name':'Rigging','date_from':'2024-05-01',"
                      "'date_to':'2024-05-03','days':3,'notes':'Gurt'}";

struct BedarfKartenUmgebung : PersonalUmgebung
{
    // Shows the card, hands it the demand and waits until the trades were requested and the view
    // that fits the rights is there. The schedule route must stand first, since phase 1 gives the
    // bound demand its name.
    bool oeffne(const char *json, const QByteArray &rechte = mitBearbeiten)
    {
        server.route("GET", QStringLiteral("/api/v1/projekte/7/zeitplan"),
                     Antwort::json(ausHochkomma("{'phasen':[{'id':1,'name':'Aufbau','date_from':'2024-05-01'}]}")));
        if (!meldeAn(rechte))
            return false;
        karte = zeige<BedarfKarte>([this] { return new BedarfKarte(7, nullptr, container); }, {360, 900});
        karte->zeige(kartenBedarf(json));
        // The view follows the right, which arrives after the card is made.
        const QString ansicht = rechte == mitBearbeiten ? QStringLiteral("bedarf-speichern") : QStringLiteral("bedarf-lesend");
        // The comma expression lets pending work settle and then yields true, so ruhe has no say
        // in the result.
        return warteBis([this] { return anfragenAn(QStringLiteral("/api/v1/gewerke")) >= 1; }) && warteAuf(ansicht)
               && (ruhe(), true);
    }
    // The dropdown shows once the trades are there; on a slow machine that takes a while.
    AuswahlFeld *gewerk() { return warteAuf<AuswahlFeld>(QStringLiteral("bedarf-gewerk-wahl")); }
    // Replaces the content of a field as a user would. Selecting everything makes the typed text
    // overwrite the old one; an empty text types nothing, so the selection has to be deleted
    // explicitly.
    void schreibe(const char *name, const QString &text)
    {
        QLineEdit *zeile = finde<Feld>(QLatin1String(name), karte)->einzeilig();
        zeile->setFocus();
        zeile->selectAll();
        if (text.isEmpty())
            zeile->del();
        tippe(zeile, text);
    }
    void speichern() { klicke(finde(QStringLiteral("bedarf-speichern"), karte)); }
    // Gives the write requests in order, each as path and body in one string, with the path
    // shortened to start after /api/v1.
    QStringList gesendet() { return schreibwege(server); }

    BedarfKarte *karte = nullptr;
};

} // namespace

class BedarfKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keinGewerk()
    {
        BedarfKartenUmgebung u;
        u.server.route("POST", bearbeitenPfad, Antwort::json(R"({"platz":{"id":9}})"));
        QVERIFY(u.oeffne(riggingKarte));
        QVERIFY(u.gewerk());
        // The field can exist before its entries do. Choosing an entry too early would fail, so
        // the test waits until another trade is listed.
        QVERIFY(warteBis([&] { return eintraege(u.gewerk()->box()).contains(QStringLiteral("Licht")); }));
        QCOMPARE(u.gewerk()->wert(), "3");
        speichereBild(u.karte, QStringLiteral("bedarf-karte"));
        waehle(u.gewerk()->box(), QStringLiteral("– keins –"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Änderungen gespeichert."); }));
        // Clearing the trade is sent as 0, not as null or by leaving the key out. Title, dates and
        // days were not touched and are not sent.
        QCOMPARE(u.gesendet(), QStringList({R"(/personal/9/bearbeiten {"trade_id":0})"}));
    }

    void fehlendesGewerk()
    {
        BedarfKartenUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'title':'X','trade_id':4}"));
        QVERIFY(u.gewerk());
        // The demand brings trade 4 without a name. The field then makes an entry out of the id,
        // so the demand's trade stays selected instead of falling back to none.
        QVERIFY(warteBis([&] { return eintraege(u.gewerk()->box()).contains(QStringLiteral("Gewerk #4")); }));
        QCOMPARE(u.gewerk()->wert(), "4");
    }

    void felder_data()
    {
        QTest::addColumn<QString>("tage");
        QTest::addColumn<QString>("body");
        // A change to the days sends the whole period, with both dates as well. The comma in 2,5
        // is read as a decimal separator and becomes 2.5, while an empty or unreadable entry
        // leaves days out rather than sending 0.
        QTest::newRow("halbe Tage") << "2,5" << R"({"date_from":"2024-05-01","date_to":"2024-05-03","days":2.5})";
        QTest::newRow("geleert") << "" << R"({"date_from":"2024-05-01","date_to":"2024-05-03"})";
        QTest::newRow("keine Zahl") << "zwei" << R"({"date_from":"2024-05-01","date_to":"2024-05-03"})";
    }
    void felder()
    {
        QFETCH(QString, tage);
        QFETCH(QString, body);
        BedarfKartenUmgebung u;
        u.server.route("POST", bearbeitenPfad, Antwort::json(R"({"platz":{"id":9,"days":4}})"));
        QVERIFY(u.oeffne(riggingKarte));
        u.schreibe("bedarf-tage", tage);
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Änderungen gespeichert."); }));
        QCOMPARE(u.gesendet(), QStringList({QStringLiteral("/personal/9/bearbeiten ") + body}));
        // The answer says 4 days, and that replaces whatever was typed. After a successful save
        // the field follows the server again.
        QCOMPARE(finde<Feld>(QStringLiteral("bedarf-tage"), u.karte)->text(), "4");
    }

    void nichtsOderKeinTitel_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("meldung");
        // Typing the same title again leaves no difference to send. A title of blanks counts as
        // empty and is refused. Both cases end in a message without any write request.
        QTest::newRow("nichts geändert") << "Rigging" << "Nichts geändert.";
        QTest::newRow("leerer Titel") << "   " << "Bitte eine Bezeichnung für den Bedarf angeben.";
    }
    void nichtsOderKeinTitel()
    {
        QFETCH(QString, titel);
        QFETCH(QString, meldung);
        BedarfKartenUmgebung u;
        QVERIFY(u.oeffne(riggingKarte));
        u.schreibe("bedarf-bezeichnung", titel);
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        QVERIFY(u.gesendet().isEmpty());
    }

    void gebunden()
    {
        BedarfKartenUmgebung u;
        u.server.route("POST", bearbeitenPfad, Antwort::json(R"({"platz":{"id":9}})"));
        // The link to phase:1 makes the period derived: the card shows the phase's name and the
        // day count as text and has no date field.
        QVERIFY(u.oeffne("{'id':9,'title':'Rigging','bezug':['phase:1'],'days':1,'date_from':'2024-05-01'}"));
        // The demand holds just the key phase:1; the name Aufbau comes with the schedule, which
        // may arrive later.
        QVERIFY(warteBis([&] {
            const QLabel *namen = finde<QLabel>(QStringLiteral("bedarf-zeitraum-namen"), u.karte);
            return namen && namen->text() == QStringLiteral("Aufbau");
        }));
        QCOMPARE(finde<QLabel>(QStringLiteral("bedarf-zeitraum-tage"), u.karte)->text(),
                 "1 Tag, abgeleitet aus dem Zeitbezug. Zum Ändern dort die Auswahl anpassen.");
        QVERIFY(!finde(QStringLiteral("bedarf-von"), u.karte));
        u.schreibe("bedarf-bezeichnung", QStringLiteral("Rigging 2"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Änderungen gespeichert."); }));
        // The derived dates and days must not slip into the request when the title alone was
        // edited.
        QCOMPARE(u.gesendet(), QStringList({R"(/personal/9/bearbeiten {"title":"Rigging 2"})"}));
    }

    void neuererBedarf()
    {
        BedarfKartenUmgebung u;
        QVERIFY(u.oeffne(riggingKarte));
        // Nothing has been edited yet, so a newer demand simply replaces the shown values.
        u.karte->zeige(kartenBedarf("{'id':9,'title':'Rigging','date_from':'2024-05-02','date_to':'2024-05-04','days':3}"));
        QCOMPARE(finde<DatumFeld>(QStringLiteral("bedarf-von"), u.karte)->wert(), "2024-05-02");
        u.schreibe("bedarf-tage", QStringLiteral("2"));
        // Now the days hold typed text. The start date moves on to 6 May, but the typed 2 stays
        // although the new demand says 5, so an update never costs the user their input.
        u.karte->zeige(kartenBedarf("{'id':9,'title':'Rigging','date_from':'2024-05-06','date_to':'2024-05-04','days':5}"));
        QCOMPARE(finde<DatumFeld>(QStringLiteral("bedarf-von"), u.karte)->wert(), "2024-05-06");
        QCOMPARE(finde<Feld>(QStringLiteral("bedarf-tage"), u.karte)->text(), "2");
        QCOMPARE(finde<Feld>(QStringLiteral("bedarf-bezeichnung"), u.karte)->text(), "Rigging");
    }

    void ohneRecht()
    {
        BedarfKartenUmgebung u;
        QVERIFY(u.oeffne(riggingKarte, nurLesen));
        // The trade's row shows once the trades have come, which on a slow machine is after the view.
        QVERIFY(warteBis([&] { return texteIn(u.karte).contains(QStringLiteral("Gewerk")); }));
        const QStringList texte = texteIn(u.karte);
        // Readers get the period as one formatted text instead of fields. The notes are left out
        // of this view, which the check for Gurt below covers.
        QVERIFY(texte.contains(format::zeitraum(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-03"))));
        QVERIFY(!finde(QStringLiteral("bedarf-speichern"), u.karte));
        QVERIFY(!texte.contains(QStringLiteral("Gurt")));
    }

    void loeschenMitAnfragen_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("frage");
        // The piece starts with a comma because it is spliced into the error body just before the
        // closing brace. Without the offen count the question has to do without a number.
        QTest::newRow("drei") << QByteArray(R"(,"offen":3)")
                              << "Zu diesem Bedarf laufen noch 3 Anfragen. Beim Löschen verfallen sie. Trotzdem löschen?";
        QTest::newRow("ohne Zahl") << QByteArray()
                                   << "Zu diesem Bedarf laufen noch Anfragen. Beim Löschen verfallen sie. Trotzdem löschen?";
    }
    void loeschenMitAnfragen()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QString, frage);
        BedarfKartenUmgebung u;
        // Plays a server that refuses the first attempt with 409 and accepts the one that carries
        // trotzdem. The body is compared as exact text, so a different spelling would be refused
        // again.
        u.server.route("POST", wegPfad, [daten](const FakeServer::Anfrage &a) {
            if (a.body == R"({"trotzdem":"1"})")
                return Antwort::json(R"({"ok":true})");
            return Antwort::json(R"({"error":"open_requests","messages":["Es laufen Anfragen."])" + daten + "}", 409);
        });
        QVERIFY(u.oeffne(riggingKarte));
        klicke(finde(QStringLiteral("bedarf-loeschen"), u.karte));
        QDialog *erste = findeDialog(QStringLiteral("frage"));
        QVERIFY(erste);
        QVERIFY(texteIn(erste).contains(QStringLiteral("Bedarf löschen?")));
        QVERIFY(texteIn(erste).contains(QStringLiteral("«Rigging» wird entfernt. Das lässt sich nicht rückgängig machen.")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), erste));
        // Both dialogs have the same object name. Waiting for one that is not the first and holds
        // the expected question keeps the test from clicking the old dialog twice.
        QVERIFY(warteBis([&] {
            QDialog *d = findeDialog(QStringLiteral("frage"), 0);
            return d && d != erste && texteIn(d).contains(frage);
        }));
        QDialog *zweite = findeDialog(QStringLiteral("frage"));
        QVERIFY(texteIn(zweite).contains(QStringLiteral("Es laufen noch Anfragen")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), zweite));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Bedarf gelöscht."); }));
        // The order matters: first a plain attempt, then the forced one after the second
        // confirmation. Afterwards the app goes back to the project's personnel tab.
        QCOMPARE(u.gesendet(), QStringList({"/personal/9/weg {}", R"(/personal/9/weg {"trotzdem":"1"})"}));
        QCOMPARE(u.ziel<ProjektZiel>()->reiter, Reiter::personal);
    }
};

QUORVEL_TEST(BedarfKarteTest)
#include "test_bedarf_karte.moc"
