/*
 * Gives a widget an accessible role of its own without a subclass: the role is stored as a
 * property, and a factory registered with Qt reads it when an accessible interface is wanted.
 */
#include "zugangsrolle.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace quorvel {

namespace {

const char *const rollenEigenschaft = "quorvelZugangsRolle";

QAccessibleInterface *rollenZugang(const QString &, QObject *o)
{
    const QVariant rolle = o->property(rollenEigenschaft);
    // Returning null leaves the object to Qt's other factories.
    if (!rolle.isValid() || !o->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(o), QAccessible::Role(rolle.toInt()));
}

} // namespace

void setzeZugangsRolle(QWidget *widget, QAccessible::Role rolle)
{
    // The static initialiser registers the factory once, on the first call.
    static const bool angemeldet = [] {
        QAccessible::installFactory(rollenZugang);
        return true;
    }();
    Q_UNUSED(angemeldet);
    widget->setProperty(rollenEigenschaft, int(rolle));
}

} // namespace quorvel
