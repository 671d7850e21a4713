#pragma once

#include "freelancer.h"

#include "core/json/jsonwert.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <span>

namespace quorvel {

// The record of a freelancer as the form holds it: the texts as typed, the chosen licence
// classes and vehicles. Immutable once built; the form builds a fresh one from its fields for
// each comparison.
class FreelancerFelder
{
public:
    // The thirteen text keys in the order of every loop over them (and of every body sent).
    static const std::array<QString, 13> &schluessel();

    FreelancerFelder() = default;
    FreelancerFelder(QHash<QString, QString> werte, QSet<QString> klassen, QSet<QString> fahrzeuge)
        : m_werte(std::move(werte)), m_klassen(std::move(klassen)), m_fahrzeuge(std::move(fahrzeuge))
    {
    }

    // The values of an existing freelancer, from his whole record; the date of birth cut to its
    // date.
    static FreelancerFelder aus(const Freelancer &freelancer);
    // A new freelancer: all empty but "country" ("Deutschland").
    static FreelancerFelder neu();

    // The key's text; empty when missing.
    QString operator[](const QString &schluessel) const { return m_werte.value(schluessel); }
    const QSet<QString> &klassen() const { return m_klassen; }
    const QSet<QString> &fahrzeuge() const { return m_fahrzeuge; }

    // What differs from `vorher`, with this value's texts: a changed name travels as the pair
    // "first_name" and "last_name"; changed sets as "licence" and "vehicles" (lists of codes).
    // Empty when nothing changed.
    JsonObjekt geaendertGegen(const FreelancerFelder &vorher) const;
    // All thirteen texts, then "licence" and "vehicles": the body of a creation.
    JsonObjekt alles() const;
    // The chosen codes in table order (codes outside the table are dropped).
    JsonListe klassenListe() const;
    JsonListe fahrzeugListe() const;

private:
    // Same size and every element of `b` in `a`.
    static bool _gleich(const QSet<QString> &a, const QSet<QString> &b);

    QHash<QString, QString> m_werte;
    QSet<QString> m_klassen;
    QSet<QString> m_fahrzeuge;
};

// The form's choice for one trade: ticked, the day rate as typed (German number text) and a
// note.
struct GewerkWahl
{
    bool aktiv = false;
    QString satz;
    QString notiz;

    GewerkWahl mit(std::optional<bool> aktiv, std::optional<QString> satz = {}, std::optional<QString> notiz = {}) const;
    // Unequal when the ticks differ; two unticked choices are equal; two ticked ones are equal
    // when their rates read as the same amount (within half a cent; an empty or ambiguous rate
    // equals only another such) and their notes match after trimming.
    bool gleichWie(const GewerkWahl &andere) const;
};

// The form's choice for one skill: ticked, the level (1 to 4, 2 by default) and a note.
struct SkillWahl
{
    bool aktiv = false;
    int stufe = 2;
    QString notiz;

    SkillWahl mit(std::optional<bool> aktiv, std::optional<int> stufe = {}, std::optional<QString> notiz = {}) const;
    // Unequal when the ticks differ; two unticked choices are equal; two ticked ones are equal
    // with the same level and notes that match after trimming.
    bool gleichWie(const SkillWahl &andere) const;
};

// One of a freelancer's trades. Reading fails without a numeric "trade_id".
struct GewerkZuordnung
{
    qint64 tradeId = 0;
    QString name;
    std::optional<double> dayRate;
    std::optional<QString> note;
    std::optional<QString> rateBy; // "buero" when the firm set the rate
    std::optional<QString> rateAt;

    static GewerkZuordnung fromJson(const JsonObjekt &json);
};

// The firm's rating of one of a freelancer's skills. Reading fails without a numeric
// "skill_id".
struct SkillZuordnung
{
    qint64 skillId = 0;
    QString name;
    qint64 level = 2;
    std::optional<QString> note;

    static SkillZuordnung fromJson(const JsonObjekt &json);
};

QList<GewerkZuordnung> gewerkZuordnungen(const Freelancer &freelancer);
QList<SkillZuordnung> skillZuordnungen(const Freelancer &freelancer);

using GewerkWahlen = QMap<qint64, GewerkWahl>;
using SkillWahlen = QMap<qint64, SkillWahl>;

// The choices of a freelancer's assignments: each ticked, with its rate written with two
// decimals (empty without one) or its level, and its note.
GewerkWahlen gewerkWahlAus(const QList<GewerkZuordnung> &zuordnungen);
SkillWahlen skillWahlAus(const QList<SkillZuordnung> &zuordnungen);

// Whether any id of either map has choices that are not `gleichWie` (a missing choice counts
// as the default one).
bool gewerkeGeaendert(const GewerkWahlen &jetzt, const GewerkWahlen &vorher);
bool skillsGeaendert(const SkillWahlen &jetzt, const SkillWahlen &vorher);

// The whole list the server stores for the freelancer: the ticked choices of the listed ids, in
// their order, then, unchanged, the current assignments to ids the form does not list (inactive
// trades and skills), so that a save never drops them. Every value is a text.
JsonListe gewerkeNutzlast(const QList<GewerkZuordnung> &zuordnungen, const QList<qint64> &ids,
                          const GewerkWahlen &wahlen);
JsonListe skillsNutzlast(const QList<SkillZuordnung> &zuordnungen, const QList<qint64> &ids,
                         const SkillWahlen &wahlen);

// The pieces of a comma list that are codes of `tabelle`, trimmed, in their order.
QStringList kommaListe(const std::optional<QString> &text, std::span<const CodeLabel> tabelle);
// The vehicles by label, joined by ", ".
QString fahrzeugText(const std::optional<QString> &text);
// The known licence classes by code, joined by ", ".
QString fuehrerscheinText(const std::optional<QString> &text);

} // namespace quorvel
