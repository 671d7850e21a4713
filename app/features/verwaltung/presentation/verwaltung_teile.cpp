/*
 * Puts finished widgets into one container with a wrapping flow layout; the container becomes
 * their parent, so they are deleted together with it.
 */
#include "verwaltung_teile.h"

#include "core/ui/fliesslayout.h"

#include <QWidget>

namespace quorvel::verwaltung_teile {

namespace {

constexpr int zellenAbstand = 6;

} // namespace

QWidget *nebeneinander(const QList<QWidget *> &teile, bool rechts, int abstandUnten)
{
    auto *w = new QWidget;
    auto *fluss = new FliessLayout(zellenAbstand, abstandUnten, w);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setzeRechtsBuendig(rechts);
    for (QWidget *t : teile)
        fluss->addWidget(t);
    return w;
}

} // namespace quorvel::verwaltung_teile
