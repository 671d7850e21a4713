#pragma once

#include "core/providers/provider.h"
#include "features/unterlagen/data/unterlagen_repository.h"
#include "features/unterlagen/models/unterlagen.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace quorvel::unterlagen {

// A photo of a project: (project id, photo id).
using FotoSchluessel = std::pair<qint64, qint64>;

// The one repository, over the client of the run.
extern const Provider<std::shared_ptr<UnterlagenRepository>> unterlagenRepositoryProvider;
// The documents and photos of a project while a card shows them. Not polled: the writes and the
// cards' retry reload it.
extern const FutureProviderFamily<UnterlagenStand, qint64> unterlagenProvider;
// The preview picture of a photo while a tile shows it.
extern const FutureProviderFamily<QByteArray, FotoSchluessel> fotoVorschauProvider;

} // namespace quorvel::unterlagen

// What the documents card and the photos card share.
namespace quorvel::unterlagen::unterlagen_karten {

// "07.03.24" from the places of an ISO date at the start of `text`; "–" without one (shorter
// than 10). Nothing is parsed.
QString kurzDatum(const std::optional<QString> &text);

// The last segment of a file path, split at "/" and "\".
QString _name(const QString &pfad);

// Whether editing is offered: the server allows it for this project and the user holds
// "projects.edit".
inline bool _bear(bool darfProjekte, const UnterlagenStand &stand)
{
    return darfProjekte && stand.darfBearbeiten;
}

// Runs a write that answers the project's state: behind the busy dialog `sperre` when given,
// else under the common error display (both show a failure themselves). On success, while
// `kontext` still stands, shows the answer's messages, reloads the project's state and gives
// true.
QCoro::Task<bool> _ausfuehren(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                              QCoro::Task<UnterlagenStand> aktion, std::optional<QString> sperre = std::nullopt);

// The extensions of a file panel with their capital forms: the panel on Linux tells them apart.
QStringList mitGrossen(const QStringList &endungen);

} // namespace quorvel::unterlagen::unterlagen_karten
