/*
 * A label inside a filled Kasten: the kind passed in picks both fill and text colour once, at
 * construction. The text is kept only in the label, which text() reads back.
 */
#include "hinweiskasten.h"

#include "farben.h"
#include "kasten.h"
#include "schrift.h"
#include "thema.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal hinweisSchrift = 13;
constexpr int hinweisInnen = 12;
constexpr int hinweisUnten = 12;

} // namespace

Hinweiskasten::Hinweiskasten(const QString &text, MarkenArt art, QWidget *parent) : QWidget(parent), m_art(art)
{
    const MarkenFarben farben = markenFarben(art);
    m_text = textLabel(text, TextStil{thema::schrift(hinweisSchrift), farbe::c(farben.text)});
    m_text->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("hinweiskasten-text"));
    auto *layout = new QVBoxLayout(this);
    // This margin belongs to the outer widget, outside the Kasten, so the strip below is not part
    // of the fill.
    layout->setContentsMargins(0, 0, 0, hinweisUnten);
    layout->addWidget(new Kasten({.kind = m_text,
                                  .grund = farben.hintergrund,
                                  .innen = QMargins(hinweisInnen, hinweisInnen, hinweisInnen, hinweisInnen)}));
}

QString Hinweiskasten::text() const
{
    return m_text->text();
}

} // namespace quorvel
