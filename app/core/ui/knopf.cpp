/*
 * Paints the kit's push button and text button and runs one stored action per click. Both classes
 * treat the action as the switch for being usable: setzeAktion() with an empty function disables
 * the button, with a callable one enables it. They share the helpers that cut a label and centre
 * it with its icon. Knopf also keeps its bare text apart from the shown text with its ending, can
 * take over text and action from a matching twin, and carries a child spinner while loading, which
 * resizing puts back in place.
 */
#include "knopf.h"

#include "farben.h"
#include "ladekreis.h"
#include "thema.h"
#include "zeichnen.h"

#include <QKeyEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int hoeheNormal = 38;
constexpr int hoeheKlein = 32;
constexpr int symbolGroesse = 18;
constexpr int symbolAbstand = 6;

// The label, cut with an ellipsis only when it really does not fit (elidedText cuts a text
// whose fractional width rounds up past the room).
QString beschnitten(const QString &text, const QFontMetrics &fm, int raum)
{
    // The extra pixel absorbs fractional widths: a label of 60.4 px in a 60 px room stays whole,
    // as 60.4 is not above 61.
    if (QFontMetricsF(fm).horizontalAdvance(text) <= raum + 1)
        return text;
    return fm.elidedText(text, Qt::ElideRight, raum);
}

// The room an icon takes before a label.
int symbolRaum(const std::optional<Symbol> &symbol)
{
    return symbol ? symbolGroesse + symbolAbstand : 0;
}

// The label in the middle of `raum`; with an icon, the two stand together in the middle and a
// squeezed label gives way first.
void zeichneBeschriftung(QPainter &p, QRect raum, const QString &text, const std::optional<Symbol> &symbol,
                         const QColor &farbe)
{
    p.setPen(farbe);
    if (!symbol) {
        p.drawText(raum, Qt::AlignCenter | Qt::TextSingleLine, beschnitten(text, p.fontMetrics(), raum.width()));
        return;
    }
    const QString gezeigt = beschnitten(text, p.fontMetrics(), raum.width() - symbolRaum(symbol));
    const int gruppe = symbolRaum(symbol) + p.fontMetrics().horizontalAdvance(gezeigt);
    // In a room of 100 px, a 40 px label with an icon makes a group of 24 + 40 = 64 px, so the
    // icon starts 18 px in and the label 42 px in. A group wider than the room starts at its left
    // edge.
    const int links = raum.left() + std::max(0, (raum.width() - gruppe) / 2);
    // QRect::center() rounds down for even heights, hence the + 1: at 38 px it gives 18, so the
    // icon spans 10 to 28 with 10 px free above and below.
    zeichneSymbol(p, *symbol, QRectF(links, raum.center().y() + 1 - symbolGroesse / 2.0, symbolGroesse, symbolGroesse),
                  farbe);
    raum.setLeft(links + symbolRaum(symbol));
    p.setPen(farbe);
    p.drawText(raum, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, gezeigt);
}
} // namespace

QString endeText(KnopfEnde ende)
{
    switch (ende) {
    case KnopfEnde::ohne:
        return {};
    case KnopfEnde::dialog:
        return QStringLiteral(" …");
    case KnopfEnde::weiter:
        return QStringLiteral(" ›");
    }
    // Reached only for a value outside the enumerators; it adds no ending.
    return {};
}

KnopfFarben knopfFarben(KnopfArt art)
{
    switch (art) {
    case KnopfArt::standard:
        return {farbe::flaeche, farbe::text, farbe::rand, farbe::hoverKnopf, farbe::rand};
    case KnopfArt::primaer:
        return {farbe::primaer, farbe::aufPrimaer, farbe::primaer, farbe::aufPrimaerContainer,
                farbe::aufPrimaerContainer};
    case KnopfArt::gefahr:
        return {farbe::flaeche, farbe::fehler, farbe::gefahrRand, farbe::fehlerContainer, farbe::gefahrRand};
    case KnopfArt::gefahrGefuellt:
        return {farbe::fehler, farbe::aufFehler, farbe::fehler, farbe::fehler, farbe::fehler};
    case KnopfArt::tonal:
        return {farbe::primaerContainer, farbe::aufPrimaerContainer, farbe::randInfo, farbe::randInfo, farbe::randInfo};
    }
    // A value outside the enumerators gets the standard colours.
    return knopfFarben(KnopfArt::standard);
}

Knopf::Knopf(KnopfParameter parameter, QWidget *parent)
    : QAbstractButton(parent),
      m_text(std::move(parameter.text)),
      m_art(parameter.art),
      m_ende(parameter.ende),
      m_klein(parameter.klein),
      m_symbol(parameter.symbol),
      m_farben(knopfFarben(parameter.art))
{
    // Makes Qt send the hover events on which event() repaints the button.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setFont(thema::schrift(m_klein ? 13 : 14, 500));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The base class holds the text with its ending, which is what gets measured and painted;
    // m_text stays bare so that a text taken from a twin does not gain the ending twice.
    QAbstractButton::setText(m_text + endeText(m_ende));
    if (!parameter.tooltip.isEmpty())
        setToolTip(parameter.tooltip);
    // The action is looked up at each click, so setzeAktion() can swap it without connecting
    // again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed) {
            auto aktion = m_onPressed; // the action may replace or destroy the button
            aktion();
        }
    });
    setzeAktion(std::move(parameter.onPressed));
}

bool Knopf::passtZu(const QWidget *zwilling) const
{
    // Subclasses are refused because they may hold state that uebernimm() does not carry over.
    // Only this side is tested: the cast below requires the caller to pass a Knopf.
    if (typeid(*this) != typeid(Knopf))
        return false;
    const auto *z = static_cast<const Knopf *>(zwilling);
    const auto farbenGleich = [](const KnopfFarben &a, const KnopfFarben &b) {
        return a.hintergrund == b.hintergrund && a.text == b.text && a.rand == b.rand
               && a.hintergrundHover == b.hintergrundHover && a.randHover == b.randHover;
    };
    // Text and action are left out of the comparison because uebernimm() transfers them. A button
    // that is loading or held down does not match, so it is not altered in the middle of either.
    return z->m_art == m_art && z->m_ende == m_ende && z->m_klein == m_klein && z->m_symbol == m_symbol
           && farbenGleich(z->m_farben, m_farben) && m_ladestelle == Ladestelle::keine
           && z->m_ladestelle == Ladestelle::keine && !isDown();
}

void Knopf::uebernimm(QWidget *zwilling)
{
    auto *z = static_cast<Knopf *>(zwilling);
    if (z->m_text != m_text)
        setzeText(z->m_text);
    // Also takes over whether the button is enabled, since that follows from the action.
    setzeAktion(z->m_onPressed);
}

void Knopf::setzeText(const QString &text)
{
    m_text = text;
    QAbstractButton::setText(m_text + endeText(m_ende));
    // The size hint depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void Knopf::setzeAktion(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    // A button without an action is greyed out and takes no clicks; there is no separate flag to
    // keep in step.
    const bool aktiv = bool(m_onPressed);
    setEnabled(aktiv);
    setCursor(aktiv ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Knopf::setzeFarben(const KnopfFarben &farben)
{
    m_farben = farben;
    update();
}

void Knopf::setzeLaedt(Ladestelle stelle)
{
    if (stelle == m_ladestelle)
        return;
    m_ladestelle = stelle;
    // The spinner's size depends on where it stands (20 px in place of the label, 16 px at the
    // left), so each change of place builds a new one.
    delete m_ladekreis;
    m_ladekreis = nullptr;
    if (stelle != Ladestelle::keine) {
        m_ladekreis = new Ladekreis(stelle == Ladestelle::stattText ? 20 : 16, this);
        m_ladekreis->setObjectName(QStringLiteral("knopf-ladekreis"));
        m_ladekreis->setzeFarben(farbe::c(m_farben.text), Qt::transparent);
        m_ladekreis->setzeStrich(2);
        // Lets clicks on the spinner reach the button beneath it.
        m_ladekreis->setAttribute(Qt::WA_TransparentForMouseEvents);
        platziereLadekreis();
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_ladekreis->show();
    }
    update();
}

void Knopf::platziereLadekreis()
{
    if (!m_ladekreis)
        return;
    const QSize g = m_ladekreis->size();
    const int y = (height() - g.height()) / 2;
    // At the left it starts at the normal padding of 15 px; otherwise it is centred, so 20 px in a
    // 100 px button start at 40.
    const int x = m_ladestelle == Ladestelle::links ? 15 : (width() - g.width()) / 2;
    m_ladekreis->move(x, y);
}

void Knopf::resizeEvent(QResizeEvent *e)
{
    QAbstractButton::resizeEvent(e);
    platziereLadekreis();
}

QSize Knopf::sizeHint() const
{
    const int innen = m_klein ? 10 : 15;
    // Padding on both sides plus 1 px of border each: a 100 px label without icon gives 100 + 30 +
    // 2 = 132 px, or 122 px in the small size.
    const int breite = fontMetrics().horizontalAdvance(text()) + symbolRaum(m_symbol) + 2 * innen + 2;
    return {breite, m_klein ? hoeheKlein : hoeheNormal};
}

QSize Knopf::minimumSizeHint() const
{
    const int innen = m_klein ? 10 : 15;
    // Leaves room for icon and ellipsis. The cap by sizeHint() matters for labels narrower than
    // the ellipsis, whose minimum would otherwise exceed their preferred width.
    const int breite = std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * innen + 2
                                                        + symbolRaum(m_symbol));
    return {breite, m_klein ? hoeheKlein : hoeheNormal};
}

void Knopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool aktiv = isEnabled();
    // Set before anything is drawn, so ground, border and label all fade alike.
    if (!aktiv)
        p.setOpacity(0.5);
    const bool hover = aktiv && underMouse();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(farbe::c(hover ? m_farben.randHover : m_farben.rand), 1));
    p.setBrush(farbe::c(hover ? m_farben.hintergrundHover : m_farben.hintergrund));
    p.drawRoundedRect(r, thema::radius, thema::radius);
    if (zeichnen::zeigtFokus(this)) {
        // Equal ground and border mark a filled button, as in the primaer and gefahrGefuellt
        // kinds. Its focus ring is drawn further inside and in the colour meant for use on
        // primary, because a primary ring would vanish on a primary ground.
        const bool gefuellt = m_farben.hintergrund == m_farben.rand;
        p.setPen(QPen(farbe::c(gefuellt ? farbe::aufPrimaer : farbe::primaer), gefuellt ? 1.5 : 2));
        p.setBrush(Qt::NoBrush);
        const qreal einzug = gefuellt ? 2.5 : 1;
        p.drawRoundedRect(QRectF(rect()).adjusted(einzug, einzug, -einzug, -einzug), thema::radius - 1,
                          thema::radius - 1);
    }
    const int innen = m_klein ? 10 : 15;
    QRect textRaum = rect().adjusted(innen, 0, -innen, 0);
    // A label that is wider than the room inside the padding but fits the button (a "×" in a
    // small square one) takes the padding rather than lose its edges.
    if (!m_symbol && fontMetrics().horizontalAdvance(text()) > textRaum.width())
        textRaum = rect().adjusted(2, 0, -2, 0);
    // The spinner takes the label's place; sizeHint() still measures the text, so the button keeps
    // its width while loading.
    if (m_ladestelle == Ladestelle::stattText)
        return;
    p.setFont(font());
    zeichneBeschriftung(p, textRaum, text(), m_symbol, farbe::c(m_farben.text));
}

void Knopf::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // click() emits clicked, so the key takes the same route to the action as the mouse.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

bool Knopf::event(QEvent *e)
{
    if (zeichnen::ohneStilPoliert(this, e))
        return true;
    // paintEvent() picks the hover colours from underMouse(), so both changes need a repaint.
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(e);
}

TextKnopf::TextKnopf(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_farbe(farbe::primaer)
{
    setText(text);
    setFont(thema::schrift(14, 500));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed) {
            // Works on a copy because the action may call setzeAktion() or destroy the button
            // while it runs.
            auto aktion = m_onPressed;
            aktion();
        }
    });
    setzeAktion(std::move(onPressed));
}

void TextKnopf::setzeAktion(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(bool(m_onPressed));
    setCursor(m_onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TextKnopf::setzeSymbol(Symbol symbol)
{
    m_symbol = symbol;
    // An icon adds 24 px to the size hint, so the layout must measure again.
    updateGeometry();
    update();
}

void TextKnopf::setzeFarbe(QRgb farbe)
{
    m_farbe = farbe;
    update();
}

QSize TextKnopf::sizeHint() const
{
    // The 16 px are the 8 px that painting keeps free on each side, with 2 px to spare: a 50 px
    // label with an icon asks for 92 px. The height is at least that of a normal Knopf, so both
    // align in a row.
    return {fontMetrics().horizontalAdvance(text()) + symbolRaum(m_symbol) + 16 + 2,
            std::max(fontMetrics().height() + 8, hoeheNormal)};
}

void TextKnopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    if (zeichnen::zeigtFokus(this)) {
        // Without a ground of its own, the button can draw the ring in its label's colour, which
        // follows setzeFarbe().
        p.setPen(QPen(farbe::c(m_farbe), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), thema::radius, thema::radius);
    }
    p.setFont(font());
    zeichneBeschriftung(p, rect().adjusted(8, 0, -8, 0), text(), m_symbol, farbe::c(m_farbe));
}

void TextKnopf::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

} // namespace quorvel
