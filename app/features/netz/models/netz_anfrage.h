#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// A network request is a sub-hire between two firms of the network. The server runs its life
// and describes each request ready for display (state label and colour, a sentence, hints) with
// the actions the user may take now; nothing here interprets a state.
//
// Every reader is tolerant: a missing or empty text takes its default, a nested value that is no
// object reads as absent, list entries that are no objects read as empty objects.

// This firm's project to which a request belongs.
struct NetzProjektRef
{
    qint64 id = 0;
    QString nummer;
    QString name;

    static NetzProjektRef fromJson(const JsonWert &json);

    friend bool operator==(const NetzProjektRef &, const NetzProjektRef &) = default;
};

// The lessor's offer. A draft has no number yet.
struct NetzAngebotRef
{
    std::optional<QString> nr;
    bool entwurf = true; // unless "art" is exactly "nummer"
    QString url;         // where the offer can be viewed; may be anything the other firm sent

    static NetzAngebotRef fromJson(const JsonWert &json);

    friend bool operator==(const NetzAngebotRef &, const NetzAngebotRef &) = default;
};

// The lessor's availability for a request; "farbe" as the row's.
struct NetzVerfuegbar
{
    QString farbe = QStringLiteral("info");
    QString text;

    static NetzVerfuegbar fromJson(const JsonWert &json);

    friend bool operator==(const NetzVerfuegbar &, const NetzVerfuegbar &) = default;
};

// A change of quantity or period that the asking firm wants.
struct NetzAenderung
{
    qint64 menge = 0;
    QString zeitraum; // display text
    QString bemerkung;
    QStringList konflikt; // where the new period collides with another award; never empty entries
    QString von;          // ISO dates, read but not shown
    QString bis;

    static NetzAenderung fromJson(const JsonWert &json);

    friend bool operator==(const NetzAenderung &, const NetzAenderung &) = default;
};

// One value an action asks for. "typ" is "datum", "zahl", "betrag" or "text"; any other type
// is asked as a text without checks.
struct NetzAktionFeld
{
    QString name; // the key in the request body
    QString label;
    QString typ = QStringLiteral("text");
    QString wert; // start value; an ISO date for "datum"
    std::optional<qint64> min;
    std::optional<qint64> max;
    bool pflicht = false;
    std::optional<qint64> laengeMin;
    std::optional<qint64> laengeMax;

    static NetzAktionFeld fromJson(const JsonWert &json);

    friend bool operator==(const NetzAktionFeld &, const NetzAktionFeld &) = default;
};

// An action the server offers now; its id is the last segment of its path.
struct NetzAktion
{
    QString id;
    QString label; // button text, dialog title and confirm button
    bool primaer = false;
    QString bestaetigung; // the question asked before the action runs
    QString hinweis;
    QList<NetzAktionFeld> felder;

    static NetzAktion fromJson(const JsonWert &json);

    friend bool operator==(const NetzAktion &, const NetzAktion &) = default;
};

// One request, as a row of the request list or as the "netz" block of a supplier request.
struct NetzAnfrageZeile
{
    QString rolle = QStringLiteral("rein"); // "rein": a partner asks us; "raus": we ask a partner
    qint64 id = 0;
    QString nr;
    QString partnerName;
    QString partnerOrt;
    QString name; // the article
    qint64 menge = 0;
    std::optional<qint64> zugesagtMenge;
    QString zeitraum; // formatted by the server
    QString referenz;
    QString bemerkung;
    QString zustand; // the state code, only for keys
    QString marke;
    QString farbe = QStringLiteral("info"); // "ok", "warn", "err"; anything else neutral
    QString satz;
    bool brauchtAntwort = false;
    std::optional<QString> preis; // display texts
    std::optional<QString> summe;
    std::optional<NetzProjektRef> projekt;
    std::optional<NetzAngebotRef> angebot;
    std::optional<NetzVerfuegbar> verfuegbar;
    QString hinweis;
    QString fehler; // the network's last delivery error
    std::optional<NetzAenderung> aenderung;
    QList<NetzAktion> aktionen; // in display order

    bool rein() const { return rolle == u"rein"; }

    // Fails with the format error of a missing or unreadable "id".
    static NetzAnfrageZeile fromJson(const JsonWert &json);

    friend bool operator==(const NetzAnfrageZeile &, const NetzAnfrageZeile &) = default;
};

// The firm's request lists.
struct NetzAnfragenStand
{
    bool beigetreten = false;
    bool demo = false;
    bool darf = false; // the user may answer and place requests
    QList<NetzAnfrageZeile> rein;
    QList<NetzAnfrageZeile> raus;
    qint64 offen = 0;

    // An answer that is no object reads as empty. Fails when a row of either list has no
    // readable "id".
    static NetzAnfragenStand fromJson(const JsonWert &json);

    // This list with what an action's answer carries: a list the answer holds (under its key,
    // whatever the value) replaces ours, "offen" when it reads as a number; the flags stay.
    // Fails like fromJson when a row of the answer has no readable "id".
    NetzAnfragenStand mit(const JsonObjekt &antwort) const;
};

// The answer of a write: the server's message and the whole answer, which may carry new lists.
struct NetzAnfrageErgebnis
{
    QString meldung;
    JsonObjekt roh;

    // "meldung", or `vorgabe` when the answer has none.
    static NetzAnfrageErgebnis fromJson(const JsonWert &json, const QString &vorgabe);
};

// A running project to choose for a new request.
struct NetzProjektWahl
{
    qint64 id = 0;
    QString nummer;
    QString name;
    QString text; // the option's label

    static NetzProjektWahl fromJson(const JsonWert &json);
};

// A position of the chosen project.
struct NetzPositionWahl
{
    qint64 id = 0;
    QString name;
    qint64 menge = 0;

    static NetzPositionWahl fromJson(const JsonWert &json);
};

// What the server proposes for a new request.
struct NetzAnfrageVorbereitung
{
    struct Partner
    {
        qint64 firmaId = 0;
        QString name;
        QString ort;
    };
    struct Technik
    {
        QString kennung; // the article's identifier in the network
        QString name;
    };
    struct Vorgaben
    {
        QString von; // ISO dates
        QString bis;
        qint64 menge = 1;
        qint64 position = 0; // 0: none
        QString referenz;
    };

    Partner partner;
    Technik technik;
    Vorgaben vorgaben;
    std::optional<NetzProjektWahl> projekt;
    QList<NetzProjektWahl> projekte;
    QList<NetzPositionWahl> positionen;
    QString sichtsatz; // how much of the partner's stock this firm may see
    bool kann = false; // false: a project must be chosen first

    static NetzAnfrageVorbereitung fromJson(const JsonWert &json);
};

} // namespace quorvel
