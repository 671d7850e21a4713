/*
 * Drives the quick entry in a positions window against a fake server and checks both what stands
 * on screen and what was sent. A test usually builds its own SchnellUmgebung, fills articles,
 * categories or phases before it shows the window, and then types, clicks or sends keys. Answers
 * arrive through the event loop, so results are polled with warteBis, while effects that need no
 * answer are compared at once. Where nothing may be sent, a short fixed wait gives a wrong request
 * time to appear before the recorded requests are compared.
 */
#include "schnelltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;
using quorvel::positionen_inhalt::Schnelleingabe;

namespace {

using Antwort = FakeServer::Antwort;

// Thirty cables "Kabel 1" … "Kabel 30" with ids 101 … 130.
JsonListe kabel(int anzahl = 30)
{
    JsonListe liste;
    // Counting from 1 keeps name and id in step: i = 1 gives "Kabel 1" with id 101, so its row is
    // found as hz-treffer-101.
    for (int i = 1; i <= anzahl; ++i)
        liste.append(katalogArtikel(100 + i, QStringLiteral("Kabel %1").arg(i), "{'kind':'bulk','price_day':2}"));
    return liste;
}

} // namespace

// The quick entry of the positions editor against the fake server: searches, hits, stock
// badges, inserts, creation and accessories.
class SchnelleingabeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two letters are no search; the third starts one with the reservation period.
    void sucheAbDreiBuchstaben()
    {
        SchnellUmgebung u;
        u.artikel = kabel(3);
        u.zeige();
        // The query expected below carries the period 2026-06-01 to 2026-06-03, so the project has
        // to be there before the third letter starts the search.
        QVERIFY(u.warteAufProjekt());
        u.sucheNach(QStringLiteral("ka"));
        // The list opens although nothing is searched yet, because it also carries the hint
        // compared next.
        QVERIFY(u.eingabe()->listeOffen());
        QTRY_COMPARE(u.hinweis(), "Mindestens drei Buchstaben tippen oder oben eine Kategorie wählen.");
        QVERIFY(u.materialAnfragen().isEmpty());
        tippe(u.suche(), QStringLiteral("b"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 3; }));
        // Comparing the whole list proves three things at once: "ka" sent nothing, the third
        // letter sent exactly one request, and its parameters stand in this order.
        QCOMPARE(u.materialAnfragen(), QStringList{"q=kab&von=2026-06-01&bis=2026-06-03&kistenZuerst=1&ohneTeile=1&seite=1&anzahl=50"});
        QCOMPARE(u.hinweis(), "");
        QVERIFY(u.zeile(QStringLiteral("hz-treffer-101")));
        QVERIFY(u.zeile(QStringLiteral("hz-anlegen")));
        speichereBild(u.fenster.get(), QStringLiteral("schnelleingabe-treffer"));
    }

    // The server delivers 30 articles but reports a total of 120. The list first shows 8 of them,
    // and its footer counts against the reported 120, not against the 30 that were delivered.
    void achtVonHundertzwanzig()
    {
        SchnellUmgebung u;
        u.artikel = kabel();
        u.gesamt = 120;
        u.zeige();
        u.sucheNach(QStringLiteral("kab"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 8; }));
        QVERIFY(texteIn(u.eingabe()->liste()).contains(u"8 von 120 Treffern · weiter tippen grenzt ein"));
        klicke(finde(QStringLiteral("hz-alle"), u.fenster.get()));
        // Compared right after the click, without polling: the button reveals the 30 hits that are
        // already there. It does not go on to 120, and it disappears once used.
        QCOMPARE(u.eingabe()->treffer().size(), 30);
        QVERIFY(!finde(QStringLiteral("hz-alle"), u.fenster.get()));
        // The click must not keep the focus on a button that is gone; typing goes on in the search
        // field.
        QVERIFY(u.suche()->hasFocus());
    }

    // The rows are judged for a wanted quantity of 5, which bestand() passes. With 3 free the
    // stock is short, with exactly 5 it still suffices, and with 0 it is taken. Each JSON snippet
    // holds just the fields that matter for its row.
    void bestand_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<QString>("text"); // "" for no badge
        QTest::addColumn<int>("art");
        QTest::newRow("knapp") << QByteArray("{'free':3,'stock_qty':10}") << "knapp · frei 3 von 10" << int(MarkenArt::warn);
        QTest::newRow("belegt") << QByteArray("{'free':0,'stock_qty':10}") << "belegt" << int(MarkenArt::fehler);
        QTest::newRow("frei") << QByteArray("{'free':5,'stock_qty':10}") << "frei 5 von 10" << int(MarkenArt::ok);
        // Subhired articles, services and loose kits get no badge even with nothing free. The 0 in
        // the last column is a filler, since bestand() compares the kind only when there is a
        // badge.
        QTest::newRow("Zumietung") << QByteArray("{'free':0,'stock_qty':10,'is_subhire':1}") << "" << 0;
        QTest::newRow("Dienstleistung") << QByteArray("{'free':0,'stock_qty':10,'kind':'service'}") << "" << 0;
        QTest::newRow("Kombination lose") << QByteArray("{'free':0,'stock_qty':10,'kind':'kit'}") << "" << 0;
        // An assembled kit is judged like a single article: the same numbers as in the row above
        // now give "belegt".
        QTest::newRow("Kombination gebaut") << QByteArray("{'free':0,'stock_qty':10,'kind':'kit','is_assembled':1}")
                                            << "belegt" << int(MarkenArt::fehler);
        // A free count alone is not enough; without stock_qty there is no badge.
        QTest::newRow("ohne Bestand") << QByteArray("{'free':3}") << "" << 0;
    }
    void bestand()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(QString, text);
        QFETCH(int, art);
        const material::Artikel a = material::Artikel::fromJson(katalogArtikel(7, QStringLiteral("Kabel"), artikel));
        const auto marke = positionen_inhalt::schnell::bestandMarke(a, 5);
        // Presence is compared first, so a badge that is wrongly missing fails here instead of
        // slipping past the if below, which also guards the access to the optional.
        QCOMPARE(marke.has_value(), !text.isEmpty());
        if (marke) {
            QCOMPARE(marke->text, text);
            QCOMPARE(int(marke->art), art);
        }
    }

    // The badge follows the quantity while it is typed.
    void bestandFolgtDerMenge()
    {
        SchnellUmgebung u;
        u.artikel.append(katalogArtikel(201, QStringLiteral("Kabel"), "{'free':3,'stock_qty':10}"));
        u.zeige();
        u.sucheNach(QStringLiteral("kab"));
        QVERIFY(warteBis([&] { return finde<StatusMarke>(QStringLiteral("bestand-201"), u.fenster.get()); }));
        // The quantity starts at 1, so 3 free are enough and the badge is the plain one. Typing 5
        // below turns the same numbers into "knapp".
        QCOMPARE(finde<StatusMarke>(QStringLiteral("bestand-201"), u.fenster.get())->text(), "frei 3 von 10");
        auto *menge = finde<KleinFeld>(QStringLiteral("schnell-menge"), u.fenster.get());
        // Without selecting the old text first, the typed 5 would join the 1 that already stands
        // in the field.
        menge->selectAll();
        tippe(menge, QStringLiteral("5"));
        QVERIFY(warteBis([&] {
            // The badge is looked up anew in each round, so the check does not depend on the same
            // widget surviving the change of quantity.
            auto *m = finde<StatusMarke>(QStringLiteral("bestand-201"), u.fenster.get());
            return m && m->text() == u"knapp · frei 3 von 10";
        }));
    }

    // Enter inserts the first hit under the marked line; the inputs start afresh, kind and
    // phase stay.
    void enterFuegtEin()
    {
        SchnellUmgebung u;
        u.artikel.append(katalogArtikel(201, QStringLiteral("Kabel"), "{'free':10,'stock_qty':10}"));
        u.zeige();
        u.state().markiere(2);
        QCOMPARE(finde<QLabel>(QStringLiteral("hz-ort"), u.fenster.get())->text(), "Wird eingefügt: unter «Mischpult»");
        auto *menge = finde<KleinFeld>(QStringLiteral("schnell-menge"), u.fenster.get());
        menge->selectAll();
        tippe(menge, QStringLiteral("5"));
        u.sucheNach(QStringLiteral("kab"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 1; }));
        u.taste(Qt::Key_Return);
        // Sent before anything waits for the first answer, so it falls into the time when the
        // insert is still under way. The comparison with exactly one body below is what proves
        // that it had no effect.
        u.taste(Qt::Key_Return); // a double Enter inserts once
        QVERIFY(warteBis([&] { return u.meldung() == u"Position eingefügt"; }));
        // The complete body is compared, so a field too many fails as well: no phase was chosen,
        // and no phase_id may appear.
        QCOMPARE(u.koerperAn(QStringLiteral("/api/v1/projekte/7/position")),
                 QList<QByteArray>{R"({"line_type":"item","nach_id":2,"item_id":201,"quantity":5,"is_option":false})"});
        QCOMPARE(u.suche()->text(), "");
        QCOMPARE(menge->text(), "1");
        QCOMPARE(u.eingabe()->art(), positionen_inhalt::schnell::HinzuArt::technik);
        QVERIFY(u.suche()->hasFocus());
        // The new line is the insertion place now.
        QCOMPARE(u.state().markiert(), 40);
    }

    // Days travel as the typed text, "1,5" with its comma, while the quantity travels as a number.
    // A dot in the days is refused with a message. A quantity that is no whole number above zero
    // is refused without one, hence the empty message in the last two rows.
    void tageUndMenge_data()
    {
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("tage");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QByteArray>("koerper"); // empty: nothing sent
        QTest::newRow("halbe Tage") << "1" << "1,5" << "Position eingefügt"
                                    << QByteArray(R"({"line_type":"item","item_id":301,"quantity":1,"charge_days":"1,5","is_option":false})");
        QTest::newRow("Punkt") << "1" << "2.5"
                               << "Tage «2.5» sind keine eindeutige Zahl – bitte wie 2 oder 1,5 schreiben. Es wurde nichts eingefügt."
                               << QByteArray();
        QTest::newRow("Menge mit Komma") << "1,5" << "" << "" << QByteArray();
        QTest::newRow("Menge 0") << "0" << "" << "" << QByteArray();
    }
    void tageUndMenge()
    {
        QFETCH(QString, menge);
        QFETCH(QString, tage);
        QFETCH(QString, meldung);
        QFETCH(QByteArray, koerper);
        SchnellUmgebung u;
        u.artikel.append(katalogArtikel(301, QStringLiteral("Techniker"), "{'kind':'service','price_day':480}"));
        u.zeige();
        // The kind is chosen before the search, because the article is a service and the test
        // needs it as the only hit.
        klicke(finde(QStringLiteral("hz-art-dienst"), u.fenster.get()));
        auto *mengeFeld = finde<KleinFeld>(QStringLiteral("schnell-menge"), u.fenster.get());
        mengeFeld->selectAll();
        tippe(mengeFeld, menge);
        tippe(finde<KleinFeld>(QStringLiteral("schnell-tage"), u.fenster.get()), tage);
        u.sucheNach(QStringLiteral("tec"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 1; }));
        klicke(u.zeile(QStringLiteral("hz-treffer-301")));
        // A refusal without a message leaves nothing to poll for, so the test waits 100 ms in
        // which a wrongly sent insert would show up.
        if (!meldung.isEmpty())
            QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        else
            QTest::qWait(100);
        const QList<QByteArray> gesendet = u.koerperAn(QStringLiteral("/api/v1/projekte/7/position"));
        // An empty expected body stands for no request at all, so it becomes an empty list and not
        // a list with one empty entry.
        QCOMPARE(gesendet, koerper.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{koerper});
    }

    // Down from the last row goes to the first, Up from the first to the last; the create row
    // counts.
    void tastaturImKreis()
    {
        SchnellUmgebung u;
        u.artikel = kabel(2);
        u.zeige();
        u.sucheNach(QStringLiteral("kab"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 2; }));
        // Two hits and the create row make rows 0, 1 and 2. Up from 0 wraps to 2, the create row,
        // and Down from there wraps back to 0.
        QCOMPARE(u.eingabe()->markiert(), 0);
        u.taste(Qt::Key_Up);
        QCOMPARE(u.eingabe()->markiert(), 2);
        QVERIFY(u.zeile(QStringLiteral("hz-anlegen"))->markiert());
        u.taste(Qt::Key_Down);
        QCOMPARE(u.eingabe()->markiert(), 0);
        u.taste(Qt::Key_Escape);
        QVERIFY(!u.eingabe()->listeOffen());
    }

    // The schedule's phases fill the period list: phases the program has loaded already stand in
    // it at once, without another request; others are asked for once the entry is on screen, once.
    void phasenErstMitDemBild_data()
    {
        QTest::addColumn<bool>("geladen");
        QTest::newRow("noch nicht geladen") << false;
        QTest::newRow("schon geladen") << true;
    }
    void phasenErstMitDemBild()
    {
        QFETCH(bool, geladen);
        SchnellUmgebung u;
        u.phasen.append(hochkommaJson("{'id':5,'name':'Aufbau','date_from':'2026-05-30','date_to':'2026-05-31'}"));
        const QString pfad = QStringLiteral("/api/v1/projekte/7/zeitplan");
        // Declared outside the if so that the subscription lives to the end of the test; inside
        // the block it would end before the editor is built.
        std::optional<Abo> anderswo;
        if (geladen) {
            anderswo.emplace(u.container.listen(zeitplanProvider(PositionenServer::projekt), [](const auto &) {}));
            QVERIFY(warteBis([&] { return u.container.read(zeitplanProvider(PositionenServer::projekt)).hasValue(); }));
        }
        // Built directly instead of through zeige(), because the test needs the time between
        // construction and show().
        positionen_inhalt::Liste liste(PositionenQuelle{PositionenServer::projekt, std::nullopt}, PositionenStand{},
                                       u.container);
        auto *zeitraum = finde<KleinAuswahl>(QStringLiteral("schnell-zeitraum"), &liste);
        QVERIFY(zeitraum);
        // One entry stands in the list from the start and the phase comes after it: 2 when the
        // schedule is already loaded, otherwise 1.
        QCOMPARE(zeitraum->count(), geladen ? 2 : 1);
        // Leaves time for a request sent too early. Before show() the only request allowed is the
        // one from the subscription above.
        QTest::qWait(50);
        QCOMPARE(u.server.anfragenNach(pfad).size(), geladen ? 1 : 0);
        liste.resize(1100, 700);
        liste.show();
        QVERIFY(warteBis([&] { return zeitraum->count() == 2; }));
        QCOMPARE(zeitraum->itemText(1), "Aufbau (30.–31.05.2026)");
        QTest::qWait(50);
        // One request in both cases: the subscription's if the schedule was loaded before,
        // otherwise the one the entry sends once it is shown.
        QCOMPARE(u.server.anfragenNach(pfad).size(), 1);
    }

    // Phases of the schedule: the stock period follows the chosen one, and the insert sends it.
    void phase()
    {
        SchnellUmgebung u;
        u.artikel = kabel(1);
        u.phasen.append(hochkommaJson("{'id':5,'name':'Aufbau','date_from':'2026-05-30','date_to':'2026-05-31'}"));
        u.zeige();
        auto *zeitraum = finde<KleinAuswahl>(QStringLiteral("schnell-zeitraum"), u.fenster.get());
        QVERIFY(warteBis([&] { return zeitraum->count() == 2; }));
        QCOMPARE(zeitraum->itemText(1), "Aufbau (30.–31.05.2026)");
        zeitraum->setCurrentIndex(1);
        // A QComboBox emits activated only when the user chooses, not on setCurrentIndex, so the
        // test emits it to stand for the choice.
        Q_EMIT zeitraum->activated(1);
        u.sucheNach(QStringLiteral("kab"));
        QVERIFY(warteBis([&] { return u.eingabe()->treffer().size() == 1; }));
        // The phase's days, 30 to 31 May, replace the project's 1 to 3 June in the stock query.
        QVERIFY(u.materialAnfragen().constLast().contains(u"von=2026-05-30&bis=2026-05-31"));
        u.taste(Qt::Key_Return);
        QVERIFY(warteBis([&] { return !u.koerperAn(QStringLiteral("/api/v1/projekte/7/position")).isEmpty(); }));
        QVERIFY(u.koerperAn(QStringLiteral("/api/v1/projekte/7/position")).first().contains(R"("phase_id":5)"));
    }

    // Categories: the chain from the root to the chosen one, a click on the chosen one goes up.
    void kategorien()
    {
        SchnellUmgebung u;
        u.kategorien = {hochkommaJson("{'id':1,'name':'Ton'}"), hochkommaJson("{'id':2,'name':'Mikrofone','parent_id':1}"),
                        hochkommaJson("{'id':3,'name':'Licht'}")};
        u.artikel.append(katalogArtikel(201, QStringLiteral("Funkmikro"), "{'category_id':2}"));
        u.zeige();
        // Focus alone, without any text, has to bring up the category chips.
        u.suche()->setFocus(Qt::MouseFocusReason);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("hz-chip-1"), u.fenster.get()); }));
        klicke(finde(QStringLiteral("hz-chip-1"), u.fenster.get()));
        // Choosing category 1 adds a further row of chips, where its child 2 can be clicked.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("hz-chips-1"), u.fenster.get()); }));
        klicke(finde(QStringLiteral("hz-chip-2"), u.fenster.get()));
        QCOMPARE(u.eingabe()->kategorie(), 2);
        // A category alone searches, kit parts included.
        // On a slow machine the search of the first chip may arrive last: look for the second's.
        QString zweite;
        QVERIFY(warteBis([&] {
            for (const QString &abfrage : u.materialAnfragen()) {
                // The query starts with the category, so no search text precedes it. The period
                // follows directly.
                if (abfrage.startsWith(u"kategorie=2&von="))
                    zweite = abfrage;
            }
            return u.eingabe()->treffer().size() == 1 && !zweite.isEmpty();
        }));
        QVERIFY(!zweite.contains(u"ohneTeile"));
        QVERIFY(u.suche()->hasFocus());
        // Clicking the chosen chip 2 again moves the choice to its parent 1 and does not clear it;
        // only "hz-chip-alle" leads to no category at all.
        klicke(finde(QStringLiteral("hz-chip-2"), u.fenster.get()));
        QCOMPARE(u.eingabe()->kategorie(), 1);
        klicke(finde(QStringLiteral("hz-chip-alle"), u.fenster.get()));
        QCOMPARE(u.eingabe()->kategorie(), std::nullopt);
    }

    // The admin sees the chip without any list of rights. The planner may view and edit projects,
    // which is not enough to create articles.
    void neuAnlegenNurMitRecht_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("mit Recht") << QByteArray(R"({"id":1,"name":"Jana","role":"admin"})") << true;
        QTest::newRow("ohne Recht")
            << QByteArray(R"({"id":2,"name":"Ben","role":"planer","rechte":["projects.view","projects.edit"]})") << false;
    }
    void neuAnlegenNurMitRecht()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, sichtbar);
        SchnellUmgebung u(user);
        u.zeige();
        // The entry itself exists for both users, so a missing chip comes from the right and not
        // from a missing entry.
        QVERIFY(u.eingabe());
        QCOMPARE(finde(QStringLiteral("hz-art-neu"), u.fenster.get()) != nullptr, sichtbar);
    }

    // "+ Artikel" puts the focus into the search, which opens the list.
    void plusArtikel()
    {
        SchnellUmgebung u;
        u.zeige();
        klicke(finde(QStringLiteral("positionen-plus-artikel"), u.fenster.get()));
        QVERIFY(u.suche()->hasFocus());
        // The list opens on focus alone, even though this server has no articles.
        QVERIFY(u.eingabe()->listeOffen());
    }
};

QUORVEL_TEST(SchnelleingabeTest)
#include "test_schnelleingabe.moc"
