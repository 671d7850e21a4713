#pragma once

#include "core/json/jsonwert.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel {

// Pairs of a code and its text, in the server's order (roles, document types, placeholders).
using TextPaare = QList<std::pair<QString, QString>>;

// An object of the server as pairs in its order, every value turned into text (null: "");
// anything else than an object gives no pairs.
TextPaare textPaare(const JsonWert &wert);

// The text of a member, "" when it is missing or null.
QString textVon(const JsonObjekt &json, QAnyStringView schluessel);

// The text that `paare` gives `code`, or none.
std::optional<QString> textFuer(const TextPaare &paare, const QString &code);

// The record a form is for: its id, or none for a new one. The key of the form providers.
struct DatensatzId
{
    std::optional<qint64> id;

    friend bool operator==(const DatensatzId &, const DatensatzId &) = default;
    friend size_t qHash(const DatensatzId &d, size_t seed = 0) noexcept
    {
        return d.id ? ::qHash(*d.id, seed) : ::qHash(qint64(-1), seed ^ 0x9e3779b9U);
    }
};

} // namespace quorvel
