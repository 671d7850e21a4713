#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class ApiException;

// The hand-over into the firm's web portal: the server gives a signed-in address of a place in
// the portal ("schaltplan", "schaltplan-plan", "zoll", "projekt"), which the system's browser
// opens. The address is used once: never stored, logged or shown.
namespace portal_oeffnen {

// Answers at once whether the caller dealt with a failed request itself (then the hand-over
// says nothing more).
using BeiFehler = std::function<bool(const ApiException &)>;

inline const QString keineAdresse = QStringLiteral("Der Server hat keine Adresse geliefert. Bitte noch einmal.");
inline const QString browserZu = QStringLiteral("Der Browser liess sich nicht öffnen.");

// Starts a hand-over and forgets it: buttons call this and stay enabled, each click its own
// request. It runs to its end when `kontext` goes away meanwhile, so that a failed request is
// still reported; the browser then stays shut and the hand-over's own messages are left out.
void portalOeffnen(QWidget *kontext, const QString &ziel, std::optional<qint64> id = std::nullopt,
                   BeiFehler beiFehler = {}, ProviderContainer &container = ProviderContainer::aktuell());

// The hand-over itself, to be awaited.
QCoro::Task<> uebergabe(QWidget *kontext, QString ziel, std::optional<qint64> id, BeiFehler beiFehler,
                        ProviderContainer &container);

} // namespace portal_oeffnen

} // namespace quorvel
