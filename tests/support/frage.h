#pragma once

#include "support/warte.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QTest>

namespace quorvel::test {

// The question (aktion::frageNach) that is open: "<title>|<text>", or "" when none is.
inline QString frage()
{
    QDialog *dialog = findeDialog(QStringLiteral("frage"));
    if (!dialog)
        return QString();
    return finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text() + u'|'
           + finde<QLabel>(QStringLiteral("frage-text"), dialog)->text();
}

// Answers the open question with its confirming button or "Abbrechen" and waits until it is gone.
inline void antworte(bool ja)
{
    QDialog *dialog = findeDialog(QStringLiteral("frage"));
    QVERIFY(dialog);
    klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), dialog));
    QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("frage")); }));
}

} // namespace quorvel::test
