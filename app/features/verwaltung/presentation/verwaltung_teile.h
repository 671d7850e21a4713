#pragma once

#include <QList>
#include <QString>

class QWidget;

// The small pieces that the administration's lists share (users, letterheads, templates).
namespace quorvel::verwaltung_teile {

// The pieces of a list cell in a row, 6 px apart, at the left (or the right: a row's buttons);
// what does not fit wraps to a further line `abstandUnten` px below.
QWidget *nebeneinander(const QList<QWidget *> &teile, bool rechts = false, int abstandUnten = 2);

} // namespace quorvel::verwaltung_teile
