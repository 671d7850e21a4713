/*
 * Tests the row controllers for contacts and properties on their own, then the editor widgets that
 * show them. The first class needs neither window nor server: it fills rows and compares the
 * payload from merkzeichen() with the sentences from pruefe(). The second shows an editor bound to
 * a local controller and checks both directions: clicks and typing must reach the controller, and
 * rows that come or go there must reach the widgets. Widgets are found by keys that carry the row
 * index, so a key names a position and passes to another row after a removal.
 */
#include "venuetest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/haken.h"
#include "core/ui/kleinfeld.h"
#include "features/venues/presentation/venue_bausteine.h"
#include "features/venues/presentation/venue_stamm_felder.h"
#include "features/venues/presentation/venue_stamm_steuerung.h"
#include "features/venues/presentation/venue_zeilen_editor.h"
#include "features/venues/presentation/venue_zeilen_steuerung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

// The data rows below initialise this by position, so the order of the members matters. A fifth
// value can be left off, which leaves crew false.
struct Kontakt
{
    QString name;
    QString rolle;
    QString telefon;
    QString email;
    bool crew = false;
};

// Relies on neu() appending: the new row is then the last one and has the index anzahl() - 1.
// Texts go straight into the row's fields, while crew is set through the controller by index.
void fuelle(KontakteSteuerung &s, const QList<Kontakt> &kontakte)
{
    for (const Kontakt &k : kontakte) {
        s.neu();
        KontaktZeile *z = s.zeilen().last();
        z->name()->setzeText(k.name);
        z->rolle()->setzeText(k.rolle);
        z->telefon()->setzeText(k.telefon);
        z->email()->setzeText(k.email);
        s.setzeCrew(s.anzahl() - 1, k.crew);
    }
}

} // namespace

// Makes the list known to QMetaType, by which addColumn and QFETCH check the type of a column. The
// macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Kontakt>)

class VenueZeilenSteuerungTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kontakte_data()
    {
        QTest::addColumn<QList<Kontakt>>("kontakte");
        // An empty value here means that the payload isn't compared. It can't be mistaken for an
        // expected result, since a list without usable rows still gives "[]".
        QTest::addColumn<QByteArray>("nutzlast");
        QTest::addColumn<QStringList>("saetze");
        // A blank role and a crew tick don't make a contact: the row is left out of the payload
        // and causes no sentence.
        QTest::newRow("nur Crew angehakt") << QList<Kontakt>{{"", " ", "", "", true}} << QByteArray("[]") << QStringList{};
        // One filled field is enough to keep a row. It stays in the payload with an empty name,
        // and pruefe() complains about it.
        QTest::newRow("Telefon ohne Name")
            << QList<Kontakt>{{"", "", "0228 1", ""}} << QByteArray(R"([{"name":"","rolle":"","telefon":"0228 1","email":""}])")
            << QStringList{"Ein Kontakt hat Angaben, aber keinen Namen."};
        QTest::newRow("getrimmt mit Crew")
            << QList<Kontakt>{{" Ole ", "Technik ", "", " a@b.de", true}}
            << QByteArray(R"([{"name":"Ole","rolle":"Technik","telefon":"","email":"a@b.de","crew":"1"}])") << QStringList{};
        QTest::newRow("Blank in der Adresse") << QList<Kontakt>{{"Ole", "", "", "a b@c.de"}} << QByteArray()
                                               << QStringList{"Die E-Mail-Adresse bei «Ole» ist ungültig."};
        QTest::newRow("zwei At") << QList<Kontakt>{{"Ole", "", "", "a@@b.de"}} << QByteArray()
                                 << QStringList{"Die E-Mail-Adresse bei «Ole» ist ungültig."};
        QTest::newRow("ohne Punkt") << QList<Kontakt>{{"Ole", "", "", "a@b"}} << QByteArray()
                                    << QStringList{"Die E-Mail-Adresse bei «Ole» ist ungültig."};
        // The role has 121 characters and "kaputt" is no address either, yet just one sentence is
        // expected: the length is reported ahead of the address.
        QTest::newRow("zu lang vor der Adresse")
            << QList<Kontakt>{{"Ole", QString(121, u'r'), "", "kaputt"}} << QByteArray()
            << QStringList{"Eine Angabe bei «Ole» ist zu lang."};
    }
    void kontakte()
    {
        QFETCH(QList<Kontakt>, kontakte);
        QFETCH(QByteArray, nutzlast);
        QFETCH(QStringList, saetze);
        KontakteSteuerung s;
        fuelle(s, kontakte);
        if (!nutzlast.isEmpty())
            QCOMPARE(s.merkzeichen(), nutzlast);
        QCOMPARE(s.pruefe(), saetze);
    }

    void einunddreissigKontakte()
    {
        KontakteSteuerung s;
        QList<Kontakt> viele;
        // Gives K0 to K30, one more than the 30 allowed, with a bad address at K3 alone. The
        // sentence about a single row has to come before the one about the count.
        for (int i = 0; i < 31; ++i)
            viele.append({QStringLiteral("K%1").arg(i), "", "", i == 3 ? "x" : ""});
        fuelle(s, viele);
        QCOMPARE(s.pruefe(), (QStringList{"Die E-Mail-Adresse bei «K3» ist ungültig.", "Höchstens 30 Kontakte je Venue."}));
    }

    void eigenschaften()
    {
        EigenschaftenSteuerung s(QList<VenueEigenschaft>{{"Ladezone", "Tor 3"}});
        // Row 0 comes from the constructor, so these calls give rows 1 and 2. Row 1 stays empty
        // and is missing from the expected payload, while row 2 has a value without a name and is
        // kept.
        s.neu();
        s.neu();
        s.zeilen().at(2)->wert()->setzeText(QStringLiteral("ohne Namen"));
        const QString lang(121, u'n');
        s.neu();
        s.zeilen().at(3)->name()->setzeText(lang);
        const QByteArray erwartet = "[{\"name\":\"Ladezone\",\"wert\":\"Tor 3\"},{\"name\":\"\",\"wert\":\"ohne Namen\"},"
                                    "{\"name\":\"" + lang.toUtf8() + "\",\"wert\":\"\"}]";
        QCOMPARE(s.merkzeichen(), erwartet);
        // A name of 121 characters is one over the limit. The sentence quotes its first 30
        // characters and an ellipsis, whereas the payload above carries the name uncut.
        QCOMPARE(s.pruefe(), (QStringList{"Eine Eigenschaft hat einen Wert, aber keinen Namen.",
                                          "Der Name der Eigenschaft «" + lang.left(30) + "…» ist zu lang (höchstens 120 Zeichen)."}));
        EigenschaftenSteuerung viele;
        // Each of the 41 rows gets a name, "0" to "40", so that none is an empty row like the one
        // left out above.
        for (int i = 0; i < 41; ++i) {
            viele.neu();
            viele.zeilen().last()->name()->setzeText(QString::number(i));
        }
        QCOMPARE(viele.pruefe(), QStringList{"Höchstens 40 Eigenschaften je Venue."});
    }

    // Every edit is a change; a row that comes or goes is one that the editor redraws.
    void aenderungen()
    {
        KontakteSteuerung s({VenueKontakt{.name = "Ole"}});
        QSignalSpy aenderungen(&s, &ZeilenSteuerung::aenderungen);
        QSignalSpy zeilen(&s, &ZeilenSteuerung::zeilenGeaendert);
        // Typing must not announce a row change, or the editor would redraw its rows while the
        // user writes in one of them.
        s.zeilen().at(0)->telefon()->setzeText(QStringLiteral("1"));
        QCOMPARE(aenderungen.size(), 1);
        QCOMPARE(zeilen.size(), 0);
        // Adding, ticking crew and removing announce one row change each, which makes the 3 below.
        // The tick counts although the number of rows stays the same.
        s.neu();
        s.setzeCrew(1, true);
        s.entferne(0);
        QCOMPARE(zeilen.size(), 3);
        QCOMPARE(s.anzahl(), 1);
        // Removing row 0 moved the added row from index 1 to index 0, and its tick went with it.
        QVERIFY(s.zeilen().at(0)->crew());
    }
};

// Runs the editors in a window. Qt Test calls init() before and cleanup() after each test
// function, so each one starts with a new environment and no widgets or routes left by the one
// before.
class VenueEditorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        // A failed check in init() makes Qt Test skip the test function, so none runs without a
        // login.
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    void kontakteOhneUndMit()
    {
        KontakteSteuerung s;
        auto *editor = u->zeige(new KontakteEditor(&s, false), {900, 400});
        QVERIFY(texteIn(editor).contains("Noch keine Kontakte."));
        // The controller has the new row as soon as the click returns; the widgets for it follow
        // later, hence the wait below.
        klicke(finde(QStringLiteral("kontakt-neu"), editor));
        QCOMPARE(s.anzahl(), 1);
        // The new row's fields show once the event loop ran.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("kontakt-weg-0"), editor) != nullptr; }));
        QVERIFY(finde(QStringLiteral("kontakt-0"), editor));
        QVERIFY(finde(QStringLiteral("kontakt-crew-0"), editor));
        QVERIFY(!texteIn(editor).contains("Noch keine Kontakte."));
        klicke(finde(QStringLiteral("kontakt-crew-0"), editor));
        QVERIFY(s.zeilen().at(0)->crew());
    }

    // Row 0 goes: the other row keeps its fields, its text and the focus, under the key of index 0.
    void entfernenBehaeltDieAndere()
    {
        KontakteSteuerung s({VenueKontakt{.name = "Ole"}, VenueKontakt{.name = "Mia"}});
        auto *editor = u->zeige(new KontakteEditor(&s, false), {900, 400});
        // The pointer is kept to tell later whether this very widget survived. Taking the first
        // KleinFeld of a row gives the name field.
        auto *mia = finde(QStringLiteral("kontakt-1"), editor)->findChild<KleinFeld *>();
        QCOMPARE(mia->text(), "Mia");
        mia->setFocus();
        tippe(mia, QStringLiteral("nu"));
        klicke(finde(QStringLiteral("kontakt-weg-0"), editor));
        QCOMPARE(s.anzahl(), 1);
        SeitenUmgebung::ruhe();
        QWidget *zeile = finde(QStringLiteral("kontakt-0"), editor);
        QVERIFY(zeile);
        QVERIFY(!finde(QStringLiteral("kontakt-1"), editor));
        // Compares the widgets themselves, not their texts. A rebuilt row could show "Mianu" too,
        // but it would lose the focus in the middle of typing.
        QCOMPARE(zeile->findChild<KleinFeld *>(), mia);
        QCOMPARE(mia->text(), "Mianu");
        QVERIFY(mia->hasFocus());
        // The field must still write to its own row, which the controller now holds at index 0.
        QCOMPARE(s.zeilen().at(0)->name()->text(), "Mianu");
        QVERIFY(finde(QStringLiteral("kontakt-weg-0"), editor));
        speichereBild(editor, QStringLiteral("venue-kontakte-breit"));
    }

    void schmalInZweiZeilen()
    {
        KontakteSteuerung s({VenueKontakt{.name = "Ole", .rolle = "Technik", .telefon = "0228", .email = "o@b.de", .crew = true}});
        // At a width of 759 the editor uses the narrow form, at 900 below the wide one. The first
        // line then holds the name and the second the phone.
        auto *editor = u->zeige(new KontakteEditor(&s, false), {759, 400});
        QVERIFY(!editor->breit());
        auto *name = finde(QStringLiteral("kontakt-0"), editor)->findChildren<KleinFeld *>().at(0);
        auto *telefon = finde(QStringLiteral("kontakt-0"), editor)->findChildren<KleinFeld *>().at(2);
        // Both positions are mapped to the editor, because positions relative to different parents
        // couldn't be compared.
        QVERIFY(telefon->mapTo(editor, QPoint()).y() > name->mapTo(editor, QPoint()).y());
        QVERIFY(!texteIn(editor).contains("Für die Crew"));
        speichereBild(editor, QStringLiteral("venue-kontakte-schmal"));
        u->fenster->resize(900, 400);
        QVERIFY(warteBis([&] { return editor->breit(); }));
        // The fields move once the new arrangement is laid out.
        QVERIFY(warteBis([&] { return telefon->mapTo(editor, QPoint()).y() == name->mapTo(editor, QPoint()).y(); }));
    }

    void nurLesen()
    {
        KontakteSteuerung s({VenueKontakt{.name = "Ole"}});
        EigenschaftenSteuerung e(QList<VenueEigenschaft>{{"Ladezone", "Tor 3"}});
        auto *editor = u->zeige(new KontakteEditor(&s, true), {900, 400});
        // Without the right to edit, the button for a new row is absent and not just disabled.
        // Rows stay visible inside a locked Sperre, which disables the fields in it.
        QVERIFY(!finde(QStringLiteral("kontakt-neu"), editor));
        auto *sperre = qobject_cast<Sperre *>(finde(QStringLiteral("kontakt-0"), editor));
        QVERIFY(sperre && sperre->gesperrt());
        QVERIFY(!sperre->findChild<KleinFeld *>()->isEnabled());
        auto *eig = u->zeige(new EigenschaftenEditor(&e, true), {900, 400});
        QVERIFY(!finde(QStringLiteral("eigenschaft-neu"), eig));
        QVERIFY(qobject_cast<Sperre *>(finde(QStringLiteral("eigenschaft-0"), eig))->gesperrt());
    }

    void eigenschaftenEditor()
    {
        EigenschaftenSteuerung s;
        auto *editor = u->zeige(new EigenschaftenEditor(&s, false), {900, 400});
        QVERIFY(texteIn(editor).contains("Noch keine Eigenschaften. Zum Beispiel «Ladezone: Tor 3, zwei Lkw gleichzeitig»."));
        klicke(finde(QStringLiteral("eigenschaft-neu"), editor));
        klicke(finde(QStringLiteral("eigenschaft-neu"), editor));
        const auto felder = finde(QStringLiteral("eigenschaft-1"), editor)->findChildren<KleinFeld *>();
        QCOMPARE(felder.at(0)->placeholderText(), "z. B. Ladezone");
        tippe(felder.at(0), QStringLiteral("Strom"));
        // The empty row 0 goes and the typed name has to stay with the other row. Its missing
        // value is sent as an empty text.
        klicke(finde(QStringLiteral("eigenschaft-weg-0"), editor));
        QCOMPARE(s.merkzeichen(), QByteArray(R"([{"name":"Strom","wert":""}])"));
    }

    // A country neither list knows stays chosen and shows by its code.
    void unbekanntesLand()
    {
        VenueStammSteuerung s(Venue::fromJson(JsonWert::ausJson(R"({"id":1,"name":"Halle","country":"XX"})")));
        // The request for the countries fails, so the entries checked below, such as "Österreich",
        // can't come from the server.
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        auto *felder = u->zeige(new VenueStammFelder(&s, [](const QString &) {}, false, nullptr, u->container), {900, 500});
        QComboBox *box = felder->land()->box();
        QCOMPARE(box->currentText(), "XX");
        QCOMPARE(felder->land()->wert(), "XX");
        QCOMPARE(eintraege(box).at(1), "— kein Land / Inland —");
        QVERIFY(eintraege(box).contains("Österreich"));
        // Filling the box must not write another choice back into the controller, or saving would
        // change the country unasked.
        QCOMPARE(s.country(), "XX");
        speichereBild(felder, QStringLiteral("venue-stammfelder"));
    }

private:
    using Antwort = FakeServer::Antwort;
};

// The test classes with Q_OBJECT are defined in a .cpp, so their .moc has to be included below
// them; otherwise their meta-object code wouldn't be linked.
QUORVEL_TEST(VenueZeilenSteuerungTest)
QUORVEL_TEST(VenueEditorTest)

#include "test_venue_editoren.moc"
