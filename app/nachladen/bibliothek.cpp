/*
 * Finds a library beside the one that holds this code, opens it and looks up one function in it. A
 * step that fails returns a null function and an error text.
 */
#include "nachladen/bibliothek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace quorvel::nachladen {

Einstieg lade(const char *datei, const char *funktion)
{
    Dl_info info{};
    // The address of lade itself leads to the file this code was loaded from.
    if (dladdr(reinterpret_cast<void *>(&lade), &info) == 0 || !info.dli_fname)
        return {nullptr, QStringLiteral("Der Ort der App-Bibliothek ist unbekannt.")};
    const QString pfad = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(QString::fromUtf8(datei));
    if (!QFileInfo(pfad).isFile())
        return {nullptr, QStringLiteral("%1 fehlt.").arg(QDir::toNativeSeparators(pfad))};
    // RTLD_NOW resolves the symbols here, so that a missing one fails with a text and not at a
    // later call.
    void *bibliothek = dlopen(QFile::encodeName(pfad).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!bibliothek)
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    void *einstieg = dlsym(bibliothek, funktion);
    if (!einstieg)
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    return {einstieg, {}};
}

} // namespace quorvel::nachladen
