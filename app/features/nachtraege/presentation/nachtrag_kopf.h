#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/nachtraege/models/nachtrag.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class Knopf;
class MenueKnopf;
class StatusMarke;

// The header of a change order's page: the name with its state, the next step the server
// proposes, the menu "Mehr ▾", the step bar, the lock and the server's hints. Its only state is
// whether one of its actions runs (then the next-step button and the menu are disabled);
// everything else follows the polled change order.
class NachtragKopf final : public QWidget
{
    Q_OBJECT
public:
    NachtragKopf(qint64 projektId, const NachtragDetail &detail, QWidget *parent = nullptr,
                 ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const NachtragDetail &detail);

    // The entries of "Mehr ▾" as they stand, for the menu and its tests.
    QList<std::pair<QString, QString>> menueEintraege() const;

private:
    void aktualisiere();
    bool primaerMoeglich() const;
    void primaer();
    void waehle(const QString &wert);
    void zumBeleg();
    void neuLaden();

    QCoro::Task<> beleg(QString art);
    QCoro::Task<> vorschau(QString art);
    QCoro::Task<> bearbeiten();
    QCoro::Task<> verwerfen();
    QCoro::Task<> oeffnen();
    QCoro::Task<> loeschen();
    // Runs a state change with the busy state; its message, or nothing after a failure.
    QCoro::Task<std::optional<QString>> lauf(std::function<QCoro::Task<QString>()> schritt);

    qint64 m_projektId;
    NachtragDetail m_d;
    ProviderContainer &m_container;
    TaskScope m_scope{QStringLiteral("Nachtragsaktion")};
    bool m_beschaeftigt = false;
    QLabel *m_titel;
    StatusMarke *m_marke;
    Knopf *m_naechster;
    MenueKnopf *m_mehr;
    QVBoxLayout *m_unten;
    QWidget *m_untenInhalt = nullptr;
};

} // namespace quorvel
