/*
 * Checks the sidebar inside a running shell that talks to a fake server. A test makes its own
 * ShellUmgebung, signs a user in from JSON, shows the shell and reads the sidebar back as text, so
 * an expected state is one string such as "VERWALTUNG|Protokoll". Sign-in comes before
 * zeigeShell() because the user's role and rights decide which entries and which foot line appear.
 * Two helpers do the reading: sichtbareEintraege() for what can be seen, aktiverEintrag() for what
 * is marked.
 */
#include "shelltest.h"

#include "shell/seitenleiste.h"
#include "core/storage/storage_providers.h"
#include "core/ui/zeilentext.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The visible texts of the sidebar's list in order, the heading included.
QString sichtbareEintraege(Seitenleiste *leiste)
{
    QStringList texte;
    auto *liste = finde(QStringLiteral("seitenleiste-liste"), leiste);
    for (QWidget *w : liste->findChildren<QWidget *>()) {
        // Visibility is judged relative to the sidebar, so the result does not depend on the
        // window being on screen, and an entry inside a hidden parent is left out too.
        if (!w->isVisibleTo(leiste))
            continue;
        // Entries are recognised by their class, the heading by its object name. The static_cast
        // below therefore relies on that name belonging to a QLabel; other child widgets add
        // nothing.
        if (auto *eintrag = qobject_cast<BereichEintrag *>(w))
            texte << eintrag->text();
        else if (w->objectName() == u"seitenleiste-verwaltung")
            texte << static_cast<QLabel *>(w)->text();
    }
    return texte.join(u'|');
}

QString aktiverEintrag(Seitenleiste *leiste)
{
    // Collects every marked entry instead of stopping at the first. Two marks would give
    // "Projekte|Kunden" and none an empty string, so comparing with a single label also proves
    // that nothing else is marked.
    QStringList aktive;
    for (const BereichDaten &d : bereiche) {
        if (leiste->eintrag(d.bereich)->aktiv())
            aktive << bereichLabel(d.bereich);
    }
    return aktive.join(u'|');
}

} // namespace

class SeitenleisteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs bereicheNachRechten() once for each row added here, and QFETCH there finds the
    // values by these column names.
    void bereicheNachRechten_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<QString>("eintraege");

        // Without a "rechte" key the user still sees most areas, but Venues and Netz are missing;
        // the administrator's row below names their rights and gets both.
        QTest::newRow("ohne Rechteliste")
            << QByteArray(R"({"id":1,"name":"Jana","role":"lager"})")
            << "Übersicht|Projekte|Dokumente|Auswertung|Verfügbarkeit|Technik|Kategorien|Dienstleistungen|"
               "Verkaufsware|Kunden|Freelancer|Schaltplan|Finanzen|VERWALTUNG|Benutzer|E-Mail-Vorlagen|Briefköpfe|"
               "Einstellungen|Protokoll";
        // A single administration entry is enough to bring the heading with it; the next row has
        // none, and there the heading must disappear.
        QTest::newRow("nur das Protokoll")
            << QByteArray(R"({"id":1,"name":"Jana","role":"lager","rechte":["log.view"]})") << "VERWALTUNG|Protokoll";
        QTest::newRow("ohne Verwaltung")
            << QByteArray(R"({"id":1,"role":"disposition","rechte":["projects.view","netz.view","venues.view"]})")
            << "Projekte|Dokumente|Auswertung|Venues|Netz";
        // An administrator may do everything, but the server without "lieferanten.view" lacks
        // the suppliers.
        QTest::newRow("Administrator")
            << QByteArray(R"({"id":1,"role":"admin","rechte":["projects.edit","venues.view","netz.view"]})")
            << "Übersicht|Projekte|Dokumente|Auswertung|Verfügbarkeit|Technik|Kategorien|Dienstleistungen|"
               "Verkaufsware|Kunden|Venues|Freelancer|Schaltplan|Netz|Finanzen|VERWALTUNG|Benutzer|E-Mail-Vorlagen|"
               "Briefköpfe|Einstellungen|Protokoll";
    }

    void bereicheNachRechten()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(QString, eintraege);
        ShellUmgebung u;
        QVERIFY(u.meldeAn(nutzer));
        u.zeigeShell();
        QCOMPARE(sichtbareEintraege(u.shell->seitenleiste()), eintraege);
    }

    void folgtNeuGeladenenRechten()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"lager","rechte":["log.view"]})"));
        u.zeigeShell();
        auto *leiste = u.shell->seitenleiste();
        // The log right is swapped for items.view, which opens four areas at once. The heading has
        // to go together with the log entry.
        u.ladeNutzerNeu(R"({"id":1,"role":"lager","rechte":["items.view"]})");
        QCOMPARE(sichtbareEintraege(leiste), "Technik|Kategorien|Dienstleistungen|Verkaufsware");
        // The same object must have been updated in place; a rebuilt sidebar would leave pointers
        // like this one dangling.
        QCOMPARE(u.shell->seitenleiste(), leiste);
    }

    void fuss_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zeile");

        QTest::newRow("Administrator") << QByteArray(R"({"id":1,"name":"Katrin Lehmann","role":"admin"})")
                                       << "Katrin Lehmann" << "Administrator · Server <server>";
        QTest::newRow("Nur Lesen") << QByteArray(R"({"id":1,"name":"Ole","role":"readonly"})") << "Ole"
                                   << "Nur Lesen · Server <server>";
        // A role without a label is shown just as the server sent it. In the next row the role is
        // missing, and the separator has to vanish with it.
        QTest::newRow("unbekannte Rolle") << QByteArray(R"({"id":1,"name":"Ole","role":"aushilfe"})") << "Ole"
                                          << "aushilfe · Server <server>";
        QTest::newRow("ohne Rolle") << QByteArray(R"({"id":1,"name":"Ole"})") << "Ole" << "Server <server>";
    }

    void fuss()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(QString, name);
        QFETCH(QString, zeile);
        ShellUmgebung u;
        QVERIFY(u.meldeAn(nutzer));
        u.zeigeShell();
        QCOMPARE(finde<ZeilenText>(QStringLiteral("fuss-name"), u.shell.get())->text(), name);
        // The host with the fake server's port, which is not 443.
        zeile.replace(QStringLiteral("<server>"), QStringLiteral("localhost:%1").arg(u.server.port()));
        // The lambda copes with a label that is not there yet, so the wait covers both its
        // creation and its final text.
        QVERIFY(warteBis([&] {
            auto *server = finde<ZeilenText>(QStringLiteral("fuss-server"), u.shell.get());
            return server && server->text() == zeile;
        }));
        for (const char *schluessel : {"fuss-passwort", "fuss-geraete", "fuss-absender", "fuss-abmelden"})
            QVERIFY2(finde(QString::fromLatin1(schluessel), u.shell.get()), schluessel);
    }

    // The server's host, without the port 443 however the address was written (a port other than
    // 443 stays, as in fuss()).
    void fussOhnePort443()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"name":"Ole","role":"admin"})"));
        // Mixed case, an explicit port and a trailing slash in one address: the foot must reduce
        // it to "localhost". It is stored after the sign-in and before the shell is shown.
        warteAuf(u.container.read(serverSpeicherProvider)->setzen(QStringLiteral("https://LocalHost:443/")));
        u.zeigeShell();
        QVERIFY(warteBis([&] {
            auto *server = finde<ZeilenText>(QStringLiteral("fuss-server"), u.shell.get());
            return server && server->text() == u"Administrator · Server localhost";
        }));
    }

    void kontoVerweiseOeffnenIhreDialoge_data()
    {
        QTest::addColumn<QString>("verweis");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Geräte") << "fuss-geraete" << "geraete-dialog";
        QTest::newRow("Absender") << "fuss-absender" << "absender-dialog";
    }

    void kontoVerweiseOeffnenIhreDialoge()
    {
        QFETCH(QString, verweis);
        QFETCH(QString, dialog);
        ShellUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/geraete"), FakeServer::Antwort::json(R"({"geraete":[]})"));
        u.server.route("GET", QStringLiteral("/api/v1/auth/absender"), FakeServer::Antwort::json(R"({"wirksam":"a@b.de"})"));
        QVERIFY(u.meldeAn(R"({"id":1,"name":"Jana","role":"admin"})"));
        u.zeigeShell();
        klicke(finde(verweis, u.shell.get()));
        // There is no wait here: the dialog must be open by the time the click returns.
        QDialog *offen = findeDialog(dialog);
        QVERIFY(offen);
        offen->reject();
        // Closing may finish later than reject() returns, so the test waits until the dialog can
        // no longer be found.
        QVERIFY(warteBis([&] { return !finde<QDialog>(dialog); }));
    }

    void markiertDenBereichDesZiels()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.zeigeShell();
        auto *leiste = u.shell->seitenleiste();
        QCOMPARE(aktiverEintrag(leiste), "Übersicht");
        // The same document belongs to Projekte when a project comes with it (document 4, project
        // 12) and to Dokumente when it is shown alone.
        u.nav().zeigeBeleg(4, 12);
        QCOMPARE(aktiverEintrag(leiste), "Projekte");
        u.nav().zeigeBeleg(4);
        QCOMPARE(aktiverEintrag(leiste), "Dokumente");
        u.nav().zeigeArtikelFormular(7, true);
        QCOMPARE(aktiverEintrag(leiste), "Dienstleistungen");
        u.nav().zeigeArtikelFormular(std::nullopt, false, QStringLiteral("sale"));
        QCOMPARE(aktiverEintrag(leiste), "Verkaufsware");
        // The second argument asks for the supplier form, yet for this user the mark is expected
        // on Kunden.
        u.nav().zeigeKundenFormular(std::nullopt, true);
        QCOMPARE(aktiverEintrag(leiste), "Kunden");
    }

    void klickFragtErstDenSchutz()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.zeigeShell();
        auto *kunden = u.shell->seitenleiste()->eintrag(Bereich::kunden);
        int gefragt = 0;
        {
            // The guard lives as long as this variable. The block ends the refusing guard before
            // the agreeing one below is made, so the two never answer the same click.
            auto bleiben = u.schutz(gefragt, false);
            klicke(kunden);
            QCOMPARE(gefragt, 1);
            QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Übersicht)");
        }
        auto gehen = u.schutz(gefragt, true);
        klicke(kunden);
        // The counter runs on from the first click, so 2 means exactly one more question.
        QCOMPARE(gefragt, 2);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Kunden)");
        QVERIFY(kunden->aktiv());
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it, as the next line does.
QUORVEL_TEST(SeitenleisteTest)
#include "test_seitenleiste.moc"
