#pragma once

#include "core/ui/karte.h"
#include "features/kosten/models/kosten.h"

namespace quorvel::kosten {

// The result card "Ergebnis". Stand-in until the result card is built: the titled card
// without content.
class ErgebnisKarte final : public Karte
{
    Q_OBJECT
public:
    explicit ErgebnisKarte(const Ergebnis &ergebnis, QWidget *parent = nullptr);

    void zeige(const Ergebnis &ergebnis);
};

} // namespace quorvel::kosten
