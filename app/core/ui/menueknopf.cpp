/*
 * Draws a button, as a text or as a symbol, that opens a popup menu. The entries are fetched from
 * the callback at each opening, so the menu reflects that moment, and each menu is discarded after
 * it hides. A choice is reported through m_onWahl by the entry's wert, not by its label.
 */
#include "menueknopf.h"

#include "farben.h"
#include "symbol.h"
#include "thema.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace quorvel {

namespace {

constexpr int textHoehe = 32;
constexpr int textRand = 12;
constexpr qreal textGroesse = 12.5;
constexpr int punkteSeite = 26;
constexpr int punkteSymbol = 16;
constexpr qreal radius = 6;

} // namespace

MenueKnopf::MenueKnopf(Art art, const QString &text, std::function<QList<MenueEintrag>()> eintraege,
                       std::function<void(const QString &)> onWahl, QWidget *parent)
    : Klickflaeche({}, QAccessible::ButtonMenu, parent),
      m_art(art),
      m_text(text),
      m_eintraege(std::move(eintraege)),
      m_onWahl(std::move(onWahl))
{
    // Set here and not passed to the base class, which is constructed with an empty action,
    // because the action calls back into this object.
    setzeAktion([this] { oeffne(); });
    setzeFokusRadius(radius);
    setzeAufgeklappt(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_art == Art::text)
        setFont(thema::schrift(textGroesse));
    // The text also serves as tooltip and accessible name, the only places where the symbol form
    // tells it.
    setzeHinweis(text);
}

void MenueKnopf::setzeHinweis(const QString &hinweis)
{
    setToolTip(hinweis);
    setAccessibleName(hinweis);
}

void MenueKnopf::oeffne()
{
    // A further call while the menu is open must not build a second one.
    if (m_menue && m_menue->isVisible())
        return;
    auto *menue = new QMenu(this);
    for (const MenueEintrag &e : m_eintraege()) {
        // An entry without text stands for a separator; its other fields are ignored.
        if (e.text.isEmpty()) {
            menue->addSeparator();
            continue;
        }
        // An entry's text may come from the server: "&" is a character there, no shortcut mark.
        QAction *aktion = menue->addAction(QString(e.text).replace(u'&', QStringLiteral("&&")));
        aktion->setObjectName(e.wert);
        aktion->setEnabled(e.aktiv);
        // The theme draws a menu's default entry in red: the one destructive entry of a menu.
        if (e.gefahr)
            menue->setDefaultAction(aktion);
        // Copied, because the list returned by m_eintraege() is gone after the loop, long before
        // an entry is chosen.
        const QString wert = e.wert;
        const QPointer<MenueKnopf> selbst(this);
        connect(aktion, &QAction::triggered, this, [selbst, wert] {
            if (selbst && selbst->m_onWahl)
                selbst->m_onWahl(wert);
        });
    }
    // A chosen entry runs after the menu hid; the menu goes once that is done.
    connect(menue, &QMenu::aboutToHide, this, [this, menue] {
        setzeAufgeklappt(false);
        menue->deleteLater();
    });
    // popup() returns at once, so the menu has to outlive this call; it is a child of the button
    // until aboutToHide schedules its deletion.
    m_menue = menue;
    setzeAufgeklappt(true);
    menue->popup(mapToGlobal(QPoint(0, height() + 2)));
}

QSize MenueKnopf::sizeHint() const
{
    if (m_art == Art::punkte)
        return {punkteSeite, punkteSeite};
    // A text 40 px wide gives 40 + 2 * 12 = 64 px; the height is fixed.
    return {QFontMetrics(font()).horizontalAdvance(m_text) + 2 * textRand, textHoehe};
}

void MenueKnopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_art == Art::punkte) {
        malHoverGrund(p, farbe::hoverKnopf);
        // Centres the symbol: at 26 px, (26 - 16) / 2 leaves 5 px on each side.
        const QRectF feld((width() - punkteSymbol) / 2.0, (height() - punkteSymbol) / 2.0, punkteSymbol, punkteSymbol);
        zeichneSymbol(p, Symbol::punkte, feld, farbe::c(farbe::textSekundaer));
        return;
    }
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.setBrush(farbe::c(hervorgehoben() ? farbe::hoverKnopf : farbe::flaeche));
    // The half pixel keeps the 1 px border inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(farbe::c(farbe::textSekundaer));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace quorvel
