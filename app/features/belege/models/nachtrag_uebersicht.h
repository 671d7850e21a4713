#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The change-order state of a project as the server sums it up.
struct NachtragLage
{
    std::optional<bool> sichtbar;
    std::optional<bool> kannAnlegen;
    std::optional<QString> satz;
    std::optional<QString> pille;
    qint64 zahl = 0;
    bool achtung = false;
    bool positionenGesperrt = false;
    std::optional<QString> grund;

    static NachtragLage fromJson(const JsonWert &json);
};

// One change order of a project's overview; the change-order pages read the rest of `roh`.
struct NachtragEintrag
{
    qint64 id = 0;
    QString status;
    JsonObjekt roh;

    static NachtragEintrag fromJson(const JsonWert &json);
};

// The change-order overview of a project ("GET /projekte/{id}/nachtraege").
struct NachtragUebersicht
{
    QList<NachtragEintrag> nachtraege;
    std::optional<NachtragLage> lage; // absent when the answer has no map "lage"

    static NachtragUebersicht fromJson(const JsonWert &json);

    // The change orders that were not discarded, in list order.
    QList<NachtragEintrag> offene() const;
};

} // namespace quorvel
