#pragma once

#include "core/ui/dialog.h"
#include "features/netz/data/netz_anfragen_repository.h"
#include "features/netz/models/netz_anfrage.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

class Meldung;

// The first check that the values of an action's fields fail (in the fields' order), as the
// text shown to the user; none when all pass. `werte` are the fields' values in the same order:
// ISO dates for "datum", the typed text for the others.
std::optional<QString> netzFelderPruefen(const QList<NetzAktionFeld> &felder, const QStringList &werte);

// The dialog of an action that asks for values ("netz-dialog-<aktion>" submits). Its question
// stands inside it; "Abbrechen", Escape or a click beside it give nothing.
class NetzFelderDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    NetzFelderDialog(const NetzAktion &aktion, const NetzAnfrageZeile &zeile, QWidget *parent);

    // Opens the dialog over the window of `kontext`: the fields' names with their values (the
    // date of a date field, the trimmed text of any other), or none when it was closed otherwise.
    static QCoro::Task<std::optional<NetzTexte>> frage(QWidget *kontext, NetzAktion aktion, NetzAnfrageZeile zeile);

    // The values as they would be sent; none while a check fails.
    std::optional<NetzTexte> werte() const { return m_ergebnis; }

private:
    void absenden();
    QStringList eingaben() const;

    QList<NetzAktionFeld> m_felder;
    QList<QWidget *> m_eingaben; // a DatumZeile or a Feld per field
    QStringList m_daten;         // the dates chosen, by field
    Meldung *m_fehler;
    std::optional<NetzTexte> m_ergebnis;
};

} // namespace quorvel
