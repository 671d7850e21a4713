#include "navigation/navigationcontroller.h"
#include "core/ui/absatz.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/kartentabelle.h"
#include "shell/shelltest.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "features/stammdaten/presentation/gewerke_screen.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;


const char *const gewerkeAntwort =
    "{'gewerke':[{'id':1,'name':'Licht','sort_order':1,'is_active':1,'anzahl':3},"
    "{'id':2,'name':'','sort_order':2,'is_active':1,'anzahl':0},{'id':5,'name':'Pyro','sort_order':9}]}";
const char *const skillsAntwort = "[{'id':7,'name':'EVS','is_active':true,'anzahl':2}]";

struct GewerkeSeite : SeitenTest
{
    bool oeffne()
    {
        if (!sitzung.meldeAn(R"({"id":1,"role":"disposition","rechte":["crew.view","crew.edit"]})"))
            return false;
        return zeige<GewerkeScreen>([this] { return new GewerkeScreen(nullptr, container); }, {1000, 720}) != nullptr;
    }

    // The rows of a table, one text per row with "|" between the cells; empty while not shown.
    QStringList zeilen(const char *tabelle)
    {
        QWidget *karte = finde(QString::fromLatin1(tabelle), fenster.get());
        if (!karte)
            return {};
        QStringList texte;
        for (QWidget *zeile : karte->findChild<KartenTabelle *>()->zeilen()->gebauteZeilen()) {
            QStringList zellen;
            for (int i = 0; i < 4; ++i)
                zellen << static_cast<Zelle *>(static_cast<TabellenZeile *>(zeile)->zelle(i))->text();
            texte << zellen.join(u'|');
        }
        return texte;
    }

};

} // namespace

class GewerkeScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtBeideListen()
    {
        GewerkeSeite s;
        s.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma(gewerkeAntwort)));
        s.server.route("GET", "/api/v1/skills", Antwort::json(ausHochkomma(skillsAntwort)));
        QVERIFY(s.oeffne());
        QVERIFY(warteBis([&] { return !s.zeilen("tabelle-skill").isEmpty(); }));
        QCOMPARE(s.zeilen("tabelle-gewerk"), QStringList({"Licht|1|ja|3", "(ohne Namen)|2|ja|–", "Pyro|9|nein|–"}));
        QCOMPARE(s.zeilen("tabelle-skill"), QStringList({"EVS|0|ja|2"}));
        QVERIFY(texteIn(s.fenster.get()).contains(QStringLiteral("Gewerke und Skills")));
        QVERIFY(finde(QStringLiteral("gewerke-erklaerung"), s.fenster.get())->findChild<Absatz *>()->text().startsWith(
            QStringLiteral("Gewerke sind grob und tragen den Tagessatz")));
        speichereBild(s.fenster.get(), QStringLiteral("gewerke-seite"));
    }

    // Each list fails and retries on its own.
    void fehlerNurImAbschnitt()
    {
        GewerkeSeite s;
        s.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma("[{'name':'ohne Id'}]")));
        s.server.route("GET", "/api/v1/skills", Antwort::json(ausHochkomma(skillsAntwort)));
        QVERIFY(s.oeffne());
        QLabel *fehler = nullptr;
        QVERIFY(warteBis([&] { return (fehler = finde<QLabel>(QStringLiteral("ladefehler"), s.fenster.get())) != nullptr; }));
        QCOMPARE(fehler->text(), "Die Gewerke konnten nicht geladen werden.");
        QVERIFY(warteBis([&] { return !s.zeilen("tabelle-skill").isEmpty(); }));

        s.server.leereLog();
        s.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma(gewerkeAntwort)));
        klicke(finde(QStringLiteral("erneut-versuchen"), s.fenster.get()));
        QVERIFY(warteBis([&] { return s.zeilen("tabelle-gewerk").size() == 3; }));
        QCOMPARE(s.server.anfragen().size(), 1);
        QCOMPARE(s.server.letzteAnfrage().pfad, "/api/v1/gewerke");
    }

    void serverFehlerZeigtSeineMeldung()
    {
        GewerkeSeite s;
        s.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma(gewerkeAntwort)));
        s.server.route("GET", "/api/v1/skills", Antwort::fehler(422, QStringLiteral("kaputt"), {QStringLiteral("Skills sind gesperrt.")}));
        QVERIFY(s.oeffne());
        QLabel *fehler = nullptr;
        QVERIFY(warteBis([&] { return (fehler = finde<QLabel>(QStringLiteral("ladefehler"), s.fenster.get())) != nullptr; }));
        QCOMPARE(fehler->text(), "Skills sind gesperrt.");
    }

    // The shell builds the page only for users with "crew.edit": the others see the access
    // panel, and the lists are not asked for.
    void nurMitCrewEdit()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"disposition","rechte":["crew.view"]})"));
        u.zeigeShell();
        u.nav().zeigeGewerke();
        QVERIFY(warteBis([&] { return finde(QStringLiteral("recht-fehlt"), u.shell.get()) != nullptr; }));
        QTest::qWait(50);
        for (const auto &anfrage : u.server.anfragen())
            QVERIFY2(!anfrage.pfad.startsWith(QStringLiteral("/api/v1/gewerke"))
                         && !anfrage.pfad.startsWith(QStringLiteral("/api/v1/skills")),
                     qPrintable(anfrage.pfad));
        QVERIFY(!finde(QStringLiteral("gewerke-seite"), u.shell.get()));
    }

    void brotkrumeFuehrtZuDenFreelancern()
    {
        GewerkeSeite s;
        s.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma(gewerkeAntwort)));
        s.server.route("GET", "/api/v1/skills", Antwort::json(ausHochkomma(skillsAntwort)));
        QVERIFY(s.oeffne());
        klicke(finde(QStringLiteral("brotkrumen-bereich"), s.fenster.get()));
        QVERIFY(warteBis([&] {
            return zielText(s.container.read(navigationProvider).aktuell) == zielText(BereichZiel{Bereich::freelancer});
        }));
    }
};

QUORVEL_TEST(GewerkeScreenTest)
#include "test_gewerke_screen.moc"
