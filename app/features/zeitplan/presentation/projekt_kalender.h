#pragma once

#include "core/providers/provider.h"

#include <QWidget>

#include <functional>

namespace quorvel {

class KalenderDiagramm;
struct Kalender;
template<class T>
class AsyncView;

// The calendar bar chart of a project: in full (`voll`) the overview over the detail grid of
// equipment and crew, at the end of the schedule tab; otherwise the collapsible strip above the
// project's positions, whose click on a phase or a milestone calls `onPhaseTap`. A reload keeps
// the last calendar on screen and hands the new one to the chart in place.
class ProjektKalender : public QWidget
{
    Q_OBJECT
public:
    ProjektKalender(qint64 projektId, bool voll, std::function<void()> onPhaseTap, QWidget *parent = nullptr,
                    ProviderContainer &container = ProviderContainer::aktuell());

    qint64 projektId() const { return m_projektId; }
    bool voll() const { return m_voll; }
    // The chart, once the calendar is there.
    KalenderDiagramm *diagramm() const;

private:
    qint64 m_projektId;
    bool m_voll;
    AsyncView<Kalender> *m_ansicht;
};

} // namespace quorvel
