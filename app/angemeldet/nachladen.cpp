// The program's app library has what the sign-in screen needs; the signed-in part (navigation,
// the features, the shell) lies beside it in a library of its own, loaded when somebody signs
// in. A start to the sign-in screen then neither maps nor relocates that code.
#include "root_screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <dlfcn.h>

namespace quorvel {

namespace {

using Einstieg = QWidget *(*)();

struct Geladen
{
    Einstieg einstieg = nullptr;
    QString fehler;
};

// The library's place is fixed: beside this library, under the name it was built with. Neither
// the environment nor an argument can choose another.
Geladen lade()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&lade), &info) == 0 || !info.dli_fname)
        return {nullptr, QStringLiteral("Der Ort der App-Bibliothek ist unbekannt.")};
    const QString pfad = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(QStringLiteral(QUORVEL_ANGEMELDET_DATEI));
    const QFileInfo datei(pfad);
    if (!datei.isFile())
        return {nullptr, QStringLiteral("%1 fehlt.").arg(QDir::toNativeSeparators(pfad))};
    void *bibliothek = dlopen(QFile::encodeName(pfad).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!bibliothek)
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    auto einstieg = reinterpret_cast<Einstieg>(dlsym(bibliothek, "quorvel_angemeldeteAnsicht"));
    if (!einstieg)
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    return {einstieg, {}};
}

} // namespace

QWidget *angemeldeteAnsicht()
{
    // Loaded once for the run; it is never unloaded.
    static const Geladen geladen = lade();
    if (geladen.einstieg)
        return geladen.einstieg();
    qCritical("Der angemeldete Teil des Programms lässt sich nicht laden: %s", qPrintable(geladen.fehler));
    auto *seite = new QLabel(QStringLiteral("Das Programm ist unvollständig installiert: %1").arg(geladen.fehler));
    seite->setObjectName(QStringLiteral("wurzel-unvollstaendig"));
    seite->setAlignment(Qt::AlignCenter);
    seite->setWordWrap(true);
    seite->setAutoFillBackground(true);
    return seite;
}

} // namespace quorvel
