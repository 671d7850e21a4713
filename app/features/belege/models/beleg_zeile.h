#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One document of a project's document list. Reading fails only for a missing or unusable "id".
struct BelegZeile
{
    qint64 id = 0;
    qint64 projectId = 0;
    QString type;      // the document kind's code: "angebot", "rechnung", …
    QString typeLabel; // its label; the code when the server sends none
    QString number;
    QString status;
    std::optional<QString> docDate;
    double totalGross = 0;
    std::optional<double> totalNet;
    std::optional<QString> company;
    std::optional<QString> projectNumber;
    std::optional<QString> projectName;
    std::optional<qint64> nachtragNr; // set for the documents of a change order
    std::optional<QString> vermerk;
    std::optional<QString> acceptedAt;
    std::optional<QString> validUntil;
    bool abgelaufen = false;

    static BelegZeile fromJson(const JsonWert &json);
};

// The documents of one project ("GET /projekte/{id}/belege").
struct ProjektBelege
{
    QList<BelegZeile> belege;

    static ProjektBelege fromJson(const JsonWert &json);
};

} // namespace quorvel
