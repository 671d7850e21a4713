/*
 * Two word-wrapping labels, each set up completely in its constructor and differing in type style,
 * alignment and margins.
 */
#include "hinweis.h"

#include "farben.h"
#include "schrift.h"
#include "thema.h"

namespace quorvel {

Hinweis::Hinweis(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Set before the text, so that markup in it is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
    Schrift::klein().wendeAn(this);
    setContentsMargins(0, 0, 0, 12);
}

LeerHinweis::LeerHinweis(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setText(text);
    TextStil{thema::schrift(13.5), farbe::c(farbe::textSekundaer)}.wendeAn(this);
    setContentsMargins(18, 34, 18, 34);
}

} // namespace quorvel
