/*
 * Walks a widget tree and reports the Tab stops that their accessibility interface leaves
 * undescribed, with nimmtTabFokus deciding which widgets count as stops.
 */
#include "zugang.h"

#include "core/ui/tabfolge.h"

#include <QAccessible>
#include <QWidget>

namespace quorvel::test {

QStringList stummeStopps(QWidget *wurzel)
{
    QList<QWidget *> widgets = wurzel->findChildren<QWidget *>();
    // findChildren leaves out the widget it is called on.
    widgets.prepend(wurzel);
    QStringList stumme;
    for (QWidget *w : std::as_const(widgets)) {
        if (!nimmtTabFokus(w))
            continue;
        const QString wer = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(w);
        if (!zugang) {
            stumme << wer + QStringLiteral(": nicht zugänglich");
            continue;
        }
        // Name and role are checked independently, so one stop can yield two entries; a stop
        // without an interface yields just one.
        if (zugang->text(QAccessible::Name).trimmed().isEmpty())
            stumme << wer + QStringLiteral(": ohne Namen");
        const QAccessible::Role rolle = zugang->role();
        if (rolle == QAccessible::NoRole || rolle == QAccessible::Client || rolle == QAccessible::Whitespace)
            stumme << wer + QStringLiteral(": Rolle %1").arg(int(rolle));
    }
    return stumme;
}

} // namespace quorvel::test
