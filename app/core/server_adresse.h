#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Server addresses are kept, compared and used in one canonical form: "https://", the host in
// lower case, ":" and the port unless it is 443, nothing else.

// The canonical address for what the user typed, or nothing when it is not acceptable. A bare
// name without point or colon becomes a sub-domain of the product's domain; only https is
// accepted; path, query and fragment are dropped.
std::optional<QString> normalisiereServer(const QString &eingabe);

// The host of an address; the text itself when it does not read as an address at all; "" for
// a text without scheme.
QString serverName(const QString &adresse);

// The address without a leading "https://".
QString serverOhneSchema(const QString &adresse);

// Whether the address lies on the product's domain or below it.
bool istQuorvelAdresse(const QString &adresse);

// A server that moved: the legacy address reads as the default server, anything else stays.
std::optional<QString> umgezogen(const std::optional<QString> &adresse);

} // namespace quorvel
