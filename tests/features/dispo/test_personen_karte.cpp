/*
 * Checks the card of contact persons from reading a stored row to saving the edited list. Some
 * tests convert rows directly between JSON and PersonZeile; the others show the card for project
 * 7, type into its fields and compare the rows it holds, the fields on screen and the request it
 * posts. The rights given at sign-in decide whether the card can be edited or only read. Rows are
 * rebuilt when a list is taken over, so fields are looked up by name each time and waited for.
 */
#include "core/ui/haken.h"
#include "core/ui/kleinfeld.h"
#include "core/parse.h"
#include "dispotest.h"
#include "features/dispo/presentation/dispo_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/dispo/presentation/personen_karte.h"
#include "features/dispo/presentation/unterlagen_inhalt.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

QList<JsonObjekt> kontakte(const char *json)
{
    return parse::asMapList(hochkommaJson(json));
}

// Mixes forms on purpose for the reading test: a date with a time, a date without a day, and flags
// once as text and once as a number.
const char *eva = "[{'id':4,'role':'Veranstalter','first_name':'Eva','name':'Brandt','company':'Kulturamt',"
                  "'phone':'0561 1234','mobile':'0170 55','email':'eva@kassel.de','notes':'nur vormittags',"
                  "'date_from':'2026-05-09 08:00','date_to':'2026-05','show_portal':'1','show_delivery':0}]";

// Row numbers start at 0. An editable card ends in an empty row, so Eva's list gives two rows and
// row 1 is the one for a new person.
struct PersonenUmgebung : DispoUmgebung
{
    bool oeffne(const char *liste = eva, const QByteArray &rechte = dispoBearbeiten)
    {
        if (!meldeAn(rechte))
            return false;
        karte = zeige<PersonenKarte>([this, liste] { return new PersonenKarte(7, kontakte(liste), nullptr, container); },
                                     {1300, 600});
        return karte != nullptr;
    }
    // The field once it is shown (rows built anew appear with the next turn of the event loop).
    KleinFeld *feld(int zeile, const char *schluessel)
    {
        const QString name = QStringLiteral("person-%1-").arg(zeile) + QLatin1String(schluessel);
        KleinFeld *f = nullptr;
        // Waits up to two seconds and returns null if the field has not turned up by then.
        warteBis([&] { return (f = finde<KleinFeld>(name, karte)) != nullptr; }, 2000);
        return f;
    }
    // Meant for checking that a field is absent: it pauses briefly and looks once, where feld
    // would use up its whole waiting time.
    bool hatFeld(int zeile, const char *schluessel)
    {
        ruhe();
        return finde(QStringLiteral("person-%1-").arg(zeile) + QLatin1String(schluessel), karte) != nullptr;
    }
    // The field has to exist, as the result of feld is used unchecked. The text is typed into what
    // is already there and does not replace it.
    void schreibe(int zeile, const char *schluessel, const QString &text)
    {
        KleinFeld *f = feld(zeile, schluessel);
        f->setFocus();
        tippe(f, text);
    }
    int zeilen() const { return int(karte->zeilen().size()); }

    PersonenKarte *karte = nullptr;
};

} // namespace

class PersonenKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeileLesen()
    {
        const PersonZeile z = PersonZeile::fromJson(kontakte(eva).first());
        // The time is cut off the start date, while "2026-05" is no complete date and gives no end
        // date at all.
        QCOMPARE(z.von, "2026-05-09");
        QVERIFY(!z.bis);
        QVERIFY(z.zeigePortal);
        QVERIFY(!z.zeigeLieferschein);
        PersonZeile mitNotiz = z;
        mitNotiz.notizen = QStringLiteral("anders");
        // The key leaves out the notes: two rows that differ there alone have the same key.
        QCOMPARE(mitNotiz.schluessel(), z.schluessel());
        QCOMPARE(z.toJson().size(), 13);
    }

    // Of three rows one is sent. The new row with a name stays, the new row with nothing but a
    // function is dropped, and so is the stored row whose name was overwritten with blanks.
    void nutzlast()
    {
        PersonZeile neu = PersonZeile::leereZeile();
        neu.name = QStringLiteral("Keller");
        PersonZeile nurFunktion = PersonZeile::leereZeile();
        nurFunktion.funktion = QStringLiteral("Technik");
        PersonZeile geleert = PersonZeile::fromJson(kontakte(eva).first());
        geleert.name = QStringLiteral("  ");
        const JsonListe n = unterlagen_inhalt::personenNutzlast({neu, nurFunktion, geleert});
        QCOMPARE(n.size(), 1);
        // Values travel as text: a new person has id "0", a set flag is "1", a cleared flag or a
        // missing date is an empty string. New rows start with the portal flag set.
        QCOMPARE(n[0].alsJson(),
                 R"({"id":"0","role":"","first_name":"","name":"Keller","company":"","phone":"","mobile":"","email":"",)"
                 R"("notes":"","date_from":"","date_to":"","show_portal":"1","show_delivery":""})");
    }

    // A person stored without a name is sent back, not dropped (and so deleted) by a save.
    void namenlosGespeichertBleibt()
    {
        // This row has an id and no name, like the emptied one in nutzlast, yet it is kept. The
        // difference is that it was loaded without a name, so the id alone does not decide.
        const PersonZeile namenlos = PersonZeile::fromJson(hochkommaJson("{'id':8,'role':'Catering','phone':'0561 9'}"));
        const JsonListe n = unterlagen_inhalt::personenNutzlast({namenlos, PersonZeile::leereZeile()});
        QCOMPARE(n.size(), 1);
        QCOMPARE(n[0]["id"].toText(), "8");
        QCOMPARE(n[0]["role"].toText(), "Catering");
    }

    // With no contacts the mobile column is there. It goes away once the list holds a person
    // without a mobile number, and the other fields remain.
    void spalteMobil()
    {
        PersonenUmgebung u;
        QVERIFY(u.oeffne("[]"));
        QVERIFY(u.karte->mitMobil());
        QVERIFY(u.feld(0, "mobile"));
        u.karte->setzeKontakte(kontakte("[{'id':4,'name':'Brandt'}]"));
        QVERIFY(!u.karte->mitMobil());
        QVERIFY(!u.hatFeld(0, "mobile"));
        QVERIFY(u.feld(0, "name"));
    }

    void letzteZeileWaechst()
    {
        PersonenUmgebung u;
        QVERIFY(u.oeffne());
        QCOMPARE(u.zeilen(), 2);
        u.schreibe(1, "company", QStringLiteral("Halle"));
        // A company alone does not add a row. The name does: the last row is then taken and a new
        // empty one follows, which makes 2 into 3.
        QCOMPARE(u.zeilen(), 2);
        u.schreibe(1, "name", QStringLiteral("Keller"));
        QCOMPARE(u.zeilen(), 3);
        QVERIFY(u.feld(2, "name"));
        speichereBild(u.karte, QStringLiteral("personen-karte"));
    }

    void neuerListeNurOhneAenderung()
    {
        PersonenUmgebung u;
        QVERIFY(u.oeffne());
        // Nothing has been typed yet, so the new list is taken over.
        u.karte->setzeKontakte(kontakte("[{'id':4,'name':'Brandt-Meier'}]"));
        QCOMPARE(u.karte->zeilen().first().name, "Brandt-Meier");
        u.schreibe(0, "company", QStringLiteral(" GmbH"));
        // Now an edit is pending, so this list is ignored; otherwise a reload from the server
        // would wipe out what the user has typed.
        u.karte->setzeKontakte(kontakte("[{'id':4,'name':'Anders'}]"));
        QCOMPARE(u.karte->zeilen().first().name, "Brandt-Meier");
        QCOMPARE(u.feld(0, "company")->text(), " GmbH");
    }

    // A row typed into and emptied again counts as untouched, so a changed list replaces the rows.
    void geleerteNeueZeileUnberuehrt()
    {
        PersonenUmgebung u;
        QVERIFY(u.oeffne());
        QCOMPARE(u.zeilen(), 2);
        u.schreibe(1, "name", QStringLiteral("Ole"));
        KleinFeld *name = u.feld(1, "name");
        // Typing would add to "Ole", so the text is selected and deleted to get back to an empty
        // name.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(u.karte->zeilen().at(1).name, "");
        u.karte->setzeKontakte(kontakte("[{'id':4,'name':'Anders'}]"));
        QCOMPARE(u.karte->zeilen().first().name, "Anders");
    }

    void speichern()
    {
        PersonenUmgebung u;
        u.server.route("POST", "/api/v1/projekte/7/kontakte",
                       Antwort::json(ausHochkomma("{'kontakte':[{'id':4,'name':'Brandt'},{'id':9,'name':'Keller'},3]}")));
        u.server.route("GET", "/api/v1/projekte/7", Antwort::json(ausHochkomma("{'projekt':{'id':7}}")));
        u.server.route("GET", "/api/v1/projekte/7/dispo", Antwort::json("{}"));
        QVERIFY(u.oeffne());
        // Both subscriptions stay in scope until the test ends, so the providers remain in use and
        // saving can make them load again. The wait below fixes the starting count at one request
        // each.
        const Abo detail = u.container.listen(projektDetailProvider(7), [](const auto &) {});
        const Abo dispo = u.container.listen(dispoProvider(7), [](const auto &) {});
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/dispo") == 1 && u.anfragenAn("/api/v1/projekte/7") == 1; }));
        u.schreibe(1, "name", QStringLiteral("Keller"));
        klicke(finde(QStringLiteral("personen-speichern"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Gespeichert."); }));
        const auto post = u.posts(QStringLiteral("/api/v1/projekte/7/kontakte"));
        QCOMPARE(post.size(), 1);
        const JsonWert body = JsonWert::ausJson(post.first().body);
        // The card holds three rows at this point, but the empty last one is not sent.
        QCOMPARE(body["kontakte"].toList().size(), 2);
        QCOMPARE(body["kontakte"][1]["id"].toText(), "0");
        QCOMPARE(body["kontakte"][1]["show_portal"].toText(), "1");
        QCOMPARE(body["kontakte"][1]["show_delivery"].toText(), "");
        QCOMPARE(body["kontakte"][0]["notes"].toText(), "nur vormittags");
        QCOMPARE(u.zeilen(), 3);
        // The new person went out with id 0 and comes back with 9, so the rows now follow the
        // answer. A later save can then refer to the stored person.
        QCOMPARE(u.karte->zeilen()[1].id, 9);
        // The second request on each path shows that project detail and dispo are fetched anew
        // after saving.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/dispo") == 2 && u.anfragenAn("/api/v1/projekte/7") == 2; }));
    }

    // After a server error the card ends its saving state and keeps the typed name, so the user
    // can try again.
    void speichernScheitert()
    {
        PersonenUmgebung u;
        u.server.route("POST", "/api/v1/projekte/7/kontakte", Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(u.oeffne());
        u.schreibe(1, "name", QStringLiteral("Keller"));
        klicke(finde(QStringLiteral("personen-speichern"), u.karte));
        QVERIFY(warteBis([&] { return !u.meldung().isEmpty(); }));
        QVERIFY(warteBis([&] { return !u.karte->speichert(); }));
        QCOMPARE(u.feld(1, "name")->text(), "Keller");
    }

    // With read rights there is no save button and each person is put into text. A missing
    // function becomes "Kontakt", missing parts leave no stray commas, and ' Eva ' is trimmed
    // before the surname follows.
    void leseansicht()
    {
        PersonenUmgebung u;
        QVERIFY(u.oeffne("[{'id':3,'phone':'0561 77','email':'info@halle.de'},{'id':4,'role':'Veranstalter',"
                         "'first_name':' Eva ','name':'Brandt','company':'Kulturamt'}]",
                         dispoLesen));
        QVERIFY(!finde(QStringLiteral("personen-speichern"), u.karte));
        const QStringList texte = texteIn(u.karte);
        QVERIFY(texte.contains(QStringLiteral("Kontakt")));
        QVERIFY(texte.contains(QStringLiteral("0561 77, info@halle.de")));
        QVERIFY(texte.contains(QStringLiteral("Eva Brandt, Kulturamt")));
        speichereBild(u.karte, QStringLiteral("personen-karte-lesen"));
    }

    void leseansichtLeer()
    {
        PersonenUmgebung u;
        QVERIFY(u.oeffne("[]", dispoLesen));
        QVERIFY(texteIn(u.karte).contains(QStringLiteral("Niemand eingetragen.")));
    }

    // Number and name go into the file name as they are, including the space in "Stadtfest
    // Kassel".
    void blattName()
    {
        Projekt p;
        p.number = QStringLiteral("P-1043");
        p.name = QStringLiteral("Stadtfest Kassel");
        QCOMPARE(UnterlagenInhalt::blattName(p), "Dispo-P-1043-Stadtfest Kassel.pdf");
    }
};

QUORVEL_TEST(PersonenKarteTest)
#include "test_personen_karte.moc"
