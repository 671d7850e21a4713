/*
 * Checks the tab that lists an article's single devices: how due inspections are graded, which
 * controls a status or right leaves, and what setting, inspecting, adding and removing send.
 * mitGeraeten wraps device JSON into an article, zeigeKarte opens the tab, and the tests then work
 * on widgets whose names end in the device id. Dates depend on the environment's fake clock, so
 * expected texts are fixed. Writes are followed by a reload, so tests that look at the list
 * afterwards also change what the server serves.
 */
#include "artikeltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/flaechenmarken.h"
#include "features/material/presentation/geraete_karte.h"
#include "features/material/presentation/material_providers.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QCalendarWidget>
#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The fake clock stands on 2 March 2026.
QByteArray mitGeraeten(const QByteArray &geraete, const QByteArray &rechte = R"({"bearbeiten":1,"bestand":1})")
{
    // geraete is the inside of the array: one or more objects joined by commas, or nothing for an
    // empty list. The article is of the kind "serialized", and the 24 months come back in the
    // tooltip of "Geprüft".
    return artikelVoll(R"("kind":"serialized")", R"(,"pruef_monate":24,"einzelgeraete":[)" + geraete + "]", rechte);
}

} // namespace

// The slots share nothing but m_u, which init replaces, so a status picked or a clock moved in one
// test does not reach the next.
class GeraeteKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArtikelUmgebung> m_u;

    // Opens the devices tab of the given article; null if that tab holds another widget type.
    GeraeteKarte *zeigeKarte(const QByteArray &voll)
    {
        m_u->zeigeArtikel(voll);
        return qobject_cast<GeraeteKarte *>(m_u->waehleReiter(QStringLiteral("geraete")));
    }

private Q_SLOTS:
    // Signs in as the user of the article tests; what the card allows then comes from the rights
    // inside each article's JSON.
    void init()
    {
        m_u = std::make_unique<ArtikelUmgebung>();
        QVERIFY(m_u->meldeAn(artikelNutzer));
    }
    void cleanup() { m_u.reset(); }

    // The rows sit on both sides of each limit. Counted from 2 March, today up to 1 April (30
    // days) is "fällig" and a warning, 2 April (31 days) is plain text, and a past date is an
    // error.
    void pruefStufen_data()
    {
        QTest::addColumn<QByteArray>("geraet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("art"); // "" for plain text
        QTest::newRow("vor einer Woche") << QByteArray(R"({"id":1,"serial":"A","next_inspection":"2026-02-23"})")
                                         << "Prüfung überfällig seit 23.02.2026" << "err";
        QTest::newRow("heute") << QByteArray(R"({"id":1,"serial":"A","next_inspection":"2026-03-02"})") << "Prüfung fällig 02.03.2026"
                               << "warn";
        QTest::newRow("in 5 Tagen") << QByteArray(R"({"id":1,"serial":"A","next_inspection":"2026-03-07"})")
                                    << "Prüfung fällig 07.03.2026" << "warn";
        QTest::newRow("in 30 Tagen") << QByteArray(R"({"id":1,"serial":"A","next_inspection":"2026-04-01"})")
                                     << "Prüfung fällig 01.04.2026" << "warn";
        QTest::newRow("in 31 Tagen") << QByteArray(R"({"id":1,"serial":"A","next_inspection":"2026-04-02"})") << "Prüfung 02.04.2026"
                                     << "";
        // A defective device still has inspections to meet, unlike a lost or retired one in
        // verlorenOhnePruefung.
        QTest::newRow("defekt zählt") << QByteArray(R"({"id":1,"serial":"A","status":"defekt","next_inspection":"2026-02-23"})")
                                      << "Prüfung überfällig seit 23.02.2026" << "err";
    }
    void pruefStufen()
    {
        QFETCH(QByteArray, geraet);
        QFETCH(QString, text);
        QFETCH(QString, art);
        auto *karte = zeigeKarte(mitGeraeten(geraet));
        QWidget *zeile = finde(QStringLiteral("geraet-1"), karte);
        QVERIFY(sichtbareTexte(zeile).contains(text));
        // A graded date sits in a coloured mark, an ungraded one in plain text. The search goes by
        // text because the row may hold other marks, such as its status.
        ArtMarke *marke = nullptr;
        for (ArtMarke *m : zeile->findChildren<ArtMarke *>()) {
            if (m->text() == text)
                marke = m;
        }
        QCOMPARE(marke ? marke->art() : QString(), art);
        // The line above compares a missing mark as an empty string. This one makes sure that no
        // mark exists in that case, rather than one with an empty kind.
        QCOMPARE(marke != nullptr, !art.isEmpty());
    }

    // A row with every field filled, read in display order, beside one whose status the client
    // does not know.
    void zeileMitAllem()
    {
        auto *karte = zeigeKarte(mitGeraeten(
            R"({"id":1,"serial":"EWDX-1","inventory_no":"INV-9","status":"wartung","notes":"Antenne","last_inspection":"2025-03-01","next_inspection":"2027-03-01"},{"id":2,"serial":"X","status":"kaputtgemacht"})"));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("geraet-1"), karte)),
                 QStringList({"EWDX-1", "INV-9", "Wartung", "Prüfung 01.03.2027", "geprüft 01.03.2025", "Antenne", "Setzen",
                              "Prüftermin", "Geprüft"}));
        QCOMPARE(finde<KleinAuswahl>(QStringLiteral("status-1"), karte)->currentText(), "Wartung");
        QCOMPARE(finde(QStringLiteral("geprueft-1"), karte)->toolTip(), "Heute geprüft – nächste Prüfung in 24 Monaten");
        // An unknown status reads as itself, red.
        auto *unbekannt = finde(QStringLiteral("geraet-2"), karte)->findChild<ArtMarke *>();
        QCOMPARE(unbekannt->text(), "kaputtgemacht");
        QCOMPARE(unbekannt->art(), "err");
        // The picker offers the unknown status as well, so the row does not show a different one
        // as chosen.
        QCOMPARE(finde<KleinAuswahl>(QStringLiteral("status-2"), karte)->currentText(), "kaputtgemacht");
    }

    // Devices that are gone have no inspections: with both dates stored, neither the texts nor the
    // inspection buttons appear. Status and removal stay, so that such a device can be put back or
    // deleted.
    void verlorenOhnePruefung_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("verloren") << "verloren";
        QTest::newRow("ausgemustert") << "ausgemustert";
    }
    void verlorenOhnePruefung()
    {
        QFETCH(QString, status);
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A","status":")" + status.toUtf8()
                                             + R"(","next_inspection":"2026-02-01","last_inspection":"2025-02-01"})"));
        QVERIFY(!finde(QStringLiteral("pruefdatum-1"), karte));
        QVERIFY(!finde(QStringLiteral("geprueft-1"), karte));
        QVERIFY(finde(QStringLiteral("setzen-1"), karte));
        QVERIFY(finde(QStringLiteral("geraet-entfernen-1"), karte));
        // Joined so that one search covers all texts of the card, in whatever sentence the word
        // stands.
        QVERIFY(!sichtbareTexte(karte).join(u'|').contains(QStringLiteral("Prüfung")));
    }

    // The right to edit the article is not enough for devices: without "bestand" the rows have no
    // controls and the form for serial numbers is gone. The device has no status in the JSON and
    // reads "Einsatzbereit".
    void ohneRechtNurZeilen()
    {
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A","next_inspection":"2026-02-01"})", R"({"bearbeiten":1})"));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("geraet-1"), karte)),
                 QStringList({"A", "Einsatzbereit", "Prüfung überfällig seit 01.02.2026"}));
        QVERIFY(!finde(QStringLiteral("seriennummern"), karte));
    }

    // An empty list still offers the form, or the first device could not be entered.
    void leerMitFormular()
    {
        auto *karte = zeigeKarte(mitGeraeten({}));
        QVERIFY(sichtbareTexte(karte).contains("Noch keine Geräte erfasst."));
        QVERIFY(finde(QStringLiteral("seriennummern"), karte));
    }

    // Picking a status is only a note kept in the card. It survives reloads, sends nothing, and is
    // dropped once "Setzen" has succeeded.
    void statusWahlBleibtBisZumSetzen()
    {
        m_u->server.route("POST", "/api/v1/material/7/geraet/1",
                          Antwort::json(mitGeraeten(R"({"id":1,"serial":"A","status":"defekt","notes":"Akku"})")));
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A","notes":"Akku"},{"id":2,"serial":"B"})"));
        auto *status = finde<KleinAuswahl>(QStringLiteral("status-1"), karte);
        // Emits the picker's signal as a user's choice would; entry 1 is "defekt".
        status->activated(1);
        QCOMPARE(karte->gewaehlt(1).value_or(QString()), "defekt");
        m_u->server.leereLog();
        // A reload for another reason keeps the pick.
        m_u->dient(mitGeraeten(R"({"id":1,"serial":"A","notes":"Akku"},{"id":2,"serial":"B","status":"wartung"})"));
        technikNeuLaden(m_u->container);
        QVERIFY(warteBis([&] {
            // Looked up again on each poll, since a reload may rebuild the rows.
            auto *zwei = finde<KleinAuswahl>(QStringLiteral("status-2"), karte);
            return zwei && zwei->currentText() == u"Wartung";
        }));
        QCOMPARE(finde<KleinAuswahl>(QStringLiteral("status-1"), karte)->currentText(), "Defekt");
        // Neither the pick nor the reload may have written anything.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/geraet/1")), 0);

        // Set before the click because the write is followed by a reload, which has to find the
        // new status.
        m_u->dient(mitGeraeten(R"({"id":1,"serial":"A","status":"defekt","notes":"Akku"})"));
        klicke(finde(QStringLiteral("setzen-1"), karte));
        // The pick disappears only after success, so its absence together with the end of the
        // write marks the finished round.
        QVERIFY(warteBis([&] { return !karte->gewaehlt(1) && !karte->laeuft(); }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/geraet/1")).constFirst().body,
                 R"({"status":"defekt","notes":"Akku"})");
    }

    // "Geprüft" sends the stored status and notes along with its own flag.
    void geprueftSchicktDenStatus()
    {
        m_u->server.route("POST", "/api/v1/material/7/geraet/1", Antwort::json(mitGeraeten(R"({"id":1,"serial":"A"})")));
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A","status":"wartung"})"));
        // A status picked but not set is not sent with "Geprüft".
        finde<KleinAuswahl>(QStringLiteral("status-1"), karte)->activated(1);
        klicke(finde(QStringLiteral("geprueft-1"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/geraet/1")) == 1; }));
        // Entry 1, "defekt", was picked above, yet the stored "wartung" is sent. Missing notes go
        // out as an empty string.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/geraet/1")).constFirst().body,
                 R"({"status":"wartung","notes":"","geprueft":"1"})");
    }

    // The calendar spans five years back to ten ahead, each from 1 January: 2021 to 2036 for the
    // fake clock. A stored date outside is moved to the nearer end, so 2046 opens on 1 January
    // 2036; no date opens on today, and a time of day is ignored.
    void pruefterminOeffnetImRahmen_data()
    {
        QTest::addColumn<QByteArray>("naechste");
        QTest::addColumn<QDate>("anfang");
        QTest::newRow("20 Jahre voraus") << QByteArray(R"(,"next_inspection":"2046-05-01")") << QDate(2036, 1, 1);
        QTest::newRow("ohne Datum heute") << QByteArray() << QDate(2026, 3, 2);
        QTest::newRow("lange her") << QByteArray(R"(,"next_inspection":"2001-05-01")") << QDate(2021, 1, 1);
        QTest::newRow("gespeichert") << QByteArray(R"(,"next_inspection":"2026-09-15T00:00:00")") << QDate(2026, 9, 15);
    }
    void pruefterminOeffnetImRahmen()
    {
        QFETCH(QByteArray, naechste);
        QFETCH(QDate, anfang);
        m_u->server.route("POST", "/api/v1/material/7/geraet/1", Antwort::json(mitGeraeten(R"({"id":1,"serial":"A"})")));
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A")" + naechste + "}"));
        // Opens the calendar with the stored date; the choice made below is written at once, with
        // no further "Setzen".
        klicke(finde(QStringLiteral("pruefdatum-1"), karte));
        QDialog *dialog = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(dialog);
        auto *kalender = dialog->findChild<QCalendarWidget *>(QStringLiteral("kalender"));
        QCOMPARE(kalender->selectedDate(), anfang);
        QCOMPARE(kalender->minimumDate(), QDate(2021, 1, 1));
        QCOMPARE(kalender->maximumDate(), QDate(2036, 1, 1));
        QVERIFY(sichtbareTexte(dialog).contains("Nächste Prüfung"));
        kalender->setSelectedDate(QDate(2027, 3, 1));
        klicke(finde(QStringLiteral("kalender-ok"), dialog));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/geraet/1")) == 1; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/geraet/1")).constFirst().body,
                 R"({"status":"ok","notes":"","next_inspection":"2027-03-01"})");
    }

    // Today is the date where the user is: a unit due the day before is overdue, and the picker
    // opens on today and offers the years around it.
    void ortstag_data() { ortsTageZeilen(); }
    void ortstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Set before the card is built, which takes today's date from it and the clock, and kept
        // in a named variable so that it lasts to the end of the test.
        const Zeitzone ort(zone.constData());
        m_u->uhr.stelleAuf(jetzt);
        // One day before the local date is the closest case: a card that took the date of another
        // zone could call it due instead of overdue.
        const QDate gestern = heute.addDays(-1);
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A","next_inspection":")" + gestern.toString(Qt::ISODate).toUtf8()
                                             + R"("},{"id":2,"serial":"B"})"));
        QVERIFY(sichtbareTexte(finde(QStringLiteral("geraet-1"), karte))
                    .contains(QStringLiteral("Prüfung überfällig seit ") + gestern.toString(QStringLiteral("dd.MM.yyyy"))));
        klicke(finde(QStringLiteral("pruefdatum-2"), karte));
        QDialog *dialog = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(dialog);
        auto *kalender = dialog->findChild<QCalendarWidget *>(QStringLiteral("kalender"));
        QCOMPARE(kalender->selectedDate(), heute);
        // The range follows the local year, which matters when the local date already lies in
        // another year.
        QCOMPARE(kalender->minimumDate(), QDate(heute.year() - 5, 1, 1));
        QCOMPARE(kalender->maximumDate(), QDate(heute.year() + 10, 1, 1));
        klicke(finde(QStringLiteral("kalender-abbrechen"), dialog));
        // Waits until the dialog has gone, so that the next row cannot find it.
        QVERIFY(warteBis([] { return !finde(QStringLiteral("kalender-dialog")); }));
    }

    void hinzufuegen()
    {
        // The replace puts the message between two closing braces, making it a member of the outer
        // object beside the article.
        m_u->server.route("POST", "/api/v1/material/7/geraet",
                          Antwort::json(mitGeraeten(R"({"id":1,"serial":"A1"},{"id":2,"serial":"A2"})").replace("}}", R"(},"meldung":"2 Geräte angelegt."})")));
        auto *karte = zeigeKarte(mitGeraeten({}));
        auto *feld = finde<Feld>(QStringLiteral("seriennummern"), karte);
        // The keys go to the text edit inside the field, which needs the focus; Return starts a
        // new line there and does not submit.
        feld->mehrzeilig()->setFocus();
        tippe(feld->mehrzeilig(), QStringLiteral("A1"));
        QTest::keyClick(feld->mehrzeilig(), Qt::Key_Return);
        tippe(feld->mehrzeilig(), QStringLiteral("A2"));
        m_u->dient(mitGeraeten(R"({"id":1,"serial":"A1"},{"id":2,"serial":"A2"})"));
        klicke(finde(QStringLiteral("geraete-hinzufuegen"), karte));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("geraet-2"), karte) != nullptr; }));
        // Both numbers go out as one string with a line break between them; the client does not
        // split them into a list.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/geraet")).constFirst().body, "{\"serial\":\"A1\\nA2\"}");
        // Emptied after success, ready for the next batch.
        QCOMPARE(feld->text(), "");
    }

    // A refused batch stays in the field so that the user can correct it, and the server's own
    // sentence is shown.
    void hinzufuegenAbgelehntBehaeltText()
    {
        m_u->server.route("POST", "/api/v1/material/7/geraet",
                          Antwort::fehler(422, QStringLiteral("validation"), {"Seriennummer A1 gibt es schon."}));
        auto *karte = zeigeKarte(mitGeraeten({}));
        auto *feld = finde<Feld>(QStringLiteral("seriennummern"), karte);
        feld->mehrzeilig()->setFocus();
        tippe(feld->mehrzeilig(), QStringLiteral("A1"));
        klicke(finde(QStringLiteral("geraete-hinzufuegen"), karte));
        QVERIFY(warteBis([] { return !meldung().isEmpty(); }));
        QCOMPARE(meldung(), "Seriennummer A1 gibt es schon.");
        QCOMPARE(feld->text(), "A1");
    }

    // The question comes first; the request is made after it has been confirmed.
    void entfernenFragtZuerst()
    {
        m_u->server.route("POST", "/api/v1/material/7/geraet/1/weg", Antwort::json(mitGeraeten({})));
        auto *karte = zeigeKarte(mitGeraeten(R"({"id":1,"serial":"A"})"));
        klicke(finde(QStringLiteral("geraet-entfernen-1"), karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(), "Gerät wirklich entfernen?");
        // Answers the open question with yes, which sets off the request awaited below.
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/geraet/1/weg")) == 1; }));
    }
};

QUORVEL_TEST(GeraeteKarteTest)
#include "test_geraete_karte.moc"
