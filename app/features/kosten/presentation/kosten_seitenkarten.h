#pragma once

#include "core/ui/karte.h"
#include "features/kosten/models/kosten.h"

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Beschreibungsliste;
class NavigationController;
class Verweis;
} // namespace quorvel

namespace quorvel::kosten {

// Goes somewhere once the page's leave check allows it.
using Gehe = std::function<void(std::function<void(NavigationController &)>)>;

// The read-only card "Personal": the booked crew with rate, days and total; a name leads to its
// crew demand ("personal-<id>"). No editing controls, whatever the page allows.
class PersonalKostenKarte final : public Karte
{
    Q_OBJECT
public:
    PersonalKostenKarte(const KostenSeite &seite, Gehe gehe, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

private:
    Gehe m_gehe;
    QVBoxLayout *m_zeilen;
};

// The card "Zum Nachschlagen": project (a link to it, "nachschlagen-projekt"), period of use
// and status, and "Auswertung über alle Projekte" ("kosten-auswertung").
class NachschlagenKarte final : public Karte
{
    Q_OBJECT
public:
    NachschlagenKarte(const KostenSeite &seite, std::function<void()> zumProjekt, Gehe gehe,
                      QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

private:
    Verweis *m_projekt;
    QLabel *m_nutzung;
    QLabel *m_status;
    Beschreibungsliste *m_liste;
};

} // namespace quorvel::kosten
