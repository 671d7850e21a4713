/*
 * Checks the dialog that asks what to do about firms already asked for a position. The static text
 * helpers _angaben and _aenderung are tested directly with parsed JSON, so those cases need no
 * window. The remaining tests start zeige as a running task, find the dialog by object name while
 * the task is pending, click or press keys, and then await the task's result. That result is a map
 * from firm rid to the chosen action, or no value after cancelling.
 */
#include "core/ui/flaechenmarken.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/marke.h"
#include "core/ui/optionspunkt.h"
#include "features/kosten/presentation/rueckfrage_dialog.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Wahl = QMap<qint64, QString>;

// One firm already asked, read as the server sends it.
SchonGefragt rueckGefragt(const char *json)
{
    // The literals use single quotes to stay readable in C++, so they must pass through
    // ausHochkomma before the JSON parser sees them.
    return SchonGefragt::fromJson(JsonWert::ausJson(ausHochkomma(json)).toMap());
}

// The two firms differ on purpose: firm 5 has an earlier request for 2 pieces, firm 6 has none.
// With the new quantity of 3, firm 5 gets a change note from 2 to 3, while firm 6 shows the
// placeholders for missing data.
Rueckfrage rueckZweiFirmen(const QString &hinweis = {})
{
    Rueckfrage frage;
    frage.title = QStringLiteral("Truss");
    frage.quantity = 3;
    frage.hinweis = hinweis;
    frage.schon = {rueckGefragt("{'rid':5,'firma':'Licht & Ton GmbH','dazu':true,'anfrage':{'id':5,'title':'Truss',"
                                "'quantity':2,'recipients':'info@x.de','requested_at':'2026-03-02','reminded_at':'2026-03-05'}}"),
                   rueckGefragt("{'rid':6,'firma':'Rigging Nord'}")};
    return frage;
}

// A window that opens the dialog.
struct RueckFenster
{
    RueckFenster()
    {
        // The window must be shown and exposed before a dialog opens over it, because the tests
        // send real mouse and key events.
        fenster.resize(900, 700);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    }
    QWidget fenster;
};

} // namespace

class KostenRueckfrageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Recipient and reminder are optional and drop out together with their separator; the date
    // asked stays and becomes a dash when missing.
    void angaben_data()
    {
        QTest::addColumn<QByteArray>("firma");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("mit allem") << QByteArray("{'rid':5,'anfrage':{'id':5,'title':'Truss','quantity':2,'recipients':'info@x.de',"
                                                 "'requested_at':'2026-03-02','reminded_at':'2026-03-05'}}")
                                   << "2 × Truss · gefragt 02.03.2026 · an info@x.de · erinnert 05.03.2026";
        QTest::newRow("nur gefragt") << QByteArray("{'rid':5,'anfrage':{'id':5,'title':'Truss','quantity':2,"
                                                   "'requested_at':'2026-03-02'}}")
                                     << "2 × Truss · gefragt 02.03.2026";
        // Without an earlier request the quantity reads 0 and the title is empty, which leaves two
        // spaces in a row before the separator.
        QTest::newRow("ohne frühere Anfrage") << QByteArray("{'rid':5}") << "0 ×  · gefragt –";
    }
    void angaben()
    {
        QFETCH(QByteArray, firma);
        QFETCH(QString, zeile);
        QCOMPARE(RueckfrageDialog::_angaben(rueckGefragt(firma.constData())), zeile);
    }

    // The note needs a quantity that differs from the earlier 2, is not 0, and comes with a title
    // that is not blank. A title of two spaces counts as blank, so even 3 against 2 then gives no
    // note.
    void aenderung_data()
    {
        QTest::addColumn<qint64>("menge");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("neue Menge") << qint64(3) << "Truss"
                                    << "Neu eingetragen ist 3 × Truss statt 2 × Truss. Beim Schicken wird die Anfrage darauf geändert.";
        QTest::newRow("gleich") << qint64(2) << "Truss" << "";
        QTest::newRow("Menge 0") << qint64(0) << "Truss" << "";
        QTest::newRow("leerer Titel") << qint64(3) << "  " << "";
    }
    void aenderung()
    {
        QFETCH(qint64, menge);
        QFETCH(QString, titel);
        QFETCH(QString, hinweis);
        Rueckfrage frage;
        frage.quantity = menge;
        frage.title = titel;
        const SchonGefragt firma = rueckGefragt("{'rid':5,'anfrage':{'id':5,'title':'Truss','quantity':2}}");
        // value_or turns "no note" into an empty string, so the rows expecting "" cover the case
        // without a value.
        QCOMPARE(RueckfrageDialog::_aenderung(frage, firma).value_or(QString()), hinweis);
        // Without an earlier request the old wording is "0 × ".
        if (menge == 3 && titel == u"Truss")
            QCOMPARE(*RueckfrageDialog::_aenderung(frage, rueckGefragt("{'rid':6}")),
                     "Neu eingetragen ist 3 × Truss statt 0 × . Beim Schicken wird die Anfrage darauf geändert.");
    }

    void inhalt_data()
    {
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("mit Hinweis") << "Schon bei zwei Firmen angefragt.";
        QTest::newRow("ohne Hinweis") << "";
    }
    // Walks through the whole dialog once with the hint and once without, then submits without
    // touching a choice to see the defaults.
    void inhalt()
    {
        QFETCH(QString, hinweis);
        RueckFenster f;
        // The task stays pending while the dialog is open; lauf is kept so that the result can be
        // awaited after the click on submit.
        auto lauf = starte(RueckfrageDialog::zeige(&f.fenster, rueckZweiFirmen(hinweis)));
        QDialog *dialog = findeDialog(QStringLiteral("rueckfrage"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), dialog)), "Diese Firmen sind zu der Position schon gefragt");
        auto *kasten = finde<Hinweiskasten>(QStringLiteral("rueckfrage-hinweis"), dialog);
        // The hint box must not exist at all when the hint is empty, so the lookup itself is
        // compared and the box is read only when found.
        QCOMPARE(kasten != nullptr, !hinweis.isEmpty());
        if (kasten) {
            QCOMPARE(kasten->text(), hinweis);
            QCOMPARE(int(kasten->art()), int(MarkenArt::ok));
        }
        QCOMPARE(angezeigterText(finde(QStringLiteral("rueckfrage-5-firma"), dialog)), "Licht & Ton GmbH");
        auto *marke = finde<KleineMarke>(QStringLiteral("rueckfrage-5-dazu"), dialog);
        QVERIFY(marke);
        QCOMPARE(marke->text(), "läuft noch zu dieser Position");
        QCOMPARE(int(marke->art()), int(MarkenArt::neutral));
        // Firm 6 comes without the 'dazu' flag, so it must not get the badge that firm 5 shows.
        QVERIFY(!finde(QStringLiteral("rueckfrage-6-dazu"), dialog));
        QCOMPARE(angezeigterText(finde(QStringLiteral("rueckfrage-5-aenderung"), dialog)),
                 "Neu eingetragen ist 3 × Truss statt 2 × Truss. Beim Schicken wird die Anfrage darauf geändert.");
        QCOMPARE(angezeigterText(finde(QStringLiteral("rueckfrage-6-angaben"), dialog)), "0 ×  · gefragt –");
        // The picture is taken in the row with the hint, after the dialog has grown to its size
        // hint; earlier it could show cut-off content.
        if (!hinweis.isEmpty()) {
            QVERIFY(warteBis([&] { return dialog->height() >= dialog->sizeHint().height(); }));
            speichereBild(dialog, QStringLiteral("kosten-rueckfrage"));
        }
        // A click beside it does not close it.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), &f.fenster), Qt::LeftButton, {}, QPoint(5, 5));
        // Gives a wrongly triggered close time to take effect; checking visibility straight after
        // the click could pass too early.
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
        klicke(finde(QStringLiteral("rueckfrage-absenden"), dialog));
        // Firms left alone are still in the result with "nichts", so the caller finds an entry for
        // both rids.
        QCOMPARE(warteAuf(lauf), std::optional<Wahl>(Wahl{{5, QStringLiteral("nichts")}, {6, QStringLiteral("nichts")}}));
    }

    // Each click is written as rid and choice, for example "5-korrektur", and is appended to
    // "rueckfrage-" to form the object name.
    void wahl_data()
    {
        QTest::addColumn<QStringList>("klicks");
        QTest::addColumn<bool>("absenden");
        QTest::addColumn<Wahl>("ergebnis");
        QTest::newRow("zwei Wahlen") << QStringList{"5-korrektur", "6-erneut"} << true
                                     << Wahl{{5, QStringLiteral("korrektur")}, {6, QStringLiteral("erneut")}};
        QTest::newRow("zurück auf nichts") << QStringList{"5-erneut", "5-nichts"} << true
                                           << Wahl{{5, QStringLiteral("nichts")}, {6, QStringLiteral("nichts")}};
        // The empty map is a filler here: on cancelling, the test compares with nullopt, so a
        // choice already made for firm 5 is dropped.
        QTest::newRow("abgebrochen") << QStringList{"5-korrektur"} << false << Wahl();
    }
    void wahl()
    {
        QFETCH(QStringList, klicks);
        QFETCH(bool, absenden);
        QFETCH(Wahl, ergebnis);
        RueckFenster f;
        auto lauf = starte(RueckfrageDialog::zeige(&f.fenster, rueckZweiFirmen()));
        QDialog *dialog = findeDialog(QStringLiteral("rueckfrage"));
        QVERIFY(dialog);
        for (const QString &k : klicks)
            klicke(finde(QStringLiteral("rueckfrage-") + k, dialog));
        // Only the last click has to be marked at the end: after "5-erneut" and "5-nichts" the
        // first of them has been replaced.
        const auto *punkt = finde<Optionspunkt>(QStringLiteral("rueckfrage-") + klicks.last(), dialog);
        QVERIFY(punkt->gewaehlt());
        klicke(finde(absenden ? QStringLiteral("rueckfrage-absenden") : QStringLiteral("rueckfrage-abbrechen"), dialog));
        QCOMPARE(warteAuf(lauf), absenden ? std::optional<Wahl>(ergebnis) : std::nullopt);
    }

    // The choices are reachable with Tab and act on Space, with their names.
    void tastatur()
    {
        RueckFenster f;
        auto lauf = starte(RueckfrageDialog::zeige(&f.fenster, rueckZweiFirmen()));
        QDialog *dialog = findeDialog(QStringLiteral("rueckfrage"));
        QVERIFY(dialog);
        auto *korrektur = finde<Optionspunkt>(QStringLiteral("rueckfrage-6-korrektur"), dialog);
        QCOMPARE(korrektur->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QCOMPARE(korrektur->accessibleName(), "Als Korrektur schicken");
        korrektur->setFocus(Qt::TabFocusReason);
        QTest::keyClick(korrektur, Qt::Key_Space);
        QVERIFY(korrektur->gewaehlt());
        // The choices of one firm exclude each other, so picking the correction must clear the
        // default "nichts".
        QVERIFY(!finde<Optionspunkt>(QStringLiteral("rueckfrage-6-nichts"), dialog)->gewaehlt());
        klicke(finde(QStringLiteral("rueckfrage-absenden"), dialog));
        QCOMPARE(warteAuf(lauf)->value(6), "korrektur");
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after the
// class.
QUORVEL_TEST(KostenRueckfrageTest)
#include "test_kosten_rueckfrage.moc"
