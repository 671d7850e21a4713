#pragma once

#include "core/ui/karte.h"
#include "features/kosten/models/kosten.h"

class QVBoxLayout;

namespace quorvel::kosten {

// The result card "Ergebnis" ("karte-ergebnis"), as the server calculated it: revenue, the
// costs of every kind that has any, the total costs, the contribution margin (red below 0)
// with its share of the revenue, and what the figures leave out. Each line is a label at the
// left and an amount at the right ("ergebnis-<line>" and "ergebnis-<line>-betrag"; the kinds as
// "ergebnis-art-<kind>").
class ErgebnisKarte final : public Karte
{
    Q_OBJECT
public:
    explicit ErgebnisKarte(const Ergebnis &ergebnis, QWidget *parent = nullptr);

    void zeige(const Ergebnis &ergebnis);

private:
    QVBoxLayout *m_zeilen;
};

} // namespace quorvel::kosten
