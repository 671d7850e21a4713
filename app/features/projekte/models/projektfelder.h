#pragma once

#include "core/json/jsonwert.h"

#include <QHash>
#include <QString>

#include <array>

namespace quorvel {

struct FormularOptionen;

// The values of the project form: one text per key (ids as decimal texts, dates as
// "YYYY-MM-DD", numbers as German number texts). Values are compared, never changed in place:
// the form builds a fresh ProjektFelder from its fields for each comparison.
class ProjektFelder
{
public:
    // The 34 keys in the order of every loop over them (and of every body sent).
    static const std::array<QString, 34> &schluessel();

    ProjektFelder() = default;
    explicit ProjektFelder(QHash<QString, QString> werte) : m_werte(std::move(werte)) {}

    // The values of an existing project, from the raw map of its Projekt.
    static ProjektFelder aus(const JsonObjekt &projektJson);
    // The values of a new project.
    static ProjektFelder neu(const FormularOptionen &optionen);

    // The key's text; empty when the key is not set.
    QString operator[](const QString &schluessel) const { return m_werte.value(schluessel); }

    // The keys whose text differs from `vorher`, with the current text, in key order: the body
    // of an edit. Empty when nothing changed; keys outside the 34 never count.
    JsonObjekt geaendertGegen(const ProjektFelder &vorher) const;
    // All 34 keys with their texts, in key order: the body of a creation.
    JsonObjekt alsJson() const;

private:
    QHash<QString, QString> m_werte;
};

} // namespace quorvel
