#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/netz/data/netz_anfragen_repository.h"
#include "features/netz/models/netz_anfrage.h"
#include "features/netz/models/netz_suche.h"

#include <QCoro/QCoroTask>

#include <optional>

class QVBoxLayout;

namespace quorvel {

class AuswahlFeld;
class Feld;
class Knopf;
class Meldung;
class TextKnopf;

// Asks a partner for a hit of the network search: the server prepares the request (asking for a
// project first when none is set), the user adjusts period, quantity, position, reference and a
// remark, and places it. True when a request was placed.
QCoro::Task<bool> netzAnfrageNeu(QWidget *kontext, NetzSucheAnfrage anfrage, NetzSucheTreffer treffer,
                                 ProviderContainer &container = ProviderContainer::aktuell());

// The dialog of netzAnfrageNeu.
class NetzAnfrageNeuDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    NetzAnfrageNeuDialog(NetzSucheAnfrage anfrage, NetzSucheTreffer treffer, ProviderContainer &container,
                         QWidget *parent);

    // The query of the preparation, in its order.
    NetzTexte abfrage() const;

private:
    void starteLaden();
    QCoro::Task<> laden();
    void starteStellen();
    QCoro::Task<> stellen();
    void baue();
    void baueFormular(const NetzAnfrageVorbereitung &v, QVBoxLayout *spalte);
    void baueProjektwahl(const NetzAnfrageVorbereitung &v, QVBoxLayout *spalte);
    void setzeKnoepfe();
    QString partnerText() const;

    NetzSucheAnfrage m_anfrage;
    NetzSucheTreffer m_treffer;
    ProviderContainer &m_container;

    bool m_laedt = true;
    bool m_sendet = false;
    std::optional<QString> m_ladeFehler;
    std::optional<NetzAnfrageVorbereitung> m_vorbereitung;
    QString m_projekt;                         // the chosen project's id; empty: none
    QString m_position = QStringLiteral("0"); // "0": none
    QString m_von;
    QString m_bis;

    QVBoxLayout *m_spalte;
    Meldung *m_formFehler = nullptr;
    Feld *m_menge = nullptr;
    Feld *m_referenz = nullptr;
    Feld *m_bemerkung = nullptr;
    TextKnopf *m_abbrechen;
    Knopf *m_stellen;
    Knopf *m_weiter;

    TaskScope m_scope{QStringLiteral("Netzanfrage nicht gestellt")};
};

} // namespace quorvel
