#pragma once

#include "core/json/jsonwert.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvel {

// One search of partners' equipment as the user started it.
struct NetzSucheAnfrage
{
    QString technik;                 // the search words, trimmed
    QString von = {};                // ISO date or empty
    QString bis = {};
    std::optional<qint64> umkreis = {}; // km; none: no limit
    std::optional<qint64> menge = {};   // 1 to 9999; none: not given
    std::optional<qint64> projektId = {}; // travel on into a request, never sent with the search
    std::optional<qint64> positionId = {};

    // The query of the search: "technik" always, the days when set, radius and quantity as
    // decimal text when set.
    QList<std::pair<QString, QString>> abfrage() const;
};

// The summary of a hit's availability over the period.
struct NetzSucheDeckung
{
    QString farbe = QStringLiteral("info"); // "ok", "warn" and "err" are coloured, the rest neutral
    QString text;

    static NetzSucheDeckung fromJson(const JsonWert &json);
};

// A hit's traffic light on one day.
struct NetzSucheTag
{
    QString tag;   // ISO date
    QString stufe; // "gruen", "gelb", "rot", empty: no data
    std::optional<qint64> frei;

    static NetzSucheTag fromJson(const JsonWert &json);
};

// One released article of another firm.
struct NetzSucheTreffer
{
    QString kennung;
    QString name;
    QString hersteller;
    QString kategorie;
    bool kombination = false;
    QString inhaltText;
    qint64 firmaId = 0;
    QString firmaName;
    QString ort;
    QString entfernung;
    bool partner = false;
    QString beziehung = QStringLiteral("keine");
    QString sichtstufe = QStringLiteral("ampel");
    std::optional<QString> preis;
    QList<NetzSucheTag> tage;
    NetzSucheDeckung deckung;
    QString sichtsatz;

    static NetzSucheTreffer fromJson(const JsonWert &json);
};

// The answer of a search, or its refusal.
struct NetzSucheAntwort
{
    bool ok = false;
    QString art;    // the kind of a refusal: "eingabe", "bremse", "index_alt", "netz", …
    QString fehler; // the refusal's message
    QList<NetzSucheTreffer> treffer;
    QString von;
    QString bis;
    QStringList tage;
    QStringList hinweise;
    bool darfManage = false;
    bool darfAnfragen = false;

    // A refusal shown as a warning rather than an error.
    bool nurHinweis() const { return art == u"bremse" || art == u"eingabe"; }

    static NetzSucheAntwort absage(const QString &art, const QString &fehler);
    static NetzSucheAntwort fromJson(const JsonWert &json);
};

// The search period that a project's reservation gives.
struct NetzSucheZeitraum
{
    bool moeglich = false;
    QString stand; // "ohne", "vorbei", "spaeter", "ok"
    QString von = {};
    QString bis = {};
    QString text = {};
};

// A pre-fill of the network search form, left by the search mark of a short position.
struct NetzSucheVorgabe
{
    QString worte = {};
    QString von = {}; // ISO date
    QString bis = {};
    std::optional<qint64> menge = {};
    qint64 projektId = 0;
    qint64 positionId = 0;
};

// The last search: the request as sent, its answer and the firms invited from it.
struct NetzSucheVerlauf
{
    NetzSucheAnfrage anfrage;
    NetzSucheAntwort antwort;
    QSet<qint64> eingeladen;

    NetzSucheVerlauf mitEingeladen(qint64 firmaId) const;
};

// An ISO date (four digits, "-", two, "-", two; more may follow) that exists as written.
std::optional<QDate> netzSucheDatum(const QString &text);
// The date as ISO text, the year with at least four digits.
QString netzSucheIso(const QDate &tag);
// "7. März"; a text that is no date unchanged.
QString netzSucheDatumKurz(const QString &iso);
// The first five words of an article name, joined by one blank.
QString netzSucheWortFuerArtikel(const QString &name);
// The search period of a project's reservation, on today's date of the clock.
NetzSucheZeitraum projektZeitraumFuerSuche(const std::optional<QString> &start, const std::optional<QString> &ende);
// The first and last day the search form shows for the given ones.
std::pair<QString, QString> netzSucheZeitraumFuerFormular(const QString &von, const QString &bis);

} // namespace quorvel
