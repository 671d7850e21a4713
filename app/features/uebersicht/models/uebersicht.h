#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quorvel {

// The reading routines of the dashboard, the evaluation and the audit log: each takes one raw
// value and never throws, so that a missing or mistyped field never fails a whole answer.
namespace uebersicht_lesen {
// The text of the value; "" for absent, null or empty.
QString _t(const JsonWert &wert);
// A number (also "1,5"); 0.0 when unreadable.
double _d(const JsonWert &wert);
// An integer (also "7"); 0 when unreadable.
qint64 _i(const JsonWert &wert);
// The objects of a list (or of a map's values) in their order; other entries are dropped.
QList<JsonObjekt> _zeilen(const JsonWert &wert);
// The value when it is an object, else an empty one.
JsonObjekt _karte(const JsonWert &wert);
} // namespace uebersicht_lesen

// The rows of the answer. In a namespace of their own: the positions have an `Engpass` too.
namespace uebersicht {

struct KnapperArtikel
{
    qint64 id = 0;
    QString name;
    qint64 frei = 0;
    qint64 bestand = 0;
    qint64 anteil = 0;

    static KnapperArtikel fromJson(const JsonWert &json);
    friend bool operator==(const KnapperArtikel &, const KnapperArtikel &) = default;
};

struct Termin
{
    QString tag;
    QString was;
    QString art;
    QString projekt;
    qint64 id = 0;

    static Termin fromJson(const JsonWert &json);
    friend bool operator==(const Termin &, const Termin &) = default;
};

struct UebersichtProjekt
{
    qint64 id = 0;
    QString number;
    QString name;
    QString kunde;
    QString status;
    QString gruppe; // "vorbereitung", "laufend" or "fertig"
    QString von;
    QString bis;
    QString ort;
    qint64 standProzent = 0;
    QStringList standOffen; // what is still open; an unreadable entry stays as ""

    static UebersichtProjekt fromJson(const JsonWert &json);
    friend bool operator==(const UebersichtProjekt &, const UebersichtProjekt &) = default;
};

struct Einsatzzeile
{
    QString name;
    bool offen = false; // the place is not staffed
    QString funktion;
    QString gewerk;
    QString projekt;
    qint64 pid = 0;
    QString von;
    QString bis;

    static Einsatzzeile fromJson(const JsonWert &json);
    friend bool operator==(const Einsatzzeile &, const Einsatzzeile &) = default;
};

struct OffeneZumietung
{
    qint64 pid = 0;
    QString position;
    QString lieferant;
    QString number;
    QString requestedAt;

    static OffeneZumietung fromJson(const JsonWert &json);
    friend bool operator==(const OffeneZumietung &, const OffeneZumietung &) = default;
};

struct Engpass
{
    qint64 itemId = 0;
    QString name;
    QString project;
    qint64 projectId = 0;
    qint64 needed = 0;
    qint64 free = 0;
    qint64 kurz = 0; // "short"
    QString worstDay;

    static Engpass fromJson(const JsonWert &json);
    friend bool operator==(const Engpass &, const Engpass &) = default;
};

struct DefektesGeraet
{
    qint64 itemId = 0;
    QString label;
    QString status;
    QString serial;

    static DefektesGeraet fromJson(const JsonWert &json);
    friend bool operator==(const DefektesGeraet &, const DefektesGeraet &) = default;
};

struct MindestbestandZeile
{
    qint64 id = 0;
    QString name;
    qint64 ist = 0;
    qint64 min = 0;

    static MindestbestandZeile fromJson(const JsonWert &json);
    friend bool operator==(const MindestbestandZeile &, const MindestbestandZeile &) = default;
};

struct PruefZeile
{
    qint64 itemId = 0;
    QString name;
    QString serial;
    QString datum;
    bool ueberfaellig = false;

    static PruefZeile fromJson(const JsonWert &json);
    friend bool operator==(const PruefZeile &, const PruefZeile &) = default;
};

struct VerlaufsPunkt
{
    QString label;
    qint64 anzahl = 0;
    friend bool operator==(const VerlaufsPunkt &, const VerlaufsPunkt &) = default;
};

} // namespace uebersicht

// One answer of the dashboard, prepared entirely by the server; the client only reads it
// tolerantly and derives three values.
struct Uebersicht
{
    QMap<QString, qint64> zahlen;
    QString lage;
    QString gruss;
    QList<uebersicht::VerlaufsPunkt> verlauf;
    qint64 materialProzent = 100;
    qint64 materialFrei = 0;
    qint64 materialGesamt = 0;
    QList<uebersicht::KnapperArtikel> materialKnapp;
    QList<uebersicht::Termin> termine;
    QList<uebersicht::UebersichtProjekt> projekte;
    QList<uebersicht::Einsatzzeile> crew;
    QList<uebersicht::OffeneZumietung> zumietungen;
    QList<uebersicht::Engpass> engpaesse;
    QList<uebersicht::DefektesGeraet> defekte;
    QList<uebersicht::MindestbestandZeile> lagerKnapp;
    QList<uebersicht::PruefZeile> lagerPruefung;
    QString benutzer;
    QString heute;

    static Uebersicht fromJson(const JsonWert &json);

    // The counter of that name, 0 when there is none.
    qint64 zahl(const QString &name) const;
    // Staffed crew places of the next 30 days in percent; 100 without places.
    int personalProzent() const;
    // The first word of "benutzer"; "" when it is blank.
    QString vorname() const;

    friend bool operator==(const Uebersicht &, const Uebersicht &) = default;
};

} // namespace quorvel
