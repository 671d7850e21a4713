#pragma once

#include "core/providers/provider.h"
#include "features/uebersicht/models/auswertung.h"

#include <QWidget>

namespace quorvel {

// How the evaluation shows its amounts and months (for the page and its tests).
namespace auswertung_text {
// "Juli" for "2025-07"; any key that is no month stays as it is.
QString monat(const QString &schluessel);
// "1.234,50 €"; "–" for nothing.
QString betrag(double wert);
// "− 1.200,00 €" (U+2212) above 0, else "–" (U+2013).
QString abzug(double wert);
// "38,0 %", or "–" without a value.
QString prozent(std::optional<double> wert);
} // namespace auswertung_text

// The evaluation of a year: the header with the year and the toggle, the tables by month and by
// project and the year card; from 1000 px the year card stands beside the tables.
class AuswertungInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit AuswertungInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
