/*
 * Supplies the shared text styles, the functions that make labels with them, and a label that
 * remembers its heights. The styles are put together from theme fonts and colours at each call.
 * Both label functions go through alsText, which fixes the plain text format, sets the text and
 * applies the style. The remembered heights in m_hoehen hold only for the state in m_stand.
 */
#include "schrift.h"

#include "thema.h"

#include <QEvent>
#include <QHash>
#include <QLabel>

namespace quorvel {

int AbsatzLabel::heightForWidth(int breite) const
{
    // Comparing the whole state here spares hooks in the setters: a changed text or font shows at
    // the next question and empties the cache.
    const Stand jetzt{text(), font().key(), contentsMargins(), margin(), indent(), alignment(), wordWrap()};
    if (!(jetzt == m_stand)) {
        m_stand = jetzt;
        m_hoehen.clear();
    }
    if (const auto it = m_hoehen.constFind(breite); it != m_hoehen.cend())
        return *it;
    const int hoehe = QLabel::heightForWidth(breite);
    // The cache holds at most eight widths; a ninth empties it and goes in alone.
    if (m_hoehen.size() >= 8)
        m_hoehen.clear();
    m_hoehen.insert(breite, hoehe);
    return hoehe;
}

bool AbsatzLabel::event(QEvent *e)
{
    // The style (a style sheet's padding, say) may change the measure without changing the
    // properties compared above.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::Polish)
        m_hoehen.clear();
    return QLabel::event(e);
}

void TextStil::wendeAn(QWidget *w) const
{
    w->setFont(schrift);
    // Starts from the widget's own palette, so its other colours stay; both text roles are set
    // because widgets differ in which one they draw with.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::Text, farbe);
    w->setPalette(p);
}

TextStil Schrift::text()
{
    return {thema::schrift(14), farbe::c(farbe::text)};
}

TextStil Schrift::klein()
{
    return {thema::schrift(12.5), farbe::c(farbe::textSekundaer)};
}

TextStil Schrift::beschriftung()
{
    return {thema::schrift(14, 500), farbe::c(farbe::text)};
}

TextStil Schrift::titelMittel()
{
    return {thema::schrift(14, 500), farbe::c(farbe::text)};
}

TextStil Schrift::titel()
{
    return {thema::schrift(15, 600), farbe::c(farbe::text)};
}

TextStil Schrift::titelGross()
{
    return {thema::schrift(17, 600), farbe::c(farbe::text)};
}

TextStil Schrift::nummer(QColor farbe)
{
    QFont f = thema::schrift(13);
    // Monospaced, so every digit is as wide as the next.
    f.setFamilies({QStringLiteral("SF Mono"), QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono")});
    // If none of the families is installed, the hint steers Qt towards another monospaced font.
    f.setStyleHint(QFont::Monospace);
    return {f, farbe};
}

TextStil Schrift::zahl()
{
    // The interface font's digits all have the same advance (checked by a test).
    return {thema::schrift(13), farbe::c(farbe::text)};
}

namespace {

QLabel *alsText(QLabel *label, const QString &text, const TextStil &stil)
{
    // Set before the text, because the default format would guess and could render text that looks
    // like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    stil.wendeAn(label);
    return label;
}

} // namespace

QLabel *textLabel(const QString &text, const TextStil &stil, QWidget *parent)
{
    return alsText(new QLabel(parent), text, stil);
}

QLabel *absatz(const QString &text, const TextStil &stil, const QString &schluessel, QWidget *parent)
{
    QLabel *label = alsText(new AbsatzLabel(parent), text, stil);
    label->setWordWrap(true);
    if (!schluessel.isEmpty())
        label->setObjectName(schluessel);
    return label;
}

} // namespace quorvel
