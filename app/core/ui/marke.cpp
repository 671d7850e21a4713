/*
 * Maps a badge's kind to a colour triple and paints the widgets built on it: a pill, a badge whose
 * look is handed in, and a message box. Both badges measure themselves lazily: sizeHint() fills
 * m_groesse from font and text, so whatever changes either has to reset it before the layout asks
 * again. Through uebernimm() a kept badge takes over the content of a twin, which must be of the
 * same type because the cast there is unchecked. The message box leaves its text to a label and
 * paints only the box behind it.
 */
#include "marke.h"

#include "zeichnen.h"

#include "core/format.h"
#include "farben.h"
#include "thema.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace quorvel {

MarkenFarben markenFarben(MarkenArt art)
{
    switch (art) {
    case MarkenArt::neutral:
        return {farbe::flaecheHoch, farbe::textSekundaer, farbe::rand};
    case MarkenArt::ok:
        return {farbe::sekundaerContainer, farbe::aufSekundaerContainer, farbe::randOk};
    case MarkenArt::warn:
        return {farbe::tertiaerContainer, farbe::aufTertiaerContainer, farbe::randWarn};
    case MarkenArt::fehler:
        return {farbe::fehlerContainer, farbe::aufFehlerContainer, farbe::randFehler};
    case MarkenArt::info:
        return {farbe::primaerContainer, farbe::aufPrimaerContainer, farbe::randInfo};
    }
    // Reached only by a value outside the enumerators. The call ends after one step, since neutral
    // has its own case above.
    return markenFarben(MarkenArt::neutral);
}

namespace marke {

MarkenArt projektStatusArt(const QString &status)
{
    if (status == QLatin1String("bestaetigt") || status == QLatin1String("kommissioniert")
        || status == QLatin1String("unterwegs"))
        return MarkenArt::ok;
    if (status == QLatin1String("angebot") || status == QLatin1String("option"))
        return MarkenArt::warn;
    if (status == QLatin1String("abgesagt"))
        return MarkenArt::fehler;
    return MarkenArt::neutral;
}

MarkenArt projektStatusArtAusText(const QString &text)
{
    // Runs the display mapping backwards: each known code is turned into its label and compared,
    // so no second table of labels has to be kept in step. If two codes shared a label, the first
    // in the list would decide.
    for (const QStringView code : format::projektStatus) {
        if (format::statusText(code.toString()) == text)
            return projektStatusArt(code.toString());
    }
    return MarkenArt::neutral;
}

} // namespace marke

namespace {
QFont markenSchrift()
{
    return thema::schrift(12, 500);
}
} // namespace

StatusMarke::StatusMarke(const QString &text, MarkenArt art, const QString &tooltip, QWidget *parent)
    : QWidget(parent), m_text(text), m_art(art)
{
    // Together with minimumSizeHint() returning sizeHint(), this asks layouts to neither stretch
    // nor squeeze the pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(markenSchrift());
    if (!tooltip.isEmpty())
        setToolTip(tooltip);
    setAccessibleName(text);
}

void StatusMarke::uebernimm(QWidget *zwilling)
{
    // Only text and kind come from the twin; its tooltip is not copied here.
    const auto *z = static_cast<const StatusMarke *>(zwilling);
    setze(z->m_text, z->m_art);
}

void StatusMarke::setze(const QString &text, MarkenArt art)
{
    // A refill with the same content costs neither a new measurement nor a repaint.
    if (text == m_text && art == m_art)
        return;
    m_text = text;
    m_art = art;
    // Has to happen before the layout asks again after updateGeometry(), or sizeHint() would
    // answer with the width of the old text.
    m_groesse.reset();
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize StatusMarke::sizeHint() const
{
    // An advance of 40.2 px becomes 41 + 16 = 57 px wide. The 16 are the 8 px at each side that
    // paintEvent() takes off again, which leaves the text its 41 px.
    if (!m_groesse) {
        // The text's whole width, not the advance rounded down.
        m_groesse = QSize(qCeil(QFontMetricsF(font()).horizontalAdvance(m_text)) + 16, QFontMetrics(font()).height() + 4);
    }
    return *m_groesse;
}

void StatusMarke::changeEvent(QEvent *e)
{
    // The cached size was measured with the previous font and no longer holds.
    if (e->type() == QEvent::FontChange)
        m_groesse.reset();
    QWidget::changeEvent(e);
}

bool StatusMarke::event(QEvent *e)
{
    // An event that the helper reports as handled does not reach QWidget::event().
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void StatusMarke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben f = markenFarben(m_art);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(f.hintergrund));
    // Half the height gives fully round ends: 20 px high means a radius of 10. The limit of 20
    // takes effect only above a height of 40 px.
    const qreal r = std::min<qreal>(20, height() / 2.0);
    p.drawRoundedRect(rect(), r, r);
    p.setPen(farbe::c(f.text));
    // The ink of a letter may reach a pixel beyond its advance ("V", "f"): into the inner
    // spacing, not cut off at the text's box.
    p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, m_text);
}

FlaechenMarke::FlaechenMarke(const QString &text, Aussehen aussehen, QWidget *parent)
    : QWidget(parent), m_text(text), m_aussehen(std::move(aussehen))
{
    // The font is set on the widget itself, so that sizeHint() and paintEvent() both work with
    // font() and a later change arrives in changeEvent().
    setFont(m_aussehen.schrift);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void FlaechenMarke::setzeText(const QString &text)
{
    m_text = text;
    m_groesse.reset();
    setAccessibleName(text);
    updateGeometry();
    update();
}

// Compares every field of Aussehen, because uebernimm() takes over nothing but the text. A field
// added there must be added here too, or a kept badge would go on showing its old value.
bool FlaechenMarke::gleichesAussehen(const QWidget *zwilling) const
{
    const auto *z = static_cast<const FlaechenMarke *>(zwilling);
    const Aussehen &a = z->m_aussehen;
    const Aussehen &b = m_aussehen;
    return a.schrift == b.schrift && a.innenH == b.innenH && a.innenV == b.innenV && a.radius == b.radius
           && a.fuellung == b.fuellung && a.textFarbe == b.textFarbe;
}

void FlaechenMarke::uebernimm(QWidget *zwilling)
{
    const auto *z = static_cast<const FlaechenMarke *>(zwilling);
    // The tooltip is the twin's; a squeezed badge tells its text again when it is laid out.
    m_textAlsTooltip = false;
    // setzeText() does not compare by itself, so this test saves an unchanged badge the measuring
    // and repainting.
    if (z->m_text != m_text)
        setzeText(z->m_text);
}

QSize FlaechenMarke::sizeHint() const
{
    if (!m_groesse) {
        const QFontMetricsF fm(font());
        // With innenH 6, an advance of 30.4 px gives 31 + 12 = 43 px.
        m_groesse = QSize(qCeil(fm.horizontalAdvance(m_text)) + 2 * m_aussehen.innenH,
                          qCeil(fm.height()) + 2 * m_aussehen.innenV);
    }
    return *m_groesse;
}

void FlaechenMarke::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        m_groesse.reset();
    QWidget::changeEvent(e);
}

void FlaechenMarke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_aussehen.fuellung);
    p.drawRoundedRect(QRectF(rect()), m_aussehen.radius, m_aussehen.radius);
    p.setPen(m_aussehen.textFarbe);
    p.setFont(font());
    // Only the drawn text is shortened to this width; m_text stays whole for the tooltip, the
    // accessible name and the next measurement.
    const QRect flaeche = rect().adjusted(m_aussehen.innenH, 0, -m_aussehen.innenH, 0);
    p.drawText(flaeche, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
               fontMetrics().elidedText(m_text, Qt::ElideRight, flaeche.width()));
}

void FlaechenMarke::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Squeezed into a narrow cell, the badge ends with "…" and tells its whole text on hover
    // (unless its owner gave it a tooltip of its own).
    const bool eng = width() < sizeHint().width();
    if (eng && toolTip().isEmpty()) {
        setToolTip(m_text);
        // Remembers that the tooltip was set here, so that widening the badge takes away only this
        // one and never the owner's.
        m_textAlsTooltip = true;
    } else if (!eng && m_textAlsTooltip) {
        setToolTip(QString());
        m_textAlsTooltip = false;
    }
}

Meldung::Meldung(const QString &text, MarkenArt art, QWidget *aktion, QWidget *parent)
    : QWidget(parent), m_art(art)
{
    setProperty("quorvelFlaeche", farbe::c(markenFarben(art).hintergrund));
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(14, 11, 14, 11);
    zeile->setSpacing(10);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("meldung-text"));
    // Markup in a message is shown as typed, not interpreted.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(thema::schrift(14));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    zeile->addWidget(m_text, 1);
    // The layout makes the control a child of this box, which from then on owns it. Without one
    // the label has the whole row.
    if (aktion)
        zeile->addWidget(aktion, 0, Qt::AlignVCenter);
    setze(text, art);
}

void Meldung::setze(const QString &text, MarkenArt art)
{
    m_art = art;
    m_text->setText(text);
    // The label paints itself and takes its colour from its palette, so a change of kind has to be
    // passed on to it; paintEvent() covers only fill and border.
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, farbe::c(markenFarben(art).text));
    m_text->setPalette(p);
    setProperty("quorvelFlaeche", farbe::c(markenFarben(art).hintergrund));
    update();
}

QString Meldung::text() const
{
    return m_text->text();
}

void Meldung::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben f = markenFarben(m_art);
    p.setPen(QPen(farbe::c(f.rand), 1));
    p.setBrush(farbe::c(f.hintergrund));
    // A 1 px pen is centred on its path. Moved in by half a pixel, the line lies wholly inside the
    // widget instead of losing its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radiusKarte, thema::radiusKarte);
}

} // namespace quorvel
