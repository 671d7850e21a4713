#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

class Auswahlbox;
class Knopf;

// Sets a project's status on its own, at the end of the project page's side column: a choice of
// the form's states and "Übernehmen", which sends the chosen status (or the project's own again
// when nothing was chosen) and reports the equipment the new status cannot block under
// "Technik fehlt". For users with "projects.edit".
class StatusSetzen : public QWidget
{
    Q_OBJECT
public:
    explicit StatusSetzen(const Projekt &projekt, QWidget *parent = nullptr,
                          ProviderContainer &container = ProviderContainer::aktuell());

    // A newer reading of the project; a status chosen but not yet sent stays.
    void setzeProjekt(const Projekt &projekt);

    bool beschaeftigt() const { return m_beschaeftigt; }
    // The status "Übernehmen" would send.
    QString aktuell() const { return m_gewaehlt.value_or(m_projekt.status); }

private:
    void zeige();
    QCoro::Task<> _uebernehmen(QString status);

    ProviderContainer &m_container;
    Projekt m_projekt;
    QList<std::pair<QString, QString>> m_eintraege; // value and text
    std::optional<QString> m_gewaehlt;
    bool m_beschaeftigt = false;
    Auswahlbox *m_auswahl;
    Knopf *m_uebernehmen;
    TaskScope m_scope{QStringLiteral("Status nicht gesetzt")};
};

} // namespace quorvel
