#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace quorvel {

class ProviderContainer;

// How a lower feature lets higher ones reload what its change made stale without including
// them: the higher feature registers what to reload when the program starts (a constant
// initialised by `dazu` in its providers' file), the lower one calls `melde` after a change.
template<class... Werte>
class Folgen
{
public:
    using Folge = std::function<void(ProviderContainer &, Werte...)>;

    // True, so that a registration can initialise a constant.
    bool dazu(Folge folge)
    {
        m_folgen.push_back(std::move(folge));
        return true;
    }

    void melde(ProviderContainer &container, Werte... werte) const
    {
        for (const auto &folge : m_folgen)
            folge(container, werte...);
    }

private:
    std::vector<Folge> m_folgen;
};

} // namespace quorvel
