#pragma once

#include "core/async/taskscope.h"
#include "navigation/bereich.h"
#include "core/providers/provider.h"
#include "core/ui/krumen.h"

namespace quorvel {

// The line at the top of an administration form: a link back to the form's sidebar area,
// " › " and the form's title. The link asks the leave guard first.
class Brotkrumen : public Krumen
{
    Q_OBJECT
public:
    Brotkrumen(Bereich bereich, const QString &titel, QWidget *parent = nullptr,
               ProviderContainer &container = ProviderContainer::aktuell());

private:
    TaskScope m_scope{QStringLiteral("Zurück zum Bereich gescheitert")};
};

} // namespace quorvel
