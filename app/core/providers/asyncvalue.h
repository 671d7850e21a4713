#pragma once

#include <QtGlobal>

#include <exception>
#include <stdexcept>
#include <optional>
#include <utility>

namespace quorvel {

namespace detail {
template<class T>
class AsyncKnoten;
} // namespace detail

// The state of an asynchronous provider: loading, data or error. A provider that loads anew
// keeps its previous value (and error) visible, and a failed reload keeps the previous value,
// so that screens never blank out while they refresh.
template<class T>
class AsyncValue
{
public:
    using ValueType = T;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T wert)
    {
        AsyncValue a;
        a.m_wert.emplace(std::move(wert));
        a.m_loading = false;
        return a;
    }
    static AsyncValue error(std::exception_ptr fehler)
    {
        AsyncValue a;
        a.m_fehler = std::move(fehler);
        a.m_loading = false;
        return a;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_wert.has_value(); }
    bool hasError() const { return m_fehler != nullptr; }

    // Precondition: hasValue(). A temporary state (what `read` returns) hands out a copy: a
    // reference into it would dangle once the statement ends.
    const T &value() const & { return *m_wert; }
    T value() && { return std::move(*m_wert); }
    const T *valueOrNull() const & { return m_wert ? &*m_wert : nullptr; }
    // A pointer into a temporary dangles: name the state first (or use hasValue and value).
    const T *valueOrNull() const && = delete;
    std::exception_ptr error() const { return m_fehler; }

    // The value, or the error thrown when there is none yet.
    const T &requireValue() const &
    {
        pruefeWert();
        return *m_wert;
    }
    T requireValue() &&
    {
        pruefeWert();
        return std::move(*m_wert);
    }

    // Which value this is: the container gives every new value a new number and an answer equal
    // to the value before (for types with ==) the number of that one, so that a screen can
    // tell that a tick brought nothing new. 0 for a value made outside a container.
    quint64 stand() const { return m_stand; }

    // The same state while the provider loads anew.
    AsyncValue reloading() const
    {
        AsyncValue a = *this;
        a.m_loading = true;
        return a;
    }

    // A failure that keeps the previous value.
    AsyncValue withError(std::exception_ptr fehler) const
    {
        AsyncValue a;
        a.m_wert = m_wert;
        a.m_stand = m_stand;
        a.m_fehler = std::move(fehler);
        a.m_loading = false;
        return a;
    }

private:
    friend class detail::AsyncKnoten<T>;

    AsyncValue() = default;

    void pruefeWert() const
    {
        if (m_wert)
            return;
        if (m_fehler)
            std::rethrow_exception(m_fehler);
        throw std::logic_error("AsyncValue: noch kein Wert");
    }

    std::optional<T> m_wert;
    std::exception_ptr m_fehler;
    bool m_loading = true;
    quint64 m_stand = 0;
};

template<class W>
inline constexpr bool istAsyncValue = false;
template<class T>
inline constexpr bool istAsyncValue<AsyncValue<T>> = true;

} // namespace quorvel
