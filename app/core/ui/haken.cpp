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

void Haken::setzeUmbruch(bool umbrechen)
{
    if (umbrechen == m_umbruch)
        return;
    m_umbruch = umbrechen;
    setSizePolicy(umbrechen ? QSizePolicy::Preferred : QSizePolicy::Maximum, umbrechen ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize Haken::sizeHint() const
{
    // The style measures the label with "&" taken as a shortcut mark; it is drawn as a sign.
    const int zeichen = int(text().count(u'&')) * fontMetrics().horizontalAdvance(u'&');
    return QCheckBox::sizeHint() + QSize(2 * rand + zeichen, 2 * rand);
}

QSize Haken::minimumSizeHint() const
{
    if (!m_umbruch)
        return sizeHint();
    // Narrow down to the longest word.
    int wort = 0;
    for (const QString &teil : text().split(u' ', Qt::SkipEmptyParts))
        wort = std::max(wort, fontMetrics().horizontalAdvance(teil));
    return {textAnfang() + wort + rand, sizeHint().height()};
}

int Haken::textAnfang() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(rand, rand, -rand, -rand);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

int Haken::heightForWidth(int breite) const
{
    if (!m_umbruch)
        return sizeHint().height();
    // One line is as high as without wrapping; more lines add their height.
    const QFontMetrics fm = fontMetrics();
    const int raum = std::max(1, breite - textAnfang() - rand);
    const auto hoeheBei = [&](int b) { return fm.boundingRect(QRect(0, 0, b, 100000), Qt::TextWordWrap, text()).height(); };
    return sizeHint().height() + std::max(0, hoeheBei(raum) - hoeheBei(100000));
}

void Haken::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(rand, rand, -rand, -rand);
    option.text.replace(u'&', QStringLiteral("&&"));
    option.state &= ~QStyle::State_HasFocus; // the ring below shows the focus
    QRect kasten;
    if (m_umbruch) {
        // The box and the first line in the places they have without wrapping, further lines below.
        const int zeile = sizeHint().height() - 2 * rand;
        QStyleOptionButton erste = option;
        erste.rect.setHeight(zeile);
        kasten = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &erste, this);
        QStyleOptionButton box = erste;
        box.rect = kasten;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
        QRect text = style()->subElementRect(QStyle::SE_CheckBoxContents, &erste, this);
        text.setTop(text.top() + (text.height() - fontMetrics().height()) / 2);
        text.setBottom(height() - rand);
        text.setRight(width() - rand);
        style()->drawItemText(&p, text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, option.palette, isEnabled(),
                              this->text(), QPalette::WindowText);
    } else {
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
        kasten = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    }
    if (!zeichnen::zeigtFokus(this))
        return;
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
