/*
 * Draws plain text that is cut with an ellipsis where the room runs out: ZeilenText on one line,
 * GekuerzterText wrapped on a limited number of lines. Both ignore a text equal to the one they
 * hold; another one makes them ask for a new layout and a repaint. ZeilenText keeps its measured
 * widths and its cut text until text, font or width changes, while GekuerzterText wraps its text
 * anew through zeilenFuer for each height query and each paint.
 */
#include "zeilentext.h"

#include "zeichnen.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace quorvel {

ZeilenText::ZeilenText(const TextStil &stil, QWidget *parent) : QWidget(parent), m_farbe(stil.farbe)
{
    setFont(stil.schrift);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

bool ZeilenText::event(QEvent *e)
{
    // Comes before the return below: a true from ohneStilPoliert ends the handling without
    // QWidget::event, and the widths of the old font must be gone by then.
    if (e->type() == QEvent::FontChange)
        vergissMasse();
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void ZeilenText::vergissMasse()
{
    m_breiteF.reset();
    m_breite.reset();
    m_sichtbarBei = {-1, {}};
}

void ZeilenText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    vergissMasse();
    setAccessibleName(text);
    setzeTipp();
    updateGeometry();
    update();
}

void ZeilenText::setzeGanzRechts()
{
    m_ganzRechts = true;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tooltip set while the text was cut is cleared here once, since setzeTipp leaves
    // right-aligned texts alone from now on.
    setToolTip(QString());
    updateGeometry();
}

void ZeilenText::setzeTipp()
{
    if (!m_ganzRechts)
        setToolTip(sichtbar() == m_text ? QString() : m_text);
}

void ZeilenText::resizeEvent(QResizeEvent *)
{
    setzeTipp();
}

QString ZeilenText::sichtbar() const
{
    if (m_ganzRechts)
        return m_text;
    // The cut text is kept for one width; the -1 that vergissMasse stores matches no widget's
    // width and so forces a new cut.
    if (m_sichtbarBei.first != width()) {
        if (!m_breiteF)
            m_breiteF = QFontMetricsF(font()).horizontalAdvance(m_text);
        // elidedText also cuts a text whose fractional width merely rounds up past the room.
        const bool passt = *m_breiteF <= width() + 1;
        m_sichtbarBei = {width(), passt ? m_text : QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width())};
    }
    return m_sichtbarBei.second;
}

QSize ZeilenText::sizeHint() const
{
    const QFontMetrics fm(font());
    if (!m_breite)
        m_breite = fm.horizontalAdvance(m_text);
    // The extra pixel makes up for a fraction lost in rounding: a text 80.4 wide measures 80 and
    // asks for 81.
    return {*m_breite + 1, fm.height()};
}

QSize ZeilenText::minimumSizeHint() const
{
    return m_ganzRechts ? sizeHint() : QSize(0, QFontMetrics(font()).height());
}

void ZeilenText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_farbe);
    p.drawText(rect(), Qt::AlignVCenter | (m_ganzRechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine, sichtbar());
}

GekuerzterText::GekuerzterText(const TextStil &stil, int zeilen, QWidget *parent)
    : QWidget(parent), m_farbe(stil.farbe), m_zeilen(std::max(1, zeilen))
{
    setFont(stil.schrift);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

void GekuerzterText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QStringList GekuerzterText::zeilenFuer(int breite) const
{
    QStringList zeilen;
    if (m_text.isEmpty() || breite <= 0)
        return zeilen;
    QTextLayout satz(m_text, font());
    satz.beginLayout();
    while (zeilen.size() < m_zeilen) {
        QTextLine zeile = satz.createLine();
        if (!zeile.isValid())
            break;
        zeile.setLineWidth(breite);
        const bool letzte = zeilen.size() == m_zeilen - 1;
        // With m_zeilen at 2, the second line is the last one: if it ends before the text does,
        // everything from its start on is put on one line by simplified() and cut to the width.
        if (letzte && zeile.textStart() + zeile.textLength() < m_text.size()) {
            // The rest of the text on the last line, cut where it no longer fits.
            const QString rest = m_text.mid(zeile.textStart()).simplified();
            zeilen << QFontMetrics(font()).elidedText(rest, Qt::ElideRight, breite);
        } else {
            zeilen << m_text.mid(zeile.textStart(), zeile.textLength()).trimmed();
        }
    }
    satz.endLayout();
    return zeilen;
}

int GekuerzterText::heightForWidth(int breite) const
{
    // zeilenFuer gives no lines for an empty text or a width of 0; counting one anyway keeps the
    // widget a line high.
    const qsizetype anzahl = std::max<qsizetype>(1, zeilenFuer(breite).size());
    return int(anzahl) * QFontMetrics(font()).lineSpacing();
}

QSize GekuerzterText::sizeHint() const
{
    const int breite = QFontMetrics(font()).horizontalAdvance(m_text) + 1;
    return {breite, heightForWidth(breite)};
}

QSize GekuerzterText::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).lineSpacing()};
}

void GekuerzterText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_farbe);
    const QFontMetrics fm(font());
    int y = 0;
    for (const QString &zeile : zeilenFuer(width())) {
        p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, zeile);
        y += fm.lineSpacing();
    }
}

} // namespace quorvel
