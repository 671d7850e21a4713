#pragma once

#include "provider.h"

#include <QObject>

namespace quorvel {

namespace detail {
// Holds a subscription for as long as its parent object lives.
class AboHalter final : public QObject
{
public:
    AboHalter(QObject *besitzer, Abo abo) : QObject(besitzer), m_abo(std::move(abo)) {}

private:
    Abo m_abo;
};
} // namespace detail

// Lets a widget (or any QObject) follow a provider: `zeige` is called at once with the
// current value and then with every new one, until `besitzer` is destroyed.
template<class P, class F>
void beobachte(QObject *besitzer, const P &provider, F zeige,
               ProviderContainer &container = ProviderContainer::aktuell())
{
    QPointer<QObject> w(besitzer);
    auto abo = container.listen(
        provider,
        [w, zeige = std::move(zeige)](const auto &wert) {
            if (w)
                zeige(wert);
        },
        true);
    new detail::AboHalter(besitzer, std::move(abo));
}

} // namespace quorvel
