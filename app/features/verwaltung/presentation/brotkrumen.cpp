#include "brotkrumen.h"

#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"

#include <QLabel>

namespace quorvel {

Brotkrumen::Brotkrumen(Bereich bereich, const QString &titel, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("brotkrumen"));
    auto *zeile = new FliessLayout(0, 2, this);
    zeile->setContentsMargins(0, 0, 0, 0);

    auto *verweis = new Verweis(bereichLabel(bereich), [this, bereich] {
        m_scope.starte([this, bereich]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (!darf)
                co_return;
            m_container.read(navigationProvider.notifier()).geheZu(bereich);
        });
    }, KnopfEnde::ohne, 12.5);
    verweis->setObjectName(QStringLiteral("brotkrumen-bereich"));
    zeile->addWidget(verweis);
    zeile->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
    auto *titelLabel = textLabel(titel, Schrift::klein());
    titelLabel->setObjectName(QStringLiteral("brotkrumen-titel"));
    zeile->addWidget(titelLabel);
}

} // namespace quorvel
