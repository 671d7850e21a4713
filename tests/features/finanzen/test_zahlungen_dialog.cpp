/*
 * Checks the dialog that lists the payments of one invoice and lets a user detach a payment again.
 * The tests register a history for item 2, open the dialog through the button in the items list
 * and then read its rows by object name. Covered are the fallbacks for texts and sources, the look
 * of a settled rest, the detaching with its question and reload, the view without the right, and a
 * history that cannot be read. One test also lets a refresh pass while the dialog is open and
 * counts the widgets it creates.
 */
#include "core/ui/dialog.h"
#include "core/ui/farben.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "support/frage.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "finanzentest.h"

#include <QDialog>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The values are chosen to force fallbacks. Payment 9 was valued in 2024 but entered in 2026, so a
// mix-up of the two dates shows. Payment 10 has a blank purpose and a note, payment 11 has
// neither. The rests do not follow from the amounts, as 1090 less 1000 would be 90: 0.003 stands
// for settled despite a rounding remainder, and 0.01 for one cent still open.
const QByteArray verlaufJson = ausHochkomma(
    "{'rechnung':{'nummer':'RE-2','datum':'2026-02-01','faellig':'2026-03-01','brutto':1190,'gezahlt':1100,'offen':90},"
    "'zahlungen':["
    "{'id':9,'betrag':100,'wertstellung':'2024-03-05','rest_danach':1090,'zweck':'RE-2 Anzahlung','quelle':'mt940',"
    "'eingetragen_am':'2026-03-05','eingetragen_von':'Anna Berg'},"
    "{'id':10,'betrag':1000,'wertstellung':'2026-03-06','rest_danach':0.003,'zweck':'  ','notiz':'Bar','quelle':'bar',"
    "'eingetragen_am':'2026-03-06'},"
    "{'id':11,'betrag':0,'wertstellung':'2026-03-07','rest_danach':0.01,'quelle':'camt','eingetragen_am':'2026-03-07'}],"
    "'quellen':{'camt':'camt.053'}}");

// Goes the user's way through the items list, so the history route must be registered before the
// call. Returns null when the button never appears, which callers check before using the dialog.
QDialog *oeffneDialog(FinanzUmgebung &u)
{
    auto *seite = u.zeigeBereich();
    if (!warteBis([&] { return finde(QStringLiteral("posten-zahlungen-2"), seite) != nullptr; }))
        return nullptr;
    klicke(finde(QStringLiteral("posten-zahlungen-2"), seite));
    QDialog *dialog = findeDialog(QStringLiteral("zahlungen-dialog"));
    // Loading can end in two ways, with the sum row or with the offer to try again. Waiting for
    // either lets the failing history in zahlungOhneId use this helper too.
    if (dialog)
        warteBis([&] { return finde(QStringLiteral("verlauf-summe"), dialog) || texteIn(dialog).contains(u"Erneut versuchen"); });
    return dialog;
}

// Looks for the row first and for the part inside it, because the part names repeat in every row
// and a search from the dialog could hit the wrong one.
QString textIn(QWidget *wurzel, const QString &zeile, const QString &teil)
{
    QWidget *z = finde(zeile, wurzel);
    QWidget *t = z ? finde(teil, z) : nullptr;
    return t ? angezeigterText(t) : QStringLiteral("(fehlt)");
}

} // namespace

class ZahlungenDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verlauf()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("GET", "/api/v1/finanzen/posten/2/zahlungen", Antwort::json(verlaufJson));
        QDialog *dialog = oeffneDialog(u);
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), "Zahlungen zu RE-2");
        // The invoice heads the history as a row of its own and shows its due date in the place
        // where payments show their source.
        QCOMPARE(textIn(dialog, QStringLiteral("verlauf-rechnung"), QStringLiteral("verlauf-quelle")), "fällig 01.03.2026");
        QCOMPARE(textIn(dialog, QStringLiteral("verlauf-rechnung"), QStringLiteral("verlauf-text")), "Rechnungsbetrag");
        // The reply's table of source names holds just camt. For mt940 and bar the dialog has to
        // find a label without it.
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-9"), QStringLiteral("verlauf-quelle")), "MT940");
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-10"), QStringLiteral("verlauf-quelle")), "bar");
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-11"), QStringLiteral("verlauf-quelle")), "camt.053");
        // A purpose of nothing but spaces counts as empty, so the note takes its place; with no
        // note either, a dash is shown.
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-10"), QStringLiteral("verlauf-text")), "Bar");
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-11"), QStringLiteral("verlauf-text")), "–");
        // This is the date of entry, 2026, not the value date of 2024. The name is added only when
        // the server sends one, as the next check shows.
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-9"), QStringLiteral("verlauf-zweite")), "eingetragen 05.03.2026 von Anna Berg");
        QCOMPARE(textIn(dialog, QStringLiteral("zahlung-10"), QStringLiteral("verlauf-zweite")), "eingetragen 06.03.2026");
        // Settled after a payment: the rest in the primary colour and semi-bold.
        auto *rest = finde<QLabel>(QStringLiteral("verlauf-rest"), finde(QStringLiteral("zahlung-10"), dialog));
        // A rest of 0.003 is less than a cent and counts as settled, while 0.01 below keeps the
        // normal text colour. The limit therefore lies between the two.
        QCOMPARE(rest->palette().color(QPalette::WindowText).rgba(), farbe::primaer);
        QCOMPARE(rest->font().weight(), QFont::DemiBold);
        auto *offen = finde<QLabel>(QStringLiteral("verlauf-rest"), finde(QStringLiteral("zahlung-11"), dialog));
        QCOMPARE(offen->palette().color(QPalette::WindowText).rgba(), farbe::text);
        QVERIFY(texteIn(dialog).contains(u"steht offen"));
        SeitenUmgebung::ruhe(200);
        // The history keeps its 720 px also on a screen of 800 (Qt's cap of a window at two
        // thirds of the screen does not squeeze it).
        QCOMPARE(dialog->findChild<DialogRollbereich *>()->width(), 720);
        speichereBild(dialog, QStringLiteral("zahlungen-dialog"));
        klicke(finde(QStringLiteral("zahlungen-schliessen"), dialog));
        // Closing is checked by the dialog no longer being found, and that is waited for since it
        // need not happen within the click.
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("zahlungen-dialog")); }));
    }

    // A tick that brings the same history and items makes no widget in the open dialog.
    void tickBautNichts()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("GET", "/api/v1/finanzen/posten/2/zahlungen", Antwort::json(verlaufJson));
        QDialog *dialog = oeffneDialog(u);
        QVERIFY(dialog);
        // Both sources of the dialog must have finished, the history and the items list; either
        // one arriving late could still build widgets.
        const auto geladen = [&] {
            return !u.container.read(zahlungsVerlaufProvider(2)).isLoading() && !u.container.read(postenListeProvider).isLoading();
        };
        QVERIFY(warteBis(geladen));
        SeitenUmgebung::ruhe();
        // The counter is made after loading and a pause, so the widgets of the first build are not
        // counted against the refresh.
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000,
                             {QStringLiteral("/api/v1/finanzen/posten/2/zahlungen"), QStringLiteral("/api/v1/finanzen/posten")},
                             geladen));
        // On failure the names of the new widgets are printed, which points to the part that was
        // rebuilt.
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
        klicke(finde(QStringLiteral("zahlungen-schliessen"), dialog));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("zahlungen-dialog")); }));
    }

    // The reply and the message are used by the first two rows alone; when the question is
    // declined the test ends before either matters.
    void loesen_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("gelöst") << true << QByteArray("{\"ok\":true}") << "Zahlung gelöst.";
        // Mended: the server's "no" is not reported as success.
        QTest::newRow("nicht gelöst") << true << QByteArray("{\"ok\":false}") << "Die Zahlung liess sich nicht lösen.";
        QTest::newRow("abgelehnt") << false << QByteArray() << QString();
    }
    void loesen()
    {
        QFETCH(bool, ja);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("GET", "/api/v1/finanzen/posten/2/zahlungen", Antwort::json(verlaufJson));
        u.server.route("POST", "/api/v1/finanzen/zahlung/9/weg", Antwort::json(antwort));
        QDialog *dialog = oeffneDialog(u);
        QVERIFY(dialog);
        // Taken before the click, so that the last check can tell a reload from the load that
        // opened the dialog.
        const int vorher = u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten/2/zahlungen"));
        klicke(finde(QStringLiteral("zahlung-loesen-9"), dialog));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        // The question names the value date, 05.03.2024, and not the day the payment was entered.
        QCOMPARE(frage(), "Zahlung lösen|Die Zahlung über 100,00 € vom 05.03.2024 wieder lösen? Die Rechnung steht danach "
                          "wieder offen.");
        antworte(ja);
        // Declining must send nothing. The pause leaves time for a request to show up before the
        // count is read.
        if (!ja) {
            SeitenUmgebung::ruhe();
            QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/zahlung/9/weg")), 0);
            return;
        }
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/zahlung/9/weg")), 1);
        // Unlike creating dunning documents, this request goes out without the key.
        QVERIFY(!u.letzteNach(QStringLiteral("/api/v1/finanzen/zahlung/9/weg")).hatHeader("Idempotency-Key"));
        // The history is loaded again after a refusal as well, since both data rows with "ja"
        // reach this line.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten/2/zahlungen")) > vorher; }));
    }

    void ohneRechtOhneLoesen()
    {
        FinanzUmgebung u(finanzLeser);
        QVERIFY(u.ok);
        u.server.route("GET", "/api/v1/finanzen/posten/2/zahlungen", Antwort::json(verlaufJson));
        QDialog *dialog = oeffneDialog(u);
        QVERIFY(dialog);
        // The row has to be there first; otherwise the absent button below would prove nothing.
        QVERIFY(finde(QStringLiteral("zahlung-9"), dialog));
        QVERIFY(!finde(QStringLiteral("zahlung-loesen-9"), dialog));
    }

    // One payment without an id makes the whole history unreadable, not just its own row. Such a
    // payment could not be addressed for detaching, as the id is part of that request's path.
    void zahlungOhneId()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("GET", "/api/v1/finanzen/posten/2/zahlungen",
                       Antwort::json(ausHochkomma("{'rechnung':{'nummer':'RE-2'},'zahlungen':[{'betrag':5}]}")));
        QDialog *dialog = oeffneDialog(u);
        QVERIFY(dialog);
        QVERIFY(texteIn(dialog).contains(u"Die Zahlungen konnten nicht geladen werden."));
        QVERIFY(texteIn(dialog).contains(u"Erneut versuchen"));
        // The reply does contain the number RE-2, but nothing of a rejected history is used, so
        // the title ends without it.
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), "Zahlungen zu");
    }
};

QUORVEL_TEST(ZahlungenDialogTest)

#include "test_zahlungen_dialog.moc"
