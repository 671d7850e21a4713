#pragma once

#include "features/netz/models/netz_anfrage.h"

#include <QWidget>

#include <functional>

namespace quorvel {

// The card of one network sub-hire request ("netz-anfrage"). Stand-in until the network's
// requests are built: a compact card with the request's status label and no actions; `nachAktion`
// (run after a successful network action) and `mitVerweisen` (links to project and offer) are
// kept for the card that replaces it.
class NetzAnfrageKarte final : public QWidget
{
    Q_OBJECT
public:
    NetzAnfrageKarte(const NetzAnfrageZeile &anfrage, std::function<void()> nachAktion, bool mitVerweisen,
                     QWidget *parent = nullptr);

private:
    std::function<void()> m_nachAktion;
    bool m_mitVerweisen;
};

} // namespace quorvel
