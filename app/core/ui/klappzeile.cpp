/*
 * Builds a collapsible row from a painted, checkable title button above a body widget. The
 * button's checked state is the only record of whether the row is open: clicks, keys and
 * setzeOffen() change it, and its toggled signal shows or hides the body. A new button is
 * unchecked and has not signalled anything yet, so the constructor hides the body itself.
 */
#include "klappzeile.h"

#include "farben.h"
#include "symbol.h"
#include "thema.h"
#include "zeichnen.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kopfHoehe = 36;
constexpr int pfeilGroesse = 16;
constexpr int pfeilAbstand = 8;
} // namespace

// The title of a Klappzeile: a chevron and the title on one line, cut with an ellipsis. A
// checkable button: checked while the row is open.
class KlappKopf final : public QAbstractButton
{
public:
    explicit KlappKopf(const QString &titel)
    {
        setText(titel);
        setAccessibleName(titel);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setFont(thema::schrift(14, 500));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The 12 px cover the 4 px that painting keeps free on each side and 4 px to spare: a 100
        // px title asks for 136 px and is painted in 136 - 28 - 4 = 104 px.
        return {pfeilGroesse + pfeilAbstand + fontMetrics().horizontalAdvance(text()) + 12, kopfHoehe};
    }
    // At these 32 px no room is left for the title (32 - 28 - 4 = 0), so a layout may squeeze it
    // away entirely while the chevron still fits.
    QSize minimumSizeHint() const override { return {pfeilGroesse + pfeilAbstand + 8, kopfHoehe}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(farbe::c(farbe::hoverZeile));
            p.drawRoundedRect(rect(), 6, 6);
        }
        if (zeichnen::zeigtFokus(this)) {
            p.setPen(QPen(farbe::c(farbe::primaer), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
        const QRectF pfeil(4, (height() - pfeilGroesse) / 2.0, pfeilGroesse, pfeilGroesse);
        zeichneSymbol(p, isChecked() ? Symbol::unten : Symbol::rechts, pfeil, farbe::c(farbe::textSekundaer));
        p.setPen(farbe::c(farbe::text));
        const int links = 4 + pfeilGroesse + pfeilAbstand;
        const QRect raum = rect().adjusted(links, 0, -4, 0);
        p.drawText(raum, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, raum.width()));
    }

    bool event(QEvent *e) override
    {
        // paintEvent() reads underMouse(), so entering and leaving must each trigger a repaint or
        // the hover ground would lag behind.
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QAbstractButton::event(e);
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // Space is the button's own key; Enter does the same here.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }
};

Klappzeile::Klappzeile(const QString &titel, QWidget *koerper, QWidget *parent) : QWidget(parent), m_koerper(koerper)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    m_kopf = new KlappKopf(titel);
    connect(m_kopf, &QAbstractButton::toggled, this, [this](bool offen) { m_koerper->setVisible(offen); });
    spalte->addWidget(m_kopf);
    // The left margin of 28 px (4 + 16 + 8) is where the title's text starts, so the body lines up
    // under the text and not under the chevron.
    m_koerper->setContentsMargins(4 + pfeilGroesse + pfeilAbstand, 2, 0, 8);
    spalte->addWidget(m_koerper);
    m_koerper->hide();
}

bool Klappzeile::offen() const
{
    return m_kopf->isChecked();
}

QWidget *Klappzeile::kopf() const
{
    return m_kopf;
}

void Klappzeile::setzeOffen(bool offen)
{
    // Goes through the button so that chevron and body change together; setting the state it
    // already has emits no toggled and changes nothing.
    m_kopf->setChecked(offen);
}

} // namespace quorvel
