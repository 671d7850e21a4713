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

// The tab with which the next article page opens, or none: the releases tab sets "netz" before
// it opens an article; the article page reads it once and clears it after its first frame.
// It lives for the run.
class ArtikelStartReiter final : public Notifier<std::optional<QString>>
{
public:
    std::optional<QString> build(Ref) override { return std::nullopt; }
    void setze(std::optional<QString> reiter) { setState(std::move(reiter)); }
};

extern const NotifierProvider<ArtikelStartReiter> artikelStartReiterProvider;

} // namespace quorvel
