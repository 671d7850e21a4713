#pragma once

#include <QtGlobal>

namespace quorvel::test {

// The net of one of the demo's documents as the demo starts (the finance area's invoices and the
// change orders' invoices are these documents); 0 for an unknown id.
double demoBelegNettoAmAnfang(qint64 belegId);

} // namespace quorvel::test
