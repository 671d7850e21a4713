#pragma once

#include "core/providers/provider.h"

#include <QString>

#include <optional>

namespace quorvel {

// The tab with which the next article page opens, or none: the network's releases page sets
// "netz" before it opens an article; the article page reads it once and clears it after its
// first frame. It lives for the run.
//
// Stand-in until the partner network is built, which owns this holder and sets it.
class ArtikelStartReiter final : public Notifier<std::optional<QString>>
{
public:
    std::optional<QString> build(Ref) override { return std::nullopt; }
    void setze(std::optional<QString> reiter) { setState(std::move(reiter)); }
};

extern const NotifierProvider<ArtikelStartReiter> artikelStartReiterProvider;

} // namespace quorvel
