#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/zeitplan/models/aufgabe.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace quorvel {

class Knopf;
class LinienZeile;

// One task of a project. The full row (the task card) shows title and note, what it hangs on,
// the due date and who does it, split into two arrangements at 720 px; the compact row (the
// project's side column) the title over one small line. Editors tick a task off or open it
// again, and remove it from the full row; every change goes to the server at once.
class AufgabeZeile : public QWidget
{
    Q_OBJECT
public:
    AufgabeZeile(qint64 projektId, const Aufgabe &aufgabe, bool kompakt, QWidget *parent = nullptr,
                 ProviderContainer &container = ProviderContainer::aktuell());

    // A newer record of the same task; the busy state stays.
    void zeige(const Aufgabe &aufgabe);
    const Aufgabe &aufgabe() const { return m_aufgabe; }
    bool beschaeftigt() const { return m_beschaeftigt; }

    // The small line of the compact row: due date or "ohne Termin", "überfällig", what it hangs on.
    static QString unterzeile(const Aufgabe &aufgabe);
    // The small line of the narrow full row.
    static QString schmaleZeile(const Aufgabe &aufgabe);

    static constexpr int breitAb = 720;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void baue();
    QWidget *hakenKnopf();
    QWidget *baueKompakt();
    // The rule row of the full form with the tick control and the title column (with `unterTitel`
    // under title and note, when given).
    QHBoxLayout *baueVoll(QWidget *zeile, QLabel *unterTitel);
    QWidget *baueBreit();
    QWidget *baueSchmal();
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _haken();
    QCoro::Task<> _loeschen();

    ProviderContainer &m_container;
    qint64 m_projektId;
    Aufgabe m_aufgabe;
    bool m_kompakt;
    bool m_darf = false;
    bool m_breit = false;
    bool m_beschaeftigt = false;
    QWidget *m_inhalt = nullptr;
    Knopf *m_haken = nullptr;
    Knopf *m_weg = nullptr;
    TaskScope m_scope{QStringLiteral("Aufgabe nicht geändert")};
};

} // namespace quorvel
