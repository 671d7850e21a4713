/*
 * Lays out, draws and operates the overview strip of a project period. `plane` turns the diagram's
 * calendar and scroll state into plain geometry, and painting, tooltips, taps and arrow keys work
 * from a freshly computed plan, so what is hit matches what is drawn. Input goes back to the
 * diagram as a jump, a scroll or a phase tap, and its `geaendert` signal brings the strip up to
 * date through `zeige`. The keyboard mark is only an index into the order given by `stuecke`, so
 * it has to be checked against the current list before use.
 */
#include "kalender_uebersicht.h"

#include "kalender_diagramm.h"
#include "kalender_farben.h"

#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/tipp.h"
#include "core/ui/zeichnen.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

constexpr int hoeheMit = 110;
constexpr int hoeheOhne = 50;
// Least distance between the starts of two month names; `monatLuecke` is the gap kept after the
// end of a name that was moved left at the right edge.
constexpr double monatAbstand = 62;
constexpr double monatLuecke = 8;
constexpr double phaseY = 18;
constexpr double phaseHoehe = 22;
constexpr double phaseInnen = 4;
constexpr double spurY = 44;
constexpr double spurAbstand = 18;
// Least distance between the dates of two named milestones in one lane. It is a fixed width and
// does not depend on how long the names are.
constexpr double spurFrei = 85;
constexpr double raute = 8;
constexpr double fensterY = 16;
// Dragging less than this is still a tap.
constexpr double zugSchwelle = 3;

} // namespace

UebersichtFeld::UebersichtFeld(KalenderDiagramm *diagramm, QWidget *parent)
    : Klickflaeche([this] { tippe(); }, QAccessible::Chart, parent), m_diagramm(diagramm)
{
    setObjectName(QStringLiteral("kalender-uebersicht-feld"));
    setFont(Schrift::klein().schrift);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(diagramm, &KalenderDiagramm::geaendert, this, &UebersichtFeld::zeige);
    zeige();
}

QSize UebersichtFeld::sizeHint() const
{
    return {400, height()};
}

// Runs once at construction and again after each change of the diagram. The mark is a position,
// not tied to a piece: with mark 5 and four pieces left it moves to 3, with none left to -1.
void UebersichtFeld::zeige()
{
    setFixedHeight(m_diagramm->meilensteineGezeigt() ? hoeheMit : hoeheOhne);
    const QList<UebersichtPlan::Stueck> alle = stuecke(plan());
    if (m_markiert >= alle.size())
        m_markiert = alle.isEmpty() ? -1 : int(alle.size()) - 1;
    setAccessibleName(m_markiert >= 0 ? alle[m_markiert].hinweis : QStringLiteral("Projektübersicht"));
    update();
}

UebersichtPlan UebersichtFeld::plan() const
{
    return plane(*m_diagramm, width(), QFontMetricsF(font()));
}

UebersichtPlan UebersichtFeld::plane(const KalenderDiagramm &diagramm, double breite, const QFontMetricsF &schrift)
{
    UebersichtPlan plan;
    if (!diagramm.hatZeitraum() || breite <= 0)
        return plan;
    const Kalender &k = diagramm.kalender();
    // Both dates are dereferenced unchecked, which relies on the `hatZeitraum()` test above.
    // `gesamt` is a double so that the day quotients below keep their fractions.
    const QDate von = *kalender::datum(k.von);
    const QDate bis = *kalender::datum(k.bis);
    const double gesamt = k.gesamt();
    // The left edge of a day in the strip: day 10 of a 100-day period in a strip 400 wide stands
    // at 40.
    const auto x = [&](const QString &tag) { return kalender::tageZwischen(k.von, tag) / gesamt * breite; };

    std::optional<double> letzter;
    double letztesEnde = 0;
    // Starts at the first of the month in which the period begins. That day can lie before the
    // period, so its x is raised to 0 and the opening month still gets its name.
    for (QDate erster(von.year(), von.month(), 1); erster <= bis; erster = erster.addMonths(1)) {
        double mx = std::max(0.0, von.daysTo(erster) / gesamt * breite);
        // Measured from the last name placed, not the last month looked at, so short months drop
        // out until 62 pixels are reached.
        if (letzter && mx < *letzter + monatAbstand)
            continue;
        QString text = kalender::monatLang(erster.month());
        if (erster.month() == 1)
            text += QLatin1Char(' ') + QString::number(erster.year());
        // A month that begins near the right end is named whole, ending at the edge, unless it
        // would then run into the name before it.
        const double textBreite = schrift.horizontalAdvance(text);
        // In a strip 400 wide, a name 40 wide at 380 moves to 360, provided the name before it
        // ends at 352 or earlier. A name wider than the strip is left out.
        if (mx + textBreite > breite) {
            mx = breite - textBreite;
            if (mx < 0 || (letzter && mx < letztesEnde + monatLuecke))
                continue;
        }
        plan.monate.append({mx, text});
        letzter = mx;
        letztesEnde = mx + textBreite;
    }

    for (const KalenderPhase &ph : k.phasen) {
        UebersichtPlan::Stueck s;
        // The last day belongs to the phase, hence the added 1: six days between start and end
        // make a bar of seven. The minimum of 2 keeps a short phase visible in a long period.
        const double breiteBalken =
            std::max(2.0, (kalender::tageZwischen(ph.von, ph.bis) + 1) / gesamt * breite);
        s.rechteck = QRectF(x(ph.von), phaseY, breiteBalken, phaseHoehe);
        if (schrift.horizontalAdvance(ph.name) <= breiteBalken - 2 * phaseInnen)
            s.name = ph.name;
        s.hinweis = ph.name + QStringLiteral(" · ") + kalender::kurzDatum(ph.von) + QStringLiteral(" – ")
                    + kalender::kurzDatum(ph.bis);
        s.tag = ph.von;
        s.art = ph.art;
        plan.phasen.append(s);
    }

    if (diagramm.meilensteineGezeigt()) {
        QList<KalenderMeilenstein> sortiert = k.meilensteine;
        // The lane search below remembers only the last named milestone of each lane, which is
        // enough only when they come in date order.
        std::stable_sort(sortiert.begin(), sortiert.end(),
                         [](const KalenderMeilenstein &a, const KalenderMeilenstein &b) { return a.tag < b.tag; });
        double spuren[3];
        // Minus infinity makes the first milestone fit the first lane wherever it stands.
        std::fill(std::begin(spuren), std::end(spuren), -std::numeric_limits<double>::infinity());
        for (const KalenderMeilenstein &m : sortiert) {
            UebersichtPlan::Stueck s;
            s.phase = false;
            const double mx = x(m.tag);
            int spur = -1;
            for (int i = 0; i < 3; ++i) {
                // With milestones at 100, 120, 150 and 170 the first three take lanes 0, 1 and 2.
                // The fourth finds none, since 100 is more than 170 - 85; one at 185 would fit
                // lane 0 again.
                if (spuren[i] <= mx - spurFrei) {
                    spur = i;
                    break;
                }
            }
            if (spur >= 0) {
                spuren[spur] = mx;
                s.name = m.name;
            }
            // A milestone without a lane is drawn in lane 0 as a bare diamond. It does not occupy
            // the lane, so it takes no room from later names.
            s.spur = std::max(spur, 0);
            const double textBreite = s.name.isEmpty() ? 0 : 4 + schrift.horizontalAdvance(s.name);
            // The diamond's centre lies 5 right of the left edge and 8 below the top; `paintEvent`
            // relies on these offsets. The name's width is included, so the name can be clicked
            // too.
            s.rechteck = QRectF(mx - 5, spurY + spurAbstand * s.spur, raute + 2 + textBreite, 16);
            s.hinweis = m.name + QStringLiteral(" · ") + kalender::langDatum(m.tag);
            if (m.zeit)
                s.hinweis += QStringLiteral(" · ") + *m.zeit + QStringLiteral(" Uhr");
            s.tag = m.tag;
            s.wichtig = m.wichtig;
            plan.meilensteine.append(s);
        }
    }

    const double hoehe = diagramm.meilensteineGezeigt() ? hoeheMit : hoeheOhne;
    if (diagramm.voll() && diagramm.versatz() && diagramm.sichtBreite() > 0) {
        const double tb = diagramm.tagBreite();
        // The scroll offset becomes days, then strip pixels: offset 400 at 40 per day is day 10,
        // which is 50 in a strip 500 wide over 100 days. The width is capped at the whole period
        // for a grid wider than its days.
        const double links = (*diagramm.versatz() / tb) / gesamt * breite;
        const double w = std::min(diagramm.sichtBreite() / tb, gesamt) / gesamt * breite;
        plan.fenster = QRectF(links, fensterY, w, hoehe - 18);
    }
    // Today may lie outside the period, which gives an x beyond the strip; the clip in
    // `paintEvent` then hides the line.
    if (kalender::datum(k.heute))
        plan.heute = x(k.heute);
    return plan;
}

// This order defines what `m_markiert` counts. With equal left edges the stable sort keeps phases
// before milestones.
QList<UebersichtPlan::Stueck> UebersichtFeld::stuecke(const UebersichtPlan &plan) const
{
    QList<UebersichtPlan::Stueck> alle = plan.phasen + plan.meilensteine;
    std::stable_sort(alle.begin(), alle.end(), [](const auto &a, const auto &b) {
        return a.rechteck.left() < b.rechteck.left();
    });
    return alle;
}

// Searches backwards because later pieces are painted over earlier ones, so the topmost one wins.
// Phases can be hit one pixel beyond their right edge, which helps with bars only 2 wide.
std::optional<UebersichtPlan::Stueck> UebersichtFeld::treffer(const UebersichtPlan &plan, QPointF punkt) const
{
    // Milestones lie above the phases.
    for (auto it = plan.meilensteine.crbegin(); it != plan.meilensteine.crend(); ++it) {
        if (it->rechteck.contains(punkt))
            return *it;
    }
    for (auto it = plan.phasen.crbegin(); it != plan.phasen.crend(); ++it) {
        if (it->rechteck.adjusted(0, 0, 1, 0).contains(punkt))
            return *it;
    }
    return std::nullopt;
}

void UebersichtFeld::handle(const UebersichtPlan::Stueck &stueck)
{
    if (m_diagramm->voll())
        m_diagramm->springeZu(stueck.tag);
    else
        m_diagramm->phaseAngetippt();
}

// Serves both mouse and keyboard. `m_klick` is set only while a mouse release is being handled;
// without it the marked piece is acted on. Taking the value out clears it, so a later key press
// cannot reuse an old position.
void UebersichtFeld::tippe()
{
    const UebersichtPlan p = plan();
    const std::optional<QPointF> klick = std::exchange(m_klick, std::nullopt);
    if (!klick) {
        const QList<UebersichtPlan::Stueck> alle = stuecke(p);
        if (m_markiert >= 0 && m_markiert < alle.size())
            handle(alle[m_markiert]);
        return;
    }
    if (const std::optional<UebersichtPlan::Stueck> s = treffer(p, *klick)) {
        handle(*s);
        return;
    }
    if (!m_diagramm->voll() || !m_diagramm->hatZeitraum() || width() <= 0)
        return;
    const Kalender &k = m_diagramm->kalender();
    // At x 150 of 400 in a 100-day period the quotient is 37.5, so the tap means the day 37 days
    // after the start.
    const int tag = int(std::floor(klick->x() / width() * k.gesamt()));
    m_diagramm->springeZu(kalender::plusTage(k.von, tag));
}

bool UebersichtFeld::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *hilfe = static_cast<QHelpEvent *>(e);
        if (const std::optional<UebersichtPlan::Stueck> s = treffer(plan(), hilfe->pos()))
            QToolTip::showText(hilfe->globalPos(), tippKlartext(s->hinweis), this, s->rechteck.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return Klickflaeche::event(e);
}

void UebersichtFeld::mousePressEvent(QMouseEvent *e)
{
    Klickflaeche::mousePressEvent(e);
    m_zugX = e->position().x();
    m_gezogen = 0;
}

// Scrolls by the movement since the last event. `m_gezogen` sums the path in both directions, so
// moving 2 right and 2 left already counts as a drag. In the strip form nothing is summed and the
// release stays a tap.
void UebersichtFeld::mouseMoveEvent(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton) || !m_zugX || !m_diagramm->voll() || !m_diagramm->versatz()
        || width() <= 0)
        return;
    const double dx = e->position().x() - *m_zugX;
    m_zugX = e->position().x();
    m_gezogen += std::abs(dx);
    if (m_gezogen < zugSchwelle && std::abs(dx) < zugSchwelle)
        return;
    // Strip pixels become days, then grid pixels: 4 of 400 over 100 days is one day, so a grid
    // with 40 per day scrolls by 40.
    m_diagramm->rolleUm(dx / width() * m_diagramm->kalender().gesamt() * m_diagramm->tagBreite());
}

void UebersichtFeld::mouseReleaseEvent(QMouseEvent *e)
{
    // Read before the reset below. A drag returns without the base class's release handling, so it
    // does not also jump to a day.
    const bool gezogen = m_gezogen >= zugSchwelle;
    m_zugX.reset();
    m_gezogen = 0;
    if (gezogen)
        return;
    // Must be set before the base class handles the release, as `tippe` reads the position from
    // it, and is cleared afterwards in case no tap came of it.
    m_klick = e->position();
    Klickflaeche::mouseReleaseEvent(e);
    m_klick.reset();
}

void UebersichtFeld::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
        const QList<UebersichtPlan::Stueck> alle = stuecke(plan());
        if (!alle.isEmpty()) {
            const int schritt = e->key() == Qt::Key_Right ? 1 : -1;
            // With no mark yet, Right starts at the first piece and Left at the last. After that
            // the mark stops at either end and does not wrap.
            m_markiert = m_markiert < 0 ? (schritt > 0 ? 0 : int(alle.size()) - 1)
                                        : std::clamp(m_markiert + schritt, 0, int(alle.size()) - 1);
            setAccessibleName(alle[m_markiert].hinweis);
            update();
        }
        e->accept();
        return;
    }
    Klickflaeche::keyPressEvent(e);
}

// The order of painting is also the stacking order: milestones over phases, as `treffer` assumes,
// then the window, today's line and the focus ring.
void UebersichtFeld::paintEvent(QPaintEvent *)
{
    const UebersichtPlan p = plan();
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setClipRect(rect());
    const QFontMetricsF fm(font());
    const QColor grau = farbe::c(farbe::textSekundaer);

    maler.setPen(grau);
    for (const UebersichtPlan::Monat &m : p.monate)
        maler.drawText(QPointF(m.x, fm.ascent()), m.text);

    for (const UebersichtPlan::Stueck &s : p.phasen) {
        maler.setPen(Qt::NoPen);
        maler.setBrush(farbe::c(kalender_farben::phase(s.art)));
        maler.drawRoundedRect(s.rechteck, 4, 4);
        if (!s.name.isEmpty()) {
            maler.setPen(farbe::c(farbe::text));
            maler.drawText(s.rechteck.adjusted(phaseInnen, 0, -phaseInnen, 0), Qt::AlignLeft | Qt::AlignVCenter, s.name);
        }
    }

    for (const UebersichtPlan::Stueck &s : p.meilensteine) {
        const QPointF mitte(s.rechteck.left() + 5, s.rechteck.top() + 8);
        // Half the diagonal of a square with side `raute`: 8 gives about 5.66 from the centre to
        // each corner.
        const double r = raute / std::sqrt(2.0);
        QPainterPath pfad;
        pfad.moveTo(mitte.x(), mitte.y() - r);
        pfad.lineTo(mitte.x() + r, mitte.y());
        pfad.lineTo(mitte.x(), mitte.y() + r);
        pfad.lineTo(mitte.x() - r, mitte.y());
        pfad.closeSubpath();
        maler.fillPath(pfad, farbe::c(s.wichtig ? farbe::fehler : farbe::primaer));
        if (!s.name.isEmpty()) {
            maler.setPen(farbe::c(farbe::text));
            maler.drawText(QPointF(s.rechteck.left() + raute + 2 + 4, mitte.y() + fm.ascent() / 2 - 1), s.name);
        }
    }

    if (p.fenster) {
        QColor fuellung = farbe::c(farbe::primaer);
        fuellung.setAlphaF(0.06);
        maler.setBrush(fuellung);
        maler.setPen(QPen(farbe::c(farbe::primaer), 1.5));
        // Drawn inward by half the pen's width of 1.5, so the outline stays within the window's
        // rectangle.
        maler.drawRoundedRect(p.fenster->adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }

    if (p.heute) {
        maler.setPen(Qt::NoPen);
        maler.setBrush(farbe::c(farbe::fehler));
        maler.drawRect(QRectF(*p.heute, 0, 1.5, height()));
    }

    if (m_markiert >= 0 && zeichnen::zeigtFokus(this)) {
        const QList<UebersichtPlan::Stueck> alle = stuecke(p);
        if (m_markiert < alle.size()) {
            maler.setBrush(Qt::NoBrush);
            maler.setPen(QPen(farbe::c(farbe::fokusHaloStark), 2));
            maler.drawRoundedRect(alle[m_markiert].rechteck.adjusted(-2, -2, 2, 2), 5, 5);
        }
    }
}

} // namespace quorvel
