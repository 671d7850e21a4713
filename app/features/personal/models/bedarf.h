#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvel {

// The working time of one day of a demand.
struct BedarfZeit
{
    QString start; // "HH:MM", "" when missing
    QString end;
    std::optional<QString> note;

    static BedarfZeit fromJson(const JsonWert &json);
    // Always the three keys, an absent note as "".
    JsonWert toJson() const;
};

// The label of a demand's status code: the four known ones, any other code unchanged.
QString bedarfStatusText(const QString &code);

// One crew demand as the server sends it: a place for one person in a project. Reading fails
// (FormatFehler) only without a usable "id"; every other key is optional. The whole object stays
// in `roh` for keys the record does not model ("zip", "project_zip").
struct Bedarf
{
    qint64 id = 0;
    QString title;
    QString status;
    std::optional<QString> notes;
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;
    std::optional<double> days;
    std::optional<qint64> tradeId;
    std::optional<QString> tradeName;
    std::optional<qint64> crewId;
    std::optional<QString> crewName;
    std::optional<QString> crewEmail;
    std::optional<QString> extFirstName;
    std::optional<QString> extName;
    std::optional<QString> extEmail;
    std::optional<QString> extPhone;
    std::optional<QString> extCompany;
    std::optional<double> agreedRate;
    std::optional<QString> projectName;
    std::optional<QString> projectNumber;
    std::optional<QString> location;
    QStringList bezug; // schedule keys: "phase:4", "milestone:2"
    QList<std::pair<QString, BedarfZeit>> zeiten; // by day, in the server's order
    JsonObjekt roh;

    static Bedarf fromJson(const JsonWert &json);

    // An external person is entered: "ext_name" is there and not empty (a first name alone is not).
    bool istExternBesetzt() const;
    // Bound to entries of the schedule, from which the server derives the days.
    bool haengtAmZeitplan() const { return !bezug.isEmpty(); }
    QString externName() const;
    // Who fills the demand: the freelancer, else the external person with " (extern)", else
    // "noch offen".
    QString besetztMit() const;

    friend bool operator==(const Bedarf &a, const Bedarf &b) { return a.roh == b.roh; }
};

// The demand's title, "(ohne Bezeichnung)" when it has none.
QString bedarfTitel(const Bedarf &bedarf);

// The answer of a write that changes the days of a demand: the number of days the server reports.
struct BedarfMitTagen
{
    int tage = 0;
};

} // namespace quorvel
