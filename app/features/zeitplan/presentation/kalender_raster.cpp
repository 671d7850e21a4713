/*
 * Turns a calendar into the rows of the detail grid and paints them in three widgets: name column,
 * day header and bar rows. rasterReihen fixes the order and vertical place of the rows, and names
 * and bars get them through setzeReihen, so both sides line up. Day width, scroll offset and
 * visible width are read from the KalenderDiagramm at each paint; the widgets don't move when
 * scrolled but subtract the offset themselves. Rows refer to calendar lines by index, so they have
 * to be built again and handed over whenever the calendar is replaced.
 */
#include "kalender_raster.h"

#include "kalender_diagramm.h"
#include "kalender_farben.h"

#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/tipp.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quorvel {

using namespace kalender_raster;

namespace {

// What a day's texts keep free on either side within the day.
constexpr double tagKopfRand = 2;

// The opacity runs from 0 to 1; the tints of the grid use it so that what lies below still shows
// through.
QColor mitDeckkraft(QRgb rgb, double deckkraft)
{
    QColor c = farbe::c(rgb);
    c.setAlphaF(deckkraft);
    return c;
}

QFont rasterSchrift(double punkte, QFont::Weight gewicht)
{
    QFont f = Schrift::text().schrift;
    f.setPointSizeF(punkte);
    f.setWeight(gewicht);
    return f;
}

// Only the value goes through tippTeil; the label is put in as it is, so it has to be a fixed
// text.
QString hinweisZeile(const QString &label, const QString &wert)
{
    return label + QStringLiteral(": ") + tippTeil(wert) + QStringLiteral("<br>");
}

// The x of a day's middle in the grid's coordinates, nothing without a date.
std::optional<double> tagMitte(const KalenderDiagramm &d, const QString &tag)
{
    if (!kalender::datum(tag))
        return std::nullopt;
    // The fourth day at 44 px a day: 3 * 44 + 22 = 154. The scroll offset is not taken off yet.
    return kalender::tageZwischen(d.kalender().von, tag) * d.tagBreite() + d.tagBreite() / 2;
}

} // namespace

// Stacks the rows without gaps from y = 0, which is why the last row's end is the total height. A
// group row carries a text and the index -1, a normal row the index of its line in
// kalender.zeilen; check gruppe before using the index.
QList<RasterReihe> rasterReihen(const Kalender &kalender)
{
    QList<RasterReihe> reihen;
    int y = 0;
    const auto gruppe = [&](const QString &text) {
        reihen.append({true, text, -1, y, gruppenHoehe});
        y += gruppenHoehe;
    };
    // Collects the indices first, because the group's title shows their number. A kind without
    // lines gets no group, and a line of another typ gets no row.
    for (const char16_t *typ : {u"material", u"personal"}) {
        QList<int> indizes;
        for (int i = 0; i < kalender.zeilen.size(); ++i) {
            if (kalender.zeilen[i].typ == typ)
                indizes.append(i);
        }
        if (indizes.isEmpty())
            continue;
        const QString wort = QStringView(typ) == u"material" ? QStringLiteral("Technik") : QStringLiteral("Personal");
        gruppe(wort + QStringLiteral(" (") + QString::number(indizes.size()) + QLatin1Char(')'));
        for (int i : indizes) {
            reihen.append({false, QString(), i, y, zeilenHoehe});
            y += zeilenHoehe;
        }
    }
    // An empty calendar still yields one group row with a notice, so the result is never empty.
    if (reihen.isEmpty())
        gruppe(QStringLiteral("Noch nichts eingeplant"));
    return reihen;
}

// Gives the x at which a text of the given width can be centred within the visible part of a span.
// Example: a span from -60 to 28 in a 616 px view with an edge of 2 leaves 2 to 26; a 20 px text
// moves from the middle -16 to 12, a 30 px text gets nothing.
std::optional<double> textMitteImBlick(double links, double rechts, double sicht, double breite, double rand)
{
    const double mitte = (links + rechts) / 2;
    // A span that is wholly in view returns its middle without looking at the text's width, so a
    // caller has to shrink or clip the text itself.
    if (links >= 0 && rechts <= sicht)
        return mitte;
    // A text half drawn at the edge reads as another ("1" of "13."): whole in view or not at all.
    const double von = std::max(links, 0.0) + rand;
    const double bis = std::min(rechts, sicht) - rand;
    // This test also guarantees that the lower bound of the clamp below is not above the upper
    // one, which std::clamp requires.
    if (bis - von < breite)
        return std::nullopt;
    return std::clamp(mitte, von + breite / 2, bis - breite / 2);
}

QString balkenHinweis(const KalenderZeile &zeile, const Einsatz &einsatz)
{
    // Both end days count: from the 3rd to the 5th is a difference of 2 and a duration of 3 days.
    const int tage = kalender::tageZwischen(einsatz.von, einsatz.bis) + 1;
    QString s = QStringLiteral("<b>") + tippTeil(zeile.name) + QStringLiteral("</b><br>");
    s += hinweisZeile(QStringLiteral("Zeitraum"),
                      kalender::kurzDatum(einsatz.von) + QStringLiteral(" – ") + kalender::kurzDatum(einsatz.bis));
    s += hinweisZeile(QStringLiteral("Dauer"),
                      QString::number(tage) + (tage == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage")));
    // Stock figures need a material line that is not rented and has a free count. Other material
    // bars name their origin, and all other lines the crew status.
    if (zeile.typ == u"material" && !einsatz.miete && einsatz.frei) {
        s += hinweisZeile(QStringLiteral("Bestand"), QString::number(zeile.bestand));
        s += hinweisZeile(QStringLiteral("Dieses Projekt"), QString::number(einsatz.eigen));
        s += hinweisZeile(QStringLiteral("Andere"), QString::number(einsatz.fremd));
        // A negative count is shown as a shortage without its sign: -2 becomes "Fehlend: 2", while
        // 0 still reads "Frei: 0".
        if (*einsatz.frei < 0)
            s += hinweisZeile(QStringLiteral("Fehlend"), QString::number(-*einsatz.frei));
        else
            s += hinweisZeile(QStringLiteral("Frei"), QString::number(*einsatz.frei));
    } else if (zeile.typ == u"material") {
        s += hinweisZeile(QStringLiteral("Herkunft"), zeile.miete.value_or(QStringLiteral("Zumietung")));
    } else {
        s += hinweisZeile(QStringLiteral("Status"), einsatz.status == QStringLiteral("fest") ? QStringLiteral("besetzt")
                                                                                          : QStringLiteral("angefragt"));
    }
    if (!einsatz.was.isEmpty())
        s += tippTeil(einsatz.was);
    return s;
}

// ---------------------------------------------------------------- name column

NamenSpalte::NamenSpalte(KalenderDiagramm *diagramm, QWidget *parent) : QWidget(parent), m_diagramm(diagramm)
{
    setObjectName(QStringLiteral("kalender-namen"));
    setFixedWidth(namenBreite);
}

void NamenSpalte::setzeReihen(const QList<RasterReihe> &reihen)
{
    m_reihen = reihen;
    // The header height is added because this column paints its own head, while the grid beside it
    // has the day header as a separate widget.
    const int hoehe = kopfHoehe + (reihen.isEmpty() ? 0 : reihen.last().y + reihen.last().hoehe);
    setFixedHeight(hoehe);
    update();
}

QSize NamenSpalte::sizeHint() const
{
    return {namenBreite, height()};
}

void NamenSpalte::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QFont klein = Schrift::klein().schrift;
    QFont kleinFett = klein;
    kleinFett.setWeight(QFont::DemiBold);
    const QColor grau = farbe::c(farbe::textSekundaer);
    // Head and rows are skipped when the repaint doesn't touch them.
    if (e->rect().top() < kopfHoehe) {
        QFont kopf = kleinFett;
        kopf.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        p.setFont(kopf);
        p.setPen(grau);
        p.drawText(QRectF(0, 0, width() - 8, kopfHoehe), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEILE"));
    }
    // Scales with the text font: 12.5 points when that has 14, and in the same proportion
    // otherwise.
    const QFont name = rasterSchrift(12.5 * Schrift::text().schrift.pointSizeF() / 14, QFont::DemiBold);
    for (const RasterReihe &r : m_reihen) {
        const QRect zelle(0, kopfHoehe + r.y, width() - 8, r.hoehe);
        if (!zelle.intersects(e->rect()))
            continue;
        p.setPen(QPen(farbe::c(farbe::rand), 0.5));
        // With a pen of 0.5 px, the shift by 0.25 keeps the line just inside the row's upper edge.
        p.drawLine(QPointF(0, zelle.top() + 0.25), QPointF(width(), zelle.top() + 0.25));
        if (r.gruppe) {
            p.setFont(kleinFett);
            p.setPen(grau);
            p.drawText(zelle, Qt::AlignLeft | Qt::AlignVCenter, r.text);
            continue;
        }
        const KalenderZeile &z = m_diagramm->kalender().zeilen[r.zeile];
        p.setFont(name);
        p.setPen(farbe::c(farbe::text));
        const QFontMetrics fmName(name);
        // Both lines are elided to the cell; the tooltip carries the uncut text.
        p.drawText(QRect(zelle.left(), zelle.top() + 3, zelle.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   fmName.elidedText(z.name, Qt::ElideRight, zelle.width()));
        p.setFont(klein);
        p.setPen(grau);
        p.drawText(QRect(zelle.left(), zelle.top() + 19, zelle.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(klein).elidedText(z.unter, Qt::ElideRight, zelle.width()));
    }
}

// Answers tooltip requests itself and leaves all other events to QWidget. A group row or the head
// hides a tip that is still open.
bool NamenSpalte::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    auto *hilfe = static_cast<QHelpEvent *>(e);
    for (const RasterReihe &r : m_reihen) {
        const QRect zelle(0, kopfHoehe + r.y, width(), r.hoehe);
        if (r.gruppe || !zelle.contains(hilfe->pos()))
            continue;
        const KalenderZeile &z = m_diagramm->kalender().zeilen[r.zeile];
        const QString text = z.unter.isEmpty() ? z.name : z.name + QStringLiteral(" · ") + z.unter;
        // The cell is passed along so that the tip closes as soon as the mouse leaves this row.
        QToolTip::showText(hilfe->globalPos(), tippKlartext(text), this, zelle);
        return true;
    }
    QToolTip::hideText();
    return true;
}

// ---------------------------------------------------------------- day header

TagKopf::TagKopf(KalenderDiagramm *diagramm, QWidget *parent) : QWidget(parent), m_diagramm(diagramm)
{
    setObjectName(QStringLiteral("kalender-tagkopf"));
    setFixedHeight(kopfHoehe);
    // Ignores the width hint, so the header takes whatever width the layout gives it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

namespace {

QFont tagKopfKlein()
{
    return rasterSchrift(8.5, QFont::Normal);
}

QFont tagKopfTag()
{
    return rasterSchrift(9, QFont::DemiBold);
}

} // namespace

// Works out the visible days with their texts, ground and place; paintEvent only draws the result.
// Before the first layout the range is 0 to -1 and the list stays empty.
QList<TagZelle> TagKopf::zellen() const
{
    QList<TagZelle> zellen;
    const auto [erster, letzter] = RasterZeilen::sichtbareTage(*m_diagramm);
    const Kalender &k = m_diagramm->kalender();
    if (!m_diagramm->hatZeitraum())
        return zellen;
    const QDate von = *kalender::datum(k.von);
    const std::optional<QDate> heute = kalender::datum(k.heute);
    const double tb = m_diagramm->tagBreite();
    const double versatz = m_diagramm->versatz().value_or(0);
    const QFontMetricsF fmKlein(tagKopfKlein());
    const QFontMetricsF fmTag(tagKopfTag());
    for (int i = erster; i <= letzter; ++i) {
        const QDate d = von.addDays(i);
        TagZelle z;
        z.index = i;
        // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves
        // Saturday at 6.
        const int wochentag = d.dayOfWeek() % 7;
        z.wochentag = kalender::wochentagKurz(wochentag);
        z.tag = QString::number(d.day()) + QLatin1Char('.');
        // The month stands on the first day of the period and on each 1st: a period from 30
        // January shows it there and again on 1 February.
        if (d.day() == 1 || i == 0)
            z.monat = kalender::monatKurz(d.month());
        // Today comes first, so a today on a weekend gets the ground of today.
        if (heute && d == *heute)
            z.grund = farbe::primaerContainer;
        else if (wochentag == 0 || wochentag == 6)
            z.grund = farbe::flaecheHoch;
        // The texts shrink together when the day is too narrow for them.
        const double inhalt = std::max({fmKlein.horizontalAdvance(z.wochentag), fmTag.horizontalAdvance(z.tag),
                                        fmKlein.horizontalAdvance(z.monat)});
        // At 18 px a day and a widest text of 20 px the factor is 14 / 20 = 0.7. It never
        // enlarges, and the lower limit of 1 avoids a division by zero.
        z.massstab = std::min(1.0, (tb - 2 * tagKopfRand) / std::max(1.0, inhalt));
        // Passes the width after shrinking, so a day cut by the edge of the view loses its texts
        // only when the shrunken ones don't fit either.
        z.textMitte = textMitteImBlick(i * tb - versatz, (i + 1) * tb - versatz, width(), inhalt * z.massstab, tagKopfRand);
        zellen.append(z);
    }
    return zellen;
}

void TagKopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double tb = m_diagramm->tagBreite();
    const double versatz = m_diagramm->versatz().value_or(0);
    const QFont klein = tagKopfKlein();
    const QFont tag = tagKopfTag();
    for (const TagZelle &z : zellen()) {
        const QRectF zelle(z.index * tb - versatz, 0, tb, kopfHoehe);
        if (z.grund)
            p.fillRect(zelle, farbe::c(z.grund));
        p.setPen(QPen(farbe::c(farbe::rand), 0.5));
        p.drawLine(QPointF(zelle.left() + 0.25, 0), QPointF(zelle.left() + 0.25, kopfHoehe));
        // Ground and dividing line are already drawn, so a day cut off at the edge still shows
        // those.
        if (!z.textMitte)
            continue;
        p.save();
        // Moves the origin to the text's middle before scaling, so the texts shrink around their
        // own centre line.
        p.translate(*z.textMitte, 0);
        p.scale(z.massstab, z.massstab);
        // The height is divided by the factor because the painter multiplies it again; only so
        // does the block stay vertically centred in the header.
        const double h = kopfHoehe / z.massstab;
        const bool mitMonat = !z.monat.isEmpty();
        const double oben = (h - (mitMonat ? 36 : 26)) / 2;
        p.setFont(klein);
        p.setPen(farbe::c(farbe::textSekundaer));
        // The 200 px box around x = 0 serves only for centring and is much wider than a day.
        p.drawText(QRectF(-100, oben, 200, 12), Qt::AlignHCenter | Qt::AlignVCenter, z.wochentag);
        p.setFont(tag);
        p.setPen(farbe::c(farbe::text));
        p.drawText(QRectF(-100, oben + 12, 200, 14), Qt::AlignHCenter | Qt::AlignVCenter, z.tag);
        if (mitMonat) {
            p.setFont(klein);
            p.setPen(farbe::c(farbe::textSekundaer));
            p.drawText(QRectF(-100, oben + 25, 200, 12), Qt::AlignHCenter | Qt::AlignVCenter, z.monat);
        }
        p.restore();
    }
}

// ---------------------------------------------------------------- rows

RasterZeilen::RasterZeilen(KalenderDiagramm *diagramm, QWidget *parent)
    : Klickflaeche({}, QAccessible::Chart, parent), m_diagramm(diagramm)
{
    setObjectName(QStringLiteral("kalender-raster"));
    setAccessibleName(QStringLiteral("Technik und Personal"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setzeFokusRadius(0);
}

// Stores start and length of each bar in days, so painting needs no date arithmetic for them, and
// zoom and scrolling leave the values valid. The chart must already hold the calendar from which
// the rows were built.
void RasterZeilen::setzeReihen(const QList<RasterReihe> &reihen)
{
    m_reihen = reihen;
    m_tage.clear();
    const Kalender &k = m_diagramm->kalender();
    for (const RasterReihe &r : reihen) {
        QList<BalkenTage> tage;
        if (!r.gruppe) {
            for (const Einsatz &e : k.zeilen[r.zeile].einsaetze)
                tage.append({kalender::tageZwischen(k.von, e.von), kalender::tageZwischen(e.von, e.bis)});
        }
        // Group rows add an empty list, so that m_tage and m_reihen share the same index.
        m_tage.append(tage);
    }
    setFixedHeight(reihen.isEmpty() ? 0 : reihen.last().y + reihen.last().hoehe);
    update();
}

QSize RasterZeilen::sizeHint() const
{
    return {400, height()};
}

// Returns the first and last day that touch the view, both included. Example: offset 100, 44 px a
// day and 616 px in view give days 2 to 16, the outer ones partly cut. The pair 0 and -1 makes a
// loop up to the last day run zero times.
std::pair<int, int> RasterZeilen::sichtbareTage(const KalenderDiagramm &d)
{
    if (!d.hatZeitraum() || !d.versatz() || d.tagBreite() <= 0)
        return {0, -1};
    const double tb = d.tagBreite();
    const int erster = std::max(0, int(std::floor(*d.versatz() / tb)));
    const int letzter = std::min(d.kalender().gesamt() - 1, int(std::floor((*d.versatz() + d.sichtBreite()) / tb)));
    return {erster, letzter};
}

// Gives the bars of one row in grid coordinates, without the scroll offset, which the callers
// subtract.
QList<GemalterBalken> RasterZeilen::balkenVon(int reihe, bool mitHinweis) const
{
    QList<GemalterBalken> liste;
    const RasterReihe &r = m_reihen[reihe];
    if (r.gruppe || !m_diagramm->hatZeitraum())
        return liste;
    const Kalender &k = m_diagramm->kalender();
    const KalenderZeile &z = k.zeilen[r.zeile];
    const double tb = m_diagramm->tagBreite();
    for (int i = 0; i < z.einsaetze.size(); ++i) {
        const Einsatz &e = z.einsaetze[i];
        const BalkenTage lage = m_tage[reihe][i];
        // The stored length is a difference of days, so the end day is added here. Start 3 and
        // length 2 at 44 px give a span of 132 px, and a bar at x = 134 that is 128 px wide. It
        // never gets narrower than 2 px.
        const double spanne = (lage.tage + 1) * tb;
        GemalterBalken b;
        b.rechteck = QRectF(lage.start * tb + 2, r.y + 5, std::max(2.0, spanne - 4), r.hoehe - 10);
        b.art = kalender::balkenArt(z, e);
        b.text = kalender::balkenText(z, e, m_diagramm->zoom(), spanne);
        // Painting leaves the hint out, since it would otherwise be put together for each bar at
        // every repaint.
        if (mitHinweis)
            b.hinweis = balkenHinweis(z, e);
        b.reihe = reihe;
        liste.append(b);
    }
    return liste;
}

// Covers all rows and the whole period, not just the part in view; group rows contribute nothing.
QList<GemalterBalken> RasterZeilen::balken() const
{
    QList<GemalterBalken> alle;
    for (int i = 0; i < m_reihen.size(); ++i)
        alle += balkenVon(i);
    return alle;
}

// Paints row by row, from back to front: weekends, execution band, group tint or bars, milestone
// lines, today and the row's upper rule. Lines come after the bars so that they stay visible
// across them.
void RasterZeilen::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KalenderDiagramm &d = *m_diagramm;
    const Kalender &k = d.kalender();
    const double tb = d.tagBreite();
    const double versatz = d.versatz().value_or(0);
    const auto [erster, letzter] = sichtbareTage(d);
    // Both ranges record what this paint covered; the row range starts empty, with its end before
    // its start.
    m_gemalteTage = {erster, letzter};
    m_gemalteReihen = {0, -1};

    // What every row shares: the execution band, the milestone lines and today.
    std::optional<QRectF> band;
    // Only the first phase of the kind "durch" gives the band. Its height stays 0, because each
    // row uses just left edge and width and supplies its own y and height.
    for (const KalenderPhase &ph : k.phasen) {
        if (ph.art == u"durch" && d.hatZeitraum()) {
            band = QRectF(kalender::tageZwischen(k.von, ph.von) * tb - versatz, 0,
                          (kalender::tageZwischen(ph.von, ph.bis) + 1) * tb, 0);
            break;
        }
    }
    QList<std::pair<double, bool>> linien;
    if (d.meilensteineGezeigt() && d.hatZeitraum()) {
        for (const KalenderMeilenstein &m : k.meilensteine) {
            // A milestone without a valid date gets no line.
            if (const std::optional<double> x = tagMitte(d, m.tag))
                linien.append({*x - versatz, m.wichtig});
        }
    }
    const std::optional<double> heute = d.hatZeitraum() ? tagMitte(d, k.heute) : std::nullopt;
    QList<int> wochenenden;
    if (d.hatZeitraum()) {
        const QDate von = *kalender::datum(k.von);
        for (int t = erster; t <= letzter; ++t) {
            const int wt = von.addDays(t).dayOfWeek();
            // Here the weekday is used without the remainder, so Saturday is 6 and Sunday 7.
            if (wt >= 6)
                wochenenden.append(t);
        }
    }

    QFont balkenSchrift = Schrift::text().schrift;
    balkenSchrift.setPointSizeF(Schrift::text().schrift.pointSizeF() * 11.5 / 14);
    balkenSchrift.setWeight(QFont::DemiBold);
    p.setFont(balkenSchrift);
    const QFontMetricsF fmBalken(balkenSchrift);

    for (int i = 0; i < m_reihen.size(); ++i) {
        const RasterReihe &r = m_reihen[i];
        const QRectF zeile(0, r.y, width(), r.hoehe);
        if (!zeile.intersects(e->rect()))
            continue;
        // True only for the first row painted, while the range is still empty.
        if (m_gemalteReihen.second < m_gemalteReihen.first)
            m_gemalteReihen.first = i;
        m_gemalteReihen.second = i;
        p.save();
        // Keeps what is drawn for this row within its bounds; the restore at the end of the loop
        // lifts the clip again.
        p.setClipRect(zeile);
        for (int t : wochenenden)
            p.fillRect(QRectF(t * tb - versatz, r.y, tb, r.hoehe), mitDeckkraft(farbe::flaecheHoch, 0.5));
        if (band)
            p.fillRect(QRectF(band->left(), r.y, band->width(), r.hoehe), mitDeckkraft(farbe::primaer, 0.05));
        if (r.gruppe) {
            p.fillRect(zeile, mitDeckkraft(farbe::flaecheHoch, 0.35));
        } else {
            for (const GemalterBalken &b : balkenVon(i, false)) {
                const QRectF kasten = b.rechteck.translated(-versatz, 0);
                // balkenVon delivers the bars of the whole period, so those beside the view are
                // dropped here. A bar that begins before the view and reaches into it stays.
                if (kasten.right() < 0 || kasten.left() > width())
                    continue;
                const kalender_farben::BalkenFarbe f = kalender_farben::balken(b.art);
                p.setPen(QPen(farbe::c(f.rand), 1));
                p.setBrush(farbe::c(f.fuellung));
                p.drawRoundedRect(kasten.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
                const std::optional<double> mitte =
                    b.text.isEmpty() ? std::nullopt
                                     : textMitteImBlick(kasten.left(), kasten.right(), width(), fmBalken.horizontalAdvance(b.text));
                if (mitte) {
                    p.setPen(QColor(0, 0, 0, int(0.87 * 255)));
                    p.save();
                    // Needed for a bar that is wholly in view, since its text was not checked
                    // against its width.
                    p.setClipRect(kasten, Qt::IntersectClip);
                    // Shifts the box by the distance between the two middles; the centred
                    // alignment then puts the text exactly at the computed x.
                    p.drawText(kasten.translated(*mitte - kasten.center().x(), 0), Qt::AlignCenter | Qt::TextSingleLine, b.text);
                    p.restore();
                }
            }
        }
        for (const auto &[x, wichtig] : linien)
            p.fillRect(QRectF(x, r.y, 1, r.hoehe), mitDeckkraft(wichtig ? farbe::fehler : farbe::primaer, 0.5));
        if (heute)
            p.fillRect(QRectF(*heute - versatz, r.y, 1.5, r.hoehe), farbe::c(farbe::fehler));
        p.setPen(QPen(farbe::c(farbe::rand), 0.5));
        p.drawLine(QPointF(0, r.y + 0.25), QPointF(width(), r.y + 0.25));
        p.restore();
    }
}

// Finds the row by height and then the bar under the mouse; a request that hits no bar closes an
// open tip.
bool RasterZeilen::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return Klickflaeche::event(e);
    auto *hilfe = static_cast<QHelpEvent *>(e);
    const double versatz = m_diagramm->versatz().value_or(0);
    for (int i = 0; i < m_reihen.size(); ++i) {
        if (hilfe->pos().y() < m_reihen[i].y || hilfe->pos().y() >= m_reihen[i].y + m_reihen[i].hoehe)
            continue;
        const QList<GemalterBalken> liste = balkenVon(i);
        // Goes backwards because later bars are painted over earlier ones: where two overlap, the
        // hint belongs to the one on top.
        for (auto it = liste.crbegin(); it != liste.crend(); ++it) {
            // Bars are in grid coordinates and the mouse in those of the widget, so the offset
            // comes off first; rounding outwards keeps the bar's edge pixels in the hit area.
            const QRect kasten = it->rechteck.translated(-versatz, 0).toAlignedRect();
            if (kasten.contains(hilfe->pos())) {
                // The tip opens 4 px below the bar, wherever the mouse is on it, and closes when
                // the mouse leaves the bar's box.
                QToolTip::showText(mapToGlobal(kasten.bottomLeft() + QPoint(0, 4)), it->hinweis, this, kasten);
                return true;
            }
        }
    }
    QToolTip::hideText();
    return true;
}

// The arrows go through rolleUm, which carries the fraction of a day width over, so repeated steps
// don't drift away from the day borders. Without a scroll bar, and for other keys, the base class
// decides.
void RasterZeilen::keyPressEvent(QKeyEvent *e)
{
    QScrollBar *leiste = m_diagramm->leiste();
    if (!leiste)
        return Klickflaeche::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Left:
        m_diagramm->rolleUm(-m_diagramm->tagBreite());
        break;
    case Qt::Key_Right:
        m_diagramm->rolleUm(m_diagramm->tagBreite());
        break;
    case Qt::Key_Home:
        leiste->setValue(0);
        break;
    case Qt::Key_End:
        leiste->setValue(leiste->maximum());
        break;
    default:
        return Klickflaeche::keyPressEvent(e);
    }
    // Marks the key as used, so that it isn't passed on to a parent widget, which might scroll as
    // well.
    e->accept();
}

} // namespace quorvel
