#pragma once

#include <QWidget>

#include <functional>

namespace quorvel {

// The calendar bar chart of a project; without the full view, the collapsible strip above the
// project's positions, whose click on a phase calls `beiPhase`. The schedule is not built yet:
// the strip shows nothing and takes no space.
class ProjektKalender : public QWidget
{
    Q_OBJECT
public:
    ProjektKalender(qint64 projektId, bool voll, std::function<void()> beiPhase, QWidget *parent = nullptr);

    qint64 projektId() const { return m_projektId; }
    bool voll() const { return m_voll; }

private:
    qint64 m_projektId;
    bool m_voll;
    std::function<void()> m_beiPhase;
};

} // namespace quorvel
