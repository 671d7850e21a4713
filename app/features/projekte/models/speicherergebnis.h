#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// A line the server refused to save: deleted meanwhile (`geloescht`), or changed by someone
// else since the stamp the save carried.
struct SpeicherKonflikt
{
    qint64 id = 0;
    QString name;
    bool geloescht = false;

    static SpeicherKonflikt fromJson(const JsonWert &json);
};

// What a save answers: how many lines were stored and which were refused. A conflict is no
// failure.
struct SpeicherErgebnis
{
    qint64 gespeichert = 0;
    QList<SpeicherKonflikt> konflikte;

    static SpeicherErgebnis fromJson(const JsonWert &json);
};

// What setting days and factor anew answers. A change order's writer answers with `meldung`
// and three zeros instead.
struct FaktorenErgebnis
{
    double faktor = 0;
    qint64 geaendert = 0;
    std::optional<QString> meldung;
    double tage = 0;

    static FaktorenErgebnis fromJson(const JsonWert &json);
};

} // namespace quorvel
