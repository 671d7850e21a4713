#pragma once

#include "core/providers/provider.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// What core needs to know of the session, which the session feature keeps: core never
// includes that feature; the feature fills these places when its controller starts.

// The account of the newest sign-in (or restored session): the server and the user's id.
// Nothing before the first one. A sign-out leaves it as it is, so that what waits for the
// same user goes on after the next sign-in; a sign-in as someone else changes it.
struct Konto
{
    QString server;
    qint64 nutzer = 0;

    friend bool operator==(const Konto &, const Konto &) = default;
};

extern const StateProvider<std::optional<Konto>> kontoProvider;

// How an HTTP 401 of the client reaches the session: the session controller registers what
// ends the session; without a registration a 401 changes nothing.
class SitzungsEnde
{
public:
    void setze(std::function<void()> beenden) { m_beenden = std::move(beenden); }
    void loese() { m_beenden = nullptr; }

    // The server refused the token of the current session.
    void melde() const
    {
        if (m_beenden)
            m_beenden();
    }

private:
    std::function<void()> m_beenden;
};

// The one place of the run.
extern const Provider<std::shared_ptr<SitzungsEnde>> sitzungsEndeProvider;

} // namespace quorvel
