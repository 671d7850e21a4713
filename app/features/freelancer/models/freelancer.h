#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace quorvel {

// A code of the server with the label the client shows for it.
struct CodeLabel
{
    QStringView code;
    QStringView label;
};

// The status codes of a freelancer in their order (also the choices of the list's status
// filter).
inline constexpr std::array<CodeLabel, 4> freelancerStatusListe{{
    {u"eingeladen", u"Eingeladen"},
    {u"wartet", u"Wartet auf Freigabe"},
    {u"aktiv", u"Aktiv"},
    {u"gesperrt", u"Gesperrt"},
}};

// The driving-licence classes of "licence", in the order the form lists them.
inline constexpr std::array<CodeLabel, 6> fuehrerscheinKlassen{{
    {u"B", u"B – PKW"},
    {u"BE", u"BE – PKW mit Anhänger"},
    {u"C1", u"C1 – bis 7,5 t"},
    {u"C1E", u"C1E – bis 7,5 t mit Anhänger"},
    {u"C", u"C – LKW"},
    {u"CE", u"CE – LKW mit Anhänger"},
}};

// The vehicles of "vehicles".
inline constexpr std::array<CodeLabel, 3> fahrzeugArten{{
    {u"pkw", u"PKW"},
    {u"sprinter", u"Sprinter"},
    {u"lkw", u"LKW"},
}};

// The firm's rating of a skill, 1 to 4; a skill without a rating counts as 2.
inline constexpr std::array<std::pair<int, QStringView>, 4> skillStufen{{
    {1, u"Grundkenntnisse"},
    {2, u"Solide"},
    {3, u"Sehr gut"},
    {4, u"Spezialist"},
}};

// The reasons of an absence, in the order the entry row offers them.
inline constexpr std::array<CodeLabel, 4> abwesenheitsGruende{{
    {u"urlaub", u"Urlaub"},
    {u"anderer_job", u"anderer Job"},
    {u"krank", u"krank"},
    {u"sonstiges", u"nicht verfügbar"},
}};

// "–" for the empty code, the label of a known code, any other code unchanged.
QString freelancerStatusText(const QString &code);

// The label of a skill level; empty outside 1 to 4.
QString skillStufenText(qint64 stufe);

// One freelancer as the server sends him. Reading fails only for a missing or unusable "id";
// every other key is optional. Texts are absent when missing or empty.
struct Freelancer
{
    qint64 id = 0;
    QString firstName;
    QString lastName;
    std::optional<QString> serverName; // "name": a display name of the server's
    QString status;                    // a code of freelancerStatusListe, or another
    std::optional<QString> company;
    std::optional<QString> email; // also the login name of the portal
    std::optional<QString> phone;
    std::optional<QString> street;
    std::optional<QString> zip;
    std::optional<QString> city;
    std::optional<QString> licence; // class codes separated by commas
    std::optional<QString> licenceNote;
    std::optional<QString> vehicles; // vehicle codes separated by commas
    std::optional<QString> notes;    // the firm's internal note
    std::optional<QString> lastLoginAt;
    std::optional<QString> birthdate;
    std::optional<QString> vatId;
    std::optional<QString> createdAt;
    std::optional<bool> hatPasswort; // absent: the server does not report it
    QList<JsonObjekt> gewerke;       // "trade_id", "name", "day_rate", "note", "rate_by", "rate_at"
    QList<JsonObjekt> skills;        // "skill_id", "name", "level", "note"
    QList<JsonObjekt> abwesenheiten; // "id", "date_from", "date_to", "reason", "note", "source"
    // The whole object it was read from: the form and the cards read further keys ("country").
    JsonObjekt roh;

    static Freelancer fromJson(const JsonWert &json);

    // First and last name; else the server's name; else "Ohne Namen (#<id>)".
    QString name() const;
    // The one rule of a freelancer's display name, also for a candidate of a crew demand: first
    // and last name, else the server's "name", else "Ohne Namen (#<id>)".
    static QString anzeigeName(qint64 id, const QString &vorname, const QString &nachname,
                               const std::optional<QString> &serverName);
    // For sorted lists: "<surname>, <first name>" (the surname alone without a first name);
    // without a surname the server's name, else `name`.
    QString listenName() const;
    // Per trade with a name: the name, with " · <rate> €" when it has a day rate.
    QStringList gewerkMitSatz() const;
};

// The answer of the freelancer list.
struct FreelancerListe
{
    QList<Freelancer> freelancer;
    QList<JsonObjekt> gewerke; // the trades the list's filter offers, with "id" and "name"
    qint64 wartend = 0;        // registrations waiting for the firm's approval

    static FreelancerListe fromJson(const JsonWert &json);
};

// The filter of the freelancer list: search words, a status code, a trade id.
struct FreelancerFilter
{
    QString suche;
    std::optional<QString> status;
    std::optional<qint64> gewerk;

    struct Aenderung
    {
        std::optional<QString> suche = {};
        std::optional<QString> status = {};
        bool statusLoeschen = false;
        std::optional<qint64> gewerk = {};
        bool gewerkLoeschen = false;
    };

    // A new filter: the search replaced when given; the status (trade) cleared when
    // `statusLoeschen` (`gewerkLoeschen`), else replaced when given.
    FreelancerFilter mit(const Aenderung &aenderung) const;

    friend bool operator==(const FreelancerFilter &, const FreelancerFilter &) = default;
};

// A period in which a freelancer cannot be booked, one entry of his "abwesenheiten". Nothing
// is required: a missing id reads 0, missing dates "".
struct Abwesenheit
{
    qint64 id = 0;
    QString dateFrom; // ISO date
    QString dateTo;   // ISO date, "" for a single open day
    std::optional<QString> reason; // a code of abwesenheitsGruende, or another
    std::optional<QString> note;
    std::optional<QString> source; // "freelancer": he entered it himself in the portal

    static Abwesenheit fromJson(const JsonObjekt &json);

    // "–" without a reason, the label of a known one, any other code unchanged.
    QString grundText() const;
    bool vomFreelancer() const { return source == QLatin1String("freelancer"); }
};

QList<Abwesenheit> abwesenheiten(const Freelancer &freelancer);

// The server's report on an invitation mail.
struct Einladung
{
    QString meldung; // shown unchanged; "" when the server sent none

    // Absent unless `wert` is an object.
    static std::optional<Einladung> aus(const JsonWert &wert);
};

} // namespace quorvel
