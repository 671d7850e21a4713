/*
 * Sets up a line edit once from its parameter struct: font, fixed size, text, alignment, keyboard
 * hint and change callback.
 */
#include "kleinfeld.h"

#include "thema.h"

namespace quorvel {

KleinFeld::KleinFeld(KleinFeldParameter p, QWidget *parent) : QLineEdit(parent)
{
    setProperty("klein", true);
    setFont(thema::schrift(p.schriftgroesse));
    setFixedHeight(int(std::lround(p.hoehe)));
    if (p.breite)
        setFixedWidth(*p.breite);
    setText(p.text);
    setPlaceholderText(p.platzhalter);
    setAlignment(p.rechts ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (p.zahl)
        setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (p.onChanged) {
        // textEdited, unlike textChanged, stays silent on setText(), so filling the field from
        // code does not call back.
        connect(this, &QLineEdit::textEdited, this, [f = std::move(p.onChanged)](const QString &text) { f(text); });
    }
}

} // namespace quorvel
