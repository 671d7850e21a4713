/*
 * Shows pages behind the users.manage right in a real window and checks what stands there: the
 * page itself, or a panel naming the missing right and the user's role. Users enter as JSON
 * through a faked session. The gate under test picks them up from the shared container, and the
 * tests then search the window by object name. They also change rights while the window is open,
 * since the gate has to swap its content without being built anew. The breadcrumb tests drive
 * navigation through the same kind of container and watch whether a registered leave guard is
 * asked.
 */
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "features/verwaltung/presentation/brotkrumen.h"
#include "features/verwaltung/presentation/mitrecht.h"
#include "features/verwaltung/models/rollen.h"
#include "core/ui/zeilentext.h"
#include "features/auth/presentation/auth_providers.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A window with one MitRecht whose content counts how often it was built.
struct RechtFenster
{
    RechtFenster() : sitzung(server, container) {}

    // Needs to run before tafel() and inhalt(), which search the window made here. Tests with a
    // user sign in first, so that the gate's first decision already sees the rights. A failed
    // QVERIFY in here returns from this helper only, and the test that called it goes on, already
    // marked as failed.
    void zeige(const QString &recht)
    {
        fenster = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(fenster.get());
        // The gate gets no parent here; adding it to the layout hands it to the window, which then
        // deletes it. The builder captures this, which holds because the window is a member and
        // dies with the struct.
        mitRecht = new MitRecht(
            recht,
            [this] {
                // Counting the calls lets a test tell a page that was kept from one that was built
                // again.
                ++gebaut;
                auto *inhalt = new QLabel(QStringLiteral("Inhalt"));
                inhalt->setObjectName(QStringLiteral("inhalt"));
                return inhalt;
            },
            nullptr, container);
        layout->addWidget(mitRecht);
        fenster->resize(600, 400);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    }

    // The panel's texts, "" without a panel.
    QString tafel() const
    {
        // The texts keep their order in the panel, so a comparison covers message, role line and
        // button at once, as in "Dafür fehlt euch die Berechtigung.|Eure Rolle: Lager|Zur
        // Übersicht".
        QWidget *t = finde(QStringLiteral("recht-fehlt"), fenster.get());
        return t ? texteIn(t).join(u'|') : QString();
    }
    bool inhalt() const { return finde(QStringLiteral("inhalt"), fenster.get()) != nullptr; }

    // The order of these members matters. The session is given server and container, so both must
    // be built before it, and the window comes after the container so that it is destroyed first,
    // while the container its gate was given still exists.
    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
    std::unique_ptr<QWidget> fenster;
    MitRecht *mitRecht = nullptr;
    int gebaut = 0;
};

} // namespace

// Tests that show the gate make their own RechtFenster, so neither session nor build count carries
// over from one data row to the next.
class MitRechtTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rollen_data()
    {
        QTest::addColumn<QString>("rolle");
        QTest::addColumn<QString>("label");
        QTest::newRow("admin") << "admin" << "Administrator";
        QTest::newRow("disposition") << "disposition" << "Disposition";
        QTest::newRow("buchhaltung") << "buchhaltung" << "Buchhaltung";
        QTest::newRow("lager") << "lager" << "Lager";
        QTest::newRow("readonly") << "readonly" << "Nur Lesen";
        // A role without a label of its own comes back as its key, so the panel still has
        // something to show.
        QTest::newRow("unbekannt") << "aushilfe" << "aushilfe";
    }
    void rollen()
    {
        QFETCH(QString, rolle);
        QFETCH(QString, label);
        QCOMPARE(rollenLabel(rolle), label);
    }

    void tafel_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        // An empty text stands for no panel, which means the page itself is expected.
        QTest::addColumn<QString>("tafel");

        QTest::newRow("Disposition ohne Recht")
            << QByteArray(R"({"id":1,"role":"disposition","rechte":["projects.view"]})")
            << "Dafür fehlt euch die Berechtigung.|Eure Rolle: Disposition|Zur Übersicht";
        QTest::newRow("unbekannte Rolle") << QByteArray(R"({"id":1,"role":"aushilfe","rechte":[]})")
                                          << "Dafür fehlt euch die Berechtigung.|Eure Rolle: aushilfe|Zur Übersicht";
        // Without a role the line stays and simply ends after the colon and its space.
        QTest::newRow("ohne Rolle") << QByteArray(R"({"id":1,"rechte":[]})")
                                    << "Dafür fehlt euch die Berechtigung.|Eure Rolle: |Zur Übersicht";
        // A missing list of rights lets the user in, while the empty list in the row above keeps
        // them out. Code that treats the two alike breaks one of these rows.
        QTest::newRow("ohne Rechteliste") << QByteArray(R"({"id":1,"role":"lager"})") << "";
        // The list does not name users.manage, yet this administrator gets in. The next row has
        // the same role with projects.view alone and is refused, so the role by itself does not
        // decide.
        QTest::newRow("Administrator") << QByteArray(R"({"id":1,"role":"admin","rechte":["projects.edit"]})") << "";
        QTest::newRow("Administrator nur lesend")
            << QByteArray(R"({"id":1,"role":"admin","rechte":["projects.view"]})")
            << "Dafür fehlt euch die Berechtigung.|Eure Rolle: Administrator|Zur Übersicht";
    }
    // The expected text drives three checks: if it is empty, the page must be there and built
    // once; otherwise it must be absent and its builder not called at all.
    void tafel()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(QString, tafel);
        RechtFenster f;
        QVERIFY(f.sitzung.meldeAn(nutzer));
        f.zeige(QStringLiteral("users.manage"));
        QCOMPARE(f.tafel(), tafel);
        QCOMPARE(f.inhalt(), tafel.isEmpty());
        QCOMPARE(f.gebaut, tafel.isEmpty() ? 1 : 0); // never built without the right
    }

    void ohneNutzerIstAllesErlaubt()
    {
        RechtFenster f;
        f.zeige(QStringLiteral("users.manage"));
        QVERIFY(f.inhalt());
    }

    // Walks one open window through refused, allowed, unchanged and refused again, so each step
    // depends on the state the previous one left.
    void folgtDenRechten()
    {
        RechtFenster f;
        QVERIFY(f.sitzung.meldeAn(R"({"id":1,"role":"disposition","rechte":["projects.view"]})"));
        f.zeige(QStringLiteral("users.manage"));
        QVERIFY(!f.inhalt());
        speichereBild(f.fenster.get(), QStringLiteral("mitrecht-tafel"));

        f.sitzung.ladeNutzerNeu(R"({"id":1,"role":"disposition","rechte":["projects.view","users.manage"]})");
        QVERIFY(f.inhalt());
        QCOMPARE(f.tafel(), "");
        QCOMPARE(f.gebaut, 1);

        // Unchanged rights keep the content as it is.
        QPointer<QWidget> inhalt = f.mitRecht->kind();
        // A QPointer turns null when its widget is deleted, so a rebuilt page would differ here
        // even if it landed at the old address.
        f.sitzung.ladeNutzerNeu(R"({"id":1,"role":"disposition","rechte":["projects.view","users.manage"]})");
        QCOMPARE(f.mitRecht->kind(), inhalt.data());

        // Role and rights change together, so the panel has to name the new role, Lager, and not
        // the Disposition it was first built with.
        f.sitzung.ladeNutzerNeu(R"({"id":1,"role":"lager","rechte":["projects.view"]})");
        QCOMPARE(f.tafel(), "Dafür fehlt euch die Berechtigung.|Eure Rolle: Lager|Zur Übersicht");
        QVERIFY(!f.inhalt());
    }

    // The session ends in the very pass in which a reload took the right away: the page
    // that went away a moment ago must come back, not leave the place empty.
    void zweiWechselInEinemDurchgang()
    {
        RechtFenster f;
        QVERIFY(f.sitzung.meldeAn(R"({"id":1,"role":"disposition","rechte":["users.manage"]})"));
        f.zeige(QStringLiteral("users.manage"));
        QVERIFY(f.inhalt());
        bool beendet = false;
        // Ending the session from inside this callback makes the second change arrive while the
        // first is still being passed on. The flag keeps that to one time.
        Abo abo = f.container.listen(darfProvider(QStringLiteral("users.manage")), [&](bool darf) {
            if (!darf && !beendet) {
                beendet = true;
                f.container.read(authControllerProvider.notifier()).handleUnauthorized();
            }
        });

        f.sitzung.ladeNutzerNeu(R"({"id":1,"role":"disposition","rechte":[]})");
        QVERIFY(beendet);
        // Carries out pending deleteLater calls now, so that the search below cannot find a label
        // that is about to vanish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *inhalt = finde(QStringLiteral("inhalt"), f.fenster.get());
        QVERIFY(inhalt && inhalt->isVisible());
        QCOMPARE(f.tafel(), "");
        // One build comes from zeige(), the second from the end of the session, because without a
        // user the gate is open.
        QCOMPARE(f.gebaut, 2);
    }

    // The guard would refuse to let the user leave, but the panel's button must not ask it. The
    // test starts in the user area so that reaching the overview proves the click did navigate.
    void zurUebersichtFragtNicht()
    {
        RechtFenster f;
        QVERIFY(f.sitzung.meldeAn(R"({"id":1,"role":"lager","rechte":[]})"));
        auto &nav = f.container.read(navigationProvider.notifier());
        nav.geheZu(Bereich::benutzer);
        f.zeige(QStringLiteral("users.manage"));
        int gefragt = 0;
        auto schutz = f.container.read(verlassenSchutzProvider)->melde([&gefragt]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return false;
        });
        klicke(finde(QStringLiteral("recht-fehlt-uebersicht"), f.fenster.get()));
        QCOMPARE(gefragt, 0);
        QCOMPARE(zielText(f.container.read(navigationProvider).aktuell), "BereichZiel(Übersicht)");
    }
};

class BrotkrumenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigtBereichUndTitel()
    {
        ProviderContainer container;
        // Only the area and the title are passed in; the link text "E-Mail-Vorlagen" has to come
        // from the area.
        Brotkrumen krumen(Bereich::vorlagen, QStringLiteral("Neue Vorlage"), nullptr, container);
        krumen.show();
        QCOMPARE(angezeigterText(finde(QStringLiteral("brotkrumen-bereich"), &krumen)), "E-Mail-Vorlagen");
        auto *titel = finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), &krumen);
        QCOMPARE(titel->text(), "Neue Vorlage");
        // The link and " › " are labels, the title a line cut to its width.
        QCOMPARE(texteIn(&krumen).join(QString()) + titel->text(), "E-Mail-Vorlagen › Neue Vorlage");
    }

    // Unlike the panel's button, the breadcrumb link does ask the guard, on each click: a no
    // leaves the form for template 4 open, a yes leads to the template list.
    void verweisFragtDenSchutz()
    {
        ProviderContainer container;
        container.read(navigationProvider.notifier()).zeigeVorlageFormular(4);
        Brotkrumen krumen(Bereich::vorlagen, QStringLiteral("Vorlage bearbeiten"), nullptr, container);
        krumen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&krumen));
        auto *verweis = finde(QStringLiteral("brotkrumen-bereich"), &krumen);

        // The guard captures this by reference, so changing it between the clicks changes the
        // answer without registering a second guard.
        bool antwort = false;
        int gefragt = 0;
        auto schutz = container.read(verlassenSchutzProvider)->melde([&]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return antwort;
        });
        klicke(verweis);
        QCOMPARE(gefragt, 1);
        QCOMPARE(zielText(container.read(navigationProvider).aktuell), "VorlageFormZiel(4)");
        antwort = true;
        klicke(verweis);
        QCOMPARE(gefragt, 2);
        QCOMPARE(zielText(container.read(navigationProvider).aktuell), "BereichZiel(E-Mail-Vorlagen)");
    }
};

// Classes with Q_OBJECT in a source file need their moc output included below them.
QUORVEL_TEST(MitRechtTest)
QUORVEL_TEST(BrotkrumenTest)
#include "test_mitrecht.moc"
