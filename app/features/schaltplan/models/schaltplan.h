#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One patch plan of the list.
struct SchaltplanEintrag
{
    qint64 plan = 0;
    QString name;
    qint64 geraete = 0;
    qint64 kabel = 0;
    QString benutzer;
    std::optional<QString> geaendert;
    std::optional<qint64> projekt; // absent for a template
    QString projektName;

    static SchaltplanEintrag fromJson(const JsonWert &json);
};

// The patch plans the user may see ("GET /schaltplan"), templates included.
struct SchaltplanListe
{
    QList<SchaltplanEintrag> schaltplaene;
    QStringList formate;

    static SchaltplanListe fromJson(const JsonWert &json);

    // How many plans belong to the project.
    qsizetype anzahlFuer(qint64 projektId) const;
};

} // namespace quorvel
