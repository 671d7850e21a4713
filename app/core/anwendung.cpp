/*
 * Fixes the process to the German locale, loads Qt's matching translations and hands out the
 * version string set by the build.
 */
#include "anwendung.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvel {

void richteSpracheEin()
{
    static bool erledigt = false;
    if (erledigt)
        return;
    erledigt = true;

    // This comes first because the QLocale() passed to load below takes the default set here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *qtTexte = new QTranslator(qApp);
    if (qtTexte->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexte);
    else
        delete qtTexte;
}

QString anwendungsVersion()
{
    return QStringLiteral(QUORVEL_VERSION);
}

} // namespace quorvel
