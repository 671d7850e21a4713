#pragma once

#include "core/providers/provider.h"
#include "features/netz/data/netz_freigaben_repository.h"

#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

extern const Provider<std::shared_ptr<NetzFreigabenRepository>> netzFreigabenRepositoryProvider;

// The pages of the firm's released articles by page number; none when the server knows no
// releases. Writers invalidate the whole family after a change.
extern const FutureProviderFamily<std::optional<FreigabenUebersicht>, qint64> netzFreigabenProvider;

} // namespace quorvel
