#include "features/verwaltung/presentation/einstellungen_inhalt.h"
#include "support/seitentest.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

bool warAnfrage(const FakeServer &server, const QString &pfad)
{
    for (const FakeServer::Anfrage &a : server.anfragen()) {
        if (a.pfad == pfad)
            return true;
    }
    return false;
}

} // namespace

class EinstellungenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ohneRechtDieTafel()
    {
        SeitenTest t;
        QVERIFY(t.sitzung.meldeAn(R"({"id":1,"role":"lager","rechte":["projects.view"]})"));
        t.zeige<EinstellungenInhalt>([&t] { return new EinstellungenInhalt(nullptr, t.container); });
        QVERIFY(t.warteAuf(QStringLiteral("recht-fehlt")));
        QVERIFY(!finde(QStringLiteral("reiter-6"), t.fenster.get()));
        QTest::qWait(50);
        QVERIFY(!warAnfrage(t.server, QStringLiteral("/api/v1/import")));
    }

    // Seven tabs, "Import" last; another tab removes the import page and everything it held.
    void reiter()
    {
        SeitenTest t;
        t.server.route("GET", QStringLiteral("/api/v1/import"), FakeServer::Antwort::json(R"({"laeufe":[]})"));
        QVERIFY(t.sitzung.meldeAn(R"({"id":1,"role":"admin"})"));
        t.zeige<EinstellungenInhalt>([&t] { return new EinstellungenInhalt(nullptr, t.container); });
        QVERIFY(t.warteAuf(QStringLiteral("reiter-6")));
        QStringList titel;
        for (int i = 0; QWidget *reiter = finde(QStringLiteral("reiter-%1").arg(i), t.fenster.get()); ++i)
            titel.append(reiter->accessibleName());
        QCOMPARE(titel, (QStringList{QStringLiteral("Firma"), QStringLiteral("Preise und Nummern"),
                                     QStringLiteral("Angebote und Dokumente"), QStringLiteral("E-Mail"),
                                     QStringLiteral("Verfügbarkeit und Webseite"), QStringLiteral("Dateien"),
                                     QStringLiteral("Import")}));
        QCOMPARE(t.warteAuf<QLabel>(QStringLiteral("einstellungen-hinweis"))->text(),
                 QStringLiteral("«Firma» lässt sich in dieser Fassung von Quorvel noch nicht einstellen."));
        QVERIFY(!finde(QStringLiteral("import-inhalt"), t.fenster.get()));

        klicke(finde(QStringLiteral("reiter-6"), t.fenster.get()));
        QVERIFY(t.warteAuf(QStringLiteral("import-keine-laeufe")));
        QVERIFY(!finde(QStringLiteral("einstellungen-hinweis"), t.fenster.get()));
        tippe(t.warteAuf<QLineEdit>(QStringLiteral("import-token")), QStringLiteral("abc"));
        QTest::qWait(100);
        speichereBild(t.fenster.get(), QStringLiteral("einstellungen-import"));

        klicke(finde(QStringLiteral("reiter-0"), t.fenster.get()));
        QVERIFY(t.warteAuf(QStringLiteral("einstellungen-hinweis")));
        QVERIFY(!t.fenster->findChild<QWidget *>(QStringLiteral("import-inhalt")));
        klicke(finde(QStringLiteral("reiter-6"), t.fenster.get()));
        QCOMPARE(t.warteAuf<QLineEdit>(QStringLiteral("import-token"))->text(), QString());
        QVERIFY(!warAnfrage(t.server, QStringLiteral("/api/v1/einstellungen")));
    }
};

QUORVEL_TEST(EinstellungenTest)

#include "test_einstellungen.moc"
