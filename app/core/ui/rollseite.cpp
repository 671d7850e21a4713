/*
 * Configures a QScrollArea so that its content is resized with the view and only a vertical bar
 * can appear; without content it starts empty.
 */
#include "rollseite.h"

namespace quorvel {

RollSeite::RollSeite(QWidget *inhalt, QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    if (inhalt)
        setWidget(inhalt);
}

} // namespace quorvel
