#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/venues/models/venue_suche.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::venues {

class VenueStammSteuerung;

// The framed block above a venue form's master data (key "venue-suche"): it asks the server's
// place search for the words typed (or the form's name), lists the hits and, for the one chosen,
// compares each group of values with the form, so that the user takes over what differs or only
// fills the empty fields. It writes into the form's controller and calls `nachUebernahme`; the
// host saves as usual. A server without the search leaves only a hint ("venue-suche-fehlt")
// until the user signs in to another server. Between the starts of two searches lie at least
// 1.5 s on the clock of `venueUhrProvider`.
class VenueSucheBlock : public QWidget
{
    Q_OBJECT
public:
    VenueSucheBlock(VenueStammSteuerung *steuerung, std::function<void()> nachUebernahme, QWidget *parent = nullptr,
                    ProviderContainer &container = ProviderContainer::aktuell());
    ~VenueSucheBlock() override;

    Feld *suchfeld() const { return m_feld; }

private:
    void suche();
    QCoro::Task<> _suche();
    void waehle(const SuchTreffer &treffer);
    void uebernimm(const QList<SuchGruppe> &gruppen, const SuchTreffer &treffer);
    void abbrechen();

    void zeige();
    void zeigeTreffer();
    void zeigeFrage();

    ProviderContainer &m_container;
    QPointer<VenueStammSteuerung> m_steuerung;
    std::function<void()> m_nachUebernahme;
    TaskScope m_scope;

    bool m_da = true;
    bool m_laeuft = false;
    std::optional<QDateTime> m_start;
    std::optional<QString> m_meldung;
    std::optional<QList<SuchTreffer>> m_treffer;
    bool m_cache = false;
    std::optional<SuchTreffer> m_gewaehlt;
    std::optional<QString> m_uebernommen;
    // Raised with every change of the hits or of the chosen one: the list and the question are
    // built anew only then, not for a message.
    int m_stand = 0;
    int m_gezeigterStand = -1;

    QLabel *m_fehlt;
    QWidget *m_kasten;
    Feld *m_feld;
    Knopf *m_knopf;
    QLabel *m_laeuftText;
    QLabel *m_meldungText;
    QLabel *m_uebernommenText;
    QWidget *m_trefferBereich;
    QVBoxLayout *m_trefferLayout;
    QWidget *m_frageBereich;
    QVBoxLayout *m_frageLayout;
};

} // namespace quorvel::venues
