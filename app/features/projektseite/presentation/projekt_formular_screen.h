#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class ProjektFormular;

// The target of the project form: for a new project it waits for the form's choices (with the
// customer to preselect), for an existing one for the project and then for its choices, each
// with its spinner, error text and retry, and then shows the form. Later readings of the project
// or the choices keep the form with what was typed.
class ProjektFormularScreen : public QWidget
{
    Q_OBJECT
public:
    ProjektFormularScreen(std::optional<qint64> projektId, std::optional<qint64> kundeId, QWidget *parent = nullptr,
                          ProviderContainer &container = ProviderContainer::aktuell());

    // The form, once everything has arrived.
    ProjektFormular *formular() const { return m_formular; }

private:
    QWidget *optionenAnsicht();

    ProviderContainer &m_container;
    std::optional<qint64> m_projektId;
    std::optional<qint64> m_kundeId;
    std::optional<ProjektDetail> m_detail;
    ProjektFormular *m_formular = nullptr;
};

} // namespace quorvel
