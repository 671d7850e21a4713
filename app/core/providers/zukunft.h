#pragma once

#include "provider.h"

#include <QCoro/QCoroTask>

namespace quorvel {

// Waits for the value of an asynchronous provider from outside any provider (a routine that
// opens a page once its data is there): the value when it is there and not being computed anew,
// otherwise the result of the computation under way; its error when that fails. The provider is
// kept alive while the wait lasts.
//
//     const ProjektDetail detail = co_await zukunft(container, projektDetailProvider(12));
template<class P>
QCoro::Task<typename P::Wert::ValueType> zukunft(ProviderContainer &container, P provider)
{
    using T = typename P::Wert::ValueType;
    const Abo halter = container.listen(provider, [](const typename P::Wert &) {});
    const auto quelle = provider.quelle();
    T wert = co_await detail::warteAufKnoten<T>(container, quelle.fabrik, quelle.schluessel);
    co_return wert;
}

} // namespace quorvel
