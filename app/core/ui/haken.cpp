#include "haken.h"

#include "farben.h"
#include "zeichnen.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace quorvel {

Haken::Haken(const QString &label, bool an, std::function<void(bool)> onChanged, QWidget *parent)
    : QCheckBox(label, parent), m_onChanged(std::move(onChanged))
{
    // The label is plain text (a firm "Licht & Ton"): no "&" makes a shortcut.
    setShortcut(QKeySequence());
    setChecked(an);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Its height follows the width it gets (the wrapped label).
    QSizePolicy politik(QSizePolicy::Maximum, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    setAccessibleName(label);
    // A box in its undetermined state reports "checked"; the routine hears only true or false.
    connect(this, &QAbstractButton::clicked, this, [this](bool) {
        if (m_onChanged) {
            auto aktion = m_onChanged;
            aktion(checkState() == Qt::Checked);
        }
    });
}

void Haken::setzeAn(bool an)
{
    if (an != isChecked())
        setChecked(an);
}

QSize Haken::sizeHint() const
{
    // The style measures the label with "&" taken as a shortcut mark; it is drawn as a sign.
    const int zeichen = int(text().count(u'&')) * fontMetrics().horizontalAdvance(u'&');
    return QCheckBox::sizeHint() + QSize(2 * rand + zeichen, 2 * rand);
}

QSize Haken::minimumSizeHint() const
{
    const QSize voll = sizeHint();
    const int schmal = textRaum(voll.width()).left() + mindestText + rand;
    return {std::min(voll.width(), schmal), voll.height()};
}

QRect Haken::textRaum(int breite) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(rand, rand, breite - 2 * rand, sizeHint().height() - 2 * rand);
    const QRect inhalt = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    return QRect(inhalt.left(), rand, std::max(1, breite - rand - inhalt.left()), 0);
}

int Haken::heightForWidth(int breite) const
{
    const QSize voll = sizeHint();
    if (breite >= voll.width())
        return voll.height();
    const QRect raum = textRaum(breite);
    const QRect noetig = fontMetrics().boundingRect(QRect(raum.left(), 0, raum.width(), 100000), Qt::TextWordWrap, text());
    return std::max(voll.height(), noetig.height() + 2 * rand);
}

void Haken::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(rand, rand, -rand, -rand);
    option.text.replace(u'&', QStringLiteral("&&"));
    option.state &= ~QStyle::State_HasFocus; // the ring below shows the focus
    if (width() >= sizeHint().width()) {
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
    } else {
        // Too narrow for one row: the box at the top, the label wrapped beside it.
        QStyleOptionButton kastenOption = option;
        kastenOption.rect.setHeight(sizeHint().height() - 2 * rand);
        kastenOption.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &kastenOption, this);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &kastenOption, &p, this);
        const QRect raum = textRaum(width());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(QRect(raum.left(), rand, raum.width(), height() - 2 * rand), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   text());
    }
    if (!zeichnen::zeigtFokus(this))
        return;
    const QRect kasten = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(farbe::primaer), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(kasten).adjusted(-2, -2, 2, 2), 5, 5);
}

void Haken::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QCheckBox::keyPressEvent(e);
}

bool Haken::hitButton(const QPoint &punkt) const
{
    return rect().contains(punkt);
}

} // namespace quorvel
