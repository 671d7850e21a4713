#pragma once

#include "core/ui/marke.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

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

// The title row of an administration list: the title in the large style, the page's filled
// button (when given) at the right; 20 px room at the sides and 16 px above, none below.
QWidget *seitenkopf(const QString &titel, QWidget *knopf = nullptr);

// The pieces of a list cell in a row, 6 px apart, at the left (or the right: a row's buttons);
// what does not fit wraps to a further line `abstandUnten` px below.
QWidget *nebeneinander(const QList<QWidget *> &teile, bool rechts = false, int abstandUnten = 2);

} // namespace quorvel::verwaltung_teile
