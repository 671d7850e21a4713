#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

namespace quorvel::datei_waehlen {

// The system's open panel for one file, offering one group of file types labelled
// `bezeichnung` (an empty `endungen` allows every file). Absent when the user cancels.
QCoro::Task<std::optional<QString>> dateiWaehlen(QString bezeichnung = QStringLiteral("Dateien"),
                                                 QStringList endungen = {});

// The same panel for several files; empty when the user cancels.
QCoro::Task<QStringList> dateienWaehlen(QString bezeichnung, QStringList endungen);

} // namespace quorvel::datei_waehlen
