/*
 * Provides the widgets an overview page is put together from: clickable tiles and list entries, a
 * large number with its label, a footer, a percent ring and a curve, plus short texts for dates.
 * Tiles and entries rest on Klickflaeche, which receives the click action; a tile gets its content
 * later through setzeInhalt. Ring and Kurve take values through setze, which asks for a repaint
 * only if something changed. Their geometry is worked out by functions that depend on the values
 * and the size alone, and paintEvent calls these with the widget's current size.
 */
#include "uebersicht_bausteine.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::uebersicht {

namespace {

constexpr int kachelRadius = 12;
constexpr int kachelInnen = 16;
constexpr int kachelTitelAbstand = 10;
constexpr int bausteinFussAbstand = 10;
constexpr qreal grosseZahlPx = 34;
constexpr int ringSeite = 104;
constexpr qreal ringStrich = 9;
constexpr qreal ringEinzug = 6;
constexpr int kurveHoehe = 64;
constexpr int listenEintragAbstand = 6;
constexpr int listenDatumBreite = 96;
constexpr int listenMarkeAbstand = 8;

// The two leading spaces are the gap between number and label. Measuring and painting both go
// through here, so the width asked for matches what is drawn.
QString grosseZahlLabel(const QString &label)
{
    return QStringLiteral("  ") + label;
}

} // namespace

// ---- Kachel

Kachel::Kachel(const QString &titel, std::function<void()> onKlick, QWidget *parent)
    : Klickflaeche(onKlick, onKlick ? QAccessible::Link : QAccessible::Grouping, parent), m_titel(titel)
{
    setAccessibleName(titel);
    setzeFokusRadius(kachelRadius);
    // The base received a copy of onKlick, so it can still be tested here. A tile without an
    // action takes no keyboard focus and keeps the normal cursor.
    if (onKlick)
        setCursor(Qt::PointingHandCursor);
    else
        setFocusPolicy(Qt::NoFocus);
    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(kachelInnen, kachelInnen, kachelInnen, kachelInnen);
    m_spalte->setSpacing(kachelTitelAbstand);
    m_spalte->addWidget(kapitaelchen(titel));
    // The title is item 0 and this stretch item 1. Content is later inserted at 1, between them,
    // so spare height gathers below it.
    m_spalte->addStretch(1);
}

// The tile takes over the widget and deletes it on the next call. The new content must not be the
// widget already shown, and the call must not come from a handler of the old content, which is
// destroyed at once. Deleting it also removes it from the layout, so position 1 is again the place
// right below the title.
void Kachel::setzeInhalt(QWidget *inhalt)
{
    delete m_inhalt;
    m_inhalt = inhalt;
    m_spalte->insertWidget(1, inhalt);
}

void Kachel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 px wide is centred on its path. Half a pixel inwards, the border fills whole pixels
    // and stays inside the widget.
    const QRectF umriss = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor grund = farbe::c(farbe::flaeche);
    // Pressed wins over hovered, and a tile without an action shows neither.
    if (m_gedrueckt)
        grund = farbe::c(farbe::flaecheHoch);
    else if (hatAktion() && hervorgehoben())
        grund = farbe::c(farbe::hoverZeile);
    p.setBrush(grund);
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.drawRoundedRect(umriss, kachelRadius, kachelRadius);
}

void Kachel::mousePressEvent(QMouseEvent *e)
{
    Klickflaeche::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && hatAktion()) {
        m_gedrueckt = true;
        update();
    }
}

void Kachel::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_gedrueckt) {
        m_gedrueckt = false;
        update();
    }
    // Last: the action may take the tile away.
    Klickflaeche::mouseReleaseEvent(e);
}

// Ends the pressed look when the pointer leaves, then passes the event on, so the base still gets
// every event, Leave included.
bool Kachel::event(QEvent *e)
{
    if (e->type() == QEvent::Leave && m_gedrueckt) {
        m_gedrueckt = false;
        update();
    }
    return Klickflaeche::event(e);
}

QLabel *kapitaelchen(const QString &text)
{
    // Upper case is a property of the font: the label's text stays as passed and only its drawing
    // changes.
    QFont schrift = thema::schrift(11, 600);
    schrift.setCapitalization(QFont::AllUppercase);
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return textLabel(text, {schrift, farbe::c(gedaempft)});
}

// ---- GrosseZahl

GrosseZahl::GrosseZahl(qint64 zahl, const QString &label, QWidget *parent)
    : QWidget(parent), m_zahl(zahl), m_label(label)
{
    setObjectName(QStringLiteral("uebersicht-grosse-zahl"));
    // The number and label are painted, not held in child labels, so the accessible name has to
    // carry them.
    setAccessibleName(QString::number(zahl) + u' ' + label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GrosseZahl::sizeHint() const
{
    const QFontMetrics gross(thema::schrift(grosseZahlPx, 700));
    const QFontMetrics klein(Schrift::klein().schrift);
    return {gross.horizontalAdvance(QString::number(m_zahl)) + klein.horizontalAdvance(grosseZahlLabel(m_label)),
            gross.height()};
}

// A width of 0 lets a layout squeeze the widget; paintEvent then shortens the label. The height is
// not given up.
QSize GrosseZahl::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void GrosseZahl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont gross = thema::schrift(grosseZahlPx, 700);
    const QFontMetrics fm(gross);
    // Number and label share this baseline, taken from the large font, so the small text stands
    // level with the digits.
    const int grundlinie = fm.ascent();
    const QString zahl = QString::number(m_zahl);
    p.setFont(gross);
    p.setPen(farbe::c(farbe::text));
    p.drawText(0, grundlinie, zahl);
    const TextStil klein = Schrift::klein();
    p.setFont(klein.schrift);
    p.setPen(klein.farbe);
    const int x = fm.horizontalAdvance(zahl);
    // The label gets what the number leaves over: 140 px if the number takes 60 of 200. The number
    // itself is never shortened.
    const QString label = QFontMetrics(klein.schrift).elidedText(grosseZahlLabel(m_label), Qt::ElideRight, width() - x);
    p.drawText(x, grundlinie, label);
}

// ---- Fuss

Fuss::Fuss(const QString &text, const QString &praefix, QWidget *parent)
    : QWidget(parent), m_praefix(praefix), m_text(text)
{
    setObjectName(QStringLiteral("uebersicht-fuss"));
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, bausteinFussAbstand, 0, 0);
    // With no spacing, any gap between prefix and text has to be part of those texts.
    zeile->setSpacing(0);
    if (!praefix.isEmpty()) {
        TextStil hervor = Schrift::klein();
        hervor.schrift.setWeight(QFont::DemiBold);
        hervor.farbe = farbe::c(bernstein);
        auto *vorne = textLabel(praefix, hervor);
        vorne->setObjectName(QStringLiteral("uebersicht-fuss-praefix"));
        zeile->addWidget(vorne, 0, Qt::AlignTop);
    }
    auto *rest = absatz(text, Schrift::klein());
    zeile->addWidget(rest, 1, Qt::AlignTop);
}

// ---- RingMaler, Ring

double RingMaler::anteil() const
{
    // Limits only the arc: 130 gives 1.0 and -5 gives 0.0. The number Ring prints is the value as
    // set.
    return std::clamp(double(wert), 0.0, 100.0) / 100.0;
}

// The inset leaves room for the stroke. At 104 by 104 the radius is 52 - 6 = 46, and half the
// stroke of 9 reaches 50.5, still within 52. The painter's state is restored for the caller.
void RingMaler::male(QPainter &p, const QSizeF &groesse) const
{
    const qreal radius = std::min(groesse.width(), groesse.height()) / 2 - ringEinzug;
    const QPointF mitte(groesse.width() / 2, groesse.height() / 2);
    const QRectF kreis(mitte.x() - radius, mitte.y() - radius, 2 * radius, 2 * radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(spur, ringStrich, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(kreis);
    // For 25 the arc starts at 90 * 16 = 1440, twelve o'clock, and spans -(0.25 * 360 * 16) =
    // -1440: a quarter turn clockwise. At 0 only the track is drawn.
    if (anteil() > 0) {
        p.setPen(QPen(farbe, ringStrich, Qt::SolidLine, Qt::RoundCap));
        // Qt counts in sixteenths of a degree, counter-clockwise from three o'clock.
        p.drawArc(kreis, 90 * 16, -qRound(anteil() * 360 * 16));
    }
    p.restore();
}

Ring::Ring(qint64 wert, const QColor &farbe, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uebersicht-ring"));
    setFixedSize(ringSeite, ringSeite);
    // Has to come before setze, which copies the painter data and changes just value and colour.
    m_maler.spur = farbe::c(farbe::rand);
    setze(wert, farbe);
}

void Ring::setze(qint64 wert, const QColor &farbe)
{
    RingMaler neu = m_maler;
    neu.wert = wert;
    neu.farbe = farbe;
    // Set before the early return, so the ring has a name even if the first values equal the
    // defaults.
    setAccessibleName(QString::number(wert) + QStringLiteral(" %"));
    if (neu == m_maler)
        return;
    m_maler = neu;
    update();
}

void Ring::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_maler.male(p, size());
    const QFont gross = thema::schrift(26, 700);
    const QFont klein = thema::schrift(13);
    const QString zahl = QString::number(m_maler.wert);
    const QFontMetrics fmGross(gross);
    const int breite = fmGross.horizontalAdvance(zahl) + QFontMetrics(klein).horizontalAdvance(u'%');
    const int x = (width() - breite) / 2;
    // Centres the digits by their capital height. With a height of 104 and a capital height of 20
    // the baseline is 62, so the digits reach from 42 to 62, around the middle at 52.
    const int grundlinie = (height() + fmGross.capHeight()) / 2;
    p.setPen(farbe::c(farbe::text));
    p.setFont(gross);
    p.drawText(x, grundlinie, zahl);
    p.setFont(klein);
    p.drawText(x + fmGross.horizontalAdvance(zahl), grundlinie, QStringLiteral("%"));
}

// ---- Kurve

Kurve::Kurve(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uebersicht-kurve"));
    setFixedHeight(kurveHoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Kurve::setze(const QList<qint64> &werte, const QColor &farbe)
{
    if (werte == m_werte && farbe == m_farbe)
        return;
    m_werte = werte;
    m_farbe = farbe;
    update();
}

// Spreads the counts evenly over the width and scales them to the largest. For 0, 5, 10 at 200 by
// 64 the points are (0, 58), (100, 34) and (200, 10), which leaves room for the line at top and
// bottom.
QList<QPointF> Kurve::punkte(const QList<qint64> &werte, const QSizeF &groesse)
{
    QList<QPointF> punkte;
    if (werte.isEmpty())
        return punkte;
    // At least 1, so that counts that are all 0 give a flat line at the bottom instead of a
    // division by zero.
    const double oben = std::max<double>(1, *std::max_element(werte.begin(), werte.end()));
    const qsizetype n = werte.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A single count sits at the left edge, because n - 1 would be 0.
        const double x = n >= 2 ? double(i) / double(n - 1) * groesse.width() : 0.0;
        const double y = groesse.height() * (58.0 - double(werte.at(i)) / oben * 48.0) / 64.0;
        punkte.append({x, y});
    }
    return punkte;
}

QPainterPath Kurve::linie(const QList<qint64> &werte, const QSizeF &groesse)
{
    const QList<QPointF> p = punkte(werte, groesse);
    QPainterPath pfad;
    if (p.isEmpty())
        return pfad;
    pfad.moveTo(p.first());
    for (qsizetype i = 1; i < p.size(); ++i)
        pfad.lineTo(p.at(i));
    return pfad;
}

QPainterPath Kurve::flaeche(const QList<qint64> &werte, const QSizeF &groesse)
{
    // One count is a path of its start point alone, which QPainterPath calls empty.
    QPainterPath pfad = linie(werte, groesse);
    // Tests the counts and not the path. A single count then still gets its area, a triangle from
    // its point to the two lower corners.
    if (werte.isEmpty())
        return pfad;
    pfad.lineTo(groesse.width(), groesse.height());
    pfad.lineTo(0, groesse.height());
    pfad.closeSubpath();
    return pfad;
}

void Kurve::paintEvent(QPaintEvent *)
{
    if (m_werte.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF groesse = size();
    // Runs over the full height of the widget, not from the curve down, so a low curve has a
    // fainter fill.
    QLinearGradient verlauf(0, 0, 0, groesse.height());
    QColor oben = m_farbe;
    oben.setAlphaF(0.22);
    QColor unten = m_farbe;
    unten.setAlpha(0);
    verlauf.setColorAt(0, oben);
    verlauf.setColorAt(1, unten);
    // The fill goes first, so the line lies on top of it.
    p.fillPath(flaeche(m_werte, groesse), verlauf);
    p.setPen(QPen(m_farbe, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(linie(m_werte, groesse));
}

// ---- ListenEintrag

Eintrag::Eintrag(std::function<void()> onKlick, QWidget *parent)
    : Klickflaeche(std::move(onKlick), QAccessible::Link, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void Eintrag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    malHoverGrund(p, farbe::hoverZeile);
}

// The base is initialised first and copies onKlick before the rest of the parameter is moved into
// m_p. From there on only m_p may be read.
ListenEintrag::ListenEintrag(Parameter parameter, QWidget *parent)
    : Eintrag(parameter.onKlick, parent), m_p(std::move(parameter))
{
    setAccessibleName(m_p.untertitel.isEmpty() ? m_p.titel : m_p.titel + QStringLiteral(", ") + m_p.untertitel);
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, listenEintragAbstand, 0, listenEintragAbstand);
    zeile->setSpacing(0);
    // The fixed width lines up the titles of entries that have a date. Without one the column is
    // left out and the texts start at the left edge.
    if (m_p.datum) {
        auto *datum = new QWidget;
        datum->setFixedWidth(listenDatumBreite);
        auto *spalte = new QVBoxLayout(datum);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        auto *oben = textLabel(m_p.datum->first, halbfett());
        oben->setObjectName(QStringLiteral("eintrag-datum-oben"));
        auto *unten = textLabel(m_p.datum->second, Schrift::klein());
        unten->setObjectName(QStringLiteral("eintrag-datum-unten"));
        spalte->addWidget(oben);
        spalte->addWidget(unten);
        zeile->addWidget(datum);
    }
    auto *texte = new QVBoxLayout;
    texte->setSpacing(0);
    auto *titel = new ZeilenText(halbfett());
    titel->setText(m_p.titel);
    auto *untertitel = new ZeilenText(Schrift::klein());
    untertitel->setText(m_p.untertitel);
    texte->addWidget(titel);
    texte->addWidget(untertitel);
    // The stretch gives the texts all spare width, which pushes the mark to the right edge.
    zeile->addLayout(texte, 1);
    zeile->addSpacing(listenMarkeAbstand);
    const QColor akzent = m_p.akzent.value_or(farbe::c(gedaempft));
    m_marke = new Marke(m_p.marke, akzent);
    zeile->addWidget(m_marke, 0, Qt::AlignVCenter);
}

QLabel *leer(const QString &text, const QString &schluessel)
{
    return absatz(text, Schrift::klein(), schluessel);
}

// ---- Texts of dates

QString abstandText(const QString &heute, const QString &datum)
{
    // Counts calendar days: from 2025-07-01 to 2025-07-04 gives "in 3 Tagen". If either text is no
    // date the result is empty. Expects datum not to lie before heute.
    const std::optional<QDate> von = format::ausIso(heute);
    const std::optional<QDate> bis = format::ausIso(datum);
    if (!von || !bis)
        return {};
    const qint64 tage = von->daysTo(*bis);
    if (tage == 0)
        return QStringLiteral("heute");
    if (tage == 1)
        return QStringLiteral("morgen");
    return QStringLiteral("in %1 Tagen").arg(tage);
}

QString tagMonatText(const QString &iso)
{
    const std::optional<QDate> d = format::ausIso(iso);
    if (!d)
        return {};
    // Pads day and month to two digits: "2025-07-04" becomes "04.07.".
    return QStringLiteral("%1.%2.").arg(d->day(), 2, 10, QChar(u'0')).arg(d->month(), 2, 10, QChar(u'0'));
}

QString wochentagKurz(const QString &iso)
{
    static const char16_t *const tage[] = {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"};
    const std::optional<QDate> d = format::ausIso(iso);
    // QDate counts Monday as 1 and Sunday as 7, so Friday, 5, takes index 4. A text that is no
    // date takes index 0, unlike the two functions above, which return an empty text.
    return QString::fromUtf16(tage[d ? d->dayOfWeek() - 1 : 0]);
}

} // namespace quorvel::uebersicht
