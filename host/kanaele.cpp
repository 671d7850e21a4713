/*
 * Connects the window channel to a HostFenster and runs the panel for opening files. The channel
 * handler can be called after the window is gone, so it captures a guarded pointer; the panel code
 * shares no state with it.
 */
#include "kanaele.h"

#include "core/platform/fenster.h"
#include "core/platform/kanal.h"
#include "hostfenster.h"

#include <QFileDialog>
#include <QPointer>

namespace quorvel::host {

void registriereFensterKanal(HostFenster &fenster)
{
    QPointer<HostFenster> f(&fenster);
    MethodenKanal::setzeHandler(Fenster::kanalName, [f](const QString &methode, const QVariant &) -> QVariant {
        // Checked before the name, so once the window is gone even an unknown method gets the
        // empty answer.
        if (!f)
            return {};
        if (methode == QLatin1String("ziehen"))
            f->ziehen();
        else if (methode == QLatin1String("doppelklick"))
            f->doppelklick();
        else
            throw NichtImplementiert(methode);
        return {};
    });
}

QCoro::Task<QStringList> SystemDateiWaehler::waehle(QString bezeichnung, QStringList endungen, bool mehrere)
{
    // Stays empty without extensions; "Tabellen" with "csv" and "xlsx" gives "Tabellen (*.csv
    // *.xlsx)".
    QString filter;
    if (!endungen.isEmpty()) {
        QStringList muster;
        for (const QString &e : endungen)
            muster << QStringLiteral("*.") + e;
        filter = bezeichnung + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (mehrere)
        co_return QFileDialog::getOpenFileNames(nullptr, bezeichnung, QString(), filter);
    const QString pfad = QFileDialog::getOpenFileName(nullptr, bezeichnung, QString(), filter);
    co_return pfad.isEmpty() ? QStringList() : QStringList{pfad};
}

} // namespace quorvel::host
