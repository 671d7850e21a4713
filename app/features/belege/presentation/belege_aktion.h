#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace quorvel::belege_aktion {

// Loads a document's bytes.
using ByteLader = std::function<QCoro::Task<QByteArray>()>;

// Downloads a document and opens it with the system: the loader runs under the standard error
// display (a failure shows its message and ends here), then the bytes go under `dateiname` into
// the app's temporary folder and the system opens them. When that fails, "Die Datei liess sich
// nicht öffnen." appears while `kontext` is still shown.
QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, ByteLader laden, QString dateiname);

} // namespace quorvel::belege_aktion
