#pragma once

#include "core/formatfehler.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace quorvel {
namespace datei_oeffnen {

// Writes the bytes to a new file in the app's folder of the temporary folder and opens it with
// the system's default application. Whether the system accepted the opening; a failure to
// create the folder or write the file is thrown (std::runtime_error).
QCoro::Task<bool> dateiOeffnen(QByteArray bytes, QString name);

// Opens an address outside the app. Throws FormatFehler for a text that is no address.
QCoro::Task<bool> adresseOeffnen(QString adresse);

// The name with umlauts spelt out and every run of other characters than A–Z, a–z, 0–9,
// ".", "_" and "-" replaced by "-", without "-" at either end. Any text is safe, also one that
// is no valid UTF-16.
QString dateiName(const QString &name);

// dateiName, never empty, with ".bin" appended unless the extension is a known document type,
// so that the system never runs a downloaded file; at most `grenze` bytes (in UTF-8), shortened
// before the extension. A known extension that leaves no room for a character of the name gives
// way to ".bin". A limit below 5 counts as 5 (one character and ".bin").
QString sichererName(const QString &name, qsizetype grenze = 255);

// The folder the opened documents go to: private to the user (0700), created on first use.
QString ordner();

} // namespace datei_oeffnen
} // namespace quorvel
