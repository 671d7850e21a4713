#pragma once

#include "core/providers/provider.h"

#include <QString>

#include <optional>

namespace quorvel {

// A page title that a page sets in place of its target's title in the top bar (a page that
// knows a better name once its data has loaded). Every navigation clears it.
class SeitenTitel final : public Notifier<std::optional<QString>>
{
public:
    std::optional<QString> build(Ref ref) override;

    void setze(std::optional<QString> titel) { setState(std::move(titel)); }
};

// Lives for the whole run.
extern const NotifierProvider<SeitenTitel> seitenTitelProvider;

} // namespace quorvel
