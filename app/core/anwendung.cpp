#include "anwendung.h"

#include <QApplication>
#include <QFont>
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

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *qtTexte = new QTranslator(qApp);
    if (qtTexte->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexte);
    else
        delete qtTexte;

    // A fixed font family keeps the look the same on every machine.
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPixelSize(13);
    QApplication::setFont(schrift);
}

} // namespace quorvel
