#pragma once

#include "features/projekte/models/einfuegeergebnis.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::zubehoer_dialog {

// Whether a suggestion starts ticked: unless fewer are free than it needs.
bool vorgewaehlt(const ZubehoerVorschlag &vorschlag);

// Offers the accessories the server suggests for an inserted article (`artikelName`): the ticked
// ids in the order of the suggestions, each once, or nothing for "Nichts, danke", Escape or a
// click beside the dialog. It sends nothing itself.
QCoro::Task<std::optional<QList<qint64>>> zeigeZubehoerDialog(QWidget *kontext, QString artikelName,
                                                             QList<ZubehoerVorschlag> vorschlaege);

} // namespace quorvel::zubehoer_dialog
