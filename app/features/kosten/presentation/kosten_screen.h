#pragma once

#include "core/providers/provider.h"
#include "navigation/verlassenschutz.h"

#include <QSet>
#include <QWidget>

#include <memory>

namespace quorvel::kosten {

// The cost page of a project ("Wirtschaftlichkeit", key "kosten-seite"): a spinner before the
// first page, the page body (KostenSeiteAnsicht) from then on, also while it reloads, and
// without a page the error with "Erneut versuchen". It keeps the set of rows that hold typed
// but unsaved input; while the set is not empty, leaving the page asks first.
class KostenScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit KostenScreen(qint64 projektId, QWidget *parent = nullptr,
                          ProviderContainer &container = ProviderContainer::aktuell());

    qint64 projektId() const { return m_projektId; }

    // A row reports whether it holds unsaved input; the cards get this as their report routine.
    void _melde(const void *zeile, bool ungespeichert);
    bool hatUngespeichertes() const { return !m_ungespeichert->isEmpty(); }

private:
    QCoro::Task<bool> _darfGehen();

    ProviderContainer &m_container;
    qint64 m_projektId;
    // Shared with the report routine, which rows may call while the screen is being destroyed.
    std::shared_ptr<QSet<const void *>> m_ungespeichert = std::make_shared<QSet<const void *>>();
    VerlassenSchutz::Anmeldung m_schutz;
};

namespace kosten_screen {

// After a write: the cost page, the project detail and the positions of the project are marked
// stale in this order, and whoever watches them fetches anew. Returns at once; takes the
// container, so that it also works after the row that wrote is gone.
void kostenNeuLadenIn(ProviderContainer &container, qint64 projektId);

// The same routine under the name the cost cards use.
inline void kostenNeuLaden(ProviderContainer &container, qint64 projektId)
{
    kostenNeuLadenIn(container, projektId);
}

} // namespace kosten_screen

} // namespace quorvel::kosten
