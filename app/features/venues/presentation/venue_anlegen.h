#pragma once

#include "core/api/einmalig.h"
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
// similar venues. `erledigt`: the venue was created, but the answer that names it could not be
// read (the list of venues is read again).
struct AnlegeAusgang
{
    std::optional<qint64> id;
    QStringList fehler;
    bool erledigt = false;
};

// The creation of a venue that the new-venue page and the quick-create dialog share: ask the
// server for similar venues and let the user take one, then create the venue under an
// idempotency key, kept by the kit's rule (einmalig::Schluesselpfand): the same body after no
// answer, a 5xx, "in_arbeit" or a declined repetition sends the same key; a changed body, a
// definite refusal or a done creation gets a new one.
class VenueAnlage
{
public:
    // `nehmenText` labels the button beside a similar venue ("Öffnen", "Diese nehmen").
    QCoro::Task<AnlegeAusgang> anlegen(QWidget *kontext, ProviderContainer &container, JsonWert koerper,
                                       QString nehmenText);

private:
    std::shared_ptr<einmalig::Schluesselpfand> m_pfand = std::make_shared<einmalig::Schluesselpfand>();
};

} // namespace quorvel::venues
