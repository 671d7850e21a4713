/*
 * Checks the tiles of the overview page, from their date texts, curve and ring drawing to the
 * finished page. Most tests turn a short JSON answer into an Uebersicht, hand it to a Kacheln
 * widget through KachelnFixture and look up the child widgets by object name, with no server
 * involved. The painting code is also run on images and single pixels are compared. The last four
 * tests open the whole page through UebersichtSeitenTest, because clicks, keys and layout need a
 * window and a place to navigate to.
 */
#include "core/ui/farben.h"
#include "features/uebersicht/presentation/uebersicht_bausteine.h"
#include "features/uebersicht/presentation/uebersicht_kacheln.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"
#include "support/testmain.h"
#include "uebersichttest.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::uebersicht;

namespace {

using Art = Kacheln::Art;

// A full answer: figures, history, the next dates and six unanswered requests.
const char *const kachelnAntwort =
    "{'heute':'2026-03-15','zahlen':{'laufend':4,'offene_plaetze':3,'plaetze_30':8,'besetzt_30':5},"
    "'verlauf':[{'label':'Jan','anzahl':2},{'label':'Feb','anzahl':5},{'label':'Mär','anzahl':4}],"
    "'material':{'prozent':78,'frei':412,'gesamt':530},"
    "'termine':[{'tag':'2026-03-17','was':'Aufbau <b>Halle</b>','art':'Projekt','projekt':'Messe','id':13},"
    "{'tag':'','was':'Lieferung Podeste','art':'Lieferung','projekt':'Gala','id':12}],"
    "'zumietungen':["
    "{'pid':11,'position':'Line-Array','lieferant':'Verleih Nord','number':'ZM-1','requested_at':'2026-03-02T09:30:00'},"
    "{'pid':12,'position':'Sub','lieferant':'B','number':'ZM-2'},{'pid':12,'position':'C','number':'ZM-3'},"
    "{'pid':12,'position':'D','number':'ZM-4'},{'pid':12,'position':'E','number':'ZM-5'},"
    "{'pid':12,'position':'F','number':'ZM-6'}]}";

Uebersicht kachelnLies(const QByteArray &json)
{
    return Uebersicht::fromJson(hochkommaJson(json));
}

// The tiles of one answer, on their own.
struct KachelnFixture
{
    // Fills the tiles at once and gives them a size, but does not show them; the tests read
    // properties, which need no visible window.
    explicit KachelnFixture(const QByteArray &json) : kacheln(container)
    {
        kacheln.zeige(kachelnLies(json));
        kacheln.resize(1000, 700);
    }
    // Searches inside one tile, since names such as "uebersicht-fuss" and "uebersicht-ring" occur
    // in several of them. The result is null when the tile has no such child, and some tests use
    // that to prove a part is absent.
    template<class W = QWidget>
    W *in(Art art, const QString &schluessel) const
    {
        return kacheln.kachel(art)->findChild<W *>(schluessel);
    }

    // Has to stay before kacheln: members are built in this order and destroyed in reverse, and
    // kacheln takes the container in its constructor.
    ProviderContainer container;
    Kacheln kacheln;
};

// Reads the text colour from the palette rather than from pixels, so font and smoothing play no
// part.
QRgb kachelnFarbe(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText).rgba();
}

// The colour of a ring's pixel at the top, right, bottom and left of its circle.
QList<QRgb> ringPunkte(qint64 wert)
{
    QImage bild(104, 104, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    // Pure red for the arc and pure blue for the track let a test tell them apart by comparing two
    // channels, even where smoothing mixes in some white.
    RingMaler{.wert = wert, .farbe = QColor(Qt::red), .spur = QColor(Qt::blue)}.male(p, bild.size());
    // The painter must be finished before the image is read.
    p.end();
    // The circle's radius is 52 − 6 = 46 around (52, 52).
    return {bild.pixel(52, 6), bild.pixel(98, 52), bild.pixel(52, 98), bild.pixel(6, 52)};
}

} // namespace

class UebersichtKachelnTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void projekteInArbeit_data()
    {
        QTest::addColumn<QByteArray>("verlauf");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("trend");
        QTest::addColumn<QRgb>("trendFarbe");
        QTest::addColumn<QString>("fuss");
        const QString fuss = QStringLiteral("Projekte je Monat, nach Nutzungsbeginn · Spitze ");
        // With no history the peak is given as 1, not 0, the same lower bound the curve uses for
        // its scale.
        QTest::newRow("ohne Verlauf") << QByteArray("[]") << "0 diesen Monat" << "" << QRgb(0) << fuss + "1";
        // The trend compares the last two counts, 2 − 4 = −2, while the peak of 5 comes from the
        // whole history.
        QTest::newRow("weniger") << QByteArray("[{'anzahl':2},{'anzahl':5},{'anzahl':4},{'anzahl':2}]")
                                 << "2 diesen Monat" << "↓ 2 gegenüber Vormonat" << gedaempft << fuss + "5";
        // A missing previous month counts as 0, so a single count of 3 reads as a rise of 3.
        QTest::newRow("ein Monat") << QByteArray("[{'anzahl':3}]") << "3 diesen Monat" << "↑ 3 gegenüber Vormonat"
                                   << gruen << fuss + "3";
        // No change means no trend text. The colour 0 is a filler that is compared only if a label
        // exists.
        QTest::newRow("gleich") << QByteArray("[{'anzahl':5},{'anzahl':5}]") << "5 diesen Monat" << "" << QRgb(0)
                                << fuss + "5";
    }
    void projekteInArbeit()
    {
        QFETCH(QByteArray, verlauf);
        QFETCH(QString, label);
        QFETCH(QString, trend);
        QFETCH(QRgb, trendFarbe);
        QFETCH(QString, fuss);
        KachelnFixture f("{'zahlen':{'laufend':7},'verlauf':" + verlauf + "}");
        auto *zahl = f.in<GrosseZahl>(Art::projekte, "uebersicht-grosse-zahl");
        QCOMPARE(zahl->zahl(), 7);
        QCOMPARE(zahl->label(), label);
        auto *trendLabel = f.in<QLabel>(Art::projekte, "uebersicht-trend");
        // An absent label and an empty one both count as no trend here.
        QCOMPARE(trendLabel ? trendLabel->text() : QString(), trend);
        if (trendLabel)
            QCOMPARE(kachelnFarbe(trendLabel), trendFarbe);
        QCOMPARE(f.in<Fuss>(Art::projekte, "uebersicht-fuss")->text(), fuss);
        auto *kurve = f.in<Kurve>(Art::projekte, "uebersicht-kurve");
        // Each entry carries the key once, so counting it in the JSON text gives the number of
        // points the curve must hold.
        QCOMPARE(kurve->werte().size(), verlauf == "[]" ? 0 : verlauf.count("anzahl"));
        QCOMPARE(kurve->farbe().rgba(), primaer);
        QCOMPARE(kurve->height(), 64);
    }

    void kurve()
    {
        // At 64 px the top count lies 10 px below the upper edge, 0 lies 6 px above the lower one.
        const QSizeF groesse(200, 64);
        // The peak 8 sits at y = 10 and 0 at y = 58, which leaves 48 px between them. The 4 is
        // half the peak and lands at 58 − 24 = 34. Three counts share the width in two steps of
        // 100 px.
        QCOMPARE(Kurve::punkte({0, 4, 8}, groesse), QList<QPointF>({{0, 58}, {100, 34}, {200, 10}}));
        QCOMPARE(Kurve::punkte({}, groesse), QList<QPointF>());
        QVERIFY(Kurve::linie({}, groesse).isEmpty());
        // Without the lower bound a history of zeros would divide by zero; with it, both points
        // rest on the base line.
        QCOMPARE(Kurve::punkte({0, 0}, groesse), QList<QPointF>({{0, 58}, {200, 58}})); // top at least 1

        // One count: its start point at the left, and the triangle down to the lower corners.
        const QPainterPath linie = Kurve::linie({3}, groesse);
        // One element is just the starting point, so a single count draws no visible stroke.
        QCOMPARE(linie.elementCount(), 1);
        QCOMPARE(QPointF(linie.elementAt(0)), QPointF(0, 10));
        const QPainterPath flaeche = Kurve::flaeche({3}, groesse);
        // The outline is closed, which is why its first point appears again at the end.
        QCOMPARE(flaeche.toFillPolygon(), QPolygonF({{0, 10}, {200, 64}, {0, 64}, {0, 10}}));

        // The area fades from the colour at 22 % at the top to clear at the bottom.
        Kurve k;
        k.resize(200, 64);
        // These counts put the line's start at (0, 58) and its end at (200, 10). Near the right
        // edge rows 30 and 60 therefore both lie in the filled area, while near the left edge row
        // 30 is above it.
        k.setze({0, 8}, QColor(Qt::red));
        QImage bild(k.size(), QImage::Format_ARGB32);
        bild.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the image transparent where the curve paints
        // nothing, so the alpha values below come from its own painting.
        k.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(qAlpha(bild.pixel(198, 30)) > qAlpha(bild.pixel(198, 60)));
        // 22 % of 255 is 56.1; the added 1 allows for rounding.
        QVERIFY(qAlpha(bild.pixel(198, 30)) <= 0.22 * 255 + 1);
        QCOMPARE(qAlpha(bild.pixel(2, 30)), 0); // above the line
    }

    void ringMaler_data()
    {
        QTest::addColumn<qint64>("wert");
        QTest::addColumn<QList<bool>>("gefuellt"); // top, right, bottom, left in the value's colour
        // The arc starts at the top and runs clockwise: 25 reaches the right point, 50 the bottom
        // one. Above 100 it stops at a full circle.
        QTest::newRow("0 nur die Spur") << qint64(0) << QList<bool>({false, false, false, false});
        QTest::newRow("25") << qint64(25) << QList<bool>({true, true, false, false});
        QTest::newRow("50") << qint64(50) << QList<bool>({true, true, true, false});
        QTest::newRow("130 voll") << qint64(130) << QList<bool>({true, true, true, true});
    }
    void ringMaler()
    {
        QFETCH(qint64, wert);
        QFETCH(QList<bool>, gefuellt);
        const QList<QRgb> punkte = ringPunkte(wert);
        for (int i = 0; i < 4; ++i) {
            const QColor c(punkte.at(i));
            // The track is blue, the arc red.
            QCOMPARE(c.red() > c.blue(), gefuellt.at(i));
        }
    }

    void ringFarben_data()
    {
        QTest::addColumn<bool>("technik");
        QTest::addColumn<qint64>("prozent");
        QTest::addColumn<QRgb>("farbe");
        // The rows sit on both sides of each limit. Equipment is green from 70 and amber from 40,
        // staffing is green from 100 and amber from 60, and below that both are red.
        QTest::newRow("Technik 70") << true << qint64(70) << gruen;
        QTest::newRow("Technik 69") << true << qint64(69) << bernstein;
        QTest::newRow("Technik 40") << true << qint64(40) << bernstein;
        QTest::newRow("Technik 39") << true << qint64(39) << rot;
        QTest::newRow("Bedarfe 100") << false << qint64(100) << gruen;
        QTest::newRow("Bedarfe 99") << false << qint64(99) << bernstein;
        QTest::newRow("Bedarfe 60") << false << qint64(60) << bernstein;
        QTest::newRow("Bedarfe 59") << false << qint64(59) << rot;
    }
    void ringFarben()
    {
        QFETCH(bool, technik);
        QFETCH(qint64, prozent);
        QFETCH(QRgb, farbe);
        QCOMPARE((technik ? Kacheln::technikFarbe(prozent) : Kacheln::bedarfeFarbe(prozent)).rgba(), farbe);
        // The tile shows the server's value, also beyond 100.
        const QByteArray json = technik ? "{'material':{'prozent':" + QByteArray::number(prozent) + "}}"
                                        : "{'zahlen':{'plaetze_30':100,'besetzt_30':" + QByteArray::number(prozent) + "}}";
        // For staffing, 'plaetze_30' is 100, so 'besetzt_30' is itself the percentage: 59 of 100
        // gives 59. Equipment sends its percentage ready-made.
        KachelnFixture f(json);
        auto *ring = f.in<Ring>(technik ? Art::technik : Art::bedarfe, "uebersicht-ring");
        QCOMPARE(ring->maler().wert, prozent);
        QCOMPARE(ring->maler().farbe.rgba(), farbe);
        QCOMPARE(ring->size(), QSize(104, 104));
    }

    void ringUeberHundert()
    {
        KachelnFixture f("{'material':{'prozent':130,'frei':412,'gesamt':530}}");
        auto *ring = f.in<Ring>(Art::technik, "uebersicht-ring");
        // The value stays 130 for the text and the accessible name; just the share that is drawn
        // is capped at 1.
        QCOMPARE(ring->maler().wert, 130);
        QCOMPARE(ring->maler().anteil(), 1.0);
        QCOMPARE(ring->accessibleName(), "130 %");
        QCOMPARE(f.in<Fuss>(Art::technik, "uebersicht-fuss")->text(), "412 von 530 Stück, nächste sieben Tage");
    }

    void bedarfeFuss_data()
    {
        QTest::addColumn<int>("offen");
        QTest::addColumn<QString>("praefix");
        QTest::addColumn<QString>("text");
        QTest::newRow("alles besetzt") << 0 << "" << "alles besetzt · nächste 30 Tage";
        QTest::newRow("drei offen") << 3 << "3 noch offen" << "3 noch offen · nächste 30 Tage";
    }
    void bedarfeFuss()
    {
        QFETCH(int, offen);
        QFETCH(QString, praefix);
        QFETCH(QString, text);
        // 'plaetze_30' is left out on purpose, so the ring has nothing to divide by and must fall
        // back to 100.
        KachelnFixture f("{'zahlen':{'offene_plaetze':" + QByteArray::number(offen) + "}}");
        auto *fuss = f.in<Fuss>(Art::bedarfe, "uebersicht-fuss");
        QCOMPARE(fuss->praefix(), praefix);
        QCOMPARE(fuss->text(), text);
        // The open count is a label of its own so that it can be amber. text() still returns the
        // whole sentence, and with nothing open the label is not created.
        auto *vorne = fuss->findChild<QLabel *>("uebersicht-fuss-praefix");
        QCOMPARE(vorne != nullptr, !praefix.isEmpty());
        if (vorne)
            QCOMPARE(kachelnFarbe(vorne), bernstein);
        // No places at all: everything staffed.
        QCOMPARE(f.in<Ring>(Art::bedarfe, "uebersicht-ring")->maler().wert, 100);
    }

    void datumsTexte_data()
    {
        QTest::addColumn<QString>("heute");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("abstand");
        // Whole days are compared and the time is ignored, so 18:00 on the same date is still
        // "heute".
        QTest::newRow("heute") << "2026-03-15" << "2026-03-15T18:00:00" << "heute";
        QTest::newRow("morgen") << "2026-03-15 08:00" << "2026-03-16" << "morgen";
        QTest::newRow("neun Tage") << "2026-03-15" << "2026-03-24" << "in 9 Tagen";
        // February 2026 has 28 days, so the 27th to 2 March is three days; subtracting day numbers
        // would go wrong here.
        QTest::newRow("über den Monat") << "2026-02-27" << "2026-03-02" << "in 3 Tagen";
        QTest::newRow("vorbei") << "2026-03-15" << "2026-03-13" << "in -2 Tagen";
        // If either date is missing or unreadable there is no distance, and the text stays empty.
        QTest::newRow("ohne heute") << "" << "2026-03-16" << "";
        QTest::newRow("unlesbar") << "2026-03-15" << "bald" << "";
    }
    void datumsTexte()
    {
        QFETCH(QString, heute);
        QFETCH(QString, datum);
        QFETCH(QString, abstand);
        QCOMPARE(abstandText(heute, datum), abstand);
    }

    void tagMonat()
    {
        QCOMPARE(tagMonatText("2026-03-05"), "05.03.");
        QCOMPARE(tagMonatText("2026-12-24T10:00:00"), "24.12.");
        QCOMPARE(tagMonatText(""), "");
        QCOMPARE(wochentagKurz("2026-03-17"), "Di");
        QCOMPARE(wochentagKurz("2026-03-22"), "So");
        // A date that cannot be read gives "Mo". The entry with an empty 'tag' in alsNaechstes()
        // shows the same: a weekday with no day and no distance after it.
        QCOMPARE(wochentagKurz(""), "Mo");
        QCOMPARE(wochentagKurz("x"), "Mo");
    }

    void alsNaechstes()
    {
        KachelnFixture f(kachelnAntwort);
        auto *erster = f.in<ListenEintrag>(Art::termine, "uebersicht-termin-0");
        // The 17th is a Tuesday, two days after the answer's 'heute' of 15 March. The distance is
        // taken from that field, not from the machine's clock, so the test holds on any day.
        QCOMPARE(erster->findChild<QLabel *>("eintrag-datum-oben")->text(), "Di 17.03.");
        QCOMPARE(erster->findChild<QLabel *>("eintrag-datum-unten")->text(), "in 2 Tagen");
        // Angle brackets from the server must arrive as plain characters in the title and the
        // accessible name, neither stripped nor interpreted.
        QCOMPARE(erster->parameter().titel, "Aufbau <b>Halle</b>");
        QCOMPARE(erster->accessibleName(), "Aufbau <b>Halle</b>, Messe");
        QCOMPARE(erster->marke()->text(), "Projekt");
        // The badge colour follows 'art': a project gets the primary colour, the delivery in the
        // second entry the muted one.
        QCOMPARE(erster->marke()->akzent()->rgba(), primaer);
        auto *zweiter = f.in<ListenEintrag>(Art::termine, "uebersicht-termin-1");
        QCOMPARE(zweiter->findChild<QLabel *>("eintrag-datum-oben")->text(), "Mo");
        QCOMPARE(zweiter->findChild<QLabel *>("eintrag-datum-unten")->text(), "");
        QCOMPARE(zweiter->marke()->akzent()->rgba(), gedaempft);
        QVERIFY(erster->focusPolicy() & Qt::TabFocus);

        KachelnFixture ohne("{}");
        QCOMPARE(ohne.in<QLabel>(Art::termine, "uebersicht-termine-leer")->text(),
                 "In den nächsten zwei Wochen steht nichts im Kalender.");
    }

    void zumietungen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("zahl");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("eintraege");
        // The large figure counts all six requests, while the list below it stops at four entries.
        QTest::newRow("sechs") << QByteArray(kachelnAntwort) << 6 << "Anfragen laufen" << 4;
        QTest::newRow("eine") << QByteArray("{'zumietungen':[{'pid':1,'position':'X'}]}") << 1 << "Anfrage läuft" << 1;
        QTest::newRow("keine") << QByteArray("{}") << 0 << "Anfragen laufen" << 0;
    }
    void zumietungen()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, zahl);
        QFETCH(QString, label);
        QFETCH(int, eintraege);
        KachelnFixture f(json);
        auto *gross = f.in<GrosseZahl>(Art::zumietungen, "uebersicht-grosse-zahl");
        QCOMPARE(gross->zahl(), zahl);
        QCOMPARE(gross->label(), label);
        QCOMPARE(f.kacheln.kachel(Art::zumietungen)->findChildren<ListenEintrag *>().size(), eintraege);
        auto *leer = f.in<QLabel>(Art::zumietungen, "uebersicht-zumietungen-leer");
        // The notice and the entries exclude each other: it exists exactly when the list is empty.
        QCOMPARE(leer != nullptr, eintraege == 0);
        if (leer)
            QCOMPARE(leer->text(), "Nichts offen – alle Anfragen sind beantwortet.");
        // What follows relies on names and numbers found only in the full answer, which the count
        // of six identifies.
        if (zahl != 6)
            return;
        auto *erste = f.in<ListenEintrag>(Art::zumietungen, "uebersicht-zumietung-0");
        QCOMPARE(erste->accessibleName(), "Line-Array, Verleih Nord · ZM-1");
        QCOMPARE(erste->marke()->text(), "seit 02.03.");
        QCOMPARE(erste->marke()->akzent()->rgba(), bernstein);
        // The third request has no 'lieferant', so the general word takes its place in front of
        // the number.
        QCOMPARE(f.in<ListenEintrag>(Art::zumietungen, "uebersicht-zumietung-2")->parameter().untertitel,
                 "Lieferant · ZM-3");
    }

    void nurGeaenderteKachelnNeu()
    {
        KachelnFixture f(kachelnAntwort);
        QWidget *projekte = f.kacheln.kachel(Art::projekte)->inhalt();
        QWidget *termine = f.kacheln.kachel(Art::termine)->inhalt();
        // A QPointer turns null once its widget is destroyed. The check after zeige() thus proves
        // that the old content is already gone by then, not merely replaced.
        QPointer<QWidget> technik = f.kacheln.kachel(Art::technik)->inhalt();
        // Parsing again yields a separate but equal object, so tiles can stay only if their data
        // is compared by value. The one changed figure, 412 to 411, belongs to the equipment tile.
        Uebersicht u = kachelnLies(kachelnAntwort);
        u.materialFrei = 411;
        f.kacheln.zeige(u);
        QCOMPARE(f.kacheln.kachel(Art::projekte)->inhalt(), projekte);
        QCOMPARE(f.kacheln.kachel(Art::termine)->inhalt(), termine);
        QVERIFY(!technik);
        QCOMPARE(f.in<Fuss>(Art::technik, "uebersicht-fuss")->text(), "411 von 530 Stück, nächste sieben Tage");
    }

    void klicks_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("Projekte in Arbeit") << "uebersicht-kachel-projekte" << "BereichZiel(Projekte)";
        QTest::newRow("Technik frei") << "uebersicht-kachel-technik" << "BereichZiel(Verfügbarkeit)";
        QTest::newRow("Bedarfe besetzt") << "uebersicht-kachel-bedarfe" << "BereichZiel(Projekte)";
        // A request leads to the costs of its own project; 11 is the 'pid' of the first one.
        QTest::newRow("Zumietung") << "uebersicht-zumietung-0" << "KostenZiel(11)";
    }
    void klicks()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, ziel);
        UebersichtSeitenTest t(kachelnAntwort);
        QVERIFY(t.ok);
        QVERIFY(t.zeigeSeite());
        QWidget *w = finde(schluessel, t.seite);
        QVERIFY(w);
        klicke(w);
        // The target may change after the click has returned, so it is polled instead of read
        // once.
        QVERIFY(warteBis([&] { return t.ziel() == ziel; }));
    }

    void terminOeffnetProjekt()
    {
        UebersichtSeitenTest t(kachelnAntwort);
        // Opening the first date leads to project 13, so its answer must be ready before the entry
        // is activated.
        t.server.route("GET", "/api/v1/projekte/13",
                       FakeServer::Antwort::json(ausHochkomma("{'projekt':{'id':13,'number':'P-13','name':'Messe'}}")));
        QVERIFY(t.zeigeSeite());
        // The tiles of lists take no click themselves.
        for (const char *s : {"uebersicht-kachel-termine", "uebersicht-kachel-zumietungen"}) {
            auto *kachel = finde<Kachel>(s, t.seite);
            QVERIFY(!kachel->hatAktion());
            QCOMPARE(kachel->focusPolicy(), Qt::NoFocus);
        }
        klicke(finde<Kachel>("uebersicht-kachel-termine", t.seite));
        // Lets pending events run first; otherwise the unchanged target would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(t.ziel(), "BereichZiel(Übersicht)");
        auto *termin = finde<ListenEintrag>("uebersicht-termin-0", t.seite);
        // Focus is set as if by Tab, the case in which the entry must show its focus mark.
        termin->setFocus(Qt::TabFocusReason);
        QVERIFY(termin->zeigtFokus());
        QTest::keyClick(termin, Qt::Key_Return);
        // The opened project is expected as the one open entry of the state, which is why its
        // count is awaited before the target is read.
        QVERIFY(warteBis([&] { return t.stand().offene.size() == 1; }));
        QCOMPARE(t.ziel(), "ProjektZiel(13, positionen)");
    }

    void tastatur()
    {
        UebersichtSeitenTest t(kachelnAntwort);
        QVERIFY(t.zeigeSeite());
        auto *kachel = finde<Kachel>("uebersicht-kachel-technik", t.seite);
        QCOMPARE(kachel->accessibleName(), "Technik frei");
        QCOMPARE(kachel->rolle(), QAccessible::Link);
        QVERIFY(kachel->focusPolicy() & Qt::TabFocus);
        // Tab from the tile before reaches it.
        finde<Kachel>("uebersicht-kachel-projekte", t.seite)->setFocus(Qt::TabFocusReason);
        // The key goes to whichever widget holds the focus, so this checks the real tab order from
        // the project tile to the equipment tile.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), kachel);
        QVERIFY(kachel->zeigtFokus());
        // Space must trigger the tile just as Return triggers a list entry in
        // terminOeffnetProjekt().
        QTest::keyClick(kachel, Qt::Key_Space);
        QVERIFY(warteBis([&] { return t.ziel() == u"BereichZiel(Verfügbarkeit)"; }));
    }

    void anordnung()
    {
        UebersichtSeitenTest t(kachelnAntwort);
        QVERIFY(t.zeigeSeite(1280));
        Kacheln *k = t.seite->kacheln();
        QVERIFY(k->breit());
        // Returned as double because the ratios below would otherwise be cut to whole numbers, 5 :
        // 3 becoming 1.
        const auto breite = [k](Art a) { return double(k->kachel(a)->width()); };
        const auto hoehe = [k](Art a) { return k->kachel(a)->height(); };
        // The ratios mean nothing until the layout has handed out real widths. The tolerance of
        // 0.02 then absorbs rounding to whole pixels.
        QVERIFY(warteBis([&] { return breite(Art::projekte) > 300; }));
        // 5 : 4 : 3 and 7 : 5, 12 px apart, each row equally high.
        QVERIFY(qAbs(breite(Art::projekte) / breite(Art::bedarfe) - 5.0 / 3) < 0.02);
        QVERIFY(qAbs(breite(Art::technik) / breite(Art::bedarfe) - 4.0 / 3) < 0.02);
        QVERIFY(qAbs(breite(Art::termine) / breite(Art::zumietungen) - 7.0 / 5) < 0.02);
        // QRect::right() is x + width − 1, so one more pixel is taken off to get the true gap;
        // bottom() needs the same correction in the row check below.
        QCOMPARE(k->kachel(Art::technik)->x() - k->kachel(Art::projekte)->geometry().right() - 1, 12);
        QCOMPARE(hoehe(Art::projekte), hoehe(Art::technik));
        QCOMPARE(hoehe(Art::technik), hoehe(Art::bedarfe));
        QCOMPARE(hoehe(Art::termine), hoehe(Art::zumietungen));
        QCOMPARE(k->kachel(Art::termine)->y(), k->kachel(Art::projekte)->geometry().bottom() + 1 + 12);
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-kacheln-1280"));

        t.fenster->resize(900, 820);
        // Waits for the narrow mode and for the moved tiles together, since the flag alone does
        // not show that the new positions have been applied.
        QVERIFY(warteBis([&] { return !k->breit() && k->kachel(Art::technik)->x() == k->kachel(Art::projekte)->x(); }));
        // Stacked in one column, each of the five tiles takes the full width.
        for (Art a : {Art::projekte, Art::technik, Art::bedarfe, Art::termine, Art::zumietungen})
            QCOMPARE(k->kachel(a)->width(), k->width());
        QVERIFY(k->kachel(Art::zumietungen)->y() > k->kachel(Art::termine)->y());
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-kacheln-900"));
    }
};

QUORVEL_TEST(UebersichtKachelnTest)
#include "test_uebersicht_kacheln.moc"
