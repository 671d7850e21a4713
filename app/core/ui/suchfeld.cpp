/*
 * Restarts a timer on each text change and passes the trimmed text to the callback when it runs
 * out.
 */
#include "suchfeld.h"

#include "core/async/uhr.h"

namespace quorvel {

SuchFeld::SuchFeld(FeldParameter parameter, std::function<void(const QString &)> onSuche, int warteMs, QWidget *parent)
    : Feld(std::move(parameter), parent), m_onSuche(std::move(onSuche)), m_warteMs(warteMs)
{
    connect(this, &Feld::textGeaendert, this, [this] {
        m_wecker = Uhr::aktuell().wecke(m_warteMs, [this] {
            m_wecker.reset();
            if (m_onSuche) {
                // A copy, so that the callback stays alive even if it destroys this field.
                auto aktion = m_onSuche;
                aktion(text().trimmed());
            }
        });
    });
}

SuchFeld::~SuchFeld() = default;

} // namespace quorvel
