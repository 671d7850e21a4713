/*
 * Drives the inspection tab of an article through its real widgets against a fake server, and
 * checks both what the card shows and what it posts. A test builds article JSON with
 * mitPruefungen, opens the tab with zeigeKarte, works the controls by their keys, then reads back
 * the recorded request or the visible texts. The environment with server, clock, file picker and
 * opener is rebuilt for each test, so routes, picker answers and a changed clock have to be set up
 * before the step that uses them. Requests run asynchronously, which is why results are awaited
 * with warteBis before they are compared.
 */
#include "artikeltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/knopf.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/pruef_eintrag.h"
#include "features/material/presentation/pruefungen_karte.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A bare JSON member without braces or a trailing comma, so that it can be joined with further
// members. Its order matters: an untouched form sends the first entry, id 1.
const QByteArray arten = R"("pruefarten":[{"id":1,"name":"DGUV V3"},{"id":2,"name":"Sichtprüfung"}])";

// The comma is put in front of the rest here, so callers pass members without a leading one and
// must not pass an empty rest. Further members are chained as arten + ,"pruefungen":[...].
QByteArray mitPruefungen(const QByteArray &rest, const QByteArray &artikel = {},
                         const QByteArray &rechte = R"({"bearbeiten":1,"bestand":1,"pruefen":1})")
{
    return artikelVoll(artikel, ',' + rest, rechte);
}

// Chooses an entry of a labelled list by its text.
void waehle(QWidget *karte, const QString &schluessel, const QString &text)
{
    auto *feld = finde<AuswahlFeld>(schluessel, karte);
    const int index = feld->box()->findText(text);
    // A missing text ends this helper and marks the running test as failed, with the text as the
    // message.
    QVERIFY2(index >= 0, qPrintable(text));
    feld->box()->setCurrentIndex(index);
    // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so the signal is
    // raised by hand to act like a real pick.
    feld->box()->activated(index);
}

// Keeps the order in which the parts were sent and repeats duplicates, so that a comparison also
// catches a reordered or doubled field.
QStringList teilNamen(const FakeServer::Anfrage &a)
{
    QStringList namen;
    for (const FakeServer::Teil &t : a.teile)
        namen << t.name;
    return namen;
}

// Returns a marker for an absent part, so a field sent empty ("") can be told from one not sent.
// If a name occurs more than once, the first part counts.
QString feldWert(const FakeServer::Anfrage &a, const QString &name)
{
    const QList<FakeServer::Teil> teile = a.teileNamens(name);
    return teile.isEmpty() ? QStringLiteral("<fehlt>") : QString::fromUtf8(teile.constFirst().daten);
}

} // namespace

class PruefungenKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArtikelUmgebung> m_u;
    // Belongs to the test object rather than to one test, so chosen files stay on disk until the
    // whole run ends.
    QTemporaryDir m_ordner;

    // The article has to be shown before its tab can be picked. The cast gives null if the tab
    // holds another kind of widget.
    PruefungenKarte *zeigeKarte(const QByteArray &voll)
    {
        m_u->zeigeArtikel(voll);
        return qobject_cast<PruefungenKarte *>(m_u->waehleReiter(QStringLiteral("pruefungen")));
    }

    // Writes a small file and returns its path for the picker. The file is closed on return, so
    // its content is complete before the upload reads it; the same name overwrites the earlier
    // file.
    QString datei(const QString &name)
    {
        const QString pfad = m_ordner.filePath(name);
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 Protokoll");
        return pfad;
    }

private Q_SLOTS:
    // Runs before every test and every data row. If the login fails, Qt Test skips the test
    // function itself.
    void init()
    {
        m_u = std::make_unique<ArtikelUmgebung>();
        QVERIFY(m_u->meldeAn(artikelNutzer));
    }
    void cleanup() { m_u.reset(); }

    // The overdue count comes before the one due soon, and a count of zero gets no mark:
    // {"faellig":2,"ueberfaellig":0} shows a single text.
    void kopfMarken_data()
    {
        QTest::addColumn<QByteArray>("stand");
        QTest::addColumn<QStringList>("marken");
        QTest::newRow("nur fällig") << QByteArray(R"({"faellig":2,"ueberfaellig":0})") << QStringList{"2 in den nächsten 30 Tagen fällig"};
        QTest::newRow("beides") << QByteArray(R"({"faellig":1,"ueberfaellig":3})")
                                << QStringList{"3 überfällig", "1 in den nächsten 30 Tagen fällig"};
        QTest::newRow("nichts") << QByteArray(R"({"gesamt":4})") << QStringList{};
    }
    void kopfMarken()
    {
        QFETCH(QByteArray, stand);
        QFETCH(QStringList, marken);
        auto *karte = zeigeKarte(mitPruefungen(arten + R"(,"pruef_stand":)" + stand));
        QWidget *kopf = finde(QStringLiteral("pruef-stand"), karte);
        // A missing header counts as an empty list, which is what the row without any due counts
        // expects.
        QCOMPARE(kopf ? sichtbareTexte(kopf) : QStringList(), marken);
        if (kopf) {
            QStringList kinds;
            for (ArtMarke *m : kopf->findChildren<ArtMarke *>())
                kinds << m->art();
            QCOMPARE(kinds.constLast(), marken.constLast().contains(QStringLiteral("fällig")) ? "warn" : "err");
        }
    }

    // The card works out the due state from the date alone. With today at 2026-03-02, 2026-03-01
    // is overdue, 2026-03-31 is 29 days ahead and shown as due, and 2026-04-02 is 31 days ahead
    // and shown only as the next date.
    void zeilen()
    {
        auto *karte = zeigeKarte(mitPruefungen(
            arten + R"(,"pruefungen":[)"
                    R"({"id":31,"pruefart":"DGUV V3","ergebnis":"bestanden","regelwerk":"DIN VDE 0701","geprueft_am":"2025-02-20","pruefer":"Prüfdienst","unit_id":1,"pruefling":"EWDX-1","naechste_pruefung":"2026-03-01","hat_datei":1,"dateiname":"Protokoll.pdf","seite":2},)"
                    R"({"id":32,"pruefart":"Sicht","geprueft_am":"2025-03-10","ergebnis":"mangel","ergebnis_text":"bestanden mit Mangel","pruefling_nr":"P-7","naechste_pruefung":"2026-03-31","notiz":"Kabel neu"},)"
                    R"({"id":33,"pruefart":"DGUV V3","geprueft_am":"2024-01-10","ergebnis":"durchgefallen","naechste_pruefung":"2026-04-02","hat_datei":1}])"));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("nachweis-zeile-31"), karte)),
                 QStringList({"EWDX-1", "DGUV V3", "DIN VDE 0701", "20.02.2025", "Prüfdienst", "bestanden", "überfällig seit 01.03.2026",
                              "Protokoll.pdf", "S. 2"}));
        // Without a device name the typed number stands in for it, and ergebnis_text is shown in
        // place of the plain result.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("nachweis-zeile-32"), karte)),
                 QStringList({"P-7", "Sicht", "10.03.2025", "bestanden mit Mangel", "fällig 31.03.2026", "Kabel neu"}));
        // With neither device name nor number the row shows a dash and says that the device was
        // removed. A file without a name is labelled "Nachweis".
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("nachweis-zeile-33"), karte)),
                 QStringList({"–", "Gerät entfernt", "DGUV V3", "10.01.2024", "durchgefallen", "nächste 02.04.2026", "Nachweis"}));
        QStringList kinds;
        for (const char *id : {"31", "32", "33"}) {
            for (ArtMarke *m : finde(QStringLiteral("nachweis-zeile-") + QLatin1String(id), karte)->findChildren<ArtMarke *>())
                kinds << m->art();
        }
        // Rows 31 and 32 give two marks each, one for the result and one for the due date. Row 33
        // gives only "err", since a next date beyond the 30 days carries no mark.
        QCOMPARE(kinds, QStringList({"ok", "err", "warn", "warn", "err"}));
        // Row 32 has no hat_datei, so there is nothing to open.
        QVERIFY(!finde(QStringLiteral("nachweis-32"), karte));
    }

    // The record has no dateiname, so the local file name is built from the record's id. Without
    // the right to inspect, the remove button and the entry form are both absent.
    void nachweisOhneNamenOeffnen()
    {
        m_u->server.route("GET", "/api/v1/material/7/pruefung/33/nachweis", Antwort::daten("%PDF-1.4 N", "application/pdf"));
        auto *karte = zeigeKarte(mitPruefungen(R"("pruefungen":[{"id":33,"hat_datei":1}])", {}, R"({"bearbeiten":0})"));
        // Opening needs no right.
        klicke(finde(QStringLiteral("nachweis-33"), karte));
        QVERIFY(warteBis([&] { return !m_u->oeffner.geoeffnet.isEmpty(); }));
        QVERIFY(m_u->oeffner.geoeffnet.constFirst().toLocalFile().endsWith(QStringLiteral("-nachweis-33.pdf")));
        QVERIFY(!finde(QStringLiteral("nachweis-entfernen-33"), karte));
        QVERIFY(!finde(QStringLiteral("pruef-eintrag"), karte));
    }

    // Without inspection kinds nothing can be entered, so a sentence replaces the button. Existing
    // records can still be removed.
    void keinePruefartNurDerSatz()
    {
        auto *karte = zeigeKarte(mitPruefungen(R"("pruefungen":[{"id":31}])"));
        QVERIFY(finde(QStringLiteral("keine-pruefart"), karte));
        QVERIFY(!finde(QStringLiteral("pruefung-eintragen"), karte));
        QVERIFY(finde(QStringLiteral("nachweis-entfernen-31"), karte));
    }

    void leerMitHinweis()
    {
        auto *karte = zeigeKarte(mitPruefungen(arten));
        const QStringList texte = sichtbareTexte(karte);
        QVERIFY(texte.contains("Noch kein Prüfnachweis hinterlegt."));
        QVERIFY(texte.join(u'|').contains(QStringLiteral("Hierher gehört, was eine Prüfung belegt")));
        QVERIFY(!finde(QStringLiteral("keine-pruefart"), karte));
    }

    // The device list appears only for a serialized article with at least one device not retired.
    // Otherwise it is absent altogether, even without its "no single device" entry.
    void geraeteListe_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<QByteArray>("geraete");
        QTest::addColumn<QStringList>("eintraege");
        QTest::newRow("Mengenartikel") << QByteArray() << QByteArray(R"([{"id":1,"serial":"A"}])") << QStringList{};
        QTest::newRow("alle ausgemustert") << QByteArray(R"("kind":"serialized")")
                                           << QByteArray(R"([{"id":1,"serial":"A","status":"ausgemustert"}])") << QStringList{};
        // B is retired and left out, while the defective C stays selectable. The inventory number
        // is added only where there is one: "A · I-1" but "C".
        QTest::newRow("gemischt") << QByteArray(R"("kind":"serialized")")
                                  << QByteArray(R"([{"id":1,"serial":"A","inventory_no":"I-1"},{"id":2,"serial":"B","status":"ausgemustert"},{"id":3,"serial":"C","status":"defekt"}])")
                                  << QStringList{"– kein einzelnes Gerät –", "A · I-1", "C"};
    }
    void geraeteListe()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(QByteArray, geraete);
        QFETCH(QStringList, eintraege);
        auto *karte = zeigeKarte(mitPruefungen(arten + R"(,"einzelgeraete":)" + geraete, artikel));
        auto *feld = finde<AuswahlFeld>(QStringLiteral("prueflingsgeraet"), karte);
        QStringList gezeigt;
        // The check for feld turns an absent list into an empty result instead of reading through
        // a null pointer.
        for (int i = 0; feld && i < feld->box()->count(); ++i)
            gezeigt << feld->box()->itemText(i);
        QCOMPARE(gezeigt, eintraege);
    }

    // Walks one complete entry from the filled form to the reset after success, and pins the order
    // of the posted parts.
    void eintragenInDerReihenfolge()
    {
        m_u->server.route("POST", "/api/v1/material/7/pruefung",
                          Antwort::json(mitPruefungen(arten + R"(,"meldung":"Prüfung eingetragen.")", R"("kind":"serialized")")));
        auto *karte = zeigeKarte(mitPruefungen(arten + R"(,"einzelgeraete":[{"id":4,"serial":"A"}])", R"("kind":"serialized")"));
        // The inspector is already filled in before anything is typed, and is sent below without
        // being touched.
        QCOMPARE(finde<Feld>(QStringLiteral("pruefer"), karte)->text(), "Katrin Berg");
        waehle(karte, QStringLiteral("pruefart"), QStringLiteral("Sichtprüfung"));
        waehle(karte, QStringLiteral("prueflingsgeraet"), QStringLiteral("A"));
        waehle(karte, QStringLiteral("pruefergebnis"), QStringLiteral("bestanden mit Mangel"));
        // The spaces around the typed values are deliberate: " P-9 " must arrive as "P-9" and " 3"
        // as "3".
        tippeIn(karte, QStringLiteral("prueflingsnummer"), QStringLiteral(" P-9 "));
        tippeIn(karte, QStringLiteral("pruef-seite"), QStringLiteral(" 3"));
        tippeIn(karte, QStringLiteral("pruef-notiz"), QStringLiteral(" Stecker getauscht "));
        waehleTag(finde(QStringLiteral("geprueft-am"), karte), QDate(2026, 2, 27));
        waehleTag(finde(QStringLiteral("naechste-pruefung"), karte), QDate(2027, 2, 27));
        // The picker takes its answer from this queue, so it has to be filled before the click.
        m_u->waehler.antworten << QStringList{datei(QStringLiteral("Protokoll März.pdf"))};
        klicke(finde(QStringLiteral("pruefnachweis-waehlen"), karte));
        QVERIFY(warteBis([&] { return finde<Knopf>(QStringLiteral("pruefnachweis-waehlen"), karte)->text() == u"Protokoll März.pdf"; }));
        QCOMPARE(m_u->waehler.gefragt.constLast(), "Prüfprotokoll|pdf,jpg,jpeg,png,webp,heic");

        klicke(finde(QStringLiteral("pruefung-eintragen"), karte));
        // The server records the request before the card has handled the reply, so both the
        // arrival and the end of the running state are awaited.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/pruefung")) == 1 && !karte->laeuft(); }));
        const FakeServer::Anfrage a = m_u->anfragenNach(QStringLiteral("/api/v1/material/7/pruefung")).constFirst();
        // Compares names and order exactly, with the file as the last part.
        QCOMPARE(teilNamen(a), QStringList({"pruefart_id", "geprueft_am", "unit_id", "pruefling_nr", "ergebnis", "pruefer",
                                           "naechste_pruefung", "seite", "notiz", "datei"}));
        // Lists send keys, not the texts shown: "Sichtprüfung" goes out as 2, device A as 4 and
        // "bestanden mit Mangel" as "mangel".
        QCOMPARE(feldWert(a, "pruefart_id"), "2");
        QCOMPARE(feldWert(a, "geprueft_am"), "2026-02-27");
        QCOMPARE(feldWert(a, "unit_id"), "4");
        QCOMPARE(feldWert(a, "pruefling_nr"), "P-9");
        QCOMPARE(feldWert(a, "ergebnis"), "mangel");
        QCOMPARE(feldWert(a, "pruefer"), "Katrin Berg");
        QCOMPARE(feldWert(a, "naechste_pruefung"), "2027-02-27");
        QCOMPARE(feldWert(a, "seite"), "3");
        QCOMPARE(feldWert(a, "notiz"), "Stecker getauscht");
        QCOMPARE(a.teileNamens("datei").constFirst().daten, "%PDF-1.4 Protokoll");
        // One inspection entered once, also when the press is repeated after no answer.
        QVERIFY(a.hatHeader("Idempotency-Key"));

        QVERIFY(warteBis([] { return meldung() == u"Prüfung eingetragen."; }));
        // Kind, date, result and inspector stay for the next one; the rest starts afresh.
        PruefEintrag *eintrag = karte->eintrag();
        QCOMPARE(eintrag->art(), 2);
        QCOMPARE(eintrag->datum().value_or(QString()), "2026-02-27");
        QCOMPARE(eintrag->eintrag().ergebnis, "mangel");
        QCOMPARE(eintrag->eintrag().pruefer, "Katrin Berg");
        QVERIFY(!eintrag->eintrag().unitId);
        QVERIFY(!eintrag->eintrag().datei);
        QCOMPARE(eintrag->eintrag().naechstePruefung, "");
        QCOMPARE(eintrag->eintrag().prueflingNr, "");
        QCOMPARE(eintrag->eintrag().seite, "");
        QCOMPARE(eintrag->eintrag().notiz, "");
        // The label returns to its prompt together with the dropped file, so the next entry starts
        // without a proof.
        QCOMPARE(finde<Knopf>(QStringLiteral("pruefnachweis-waehlen"), karte)->text(), "Nachweis wählen …");
    }

    // Covers an entry left almost at its defaults: first kind, today, passed, no device and no
    // file.
    void leereDatenOhneDatei()
    {
        m_u->server.route("POST", "/api/v1/material/7/pruefung", Antwort::json(mitPruefungen(arten)));
        auto *karte = zeigeKarte(mitPruefungen(arten));
        // Clearing "Geprüft am" brings today back; clearing "Nächste Prüfung" leaves it to the server.
        klicke(finde(QStringLiteral("datum-entfernen"), finde(QStringLiteral("geprueft-am"), karte)));
        QCOMPARE(finde<DatumFeld>(QStringLiteral("geprueft-am"), karte)->wert().value_or(QString()), "2026-03-02");
        // A day is chosen first so that there is something to clear.
        waehleTag(finde(QStringLiteral("naechste-pruefung"), karte), QDate(2027, 1, 5));
        klicke(finde(QStringLiteral("datum-entfernen"), finde(QStringLiteral("naechste-pruefung"), karte)));
        QCOMPARE(finde<DatumFeld>(QStringLiteral("naechste-pruefung"), karte)->anzeige(), "aus dem Intervall");
        klicke(finde(QStringLiteral("pruefung-eintragen"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/pruefung")) == 1; }));
        const FakeServer::Anfrage a = m_u->anfragenNach(QStringLiteral("/api/v1/material/7/pruefung")).constFirst();
        // The file part is left out entirely, whereas the empty device and next date below are
        // still sent as empty fields; feldWert would return its marker if they were absent.
        QVERIFY(!teilNamen(a).contains("datei"));
        QCOMPARE(feldWert(a, "pruefart_id"), "1");
        QCOMPARE(feldWert(a, "geprueft_am"), "2026-03-02");
        QCOMPARE(feldWert(a, "unit_id"), "");
        QCOMPARE(feldWert(a, "naechste_pruefung"), "");
        QCOMPARE(feldWert(a, "ergebnis"), "bestanden");
    }

    // An inspection entered with the default date is sent as done today where the user is, not
    // on the UTC date.
    void eingetragenAmOrtstag_data() { ortsTageZeilen(); }
    void eingetragenAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Needs a name and must live to the end of the test, as the zone has to hold while the
        // card is built and while the entry is sent.
        const Zeitzone ort(zone.constData());
        // Zone and clock are set before the card is shown, because the date field already holds
        // its default day when it is first read.
        m_u->uhr.stelleAuf(jetzt);
        m_u->server.route("POST", "/api/v1/material/7/pruefung", Antwort::json(mitPruefungen(arten)));
        auto *karte = zeigeKarte(mitPruefungen(arten));
        QCOMPARE(finde<DatumFeld>(QStringLiteral("geprueft-am"), karte)->wert().value_or(QString()), heute.toString(Qt::ISODate));
        klicke(finde(QStringLiteral("pruefung-eintragen"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/pruefung")) == 1; }));
        const FakeServer::Anfrage a = m_u->anfragenNach(QStringLiteral("/api/v1/material/7/pruefung")).constFirst();
        QCOMPARE(feldWert(a, "geprueft_am"), heute.toString(Qt::ISODate));
    }

    // A refused entry shows the server's sentence and leaves the form as it was, so the user can
    // correct it and send again.
    void abgelehntBehaeltAlles()
    {
        m_u->server.route("POST", "/api/v1/material/7/pruefung",
                          Antwort::fehler(422, QStringLiteral("validation"), {"Das Datum liegt in der Zukunft."}));
        auto *karte = zeigeKarte(mitPruefungen(arten));
        tippeIn(karte, QStringLiteral("pruef-notiz"), QStringLiteral("Notiz"));
        m_u->waehler.antworten << QStringList{datei(QStringLiteral("p.pdf"))};
        klicke(finde(QStringLiteral("pruefnachweis-waehlen"), karte));
        QVERIFY(warteBis([&] { return karte->eintrag()->eintrag().datei.has_value(); }));
        // A cancelled choice keeps the file.
        klicke(finde(QStringLiteral("pruefnachweis-waehlen"), karte));
        // No second answer was queued, so this click counts as a cancel. A cancel changes nothing
        // that warteBis could wait for.
        KatalogUmgebung::ruhe();
        QVERIFY(karte->eintrag()->eintrag().datei.has_value());
        klicke(finde(QStringLiteral("pruefung-eintragen"), karte));
        QVERIFY(warteBis([] { return meldung() == u"Das Datum liegt in der Zukunft."; }));
        QVERIFY(warteBis([&] { return !karte->laeuft(); }));
        QCOMPARE(karte->eintrag()->eintrag().notiz, "Notiz");
        QVERIFY(karte->eintrag()->eintrag().datei.has_value());
    }

    // The inspector is prefilled once only: a name the user has cleared must not come back when
    // the article is reloaded.
    void prueferNurEinmal()
    {
        auto *karte = zeigeKarte(mitPruefungen(arten));
        tippeIn(karte, QStringLiteral("pruefer"), QString());
        QCOMPARE(finde<Feld>(QStringLiteral("pruefer"), karte)->text(), "");
        m_u->dient(mitPruefungen(arten + R"(,"pruefungen":[{"id":1}])"));
        technikNeuLaden(m_u->container);
        // The new row proves that the reloaded data has reached the card. Checking the field
        // earlier would pass even if the reload filled it again.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("nachweis-zeile-1"), karte) != nullptr; }));
        QCOMPARE(finde<Feld>(QStringLiteral("pruefer"), karte)->text(), "");
    }

    // The question is open as soon as the click returns, and the removal is posted after it is
    // answered with yes.
    void entfernenFragtZuerst()
    {
        m_u->server.route("POST", "/api/v1/material/7/pruefung/31/weg", Antwort::json(mitPruefungen(arten)));
        auto *karte = zeigeKarte(mitPruefungen(arten + R"(,"pruefungen":[{"id":31}])"));
        klicke(finde(QStringLiteral("nachweis-entfernen-31"), karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(), "Diesen Prüfnachweis wirklich entfernen?");
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/pruefung/31/weg")) == 1; }));
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it for the test to link.
QUORVEL_TEST(PruefungenKarteTest)
#include "test_pruefungen_karte.moc"
