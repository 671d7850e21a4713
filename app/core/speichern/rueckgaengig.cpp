/*
 * Ties the undo shortcut to a widget and passes each activation on to the save queue, which
 * ignores it when its history is empty.
 */
#include "rueckgaengig.h"

#include "warteschlange.h"

#include <QShortcut>
#include <QWidget>

namespace quorvel::speichern {

void bindeRueckgaengig(QWidget *rahmen, ProviderContainer &container)
{
    auto *kuerzel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), rahmen);
    kuerzel->setObjectName(QStringLiteral("kuerzel-rueckgaengig"));
    kuerzel->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut belongs to the frame and may outlive the container, so this is checked before
    // the captured reference is used.
    const std::weak_ptr<bool> containerLebt = container.lebenszeichen();
    QObject::connect(kuerzel, &QShortcut::activated, rahmen, [containerLebt, &container] {
        if (!containerLebt.expired())
            container.read(warteschlangeProvider.notifier()).nimmNeuestesZurueck();
    });
}

} // namespace quorvel::speichern
