#include "haken.h"

#include "farben.h"
#include "zeichnen.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyleOptionButton>

namespace quorvel {

Haken::Haken(const QString &label, bool an, std::function<void(bool)> onChanged, QWidget *parent)
    : QCheckBox(label, parent), m_onChanged(std::move(onChanged))
{
    // The label is plain text (a firm "Licht & Ton"): no "&" makes a shortcut.
    setShortcut(QKeySequence());
    setChecked(an);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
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

void Haken::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(rand, rand, -rand, -rand);
    option.text.replace(u'&', QStringLiteral("&&"));
    option.state &= ~QStyle::State_HasFocus; // the ring below shows the focus
    style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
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
