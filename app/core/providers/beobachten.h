#pragma once

#include "provider.h"

#include <QObject>
#include <QPointer>

#include <concepts>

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

template<class P, class F>
void beobachteMit(QObject *besitzer, const P &provider, F zeige, Fehlerrueckruf beiFehler, ProviderContainer &container)
{
    QPointer<QObject> w(besitzer);
    Fehlerrueckruf fehler;
    if (beiFehler) {
        fehler = [w, beiFehler = std::move(beiFehler)](std::exception_ptr e) {
            if (w)
                beiFehler(std::move(e));
        };
    }
    auto abo = container.listen(
        provider,
        [w, zeige = std::move(zeige)](const auto &wert) {
            if (w)
                zeige(wert);
        },
        true, std::move(fehler));
    new AboHalter(besitzer, std::move(abo));
}

} // namespace detail

// Lets a widget (or any QObject) follow a provider: `zeige` is called at once with the
// current value and then with every new one, until `besitzer` is destroyed. When a synchronous
// provider fails, `beiFehler` is called with its error (without one, the failure goes to the
// log and the widget keeps what it shows).
template<class P, class F, class G>
    requires std::invocable<G &, std::exception_ptr>
void beobachte(QObject *besitzer, const P &provider, F zeige, G beiFehler,
               ProviderContainer &container = ProviderContainer::aktuell())
{
    detail::beobachteMit(besitzer, provider, std::move(zeige), Fehlerrueckruf(std::move(beiFehler)), container);
}

template<class P, class F>
void beobachte(QObject *besitzer, const P &provider, F zeige,
               ProviderContainer &container = ProviderContainer::aktuell())
{
    detail::beobachteMit(besitzer, provider, std::move(zeige), {}, container);
}

} // namespace quorvel
