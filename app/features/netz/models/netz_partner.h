#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel {

// The label of a relation code ("verbunden" → "Verbunden"); "keine" and every code the client
// does not know read "Keine Verbindung".
QString netzBeziehungText(const QString &status);

// One firm in one of the four partner lists.
struct NetzPartnerZeile
{
    qint64 id = 0;          // the server's partner record: customer-record actions and "karten"
    qint64 netzFirmaId = 0; // the firm in the network: every other action
    QString name;
    QString ort;
    QString plz;
    QString ustId;
    QString status = QStringLiteral("keine");
    QString sichtstufe = QStringLiteral("ampel");
    bool gesperrt = false;
    std::optional<qint64> kundeId; // the linked customer record
    std::optional<QString> kundeNummer;
    std::optional<QString> kundeName;

    // Post code and town with one blank between; an empty part left out.
    QString ortMitPlz() const;

    static NetzPartnerZeile fromJson(const JsonWert &json);
};

// A customer record that could be linked to a partner.
struct KartenVorschlag
{
    qint64 id = 0;
    QString company;

    static KartenVorschlag fromJson(const JsonWert &json);
};

// One of the firm's own suppliers that takes part in the network.
struct LieferantImNetz
{
    qint64 firmaId = 0; // in the network
    QString name;
    QString ort;
    QString kundeNummer; // the supplier's customer record here
    QString kundeName;

    static LieferantImNetz fromJson(const JsonWert &json);
};

// One hit of the firm directory.
struct VerzeichnisTreffer
{
    qint64 firmaId = 0;
    QString name;
    QString ort;
    QString status = QStringLiteral("keine");
    bool gesperrt = false;

    static VerzeichnisTreffer fromJson(const JsonWert &json);
};

// A directory search as the partners tab shows it.
struct SuchErgebnis
{
    QList<VerzeichnisTreffer> treffer;
    bool mehr = false; // the directory held back further hits
};

// The answer of GET "/netz/partner". No key is required.
struct NetzPartnerStand
{
    // Level key and label, in the order sent; an empty label reads as the key.
    QList<std::pair<QString, QString>> sichtstufen;
    // Suggested customer records by the partner's "id".
    QMap<qint64, QList<KartenVorschlag>> karten;
    bool beigetreten = false;
    bool darfManage = false;
    QList<NetzPartnerZeile> verbunden;
    QList<NetzPartnerZeile> anUns;
    QList<NetzPartnerZeile> vonUns;
    QList<NetzPartnerZeile> gesperrt;
    std::optional<QString> spiegelFehler; // why the server's copy may be out of date

    bool leer() const { return verbunden.isEmpty() && anUns.isEmpty() && vonUns.isEmpty() && gesperrt.isEmpty(); }
    // The label of a level; absent when the server offers no such level.
    std::optional<QString> stufeText(const QString &schluessel) const;

    static NetzPartnerStand fromJson(const JsonWert &json);
};

} // namespace quorvel
