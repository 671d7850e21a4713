#pragma once

class QScrollArea;

namespace quorvel {

// Lets a plain mouse wheel scroll a row sideways: for strips that scroll horizontally only
// and show no scroll bar (tab bars).
void rolleQuer(QScrollArea *bereich);

} // namespace quorvel
