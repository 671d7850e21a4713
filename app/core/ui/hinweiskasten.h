#pragma once

#include "marke.h"

#include <QWidget>

class QLabel;

namespace quorvel {

// A box across the full width with a text at 13 px in the fill and text colour of a badge kind:
// 12 px inside, radius 8, no border, 12 px free below. Quieter than the message box (Meldung).
class Hinweiskasten final : public QWidget
{
    Q_OBJECT
public:
    Hinweiskasten(const QString &text, MarkenArt art, QWidget *parent = nullptr);

    QString text() const;
    MarkenArt art() const { return m_art; }

private:
    QLabel *m_text;
    MarkenArt m_art;
};

} // namespace quorvel
