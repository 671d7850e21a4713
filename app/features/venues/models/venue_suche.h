#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

// The place search (the server looks a place up by its name in OpenStreetMap data) and the
// comparison of similar venues: records and plain routines, usable without a screen.
namespace quorvel::venues {

// One hit of the place search. Every text is "" when missing.
struct SuchTreffer
{
    QString name;
    QString street;
    QString zip;
    QString city;
    QString country; // two-letter code
    QString countryName;
    QString phone;
    std::optional<double> lat;
    std::optional<double> lng;
    QString art;   // the kind of place as the search service names it
    QString zeile; // the whole address in one line

    static SuchTreffer fromJson(const JsonWert &json);

    // `zeile`, followed by ", " and the country's name for a hit outside Germany; "" without a line.
    QString adressZeile() const;
    bool hatPosition() const { return lat && lng; }
};

// The answer of a search: hits, or a message of the server instead.
struct SuchAntwort
{
    QList<SuchTreffer> treffer;
    std::optional<QString> fehler;
    bool cache = false; // answered from the server's cache

    // An answer with "ok" false carries the first of its "fehler" (or "Die Suche ging nicht.").
    static SuchAntwort fromJson(const JsonWert &json);
    static SuchAntwort nurFehler(const QString &fehler);
};

// What the host form holds, exactly as typed.
struct StammWerte
{
    QString name;
    QString street;
    QString zip;
    QString city;
    QString country; // the chosen code, may be empty
    QString phone;
    QString lat; // decimal comma or point
    QString lng;
};

// The groups of values a hit is compared by, in this order.
enum class SuchGruppe { name, anschrift, telefon, position };

// How a hit's group relates to the form.
enum class SuchLage { gleich, leer, konflikt };

// One compared group with the form's value (`jetzt`) and the hit's (`vorschlag`) as shown.
struct GruppenLage
{
    SuchGruppe gruppe;
    SuchLage lage;
    QString jetzt;
    QString vorschlag;
};

// A venue that may be the one being created.
struct AehnlicheVenue
{
    qint64 id = 0;
    QString name;
    QString adresse; // one line, may be empty
    bool aktiv = true;

    static AehnlicheVenue fromJson(const JsonWert &json);
};

// A venue of the list compared by the local duplicate check.
struct VenueKandidat
{
    bool aktiv = true;
    QString city;
    qint64 id = 0;
    QString name;
    QString street;
    QString zip;
};

namespace venue_suche {

// "Name", "Anschrift", "Telefon", "Position".
QString gruppenLabel(SuchGruppe gruppe);
// The group's value name ("anschrift"), as in the keys of the question's rows.
QString gruppenName(SuchGruppe gruppe);

// The message for unfit search words (fewer than 3 or more than 120 characters once trimmed);
// none for acceptable ones.
std::optional<QString> pruefeSuchbegriff(const QString &text);

// Compares a hit with the form, group by group (name always; address, telephone and position
// only when the hit has them).
QList<GruppenLage> bewerteVorschlag(const SuchTreffer &treffer, const StammWerte &werte);
// Every group that is not already the same.
QList<SuchGruppe> alles(const QList<GruppenLage> &lagen);
// Every empty group; not the position while the address differs.
QList<SuchGruppe> nurLeere(const QList<GruppenLage> &lagen);

// The two texts joined by " / ", or "(leer)" when both are blank.
QString positionText(const QString &lat, const QString &lng);

// Runs of white space as one blank, trimmed, lower case.
QString glatt(const QString &text);
// A typed coordinate as a number (comma or point); none for an empty or unreadable text.
std::optional<double> zahl(const QString &text);
// The shortest decimal that reads back as the same number, with a decimal comma: 7 → "7,0".
QString zahlText(double x);
// Street, zip and city, and the country's name, as one line of the non-blank parts; "(leer)".
QString anschriftText(const QString &city, const QString &country, const QString &street, const QString &zip);

// The comparison form of a text: lower case without anything but letters and digits.
QString norm(const QString &text);
// At most 5 similar venues among the candidates: the same name, one name containing the other in
// the same city, or the same street with the same zip. Active ones first, then by name.
QList<AehnlicheVenue> findeAehnliche(const QString &city, const QList<VenueKandidat> &kandidaten,
                                     const QString &name, const QString &street, const QString &zip);

} // namespace venue_suche
} // namespace quorvel::venues
