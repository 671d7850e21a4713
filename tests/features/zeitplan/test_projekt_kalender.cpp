/*
 * Checks the project calendar at three depths: the overview strip, the detail grid, and the whole
 * widget loading from a fake server. A quoted JSON text becomes a Kalender, a KalenderDiagramm is
 * built from it in a window, and the tests read the chart's plan, bars, cells and scroll offset as
 * plain numbers. Most of these rest on a period of 90 days from 30 January to 29 April 2026 and on
 * a grid 910 px wide, which at 14 days gives 65 px a day. Widget sizes settle through the event
 * loop, so a test shows the chart, brings the grid to its width and waits before it reads an
 * offset. The server tests add a container and a provider, and follow one chart through refresh,
 * failure and tick.
 */
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "features/zeitplan/presentation/kalender_detail.h"
#include "features/zeitplan/presentation/kalender_diagramm.h"
#include "features/zeitplan/presentation/kalender_rahmen.h"
#include "features/zeitplan/presentation/kalender_raster.h"
#include "features/zeitplan/presentation/kalender_uebersicht.h"
#include "features/zeitplan/presentation/projekt_kalender.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "support/layoutpruefung.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "zeitplantest.h"

#include <QScrollBar>
#include <QtTest>

#include <algorithm>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Lets the test data be written with single quotes, so the JSON needs no escaping inside C++
// strings. hochkommaJson turns it into real JSON before the calendar is parsed.
Kalender kal(const char *json)
{
    return Kalender::fromJson(hochkommaJson(json));
}

// A period with four phases (one "durch") and one milestone.
const char *const vierPhasen =
    "{'projekt':{'von':'2026-01-30','bis':'2026-04-29','heute':'2026-03-02',"
    "'phasen':[{'id':1,'name':'Prep','von':'2026-02-10','bis':'2026-02-12','art':'prep'},"
    "{'id':2,'name':'Aufbau','von':'2026-02-20','bis':'2026-02-21','art':'aufbau'},"
    "{'id':3,'name':'Show','von':'2026-03-10','bis':'2026-03-12','art':'durch'},"
    "{'id':4,'name':'Abbau','von':'2026-03-13','bis':'2026-03-13','art':'abbau'}],"
    "'meilensteine':[{'name':'Load-in','tag':'2026-02-20','zeit':'07:00','wichtig':true}]},"
    "'zeilen':[{'typ':'material','name':'Line-Array','unter':'Ton','bestand':24,"
    "'einsaetze':[{'von':'2026-02-20','bis':'2026-03-13','frei':4,'eigen':12,'fremd':8}]},"
    "{'typ':'material','name':'Traverse','unter':'Rigging','einsaetze':[{'von':'2026-01-25','bis':'2026-02-02','frei':0}]},"
    "{'typ':'material','name':'Podest','miete':'Bühnen Schröder','einsaetze':[{'von':'2026-03-10','bis':'2026-03-12','miete':true}]},"
    "{'typ':'personal','name':'Ton','unter':'FOH','einsaetze':[{'von':'2026-03-10','bis':'2026-03-12','status':'fest','was':'Jonas Keller'}]},"
    "{'typ':'personal','name':'Rigging','einsaetze':[{'von':'2026-02-20','bis':'2026-02-20','status':'angefragt'}]},"
    "{'typ':'fahrzeug','name':'Sprinter','einsaetze':[{'von':'2026-02-20','bis':'2026-02-20'}]}]}";

// The chart alone in a window, with its grid brought to a given width.
struct DiagrammTest : SeitenUmgebung
{
    // Builds the chart and shows it through the base class, whose zeige this one hides; hence the
    // qualified call. The pause lets the first layout and the first jump to the start day run, so
    // versatz() has a value afterwards when the grid is shown.
    KalenderDiagramm *zeige(const Kalender &k, bool voll = true, std::function<void()> onPhaseTap = {},
                            int breite = 1300)
    {
        diagramm = SeitenUmgebung::zeige(new KalenderDiagramm(k, 1043, voll, std::move(onPhaseTap), container),
                                         QSize(breite, 900));
        ruhe(20);
        return diagramm;
    }
    // Makes the grid's visible area `breite` pixels wide.
    void setzeRasterBreite(int breite)
    {
        // The grid can't be resized directly, since the layout owns its width. The window is
        // changed by the difference instead, as everything beside the grid keeps its width: with a
        // window of 1300 and a grid of 1000, asking for 910 makes the window 1210. The new width
        // arrives through the event loop, so the wait comes before any reading of day widths.
        QWidget *raster = diagramm->detail()->raster();
        fenster->resize(fenster->width() + breite - raster->width(), fenster->height());
        warteBis([&] { return raster->width() == breite; });
        ruhe(20);
    }
    // Gives -1 while the chart has no offset yet, that is before the grid was laid out. Real
    // offsets start at 0, so the two can't be mixed up in a comparison.
    int versatz() const { return diagramm->versatz().value_or(-1); }

    // Set by zeige(), or by the test itself where it has to use the chart before it is shown.
    // versatz() and setzeRasterBreite() read through it without a check, so it must be set first.
    KalenderDiagramm *diagramm = nullptr;
};

// Looks a phase up by the start of its tooltip and not by its name, because the plan leaves the
// name empty where the bar is too narrow for it. The first match wins, and nullptr means there is
// none. The result points into the plan, so the plan must outlive it.
const UebersichtPlan::Stueck *phaseNamens(const UebersichtPlan &plan, const QString &hinweisAnfang)
{
    for (const UebersichtPlan::Stueck &s : plan.phasen) {
        if (s.hinweis.startsWith(hinweisAnfang))
            return &s;
    }
    return nullptr;
}

} // namespace

// The overview strip: months, phases, milestone lanes, the window and the texts.
class KalenderUebersichtTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monate()
    {
        // The plan is computed for a width of 900 passed in by hand, not for the widget's own
        // width. 90 days then take exactly 10 px each and the expected positions don't depend on
        // the window.
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        const UebersichtPlan plan = UebersichtFeld::plane(*t.diagramm, 900, QFontMetricsF(t.diagramm->font()));
        QStringList gezeigt;
        for (const UebersichtPlan::Monat &m : plan.monate)
            gezeigt << QStringLiteral("%1@%2").arg(m.text).arg(m.x);
        // February starts on day 2, at 20 px, where "Januar 2026" still stands, so it gets no
        // label. March starts on day 30 and April on day 61, which gives 300 and 610. The year
        // appears with the first label alone.
        QCOMPARE(gezeigt, QStringList({"Januar 2026@0", "März@300", "April@610"}));
        // Phase bars lie 10 px a day from x 0; "Show" is three days long.
        const UebersichtPlan::Stueck *show = phaseNamens(plan, QStringLiteral("Show"));
        QVERIFY(show);
        // 10 March is day 39, counted from 0 at 30 January, so the bar starts at 390. Both end
        // days count, which makes 10 to 12 March three days and 30 px.
        QCOMPARE(show->rechteck, QRectF(390, 18, 30, 22));
        QCOMPARE(show->hinweis, QStringLiteral("Show · 10. Mär – 12. Mär"));
        // Today, 2 March, is day 31 and the mark stands at the start of that day.
        QCOMPARE(*plan.heute, 310.0);
    }

    void meilensteinSpuren()
    {
        DiagrammTest t;
        // Four milestones on one day compete for the same place, which forces the plan to spread
        // them over its lanes.
        t.zeige(kal("{'projekt':{'von':'2026-01-30','bis':'2026-04-29','heute':'2026-03-02','meilensteine':["
                    "{'name':'A','tag':'2026-03-01'},{'name':'B','tag':'2026-03-01','zeit':'09:00'},"
                    "{'name':'C','tag':'2026-03-01','wichtig':true},{'name':'D','tag':'2026-03-01'}]}}"));
        const UebersichtPlan plan = UebersichtFeld::plane(*t.diagramm, 900, QFontMetricsF(t.diagramm->font()));
        QCOMPARE(plan.meilensteine.size(), 4);
        QList<std::pair<int, QString>> spuren;
        for (const UebersichtPlan::Stueck &s : plan.meilensteine)
            spuren.append({s.spur, s.name});
        // The first three take lanes 0, 1 and 2 with their names. The fourth finds no free lane,
        // goes back to lane 0 and loses its name there, so that two names aren't drawn over each
        // other. It still has its own piece in the plan, as the count of four shows.
        const QList<std::pair<int, QString>> erwartet{{0, "A"}, {1, "B"}, {2, "C"}, {0, ""}};
        QCOMPARE(spuren, erwartet);
        // The time is part of the tooltip when the milestone has one. The weekday is worked out
        // from the date: 1 March 2026 is a Sunday.
        QCOMPARE(plan.meilensteine[1].hinweis, QStringLiteral("B · So 1. März 2026 · 09:00 Uhr"));
        QCOMPARE(plan.meilensteine[1].rechteck.top(), 62.0);
        QVERIFY(plan.meilensteine[2].wichtig);
    }

    void eintaegigePhase()
    {
        DiagrammTest t;
        // A whole year on 400 px leaves about 1.1 px a day (400 / 365), so a phase of one day
        // would be hardly visible.
        t.zeige(kal("{'projekt':{'von':'2026-01-01','bis':'2026-12-31','phasen':[{'name':'Abnahme Bühne',"
                    "'von':'2026-03-07','bis':'2026-03-07'}]}}"));
        const UebersichtPlan plan = UebersichtFeld::plane(*t.diagramm, 400, QFontMetricsF(t.diagramm->font()));
        QCOMPARE(plan.phasen.size(), 1);
        // The bar is held at a minimum of 2 px. No name fits into that, so it is left empty and
        // the tooltip alone carries the full text, written as a range even though both ends are
        // the same day.
        QCOMPARE(plan.phasen[0].rechteck.width(), 2.0);
        QCOMPARE(plan.phasen[0].name, QString());
        QCOMPARE(plan.phasen[0].hinweis, QStringLiteral("Abnahme Bühne · 7. Mär – 7. Mär"));
    }

    void texte()
    {
        DiagrammTest t;
        // One phase and two milestones in the same text, so that the singular and the plural form
        // are both covered.
        t.zeige(kal("{'projekt':{'von':'2026-01-30','bis':'2026-04-29','phasen':[{'name':'A','von':'2026-02-01','bis':'2026-02-02'}],"
                    "'meilensteine':[{'name':'M','tag':'2026-02-03'},{'name':'N','tag':'2026-02-04'}]}}"));
        QCOMPARE(t.diagramm->zaehlText(), QStringLiteral("1 Phase · 2 Meilensteine"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("kalender-summe"), t.diagramm)),
                 QStringLiteral("90 Tage · 1 Phase · 2 Meilensteine"));
        // With voll set to false the chart has a strip that folds. It starts closed, its body
        // hidden, and its head then has to say in words what the body would show.
        DiagrammTest s;
        s.zeige(kal(vierPhasen), false);
        auto *streifen = s.diagramm->streifen();
        QCOMPARE(streifen->kopfText(), QStringLiteral("30. Jan – 29. Apr 2026 · 4 Phasen · 1 Meilenstein"));
        QCOMPARE(streifen->pfeil(), QStringLiteral("▸"));
        QVERIFY(streifen->koerper()->isHidden());
        speichereBild(s.fenster.get(), QStringLiteral("kalender-streifen-zu"));
        // A click on the head opens the body. Its field is 110 px high with the milestone lanes
        // included; without them it is 50, as kaestchen() checks.
        klicke(streifen->kopf());
        QCOMPARE(streifen->pfeil(), QStringLiteral("▾"));
        QVERIFY(!streifen->koerper()->isHidden());
        QCOMPARE(s.diagramm->uebersichtFeld()->height(), 110);
        speichereBild(s.fenster.get(), QStringLiteral("kalender-streifen-offen"));
    }

    void fensterUndZug()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        QCOMPARE(t.diagramm->tagBreite(), 65.0);
        // 650 px are ten days of 65, so the window begins at day 10, which is 100 px on a strip
        // with 10 px a day. It is 140 px wide because 14 days are in view.
        t.diagramm->leiste()->setValue(650);
        const UebersichtPlan plan = UebersichtFeld::plane(*t.diagramm, 900, QFontMetricsF(t.diagramm->font()));
        QVERIFY(plan.fenster);
        QCOMPARE(plan.fenster->left(), 100.0);
        QCOMPARE(plan.fenster->width(), 140.0);
        // A drag over the strip scrolls the grid by the same share of the period.
        UebersichtFeld *feld = t.diagramm->uebersichtFeld();
        // From here on the strip's real width counts, unlike the 900 used for the plan above,
        // because the drag goes through the widget itself.
        const int breite = feld->width();
        const int vorher = t.versatz();
        QTest::mousePress(feld, Qt::LeftButton, {}, QPoint(200, 100));
        // The move is built by hand so that it reports the left button as held down, which is what
        // makes it part of a drag. It goes straight to the widget, independent of the real
        // pointer.
        QMouseEvent zug(QEvent::MouseMove, QPointF(290, 100), feld->mapToGlobal(QPointF(290, 100)), Qt::NoButton,
                        Qt::LeftButton, {});
        QApplication::sendEvent(feld, &zug);
        QTest::mouseRelease(feld, Qt::LeftButton, {}, QPoint(290, 100));
        // The 90 px dragged are a share of the strip's width. That share of 90 days, times 65 px a
        // day, is the way the grid moves: on a strip of 900 px it would be 9 days, or 585 px. The
        // offset is right at once, since a drag follows the hand without animation.
        QCOMPARE(t.versatz(), vorher + int(90.0 / breite * 90 * 65));
        QVERIFY(!t.diagramm->animiert());
        // Dragged far, it stops at the end.
        t.diagramm->rolleUm(100000);
        QCOMPARE(t.versatz(), t.diagramm->maxVersatz());
    }

    void ohneDaten()
    {
        DiagrammTest t;
        // An empty start date leaves the period without a first day, so no position can be worked
        // out, although the end, today, a phase and a row are all given.
        t.zeige(kal("{'projekt':{'von':'','bis':'2026-04-29','heute':'2026-03-02','phasen':[{'name':'A','von':'2026-02-01','bis':'2026-02-02'}]},"
                    "'zeilen':[{'typ':'material','name':'Pult','einsaetze':[{'von':'2026-02-01','bis':'2026-02-02','frei':1}]}]}"));
        const UebersichtPlan plan = t.diagramm->uebersichtFeld()->plan();
        // Everything placed by date is missing together: months, phases, today's mark and the
        // window. The range text falls back to a dash, while the legend stays because it needs no
        // dates.
        QVERIFY(plan.monate.isEmpty() && plan.phasen.isEmpty() && !plan.heute && !plan.fenster);
        QCOMPARE(t.diagramm->detail()->bereichText(), QStringLiteral("–"));
        QVERIFY(t.diagramm->detail()->zeilen()->balken().isEmpty());
        QVERIFY(t.diagramm->detail()->tagKopf()->zellen().isEmpty());
        QVERIFY(texteIn(t.diagramm).contains(QStringLiteral("frei, Zahl = wie viele")));
        // Rendering the chart runs the paint code once without a single day to draw, so a division
        // by the period or an access to a first cell would show up here.
        t.diagramm->grab();
    }

    // Server texts in tooltips keep their angle brackets.
    void hinweiseEscaped()
    {
        // The name and the job both contain markup. The tooltip is rich text with its own bold tag
        // and line breaks, so foreign text has to be escaped before it is put in, or it would
        // change the formatting instead of being read.
        const KalenderZeile zeile = KalenderZeile::fromJson(hochkommaJson("{'typ':'personal','name':'<b>Funk</b>'}"));
        const Einsatz e = Einsatz::fromJson(hochkommaJson("{'von':'2026-02-01','bis':'2026-02-01','was':'<i>x</i>'}"));
        const QString hinweis = balkenHinweis(zeile, e);
        QVERIFY(hinweis.startsWith(QStringLiteral("<b>&lt;b&gt;Funk&lt;/b&gt;</b><br>")));
        QVERIFY(hinweis.endsWith(QStringLiteral("&lt;i&gt;x&lt;/i&gt;")));
    }

    void kaestchen()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        auto *rahmen = finde<KalenderRahmen>(QStringLiteral("kalender-uebersicht"), t.diagramm);
        // The first box folds the overview's frame away and leaves the detail grid alone. It is
        // clicked a second time before the milestones are switched off, so that the overview is
        // open again for the height check.
        klicke(finde(QStringLiteral("kalender-projektuebersicht"), t.diagramm));
        QVERIFY(!t.diagramm->uebersichtGezeigt());
        QVERIFY(!rahmen->koerperSichtbar());
        QVERIFY(t.diagramm->detail()->isVisible());
        klicke(finde(QStringLiteral("kalender-projektuebersicht"), t.diagramm));
        klicke(finde(QStringLiteral("kalender-meilensteine"), t.diagramm));
        QVERIFY(!t.diagramm->meilensteineGezeigt());
        // Without milestones the field gives up the height of their lanes, 110 px down to 50, and
        // the plan holds no milestones at all instead of merely not painting them.
        QCOMPARE(t.diagramm->uebersichtFeld()->height(), 50);
        QVERIFY(t.diagramm->uebersichtFeld()->plan().meilensteine.isEmpty());
    }

    void tastatur()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        UebersichtFeld *feld = t.diagramm->uebersichtFeld();
        t.diagramm->leiste()->setValue(0);
        // Tab from the boxes reaches the strip.
        auto *box = finde<QWidget>(QStringLiteral("kalender-projektuebersicht"), t.diagramm);
        box->setFocus(Qt::TabFocusReason);
        // A real key press and not a direct setFocus, because the tab order itself is under test.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), feld);
        QTest::keyClick(feld, Qt::Key_Right);
        // The first arrow press marks piece 0, the phase "Prep". The accessible name follows the
        // mark, so a screen reader gets the same text that the mouse user sees as a tooltip.
        QCOMPARE(feld->markiert(), 0);
        QCOMPARE(feld->accessibleName(), QStringLiteral("Prep · 10. Feb – 12. Feb"));
        // Return jumps to the marked piece with an animation. The offset is final only when that
        // has ended, hence the wait.
        QTest::keyClick(feld, Qt::Key_Return);
        warteBis([&] { return !t.diagramm->animiert(); });
        // Centred on the phase's start: day 11 less half of 14 days plus one.
        QCOMPARE(t.versatz(), 5 * 65);
    }
};

// The detail grid: day width, range, zoom, jumps, rows, bars and the head.
class KalenderRasterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagBreite_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("tag");
        // 910 / 14 is 65 and 910 / 21 about 43.3. At 300 / 21 a day would get only 14.3 px, so the
        // lower limit of 18 applies, and the period then scrolls further instead of squeezing its
        // days.
        QTest::newRow("zwei Wochen") << 910 << 14 << 65.0;
        QTest::newRow("drei Wochen") << 910 << 21 << 910.0 / 21;
        QTest::newRow("schmal") << 300 << 21 << 18.0;
    }
    void tagBreite()
    {
        QFETCH(int, breite);
        QFETCH(int, zoom);
        QFETCH(double, tag);
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.diagramm->setzeZoom(zoom);
        // A narrower grid than the window allows is laid out by hand.
        if (breite < 400)
            t.diagramm->rasterAusgelegt(breite);
        else
            t.setzeRasterBreite(breite);
        QCOMPARE(t.diagramm->tagBreite(), tag);
    }

    void bereich()
    {
        DiagrammTest t;
        t.zeige(kal("{'projekt':{'von':'2025-03-01','bis':'2025-05-29','heute':'2025-03-01'}}"));
        t.setzeRasterBreite(910);
        // 130 px are two days of 65, so the view starts on 3 March. Fourteen days with both ends
        // counted end on 16 March.
        t.diagramm->leiste()->setValue(130);
        QCOMPARE(angezeigterText(finde(QStringLiteral("kalender-bereich"), t.diagramm)),
                 QStringLiteral("3. Mär – 16. Mär · 14 Tage"));

        DiagrammTest kurz;
        // A period of five days with seven days of zoom fits into the grid completely. The range
        // must stop at the period's last day instead of naming days behind it, and there is
        // nothing left to scroll. The wide window of 1700 makes room for a grid of 1400.
        kurz.zeige(kal("{'projekt':{'von':'2025-03-01','bis':'2025-03-05','heute':'2025-03-01'}}"), true, {}, 1700);
        kurz.diagramm->setzeZoom(7);
        kurz.setzeRasterBreite(1400);
        QCOMPARE(kurz.diagramm->detail()->bereichText(), QStringLiteral("1. Mär – 5. Mär · 5 Tage"));
        QCOMPARE(kurz.diagramm->maxVersatz(), 0);
    }

    void ersterSprungUndZoom()
    {
        DiagrammTest t;
        // Built directly and not through the fixture's zeige(), which would have laid the chart
        // out already. The jump has to meet a chart that has no day width yet.
        KalenderDiagramm *d = new KalenderDiagramm(kal(vierPhasen), 1043, true, {}, t.container);
        // Before the first layout a jump does nothing.
        d->springeZu(QStringLiteral("2026-03-10"), true, false);
        // No offset at all, which differs from offset 0. The dropped jump is not kept for later
        // either: after showing, the chart stands on its start day and not on 10 March.
        QVERIFY(!d->versatz());
        t.diagramm = t.SeitenUmgebung::zeige(d, QSize(1300, 900));
        t.ruhe(20);
        // The start day (today, which a bar runs through) at the left edge.
        QCOMPARE(t.versatz(), qRound(31 * d->tagBreite()));
        t.setzeRasterBreite(840);
        d->setzeZoom(21);
        QCOMPARE(d->tagBreite(), 40.0);
        // Day 40 at 40 px a day puts the left edge at 1600. The grid is 840 wide, so its middle
        // lies at (1600 + 420) / 40 = day 50.5.
        d->leiste()->setValue(40 * 40);
        // At seven days a day is 840 / 7 = 120 px wide. To keep day 50.5 in the middle the offset
        // has to become 50.5 * 120 - 420 = 5640; keeping the old pixel offset would have moved the
        // view to another date.
        d->setzeZoom(7);
        QCOMPARE(d->tagBreite(), 120.0);
        // The day in the middle (50.5) stays there.
        QCOMPARE((t.versatz() + 420) / 120.0, 50.5);
        // A reload does not jump to the start day again; zoom and position stay.
        const int vorher = t.versatz();
        Kalender neu = kal(vierPhasen);
        // Today is moved to another day on purpose. If the reload jumped to the start day again,
        // the offset would change and the comparison below would fail.
        neu.heute = QStringLiteral("2026-02-01");
        d->setzeKalender(neu);
        t.ruhe(20);
        QCOMPARE(t.versatz(), vorher);
        QCOMPARE(d->zoom(), 7);
    }

    void spruenge()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        // Dates outside the period are held at its ends: December lies before the first day and
        // gives 0, January 2027 lies behind the last and gives the largest offset, 90 days less
        // the 14 in view.
        t.diagramm->springeZu(QStringLiteral("2025-12-01"), true, false);
        QCOMPARE(t.versatz(), 0);
        t.diagramm->springeZu(QStringLiteral("2027-01-01"), true, false);
        QCOMPARE(t.versatz(), (90 - 14) * 65);
        QCOMPARE(t.versatz(), t.diagramm->maxVersatz());
        // "Zur Durchführung" goes to the "durch" phase, centred and animated.
        klicke(finde(QStringLiteral("kalender-durchfuehrung"), t.diagramm));
        QVERIFY(t.diagramm->animiert());
        warteBis([&] { return !t.diagramm->animiert(); });
        QCOMPARE(t.versatz(), (39 - 7 + 1) * 65);
        // Without one it goes to today.
        Kalender ohne = kal(vierPhasen);
        // Index 2 is "Show", the one phase of kind "durch". With it gone the same button falls
        // back to today, day 31, and day 25 lands at the left edge.
        ohne.phasen.removeAt(2);
        t.diagramm->setzeKalender(ohne);
        klicke(finde(QStringLiteral("kalender-durchfuehrung"), t.diagramm));
        warteBis([&] { return !t.diagramm->animiert(); });
        QCOMPARE(t.versatz(), (31 - 7 + 1) * 65);
    }

    void zeilen()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        RasterZeilen *raster = t.diagramm->detail()->zeilen();
        QStringList gruppen;
        int daten = 0;
        for (const RasterReihe &r : raster->reihen()) {
            if (r.gruppe)
                gruppen << r.text;
            else
                ++daten;
        }
        // The data has six rows, but the vehicle gets neither a group nor a row of its own here.
        // Three material and two personnel rows remain, and the number behind each group name is
        // its count of rows.
        QCOMPARE(gruppen, QStringList({"Technik (3)", "Personal (2)"}));
        QCOMPARE(daten, 5);
        // The list holds the bars of all rows, with x counted from the period's first day and not
        // from the scrolled edge. Each of the five rows has one booking, so there are five bars.
        const QList<GemalterBalken> balken = raster->balken();
        QCOMPARE(balken.size(), 5);
        // The bar that begins before the period starts left of the grid.
        QCOMPARE(balken[1].rechteck.left(), -5 * 65 + 2.0);
        QCOMPARE(balken[1].art, QStringLiteral("knapp"));
        // 20 February is day 21 and the booking runs to 13 March, 22 days with both ends. From
        // those 22 * 65 px 4 are taken off, 2 at each side, so neighbouring bars don't touch.
        QCOMPARE(balken[0].rechteck, QRectF(21 * 65 + 2, 26 + 5, 22 * 65 - 4, 28));
        // Counted before the calendars are swapped, as the measure for the 200 extra rows further
        // down. Rows are painted and not built from widgets, so the number must not grow with the
        // data.
        const int kinder = t.diagramm->detail()->findChildren<QWidget *>().size();

        Kalender leer = kal(vierPhasen);
        leer.zeilen.clear();
        t.diagramm->setzeKalender(leer);
        // An empty calendar still has one row, which carries the hint text and no bar.
        QCOMPARE(raster->reihen().size(), 1);
        QCOMPARE(raster->reihen()[0].text, QStringLiteral("Noch nichts eingeplant"));
        QVERIFY(raster->balken().isEmpty());

        // Many more rows: no more widgets.
        Kalender viele = kal(vierPhasen);
        for (int i = 0; i < 200; ++i)
            viele.zeilen.append(viele.zeilen[0]);
        t.diagramm->setzeKalender(viele);
        QCOMPARE(t.diagramm->detail()->findChildren<QWidget *>().size(), kinder);
        // Painting covers the visible days only.
        raster->repaint();
        const auto [erster, letzter] = raster->gemalteTage();
        QVERIFY(letzter - erster <= 15);
    }

    void hinweise_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("einsatz");
        QTest::addColumn<QString>("enthaelt");
        // The expected parts end with the line break, which pins the whole line: "Dauer: 1 Tag"
        // alone would also match a wrong "1 Tage".
        QTest::newRow("ein Tag") << "{'typ':'material','name':'X'}" << "{'von':'2026-02-01','bis':'2026-02-01','frei':2}" << "Dauer: 1 Tag<br>";
        QTest::newRow("drei Tage") << "{'typ':'material','name':'X'}" << "{'von':'2026-02-01','bis':'2026-02-03','frei':2}" << "Dauer: 3 Tage<br>";
        QTest::newRow("besetzt") << "{'typ':'personal','name':'Ton'}" << "{'von':'2026-02-01','bis':'2026-02-01','status':'fest'}" << "Status: besetzt<br>";
        // A booking without a status counts as "angefragt", while "fest" is shown as "besetzt".
        QTest::newRow("angefragt") << "{'typ':'personal','name':'Ton'}" << "{'von':'2026-02-01','bis':'2026-02-01'}" << "Status: angefragt<br>";
        // Neither a free count nor a renter is given here, and the origin falls back to the
        // general word. In the next row the renter's name takes its place, even though a free
        // count is there.
        QTest::newRow("Zumietung") << "{'typ':'material','name':'X'}" << "{'von':'2026-02-01','bis':'2026-02-01'}" << "Herkunft: Zumietung<br>";
        QTest::newRow("eigene Herkunft") << "{'typ':'material','name':'X','miete':'Schröder'}" << "{'von':'2026-02-01','bis':'2026-02-01','miete':true,'frei':3}" << "Herkunft: Schröder<br>";
        // A free count of -2 turns into "Fehlend: 2" without the sign. It fits the other lines: 4
        // in stock less 6 for this project. The share of other projects is not in the data and
        // reads as 0.
        QTest::newRow("Fehlend") << "{'typ':'material','name':'X','bestand':4}" << "{'von':'2026-02-01','bis':'2026-02-01','frei':-2,'eigen':6}"
                                 << "Bestand: 4<br>Dieses Projekt: 6<br>Andere: 0<br>Fehlend: 2<br>";
        QTest::newRow("Zeitraum") << "{'typ':'material','name':'X'}" << "{'von':'2026-02-01','bis':'2026-02-03'}" << "<b>X</b><br>Zeitraum: 1. Feb – 3. Feb<br>";
    }
    void hinweise()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, einsatz);
        QFETCH(QString, enthaelt);
        const QString h = balkenHinweis(KalenderZeile::fromJson(hochkommaJson(zeile.toUtf8())),
                                        Einsatz::fromJson(hochkommaJson(einsatz.toUtf8())));
        QVERIFY2(h.contains(enthaelt), qPrintable(h));
    }

    void tagKopf()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        // The first jump went to today, so the view is brought back to the period's start to get
        // 30 January as cell 0.
        t.diagramm->leiste()->setValue(0);
        QList<TagZelle> zellen = t.diagramm->detail()->tagKopf()->zellen();
        // The month stands on the first cell of the period and on the first of a month; the second
        // cell has none. 31 January 2026 is a Saturday and is expected on a raised ground.
        QCOMPARE(zellen[0].monat, QStringLiteral("Jan"));
        QCOMPARE(zellen[0].tag, QStringLiteral("30."));
        QCOMPARE(zellen[0].wochentag, QStringLiteral("Fr"));
        QCOMPARE(zellen[1].monat, QString());
        QCOMPARE(zellen[1].grund, QRgb(farbe::flaecheHoch));
        t.diagramm->springeZu(QStringLiteral("2026-04-01"), false, false);
        zellen = t.diagramm->detail()->tagKopf()->zellen();
        const TagZelle *april = nullptr;
        const TagZelle *heute = nullptr;
        // The cell is found by its day index and not by its place in the list. 1 April is day 61:
        // 2 days of January, 28 of February and 31 of March come before it.
        for (const TagZelle &z : zellen) {
            if (z.index == 61)
                april = &z;
        }
        t.diagramm->springeZu(QStringLiteral("2026-03-02"), false, false);
        // A new list and not an assignment to zellen, because april points into that one and would
        // be left dangling.
        const QList<TagZelle> um = t.diagramm->detail()->tagKopf()->zellen();
        for (const TagZelle &z : um) {
            if (z.index == 31)
                heute = &z;
        }
        QVERIFY(april && heute);
        QCOMPARE(april->tag, QStringLiteral("1."));
        QCOMPARE(april->monat, QStringLiteral("Apr"));
        QCOMPARE(heute->grund, QRgb(farbe::primaerContainer));
    }

    // Where a label stands on a day or a bar of the grid (910 px in view here).
    void textMitteImBlick_data()
    {
        QTest::addColumn<double>("links");
        QTest::addColumn<double>("rechts");
        QTest::addColumn<double>("breite");
        QTest::addColumn<double>("rand");
        QTest::addColumn<double>("mitte"); // -1: no text
        // The centre is first taken from the whole piece: (100 + 165) / 2 = 132.5.
        QTest::newRow("ganz im Blick") << 100.0 << 165.0 << 20.0 << 2.0 << 132.5;
        // The piece's own centre, 912.5, lies outside the view. The text is pushed left until it
        // ends 2 px before the edge: 910 - 2 - 10 = 898.
        QTest::newRow("rechts angeschnitten") << 880.0 << 945.0 << 20.0 << 2.0 << 898.0;
        // Only 15 px are in view, less than the text's 20 and its margins, so nothing is drawn.
        QTest::newRow("rechts zu wenig") << 895.0 << 960.0 << 20.0 << 2.0 << -1.0;
        // The mirror case: the text starts 2 px from the left edge, and its centre is 2 + 10 = 12.
        QTest::newRow("links angeschnitten") << -35.0 << 30.0 << 20.0 << 2.0 << 12.0;
        QTest::newRow("links zu wenig") << -55.0 << 10.0 << 20.0 << 2.0 << -1.0;
        // The centre is (-100 + 1100) / 2 = 500, that of the whole bar and not the 455 of the
        // visible part. The text fits there, so it isn't moved while scrolling.
        QTest::newRow("über beide Ränder") << -100.0 << 1100.0 << 77.0 << 0.0 << 500.0;
        // A bar in view whole keeps its text in the middle, cut by the bar where longer.
        QTest::newRow("Balken kürzer als sein Text") << 100.0 << 120.0 << 77.0 << 0.0 << 110.0;
    }
    void textMitteImBlick()
    {
        QFETCH(double, links);
        QFETCH(double, rechts);
        QFETCH(double, breite);
        QFETCH(double, rand);
        QFETCH(double, mitte);
        const std::optional<double> ist = quorvel::textMitteImBlick(links, rechts, 910, breite, rand);
        QCOMPARE(ist.value_or(-1), mitte);
    }

    // A day or a bar that the grid's edge cuts shows its texts whole in the part in view, or
    // nothing where that part is too narrow: a number half drawn at the edge ("1" of "13.")
    // reads as another day. 14 days of 65 px; the offset cuts the first and the last day, and
    // the bars "zugemietet" and "besetzt" of days 39 to 41.
    void textAmRand_data()
    {
        QTest::addColumn<int>("versatz");
        QTest::newRow("bündig") << 0;
        // The view ends at 910 + 10 = 920 and day 14 begins at 910, so 10 px of it show. The rows
        // below move the same cut along until the first day is the narrow one.
        QTest::newRow("letzter Tag 10 px") << 10;
        QTest::newRow("letzter Tag 30 px") << 30;
        QTest::newRow("beide halb") << 32;
        QTest::newRow("erster Tag 30 px") << 35;
        QTest::newRow("erster Tag 10 px") << 55;
        // The 1st of March (day 30) with its month, 30 px of it at the right edge.
        QTest::newRow("Monatserster am Rand") << 30 * 65 - 910 + 30;
        // The bars of days 39 to 41 reach from 2537 to 2728, their 2 px gaps taken off. 2728 -
        // 2688 leaves 40 px at the left edge; at the right edge 1667 + 910 - 2537 leaves 40 as
        // well.
        QTest::newRow("Balken links 40 px") << 2688;
        QTest::newRow("Balken links 130 px") << 2598;
        QTest::newRow("Balken rechts 40 px") << 1667;
        QTest::newRow("Balken rechts 100 px") << 1727;
    }
    void textAmRand()
    {
        QFETCH(int, versatz);
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        t.diagramm->leiste()->setValue(versatz);
        // Makes sure the scroll bar took the offset unchanged. If it were limited to a smaller
        // value, the sums below would speak of other days.
        QCOMPARE(t.versatz(), versatz);
        TagKopf *kopf = t.diagramm->detail()->tagKopf();
        QStringList imRaster;
        // The grid scrolls sideways by its nature.
        for (const QString &b : pruefeLayout(t.fenster.get(), {.breitVonNatur = {QStringLiteral("kalender-detail")}})) {
            if (b.contains(QStringLiteral("kalender-rasterflaeche")))
                imRaster.append(b);
        }
        QVERIFY2(imRaster.isEmpty(), qPrintable(imRaster.join(u'\n')));
        // A day of which 30 px are in view is named there; 10 px hold none of its texts.
        for (const TagZelle &z : kopf->zellen()) {
            // The visible part is the day's right edge, held at the header's width, less its left
            // edge, held at 0. For day 14 at offset 10 that is 910 - 900 = 10. Widths between 10
            // and 30 px are left open, such as the 23 px of day 55 at offset 2688, because there
            // it depends on how wide the text is.
            const double imBlick = std::min((z.index + 1) * 65.0 - versatz, double(kopf->width()))
                - std::max(z.index * 65.0 - versatz, 0.0);
            if (imBlick >= 30)
                QVERIFY2(z.textMitte, qPrintable(z.tag));
            else if (imBlick <= 10)
                QVERIFY2(!z.textMitte, qPrintable(z.tag));
        }
    }

    void rasterTastatur()
    {
        DiagrammTest t;
        t.zeige(kal(vierPhasen));
        t.setzeRasterBreite(910);
        RasterZeilen *raster = t.diagramm->detail()->zeilen();
        // Keys go to the grid's rows, which need the focus for it. Home comes first so that the
        // single step to the right can be measured from 0; it moves by one day and not by a fixed
        // number of pixels.
        raster->setFocus(Qt::TabFocusReason);
        QTest::keyClick(raster, Qt::Key_Home);
        QCOMPARE(t.versatz(), 0);
        QTest::keyClick(raster, Qt::Key_Right);
        QCOMPARE(t.versatz(), 65);
        QTest::keyClick(raster, Qt::Key_End);
        QCOMPARE(t.versatz(), t.diagramm->maxVersatz());
    }
};

// The chart against the fake server: loading, refresh, strip taps, pictures.
class ProjektKalenderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aktualisieren()
    {
        ZeitplanKartenTest t;
        QVERIFY(t.ok);
        t.setzeKalender(vierPhasen);
        auto *pk = t.zeige(new ProjektKalender(1043, true, {}, nullptr, t.container), QSize(1300, 900));
        QVERIFY(warteBis([&] { return pk->diagramm(); }));
        KalenderDiagramm *d = pk->diagramm();
        QCOMPARE(d->objectName(), QStringLiteral("kalender-1043-true"));
        t.ruhe(30);
        d->setzeZoom(7);
        d->leiste()->setValue(300);
        auto *knopf = d->detail()->aktualisierenKnopf();
        // The new route answers for the same path from now on. The delay keeps the request open
        // long enough to see the button busy, and the empty object differs from the first
        // calendar, so having no phases proves that the answer arrived.
        t.server.route("GET", "/api/v1/projekte/1043/zeitplan/kalender",
                       FakeServer::Antwort::json("{}").verzoegert(300));
        klicke(knopf);
        QCOMPARE(knopf->text(), QStringLiteral("holt …"));
        QVERIFY(!knopf->isEnabled());
        QVERIFY(warteBis([&] { return knopf->isEnabled(); }));
        QCOMPARE(knopf->text(), QStringLiteral("Aktualisieren"));
        // The same chart took the new calendar in place: zoom and position stay.
        QCOMPARE(pk->diagramm(), d);
        QCOMPARE(d->zoom(), 7);
        QCOMPARE(d->kalender().phasen.size(), 0);

        // A refresh that fails must free the button again and leave the chart standing, instead of
        // replacing it by the error view as a failed first load does.
        t.server.route("GET", "/api/v1/projekte/1043/zeitplan/kalender",
                       FakeServer::Antwort::fehler(500, "kaputt").verzoegert(100));
        klicke(knopf);
        QVERIFY(!knopf->isEnabled());
        QVERIFY(warteBis([&] { return knopf->isEnabled(); }));
        QCOMPARE(pk->diagramm(), d);
    }

    void fehler()
    {
        ZeitplanKartenTest t;
        t.server.route("GET", "/api/v1/projekte/1043/zeitplan/kalender", FakeServer::Antwort::fehler(500, "kaputt"));
        auto *pk = t.zeige(new ProjektKalender(1043, true, {}, nullptr, t.container));
        // The error widget doesn't exist until the first load has failed, so the lookup is checked
        // for null before its visibility is asked.
        QVERIFY(warteBis([&] { return t.w(QStringLiteral("ladefehler")) && t.w(QStringLiteral("ladefehler"))->isVisible(); }));
        QVERIFY(!pk->diagramm());
        // The retry fetches the calendar again.
        t.server.route("GET", "/api/v1/projekte/1043/zeitplan/kalender", FakeServer::Antwort::json(ausHochkomma(vierPhasen)));
        klicke(t.w(QStringLiteral("erneut-versuchen")));
        QVERIFY(warteBis([&] { return pk->diagramm(); }));
    }

    void streifenTippen()
    {
        ZeitplanKartenTest t;
        t.setzeKalender(vierPhasen);
        int getippt = 0;
        auto *pk = t.zeige(new ProjektKalender(1043, false, [&] { ++getippt; }, nullptr, t.container), QSize(1100, 400));
        QVERIFY(warteBis([&] { return pk->diagramm(); }));
        KalenderDiagramm *d = pk->diagramm();
        QCOMPARE(d->objectName(), QStringLiteral("kalender-1043-false"));
        // The short form starts closed. The strip is opened and given time to lay itself out
        // before its plan is read, because the clicks aim at the rectangles of that plan.
        d->setzeStreifenOffen(true);
        t.ruhe(30);
        UebersichtFeld *feld = d->uebersichtFeld();
        const UebersichtPlan plan = feld->plan();
        // A phase and a milestone call the same callback. The point near the right end at y 5 lies
        // above the phase bars, which begin at 18, and hits neither.
        QTest::mouseClick(feld, Qt::LeftButton, {}, plan.phasen[0].rechteck.center().toPoint());
        QCOMPARE(getippt, 1);
        QTest::mouseClick(feld, Qt::LeftButton, {}, plan.meilensteine[0].rechteck.center().toPoint());
        QCOMPARE(getippt, 2);
        // Beside them nothing happens.
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() - 2, 5));
        QCOMPARE(getippt, 2);
        // The short form has no laid out detail grid, so a click on a phase can't have scrolled
        // anything and there is still no offset.
        QVERIFY(!d->versatz());
        // Without a callback a click does nothing.
        auto *ohne = new ProjektKalender(1043, false, {}, nullptr, t.container);
        t.fenster->layout()->addWidget(ohne);
        QVERIFY(warteBis([&] { return ohne->diagramm(); }));
        // Called directly, so the empty callback is really reached. Calling an empty std::function
        // throws, which makes the guard in front of it necessary.
        ohne->diagramm()->phaseAngetippt();
        QCOMPARE(getippt, 2);
    }

    void bilder()
    {
        ZeitplanKartenTest t;
        t.setzeKalender(vierPhasen);
        auto *pk = t.zeige(new ProjektKalender(1043, true, {}, nullptr, t.container), QSize(1300, 760));
        // A chart that exists may still be without layout. An offset exists only after the grid
        // was laid out and took its start position, and then the picture shows the right days.
        QVERIFY(warteBis([&] { return pk->diagramm() && pk->diagramm()->versatz(); }));
        t.ruhe(50);
        speichereBild(t.fenster.get(), QStringLiteral("kalender-zwei-wochen"));
        pk->diagramm()->setzeZoom(7);
        t.ruhe(20);
        speichereBild(t.fenster.get(), QStringLiteral("kalender-eine-woche"));
    }

    // A slow tick that brings the same calendar makes no widget; the zoom and the scroll stay.
    void tickBautNichts()
    {
        ZeitplanKartenTest t;
        QVERIFY(t.ok);
        t.setzeKalender(vierPhasen);
        auto *pk = t.zeige(new ProjektKalender(1043, true, {}, nullptr, t.container), QSize(1300, 900));
        QVERIFY(warteBis([&] { return pk->diagramm(); }));
        // The chart can appear before the provider has finished loading, so the test waits for
        // both. The same condition later tells when the tick's request is done.
        const auto geladen = [&] { return !t.container.read(kalenderProvider(1043)).isLoading(); };
        QVERIFY(warteBis(geladen));
        t.ruhe(30);
        KalenderDiagramm *d = pk->diagramm();
        d->setzeZoom(7);
        d->leiste()->setValue(300);
        // Counts new widgets from here on, so it must come after the chart is complete and the
        // zoom is set. The tick then runs on the test clock for 180 seconds without real waiting.
        NeueWidgets neu;
        QVERIFY(tickAbwarten(t.uhr, t.server, 180'000, {QStringLiteral("/api/v1/projekte/1043/zeitplan/kalender")}, geladen));
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
        QCOMPARE(pk->diagramm(), d);
        QCOMPARE(d->leiste()->value(), 300);
    }
};

// The classes with Q_OBJECT live in this source file and not in a header, so moc's code is
// included at the end, where their definitions are known.
QUORVEL_TEST(KalenderUebersichtTest)
QUORVEL_TEST(KalenderRasterTest)
QUORVEL_TEST(ProjektKalenderTest)
#include "test_projekt_kalender.moc"
