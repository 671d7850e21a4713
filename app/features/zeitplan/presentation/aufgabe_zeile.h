#pragma once

#include "features/zeitplan/models/aufgabe.h"

#include <QWidget>

namespace quorvel {

// One task of a project. For now only the compact row, read-only: the title and under it the
// due date (or "ohne Termin"), "überfällig" and what the task hangs on, in the error colour
// when it is overdue. Ticking a task off belongs to the schedule, which is not built yet.
class AufgabeZeile : public QWidget
{
    Q_OBJECT
public:
    AufgabeZeile(qint64 projektId, const Aufgabe &aufgabe, bool kompakt, QWidget *parent = nullptr);

    // The small line under the title.
    static QString unterzeile(const Aufgabe &aufgabe);
};

} // namespace quorvel
