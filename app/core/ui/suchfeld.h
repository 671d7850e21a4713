#pragma once

#include "feld.h"

#include <functional>
#include <memory>

namespace quorvel {

class Wecker;

// A search field that waits: every edit starts its wait anew, and once the user paused for
// `warteMs` (on the clock of the run) it hands over the text without blanks at either end. A
// wait still running when the field goes is dropped.
class SuchFeld : public Feld
{
    Q_OBJECT
public:
    static constexpr int standardWarteMs = 350;

    SuchFeld(FeldParameter parameter, std::function<void(const QString &)> onSuche, int warteMs = standardWarteMs,
             QWidget *parent = nullptr);
    ~SuchFeld() override;

    bool wartet() const { return bool(m_wecker); }

private:
    std::function<void(const QString &)> m_onSuche;
    int m_warteMs;
    std::unique_ptr<Wecker> m_wecker;
};

} // namespace quorvel
