/*
 * Tests the shortage, crew and equipment cards of the start page against one shared canned answer.
 * Page tests hand that answer to UebersichtSeitenTest, show the page, read cells back and then
 * click or press keys until the expected navigation target is reached. The equipment card is also
 * tested alone: TechnikFixture parses the JSON itself and passes the result to the card, so no
 * page or request is involved. Rows and targets can appear later than the page, which is why such
 * checks wait with warteBis before touching a widget.
 */
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"
#include "features/uebersicht/presentation/uebersicht_karten.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"
#include "features/uebersicht/presentation/uebersicht_technik.h"
#include "support/testmain.h"
#include "uebersichttest.h"

#include <QImage>
#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::uebersicht;

namespace {

// Complete and sparse entries sit side by side: the second shortage has no free, short or
// worst_day, the second crew entry is open and has no name or end, and the third has no dates. The
// shares 80, 49, 50 and 150 feed the rows of knappeArtikel. Keys such as uebersicht-knapp-0 follow
// the position in these lists, so an entry inserted before others shifts what the tests look up.
const char *const kartenAntwort =
    "{'heute':'2026-03-15',"
    "'engpaesse':[{'item_id':31,'name':'K2','project':'Messe','project_id':13,'needed':16,'free':12,'short':4,"
    "'worst_day':'2026-03-19'},{'item_id':32,'name':'<i>Sub</i>','project':'Gala','project_id':12,'needed':8}],"
    "'crew':[{'name':'Tobias','funktion':'FOH','gewerk':'Ton','projekt':'Messe','pid':13,'von':'2026-03-16',"
    "'bis':'2026-03-18'},{'offen':true,'funktion':'Bühnenhelfer','projekt':'Gala','pid':12,'von':'2026-03-19'},"
    "{'name':'Mira','funktion':'Licht','projekt':'Gala','pid':12}],"
    "'material':{'knapp':[{'id':41,'name':'KSL8','frei':0,'bestand':24,'anteil':80},"
    "{'id':42,'name':'Sub','frei':2,'bestand':8,'anteil':49},{'id':43,'name':'Funk','frei':6,'bestand':12,'anteil':50},"
    "{'id':44,'name':'Podest','frei':9,'bestand':6,'anteil':150}]},"
    "'defekte':[{'item_id':51,'label':'MAC #07','status':'In Wartung','serial':'MAX-0107'}],"
    "'lager_hinweise':{'knapp':[{'id':61,'name':'Nebelfluid','ist':0,'min':20},{'id':62,'name':'Tape','ist':1,'min':5}],"
    "'pruefung':[{'item_id':71,'name':'Kettenzug','serial':'LS-7','datum':'2026-03-12','ueberfaellig':true},"
    "{'item_id':72,'name':'CL5','datum':'2026-03-20'}]}}";

Uebersicht kartenLies(const QByteArray &json)
{
    return Uebersicht::fromJson(hochkommaJson(json));
}

// Reads the palette, so it sees a colour set for the WindowText role but not one that a paint
// routine picks itself; hatFarbe covers that case.
QRgb kartenFarbe(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText).rgba();
}

// Tries three shapes of a cell in turn: the cell is a Zelle, it wraps one, or it holds other
// texts, which are joined with a bar. A task with its trade below therefore reads "FOH|Ton". The
// column must exist, as the cell is used without a null check.
QString kartenZelle(TabellenZeile *zeile, int spalte)
{
    QWidget *w = zeile->zelle(spalte);
    if (auto *zelle = qobject_cast<Zelle *>(w))
        return zelle->text();
    if (auto *zelle = w->findChild<Zelle *>())
        return zelle->text();
    return texteIn(w).join(u'|');
}

// Whether any pixel of the widget as drawn is of about this colour (a painted text).
bool hatFarbe(QWidget *w, QRgb farbe)
{
    // Rendering the widget into an image catches text that is painted directly and leaves no label
    // or palette to ask.
    const QImage bild = w->grab().toImage();
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            // The differences of the three channels are added and must stay below 30, which
            // tolerates slight blending at glyph edges: 9 off in each channel gives 27 and
            // matches, 10 off in each gives 30 and does not. Alpha is ignored.
            if (qAbs(qRed(p) - qRed(farbe)) + qAbs(qGreen(p) - qGreen(farbe)) + qAbs(qBlue(p) - qBlue(farbe)) < 30)
                return true;
        }
    }
    return false;
}

// The equipment card of one answer, on its own.
struct TechnikFixture
{
    explicit TechnikFixture(const QByteArray &json) : technik(container) { technik.zeige(kartenLies(json)); }
    TechnikEintrag *eintrag(const QString &schluessel) const
    {
        // Entries are found by object name, and a missing one comes back as null.
        return technik.inhalt()->findChild<TechnikEintrag *>(schluessel);
    }

    // Must stay declared before technik: members are built in declaration order and the card's
    // constructor takes the container. Destruction runs in reverse, so the container also outlives
    // the card.
    ProviderContainer container;
    KnappeTechnik technik;
};

} // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for its namesake. Every test builds its own fixture, so none depends on the order of the others.
class UebersichtKartenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void engpaesse()
    {
        UebersichtSeitenTest t(kartenAntwort);
        t.server.route("GET", "/api/v1/projekte/13",
                       FakeServer::Antwort::json(ausHochkomma("{'projekt':{'id':13,'number':'P-13','name':'Messe'}}")));
        QVERIFY(t.zeigeSeite());
        Engpaesse *karte = t.seite->engpaesse();
        QVERIFY(karte->isVisible());
        // The title is looked up by accessible name among all children of the card. Its trailing 2
        // is the number of shortages in the answer.
        bool titel = false;
        for (QWidget *w : karte->karte()->findChildren<QWidget *>())
            titel = titel || w->accessibleName() == u"Zu wenig Technik in den nächsten 14 Tagen 2";
        QVERIFY(titel);
        QStringList spalten;
        for (const Spalte &s : Engpaesse::spalten())
            spalten << s.titel;
        QCOMPARE(spalten, QStringList({"Artikel", "Projekt", "Gebucht", "Frei", "Fehlt", "Kritischer Tag", ""}));
        TabellenZeile *zeile = nullptr;
        // The row is assigned inside the wait, so the pointer is set as soon as the condition
        // holds. Reading it straight after the page appears could still give null.
        QVERIFY(warteBis([&] { return (zeile = karte->zeile(0)) != nullptr; }));
        // The row itself takes no tap; the article and the project have separate targets inside
        // it.
        QVERIFY(!zeile->istTippbar());
        QCOMPARE(kartenZelle(zeile, 0), "K2");
        QCOMPARE(kartenZelle(zeile, 1), "Messe");
        QCOMPARE(kartenZelle(zeile, 2), "16");
        QCOMPARE(kartenZelle(zeile, 3), "12");
        QCOMPARE(kartenZelle(zeile, 4), "4");
        QCOMPARE(kartenZelle(zeile, 5), "19.03.2026");
        QVERIFY(hatFarbe(zeile->zelle(4), rot));
        QVERIFY(warteBis([&] { return karte->zeile(1) != nullptr; }));
        // The tags in the name have to appear as plain characters, and the missing worst_day
        // becomes a dash.
        QCOMPARE(kartenZelle(karte->zeile(1), 0), "<i>Sub</i>");
        QCOMPARE(kartenZelle(karte->zeile(1), 5), "–");
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-engpaesse"));

        // The article opens its page; "Projekt" opens the project.
        klicke(finde(QStringLiteral("uebersicht-engpass-artikel-0"), t.seite));
        QVERIFY(warteBis([&] { return t.ziel() == u"ArtikelZiel(31)"; }));
    }

    void engpassProjekt()
    {
        UebersichtSeitenTest t(kartenAntwort);
        // This detail answer lets project 13 join the open projects, which the test waits for
        // before it compares the target.
        t.server.route("GET", "/api/v1/projekte/13",
                       FakeServer::Antwort::json(ausHochkomma("{'projekt':{'id':13,'number':'P-13','name':'Messe'}}")));
        QVERIFY(t.zeigeSeite());
        Knopf *projekt = nullptr;
        QVERIFY(warteBis([&] { return (projekt = finde<Knopf>("uebersicht-engpass-projekt-0", t.seite)) != nullptr; }));
        QCOMPARE(projekt->text(), "Projekt");
        QCOMPARE(projekt->accessibleName(), "Projekt Messe");
        klicke(projekt);
        QVERIFY(warteBis([&] { return t.stand().offene.size() == 1; }));
        QCOMPARE(t.ziel(), "ProjektZiel(13, positionen)");

        // Without shortages there is no card.
        UebersichtSeitenTest ohne("{'engpaesse':[]}");
        QVERIFY(ohne.zeigeSeite());
        QVERIFY(!ohne.seite->engpaesse()->isVisible());
    }

    void crew()
    {
        UebersichtSeitenTest t(kartenAntwort);
        // The detail of project 12 fails on purpose of the last step: the row must still lead to
        // the project's target.
        t.server.route("GET", "/api/v1/projekte/12", FakeServer::Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(t.zeigeSeite(1280, 1300));
        Crew *crew = t.seite->crew();
        QVERIFY(warteBis([&] { return crew->zeile(2) != nullptr; }));
        // Wide: the equipment card 340 px at the right of the crew.
        QCOMPARE(t.seite->technik()->width(), 340);
        QCOMPARE(t.seite->technik()->y(), crew->y());
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-karten"));
        t.fenster->resize(900, 1900);
        // The new layout takes a few event turns, so the test waits. Subtracting 1 from the crew's
        // lower end makes the comparison accept a card that starts exactly there, directly beneath
        // the crew.
        QVERIFY(warteBis([&] { return t.seite->technik()->y() > crew->y() + crew->height() - 1; }));
        QCOMPARE(t.seite->technik()->width(), crew->width());
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-karten-900"));
        QCOMPARE(kartenZelle(crew->zeile(0), 0), "Tobias");
        QCOMPARE(kartenZelle(crew->zeile(0), 1), "FOH|Ton");
        QVERIFY(crew->zeile(0)->zelle(1)->width() > 100); // the task fills its column
        QCOMPARE(kartenZelle(crew->zeile(0), 2), "Messe");
        QCOMPARE(kartenZelle(crew->zeile(0), 3), "16.–18.03.2026");
        // The entry marked offen shows this label in place of a name.
        auto *unbesetzt = crew->zeile(1)->findChild<QLabel *>("crew-unbesetzt");
        QCOMPARE(unbesetzt->text(), "unbesetzt");
        QCOMPARE(kartenFarbe(unbesetzt), rot);
        QCOMPARE(kartenZelle(crew->zeile(1), 1), "Bühnenhelfer"); // no trade, no second line
        QCOMPARE(kartenZelle(crew->zeile(1), 3), "19.03.2026");
        // Dates shrink with what is known: start and end give a range, a start alone gives one
        // date, and neither gives "offen".
        QCOMPARE(kartenZelle(crew->zeile(2), 3), "offen");
        QVERIFY(!finde(QStringLiteral("uebersicht-crew-leer"), t.seite));

        // A row opens its project (here without a tab, as its detail fails).
        crew->zeile(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(crew->zeile(1), Qt::Key_Return);
        QVERIFY(warteBis([&] { return t.ziel() == u"ProjektZiel(12, positionen)"; }));
    }

    void crewLeerUndFreelancer()
    {
        UebersichtSeitenTest t("{'crew':[]}");
        QVERIFY(t.zeigeSeite());
        QCOMPARE(finde<QLabel>("uebersicht-crew-leer", t.seite)->text(), "In den nächsten drei Wochen ist niemand eingeplant.");
        QVERIFY(!t.seite->crew()->tabelle()->isVisible());
        klicke(t.seite->crew()->abschnitt()->link());
        QVERIFY(warteBis([&] { return t.ziel() == u"BereichZiel(Freelancer)"; }));
    }

    void knappeArtikel_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("rechts");
        QTest::addColumn<QRgb>("rechtsFarbe");
        QTest::addColumn<QRgb>("balkenFarbe");
        QTest::addColumn<double>("anteil");
        // Nothing free outranks the share: 80 percent would be green by the share alone, yet both
        // the number and the bar are red.
        QTest::newRow("frei 0") << "uebersicht-knapp-0" << "0/24" << rot << rot << 0.8;
        QTest::newRow("49") << "uebersicht-knapp-1" << "2/8" << bernstein << bernstein << 0.49;
        // The boundary between amber and green lies here: 49 is still amber, 50 already green with
        // the number in the normal text colour.
        QTest::newRow("50") << "uebersicht-knapp-2" << "6/12" << farbe::text << gruen << 0.5;
        // A share of 150 fills the bar to 1.0 and no further, while the number still shows the
        // real 9/6.
        QTest::newRow("150") << "uebersicht-knapp-3" << "9/6" << farbe::text << gruen << 1.0;
    }
    void knappeArtikel()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, rechts);
        QFETCH(QRgb, rechtsFarbe);
        QFETCH(QRgb, balkenFarbe);
        QFETCH(double, anteil);
        TechnikFixture f(kartenAntwort);
        TechnikEintrag *e = f.eintrag(schluessel);
        QCOMPARE(e->rechts(), rechts);
        QCOMPARE(e->rechtsFarbe().rgba(), rechtsFarbe);
        // The label's palette is compared as well, so the colour the entry reports and the one its
        // label carries cannot drift apart.
        QCOMPARE(kartenFarbe(e->findChild<QLabel *>("technik-rechts")), rechtsFarbe);
        auto *balken = e->findChild<Balken *>();
        QCOMPARE(balken->height(), 6);
        QCOMPARE(balken->farbe().rgba(), balkenFarbe);
        QCOMPARE(balken->anteil(), anteil);
    }

    void lagerHinweise()
    {
        TechnikFixture f(kartenAntwort);
        // Each filled hint list adds one divider: defects, minimum stock and inspections make
        // three.
        QCOMPARE(f.technik.inhalt()->findChildren<Trenner *>().size(), 3);
        TechnikEintrag *defekt = f.eintrag("uebersicht-defekt-0");
        QCOMPARE(defekt->name(), "MAC #07");
        QCOMPARE(defekt->rechts(), "In Wartung");
        QCOMPARE(defekt->rechtsFarbe().rgba(), bernstein);
        auto *serial = defekt->findChild<QLabel *>("technik-serial");
        QCOMPARE(serial->text(), "MAX-0107");
        // QFontInfo describes the font really in use, not the one requested, so a proportional
        // substitute would fail here.
        QVERIFY(QFontInfo(serial->font()).fixedPitch());
        QCOMPARE(f.eintrag("uebersicht-mindestbestand-0")->rechts(), "0/20");
        QCOMPARE(f.eintrag("uebersicht-mindestbestand-0")->rechtsFarbe().rgba(), rot);
        // One of five left is amber; only a stock of zero, as in the entry before, is red.
        QCOMPARE(f.eintrag("uebersicht-mindestbestand-1")->rechtsFarbe().rgba(), bernstein);
        QCOMPARE(f.eintrag("uebersicht-pruefung-0")->rechts(), "12.03.2026");
        QCOMPARE(f.eintrag("uebersicht-pruefung-0")->rechtsFarbe().rgba(), rot);
        // Without the ueberfaellig flag an inspection stays amber, even though it is listed as a
        // hint.
        QCOMPARE(f.eintrag("uebersicht-pruefung-1")->rechtsFarbe().rgba(), bernstein);
        QVERIFY(!f.eintrag("uebersicht-pruefung-1")->findChild<QLabel *>("technik-serial"));
        QCOMPARE(f.eintrag("uebersicht-pruefung-0")->accessibleName(), "Kettenzug, 12.03.2026");

        // Nothing scarce and no hints: only the sentence, no divider.
        TechnikFixture nichts("{}");
        QCOMPARE(nichts.technik.inhalt()->findChildren<Trenner *>().size(), 0);
        QCOMPARE(nichts.technik.inhalt()->findChild<QLabel *>("uebersicht-nichts-knapp")->text(),
                 "Nichts knapp – alles voll verfügbar.");
        QVERIFY(!nichts.technik.inhalt()->findChild<Verweis *>("uebersicht-knapp-alle"));

        // Defects alone: one divider, a heading without link.
        TechnikFixture defekte("{'defekte':[{'item_id':1,'item_name':'X32','status':'Defekt'}]}");
        QCOMPARE(defekte.technik.inhalt()->findChildren<Trenner *>().size(), 1);
        // This defect has no label, so its name comes from item_name.
        QCOMPARE(defekte.eintrag("uebersicht-defekt-0")->name(), "X32");
        QVERIFY(!defekte.eintrag("uebersicht-defekt-0")->findChild<QLabel *>("technik-serial"));
        QVERIFY(defekte.technik.inhalt()->findChildren<Verweis *>().isEmpty());
    }

    void technikKlicks()
    {
        UebersichtSeitenTest t(kartenAntwort);
        QVERIFY(t.zeigeSeite());
        auto *eintrag = finde<TechnikEintrag>("uebersicht-pruefung-0", t.seite);
        // The policy is a set of bits, so the test asks only that Tab is among the ways to reach
        // the entry.
        QVERIFY(eintrag->focusPolicy() & Qt::TabFocus);
        eintrag->setFocus(Qt::TabFocusReason);
        QVERIFY(eintrag->zeigtFokus());
        QTest::keyClick(eintrag, Qt::Key_Space);
        QVERIFY(warteBis([&] { return t.ziel() == u"ArtikelZiel(71)"; }));
        // Puts the navigation back on the overview before the second entry is clicked on the same
        // page widget.
        t.container.read(navigationProvider.notifier()).geheZu(Bereich::uebersicht);
        klicke(finde(QStringLiteral("uebersicht-knapp-0"), t.seite));
        QVERIFY(warteBis([&] { return t.ziel() == u"ArtikelZiel(41)"; }));
    }

    void ohneListen()
    {
        // The lists are absent here rather than empty. The shortage card hides, while the other
        // cards stay and show their sentence for an empty list.
        UebersichtSeitenTest t("{'gruss':'Hallo','benutzer':'Lena'}");
        QVERIFY(t.zeigeSeite());
        QVERIFY(!t.seite->engpaesse()->isVisible());
        QVERIFY(finde(QStringLiteral("uebersicht-termine-leer"), t.seite));
        QVERIFY(finde(QStringLiteral("uebersicht-zumietungen-leer"), t.seite));
        QVERIFY(finde(QStringLiteral("uebersicht-crew-leer"), t.seite));
        QVERIFY(finde(QStringLiteral("uebersicht-nichts-knapp"), t.seite));
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-leer"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the generated meta-object code would be missing at link time.
QUORVEL_TEST(UebersichtKartenTest)
#include "test_uebersicht_karten.moc"
