#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace quorvel {

// A pending timer of an Uhr. Destroying it stops the timer; the callback never runs afterwards.
class Wecker
{
public:
    virtual ~Wecker() = default;
};

// The one source of time for everything that waits: retries, ticks, debounces, time-outs.
// The app runs on the system clock; tests install a clock they advance by hand, so that
// nothing sleeps.
class Uhr
{
public:
    virtual ~Uhr() = default;

    virtual QDateTime jetzt() const = 0;
    // Today where the user is: the local calendar day of `jetzt()`, which in the evening or just
    // after midnight is not the day of the UTC time.
    QDate heute() const { return jetzt().toLocalTime().date(); }

    // Calls `aktion` on the event loop after `ms` milliseconds, or every `ms` milliseconds
    // when `wiederholen` is set, until the returned Wecker is destroyed.
    [[nodiscard]] virtual std::unique_ptr<Wecker> wecke(qint64 ms, std::function<void()> aktion,
                                                        bool wiederholen = false) = 0;

    // The clock in use; the system clock unless a test installed another.
    static Uhr &aktuell();
    static void setzeAktuell(Uhr *uhr); // nullptr restores the system clock
};

class SystemUhr final : public Uhr
{
public:
    QDateTime jetzt() const override;
    std::unique_ptr<Wecker> wecke(qint64 ms, std::function<void()> aktion, bool wiederholen) override;
};

} // namespace quorvel
