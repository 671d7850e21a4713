/*
 * Drives the header of the positions card, its more-menu and the row menus through a real editor
 * window, with a fake server behind it. Qt Test calls each "_data" slot before the slot of the
 * same name and then runs that slot once per row. A test builds its own EditorUmgebung, changes
 * the fake's data or routes first and calls zeige() afterwards, so that the window loads the
 * prepared state. It then clicks by object name and checks three places: what the window shows,
 * what the state holds and which requests reached the server. Replies arrive asynchronously, so
 * results are awaited with warteBis().
 */
#include "positionentest.h"

#include "core/datei_oeffnen.h"
#include "core/ui/menueknopf.h"
#include "features/projekte/presentation/positionen_kopf.h"
#include "navigation/navigationcontroller.h"
#include "support/menue.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"

#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::test;
using quorvel::positionen_inhalt::KartenKopf;

namespace {

using Antwort = FakeServer::Antwort;

// Has a name and a role like the other users here, but an explicit list of rights that holds
// viewing only.
const QByteArray ohneRecht = R"({"id":2,"name":"Lager","role":"lager","rechte":["projects.view"]})";

// Works for any widget, not just buttons. The tests rely on a null result for a key that is not in
// the window, for instance when editing is off.
QWidget *knopf(EditorUmgebung &u, const QString &schluessel)
{
    return finde(schluessel, u.fenster.get());
}

QString text(EditorUmgebung &u, const QString &schluessel)
{
    // A label that is not there reads as "", so a comparison with an expected text fails cleanly
    // instead of dereferencing null.
    auto *label = finde<QLabel>(schluessel, u.fenster.get());
    return label ? label->text() : QString();
}

// The bodies of the requests to `pfad`, in order.
QList<QByteArray> anfragenAn(EditorUmgebung &u, const QString &pfad)
{
    // Repeated requests stay in the list as separate entries, so callers can check for exactly one
    // request as well as for its content.
    QList<QByteArray> liste;
    for (const FakeServer::Anfrage &a : u.server.anfragen()) {
        if (a.pfad == pfad)
            liste.append(a.body);
    }
    return liste;
}

// Answers the question with its confirm button; the question's text, or "" when none came.
QString bestaetige(bool ja = true)
{
    QDialog *frage = findeDialog(QStringLiteral("frage"));
    if (!frage)
        return {};
    // The text is read before the click, because answering may close the dialog and take its label
    // with it.
    const QString text = finde<QLabel>(QStringLiteral("frage-text"), frage)->text();
    // With `ja` false the cancel button is pressed instead, and the question's text is still
    // returned.
    klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), frage));
    return text;
}

} // namespace

// The header of the positions card, its more-menu and the row menus, with the actions behind
// them, against the fake server.
class PositionenKopfTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The third row uses the same admin as the first and differs only in the lock, so a failure
    // there points to the lock and not to the user's rights.
    void nurWerDarfSiehtDieKnoepfe_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("gesperrt");
        QTest::newRow("mit Recht") << QByteArray(R"({"id":1,"name":"Jana","role":"admin"})") << false;
        QTest::newRow("ohne Recht") << ohneRecht << false;
        QTest::newRow("gesperrt") << QByteArray(R"({"id":1,"name":"Jana","role":"admin"})") << true;
    }
    void nurWerDarfSiehtDieKnoepfe()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, gesperrt);
        EditorUmgebung u(user);
        u.positionen.gesperrt = gesperrt;
        u.zeige();
        const bool bearbeitbar = u.state().bearbeitbar();
        // Only the first row may edit. The tag is compared with a QByteArray because
        // currentDataTag() returns a char pointer, and comparing that with a plain literal would
        // compare addresses.
        QCOMPARE(bearbeitbar, QTest::currentDataTag() == QByteArrayLiteral("mit Recht"));
        QVERIFY(texteIn(finde(QStringLiteral("positionen-kopf"), u.fenster.get())).contains(u"Positionen"));
        // Count, search field and shortage filter are expected in all three rows, since they only
        // read. The loop further down holds the controls that depend on editing.
        QCOMPARE(text(u, QStringLiteral("positionen-anzahl")), "7");
        QVERIFY(knopf(u, QStringLiteral("positionen-suche")));
        QVERIFY(knopf(u, QStringLiteral("positionen-nur-engpaesse")));
        // The three row menus belong to an article line (2), a heading (1) and a part of a set
        // (4), so each kind has to lose its menu when editing is off.
        for (const char *schluessel : {"positionen-plus-ueberschrift", "positionen-plus-freitext", "positionen-mehr",
                                       "zeilen-menue-2", "zeilen-menue-1", "zeilen-menue-4"})
            QCOMPARE(knopf(u, QLatin1String(schluessel)) != nullptr, bearbeitbar);
        // The lock icon stands for the locked list alone. A user without the right gets no buttons
        // either, but no icon, so "ohne Recht" expects null here.
        auto *schloss = knopf(u, QStringLiteral("positionen-schloss"));
        QCOMPARE(schloss != nullptr, gesperrt);
        if (schloss)
            QCOMPARE(schloss->toolTip(), "Gesperrt – die Rechnung ist festgeschrieben");
        // These buttons exist only while editing is possible; in the other two rows the lookups
        // would give null and the tooltip calls would crash.
        if (bearbeitbar) {
            QCOMPARE(knopf(u, QStringLiteral("positionen-mehr"))->toolTip(), "Mehr");
            QCOMPARE(knopf(u, QStringLiteral("zeilen-menue-2"))->toolTip(), "Aktionen zu Mischpult");
            speichereBild(u.fenster.get(), QStringLiteral("positionen-kopf"));
        }
    }

    void anzahl_data()
    {
        QTest::addColumn<int>("knappe");
        QTest::addColumn<QString>("text");
        QTest::newRow("ohne Warnung") << 0 << "12";
        // Both kinds of warning go into one number: one line that lacks stock plus two that use it
        // up exactly make 3.
        QTest::newRow("ein Engpass, zwei knapp") << 3 << "12 · 3 knapp";
    }
    void anzahl()
    {
        QFETCH(int, knappe);
        QFETCH(QString, text);
        EditorUmgebung u;
        QByteArray zeilen;
        // Keyed by article id, 101 to 112. With `knappe` 3, article 101 has 1 free for a quantity
        // of 2, while 102 and 103 have 2 free for 2. Articles 104 to 112 get no entry at all and
        // therefore raise no warning.
        JsonWert frei = JsonWert::objekt();
        for (int i = 1; i <= 12; ++i) {
            // The comma goes before every line but the first, which keeps the joined text a valid
            // list.
            zeilen += QByteArray(i > 1 ? "," : "") + "{'id':" + QByteArray::number(i) + ",'name':'Zeile','item_id':"
                + QByteArray::number(100 + i) + ",'quantity':2,'stand':'x'}";
            // The first line runs short, the next ones use up what is free.
            if (i <= knappe)
                frei.setze(QString::number(100 + i), JsonWert::objekt({{"free", i == 1 ? 1 : 2}}));
        }
        u.positionen.setze(ausHochkomma(("[" + zeilen + "]").constData()));
        u.positionen.verfuegbarkeit = frei;
        u.zeige();
        // The leading :: is needed because the fetched variable `text` hides the helper function
        // of that name.
        QCOMPARE(::text(u, QStringLiteral("positionen-anzahl")), text);
        // The same numbers go straight into the formatter, so a failure shows whether the counting
        // or the wording is wrong.
        QCOMPARE(KartenKopf::anzahlText(12, knappe), text);
    }

    void zeilenMenue_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QStringList>("eintraege");
        // An entry reads "value|label", "-" is a separator, and a disabled entry ends in "|aus".
        // This tail for moving and removing is the same for all kinds of line.
        const QStringList bewegen{"hoch|Nach oben", "runter|Nach unten", "-", "weg|Entfernen …"};
        // The + binds tighter than <<, so each row receives one joined list and not two columns.
        QTest::newRow("Artikel") << qint64(2) << QStringList{"artikel|Artikel öffnen", "option|Als Option", "-"} + bewegen;
        QTest::newRow("Set") << qint64(3) << QStringList{"artikel|Artikel öffnen", "option|Als Option", "-"} + bewegen;
        // A part of a set cannot become an option by itself, so this list lacks the "option" entry
        // that the set above has.
        QTest::newRow("Teil eines Sets") << qint64(4) << QStringList{"artikel|Artikel öffnen", "-"} + bewegen;
        QTest::newRow("Dienstleistung")
            << qint64(5) << QStringList{"dienst|Dienstleistung öffnen", "option|Als Option", "-"} + bewegen;
        // Headings and free text have no article to open and cannot be optional; only the shared
        // tail is left.
        QTest::newRow("Überschrift") << qint64(1) << bewegen;
        QTest::newRow("Freitext") << qint64(8) << bewegen;
    }
    void zeilenMenue()
    {
        QFETCH(qint64, id);
        QFETCH(QStringList, eintraege);
        EditorUmgebung u;
        u.zeige();
        QCOMPARE(menueEintraege(knopf(u, QStringLiteral("zeilen-menue-%1").arg(id))), eintraege);
    }

    // The menu follows the row: an option flag typed meanwhile, the moves the server allows.
    void zeilenMenueFolgtDerZeile()
    {
        EditorUmgebung u;
        // Both fields are changed in the fake's data before zeige(), so the menu has to derive
        // them from the loaded line.
        u.positionen.zeile(2)->setze(QStringLiteral("kann_hoch"), false);
        u.positionen.zeile(2)->setze(QStringLiteral("is_option"), true);
        u.zeige();
        // mid(1, 4) skips "artikel" at index 0 and stops before the second separator, which leaves
        // the entries that the two flags influence. The blocked move stays in the list but is
        // disabled, so the menu keeps its shape.
        QCOMPARE(menueEintraege(knopf(u, QStringLiteral("zeilen-menue-2"))).mid(1, 4),
                 QStringList({"option|Keine Option", "-", "hoch|Nach oben|aus", "runter|Nach unten"}));
    }

    // "Als Option" is an edit of the line: saved 500 ms later, without a snack bar.
    void alsOption()
    {
        EditorUmgebung u;
        u.zeige();
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("zeilen-menue-2")), QStringLiteral("option")));
        // The line is marked as unsaved at once, while the request has not gone out yet; the next
        // check relies on that gap.
        QVERIFY(u.state().zeilen()[2].ungespeichert);
        QVERIFY(u.positionen.speicherungen().isEmpty());
        // The test's own clock is moved forward, so the delay passes without real waiting. The
        // request it sets off still needs the event loop, hence the wait after it.
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        // The save body groups the changed lines under "positionen", each under its id as a text
        // key.
        QCOMPARE(u.positionen.speicherungen().first()["positionen"]["2"]["is_option"].toBool(), true);
        QCOMPARE(u.meldung(), "");
        QCOMPARE(menueEintraege(knopf(u, QStringLiteral("zeilen-menue-2"))).at(1), "option|Keine Option");
    }

    void artikelOeffnen_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("Artikel") << qint64(2) << "artikel" << "ArtikelZiel(20)";
        QTest::newRow("Dienstleistung") << qint64(5) << "dienst" << "ArtikelFormZiel(40, Dienst, –)";
    }
    void artikelOeffnen()
    {
        QFETCH(qint64, id);
        QFETCH(QString, wert);
        QFETCH(QString, ziel);
        EditorUmgebung u;
        u.zeige();
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("zeilen-menue-%1").arg(id)), wert));
        QVERIFY(warteBis([&] { return zielText(u.container.read(navigationProvider).aktuell) == ziel; }));
    }

    void entfernen_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("frage");
        QTest::newRow("Zeile") << qint64(2) << "«Mischpult» wird aus dem Projekt entfernt.";
        // Removing a set does not remove its parts, so its question has to say so, while a plain
        // line gets the short sentence.
        QTest::newRow("Set") << qint64(3)
                             << "«Funkstrecke» ist ein Set. Seine Bestandteile bleiben als eigene Zeilen stehen und "
                                "müssen einzeln entfernt werden.";
    }
    // The removal answers with an empty 204: a success all the same, so the list reloads.
    void entfernen()
    {
        QFETCH(qint64, id);
        QFETCH(QString, frage);
        EditorUmgebung u;
        const QString pfad = QStringLiteral("/api/v1/projekte/7/position/%1/weg").arg(id);
        // The handler drops the line from the fake's own list before it answers. The reload that
        // follows then comes back without it, which is what the wait for the missing position
        // depends on.
        u.server.route("POST", pfad, [&u, id](const FakeServer::Anfrage &) {
            u.positionen.zeilen.removeIf([id](const JsonObjekt &z) { return parse::asInt(z["id"]) == id; });
            return Antwort::leer();
        });
        u.zeige();
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("zeilen-menue-%1").arg(id)), QStringLiteral("weg")));
        // Title and button text are checked while the question is still open; bestaetige() answers
        // it and ends that chance.
        QCOMPARE(findeDialog(QStringLiteral("frage"))->windowTitle(), "Position entfernen?");
        QCOMPARE(finde<QAbstractButton>(QStringLiteral("frage-bestaetigen"))->text(), "Entfernen");
        QCOMPARE(bestaetige(), frage);
        QVERIFY(warteBis([&] { return !u.state().position(id); }));
        // One confirmation must lead to exactly one removal, even though the list is fetched again
        // afterwards.
        QCOMPARE(anfragenAn(u, pfad).size(), 1);
        QCOMPARE(u.meldung(), "");
    }

    void entfernenAbgebrochen()
    {
        EditorUmgebung u;
        u.zeige();
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("zeilen-menue-2")), QStringLiteral("weg")));
        // The helper returns "" when no question came, so this check proves that the dialog was
        // there and was really cancelled.
        QVERIFY(!bestaetige(false).isEmpty());
        // A request sent by mistake would arrive a little later; without the pause the empty list
        // would prove nothing.
        QTest::qWait(50);
        QVERIFY(anfragenAn(u, QStringLiteral("/api/v1/projekte/7/position/2/weg")).isEmpty());
    }

    // "Nach oben" at the edge: the server's "am_rand" is not reported, the list reloads anyway.
    void nachObenAmRand()
    {
        EditorUmgebung u;
        u.positionen.amRandNach = 0;
        u.zeige();
        // The count is taken before the click, so that the wait below can only end through a
        // further fetch of the list.
        const int abrufe = u.positionen.positionenAbrufe();
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("zeilen-menue-2")), QStringLiteral("hoch")));
        QVERIFY(warteBis([&] { return u.positionen.positionenAbrufe() > abrufe; }));
        QCOMPARE(u.positionen.schritte, QStringList{"hoch"});
        // A message could still follow the reload, so the test lets some time pass before it
        // expects none.
        QTest::qWait(50);
        QCOMPARE(u.meldung(), "");
    }

    void staffel()
    {
        EditorUmgebung u;
        // Days come as text with a comma and the factor as a number. The message has to bring both
        // into the local form: "1,5" and "2,00".
        u.server.route("POST", "/api/v1/projekte/7/faktoren",
                       Antwort::json(ausHochkomma("{'geaendert':3,'tage':'1,5','faktor':2}")));
        // The typed quantity stays unsaved: its save does not come back.
        u.positionen.haengen = true;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("9"));
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("positionen-mehr")), QStringLiteral("staffel")));
        QCOMPARE(findeDialog(QStringLiteral("frage"))->windowTitle(), "Staffel neu anwenden?");
        QCOMPARE(finde<QAbstractButton>(QStringLiteral("frage-bestaetigen"))->text(), "Neu setzen");
        QCOMPARE(bestaetige(), "Tage und Faktor werden bei allen Artikelpositionen neu aus der Mietstaffel gesetzt. "
                               "Von Hand eingetragene Werte gehen dabei verloren.\n\nAchtung: in der Tabelle stehen "
                               "ungespeicherte Änderungen. Auch die gehen verloren – erst speichern, dann die Staffel "
                               "neu anwenden.");
        QVERIFY(warteBis([&] { return u.meldung() == u"3 Positionen auf 1,5 Tage und Faktor 2,00 gesetzt."; }));
        // The unsaved quantity gave way to the server's.
        QCOMPARE(u.feld(QStringLiteral("menge"), 2)->text(), "1");
        // After the reload the line must no longer count as changed, otherwise the discarded 9
        // could still be sent.
        QVERIFY(!u.state().zeilen()[2].ungespeichert);
    }

    // A change order answers with its message; nothing unsaved, no second paragraph.
    void staffelImNachtrag()
    {
        EditorUmgebung u;
        // The answer is fixed at this moment from the fake's default lines; later changes to
        // u.positionen would not reach this route.
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"), Antwort::json(u.positionen.antwort().alsJson()));
        // The reply carries no numbers, so the message expected below names none, unlike the one
        // for the project.
        u.server.route("POST", "/api/v1/nachtraege/5/faktoren", Antwort::json("{}"));
        u.zeige(1100, 700, 5);
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("positionen-mehr")), QStringLiteral("staffel")));
        QVERIFY(!bestaetige().contains(u"Achtung"));
        QVERIFY(warteBis([&] { return u.meldung() == u"Tage und Faktor sind neu gesetzt."; }));
    }

    void anhaengen_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<bool>("markiert");
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<QString>("meldung");
        // Bodies are compared byte by byte, so the order of the keys counts too. The id of the
        // marked line travels as "nach_id"; without a mark the key is left out altogether, as the
        // next row shows.
        QTest::newRow("Überschrift unter der Marke")
            << "positionen-plus-ueberschrift" << true
            << QByteArray(R"({"line_type":"group","nach_id":2,"name":"Neue Überschrift","is_option":false})")
            << "Zwischenüberschrift unter der markierten Zeile eingefügt.";
        QTest::newRow("Freitext am Ende")
            << "positionen-plus-freitext" << false << QByteArray(R"({"line_type":"text","name":"Freitext","is_option":false})")
            << "Freitextzeile am Ende eingefügt.";
    }
    void anhaengen()
    {
        QFETCH(QString, schluessel);
        QFETCH(bool, markiert);
        QFETCH(QByteArray, koerper);
        QFETCH(QString, meldung);
        EditorUmgebung u;
        u.server.route("POST", "/api/v1/projekte/7/position", [&u](const FakeServer::Anfrage &a) {
            const JsonWert body = JsonWert::ausJson(a.body);
            u.positionen.zeilen.insert(2, JsonWert::objekt({{"id", 30}, {"line_type", body["line_type"]},
                                                            {"name", body["name"]}, {"stand", "n"}})
                                              .toMap());
            // Only the new id is returned. The line itself reaches the window when the list is
            // loaded again.
            return Antwort::json(ausHochkomma("{'position':{'id':30}}"));
        });
        u.zeige();
        // The mark has to be set after loading and before the click, because the request is built
        // from it.
        if (markiert)
            u.state().markiere(2);
        klicke(knopf(u, schluessel));
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        QCOMPARE(anfragenAn(u, QStringLiteral("/api/v1/projekte/7/position")), QList<QByteArray>{koerper});
        QVERIFY(u.state().position(30));
        // The new line is remembered as the fresh one by the id from the reply.
        QCOMPARE(u.state().frisch(), 30);
        // Only the heading row sets a mark, so the flag also selects this check. The heading is
        // shown in capitals although the stored name is "Neue Überschrift".
        if (markiert)
            QCOMPARE(finde<UeberschriftText>(QStringLiteral("ueberschrift-30"), u.fenster.get())->text(), "NEUE ÜBERSCHRIFT");
    }

    void vorschau_data()
    {
        QTest::addColumn<qint64>("nachtrag"); // 0: the project's own positions
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("datei");
        QTest::newRow("Angebot") << qint64(0) << "angebot" << "/api/v1/projekte/7/vorschau/angebot"
                                 << "Angebot-Vorschau-7.pdf";
        QTest::newRow("Packliste") << qint64(0) << "packliste" << "/api/v1/projekte/7/vorschau/packliste"
                                   << "Packliste-Vorschau-7.pdf";
        // The same menu value "angebot" leads to another path and file name once the window shows
        // a change order; the number is then that of the change order, 5, and no longer the
        // project's 7.
        QTest::newRow("Nachtragsangebot") << qint64(5) << "angebot" << "/api/v1/nachtraege/5/vorschau/angebot"
                                          << "Nachtragsangebot-Vorschau-Nachtrag-5.pdf";
        QTest::newRow("Nachtragsrechnung") << qint64(5) << "rechnung" << "/api/v1/nachtraege/5/vorschau/rechnung"
                                           << "Nachtragsrechnung-Vorschau-Nachtrag-5.pdf";
    }
    void vorschau()
    {
        QFETCH(qint64, nachtrag);
        QFETCH(QString, wert);
        QFETCH(QString, pfad);
        QFETCH(QString, datei);
        // Records the opened addresses, so no PDF viewer starts. The platform code holds only a
        // pointer to it, so it has to outlive the window; being declared before `u`, it is
        // destroyed after it.
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        EditorUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"), Antwort::json(u.positionen.antwort().alsJson()));
        u.server.route("GET", pfad, Antwort::daten("%PDF-1.4 vorschau", "application/pdf"));
        // 0 in the table becomes "no change order". The explicit optional is needed because both
        // branches of ?: must have a common type.
        u.zeige(1100, 700, nachtrag ? std::optional<qint64>(nachtrag) : std::nullopt);
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("positionen-mehr")), wert));
        QVERIFY(warteBis([&] { return !oeffner.geoeffnet.isEmpty(); }));
        plattform::setzeOeffner(nullptr);
        const QString geoeffnet = oeffner.geoeffnet.first().toLocalFile();
        // The name on disk has some prefix before the expected part, so only the end is compared,
        // including the dash that separates the two.
        QVERIFY2(QFileInfo(geoeffnet).fileName().endsWith(u'-' + datei), qPrintable(geoeffnet));
    }

    void mehrMenue_data()
    {
        QTest::addColumn<qint64>("nachtrag");
        QTest::addColumn<QStringList>("eintraege");
        QTest::newRow("Projekt") << qint64(0)
                                 << QStringList{"staffel|Staffel neu anwenden …", "anfrage|Lieferanten anfragen …", "-",
                                                "angebot|Vorschau Angebot", "packliste|Vorschau Packliste"};
        // A change order has no supplier request and no packing list, but it has an invoice
        // preview in addition to its offer.
        QTest::newRow("Nachtrag") << qint64(5)
                                  << QStringList{"staffel|Staffel neu anwenden …", "-",
                                                 "angebot|Vorschau Nachtragsangebot", "rechnung|Vorschau Nachtragsrechnung"};
    }
    void mehrMenue()
    {
        QFETCH(qint64, nachtrag);
        QFETCH(QStringList, eintraege);
        EditorUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"), Antwort::json(u.positionen.antwort().alsJson()));
        u.zeige(1100, 700, nachtrag ? std::optional<qint64>(nachtrag) : std::nullopt);
        QCOMPARE(menueEintraege(knopf(u, QStringLiteral("positionen-mehr"))), eintraege);
    }

    // The batch request gets the project and every line of the stand: its dialog lists the
    // article lines of the project.
    void lieferantenAnfragen()
    {
        EditorUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/projekte/7/kosten"),
                       Antwort::json(R"({"projekt":{"id":7},"lieferanten":[{"id":801,"name":"Rigging Nord"}]})"));
        u.zeige();
        QVERIFY(waehleImMenue(knopf(u, QStringLiteral("positionen-mehr")), QStringLiteral("anfrage")));
        QDialog *dialog = findeDialog(QStringLiteral("sammelanfrage"));
        QVERIFY(dialog);
        // The dialog fills its lines after it has opened, so the test waits for one of them before
        // collecting all.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("sammelanfrage-zeile-2"), dialog) != nullptr; }));
        QStringList zeilen;
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            // Splitting "sammelanfrage-zeile-2" at the dashes gives fields 0 to 2; section() from
            // field 2 leaves the line's id.
            if (w->objectName().startsWith(u"sammelanfrage-zeile-"))
                zeilen.append(w->objectName().section(u'-', 2));
        }
        // The order of findChildren() follows the widget tree and not the list, so the ids are
        // sorted before comparing.
        zeilen.sort();
        // Part 4 of the set and service 5 can be requested. The set 3 itself, heading 1 and free
        // text 8 do not appear.
        QCOMPARE(zeilen, (QStringList{"2", "4", "5", "6"}));
        klicke(finde(QStringLiteral("sammelanfrage-abbrechen"), dialog));
        QVERIFY(warteBis([&] { return !findeDialog(QStringLiteral("sammelanfrage"), 0); }));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it.
QUORVEL_TEST(PositionenKopfTest)
#include "test_positionen_kopf.moc"
