#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One released version of the product website's changelog.
struct ChangelogEintrag
{
    QString version;
    QString titel;
    QString datum;      // as sent, expected as YYYY-MM-DD
    QStringList punkte; // trimmed, none empty

    static ChangelogEintrag fromJson(const JsonWert &json);

    // "1.6.0 – Neue Geräteliste", or the version alone without a title.
    QString kopf() const;
    // The date as DD.MM.YYYY when it is a plain calendar date YYYY-MM-DD; otherwise empty.
    QString datumLesbar() const;
    bool leer() const { return punkte.isEmpty(); }

    friend bool operator==(const ChangelogEintrag &, const ChangelogEintrag &) = default;
};

// The changelog, newest first: only versions that have a name and at least one point.
struct ChangelogListe
{
    QList<ChangelogEintrag> eintraege;

    // Reads "fassungen" (a list, or the values of an object).
    static ChangelogListe fromJson(const JsonWert &json);

    const ChangelogEintrag *neueste() const { return eintraege.isEmpty() ? nullptr : &eintraege.first(); }
    QList<ChangelogEintrag> aeltere() const { return eintraege.mid(1); }
    bool leer() const { return eintraege.isEmpty(); }

    friend bool operator==(const ChangelogListe &, const ChangelogListe &) = default;
};

} // namespace quorvel
