#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel::venues {

// What a creation came to: the venue to go on with (an existing one the user took, or the new
// one), or the sentences of its failure; neither when the user stopped at the question about
// similar venues.
struct AnlegeAusgang
{
    std::optional<qint64> id;
    QStringList fehler;
};

// The creation of a venue that the new-venue page and the quick-create dialog share: ask the
// server for similar venues and let the user take one, then create the venue under an
// idempotency key. The key belongs to one body: it is used again only for the same body after a
// failure that may be repeated; a changed body or any other failure gets a new one.
class VenueAnlage
{
public:
    // `nehmenText` labels the button beside a similar venue ("Öffnen", "Diese nehmen").
    QCoro::Task<AnlegeAusgang> anlegen(QWidget *kontext, ProviderContainer &container, JsonWert koerper,
                                       QString nehmenText);

    // The key the next creation of `koerper` sends.
    const QString &schluessel() const { return m_schluessel; }

private:
    QString m_schluessel;
    QByteArray m_koerper;
};

} // namespace quorvel::venues
