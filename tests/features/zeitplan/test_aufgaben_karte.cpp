/*
 * Runs the task card of project 1043 against a fake server and checks what it shows, sends and
 * reports. A test sets the list answer and its POST routes first, shows the card through zeige,
 * which waits for the first load, then works the widgets and compares recorded requests and the
 * message text. Delayed answers leave time in which the busy state can be seen. Further tables
 * check the pure text functions of the entry form and the row, and the last test puts the card
 * through the shared rule for repeated writes.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/presentation/aufgabe_zeile.h"
#include "features/zeitplan/presentation/aufgaben_eingabe.h"
#include "features/zeitplan/presentation/aufgaben_karten.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "support/frage.h"
#include "support/einmalroute.h"
#include "support/schreibregel.h"
#include "support/testmain.h"
#include "zeitplantest.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Two tasks are open and one, id 5, is done; id 12 is the overdue one. The two points, a phase and
// a milestone, fill the reference choice. Tests rely on these ids, and zeige waits for id 4.
const char *const dreiAufgaben =
    "{'aufgaben':[{'id':4,'title':'Funkfrequenzen anmelden','bezug':'Abnahme','due_offset':-3,'faellig':'2026-03-11','owner':'Jonas'},"
    "{'id':5,'title':'Strom bestätigen','done':true},"
    "{'id':12,'title':'Hotelzimmer für die Crew buchen','faellig':'2026-03-01','spaet':true}],"
    "'punkte':[{'typ':'phase','id':2,'name':'Aufbau','von':'2026-03-14'},{'typ':'milestone','id':9,'name':'Abnahme','von':'2026-03-15'}]}";

// The text beside a card's title (its title row names both).
QString kartenUntertitel(QWidget *karte, const QString &titel)
{
    // The first accessible name that fits decides: the bare title means no text beside it, while
    // "Aufgaben 2" gives "2", cut after the title and one space.
    for (QWidget *w : karte->findChildren<QWidget *>()) {
        const QString name = w->accessibleName();
        if (name == titel)
            return QString();
        if (name.startsWith(titel + QLatin1Char(' ')))
            return name.mid(titel.size() + 1);
    }
    return QStringLiteral("(kein Titel)");
}

QStringList aufgabenPosts(const FakeServer &server)
{
    QStringList liste;
    for (const auto &a : server.anfragen()) {
        // mid(7) cuts the /api/v1 prefix. The body follows after a space, so a POST without a body
        // leaves a trailing space in the entry.
        if (a.methode == "POST")
            liste << a.pfad.mid(7) + u' ' + QString::fromUtf8(a.body);
    }
    return liste;
}

} // namespace

class AufgabenKarteTest : public QObject
{
    Q_OBJECT

    AufgabenKarte *zeige(ZeitplanKartenTest &t, int breite = 1200)
    {
        auto *karte = t.zeige(new AufgabenKarte(1043, nullptr, t.container), QSize(breite, 700));
        // The first load counts as over once row 4 or the empty notice stands, so a list set
        // before this call must contain task 4 or be empty.
        warteBis([&] { return t.w(QStringLiteral("aufgabe-4")) || t.w(QStringLiteral("aufgaben-leer")); });
        return karte;
    }

    static void tippeIn(ZeitplanKartenTest &t, const char *schluessel, const QString &text)
    {
        // Nothing is selected or cleared here before typing. A failing QVERIFY in a helper leaves
        // only the helper; the calling test runs on with the failure recorded.
        auto *feld = finde<QLineEdit>(QString::fromLatin1(schluessel), t.fenster.get());
        QVERIFY(feld);
        feld->setFocus();
        tippe(feld, text);
    }

private Q_SLOTS:
    void rechte_data()
    {
        QTest::addColumn<bool>("darf");
        QTest::newRow("Planer") << true;
        QTest::newRow("ohne Recht") << false;
    }
    void rechte()
    {
        QFETCH(bool, darf);
        ZeitplanKartenTest t(darf ? zeitplanPlaner : zeitplanLeser);
        QVERIFY(t.ok);
        t.setzeAufgaben(dreiAufgaben);
        AufgabenKarte *karte = zeige(t);
        // Only open tasks are counted: 4 and 12 of the three, since 5 is done.
        QCOMPARE(kartenUntertitel(karte, QStringLiteral("Aufgaben")), "2");
        QCOMPARE(t.w(QStringLiteral("aufgabe-eingabe")) != nullptr, darf);
        QCOMPARE(t.w(QStringLiteral("aufgabe-haken-4")) != nullptr, darf);
        QCOMPARE(t.w(QStringLiteral("aufgabe-weg-4")) != nullptr, darf);
        if (darf) {
            auto *haken = finde<Knopf>(QStringLiteral("aufgabe-haken-5"), t.fenster.get());
            QCOMPARE(angezeigterText(haken), "✓");
            QCOMPARE(haken->toolTip(), "Wieder öffnen");
            QCOMPARE(haken->accessibleName(), "Wieder öffnen");
            QCOMPARE(finde<Knopf>(QStringLiteral("aufgabe-haken-4"), t.fenster.get())->toolTip(), "Abhaken");
            QVERIFY(haken->width() >= 34 && haken->height() >= 30);
        } else {
            QCOMPARE(angezeigterText(t.w(QStringLiteral("aufgabe-symbol-5"))), "✓");
            QCOMPARE(angezeigterText(t.w(QStringLiteral("aufgabe-symbol-4"))), "○");
        }
        speichereBild(t.fenster.get(), darf ? QStringLiteral("aufgaben-karte-1200") : QStringLiteral("aufgaben-karte-leser"));

        // With only a done task left the count is 0, and the card then shows no text instead of a
        // zero.
        t.setzeAufgaben("{'aufgaben':[{'id':5,'title':'Strom bestätigen','done':true}]}");
        t.container.invalidate(aufgabenProvider(1043));
        QVERIFY(warteBis([&] { return !t.w(QStringLiteral("aufgabe-4")); }));
        QCOMPARE(kartenUntertitel(karte, QStringLiteral("Aufgaben")), "");
    }

    void leer()
    {
        ZeitplanKartenTest t;
        zeige(t);
        QCOMPARE(angezeigterText(t.w(QStringLiteral("aufgaben-leer"))), "Keine Aufgaben. Das ist erlaubt.");
    }

    void pruefungen_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("versatz");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("gesendet"); // the offset sent, "-" for nothing sent
        QTest::newRow("nur Leerzeichen") << "   " << "" << "Der Aufgabe fehlt der Text." << "-";
        // The whole text must be an integer: "5 Tage" is refused although it starts with one. A
        // leading plus is kept in what is sent, and the typographic minus in "−10" goes out as an
        // ASCII "-10".
        QTest::newRow("5 Tage") << "Funk" << "5 Tage" << "«Tage davor/danach» bitte als ganze Zahl, z. B. -3." << "-";
        QTest::newRow("+5") << "Funk" << "+5" << "Aufgabe eingetragen." << "+5";
        QTest::newRow("Minuszeichen") << "Funk" << QString::fromUtf8("−10") << "Aufgabe eingetragen." << "-10";
    }
    void pruefungen()
    {
        QFETCH(QString, titel);
        QFETCH(QString, versatz);
        QFETCH(QString, meldung);
        QFETCH(QString, gesendet);
        ZeitplanKartenTest t;
        t.server.route("POST", "/api/v1/projekte/1043/aufgabe", Antwort::json("{}"));
        zeige(t);
        tippeIn(t, "aufgabe-titel-eingabe", titel);
        tippeIn(t, "aufgabe-versatz", versatz);
        klicke(t.w(QStringLiteral("aufgabe-eintragen")));
        QVERIFY(warteBis([&] { return t.meldung() == meldung; }));
        const QList<FakeServer::Anfrage> gesendete = t.anfragenNach(QStringLiteral("/api/v1/projekte/1043/aufgabe"));
        if (gesendet == u"-") {
            QVERIFY(gesendete.isEmpty());
        } else {
            QCOMPARE(gesendete.size(), 1);
            QCOMPARE(gesendete.first().json.object().value("due_offset").toString(), gesendet);
        }
    }

    void eintragen()
    {
        ZeitplanKartenTest t;
        t.setzeAufgaben(dreiAufgaben);
        // The 300 ms delay keeps the answer back long enough to see the button disabled between
        // the request's arrival and the message.
        t.server.route("POST", "/api/v1/projekte/1043/aufgabe", Antwort::json("{}").verzoegert(300));
        (void)t.zustand(projektDetailProvider(1043));
        zeige(t);
        tippeIn(t, "aufgabe-titel-eingabe", QStringLiteral("Funk prüfen"));
        auto *bezug = finde<QComboBox>(QStringLiteral("aufgabe-bezug"), t.fenster.get());
        QCOMPARE(eintraege(bezug), QStringList({"– nichts –", "Phase: Aufbau (14.03.)", "Meilenstein: Abnahme (15.03.)"}));
        waehle(bezug, QStringLiteral("Meilenstein: Abnahme (15.03.)"));
        tippeIn(t, "aufgabe-versatz", QStringLiteral("-2"));
        tippeIn(t, "aufgabe-owner", QStringLiteral(" Jonas "));
        // Counted before the click, because these paths have been asked for by earlier loads; only
        // a higher number proves a new fetch.
        const int listen = t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgaben"));
        const int details = t.anfragenAn(QStringLiteral("/api/v1/projekte/1043"));
        auto *knopf = t.w(QStringLiteral("aufgabe-eintragen"));
        klicke(knopf);
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgabe")) == 1; }));
        QVERIFY(!knopf->isEnabled());
        QVERIFY(warteBis([&] { return t.meldung() == u"Aufgabe eingetragen."; }));
        QVERIFY(knopf->isEnabled());
        // Compared as raw text, so key order counts too. The chosen milestone goes out as type and
        // id, the owner is trimmed from " Jonas " to "Jonas", and an unused date is sent as an
        // empty string.
        QCOMPARE(t.letzteNach(QStringLiteral("/api/v1/projekte/1043/aufgabe")).body,
                 R"({"title":"Funk prüfen","bezug":"milestone:9","due_offset":"-2","due_date":"","owner":"Jonas"})");
        QCOMPARE(finde<QLineEdit>(QStringLiteral("aufgabe-titel-eingabe"), t.fenster.get())->text(), "");
        QCOMPARE(finde<QLineEdit>(QStringLiteral("aufgabe-owner"), t.fenster.get())->text(), "");
        QCOMPARE(bezug->currentText(), "– nichts –");
        // A successful entry refreshes both the task list and the project detail, whose provider
        // was read before the card was shown.
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgaben")) > listen; }));
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043")) > details; }));
    }

    void fehler_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Ablehnung") << 422 << "Der Titel ist zu lang.";
        QTest::newRow("Konflikt") << 409 << "Die Aufgabe gibt es schon.";
    }
    void fehler()
    {
        QFETCH(int, status);
        QFETCH(QString, meldung);
        ZeitplanKartenTest t;
        // Status and error code differ, but both rows end the same way: the server's own message
        // is shown word for word, the typed title stays for a correction and the button can be
        // pressed again.
        t.server.route("POST", "/api/v1/projekte/1043/aufgabe",
                       Antwort::fehler(status, status == 422 ? "validation" : "doppelt", {meldung}));
        zeige(t);
        tippeIn(t, "aufgabe-titel-eingabe", QStringLiteral("Funk"));
        klicke(t.w(QStringLiteral("aufgabe-eintragen")));
        QVERIFY(warteBis([&] { return !t.meldung().isEmpty(); }));
        QCOMPARE(t.meldung(), meldung);
        QCOMPARE(finde<QLineEdit>(QStringLiteral("aufgabe-titel-eingabe"), t.fenster.get())->text(), "Funk");
        QVERIFY(t.w(QStringLiteral("aufgabe-eintragen"))->isEnabled());
    }

    void punktText_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("text");
        QTest::newRow("Phase") << "phase" << "2026-03-14" << "Phase: Aufbau (14.03.)";
        // Besides "milestone", the type "ziel" is also labelled as a milestone. In the rows below,
        // a date that is not a full day is printed as it came, so an empty one leaves bare
        // brackets.
        QTest::newRow("ziel") << "ziel" << "2026-03-14" << "Meilenstein: Aufbau (14.03.)";
        QTest::newRow("kurz") << "phase" << "2026-03" << "Phase: Aufbau (2026-03)";
        QTest::newRow("leer") << "milestone" << "" << "Meilenstein: Aufbau ()";
    }
    void punktText()
    {
        QFETCH(QString, typ);
        QFETCH(QString, von);
        QFETCH(QString, text);
        QCOMPARE(AufgabenEingabe::punktText({typ, 2, QStringLiteral("Aufbau"), von}), text);
    }

    // A chosen point that someone else removed is chosen no more after the next fetch.
    void punktVerschwindet()
    {
        ZeitplanKartenTest t;
        t.setzeAufgaben(dreiAufgaben);
        zeige(t);
        auto *bezug = finde<QComboBox>(QStringLiteral("aufgabe-bezug"), t.fenster.get());
        waehle(bezug, QStringLiteral("Phase: Aufbau (14.03.)"));
        tippeIn(t, "aufgabe-titel-eingabe", QStringLiteral("bleibt"));
        t.setzeAufgaben("{'aufgaben':[{'id':4,'title':'A'}],'punkte':[{'typ':'milestone','id':9,'name':'Abnahme','von':'2026-03-15'}]}");
        t.container.invalidate(aufgabenProvider(1043));
        // The two entries are the "nichts" choice and milestone 9, the point that is left.
        // Refilling the choice must not touch the typed title.
        QVERIFY(warteBis([&] { return eintraege(bezug).size() == 2; }));
        QCOMPARE(bezug->currentText(), "– nichts –");
        QCOMPARE(finde<QLineEdit>(QStringLiteral("aufgabe-titel-eingabe"), t.fenster.get())->text(), "bleibt");
    }

    void haken_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("abgehakt") << QByteArray("{'erledigt':true}") << 200 << "Abgehakt.";
        // The message follows the answer's erledigt flag, not the click: task 4 was open, yet
        // false gives "Wieder offen."
        QTest::newRow("wieder offen") << QByteArray("{'erledigt':false}") << 200 << "Wieder offen.";
        QTest::newRow("500") << QByteArray("{'error':'kaputt','messages':['Der Server ist gestolpert.']}") << 500
                             << "Der Server ist gestolpert.";
    }
    void haken()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, meldung);
        ZeitplanKartenTest t;
        t.setzeAufgaben(dreiAufgaben);
        t.server.route("POST", "/api/v1/projekte/1043/aufgabe/4/haken",
                       Antwort::json(ausHochkomma(antwort.constData()), status).verzoegert(300));
        zeige(t);
        auto *knopf = finde<Knopf>(QStringLiteral("aufgabe-haken-4"), t.fenster.get());
        const int listen = t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgaben"));
        klicke(knopf);
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgabe/4/haken")) == 1; }));
        QVERIFY(!knopf->isEnabled());
        // The tick is not drawn in advance: the symbol stays open while the answer is still on its
        // way.
        QCOMPARE(angezeigterText(knopf), "○");
        // The new list has to stand before the delayed answer arrives, because the card fetches it
        // after a success. It says done in the "wieder offen" row too, so there the symbol follows
        // the list while the message follows the answer.
        if (status == 200)
            t.setzeAufgaben("{'aufgaben':[{'id':4,'title':'Funkfrequenzen anmelden','done':true}]}");
        QVERIFY(warteBis([&] { return t.meldung() == meldung; }));
        if (status == 200) {
            QVERIFY(warteBis([&] {
                // Looked up anew on every poll, since a reload may replace the row and leave the
                // old pointer dangling.
                auto *neu = finde<Knopf>(QStringLiteral("aufgabe-haken-4"), t.fenster.get());
                return neu && angezeigterText(neu) == u"✓" && neu->isEnabled();
            }));
        } else {
            // A failed tick must not fetch the list. The quiet time gives an unwanted fetch the
            // chance to show up before the counts are compared.
            SeitenUmgebung::ruhe();
            QCOMPARE(t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgaben")), listen);
            QVERIFY(finde<Knopf>(QStringLiteral("aufgabe-haken-4"), t.fenster.get())->isEnabled());
        }
    }

    void entfernen()
    {
        ZeitplanKartenTest t;
        t.setzeAufgaben(dreiAufgaben);
        t.server.route("POST", "/api/v1/projekte/1043/aufgabe/12/weg", Antwort::json("{}"));
        zeige(t);
        klicke(t.w(QStringLiteral("aufgabe-weg-12")));
        QCOMPARE(frage(), "Aufgabe entfernen|«Hotelzimmer für die Crew buchen» entfernen?");
        antworte(false);
        SeitenUmgebung::ruhe();
        QVERIFY(aufgabenPosts(t.server).isEmpty());
        klicke(t.w(QStringLiteral("aufgabe-weg-12")));
        antworte(true);
        QVERIFY(warteBis([&] { return t.meldung() == u"Aufgabe entfernt."; }));
        // The cancelled press sent nothing, so the confirmed one is the single POST. Its body is
        // empty, hence the space at the end.
        QCOMPARE(aufgabenPosts(t.server), QStringList{"/projekte/1043/aufgabe/12/weg "});
    }

    // A card that goes away while its entry is on the way reloads and reports nothing.
    void karteWegWaehrendEintragen()
    {
        ZeitplanKartenTest t;
        t.server.route("POST", "/api/v1/projekte/1043/aufgabe", Antwort::json("{}").verzoegert(300));
        AufgabenKarte *karte = zeige(t);
        tippeIn(t, "aufgabe-titel-eingabe", QStringLiteral("Funk"));
        klicke(t.w(QStringLiteral("aufgabe-eintragen")));
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgabe")) == 1; }));
        const int listen = t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgaben"));
        delete karte;
        // Longer than the 300 ms delay, so the answer arrives after the card was deleted; a
        // shorter wait would pass without testing anything.
        QTest::qWait(500);
        QCOMPARE(t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/aufgaben")), listen);
        QCOMPARE(t.meldung(), "");
    }

    // The two texts order their parts differently: the compact one starts with the date, the
    // narrow one with the reference, and the narrow one adds offset and owner. A reference of "–"
    // is still printed by the compact text but dropped by the narrow one. With neither date nor
    // reference both say "ohne Termin".
    void zeilen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kompakt");
        QTest::addColumn<QString>("schmal");
        QTest::newRow("ohne Termin") << QByteArray("{'id':1,'title':'A'}") << "ohne Termin" << "ohne Termin";
        QTest::newRow("Strich") << QByteArray("{'id':1,'title':'A','bezug':'–','faellig':'2026-03-11'}")
                                << "11.03.2026 · –" << "11.03.2026";
        QTest::newRow("alles") << QByteArray("{'id':1,'title':'A','bezug':'Abnahme','due_offset':-3,'faellig':'2026-03-11',"
                                             "'spaet':true,'owner':'Jonas'}")
                               << "11.03.2026 · überfällig · Abnahme" << "Abnahme · -3 Tage · 11.03.2026 · überfällig · Jonas";
    }
    void zeilen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kompakt);
        QFETCH(QString, schmal);
        const Aufgabe a = Aufgabe::fromJson(hochkommaJson(json));
        QCOMPARE(AufgabeZeile::unterzeile(a), kompakt);
        QCOMPARE(AufgabeZeile::schmaleZeile(a), schmal);
    }

    // At 720 px the row stands in columns ("–" without a due date), below it in one small line.
    void breiten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("breit");
        QTest::newRow("719") << 719 << false;
        QTest::newRow("720") << 720 << true;
    }
    void breiten()
    {
        QFETCH(int, breite);
        QFETCH(bool, breit);
        ZeitplanKartenTest t;
        // The task has no due date and a "–" as its reference. The narrow line drops that dash and
        // writes "ohne Termin", so each of the two texts belongs to just one layout.
        auto *zeile = t.zeige(new AufgabeZeile(1043, Aufgabe::fromJson(hochkommaJson("{'id':3,'title':'A','bezug':'–'}")), false,
                                               nullptr, t.container),
                              QSize(breite, 200));
        // The layout depends on the width the row really got, so that is awaited first; the short
        // wait then lets pending events run before widgets are searched.
        QVERIFY(warteBis([&] { return zeile->width() == breite; }));
        QTest::qWait(20);
        QCOMPARE(finde(QStringLiteral("aufgabe-zeile"), zeile) == nullptr, breit);
        const QStringList texte = texteIn(zeile);
        QCOMPARE(texte.contains(QStringLiteral("–")), breit);
        QCOMPARE(texte.contains(QStringLiteral("ohne Termin")), !breit);
    }

    void schmaleKarte()
    {
        ZeitplanKartenTest t;
        t.setzeAufgaben(dreiAufgaben);
        zeige(t, 600);
        QVERIFY(t.w(QStringLiteral("aufgabe-zeile")));
        speichereBild(t.fenster.get(), QStringLiteral("aufgaben-karte-600"));
    }

    // The one rule of writes, for a write without the question whether to repeat: a task is
    // entered once however often the press is repeated after a lost answer or a 5xx.
    void schreibregel_data() { schreibregel::tabelle(false); }
    void schreibregel()
    {
        ZeitplanKartenTest t;
        EinmalRoute route(t.server, "POST", QStringLiteral("/api/v1/projekte/1043/aufgabe"), Antwort::json("{}"));
        zeige(t);
        auto *knopf = t.w(QStringLiteral("aufgabe-eintragen"));
        auto *titel = finde<QLineEdit>(QStringLiteral("aufgabe-titel-eingabe"), t.fenster.get());
        // The shared check reaches this card through callbacks: they press, change the entry, and
        // read button and message. The false given for frage has to match the one passed to
        // tabelle, since both describe a write without a repeat question.
        schreibregel::pruefe({.route = route,
                              .server = t.server,
                              .zugang = t.sitzung.zugang,
                              .uhr = t.uhr,
                              .frage = false,
                              .druecke =
                                  [&] {
                                      // A failed write leaves the title standing, so it is typed
                                      // only when the field is empty; typing it again would change
                                      // the entry, and the repeat would no longer be the same
                                      // write.
                                      if (titel->text().isEmpty())
                                          tippeIn(t, "aufgabe-titel-eingabe", QStringLiteral("Funk prüfen"));
                                      klicke(knopf);
                                  },
                              .aendere = [&] { tippeIn(t, "aufgabe-owner", QStringLiteral("Jonas")); },
                              .bereit = [&] { return knopf->isEnabled(); },
                              .meldung = [&] { return t.meldung(); }});
    }
};

QUORVEL_TEST(AufgabenKarteTest)
#include "test_aufgaben_karte.moc"
