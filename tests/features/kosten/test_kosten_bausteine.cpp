#include "core/api/apiexception.h"
#include "core/async/warten.h"
#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "features/kosten/presentation/bausteine.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QDialog>
#include <QFileInfo>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

QCoro::Task<int> nachWeile(int ms, bool scheitern)
{
    co_await schlafe(ms);
    if (scheitern)
        throw ApiException(422, QStringLiteral("validation"), {QStringLiteral("Datei zu gross.")}, JsonWert());
    co_return 7;
}

QCoro::Task<QByteArray> bytes(QByteArray daten)
{
    co_return daten;
}

QCoro::Task<QByteArray> fehlschlag()
{
    throw ApiException(404, QStringLiteral("kein_angebot"), {QStringLiteral("Kein Angebot gespeichert.")}, JsonWert());
    co_return QByteArray();
}

QString meldung(QWidget *w)
{
    return Meldungsleiste::von(w)->text();
}

} // namespace

class KostenBausteineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void meldungen_data()
    {
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("keine") << QStringList() << "";
        QTest::newRow("eine") << QStringList{"Anfrage gespeichert."} << "Anfrage gespeichert.";
        QTest::newRow("zwei") << QStringList{"Anfrage gespeichert.", "Preis übernommen."}
                              << "Anfrage gespeichert.\nPreis übernommen.";
    }
    void meldungen()
    {
        QFETCH(QStringList, texte);
        QFETCH(QString, gezeigt);
        TestFenster f;
        QList<kosten::Meldung> liste;
        for (const QString &t : texte)
            liste.append({t});
        bausteine::zeigeMeldungen(f.knopf, liste);
        QCOMPARE(meldung(f.knopf), gezeigt);
    }

    void sperreHaeltStand()
    {
        TestFenster f;
        auto lauf = starte(bausteine::mitSperre(f.knopf, QStringLiteral("Angebot wird abgelegt und gelesen …"),
                                                nachWeile(400, false)));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), dialog)), "Angebot wird abgelegt und gelesen …");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QWidget *abdunkelung = finde(QStringLiteral("abdunkelung"), &f.fenster);
        QVERIFY(abdunkelung);
        QTest::mouseClick(abdunkelung, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->isVisible());
        speichereBild(dialog, QStringLiteral("kosten-sperre"));
        const QPointer<QDialog> weg(dialog);
        QCOMPARE(warteAuf(lauf), std::optional<int>(7));
        QVERIFY(warteBis([&] { return weg.isNull() || !weg->isVisible(); }));
        QVERIFY(meldung(f.knopf).isEmpty());
    }

    void sperreNachFehler()
    {
        TestFenster f;
        auto lauf = starte(bausteine::mitSperre(f.knopf, QStringLiteral("Erinnerung wird verschickt …"), nachWeile(50, true)));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        const QPointer<QDialog> weg(dialog);
        QVERIFY(!warteAuf(lauf).has_value());
        QVERIFY(warteBis([&] { return weg.isNull(); }));
        QVERIFY(!finde(QStringLiteral("abdunkelung"), &f.fenster));
        QCOMPARE(meldung(f.knopf), "Datei zu gross.");
    }

    void dateiAnsehen()
    {
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        TestFenster f;
        warteAuf(bausteine::dateiAnsehen(f.knopf, [] { return bytes("%PDF angebot"); }, QStringLiteral("Angebot.pdf")));
        QCOMPARE(oeffner.geoeffnet.size(), 1);
        QVERIFY(QFileInfo(oeffner.geoeffnet.at(0).toLocalFile()).fileName().endsWith(u"-Angebot.pdf"));
        QVERIFY(meldung(f.knopf).isEmpty());

        oeffner.antwort = false;
        warteAuf(bausteine::dateiAnsehen(f.knopf, [] { return bytes("%PDF"); }, QStringLiteral("Bestellung-9.pdf")));
        QCOMPARE(meldung(f.knopf), "Die Datei liess sich nicht öffnen.");

        Meldungsleiste::von(f.knopf)->leere();
        warteAuf(bausteine::dateiAnsehen(f.knopf, [] { return fehlschlag(); }, QStringLiteral("Angebot.pdf")));
        QCOMPARE(oeffner.geoeffnet.size(), 2);
        QCOMPARE(meldung(f.knopf), "Kein Angebot gespeichert.");
        plattform::setzeOeffner(nullptr);
    }

    void belegWaehlen_data()
    {
        QTest::addColumn<QStringList>("antwort");
        QTest::addColumn<QString>("pfad");
        QTest::newRow("abgebrochen") << QStringList() << "";
        QTest::newRow("gewählt") << QStringList{"/tmp/angebot.PDF"} << "/tmp/angebot.PDF";
    }
    void belegWaehlen()
    {
        QFETCH(QStringList, antwort);
        QFETCH(QString, pfad);
        MerkWaehler waehler;
        waehler.antwort = antwort;
        plattform::setzeDateiWaehler(&waehler);
        const std::optional<QString> gewaehlt = warteAuf(bausteine::belegWaehlen());
        plattform::setzeDateiWaehler(nullptr);
        QCOMPARE(gewaehlt.value_or(QString()), pfad);
        QCOMPARE(gewaehlt.has_value(), !pfad.isEmpty());
        QCOMPARE(waehler.gefragt, QStringList{"PDF oder Bild|pdf,png,jpg,jpeg,PDF,PNG,JPG,JPEG|eine"});
    }
};

QUORVEL_TEST(KostenBausteineTest)
#include "test_kosten_bausteine.moc"
