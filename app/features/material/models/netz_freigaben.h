#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvel {

// The release choices of an answer: release key and label, in the server's order. Missing or
// empty, they are "aus", "partner" and "alle" with their German labels.
using NetzWahlen = QList<std::pair<QString, QString>>;

NetzWahlen netzWahlenAus(const JsonWert &json);

// The label of `schluessel` among `wahlen`; absent when no choice has that key.
std::optional<QString> netzWahlText(const NetzWahlen &wahlen, const QString &schluessel);

// What partners see of the released equipment, in sentences.
struct PartnerSicht
{
    qint64 gesamt = 0; // the number of partners
    QStringList saetze;

    static PartnerSicht fromJson(const JsonWert &json);
};

// The transfer state of an article: "art" is "ok", "warn", "err" or "info".
struct UebertragungsMarke
{
    QString art = QStringLiteral("info");
    QString text;

    static UebertragungsMarke fromJson(const JsonWert &json);
};

// The server's transfer runs.
struct NetzLage
{
    QString letzterLauf; // year first, a blank before the time; empty: none yet
    qint64 offen = 0;    // articles waiting for transfer
    qint64 fehler = 0;   // articles whose transfer failed

    static NetzLage fromJson(const JsonWert &json);
};

// One released article in the overview.
struct FreigabeZeile
{
    qint64 id = 0;
    QString name;
    QString kategorie;
    QString wirksam = QStringLiteral("aus"); // the release in force
    QString herkunft; // "kategorie": the release in force comes from the category
    QString preis;    // as the server formats it; empty: no price
    qint64 reserve = 0;
    QString heute; // today's level ("gruen", "gelb", "rot"); empty: none
    std::optional<qint64> heuteFrei;
    qint64 tageRot = 0;  // within the next 180 days
    qint64 tageGelb = 0;
    UebertragungsMarke stand;

    // Fails with the format error of a missing or unusable "id".
    static FreigabeZeile fromJson(const JsonWert &json);
};

// One page of the firm's released articles.
struct FreigabenUebersicht
{
    QList<FreigabeZeile> zeilen;
    qint64 gesamt = 0;
    qint64 seite = 1;
    qint64 seiten = 1;
    PartnerSicht partner;
    bool beigetreten = false; // before joining nothing is transferred
    bool demo = false;        // a demonstration server transfers nothing
    NetzLage lauf;
    bool darfManage = false;
    NetzWahlen wahlen;

    // Fails when a row has no readable "id".
    static FreigabenUebersicht fromJson(const JsonWert &json);
};

// Today's traffic light of an article.
struct AmpelTag
{
    QString stufe = QStringLiteral("rot");
    qint64 frei = 0;

    static AmpelTag fromJson(const JsonWert &json);
};

// The traffic light of one calendar week: its smallest free quantity.
struct AmpelWoche
{
    QString kw;
    QString von; // ISO dates
    QString bis;
    QString stufe = QStringLiteral("rot");
    qint64 frei = 0;

    static AmpelWoche fromJson(const JsonWert &json);
};

// The network block of one article: the object "netz" of the full article, and the answer of
// saving the article's release.
struct NetzArtikel
{
    qint64 id = 0;
    QString name;
    QString grund; // why the article cannot be released; empty: it can
    QString freigabe; // the article's own release; empty: as its category
    QString kategorie;
    QString kategorieWahl = QStringLiteral("aus");
    // The release in force: "alle", "partner", anything else not released.
    QString wirksam = QStringLiteral("aus");
    QString herkunft;
    QString preis; // as the server formats it; empty: no price
    qint64 reserve = 0;
    qint64 bestand = 0; // stock offered to the network
    QList<AmpelWoche> wochen;
    std::optional<AmpelTag> heute; // only from an object
    PartnerSicht partner;
    UebertragungsMarke uebertragung;
    bool beigetreten = false;
    bool demo = false;
    bool darfManage = false;
    NetzWahlen wahlen;
    std::optional<QString> meldung; // the server's message after a save

    // Fails with the format error of a missing or unusable "id".
    static NetzArtikel fromJson(const JsonWert &json);
};

} // namespace quorvel
