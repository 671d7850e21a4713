/*
 * Checks the dunning tab by feeding it canned JSON from a fake server and comparing the texts,
 * ticks and requests that result. Two fixtures drive most cases: one with three due invoices and
 * one with a single invoice that is not yet due. A helper registers the reply first and then opens
 * the tab, because the tab loads the run as soon as it is shown. The creating tests go on from
 * there: press the button, answer the confirmation question, then look at the message and at the
 * body that was posted.
 */
#include "core/ui/haken.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "support/frage.h"
#include "support/testmain.h"
#include "finanzentest.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Rows 4, 7 and 9 carry a step and are due; row 10 has a reason in its place and is not. Row 7 has
// extras: 5 + 1.23 = 6.23 on top of 100 gives 106.23. Row 4 has extras of 0, and row 9 has no
// invoice block at all. The rules leave out the days for the first and second step, so those come
// from the page's defaults.
const QByteArray dreiFaellige = ausHochkomma(
    "{'regeln':{'gebuehr':5,'pauschale_an':true,'pauschale':40,'zinsen_an':1,'zinssatz_b2b':9,'zinssatz_b2c':5,"
    "'basiszins':1.27,'frist_tage':10},"
    "'rechnungen':["
    "{'id':4,'nummer':'RE-4','kunde':'Nordbank AG','offen':300,'tage':12,'schritt':'zahlungserinnerung',"
    "'rechnung':{'frist':'2026-03-20','zusatz':0,'summe':300,'zeilen':[{'was':'Rechnung','betrag':300}]}},"
    "{'id':7,'nummer':'RE-7','kunde':'Anna Berg','privat':true,'offen':100,'tage':40,'schritt':'mahnung',"
    "'bisher':'Zahlungserinnerung','bisher_am':'2026-03-01',"
    "'rechnung':{'frist':'2026-03-20','zusatz':6.23,'summe':106.23,"
    "'zeilen':[{'was':'Rechnung','betrag':100},{'was':'Mahngebühr','betrag':5},{'was':'Zinsen','betrag':1.23}]}},"
    "{'id':9,'nummer':'RE-9','kunde':'Kessler','offen':50,'tage':20,'schritt':'mahnung'},"
    "{'id':10,'nummer':'RE-10','kunde':'Stadtwerke','offen':80,'tage':0,'warum':'Noch nicht fällig.'}]}");

// Has no rules block, so everything the page shows about rules here is its own default.
const QByteArray keineFaelligen = ausHochkomma(
    "{'rechnungen':[{'id':10,'nummer':'RE-10','kunde':'Stadtwerke','offen':80,'tage':0,'warum':'Noch nicht fällig.'}]}");

// The route has to be set before the tab opens, otherwise the first load would not get this reply.
// The card's appearance marks the end of loading, so callers can look up rows at once.
QWidget *zeigeMahnungen(FinanzUmgebung &u, const QByteArray &json)
{
    u.server.route("GET", "/api/v1/finanzen/mahnlauf", Antwort::json(json));
    QWidget *seite = u.zeigeReiter(QStringLiteral("mahnungen"));
    if (!warteBis([&] { return finde(QStringLiteral("mahnlauf-karte"), seite) != nullptr; }))
        haengt("Mahnlauf");
    return seite;
}

// Joins the shown texts of one element with "|", so that a single comparison covers their content,
// number and order. An absent element gives "(fehlt)", which makes the comparison fail with a
// readable value instead of dereferencing null.
QString mahnText(QWidget *wurzel, const QString &schluessel)
{
    QWidget *w = finde(schluessel, wurzel);
    return w ? gezeigteTexte(w).join(u'|') : QStringLiteral("(fehlt)");
}

} // namespace

// Qt Test runs the private slots as test cases and takes the rows for a case from the slot of the
// same name ending in _data. Each case builds its own environment, so ticks and routes do not
// carry over.
class MahnungenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilenUndRegeln()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        QWidget *seite = zeigeMahnungen(u, dreiFaellige);
        // Extras of 0 give neither a breakdown nor a sum, just the step and its deadline.
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-schritt-4")), "Zahlungserinnerung · Frist 20.03.2026");
        // The breakdown lists the extras and the sum; the invoice's own line over 100 is left out.
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-schritt-7")), "Mahnung · Frist 20.03.2026|Mahngebühr: 5,00 €|Zinsen: 1,23 €|Summe 106,23 €");
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-schritt-10")), "Noch nicht fällig.");
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-bisher-7")), "Zahlungserinnerung am 01.03.2026");
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-bisher-4")), "noch nichts verschickt");
        QVERIFY(gezeigteTexte(finde(QStringLiteral("mahn-zeile-7"), seite)).contains(u"Privatperson"));
        // Zero days overdue is shown as a dash, not as "0 Tage".
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-tage-10")), "–");
        QCOMPARE(mahnText(seite, QStringLiteral("mahn-tage-4")), "12 Tage");
        // A due row starts ticked, while a row without a step gets no tick box at all.
        QVERIFY(finde<Haken>(QStringLiteral("mahn-haken-4"), seite)->an());
        QVERIFY(!finde(QStringLiteral("mahn-haken-10"), seite));
        // Index 1 is left out here and checked in regelnAus, where the default for the second step
        // is compared.
        const QStringList regeln{
            mahnText(seite, QStringLiteral("regel-wert-0")), mahnText(seite, QStringLiteral("regel-wert-2")),
            mahnText(seite, QStringLiteral("regel-wert-3")), mahnText(seite, QStringLiteral("regel-wert-4")),
            mahnText(seite, QStringLiteral("regel-wert-5")), mahnText(seite, QStringLiteral("regel-wert-6"))};
        // The 7 days are a default, since the fixture does not send them; the other values come
        // from its rules. Interest is switched on by the number 1 there, the flat fee by true, and
        // both count as on.
        QCOMPARE(regeln, (QStringList{"7 Tagen nach Fälligkeit", "10 Tage", "5,00 €", "40,00 € (nur gegenüber Unternehmen)",
                                      "9,00 % gegenüber Unternehmen, 5,00 % gegenüber Verbrauchern", "1,27 %"}));
        SeitenUmgebung::ruhe(200);
        speichereBild(u.fenster.get(), QStringLiteral("finanzen-mahnungen"));
    }

    // Without rules from the server the fee, the flat fee and the interest must all read as
    // switched off, so that the page never announces a charge nobody has set.
    void regelnAus()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        QWidget *seite = zeigeMahnungen(u, keineFaelligen);
        QCOMPARE(mahnText(seite, QStringLiteral("regel-wert-1")), "14 Tagen nach der Erinnerung");
        QCOMPARE(mahnText(seite, QStringLiteral("regel-wert-3")), "keine");
        QCOMPARE(mahnText(seite, QStringLiteral("regel-wert-4")), "aus");
        QCOMPARE(mahnText(seite, QStringLiteral("regel-wert-5")), "aus");
        QCOMPARE(mahnText(seite, QStringLiteral("regeln-hinweis")),
                 "Voreinstellung, kein Rat. Ob Gebühr, Pauschale und Zinsen berechnet werden, entscheidet ihr – alle Werte "
                 "stehen in den Einstellungen des Portals und sind änderbar. Der Basiszinssatz ändert sich am 1. Januar und "
                 "1. Juli; Quorvel erinnert daran, ändert ihn aber nicht von selbst.");
    }

    void ohneFaelligeKeinKnopf_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("nutzer");
        // Tells whether the notice for an empty list is expected. A list with a row that is not
        // due is not empty, so "nichts fällig" has false here although nothing can be created.
        QTest::addColumn<bool>("leer");
        QTest::newRow("keine Zeilen") << QByteArray("{\"rechnungen\":[]}") << finanzAdmin << true;
        QTest::newRow("nichts fällig") << keineFaelligen << finanzAdmin << false;
        // Has three due rows, so it is the user's missing right alone that takes away the button
        // and the ticks.
        QTest::newRow("ohne Recht") << dreiFaellige << finanzLeser << false;
    }
    void ohneFaelligeKeinKnopf()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, nutzer);
        QFETCH(bool, leer);
        FinanzUmgebung u(nutzer);
        QVERIFY(u.ok);
        QWidget *seite = zeigeMahnungen(u, json);
        // Comparing against the column checks both directions: the notice appears for the empty
        // list and stays away for the other two rows.
        QCOMPARE(finde(QStringLiteral("mahn-leer"), seite) != nullptr, leer);
        if (leer)
            QCOMPARE(angezeigterText(finde(QStringLiteral("mahn-leer"), seite)), "Nichts offen – es gibt nichts zu mahnen.");
        QVERIFY(!finde(QStringLiteral("mahnen-erzeugen"), seite));
        QVERIFY(seite->findChildren<Haken *>().isEmpty());
    }

    void erzeugen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("mit Übergangenen")
            << ausHochkomma("{'erzeugt':[{'id':50,'nummer':'M-1'},{'id':51,'nummer':'M-2'}],"
                            "'fehler':[{'nummer':'RE-9','grund':'Kunde im Insolvenzverfahren'}]}")
            << "2 Dokumente erzeugt: M-1, M-2. Übergangen: RE-9 (Kunde im Insolvenzverfahren).";
        // With nothing created the message stays short, and the reason given for RE-9 is not
        // repeated in it.
        QTest::newRow("nichts") << ausHochkomma("{'erzeugt':[],'fehler':[{'nummer':'RE-9','grund':'x'}]}") << "Nichts erzeugt.";
    }
    void erzeugen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("POST", "/api/v1/finanzen/mahnen", Antwort::json(antwort));
        QWidget *seite = zeigeMahnungen(u, dreiFaellige);
        klicke(finde(QStringLiteral("mahnen-erzeugen"), seite));
        // The question appears after the click, so it has to be waited for before it can be
        // compared or answered.
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        // The count of 3 comes from the ticked rows, before the server has said anything. The
        // message afterwards counts what was really created, which in the first data row is 2.
        QCOMPARE(frage(), "Dokumente erzeugen|3 Dokumente werden mit eigener Nummer und eingefrorenem Stand erzeugt. Versendet "
                          "wird dabei nichts – das geschieht von der Dokumentseite aus.");
        antworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        // Just the ids of the ticked rows are sent. Row 10 has no tick box and so cannot get into
        // the list.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/finanzen/mahnen")).body, "{\"rechnungen\":[4,7,9]}");
        // The documents are created once, also when the run is pressed again after no answer.
        QVERIFY(u.letzteNach(QStringLiteral("/api/v1/finanzen/mahnen")).hatHeader("Idempotency-Key"));
    }

    // An unticked row stays unticked through a reload; one ticked row asks in the singular.
    void abgehaktBleibt()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        QWidget *seite = zeigeMahnungen(u, dreiFaellige);
        klicke(finde(QStringLiteral("mahn-haken-4"), seite));
        klicke(finde(QStringLiteral("mahn-haken-9"), seite));
        // The changed day count makes the reload visible on the page. The fixture is copied first
        // because replace works in place, and "tage":40 occurs once in it, in row 7.
        u.server.route("GET", "/api/v1/finanzen/mahnlauf", Antwort::json(QByteArray(dreiFaellige).replace("\"tage\":40", "\"tage\":41")));
        const int vorher = u.anfragenAn(QStringLiteral("/api/v1/finanzen/mahnlauf"));
        u.container.invalidate(mahnlaufProvider);
        QVERIFY(warteBis([&] { return mahnText(seite, QStringLiteral("mahn-tage-7")) == u"41 Tage"; }));
        // Confirms that the new text came from a further request and not from something already
        // held.
        QVERIFY(u.anfragenAn(QStringLiteral("/api/v1/finanzen/mahnlauf")) > vorher);
        // Rows 4 and 9 were ticked by default, so a reload that built the ticks afresh from the
        // reply would turn this one on again.
        QVERIFY(!finde<Haken>(QStringLiteral("mahn-haken-4"), seite)->an());
        QVERIFY(finde<Haken>(QStringLiteral("mahn-haken-7"), seite)->an());
        klicke(finde(QStringLiteral("mahnen-erzeugen"), seite));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        QVERIFY(frage().startsWith(u"Dokumente erzeugen|1 Dokument wird mit eigener Nummer"));
        antworte(false);
        // Gives a wrongly sent request time to arrive; without the pause the count of 0 could be
        // read too early.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/mahnen")), 0);

        // Row 7 was the last ticked one. The button stays, but pressing it now leads to a message
        // instead of a request.
        klicke(finde(QStringLiteral("mahn-haken-7"), seite));
        klicke(finde(QStringLiteral("mahnen-erzeugen"), seite));
        QVERIFY(warteBis([&] { return u.meldung() == u"Nichts angehakt."; }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/mahnen")), 0);
    }
};

QUORVEL_TEST(MahnungenTest)

#include "test_mahnungen.moc"
