/*
 * Builds the breadcrumb from the area's label and the form's title, and lets its link start the
 * guarded navigation in the widget's task scope.
 */
#include "brotkrumen.h"

#include "navigation/navigationcontroller.h"
#include "core/ui/verweis.h"

namespace quorvel {

Brotkrumen::Brotkrumen(Bereich bereich, const QString &titel, QWidget *parent, ProviderContainer &container)
    : Krumen(bereichLabel(bereich), {}, titel, parent)
{
    verweis()->setzeAktion([this, bereich, &container] {
        m_scope.starte([bereich, &container] { return navigation::geheZuNachFrage(bereich, container); });
    });
}

} // namespace quorvel
