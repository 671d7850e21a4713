/*
 * Translates the method names arriving on the window channel into calls on the main window. The
 * call's arguments are ignored, and "istMaximiert" is the one name answered with a value.
 */
#include "fensterkanal.h"

#include "core/platform/fenster.h"
#include "core/platform/kanal.h"
#include "mainwindow.h"

#include <QPointer>

namespace quorvel::host {

void richteFensterKanalEin(MainWindow &fenster)
{
    QPointer<MainWindow> f(&fenster);
    MethodenKanal::setzeHandler(Fenster::kanalName, [f](const QString &methode, const QVariant &) -> QVariant {
        if (!f)
            return {};
        // "flaechen" is accepted without any action and gets the empty answer; a name that matches
        // no branch throws NichtImplementiert.
        if (methode == QLatin1String("ziehen"))
            f->ziehen();
        else if (methode == QLatin1String("doppelklick"))
            f->doppelklick();
        else if (methode == QLatin1String("minimieren"))
            f->minimieren();
        else if (methode == QLatin1String("maximieren"))
            f->maximieren();
        else if (methode == QLatin1String("schliessen"))
            f->schliessen();
        else if (methode == QLatin1String("istMaximiert"))
            return f->isMaximized();
        else if (methode != QLatin1String("flaechen"))
            throw NichtImplementiert(methode);
        return {};
    });
}

} // namespace quorvel::host
