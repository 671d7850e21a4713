#include "core/ui/verweis.h"
#include "features/material/presentation/material_providers.h"
#include "features/uebersicht/presentation/uebersicht_inhalt.h"
#include "shell/shelltest.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QByteArray wegNutzer = R"({"id":1,"name":"Lena","role":"lager","rechte":["dashboard.view","projects.view","items.view"]})";

const char *const wegAntwort =
    "{'lager_hinweise':{'knapp':[{'id':61,'name':'Nebelfluid','ist':0,'min':20}],"
    "'pruefung':[{'item_id':71,'name':'Kettenzug','datum':'2026-03-12','ueberfaellig':true}]}}";

// The signed-in shell with the dashboard and the equipment list.
struct WegShell : ShellUmgebung
{
    WegShell()
    {
        server.route("GET", "/api/v1/uebersicht", FakeServer::Antwort::json(ausHochkomma(wegAntwort)));
        server.route("GET", "/api/v1/material",
                     FakeServer::Antwort::json(R"({"items":[],"seite":1,"seiten":1,"gesamt":0})"));
        server.route("GET", "/api/v1/kategorien", FakeServer::Antwort::json(R"({"kategorien":[]})"));
        server.route("GET", "/api/v1/technik/stand", FakeServer::Antwort::json(R"({"rechte":{}})"));
    }
    // The query of the last list request.
    QUrlQuery letzteListe() const
    {
        QUrlQuery q;
        for (const auto &a : server.anfragen()) {
            if (a.pfad == u"/api/v1/material")
                q = a.query;
        }
        return q;
    }
    // Whether a list request searched for this text. Requests run on parallel connections, so the
    // searched one need not be the last the server saw.
    bool suchteNach(QStringView text) const
    {
        for (const auto &a : server.anfragen()) {
            if (a.pfad == u"/api/v1/material" && a.query.queryItemValue(QStringLiteral("q")) == text)
                return true;
        }
        return false;
    }
    int listenAnfragen() const
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.pfad == u"/api/v1/material" ? 1 : 0;
        return n;
    }
    QString ziel() { return zielText(stand().aktuell); }
};

} // namespace

class UebersichtTechnikWegTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // After a search in "Technik", the hint links start the list afresh with their hint only;
    // "Technik ›" leaves the list as it was.
    void filterSprung_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("hinweis");
        QTest::addColumn<QString>("suche");
        QTest::newRow("Prüfung fällig") << "uebersicht-pruefung-alle" << "pruefung" << "";
        QTest::newRow("unter Mindestbestand") << "uebersicht-knapp-alle" << "knapp" << "";
        QTest::newRow("Technik") << "uebersicht-technik-link" << "" << "Kabel";
    }
    void filterSprung()
    {
        QFETCH(QString, link);
        QFETCH(QString, hinweis);
        QFETCH(QString, suche);
        WegShell u;
        QVERIFY(u.meldeAn(wegNutzer));
        u.zeigeShell();
        u.nav().geheZu(Bereich::material);
        QLineEdit *suchzeile = nullptr;
        QVERIFY(warteBis([&] {
            QWidget *feld = finde(QStringLiteral("filter-suche"), u.shell.get());
            return feld && (suchzeile = feld->findChild<QLineEdit *>()) != nullptr;
        }));
        // Type only once the page has asked for its first list, so the search is a change of it.
        QVERIFY(warteBis([&] { return u.listenAnfragen() > 0 && suchzeile->isVisible(); }));
        suchzeile->setFocus();
        QTest::keyClicks(suchzeile, QStringLiteral("Kabel"));
        u.uhr.vorspulen(350);
        QVERIFY(warteBis([&] { return u.suchteNach(u"Kabel"); }));

        u.nav().geheZu(Bereich::uebersicht);
        Verweis *verweis = nullptr;
        QVERIFY(warteBis([&] { return (verweis = finde<Verweis>(link, u.shell.get())) != nullptr; }));
        const int vorher = u.listenAnfragen();
        klicke(verweis);
        QVERIFY(warteBis([&] { return u.ziel() == u"BereichZiel(Technik)"; }));
        const material::MaterialFilter filter = u.container.read(material::materialFilterProvider);
        QCOMPARE(filter.suche, suche);
        QCOMPARE(filter.hinweis.value_or(QString()), hinweis);
        QVERIFY(warteBis([&] {
            QWidget *feld = finde(QStringLiteral("filter-suche"), u.shell.get());
            return feld && feld->findChild<QLineEdit *>()->text() == suche;
        }));
        if (hinweis.isEmpty())
            return; // the list as it was, no new request needed
        QVERIFY(warteBis([&] { return u.listenAnfragen() > vorher; }));
        const QUrlQuery q = u.letzteListe();
        QCOMPARE(q.queryItemValue(QStringLiteral("hinweis")), hinweis);
        QVERIFY(!q.hasQueryItem(QStringLiteral("q")));
        QCOMPARE(q.queryItemValue(QStringLiteral("seite")), "1");
    }
};

QUORVEL_TEST(UebersichtTechnikWegTest)
#include "test_uebersicht_technik_weg.moc"
