#include "schnelltest.h"

#include "core/ui/dialog.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/projekte/presentation/zubehoer_dialog.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Ergebnis = std::optional<QList<qint64>>;

// Free 4 of 2, free 1 of 2, and one without stock of its own.
QList<ZubehoerVorschlag> dreiVorschlaege()
{
    return {{11, QStringLiteral("Stativ"), 2, 4}, {12, QStringLiteral("Kabel XLR 10 m"), 2, 1},
            {13, QStringLiteral("Klammer"), 1, std::nullopt}};
}

Haken *haken(qint64 id)
{
    return finde<Haken>(QStringLiteral("zubehoer-%1").arg(id));
}

QLabel *stand(qint64 id)
{
    return finde<QLabel>(QStringLiteral("zubehoer-frei-%1").arg(id));
}

// The accessories of an inserted article in the quick entry: one article whose insert answer
// suggests three accessories, and the project's accessories route.
struct ZubehoerUmgebung : SchnellUmgebung
{
    ZubehoerUmgebung()
    {
        artikel.append(katalogArtikel(201, QStringLiteral("Mischpult X32"), "{'free':10,'stock_qty':10}"));
        einfuegenAntwort = ausHochkomma("{'position':{'id':40,'name':'Mischpult X32'},'zubehoer':["
                                        "{'id':11,'name':'Stativ','menge':2,'frei':4},"
                                        "{'id':12,'name':'Kabel XLR 10 m','menge':2,'frei':1},"
                                        "{'id':13,'name':'Klammer'}]}");
    }

    // Inserts the mixer 5 times and waits for the dialog.
    QDialog *fuegeEin()
    {
        zeige();
        auto *menge = finde<KleinFeld>(QStringLiteral("schnell-menge"), fenster.get());
        menge->selectAll();
        tippe(menge, QStringLiteral("5"));
        sucheNach(QStringLiteral("misch"));
        if (!warteBis([&] { return eingabe()->treffer().size() == 1; }))
            return nullptr;
        taste(Qt::Key_Return);
        return findeDialog(QStringLiteral("zubehoer-dialog"), 5000);
    }

    // The insert's message stands until its time is over (the clock stands still): it is let go,
    // and the next one awaited.
    [[nodiscard]] bool warteAufMeldungNachEinfuegen(const QString &text)
    {
        return warteBis([&] {
            if (meldung() == u"Position eingefügt")
                uhr.vorspulen(Nachricht().dauerMs);
            return meldung() == text;
        });
    }
};

} // namespace

// The dialog that offers an inserted article's accessories, alone and after an insert of the
// quick entry.
class ZubehoerDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ticked unless fewer are free than needed; the short one in the error colour.
    void vorauswahl()
    {
        TestFenster t;
        auto lauf = starte(zubehoer_dialog::zeigeZubehoerDialog(t.knopf, QStringLiteral("Mischpult X32"), dreiVorschlaege()));
        QDialog *dialog = findeDialog(QStringLiteral("zubehoer-dialog"));
        QVERIFY(dialog);
        QVERIFY(texteIn(dialog).contains(u"Zu «Mischpult X32» ist Zubehör hinterlegt. Es steckt nicht in der Kombination "
                                         u"und blockiert nichts – wer es mitnimmt, bekommt eine eigene Position."));
        QCOMPARE(haken(11)->text(), "2 × Stativ");
        QVERIFY(haken(11)->an());
        QVERIFY(!haken(12)->an());
        QVERIFY(haken(13)->an());
        QCOMPARE(stand(11)->text(), "4 im Zeitraum frei");
        QCOMPARE(stand(12)->text(), "nur 1 frei");
        QCOMPARE(stand(12)->palette().color(QPalette::WindowText).rgba(), farbe::fehler);
        QVERIFY(stand(11)->palette().color(QPalette::WindowText).rgba() != farbe::fehler);
        QCOMPARE(stand(13)->text(), "ohne eigenen Bestand");
        QCOMPARE(dialog->findChild<DialogRollbereich *>()->width(), 460);
        speichereBild(dialog, QStringLiteral("zubehoer-dialog"));
        klicke(finde(QStringLiteral("zubehoer-einfuegen"), dialog));
        QCOMPARE(warteAuf(lauf), (Ergebnis{{11, 13}}));
    }

    // Unticking all disables "Angehaktes einfügen"; one tick enables it again.
    void nichtsAngehakt()
    {
        TestFenster t;
        auto lauf = starte(zubehoer_dialog::zeigeZubehoerDialog(t.knopf, QStringLiteral("Pult"), dreiVorschlaege()));
        QDialog *dialog = findeDialog(QStringLiteral("zubehoer-dialog"));
        QVERIFY(dialog);
        auto *einfuegen = finde<Knopf>(QStringLiteral("zubehoer-einfuegen"), dialog);
        klicke(haken(11));
        klicke(haken(13));
        QVERIFY(!einfuegen->isEnabled());
        klicke(einfuegen);
        QVERIFY(!lauf.fertig());
        klicke(haken(12));
        QVERIFY(einfuegen->isEnabled());
        klicke(einfuegen);
        QCOMPARE(warteAuf(lauf), (Ergebnis{{12}}));
    }

    void ohneAuswahl_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Nichts, danke") << "nichts";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Klick daneben") << "daneben";
    }
    void ohneAuswahl()
    {
        QFETCH(QString, weg);
        TestFenster t;
        auto lauf = starte(zubehoer_dialog::zeigeZubehoerDialog(t.knopf, QStringLiteral("Pult"), dreiVorschlaege()));
        QDialog *dialog = findeDialog(QStringLiteral("zubehoer-dialog"));
        QVERIFY(dialog);
        if (weg == u"nichts") {
            QCOMPARE(finde<QAbstractButton>(QStringLiteral("zubehoer-nichts"), dialog)->text(), "Nichts, danke");
            klicke(finde(QStringLiteral("zubehoer-nichts"), dialog));
        } else if (weg == u"escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(finde(QStringLiteral("abdunkelung"), &t.fenster), Qt::LeftButton, {}, QPoint(5, 5));
        }
        QCOMPARE(warteAuf(lauf), Ergebnis());
    }

    // One tick per id: it starts as the later suggestion's, and the result names the id once.
    void gleicheId()
    {
        TestFenster t;
        const QList<ZubehoerVorschlag> vorschlaege{{11, QStringLiteral("Stativ"), 2, 1}, {11, QStringLiteral("Stativ"), 1, 3}};
        auto lauf = starte(zubehoer_dialog::zeigeZubehoerDialog(t.knopf, QStringLiteral("Pult"), vorschlaege));
        QDialog *dialog = findeDialog(QStringLiteral("zubehoer-dialog"));
        QVERIFY(dialog);
        const QList<Haken *> beide = dialog->findChildren<Haken *>(QStringLiteral("zubehoer-11"));
        QCOMPARE(beide.size(), 2);
        QVERIFY(beide[0]->an() && beide[1]->an());
        klicke(beide[1]);
        QVERIFY(!beide[0]->an());
        klicke(beide[0]);
        QVERIFY(beide[1]->an());
        klicke(finde(QStringLiteral("zubehoer-einfuegen"), dialog));
        QCOMPARE(warteAuf(lauf), (Ergebnis{{11}}));
    }

    // After the insert the ticked ones go to the project's accessories under the new line.
    void einfuegenNachDemArtikel()
    {
        ZubehoerUmgebung u;
        QDialog *dialog = u.fuegeEin();
        QVERIFY(dialog);
        QCOMPARE(u.meldung(), "Position eingefügt");
        QVERIFY(haken(11)->an() && !haken(12)->an() && haken(13)->an());
        klicke(finde(QStringLiteral("zubehoer-einfuegen"), dialog));
        QVERIFY(u.warteAufMeldungNachEinfuegen(QStringLiteral("2 Zubehörteile eingefügt.")));
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/projekte/7/zubehoer")),
                 QList<QByteArray>{R"({"item_id":201,"nach_id":40,"menge":5,"zubehoer":[11,13]})"});
        // The search field holds the window's focus again (offscreen, the window stays inactive
        // once the dialog is gone).
        QCOMPARE(u.fenster->focusWidget(), u.suche());
    }

    void nichtsDanke_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Nichts, danke") << false;
        QTest::newRow("Escape") << true;
    }
    void nichtsDanke()
    {
        QFETCH(bool, escape);
        ZubehoerUmgebung u;
        QDialog *dialog = u.fuegeEin();
        QVERIFY(dialog);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            klicke(finde(QStringLiteral("zubehoer-nichts"), dialog));
        QVERIFY(warteBis([&] { return !dialog->isVisible(); }));
        QTest::qWait(50);
        QVERIFY(u.koerperAn(QStringLiteral("/api/v1/projekte/7/zubehoer")).isEmpty());
        QCOMPARE(u.meldung(), "Position eingefügt");
    }

    // One accessory in a count of its own.
    void einTeil()
    {
        ZubehoerUmgebung u;
        QDialog *dialog = u.fuegeEin();
        QVERIFY(dialog);
        klicke(haken(13)); // only the stand stays ticked
        klicke(finde(QStringLiteral("zubehoer-einfuegen"), dialog));
        QVERIFY(u.warteAufMeldungNachEinfuegen(QStringLiteral("1 Zubehörteil eingefügt.")));
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/projekte/7/zubehoer")),
                 QList<QByteArray>{R"({"item_id":201,"nach_id":40,"menge":5,"zubehoer":[11]})"});
    }
};

QUORVEL_TEST(ZubehoerDialogTest)
#include "test_zubehoer_dialog.moc"
