#include "netz_providers.h"

namespace quorvel {

const NotifierProvider<ArtikelStartReiter> artikelStartReiterProvider{QStringLiteral("artikelStartReiter")};

} // namespace quorvel
