#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

namespace quorvel::test {

// The demo catalogue's articles as the list sends them (raw records), the same on every call.
const QList<JsonObjekt> &demoKatalogArtikel();

// An article's figures for a period as "/verfuegbarkeit" sends them: stock, free pieces and
// the days.
JsonWert demoKatalogVerfuegbarkeit(const JsonObjekt &roh, const QString &von, const QString &bis);

} // namespace quorvel::test
