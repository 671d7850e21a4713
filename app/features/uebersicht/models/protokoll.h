#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

namespace quorvel {

// What the audit log shows: the area (empty for all) and the page, from 1.
struct ProtokollWahl
{
    QString bereich;
    qint64 seite = 1;

    friend bool operator==(const ProtokollWahl &, const ProtokollWahl &) = default;
};

// One record of the audit log.
struct Protokolleintrag
{
    QString createdAt;
    QString userName;
    QString entity;
    qint64 entityId = 0;
    QString action;
    QString details;
    QString ip;

    // "07.03.2025 14:05:09" from "2025-03-07T14:05:09"; a time with a zone ("Z", "+01:00") in
    // local time; any other text unchanged.
    QString zeitpunktText() const;
    // "project #12", or "project" without an id.
    QString bereichText() const;

    static Protokolleintrag fromJson(const JsonObjekt &json);
};

// One page of the audit log ("GET /protokoll"); an answer that is no object is an empty page 1
// of 1.
struct Protokollseite
{
    QList<Protokolleintrag> rows;
    qint64 page = 1;
    qint64 pages = 1;
    qint64 total = 0;

    static Protokollseite fromJson(const JsonObjekt &json);
};

} // namespace quorvel
