#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// Something the firm still has to enter before it can join: what, and where in the settings
// (may be empty).
struct NetzFehlt
{
    QString feld;
    QString wo;

    static NetzFehlt fromJson(const JsonWert &json);
};

// The network's terms. `text` is in the light markup of the settings tab ("## " headings,
// "**bold**" runs). "bestaetigt" tells which version was confirmed, when and by whom.
struct NetzBedingungen
{
    QString titel;
    QString fassung;
    bool geprueft = false; // false: a draft, not yet legally reviewed
    QString text;
    bool offen = false; // this firm still has to confirm this version
    QString bestaetigtFassung;
    QString bestaetigtZeit;
    QString bestaetigtBenutzer;

    static NetzBedingungen fromJson(const JsonWert &json);
};

// A user who can be the network's contact person.
struct NetzBenutzer
{
    qint64 id = 0;
    QString name;
    QString email;

    static NetzBenutzer fromJson(const JsonWert &json);
};

// How the network index lists the firm.
struct NetzIndexStand
{
    QString stand;
    QString teilnahme;
    QString beigetreten; // a date, or a date and a time after a blank

    static NetzIndexStand fromJson(const JsonWert &json);
};

// The firm's participation in the network as the server reports it. An answer that is no object
// reads with every default: not set up, not taking part, no terms, no contact person.
struct NetzStand
{
    bool eingerichtet = false; // registered with the index by the operator
    QString kennung;
    QString index;
    bool dabei = false;
    QString abweichung; // the index's name for the firm when it differs from ours
    QList<NetzFehlt> fehlt;
    std::optional<NetzBedingungen> bedingungen; // only from an object
    qint64 ansprechpartner = 0;                 // a user id; 0: none
    std::optional<qint64> verfallStunden;
    bool mailBeiAnfrage = false;
    QList<NetzBenutzer> benutzer;
    NetzIndexStand indexStand;
    QString indexZeit; // the last exchange with the index

    static NetzStand fromJson(const JsonWert &json);
};

// The answer of a connection check: its sentences and, when the server sent one, the new state.
struct NetzPruefung
{
    QStringList saetze;
    std::optional<NetzStand> netz; // only from an object that is not empty

    static NetzPruefung fromJson(const JsonWert &json);
};

} // namespace quorvel
