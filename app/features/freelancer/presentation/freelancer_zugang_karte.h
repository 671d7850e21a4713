#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "features/freelancer/models/freelancer.h"

#include <optional>

class QLabel;

namespace quorvel {

class AuswahlFeld;
class Knopf;

namespace freelancer_screen {

// "Zugang" ("karte-zugang", for users with "crew.edit"): whether he has set a password, the
// invitation or a new access link ("zugang-einladen"), and the portal status: a choice keyed
// "status-<his status>" and "Setzen" ("status-setzen"). The chosen status stays until the server
// reports another one; one busy flag holds both actions.
class ZugangKarte : public Karte
{
    Q_OBJECT
public:
    explicit ZugangKarte(ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const Freelancer &freelancer);

private:
    QString einladungsText() const;
    void setzeBeschaeftigt(bool beschaeftigt);

    QCoro::Task<> _setzen();
    QCoro::Task<> _einladen();

    ProviderContainer &m_container;
    std::optional<Freelancer> m_freelancer;
    QString m_status; // the status chosen in the card
    bool m_beschaeftigt = false;

    QLabel *m_passwort;
    Knopf *m_einladen;
    AuswahlFeld *m_wahl;
    Knopf *m_setzen;
    TaskScope m_scope{QStringLiteral("Zugang nicht geändert")};
};

} // namespace freelancer_screen
} // namespace quorvel
