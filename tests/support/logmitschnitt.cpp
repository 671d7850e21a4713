/*
 * Replaces Qt's process-wide message handler while an object lives and puts the earlier one back
 * afterwards. The lines and the saved handler are shared by every instance, so only one may live
 * at a time.
 */
#include "logmitschnitt.h"

#include <QtGlobal>

namespace quorvel::test {

namespace {

QStringList g_zeilen;
QtMessageHandler g_vorher = nullptr;

void sammle(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_zeilen.append(text);
}

} // namespace

LogMitschnitt::LogMitschnitt()
{
    g_zeilen.clear();
    g_vorher = qInstallMessageHandler(sammle);
}

LogMitschnitt::~LogMitschnitt()
{
    qInstallMessageHandler(g_vorher);
    g_zeilen.clear();
}

QStringList LogMitschnitt::zeilen() const
{
    return g_zeilen;
}

int LogMitschnitt::anzahl(const QString &anfang) const
{
    int n = 0;
    for (const QString &zeile : std::as_const(g_zeilen))
        n += zeile.startsWith(anfang) ? 1 : 0;
    return n;
}

} // namespace quorvel::test
