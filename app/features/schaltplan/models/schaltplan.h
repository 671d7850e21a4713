#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One patch plan of the list. Reading never fails: what is missing or unreadable takes its
// default.
struct SchaltplanEintrag
{
    qint64 plan = 0;
    QString name;
    qint64 geraete = 0;
    qint64 kabel = 0;
    QString benutzer; // who changed it last
    std::optional<QString> geaendert;
    std::optional<qint64> projekt; // absent for a template
    QString projektName;

    static SchaltplanEintrag fromJson(const JsonWert &json);

    // "Vorlage" for a template, else the project's name, else "Projekt <id>".
    QString projektZeile() const;
};

// The patch plans the user may see ("GET /schaltplan"), templates included, and the paper
// formats the server can render.
struct SchaltplanListe
{
    QList<SchaltplanEintrag> schaltplaene;
    QStringList formate;

    static SchaltplanListe fromJson(const JsonWert &json);

    // How many plans belong to the project.
    qsizetype anzahlFuer(qint64 projektId) const;
};

// One connector of a device: all texts as the server sends them.
struct PatchZeile
{
    QString port;
    QString richtung;
    QString gegen; // the device and connector at the other end
    QString signal;
    QString stecker;
    QString kabel;
    QString laenge; // metres, as display text
    QString hinweis;
    QString schwere = QStringLiteral("ok"); // "no" marks a problem

    static PatchZeile fromJson(const JsonWert &json);

    bool istProblem() const { return schwere == u"no"; }
};

// One device of a plan with its connectors.
struct PatchBlock
{
    QString name;
    QString modell;
    bool offen = false; // no connection at all
    QList<PatchZeile> zeilen;

    static PatchBlock fromJson(const JsonWert &json);
};

// One plan with its patch list, a block per device in the server's order.
struct SchaltplanDetail
{
    qint64 plan = 0;
    QString name;
    std::optional<QString> geaendert;
    std::optional<qint64> projekt;
    QString projektName;
    QList<PatchBlock> patchplan;

    static SchaltplanDetail fromJson(const JsonWert &json);

    // "Vorlage – keinem Projekt zugeordnet" for a template, else as the list entry says it.
    QString projektZeile() const;
    // The devices without any connection.
    int ohneVerbindung() const;
    // The cables: every cable is listed at both of its ends, so the rows halved.
    int verbindungen() const;
};

// The two PDF sheets the server renders of a plan.
enum class SchaltplanBlatt {
    zeichnung, // the drawing of the signal flow
    patchplan, // the patch list
};

namespace schaltplan {

// The suggested file name of a sheet: "<name>-signalfluss-<JJJJMMTT>.pdf" or
// "<name>-patchplan-<JJJJMMTT>.pdf" with today's local date. The name stays as it is: the
// routines that open or save the file make it safe.
QString schaltplanDateiname(const QString &name, SchaltplanBlatt blatt);

} // namespace schaltplan

} // namespace quorvel
