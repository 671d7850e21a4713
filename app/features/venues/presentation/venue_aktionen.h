#pragma once

#include "core/ui/dialog.h"
#include "features/venues/models/venue_suche.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <variant>

namespace quorvel {
class ProviderContainer;
}

// What the venue screens share for creating a venue and for reporting a failed write.
namespace quorvel::venues {

// The user takes the existing venue with this id.
struct DieseNehmen
{
    qint64 id = 0;
};
// The user wants the new venue created anyway.
struct TrotzdemAnlegen
{
};
using DublettenAntwort = std::variant<DieseNehmen, TrotzdemAnlegen>;

// "Gibt es diese Venue schon?" (key "venue-dubletten"): one row per similar venue with a button
// `nehmenText` (key "venue-aehnlich-<id>"), "Abbrechen" and "Trotzdem neu anlegen" ("venue-trotzdem").
class VenueDublettenDialog : public Dialogfenster
{
    Q_OBJECT
public:
    VenueDublettenDialog(const QList<AehnlicheVenue> &aehnliche, const QString &nehmenText, QWidget *parent);

    std::optional<DublettenAntwort> antwort() const { return m_antwort; }

private:
    void beende(DublettenAntwort antwort);

    std::optional<DublettenAntwort> m_antwort;
};

namespace venue_aktionen {

// The similar venues the server knows for a new venue's name and address (trimmed). A server
// without the check (404, 405) is served by comparing the first list pages of up to three
// search terms; any other failure gives none. Never fails.
QCoro::Task<QList<AehnlicheVenue>> sucheAehnliche(ProviderContainer &container, QString city, QString name,
                                                   QString street, QString zip);

// Asks whether one of the similar venues is meant. No answer for "Abbrechen", Escape or a click
// beside the dialog.
QCoro::Task<std::optional<DublettenAntwort>> frageDubletten(QWidget *kontext, QList<AehnlicheVenue> aehnliche,
                                                             QString nehmenText = QStringLiteral("Öffnen"));

// The sentences a failed write shows: the messages of a validation error, else the German text
// of the failure; at least one.
QStringList fehlerSaetze(std::exception_ptr fehler);

// The text under "code" of a failure's answer; none when there is none.
std::optional<QString> untercode(std::exception_ptr fehler);

} // namespace venue_aktionen
} // namespace quorvel::venues
