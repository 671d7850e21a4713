#pragma once

#include "core/ui/karte.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QString>

#include <optional>

namespace quorvel::kosten {

// The sub-hire card "Zumietung" of the cost page. Stand-in until the sub-hire per article
// position is built: the titled card without content, which reports nothing.
class ZumietungKarte final : public Karte
{
    Q_OBJECT
public:
    ZumietungKarte(const KostenSeite &seite, Melde melde, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

private:
    Melde m_melde;
};

namespace zumietung_karte {

// The text a number field of the cost cards starts with: "" for none, else two decimals in
// German form (1234.5 → "1.234,50").
QString feldZahl(std::optional<double> wert);

// A fingerprint of the sub-hire values of all positions: two pages give the same text exactly
// when their positions agree in order, id, sub-hire quantity, prices, supplier and offer.
QString zumietAbdruck(const KostenSeite &seite);

} // namespace zumietung_karte

} // namespace quorvel::kosten
