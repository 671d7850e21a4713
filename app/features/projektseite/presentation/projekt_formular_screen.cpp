/*
 * Loads what the form needs and then puts it in place. For an existing project two views are
 * nested: the outer one waits for the project and stores it in m_detail, the inner one waits for
 * the options and builds the form from both. A new project needs only the inner view.
 */
#include "projekt_formular_screen.h"

#include "core/ui/asyncview.h"
#include "projekt_formular.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QVBoxLayout>

namespace quorvel {

// A project id makes the customer id irrelevant: with project 7 and customer 3, m_kundeId stays
// empty and the options are requested for the project alone.
ProjektFormularScreen::ProjektFormularScreen(std::optional<qint64> projektId, std::optional<qint64> kundeId,
                                             QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_kundeId(projektId ? std::nullopt : kundeId)
{
    setObjectName(QStringLiteral("projekt-formular-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_projektId) {
        layout->addWidget(optionenAnsicht());
        return;
    }
    auto *projekt = new AsyncView<ProjektDetail>(
        [this](const ProjektDetail &detail, QWidget *bisher) -> QWidget * {
            m_detail = detail;
            // A reloaded project keeps the existing view, because building a new form would throw
            // away what the user has typed.
            return bisher ? bisher : optionenAnsicht();
        },
        QStringLiteral("Das Projekt konnte nicht geladen werden."),
        [this] { m_container.invalidate(projektDetailProvider(*m_projektId)); });
    projekt->beobachte(projektDetailProvider(*m_projektId), m_container);
    layout->addWidget(projekt);
}

QWidget *ProjektFormularScreen::optionenAnsicht()
{
    auto *ansicht = new AsyncView<FormularOptionen>(
        [this](const FormularOptionen &optionen, QWidget *bisher) -> QWidget * {
            if (bisher) {
                // Newer options go into the form that is already there, for the same reason.
                m_formular->setzeOptionen(optionen);
                return bisher;
            }
            m_formular = new ProjektFormular(optionen, m_detail, m_kundeId, nullptr, m_container);
            return m_formular;
        },
        QStringLiteral("Das Formular konnte nicht geladen werden."),
        [this] { m_container.invalidateAll(formularOptionenProvider); });
    ansicht->beobachte(formularOptionenProvider({m_kundeId, m_projektId}), m_container);
    return ansicht;
}

} // namespace quorvel
