/*
 * Exercises the letterhead form's margins, logo and button row through a simulated environment.
 * Typical tests set up fake server routes if they need them, open the form on a variation of one
 * sample object, type or click by object name, and then check texts, visibility, requests or the
 * navigation target. The table-driven conversions and the file name helper are checked directly,
 * without a window. Routes come before opening, and asynchronous results are awaited before the
 * checks that depend on them.
 */
#include "briefkopftest.h"

#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/marke.h"
#include "core/ui/zweispalten.h"
#include "features/verwaltung/presentation/briefkopf_bilder.h"
#include "features/verwaltung/presentation/briefkopf_teile.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Shared by the margin rows and address_top. The address_left row expects its own wording with 25
// as the example, so it can't use this constant.
const QString mmFehler = QStringLiteral("Bitte als Zahl in mm, z. B. 52 oder 52,5.");

// The field around the input of `schluessel`.
Feld *feldVon(BriefkopfUmgebung &u, const QString &schluessel)
{
    // The walk begins at the input itself and climbs through its parents. The result is nullptr
    // when the input isn't found or has no Feld above it.
    QWidget *eingabe = finde(schluessel, u.fenster.get());
    for (QWidget *w = eingabe; w; w = w->parentWidget()) {
        if (auto *feld = qobject_cast<Feld *>(w))
            return feld;
    }
    return nullptr;
}

QString platzhalter(BriefkopfUmgebung &u, const QString &schluessel)
{
    // The key must name an existing QLineEdit, because the result is dereferenced directly.
    return finde<QLineEdit>(schluessel, u.fenster.get())->placeholderText();
}

QString regelBox(BriefkopfUmgebung &u)
{
    // A missing box and a box without text both give an empty string, so callers can compare or
    // test the text without a null check.
    auto *box = finde<Meldung>(QStringLiteral("raender-fehler"), u.fenster.get());
    return box ? box->text() : QString();
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row.
// Every test that opens the form builds its own BriefkopfUmgebung, so typed values, routes and
// request counts don't carry over between tests or rows.
class BriefkopfRaenderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startwerte_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<QString>("text");
        // Stored values are rounded to what the field displays: halves go up, so 9.25 becomes 9,3
        // and, further down, 94.5 percent becomes 95. The logo height keeps its decimal even when
        // it is zero, as in 7,0.
        QTest::newRow("Logohöhe gerundet") << "logo_height" << QByteArray("9.25") << "9,3";
        QTest::newRow("Logohöhe als Text") << "logo_height" << QByteArray("'7'") << "7,0";
        // An empty QByteArray means the key is absent altogether. A missing logo height starts at
        // 14,0, whereas an unreadable margin starts as an empty field.
        QTest::newRow("Logohöhe fehlt") << "logo_height" << QByteArray() << "14,0";
        QTest::newRow("Sortierung als Text") << "sort_order" << QByteArray("'3'") << "3";
        QTest::newRow("Rand mit zwei Stellen") << "margin_left" << QByteArray("'20.50'") << "20,5";
        QTest::newRow("Rand unlesbar") << "margin_left" << QByteArray("'abc'") << "";
        QTest::newRow("Schrift gerundet") << "table_font_pct" << QByteArray("94.5") << "95";
    }
    void startwerte()
    {
        QFETCH(QString, schluessel);
        QFETCH(QByteArray, wert);
        QFETCH(QString, text);
        // The key is removed first, so a row without a value really tests its absence. The pointer
        // from constData() belongs to a temporary QByteArray that lives only until the end of this
        // statement, so don't store it in a variable beforehand.
        JsonObjekt b = abgewandelt(briefkopfObjekt(), {}, {schluessel.toLatin1().constData()});
        if (!wert.isEmpty())
            b = abgewandelt(b, {{schluessel, JsonWert::ausJson(ausHochkomma(wert.constData()))}});
        QCOMPARE(BriefkopfFelder::aus(Briefkopf::fromJson(b))[schluessel], text);
    }

    void eingaben_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fehler");
        // Surrounding blanks are accepted, and comma and point both work as the decimal sign. The
        // rejected rows show the limits: a fourth digit before the comma, a second decimal, a
        // minus sign, a unit and a blank inside the number.
        for (const char *gut : {" 7 ", "120", "4,5", "4.5"})
            QTest::addRow("Rand «%s»", gut) << "margin_left" << gut << "";
        for (const char *schlecht : {"1000", "4,25", "-5", "5 mm", "5 2"})
            QTest::addRow("Rand «%s»", schlecht) << "margin_left" << schlecht << mmFehler;
        QTest::newRow("Folgeseite unlesbar") << "margin2_top" << "x" << mmFehler;
        QTest::newRow("Anschrift oben unlesbar") << "address_top" << "4,55" << mmFehler;
        QTest::newRow("Schrift 100") << "table_font_pct" << "100" << "";
        // Percent tolerates its own sign, unlike millimetres, where "5 mm" is refused. Fractions
        // are refused when typed, although a stored 94.5 is rounded.
        QTest::newRow("Schrift 100 %") << "table_font_pct" << "100 %" << "";
        QTest::newRow("Schrift 9,5") << "table_font_pct" << "9,5" << "Bitte ganze Prozent, z. B. 95.";
        QTest::newRow("Anschrift links") << "address_left" << "x" << "Bitte als Zahl in mm, z. B. 25 oder 25,5.";
    }
    void eingaben()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        QFETCH(QString, fehler);
        BriefkopfUmgebung u;
        QVERIFY(u.oeffne(briefkopfObjekt()));
        // A top and bottom that break the height rule: the box shows while every field reads.
        u.tippeIn(QStringLiteral("margin_top"), QStringLiteral("80"));
        u.tippeIn(QStringLiteral("margin_bottom"), QStringLiteral("25"));
        QVERIFY(!regelBox(u).isEmpty());
        // Rows must not use margin_top or margin_bottom: typing there would replace the 80 or 25
        // that keeps the height rule broken, and the visibility check below would no longer depend
        // on readability alone.
        u.tippeIn(schluessel, text);
        QCOMPARE(feldVon(u, schluessel)->fehler(), fehler);
        // An unreadable field hides the rule box even though 80 and 25 still break the rule. A
        // readable one leaves it showing.
        QCOMPARE(u.sichtbar(QStringLiteral("raender-fehler")), fehler.isEmpty());
    }

    void folgeseitenZeigenSeiteEins()
    {
        BriefkopfUmgebung u;
        QVERIFY(u.oeffne(briefkopfObjekt()));
        QCOMPARE(platzhalter(u, QStringLiteral("margin_left")), "20");
        QCOMPARE(platzhalter(u, QStringLiteral("margin2_left")), "20");
        u.tippeIn(QStringLiteral("margin_left"), QStringLiteral("30"));
        QCOMPARE(platzhalter(u, QStringLiteral("margin2_left")), "30");
        u.tippeIn(QStringLiteral("margin_left"), QStringLiteral("3x"));
        // Unreadable input on page one brings back the default 20, not the last readable value 30.
        QCOMPARE(platzhalter(u, QStringLiteral("margin2_left")), "20");
        QCOMPARE(platzhalter(u, QStringLiteral("table_font_pct")), "100");
        QCOMPARE(platzhalter(u, QStringLiteral("address_top")), "45");
    }

    void regelMeldungen()
    {
        BriefkopfUmgebung u;
        QVERIFY(u.oeffne(briefkopfObjekt()));
        QVERIFY(!u.sichtbar(QStringLiteral("raender-fehler")));
        u.tippeIn(QStringLiteral("margin_top"), QStringLiteral("80"));
        u.tippeIn(QStringLiteral("margin_bottom"), QStringLiteral("25"));
        // The numbers follow from a sheet height of 297 mm: 80 + 25 = 105 leaves 192, and 297 -
        // 200 = 97 is the most both margins may take together.
        QCOMPARE(regelBox(u), "Oben (80 mm) und unten (25 mm) lassen nur 192 mm Höhe für den Text. Es braucht mindestens 200 mm. "
                              "Oben und unten zusammen dürfen deshalb höchstens 97 mm sein.");
        // Runs the event loop for a moment so that pending layout and painting can happen before
        // the picture is taken.
        QTest::qWait(200);
        speichereBild(finde(QStringLiteral("karte-raender"), u.fenster.get()), QStringLiteral("briefkopf-raender-regel"));
        // Emptying both fields ends the height violation. The whole text is compared below, so a
        // leftover first message would fail the test.
        u.tippeIn(QStringLiteral("margin_top"), QString());
        u.tippeIn(QStringLiteral("margin_bottom"), QString());
        u.tippeIn(QStringLiteral("margin2_bottom"), QStringLiteral("10"));
        QCOMPARE(regelBox(u), "Auf den Folgeseiten: Unten braucht es mindestens 15 mm: dort steht die Seitenzahl.");
    }

    void angeboteneTeile()
    {
        BriefkopfUmgebung u;
        // Eight of nine margin rules: no margins at all, even with complete address rules.
        JsonObjekt regeln = briefkopfObjekt()["raender_vorgabe"].toMap();
        QVERIFY(u.oeffne(abgewandelt(briefkopfObjekt(), {{QStringLiteral("raender_vorgabe"), abgewandelt(regeln, {}, {"min_unten"})}})));
        QVERIFY(!u.sichtbar(QStringLiteral("karte-raender")));

        BriefkopfUmgebung ohneFolge;
        // Without the four margin2 keys the card stays but offers no fields for following pages.
        // The default 20.5 also shows that placeholders carry a decimal only when there is one:
        // 20,5 on the left, plain 20 on the right.
        QVERIFY(ohneFolge.oeffne(abgewandelt(
            briefkopfObjekt(), {{QStringLiteral("raender_vorgabe"), abgewandelt(regeln, {{QStringLiteral("links"), 20.5}})}},
            {"margin2_left", "margin2_right", "margin2_top", "margin2_bottom"})));
        QVERIFY(ohneFolge.sichtbar(QStringLiteral("karte-raender")));
        QVERIFY(!ohneFolge.sichtbar(QStringLiteral("margin2_left")));
        QCOMPARE(platzhalter(ohneFolge, QStringLiteral("margin_left")), "20,5");
        QCOMPARE(platzhalter(ohneFolge, QStringLiteral("margin_right")), "20");
        ohneFolge.tippeIn(QStringLiteral("margin_bottom"), QStringLiteral("10"));
        QVERIFY(!regelBox(ohneFolge).contains(QStringLiteral("Folgeseiten")));
    }

    void spalten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("1200") << 1200 << true;
        QTest::newRow("800") << 800 << false;
    }
    void spalten()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        BriefkopfUmgebung u;
        QVERIFY(u.oeffne(briefkopfObjekt(), {breite, 1000}));
        auto *spalten = u.fenster->findChild<ZweiSpalten *>();
        QVERIFY(spalten);
        // Gives the layout time to react to the window width before the column state is read.
        QTest::qWait(100);
        QCOMPARE(spalten->nebeneinander(), nebeneinander);
        // Holds for both widths: the cards stay in their left and right containers even when the
        // columns are stacked.
        QVERIFY(spalten->links()->isAncestorOf(finde(QStringLiteral("karte-absender"), u.fenster.get())));
        QVERIFY(spalten->rechts()->isAncestorOf(finde(QStringLiteral("karte-logo"), u.fenster.get())));
        speichereBild(u.fenster.get(), QStringLiteral("briefkopf-formular-%1").arg(breite));
    }

    void dateiname_data()
    {
        QTest::addColumn<QString>("pfad");
        // The backslash path has to be split on every platform, including those where Qt doesn't
        // treat a backslash as a separator.
        QTest::newRow("Windows") << "C:\\Logos\\nordlicht.png";
        QTest::newRow("Linux") << "/home/a/nordlicht.png";
        QTest::newRow("nur der Name") << "nordlicht.png";
    }
    void dateiname()
    {
        QFETCH(QString, pfad);
        QCOMPARE(briefkopf_teile::dateiname(pfad), "nordlicht.png");
    }

    void logoWahl()
    {
        BriefkopfUmgebung u;
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        // A cancelled panel changes nothing.
        u.waehler.antwort = {};
        klicke(finde(QStringLiteral("logo-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([&u] { return !u.waehler.gefragt.isEmpty(); }));
        // That nothing changes can't be awaited, so once the picker has been asked, this leaves
        // time for a wrong late change to appear.
        QTest::qWait(50);
        QVERIFY(!form->gewaehltesLogo());
        QCOMPARE(finde<QLabel>(QStringLiteral("logo-datei"), u.fenster.get())->text(), "Keine Datei ausgewählt.");
        // A chosen logo is a change: "Abbrechen" asks first.
        u.waehleDatei(QStringLiteral("nordlicht.png"));
        klicke(finde(QStringLiteral("logo-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return form->gewaehltesLogo().has_value(); }));
        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        // Answering no keeps the form open, so the target is still letterhead 3. After the choice
        // is discarded, the same button leaves for the list without a question.
        QCOMPARE(u.beantworte(false), "Änderungen verwerfen?|Was hier eingetragen ist, wird nicht gespeichert.");
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{3}));
        klicke(finde(QStringLiteral("logo-verwerfen"), u.fenster.get()));
        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::briefkoepfe}));
    }

    void logoEntfernen()
    {
        BriefkopfUmgebung u;
        u.server.route("GET", "/api/v1/briefkoepfe/3/logo", Antwort::daten("kein Bild", "image/png"));
        u.server.route("POST", "/api/v1/briefkoepfe/3/logo-weg",
                       briefkopfAntwort(abgewandelt(briefkopfObjekt(), {{QStringLiteral("hat_logo"), false}})));
        QVERIFY(u.oeffne(briefkopfObjekt()));
        QVERIFY(u.warteAuf(QStringLiteral("logo-bild")));
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Logo ersetzen")));
        // Counted before the removal, so that the final wait can recognise a further request.
        const int grosseVorher = u.anfragenAn(QStringLiteral("/briefkoepfe/3/logo"));
        klicke(finde(QStringLiteral("logo-entfernen"), u.fenster.get()));
        QCOMPARE(u.beantworte(true), "Logo entfernen|Logo entfernen?");
        // The success message marks the point where the answer has been handled, so the visibility
        // checks after it need no waits of their own.
        QVERIFY(warteBis([&u] { return u.meldung() == QStringLiteral("Logo entfernt – es erscheint wieder der Markenname als Text."); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/briefkoepfe/3/logo-weg")), 1);
        QVERIFY(!u.sichtbar(QStringLiteral("logo-bild")));
        QVERIFY(!u.sichtbar(QStringLiteral("logo-entfernen")));
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Logo hochladen")));
        // The stored logo is fetched anew.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/briefkoepfe/3/logo")) > grosseVorher; }));
    }

    void logoEntfernenScheitert()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1/briefkoepfe/3/logo-weg", Antwort::fehler(500, QStringLiteral("server_error"), {"Kaputt."}));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        klicke(finde(QStringLiteral("logo-entfernen"), u.fenster.get()));
        u.beantworte(true);
        QVERIFY(warteBis([&u] { return u.meldung().contains(QStringLiteral("Kaputt.")); }));
        // After a failure the form must be usable again and still show the logo with its remove
        // button, since nothing was removed.
        QVERIFY(!form->istBeschaeftigt());
        QVERIFY(u.sichtbar(QStringLiteral("logo-bild")));
        QVERIFY(u.sichtbar(QStringLiteral("logo-entfernen")));
    }

    void neuOhneGespeichertesLogo()
    {
        BriefkopfUmgebung u;
        QVERIFY(u.oeffne(abgewandelt(briefkopfObjekt(), {{QStringLiteral("hat_logo"), false}}, {"id"})));
        QVERIFY(!u.sichtbar(QStringLiteral("logo-bild")));
        QVERIFY(!u.sichtbar(QStringLiteral("logo-entfernen")));
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Logo hochladen")));
    }

    void ohneSchalterKeinSatz()
    {
        BriefkopfUmgebung u;
        // The key is missing here, not false. Both the card and the sentence in the logo hint
        // depend on its presence.
        QVERIFY(u.oeffne(abgewandelt(briefkopfObjekt(), {}, {"own_letterhead"})));
        QVERIFY(!u.sichtbar(QStringLiteral("karte-briefpapier")));
        QVERIFY(!finde<QLabel>(QStringLiteral("logo-hinweis"), u.fenster.get())->text().contains(QStringLiteral("eigenem Briefpapier")));
    }

    void musterZwischenDenKnoepfen()
    {
        BriefkopfUmgebung u;
        // The delay keeps the request open long enough to see the sample button disabled right
        // after the click.
        u.server.route("GET", "/api/v1/briefkoepfe/3/muster", Antwort::daten("%PDF-1.4", "application/pdf").verzoegert(300));
        QVERIFY(u.oeffne(briefkopfObjekt(), {1200, 1000}));
        QWidget *speichern = finde(QStringLiteral("formular-speichern"), u.fenster.get());
        QWidget *muster = finde(QStringLiteral("muster-knopf"), u.fenster.get());
        QWidget *abbrechen = finde(QStringLiteral("formular-abbrechen"), u.fenster.get());
        // In reading order: the row wraps in the narrow right column.
        const auto stelle = [&u](QWidget *w) {
            const QPoint p = w->mapTo(u.fenster.get(), QPoint());
            // Pairs compare y before x, so a button at x 10, y 40 comes after one at x 300, y 0.
            // Mapping to the window gives all three buttons the same origin.
            return std::pair(p.y(), p.x());
        };
        QVERIFY(stelle(speichern) < stelle(muster));
        QVERIFY(stelle(muster) < stelle(abbrechen));
        klicke(muster);
        QVERIFY(!muster->isEnabled());
        // Fetching the sample locks only its own button; saving remains possible meanwhile.
        QVERIFY(speichern->isEnabled());
        QVERIFY(warteBis([&u] { return !u.oeffner.geoeffnet.isEmpty(); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/briefkoepfe/3/muster")), 1);
    }
};

// The moc include has to stay below the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full class definition.
QUORVEL_TEST(BriefkopfRaenderTest)
#include "test_briefkopf_raender.moc"
