#pragma once

#include "core/json/jsonwert.h"
#include "features/belege/models/beleg.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The change orders of a project as the server sends them: the overview of a project's change
// orders and the detail of one. The server decides every state, step, amount, right and lock;
// reading is tolerant and fails only for a missing id of a change order or of its documents.
namespace quorvel {

// The server's summary of a project's change-order situation.
struct NachtragLage
{
    std::optional<bool> sichtbar; // absent only when the key is missing; null reads as false
    std::optional<bool> kannAnlegen;
    std::optional<QString> satz;
    std::optional<QString> pille;
    qint64 zahl = 0;
    bool achtung = false;
    bool positionenGesperrt = false;
    std::optional<QString> grund;

    static NachtragLage fromJson(const JsonWert &json);
};

// What the signed-in user may do with the project's change orders.
struct NachtragDarf
{
    bool anlegen = false;
    bool bearbeiten = false;
    bool festschreiben = false;
    bool senden = false;
    std::optional<QString> grund; // why creating is not possible

    static NachtragDarf fromJson(const JsonWert &json);
};

// The project's money position.
struct GesamtZeile
{
    double netto = 0;
    double ust = 0;
    double brutto = 0;
    double bezahlt = 0;
    double offenInRechnung = 0;
    double nochNichtBerechnet = 0;

    static GesamtZeile fromJson(const JsonWert &json);
};

struct Betraege
{
    double netto = 0;
    double ust = 0;
    double brutto = 0;

    static Betraege fromJson(const JsonWert &json);
};

// The amounts of the original, of the change orders together and of both, as the server sums them.
struct Ueberblick
{
    Betraege original;
    Betraege nachtraege;
    Betraege gesamt;
    qint64 anzahl = 0;

    static Ueberblick fromJson(const JsonWert &json);
};

// A document made for a change order.
struct NachtragBeleg
{
    qint64 id = 0;
    QString art; // "angebot" or "rechnung"
    QString nummer;
    QString status;

    static NachtragBeleg fromJson(const JsonWert &json);
};

// One change order of a project's overview.
struct NachtragZeile
{
    qint64 id = 0;
    qint64 nr = 0;
    QString name;
    QString titel;
    QString status = QStringLiteral("offen");
    std::optional<QString> von;
    std::optional<QString> bis;
    double netto = 0;
    double brutto = 0;
    QString standLabel = QStringLiteral("Entwurf");
    QString stufe = QStringLiteral("leise");
    QList<NachtragBeleg> belege;

    bool verworfen() const { return status == u"verworfen"; }
    // The first document of the kind that is not cancelled.
    std::optional<NachtragBeleg> lebender(const QString &art) const;

    static NachtragZeile fromJson(const JsonWert &json);
};

// The next step the server proposes for a change order.
struct NaechsterSchritt
{
    QString art; // "positionen", "angebot", "rechnung", "senden", "zahlung", …
    QString label;

    // Nothing for a value that is no object or has no "art".
    static std::optional<NaechsterSchritt> ausJson(const JsonWert &json);
};

// The lock of a change order's positions.
struct Sperre
{
    bool aktiv = false;
    std::optional<QString> grund;

    static Sperre fromJson(const JsonWert &json);
};

// A document in short: the project's original offer or invoice, a change order's offer or invoice.
struct BelegKurz
{
    qint64 id = 0;
    QString number;
    QString status;
    std::optional<QString> acceptedAt;

    bool angenommen() const;

    // Nothing for a value that is no object, an empty one, or one without an integer id.
    static std::optional<BelegKurz> ausJson(const JsonWert &json);
};

struct NachtragSummen
{
    double subtotal = 0;
    double discount = 0;
    double netto = 0;
    double vatRate = 0;
    double steuer = 0;
    double brutto = 0;
    std::optional<QString> taxNote;

    static NachtragSummen fromJson(const JsonWert &json);
};

// The server's rights of the signed-in user for one change order.
struct NachtragRechte
{
    bool bearbeiten = false;
    bool festschreiben = false;
    bool senden = false;

    static NachtragRechte fromJson(const JsonWert &json);
};

// One change order.
struct NachtragDetail
{
    qint64 id = 0;
    qint64 projektId = 0;
    qint64 nr = 0;
    QString titel;
    std::optional<QString> notiz;
    QString name;
    QString status = QStringLiteral("offen");
    std::optional<QString> bezugNummer; // the original invoice it refers to
    QString stand = QStringLiteral("entwurf");
    QString standLabel = QStringLiteral("Entwurf");
    QString stufe = QStringLiteral("leise");
    std::optional<NaechsterSchritt> naechsterSchritt;
    QStringList hinweise;
    std::optional<BelegKurz> angebot;
    std::optional<BelegKurz> rechnung;
    qint64 anzahlPositionen = 0;
    NachtragRechte rechte;
    NachtragSummen summen;
    QList<NachtragBeleg> belege;
    Sperre gesperrt;
    std::optional<QString> bezugTextAngebot;
    std::optional<QString> bezugTextRechnung;
    std::optional<QString> heute;
    QStringList sprachen;
    JsonObjekt roh; // the answer, so that a screen can tell whether anything changed

    // Everything it shows is in the answer.
    friend bool operator==(const NachtragDetail &a, const NachtragDetail &b) { return a.roh == b.roh; }

    // The name, with " · " and the title when that is not blank.
    QString anzeige() const;
    bool verworfen() const { return status == u"verworfen"; }
    bool hatBeleg() const { return !belege.isEmpty(); }

    static NachtragDetail fromJson(const JsonWert &json);
};

// The change-order overview of a project.
struct NachtragUebersicht
{
    std::optional<BelegKurz> originalAngebot;
    std::optional<BelegKurz> originalRechnung;
    QList<NachtragZeile> nachtraege; // discarded ones too, in the server's order
    Ueberblick ueberblick;
    GesamtZeile gesamt;
    NachtragDarf darf;
    QList<BezugWahl> bezugWahl;
    NachtragLage lage;
    JsonObjekt roh; // the answer, so that a screen can tell whether anything changed

    // Everything it shows is in the answer.
    friend bool operator==(const NachtragUebersicht &a, const NachtragUebersicht &b) { return a.roh == b.roh; }

    // The change orders that were not discarded, in list order.
    QList<NachtragZeile> offene() const;

    static NachtragUebersicht fromJson(const JsonWert &json);
};

// The answer of fixing a change order's offer or invoice.
struct NachtragBelegErgebnis
{
    QString meldung = QStringLiteral("Dokument festgeschrieben.");

    static NachtragBelegErgebnis fromJson(const JsonWert &json);
};

namespace nachtrag {

// The language codes of a detail: the keys of a map, else the entries of a list, as texts; "de",
// "en", "fr" when that gives none.
QStringList sprachen(const JsonWert &json);

// The German word of a document status on the change-order screens; an unknown code as it is.
QString belegStatusText(const QString &status);

} // namespace nachtrag

} // namespace quorvel
