#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <utility>

namespace quorvel {

// The network block of one article: how it is released to the partner network.
//
// Stand-in until the partner network is built: it reads the block's plain values, as the
// article page needs them; the nested parts (weekly traffic light, today, partners, transfer
// state) stay in `roh` for the network's own record, which replaces this one.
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
    qint64 bestand = 0;
    bool beigetreten = false;
    bool demo = false;
    bool darfManage = false;
    QList<std::pair<QString, QString>> wahlen; // release key and label, in the server's order
    QString meldung;
    JsonObjekt roh;

    // Fails with the format error of a missing or unusable "id".
    static NetzArtikel fromJson(const JsonWert &json);
};

} // namespace quorvel
