#pragma once

#include "features/venues/models/projekt_venuen.h"

#include "core/ui/kinder.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Karte;
class KleinAuswahl;
struct KleinOption;
} // namespace quorvel

namespace quorvel::venues {

class Sperre;

// What a choice of "Welche Venue gilt wo" changed: customs or mails ("zoll", "mail") or the
// entry of the schedule (`typ`, `id`), and the chosen assignment (0: the main place).
struct ZuordnungWahl
{
    QString art = {}; // "zoll", "mail" or "eintrag"
    QString typ = {};
    qint64 id = 0;
    qint64 pv = 0;
};

// The card "Welche Venue gilt wo": at which venue customs, the mail placeholders and each phase
// and milestone take place. Its drop-downs are locked without the right or while a change runs;
// a choice goes to `waehle`. New data is shown in place: rows are kept by their entry.
class VenueZuordnungKarte : public QWidget
{
    Q_OBJECT
public:
    explicit VenueZuordnungKarte(std::function<void(ZuordnungWahl)> waehle, QWidget *parent = nullptr);
    ~VenueZuordnungKarte() override;

    void zeige(const ProjektVenuen &stand, bool gesperrt);

    // The options of customs and mails, and of a schedule entry.
    static QList<KleinOption> ortOptionen(const ProjektVenuen &stand);
    static QList<KleinOption> eintragOptionen(const ProjektVenuen &stand);

    class EintragZeile;

private:
    std::function<void(ZuordnungWahl)> m_waehle;
    QLabel *m_standard;
    KleinAuswahl *m_zoll;
    KleinAuswahl *m_mail;
    Sperre *m_zollSperre;
    Sperre *m_mailSperre;
    QWidget *m_zeitplan;
    std::unique_ptr<GeschluesselteKinder<VenueEintrag, EintragZeile>> m_eintraege;
    QList<KleinOption> m_eintragOptionen;
    bool m_gesperrt = false;
};

} // namespace quorvel::venues
