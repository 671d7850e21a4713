/*
 * Drives the page with the two lists in a window against a fake server and compares the table
 * rows, the message bar and the requests sent. A test builds the fixture, routes its writes and
 * then calls oeffne, which routes the lists, signs in and shows the page; an answer routed after
 * that is seen at the next read. Requests run in the background, so tests wait for a visible
 * result before they compare, and wait a fixed time where nothing may happen. Two tests leave this
 * path: one calls the message function directly, the other runs the whole shell to check the
 * rights.
 */
#include "core/api/apiexception.h"
#include "core/ui/absatz.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/tabellenzeile.h"
#include "features/freelancer/presentation/freelancer_providers.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "features/stammdaten/presentation/gewerke_screen.h"
#include "features/stammdaten/presentation/gewerke_tabelle.h"
#include "navigation/navigationcontroller.h"
#include "shell/shelltest.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;


// The three trades differ in what deleting depends on: 1 has a count of 3, 2 has a count of 0 and
// no name, 5 has no count and no tick. The tests address the rows by these ids.
const char *const gewerkeAntwort =
    "{'gewerke':[{'id':1,'name':'Licht','sort_order':1,'is_active':1,'anzahl':3},"
    "{'id':2,'name':'','sort_order':2,'is_active':1,'anzahl':0},{'id':5,'name':'Pyro','sort_order':9}]}";
// A bare list this time; the reader takes this form as well as a map with a key.
const char *const skillsAntwort = "[{'id':7,'name':'EVS','is_active':true,'anzahl':2}]";

// Reads and fills the page by the keys of its widgets. Keys such as "name" and "speichern" occur
// in more than one row, so they are looked up inside one row and not in the whole window.
struct GewerkeSeite : SeitenTest
{
    // Signs in and shows the page; a list given routes its answer (nullptr: the test routes it).
    bool oeffne(const char *gewerke = gewerkeAntwort, const char *skills = skillsAntwort)
    {
        // The routes stand before the page is built, so its first reads already find them.
        if (gewerke)
            server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma(gewerke)));
        if (skills)
            server.route("GET", "/api/v1/skills", Antwort::json(ausHochkomma(skills)));
        // Signing in comes before the page is built. If it fails, the page is not built and the
        // caller's QVERIFY reports it.
        if (!sitzung.meldeAn(R"({"id":1,"role":"disposition","rechte":["crew.view","crew.edit"]})"))
            return false;
        return zeige<GewerkeScreen>([this] { return new GewerkeScreen(nullptr, container); }, {1000, 720}) != nullptr;
    }

    gewerke_screen::Tabelle *tabelle(const char *schluessel)
    {
        return finde<gewerke_screen::Tabelle>(QString::fromLatin1(schluessel), fenster.get());
    }

    // The rows of a table, one text per row: name, order, tick, count and the delete button
    // ("×" when there is one) with "|" between; empty while not shown.
    QStringList zeilen(const char *schluessel)
    {
        gewerke_screen::Tabelle *t = tabelle(schluessel);
        // A table that is not there yet gives an empty list, so warteBis can call this while the
        // lists are still loading.
        if (!t)
            return {};
        QStringList texte;
        for (gewerke_screen::Zeile *zeile : t->zeilen()) {
            // For "Licht" this gives "Licht|1|ja|3|": the empty last part leaves the closing bar.
            // The count is the first Zelle found in the row, so another one placed before it would
            // be read instead. The button is asked with isHidden, which concerns the button
            // itself; isVisible would also be false while a parent is not shown.
            texte << QStringList{finde<QLineEdit>(QStringLiteral("name"), zeile)->text(),
                                 finde<QLineEdit>(QStringLiteral("ordnung"), zeile)->text(),
                                 finde<Haken>(QStringLiteral("aktiv"), zeile)->an() ? QStringLiteral("ja") : QStringLiteral("nein"),
                                 static_cast<Zelle *>(zeile->findChild<Zelle *>())->text(),
                                 zeile->findChild<QWidget *>(QStringLiteral("loeschen"))->isHidden() ? QString() : QStringLiteral("×")}
                         .join(u'|');
        }
        return texte;
    }

    // Waits for the row, so the look-ups built on it also work while the list is still loading.
    QWidget *zeile(const QString &schluessel) { return warteAuf(schluessel); }
    // The parameter hides the method of the same name, hence this->.
    QWidget *in(const QString &zeile, const char *schluessel) { return finde(QString::fromLatin1(schluessel), this->zeile(zeile)); }
    QLineEdit *feld(const QString &zeile, const char *schluessel) { return finde<QLineEdit>(QString::fromLatin1(schluessel), this->zeile(zeile)); }

    void tippeIn(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        // With everything selected, the first key typed replaces the old text instead of adding to
        // it.
        feld->selectAll();
        // Typing an empty text would press no key and leave the old value, so the selection is
        // deleted instead.
        if (text.isEmpty())
            QTest::keyClick(feld, Qt::Key_Delete);
        else
            tippe(feld, text);
    }

    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }

    // How often each list was read.
    int gelesen(const QString &pfad)
    {
        // Only GET counts, because creating an entry posts to the same path as reading its list.
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.methode == "GET" && a.pfad == pfad;
        return n;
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
        QVERIFY(s.oeffne());
        // The two lists arrive in either order.
        QVERIFY(warteBis([&] { return !s.zeilen("tabelle-skill").isEmpty() && !s.zeilen("tabelle-gewerk").isEmpty(); }));
        // Only an entry that nobody has ("anzahl" 0) can be deleted; one without a count cannot.
        QCOMPARE(s.zeilen("tabelle-gewerk"), QStringList({"Licht|1|ja|3|", "(ohne Namen)|2|ja|–|×", "Pyro|9|nein|–|"}));
        // The missing order shows as 0, and a count of 2 takes the delete button away. In the
        // trades above, a count of 0 and a missing one both show "–"; only the "×" tells them
        // apart.
        QCOMPARE(s.zeilen("tabelle-skill"), QStringList({"EVS|0|ja|2|"}));
        QVERIFY(texteIn(s.fenster.get()).contains(QStringLiteral("Gewerke und Skills")));
        QVERIFY(finde(QStringLiteral("gewerke-erklaerung"), s.fenster.get())->findChild<Absatz *>()->text().startsWith(
            QStringLiteral("Gewerke sind grob und tragen den Tagessatz")));
        // Takes the widget inside the scroll area, so the picture holds the whole page and not
        // just the part in view.
        speichereBild(s.fenster->findChild<QScrollArea *>()->widget(), QStringLiteral("gewerke-seite"));
    }

    void speichernSendetDieZeile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ordnung");
        QTest::addColumn<bool>("umschalten");
        QTest::addColumn<QByteArray>("koerper");
        // The order was read as a number and is sent as a string, and the tick as "1".
        QTest::newRow("unverändert") << "Licht" << "1" << false
                                    << QByteArray(R"({"name":"Licht","sort_order":"1","is_active":"1"})");
        // The name loses the spaces around it but keeps the one inside. "abc" is no number and
        // becomes 0, and the removed tick is sent as an empty string.
        QTest::newRow("Buchstaben, abgehakt") << " Licht 2 " << "abc" << true
                                             << QByteArray(R"({"name":"Licht 2","sort_order":"0","is_active":""})");
        QTest::newRow("leer") << "Licht" << "" << false
                                    << QByteArray(R"({"name":"Licht","sort_order":"0","is_active":"1"})");
        // "2,5" is not cut down to 2: what is not a whole number counts as 0.
        QTest::newRow("Dezimalzahl") << "Licht" << "2,5" << false
                                    << QByteArray(R"({"name":"Licht","sort_order":"0","is_active":"1"})");
    }
    // Saving also posts unchanged values; the order is a whole number or 0.
    void speichernSendetDieZeile()
    {
        QFETCH(QString, name);
        QFETCH(QString, ordnung);
        QFETCH(bool, umschalten);
        QFETCH(QByteArray, koerper);
        GewerkeSeite s;
        s.server.route("POST", "/api/v1/gewerke/1", Antwort::json(ausHochkomma(gewerkeAntwort)));
        QVERIFY(s.oeffne());
        QVERIFY(s.warteAuf(QStringLiteral("gewerk-zeile-1")));
        // Fields are touched only where the case differs from the row's own values, so
        // "unverändert" presses save on a row nobody typed in.
        if (name != u"Licht")
            s.tippeIn(s.feld(QStringLiteral("gewerk-zeile-1"), "name"), name);
        if (ordnung != u"1")
            s.tippeIn(s.feld(QStringLiteral("gewerk-zeile-1"), "ordnung"), ordnung);
        if (umschalten)
            klicke(s.in(QStringLiteral("gewerk-zeile-1"), "aktiv"));
        klicke(s.in(QStringLiteral("gewerk-zeile-1"), "speichern"));
        QVERIFY(warteBis([&] { return s.meldung() == QStringLiteral("Gespeichert."); }));
        // Each write is listed as its path after "/api/v1", a space and its body. Comparing the
        // whole list also shows that nothing else was posted.
        QCOMPARE(schreibwege(s.server), QStringList({QStringLiteral("/gewerke/1 ") + QString::fromUtf8(koerper)}));
    }

    void leererNameSendetNichts_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("knopf");
        // The field for a new entry belongs to the table and the name field to a row; either key
        // can be given to feld and in as the place to search.
        QTest::newRow("anlegen") << "tabelle-gewerk" << "gewerk-anlegen";
        QTest::newRow("speichern") << "gewerk-zeile-1" << "speichern";
    }
    void leererNameSendetNichts()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, knopf);
        GewerkeSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.warteAuf(QStringLiteral("gewerk-zeile-1")));
        // Three spaces count as no name, for a new entry as well as for an existing one.
        s.tippeIn(s.feld(zeile, knopf == u"gewerk-anlegen" ? "gewerk-neu" : "name"), QStringLiteral("   "));
        klicke(s.in(zeile, knopf.toLatin1().constData()));
        QVERIFY(warteBis([&] { return s.meldung() == QStringLiteral("Bitte einen Namen eingeben."); }));
        // The message alone does not prove that nothing was sent; a request under way gets 30 ms
        // to reach the log.
        QTest::qWait(30);
        QVERIFY(schreibwege(s.server).isEmpty());
    }

    void meldungenDesServers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<bool>("gewerk");
        QTest::addColumn<qint64>("anzahl"); // -1: none passed
        QTest::addColumn<QString>("meldung");
        QTest::newRow("kein Name") << "missing_name" << QByteArray() << true << qint64(-1) << "Bitte einen Namen eingeben.";
        QTest::newRow("Gewerk doppelt") << "duplicate_name" << QByteArray() << true << qint64(-1)
                                        << "Das Gewerk «Licht» gibt es schon.";
        QTest::newRow("Skill doppelt") << "duplicate_name" << QByteArray() << false << qint64(-1)
                                       << "Den Skill «Licht» gibt es schon.";
        // The answer says 2 and the caller passes 0: the number from the server wins, since the
        // one in the row may be out of date.
        QTest::newRow("Gewerk belegt, Zahl im Fehler")
            << "in_use" << QByteArray(R"({"error":"in_use","anzahl":2})") << true << qint64(0)
            << "Das Gewerk hängt an 2 Freelancern. Statt zu löschen könnt ihr es auf «nicht aktiv» setzen – dann "
               "verschwindet es aus der Auswahl, ohne dass Angaben verloren gehen.";
        // The body is valid JSON but no object, so it has no count to give. The 3 passed by the
        // caller is used, and the odd body does no harm.
        QTest::newRow("Skill belegt, Zahl der Zeile")
            << "in_use" << QByteArray(R"(["kaputt"])") << false << qint64(3)
            << "Der Skill ist bei 3 Freelancern eingetragen. Setzt ihn auf «nicht aktiv», dann verschwindet er aus der "
               "Auswahl, ohne dass die Einstufungen verloren gehen.";
        // A code the page has no text for shows the message that came with the error.
        QTest::newRow("anderer Code") << "kaputt" << QByteArray() << true << qint64(-1) << "Geht gerade nicht.";
    }
    void meldungenDesServers()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, koerper);
        QFETCH(bool, gewerk);
        QFETCH(qint64, anzahl);
        QFETCH(QString, meldung);
        // The server's own text is part of the exception in each case. The known codes must
        // therefore replace it, and only the unknown one lets it through.
        const ApiException e(409, code, {QStringLiteral("Geht gerade nicht.")},
                             koerper.isEmpty() ? JsonWert() : JsonWert::ausJson(koerper));
        const auto art = gewerk ? gewerke_screen::Art::gewerk : gewerke_screen::Art::skill;
        QCOMPARE(gewerke_screen::_meldung(art, e, anzahl < 0 ? std::nullopt : std::optional<qint64>(anzahl),
                                          QStringLiteral("Licht")),
                 meldung);
    }

    void anlegenDoppelt()
    {
        GewerkeSeite s;
        s.server.route("POST", "/api/v1/gewerke", Antwort::fehler(409, QStringLiteral("duplicate_name")));
        QVERIFY(s.oeffne());
        QLineEdit *neu = s.feld(QStringLiteral("tabelle-gewerk"), "gewerk-neu");
        QVERIFY(neu);
        // The spaces matter: the request and the message carry the trimmed "Licht", while the
        // field is checked for exactly what was typed.
        s.tippeIn(neu, QStringLiteral(" Licht "));
        klicke(s.in(QStringLiteral("tabelle-gewerk"), "gewerk-anlegen"));
        QVERIFY(warteBis([&] { return s.meldung() == QStringLiteral("Das Gewerk «Licht» gibt es schon."); }));
        QCOMPARE(schreibwege(s.server), QStringList({R"(/gewerke {"name":"Licht"})"}));
        // After a refusal the field keeps its text, so it can be corrected without typing it
        // again.
        QCOMPARE(neu->text(), " Licht ");
    }

    // A new skill: the field empties, and trades, skills and the freelancer list are read again.
    void anlegenLaedtAlles()
    {
        GewerkeSeite s;
        s.server.route("GET", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'freelancer':[]}")));
        s.server.route("POST", "/api/v1/skills", Antwort::json(ausHochkomma(skillsAntwort)));
        QVERIFY(s.oeffne());
        // This listener makes the first read of the freelancer list and keeps it in use, so a
        // reload shows as a second request.
        auto liste = s.container.listen(freelancerListeProvider, [](const AsyncValue<FreelancerListe> &) {}, true);
        QVERIFY(s.warteAuf(QStringLiteral("skill-zeile-7")));
        // The first read must be over before the entry is created; otherwise the count of 2 at the
        // end would not prove a reload.
        QVERIFY(warteBis([&] { return s.gelesen(QStringLiteral("/api/v1/freelancer")) == 1; }));
        QLineEdit *neu = s.feld(QStringLiteral("tabelle-skill"), "skill-neu");
        QCOMPARE(neu->placeholderText(), "z.B. Höhentauglichkeit");
        s.tippeIn(neu, QStringLiteral("Englisch"));
        // Changed before the click, so that the reload finds it. The answer to the POST still
        // holds the old list with "EVS" alone, so the new row can only come from reading again.
        s.server.route("GET", "/api/v1/skills",
                       Antwort::json(ausHochkomma("[{'id':7,'name':'EVS','is_active':true,'anzahl':2},"
                                                  "{'id':8,'name':'Englisch','sort_order':1,'is_active':true,'anzahl':0}]")));
        klicke(s.in(QStringLiteral("tabelle-skill"), "skill-anlegen"));
        QVERIFY(warteBis([&] { return s.meldung() == QStringLiteral("Skill «Englisch» angelegt."); }));
        // The field empties on success, unlike after a refusal.
        QCOMPARE(neu->text(), "");
        QVERIFY(warteBis([&] { return s.zeilen("tabelle-skill").size() == 2; }));
        // Nobody has the new skill yet, so its count of 0 shows as "–" and it can be deleted at
        // once.
        QCOMPARE(s.zeilen("tabelle-skill"), QStringList({"EVS|0|ja|2|", "Englisch|1|ja|–|×"}));
        // The three reads go out together and may come back in any order.
        QVERIFY(warteBis([&] { return s.gelesen(QStringLiteral("/api/v1/gewerke")) == 2; }));
        QVERIFY(warteBis([&] { return s.gelesen(QStringLiteral("/api/v1/skills")) == 2; }));
        QVERIFY(warteBis([&] { return s.gelesen(QStringLiteral("/api/v1/freelancer")) == 2; }));
    }

    // Enter twice in quick succession: one entry.
    void zweimalEnterLegtEinmalAn()
    {
        GewerkeSeite s;
        // The answer takes 150 ms, so the first request is still open when the second Enter
        // arrives.
        s.server.route("POST", "/api/v1/gewerke", Antwort::json(ausHochkomma(gewerkeAntwort)).verzoegert(150));
        QVERIFY(s.oeffne());
        QLineEdit *neu = s.feld(QStringLiteral("tabelle-gewerk"), "gewerk-neu");
        s.tippeIn(neu, QStringLiteral("Bühne"));
        QTest::keyClick(neu, Qt::Key_Return);
        QTest::keyClick(neu, Qt::Key_Return);
        QVERIFY(warteBis([&] { return s.meldung() == QStringLiteral("Gewerk «Bühne» angelegt."); }));
        // A second POST would need a moment to reach the log; comparing at once could miss it.
        QTest::qWait(50);
        QCOMPARE(schreibwege(s.server).size(), 1);
    }

    // A skill nobody seemed to have: the server refuses with its count, the tables reload.
    void loeschenAbgelehnt()
    {
        GewerkeSeite s;
        s.server.route("POST", "/api/v1/skills/7/weg", Antwort::json(R"({"error":"in_use","messages":[],"anzahl":2})", 409));
        // The row shows a count of 0 and so offers its delete button, while the server knows of 2.
        // This is how a list looks that was read before somebody entered the skill.
        QVERIFY(s.oeffne(gewerkeAntwort, "[{'id':7,'name':'EVS','anzahl':0}]"));
        QVERIFY(s.warteAuf(QStringLiteral("skill-zeile-7")));
        klicke(s.in(QStringLiteral("skill-zeile-7"), "loeschen"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), "Skill löschen");
        QVERIFY(texteIn(frage).contains(QStringLiteral("Skill «EVS» löschen?")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        // The text names the 2 from the refusal and not the 0 of the row.
        QVERIFY(warteBis([&] {
            return s.meldung()
                   == QStringLiteral("Der Skill ist bei 2 Freelancern eingetragen. Setzt ihn auf «nicht aktiv», dann "
                                     "verschwindet er aus der Auswahl, ohne dass die Einstufungen verloren gehen.");
        }));
        // The first read came from opening the page, so 2 means one reload. A refused delete
        // reloads both lists, as the shown counts have proved out of date.
        QVERIFY(warteBis([&] { return s.gelesen(QStringLiteral("/api/v1/skills")) == 2; }));
        QVERIFY(warteBis([&] { return s.gelesen(QStringLiteral("/api/v1/gewerke")) == 2; }));
    }

    // A row whose values did not change keeps what was typed, and its count and "×" follow the
    // server.
    void anzahlFolgtDemServer()
    {
        GewerkeSeite s;
        QVERIFY(s.oeffne(gewerkeAntwort, "[{'id':7,'name':'EVS','anzahl':0}]"));
        QVERIFY(s.warteAuf(QStringLiteral("skill-zeile-7")));
        // Typed but not saved: the server's order for this skill stays 0.
        s.tippeIn(s.feld(QStringLiteral("skill-zeile-7"), "ordnung"), QStringLiteral("5"));
        // Only the count differs from the first answer. It does not belong to the values that make
        // a row start afresh, so the typed 5 has to survive.
        s.server.route("GET", "/api/v1/skills", Antwort::json(ausHochkomma("[{'id':7,'name':'EVS','anzahl':1}]")));
        s.container.invalidate(skillsProvider);
        // The 5 is what was typed, "nein" comes from the missing tick, and the new count of 1 has
        // taken the "×" away.
        QVERIFY(warteBis([&] { return s.zeilen("tabelle-skill") == QStringList({"EVS|5|nein|1|"}); }));
    }

    void loeschenGelingt()
    {
        GewerkeSeite s;
        // This answer still lists trade 2. The row can therefore only disappear through the
        // reload, which is routed separately below.
        s.server.route("POST", "/api/v1/gewerke/2/weg", Antwort::json(ausHochkomma(gewerkeAntwort)));
        QVERIFY(s.oeffne());
        QVERIFY(s.warteAuf(QStringLiteral("gewerk-zeile-2")));
        s.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma("[{'id':1,'name':'Licht','anzahl':3}]")));
        klicke(s.in(QStringLiteral("gewerk-zeile-2"), "loeschen"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(QStringLiteral("Gewerk «(ohne Namen)» löschen?")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return s.meldung() == QStringLiteral("Gewerk gelöscht."); }));
        // The new answer leaves out order and tick, so "Licht" now shows 0 and "nein": its values
        // changed and the row was filled again.
        QVERIFY(warteBis([&] { return s.zeilen("tabelle-gewerk") == QStringList({"Licht|0|nein|3|"}); }));
        // Deleting sends no body, which leaves the space after the path.
        QCOMPARE(schreibwege(s.server), QStringList({"/gewerke/2/weg "}));
    }

    // A reload keeps what was typed in rows whose values did not change; a row whose values
    // changed (a rename) starts afresh from the server's values.
    void neuLadenBehaeltGetipptes()
    {
        GewerkeSeite s;
        s.server.route("POST", "/api/v1/gewerke/1", Antwort::json(ausHochkomma(gewerkeAntwort)));
        QVERIFY(s.oeffne());
        QVERIFY(s.warteAuf(QStringLiteral("gewerk-zeile-5")));
        // Row 5 is typed in but not saved; row 1 below is typed in and saved. The reload must
        // treat the two differently.
        s.tippeIn(s.feld(QStringLiteral("gewerk-zeile-5"), "name"), QStringLiteral("Pyrotechnik"));
        s.tippeIn(s.feld(QStringLiteral("gewerk-zeile-1"), "name"), QStringLiteral("licht"));
        // The server's name for row 1 is neither the old one nor the one typed, so the table shows
        // clearly where its text came from.
        s.server.route("GET", "/api/v1/gewerke",
                       Antwort::json(ausHochkomma("{'gewerke':[{'id':1,'name':'Licht und Strom','sort_order':1,'is_active':1,'anzahl':3},"
                                                  "{'id':2,'name':'','sort_order':2,'is_active':1,'anzahl':0},"
                                                  "{'id':5,'name':'Pyro','sort_order':9}]}")));
        klicke(s.in(QStringLiteral("gewerk-zeile-1"), "speichern"));
        // value(0) gives an empty text while the table has no rows, so the wait can run through
        // the reload without an index error.
        QVERIFY(warteBis([&] {
            return s.zeilen("tabelle-gewerk").value(0) == QStringLiteral("Licht und Strom|1|ja|3|");
        }));
        // The server sent the same values for row 5 as before, so its unsaved name stays.
        QCOMPARE(s.zeilen("tabelle-gewerk").value(2), "Pyrotechnik|9|nein|–|");
    }

    // Each list fails and retries on its own.
    void fehlerNurImAbschnitt()
    {
        GewerkeSeite s;
        // The only entry has no id, which fails the list of trades while the skills load as usual.
        QVERIFY(s.oeffne("[{'name':'ohne Id'}]"));
        QLabel *fehler = nullptr;
        // The assignment inside the condition keeps the label that was found for the comparison
        // after the wait.
        QVERIFY(warteBis([&] { return (fehler = finde<QLabel>(QStringLiteral("ladefehler"), s.fenster.get())) != nullptr; }));
        QCOMPARE(fehler->text(), "Die Gewerke konnten nicht geladen werden.");
        // Besides showing that the skills are unharmed, this makes sure their request is over
        // before the log is emptied.
        QVERIFY(warteBis([&] { return !s.zeilen("tabelle-skill").isEmpty(); }));

        // From here on the log holds only what the retry sends. Reloading both lists would give 2
        // requests instead of 1.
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
        // Routed by the test itself; the nullptr passed to oeffne keeps the usual skills answer
        // from being set as well.
        s.server.route("GET", "/api/v1/skills", Antwort::fehler(422, QStringLiteral("kaputt"), {QStringLiteral("Skills sind gesperrt.")}));
        QVERIFY(s.oeffne(gewerkeAntwort, nullptr));
        QLabel *fehler = nullptr;
        QVERIFY(warteBis([&] { return (fehler = finde<QLabel>(QStringLiteral("ladefehler"), s.fenster.get())) != nullptr; }));
        // A message from the server is shown as it is. The general sentence, as in the test
        // before, is for errors that bring none.
        QCOMPARE(fehler->text(), "Skills sind gesperrt.");
    }

    // The shell builds the page only for users with "crew.edit": the others see the access
    // panel, and the lists are not asked for.
    void nurMitCrewEdit()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"disposition","rechte":["crew.view"]})"));
        u.zeigeShell();
        // Goes to the page directly, so it is the shell that must stop it and not a missing menu
        // entry.
        u.nav().zeigeGewerke();
        QVERIFY(warteBis([&] { return finde(QStringLiteral("recht-fehlt"), u.shell.get()) != nullptr; }));
        // Leaves time for a request that should not come; checking at once could pass too early.
        QTest::qWait(50);
        // Gives the path of the offending request when the check fails.
        for (const auto &anfrage : u.server.anfragen())
            QVERIFY2(!anfrage.pfad.startsWith(QStringLiteral("/api/v1/gewerke"))
                         && !anfrage.pfad.startsWith(QStringLiteral("/api/v1/skills")),
                     qPrintable(anfrage.pfad));
        QVERIFY(!finde(QStringLiteral("gewerke-seite"), u.shell.get()));
    }

    void brotkrumeFuehrtZuDenFreelancern()
    {
        GewerkeSeite s;
        QVERIFY(s.oeffne());
        klicke(finde(QStringLiteral("brotkrumen-bereich"), s.fenster.get()));
        // The destinations are compared through their text form, and the change is waited for
        // because it may follow the click later.
        QVERIFY(warteBis([&] {
            return zielText(s.container.read(navigationProvider).aktuell) == zielText(BereichZiel{Bereich::freelancer});
        }));
    }
};

QUORVEL_TEST(GewerkeScreenTest)
#include "test_gewerke_screen.moc"
