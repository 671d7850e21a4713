#pragma once

#include "core/ui/marke.h"

#include <QColor>
#include <QString>

#include <optional>

// The small pieces that the administration's lists share (customers, users, letterheads,
// templates).
namespace quorvel::verwaltung_teile {

// The administration's badge: a short grey text at 11.5 px on a rounded ground of the given colour,
// or of the theme's highest surface container without one. It is as wide as its text and has no
// border; separate from the badges of the catalogue and the cost pages.
class Marke : public FlaechenMarke
{
    Q_OBJECT
public:
    explicit Marke(const QString &text, std::optional<QColor> grund = std::nullopt, QWidget *parent = nullptr);
};

} // namespace quorvel::verwaltung_teile
