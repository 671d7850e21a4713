#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "features/freelancer/models/freelancer.h"

#include <optional>

namespace quorvel {

class AuswahlFeld;
class DatumFeld;
class KleinFeld;
class Knopf;

namespace freelancer_screen {

// "Nicht verfügbar" ("karte-abwesend"): the periods in which the freelancer cannot be booked,
// one row each ("abwesend-<id>"), and for users with "crew.edit" a "löschen" per row
// ("abwesend-loeschen-<id>") and the entry row: "Von", "Bis" ("abwesend-von", "abwesend-bis"),
// "Grund" ("abwesend-grund"), the note ("abwesend-notiz") and "Eintragen" ("abwesend-eintragen").
// What is entered stays until an entry succeeds, also when the freelancer is read anew.
class AbwesendKarte : public Karte
{
    Q_OBJECT
public:
    explicit AbwesendKarte(ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const Freelancer &freelancer);

private:
    void zeigeZeilen();
    void setzeBeschaeftigt(bool beschaeftigt);

    QCoro::Task<> _eintragen();
    QCoro::Task<> _loeschen(Abwesenheit abwesenheit);
    // Runs a write and tells its failure; nothing when it failed. `nichtGefunden` replaces the
    // server's text for an entry it no longer has.
    QCoro::Task<std::optional<Freelancer>> _mitMeldung(QCoro::Task<Freelancer> schreiben, QString nichtGefunden);

    ProviderContainer &m_container;
    std::optional<Freelancer> m_freelancer;
    bool m_darf = false;
    std::optional<QString> m_von;
    std::optional<QString> m_bis;
    QString m_grund;
    bool m_beschaeftigt = false;

    QWidget *m_zeilen;
    QWidget *m_eingabe;
    DatumFeld *m_vonFeld;
    DatumFeld *m_bisFeld;
    AuswahlFeld *m_grundFeld;
    KleinFeld *m_notiz;
    Knopf *m_eintragen;
    TaskScope m_scope{QStringLiteral("Abwesenheit nicht geändert")};
};

} // namespace freelancer_screen
} // namespace quorvel
