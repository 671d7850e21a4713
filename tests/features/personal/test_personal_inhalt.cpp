/*
 * Drives the crew tab of a project the way a user does: it lists the demands, takes a new one in
 * the row for creating and follows to the page of the new demand. Each test routes the answers,
 * opens the tab through the shared environment, clicks and types, and then checks the requests
 * sent, the message shown and the navigation target. Creating may take two calls, one for the
 * demand and one for its binding to the schedule, and several tests cover what happens when either
 * of them fails. List and creation share one path, so requests must be told apart by their method.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/tabellenzeile.h"
#include "features/personal/presentation/bedarf_anlegen.h"
#include "features/personal/presentation/personal_inhalt.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "personaltest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Serves the list as GET and the creation as POST.
const QString listenPfad = QStringLiteral("/api/v1/projekte/7/personal");

// Opens the tab for project 7 and gives the tests short ways to the row for creating. The widgets
// are looked up by name on each call and not kept, so a helper does not hold on to one that was
// rebuilt in between.
struct TabUmgebung : PersonalUmgebung
{
    // Routes the list itself, so an answer a test set earlier for the same GET is replaced; other
    // answers for it have to be routed after this call or without it. True means that the list was
    // asked for and that the note for an empty list exists. findChild also finds hidden widgets,
    // so this says nothing about rows, and the tests wait for theirs separately.
    bool oeffne(const QByteArray &liste, const QByteArray &rechte = mitBearbeiten)
    {
        server.route("GET", listenPfad, Antwort::json(ausHochkomma(liste.constData())));
        if (!meldeAn(rechte))
            return false;
        Projekt p;
        p.id = 7;
        inhalt = zeige<PersonalInhalt>([this, p] { return new PersonalInhalt(p, nullptr, container); });
        return warteBis([this] { return anfragenAn(listenPfad) >= 1 && inhalt->findChild<QWidget *>("personal-leer"); });
    }

    BedarfAnlegen *zeile() { return finde<BedarfAnlegen>(QStringLiteral("bedarf-anlegen-zeile"), fenster.get()); }
    void gibEin(const QString &titel)
    {
        // The typing goes to the line edit inside the field, and it is cleared first because typed
        // text would be added to what is there.
        QLineEdit *feld = finde<Feld>(QStringLiteral("bedarf-aufgabe"), fenster.get())->einzeilig();
        feld->setFocus();
        feld->clear();
        tippe(feld, titel);
    }
    QString titel() { return finde<Feld>(QStringLiteral("bedarf-aufgabe"), fenster.get())->text(); }
    // Chooses a trade once the trades are there.
    void waehleGewerk(const QString &name)
    {
        // The names of the trades arrive with an answer of their own, so the choice waits for the
        // entry. A QVERIFY that fails here leaves this helper alone: the test is marked as failed
        // but runs on after the call.
        auto *feld = finde<AuswahlFeld>(QStringLiteral("bedarf-gewerk"), fenster.get());
        QVERIFY(warteBis([&] { return eintraege(feld->box()).contains(name); }));
        waehle(feld->box(), name);
    }
    // Gives the id behind the choice as text and not the name shown: "3" after choosing Rigging,
    // and an empty text without a choice.
    QString gewerk() { return finde<AuswahlFeld>(QStringLiteral("bedarf-gewerk"), fenster.get())->wert(); }
    void anlegen() { klicke(finde(QStringLiteral("bedarf-anlegen"), fenster.get())); }
    QList<FakeServer::Anfrage> posts(const QString &pfad)
    {
        // Filters by method as well as by path, since loading the list uses the same path. An
        // empty result means that nothing was posted.
        QList<FakeServer::Anfrage> liste;
        for (const auto &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == pfad)
                liste.append(a);
        }
        return liste;
    }

    // Set by oeffne() and null before. A test that shows the tab on its own must not rely on it.
    PersonalInhalt *inhalt = nullptr;
};

} // namespace

// Tests of the tab as a whole, from the table through the row for creating to the chips of the
// schedule.
class PersonalInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtTabelle()
    {
        TabUmgebung u;
        QVERIFY(u.oeffne("[{'id':1,'title':'Operating Selvaro','trade_name':'Licht','crew_name':'Jana Berger',"
                         "'status':'besetzt','date_from':'2026-05-09','date_to':'2026-05-11'},"
                         "{'id':2,'title':'','status':'warten','ext_name':'Keller','ext_first_name':'Tom'}]"));
        auto *zeile = u.warteAuf<TabellenZeile>(QStringLiteral("bedarf-1"));
        QVERIFY(zeile);
        // The cells in the order they are shown. A period within one month names month and year
        // once: 9 to 11 May becomes "09.–11.05.2026".
        QCOMPARE(gezeigteTexte(zeile),
                 QStringList({"Operating Selvaro", "Licht", "09.–11.05.2026", "Jana Berger", "Besetzt"}));
        // A demand with hardly any data must still give a full row: an empty title gets a
        // replacement text, a missing trade and a missing period get a dash, and an unknown status
        // is shown as it came.
        QCOMPARE(gezeigteTexte(u.warteAuf(QStringLiteral("bedarf-2"))),
                 QStringList({"(ohne Bezeichnung)", "–", "–", "Tom Keller (extern)", "warten"}));
        QVERIFY(!finde(QStringLiteral("personal-leer"), u.fenster.get()));
        QVERIFY(u.zeile()->isVisible());
        speichereBild(u.fenster.get(), QStringLiteral("personal-inhalt"));
        klicke(zeile);
        // The click must carry both ids, since the page of a demand is opened with its project and
        // its own number.
        QCOMPARE(u.ziel<BedarfZiel>()->bedarfId, 1);
        QCOMPARE(u.ziel<BedarfZiel>()->projektId, 7);
    }

    void ohneRechtKeineAnlage()
    {
        TabUmgebung u;
        QVERIFY(u.oeffne("[]", nurLesen));
        // The wait has to come first. The absence of the row for creating says something only once
        // the tab has shown its loaded state.
        QVERIFY(u.warteAuf(QStringLiteral("personal-leer")));
        QVERIFY(!finde(QStringLiteral("bedarf-anlegen-zeile"), u.fenster.get()));
    }

    void eintragOhneIdIstFehler()
    {
        TabUmgebung u;
        // Opened by hand, because oeffne() would wait for the normal content. An object without an
        // id makes the whole list fail, whereas an entry that is no object at all is skipped by
        // the repository.
        u.server.route("GET", listenPfad, Antwort::json(ausHochkomma("[{'title':'x'}]")));
        QVERIFY(u.meldeAn());
        Projekt p;
        p.id = 7;
        u.zeige<PersonalInhalt>([&] { return new PersonalInhalt(p, nullptr, u.container); });
        // The provider retries a format error like any other failure; the page shows the error.
        QVERIFY(warteBis([&] {
            return texteIn(u.fenster.get()).contains(QStringLiteral("Das Personal konnte nicht geladen werden."));
        }));
    }

    void tickLaedtUndBehaeltListe()
    {
        TabUmgebung u;
        QVERIFY(u.oeffne("[{'id':1,'title':'Rigging'}]"));
        QVERIFY(u.warteAuf(QStringLiteral("bedarf-1")));
        // Takes effect from the next request on; the row of the first load is already on the page
        // by then.
        u.server.route("GET", listenPfad, Antwort::fehler(500, QStringLiteral("server_error")));
        u.uhr.vorspulen(25000);
        // At least two and not exactly two, because a failed read may be tried again by the
        // provider.
        QVERIFY(warteBis([&] { return u.anfragenAn(listenPfad) >= 2; }));
        u.ruhe();
        // The failed refresh must not take the list away: the old row stays although the last
        // answer was an error.
        QVERIFY(finde(QStringLiteral("bedarf-1"), u.fenster.get()));
        u.server.route("GET", listenPfad, Antwort::json(ausHochkomma("[{'id':1,'title':'Rigging'},{'id':4,'title':'Neu'}]")));
        // The next tick must read again in spite of the error before it. The row of demand 4,
        // which the first answer did not have, proves that the new list arrived.
        u.uhr.vorspulen(25000);
        QVERIFY(u.warteAuf(QStringLiteral("bedarf-4")));
    }

    void leererTitelSendetNichts()
    {
        TabUmgebung u;
        QVERIFY(u.oeffne("[]"));
        // Blanks count as no title. The check comes before any request, so a message appears and
        // no POST goes out.
        u.gibEin(QStringLiteral("   "));
        u.anlegen();
        QCOMPARE(u.meldung(), "Bitte eine Bezeichnung eingeben, etwa «Operating Selvaro».");
        QVERIFY(u.posts(listenPfad).isEmpty());
    }

    void anlegen_data()
    {
        // 'wann' names the chips to click, 'antwort' is what the creation returns, 'body' is the
        // request expected for it and 'bezugBody' the one expected for the binding.
        QTest::addColumn<bool>("mitGewerk");
        QTest::addColumn<QStringList>("wann");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("bezugBody"); // empty: no second call
        QTest::newRow("nur Titel") << false << QStringList() << QByteArray("{'platz':{'id':12}}")
                                   << QByteArray(R"({"title":"Operating Selvaro"})") << QByteArray();
        // The binding was sent with the creation, but the answer comes back with an empty one. The
        // row must notice the difference and send the binding once more by the second call.
        QTest::newRow("leerer bezug") << true << QStringList({"phase:4"}) << QByteArray("{'platz':{'id':12,'bezug':[]}}")
                                      << QByteArray(R"({"title":"Operating Selvaro","trade_id":3,"bezug":["phase:4"]})")
                                      << QByteArray(R"({"bezug":["phase:4"]})");
        // Here the answer confirms the binding, so a second call would be superfluous and counts
        // as a failure.
        QTest::newRow("bezug gespeichert") << true << QStringList({"phase:4"})
                                           << QByteArray("{'platz':{'id':12,'bezug':['phase:4']}}")
                                           << QByteArray(R"({"title":"Operating Selvaro","trade_id":3,"bezug":["phase:4"]})")
                                           << QByteArray();
    }
    void anlegen()
    {
        QFETCH(bool, mitGewerk);
        QFETCH(QStringList, wann);
        QFETCH(QByteArray, antwort);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, bezugBody);
        TabUmgebung u;
        u.server.route("POST", listenPfad, Antwort::json(ausHochkomma(antwort.constData())));
        u.server.route("POST", "/api/v1/personal/12/zeitbezug", Antwort::json(R"({"id":12,"tage":2})"));
        QVERIFY(u.oeffne("[]"));
        // The positions are watched (as the positions tab does), so their invalidation reads them again.
        u.server.route("GET", "/api/v1/projekte/7/positionen", Antwort::json(R"({"positionen":[]})"));
        const Abo positionen = u.container.listen(positionenProvider(7), [](const auto &) {});
        // Waits for the first read to be out, so that the second request counted at the end can
        // come only from the creation.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/positionen") == 1; }));
        // Gives the row its entries directly, each as key and label, so this test does not depend
        // on an answer for the schedule. The keys are what is sent later.
        u.zeile()->setzeZeitplan({{QStringLiteral("phase:4"), QStringLiteral("Aufbau")},
                                  {QStringLiteral("milestone:2"), QStringLiteral("Show")}});
        for (const QString &k : wann)
            klicke(u.warteAuf(QStringLiteral("bedarf-wann-") + k));
        if (mitGewerk)
            u.waehleGewerk(QStringLiteral("Rigging"));
        // The blanks around the title must be gone in the request; the expected bodies hold the
        // bare title.
        u.gibEin(QStringLiteral("  Operating Selvaro "));
        u.anlegen();
        // The page of the new demand opens after the calls for creating are through, so the
        // requests can be counted from here on.
        QVERIFY(warteBis([&] { return u.ziel<BedarfZiel>().has_value(); }));
        QCOMPARE(u.ziel<BedarfZiel>()->bedarfId, 12);
        QCOMPARE(u.posts(listenPfad).first().body, body);
        const auto bezug = u.posts(QStringLiteral("/api/v1/personal/12/zeitbezug"));
        QCOMPARE(bezug.size(), bezugBody.isEmpty() ? 0 : 1);
        if (!bezugBody.isEmpty())
            QCOMPARE(bezug.first().body, bezugBody);
        // A new demand makes both the list and the positions stale. Opening the tab already asked
        // for the list at least once, and the subscription asked for the positions once, so higher
        // counts show the reload.
        QVERIFY(warteBis([&] { return u.anfragenAn(listenPfad) >= 3 && u.anfragenAn("/api/v1/projekte/7/positionen") == 2; }));
        QCOMPARE(u.titel(), "");
        QVERIFY(u.zeile()->gewaehlt().isEmpty());
        // Title and chips are emptied for the next demand, but the chosen trade stays: "3" if one
        // was picked.
        QCOMPARE(u.gewerk(), mitGewerk ? "3" : "");
        QVERIFY(!u.zeile()->beschaeftigt());
    }

    void gescheitertBehaeltEingabe()
    {
        TabUmgebung u;
        // The creation itself is refused here, so no demand exists and the user has to be able to
        // correct the input and press again.
        u.server.route("POST", listenPfad, Antwort::fehler(422, QStringLiteral("validation"), {"Titel zu lang."}));
        QVERIFY(u.oeffne("[]"));
        u.zeile()->setzeZeitplan({{QStringLiteral("phase:4"), QStringLiteral("Aufbau")}});
        klicke(u.warteAuf(QStringLiteral("bedarf-wann-phase:4")));
        u.waehleGewerk(QStringLiteral("Licht"));
        u.gibEin(QStringLiteral("Rigging"));
        u.anlegen();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Titel zu lang."); }));
        // The row must be released after the error as well, otherwise the second attempt would be
        // blocked.
        QVERIFY(warteBis([&] { return !u.zeile()->beschaeftigt(); }));
        // Title, trade and chips are all still as entered, and the tab has not been left.
        QCOMPARE(u.titel(), "Rigging");
        QCOMPARE(u.gewerk(), "2");
        QCOMPARE(u.zeile()->gewaehlt(), QStringList({"phase:4"}));
        QVERIFY(!u.ziel<BedarfZiel>());
    }

    // The demand exists once "create" answered: a failed binding afterwards is reported on its
    // own, and the row neither keeps the input (a second press would make a second demand) nor
    // stays on the tab.
    void angelegtTrotzBindungsfehler()
    {
        TabUmgebung u;
        // The answer has no binding in it, although one was chosen. That leads to the second call,
        // which is the one that fails here.
        u.server.route("POST", listenPfad, Antwort::json(R"({"platz":{"id":12}})"));
        u.server.route("POST", "/api/v1/personal/12/zeitbezug",
                       Antwort::fehler(422, QStringLiteral("validation"), {"Phase gibt es nicht mehr."}));
        QVERIFY(u.oeffne("[]"));
        u.zeile()->setzeZeitplan({{QStringLiteral("phase:4"), QStringLiteral("Aufbau")}});
        klicke(u.warteAuf(QStringLiteral("bedarf-wann-phase:4")));
        u.gibEin(QStringLiteral("Rigging"));
        u.anlegen();
        // The page of the new demand opens in spite of the error, since the demand itself was
        // created.
        QVERIFY(warteBis([&] { return u.ziel<BedarfZiel>().has_value(); }));
        QCOMPARE(u.meldung(), "Phase gibt es nicht mehr.");
        // Just one demand was posted; the failed binding must not start the creation again.
        QCOMPARE(u.posts(listenPfad).size(), 1);
        QCOMPARE(u.titel(), "");
        QVERIFY(u.zeile()->gewaehlt().isEmpty());
    }

    // A chosen entry that left the schedule is no longer shown, so its key is not sent unseen.
    void verschwundenerEintragGehtNichtMit()
    {
        TabUmgebung u;
        // The answer confirms the remaining key, so the binding needs no second call.
        u.server.route("POST", listenPfad, Antwort::json(R"({"platz":{"id":12,"bezug":["milestone:2"]}})"));
        QVERIFY(u.oeffne("[]"));
        u.zeile()->setzeZeitplan({{QStringLiteral("phase:4"), QStringLiteral("Aufbau")},
                                  {QStringLiteral("milestone:2"), QStringLiteral("Show")}});
        klicke(u.warteAuf(QStringLiteral("bedarf-wann-phase:4")));
        klicke(u.warteAuf(QStringLiteral("bedarf-wann-milestone:2")));
        // The schedule comes again without phase 4 while its chip is chosen. The chosen milestone
        // has to survive the change.
        u.zeile()->setzeZeitplan({{QStringLiteral("milestone:2"), QStringLiteral("Show")}});
        u.ruhe();
        QVERIFY(!finde(QStringLiteral("bedarf-wann-phase:4"), u.fenster.get()));
        u.gibEin(QStringLiteral("Rigging"));
        u.anlegen();
        QVERIFY(warteBis([&] { return u.posts(listenPfad).size() == 1; }));
        // The body shows the choice as it stands after the change: the phase is gone, the
        // milestone is still sent.
        QCOMPARE(u.posts(listenPfad).first().body, R"({"title":"Rigging","bezug":["milestone:2"]})");
    }

    void chipsAusDemZeitplan()
    {
        TabUmgebung u;
        // Both phases carry a start but no end, and the later one comes first in the answer; each
        // must still get its chip.
        u.server.route("GET", "/api/v1/projekte/7/zeitplan",
                       Antwort::json(ausHochkomma("{'phasen':[{'id':5,'name':'Abbau','date_from':'2026-05-12'},"
                                                  "{'id':4,'name':'Aufbau','date_from':'2026-05-08'}]}")));
        QVERIFY(u.oeffne("[]"));
        QVERIFY(u.warteAuf(QStringLiteral("bedarf-wann-phase:4")));
        QVERIFY(u.warteAuf(QStringLiteral("bedarf-wann-phase:5")));
        QVERIFY(u.warteAuf(QStringLiteral("bedarf-wann")));
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Wann (optional)")));
        // Compares just the beginning, with symbol and name; the text goes on after the dot, and
        // its wording is not fixed here.
        QVERIFY(angezeigterText(finde(QStringLiteral("bedarf-wann-phase:4"), u.fenster.get()))
                    .startsWith(QStringLiteral("▬  Aufbau · ")));
        speichereBild(u.fenster.get(), QStringLiteral("bedarf-anlegen-chips"));
    }

    void enterWaehrendDesAnlegens()
    {
        TabUmgebung u;
        // The answer never comes, so the row stays busy for the rest of the test and the second
        // key press falls into that time.
        u.server.route("POST", listenPfad, Antwort::haengen());
        QVERIFY(u.oeffne("[]"));
        u.gibEin(QStringLiteral("Rigging"));
        QLineEdit *feld = finde<Feld>(QStringLiteral("bedarf-aufgabe"), u.fenster.get())->einzeilig();
        QTest::keyClick(feld, Qt::Key_Return);
        QVERIFY(warteBis([&] { return u.zeile()->beschaeftigt() && u.posts(listenPfad).size() == 1; }));
        QTest::keyClick(feld, Qt::Key_Return);
        // Gives a wrongly sent second request the time to show up before the count is checked.
        u.ruhe();
        QCOMPARE(u.posts(listenPfad).size(), 1);
    }

    void schmalUntereinander()
    {
        TabUmgebung u;
        QVERIFY(u.oeffne("[]"));
        QVERIFY(u.zeile()->einzeilig());
        // The window becomes 659 wide. The wait looks at the width of the row itself, which has to
        // fall below 620, and at the switch to the stacked layout.
        u.fenster->resize(619 + 40, 720);
        QVERIFY(warteBis([&] { return u.zeile()->width() < 620 && !u.zeile()->einzeilig(); }));
        QWidget *knopf = finde(QStringLiteral("bedarf-anlegen"), u.fenster.get());
        QWidget *gewerk = finde(QStringLiteral("bedarf-gewerk"), u.fenster.get());
        u.ruhe();
        // Both positions are taken in the coordinates of the window, because the two widgets may
        // have different parents. A larger y means lower down.
        QVERIFY(knopf->mapTo(u.fenster.get(), QPoint()).y() > gewerk->mapTo(u.fenster.get(), QPoint()).y());
        speichereBild(u.fenster.get(), QStringLiteral("bedarf-anlegen-schmal"));
    }

    void ohneZeitplanKeineChips()
    {
        TabUmgebung u;
        QVERIFY(u.oeffne("[]"));
        QVERIFY(!finde(QStringLiteral("bedarf-wann-phase:4"), u.fenster.get()));
        // The heading has to go together with the chips; left alone it would name a choice that is
        // not there.
        QVERIFY(!texteIn(u.fenster.get()).contains(QStringLiteral("Wann (optional)")));
    }
};

QUORVEL_TEST(PersonalInhaltTest)
#include "test_personal_inhalt.moc"
