#pragma once

#include "klickflaeche.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>

namespace quorvel {

// One entry of a menu: `wert` is what the choice reports (and the entry's object name); an
// entry without text is a divider. A dangerous entry ("Entfernen …") shows in red; a menu has
// at most one.
struct MenueEintrag
{
    QString wert = {};
    QString text = {};
    bool aktiv = true;
    bool gefahr = false;

    static MenueEintrag trenner() { return {}; }
};

// A button that opens a menu below it, in one of two looks: a text button ("Mehr ▾": 32 px
// high, white with a border) or a 26 × 26 icon button with three dots (the menu of a table row).
// The entries are asked for each time the menu opens, so that they follow the data; a choice
// reports the entry's value. The button reads as expanded while its menu is open.
class MenueKnopf : public Klickflaeche
{
    Q_OBJECT
public:
    enum class Art { text, punkte };

    MenueKnopf(Art art, const QString &text, std::function<QList<MenueEintrag>()> eintraege,
               std::function<void(const QString &)> onWahl, QWidget *parent = nullptr);

    // The tooltip, which assistive technology reads as the button's name too.
    void setzeHinweis(const QString &hinweis);
    // The menu while it is open, else nullptr.
    QMenu *menue() const { return m_menue; }
    // Opens the menu below the button.
    void oeffne();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Art m_art;
    QString m_text;
    std::function<QList<MenueEintrag>()> m_eintraege;
    std::function<void(const QString &)> m_onWahl;
    QPointer<QMenu> m_menue;
};

} // namespace quorvel
