// The settings page hosts the firm's network participation as its tab "Netz", before "Import",
// while the network state is known.
#include "features/netz/presentation/netz_providers.h"
#include "features/verwaltung/presentation/einstellungen_formular.h"
#include "features/verwaltung/presentation/einstellungen_inhalt.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const char *const netzJson = "{'eingerichtet':true,'kennung':'q-nordlicht','bedingungen':{'text':'x'}}";

// Hosts the whole settings page instead of the bare form. The import and settings answers are
// fixed in the constructor; the network answer is left to each test, which sets it with netz()
// before oeffne().
struct NetzReiterUmgebung : SeitenTest
{
    NetzReiterUmgebung()
    {
        server.route("GET", QStringLiteral("/api/v1/import"), Antwort::json(R"({"laeufe":[]})"));
        server.route("GET", QStringLiteral("/api/v1/einstellungen"),
                     Antwort::json(ausHochkomma("{'werte':{'company_name':'Nordlicht'}}")));
    }

    // May be called again while the page is open: the new answer then applies to the next request.
    void netz(Antwort antwort) { server.route("GET", QStringLiteral("/api/v1/netz"), std::move(antwort)); }

    bool oeffne()
    {
        if (!sitzung.meldeAn(R"({"id":1,"role":"admin"})"))
            return false;
        // Waits for "reiter-5", the last of the form's own tabs, and not for a hosted one, so it
        // can return while the network answer is still on its way.
        return zeige<EinstellungenInhalt>([this] { return new EinstellungenInhalt(nullptr, container); }) != nullptr
               && warteAuf(QStringLiteral("reiter-5"));
    }

    EinstellungenFormular *formular() { return finde<EinstellungenFormular>(QStringLiteral("einstellungen"), fenster.get()); }
    QStringList titel()
    {
        QStringList t;
        // Stops at the first index without a tab, so the titles come out in tab order and a gap in
        // the numbering would cut the list short.
        for (int i = 0; QWidget *reiter = finde(QStringLiteral("reiter-%1").arg(i), fenster.get()); ++i)
            t.append(reiter->accessibleName());
        return t;
    }
    QWidget *w(const QString &schluessel) { return finde(schluessel, fenster.get()); }
    int netzAbrufe() const
    {
        int n = 0;
        // Counts over the whole log, so the numbers add up: 1 after opening, 2 after one reload.
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == QStringLiteral("/api/v1/netz") ? 1 : 0;
        return n;
    }
};

// These take the indexes 0 to 5. Index 6 is therefore "Import" without a network state and "Netz"
// with one.
const QStringList eigeneReiterTitel{QStringLiteral("Firma"), QStringLiteral("Preise und Nummern"), QStringLiteral("Angebote und Dokumente"),
                         QStringLiteral("E-Mail"), QStringLiteral("Verfügbarkeit und Webseite"), QStringLiteral("Dateien")};

} // namespace

class EinstellungenNetzTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A server without the network: no tab "Netz", "Import" right after "Dateien".
    void ohneNetz()
    {
        NetzReiterUmgebung u;
        u.netz(Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.oeffne());
        QVERIFY(warteBis([&] { return u.netzAbrufe() == 1; }));
        // The request being logged does not mean its answer has been handled; the extra pause
        // gives a wrongly added tab time to appear.
        QTest::qWait(60);
        QCOMPARE(u.titel(), (eigeneReiterTitel + QStringList{QStringLiteral("Import")}));
    }

    // With a state, "Netz" is "reiter-6" and shows the participation; "Import" is "reiter-7".
    void mitNetz()
    {
        NetzReiterUmgebung u;
        u.netz(Antwort::json(ausHochkomma(netzJson)));
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("reiter-7")));
        QCOMPARE(u.titel(), (eigeneReiterTitel + QStringList{QStringLiteral("Netz"), QStringLiteral("Import")}));
        // The network page must not be built before its tab is chosen.
        QVERIFY(!u.w(QStringLiteral("netz-inhalt")));
        klicke(u.w(QStringLiteral("reiter-6")));
        QVERIFY(u.warteAuf(QStringLiteral("netz-karte-teilnahme")));
        QVERIFY(!u.w(QStringLiteral("company_name")));
        klicke(u.w(QStringLiteral("reiter-7")));
        QVERIFY(u.warteAuf(QStringLiteral("import-inhalt")));
        // findChild also finds hidden widgets, so this shows that the network page is gone from
        // the form and not merely covered.
        QVERIFY(!u.formular()->findChild<QWidget *>(QStringLiteral("netz-inhalt")));
        klicke(u.w(QStringLiteral("reiter-0")));
        QVERIFY(u.warteAuf(QStringLiteral("company_name")));
        // Switching back and forth must not fetch the network state again.
        QCOMPARE(u.netzAbrufe(), 1);
    }

    // "Import" chosen before the state arrives stays chosen and keeps what it holds.
    void importBleibtGewaehlt()
    {
        NetzReiterUmgebung u;
        // The delay leaves time to choose "Import" while it is still "reiter-6". When the state
        // arrives, "Netz" takes index 6 and "Import" moves to 7, so gezeigt() has to follow the
        // page and not the number. The typed "abc" shows that its content was kept.
        u.netz(Antwort::json(ausHochkomma(netzJson)).verzoegert(600));
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("reiter-6")));
        QVERIFY(!u.w(QStringLiteral("reiter-7")));
        klicke(u.w(QStringLiteral("reiter-6")));
        tippe(u.warteAuf<QLineEdit>(QStringLiteral("import-token")), QStringLiteral("abc"));
        QVERIFY(u.warteAuf(QStringLiteral("reiter-7")));
        QCOMPARE(u.formular()->gezeigt(), 7);
        QCOMPARE(u.warteAuf<QLineEdit>(QStringLiteral("import-token"))->text(), "abc");
        QVERIFY(!u.w(QStringLiteral("netz-inhalt")));
    }

    // "Netz" chosen and the state gone (a reload answered 404): "Import" takes its place. A
    // failed reload keeps the state and the tab.
    void netzVerschwindet()
    {
        NetzReiterUmgebung u;
        u.netz(Antwort::json(ausHochkomma(netzJson)));
        QVERIFY(u.oeffne());
        // "reiter-7" has to exist first: before the network state arrives, "reiter-6" is still
        // "Import" and the click would open the wrong page.
        klicke(u.warteAuf(QStringLiteral("reiter-7")) ? u.w(QStringLiteral("reiter-6")) : nullptr);
        QVERIFY(u.warteAuf(QStringLiteral("netz-karte-teilnahme")));

        u.netz(Antwort::fehler(500, QStringLiteral("kaputt"), {"Kaputt."}));
        // Invalidating the provider triggers the second request, which now meets the failing
        // answer.
        u.container.invalidate(netzProvider);
        QVERIFY(warteBis([&] { return u.netzAbrufe() == 2; }));
        QTest::qWait(150);
        // value(6) gives an empty text if the tab is missing, where an index access would be out
        // of range.
        QCOMPARE(u.titel().value(6), "Netz");
        QVERIFY(u.w(QStringLiteral("netz-karte-teilnahme")));

        u.netz(Antwort::fehler(404, QStringLiteral("not_found")));
        u.container.invalidate(netzProvider);
        QVERIFY(u.warteAuf(QStringLiteral("import-inhalt")));
        QCOMPARE(u.titel(), (eigeneReiterTitel + QStringList{QStringLiteral("Import")}));
        // The index stays 6 although the page changes: "Netz" had it before and "Import" has it
        // now.
        QCOMPARE(u.formular()->gezeigt(), 6);
        QVERIFY(!u.formular()->findChild<QWidget *>(QStringLiteral("netz-inhalt")));
    }
};

QUORVEL_TEST(EinstellungenNetzTest)
#include "test_einstellungen_netz.moc"
