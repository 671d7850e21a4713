#pragma once

#include "core/ui/dialog.h"
#include "features/kosten/models/kosten.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel {
class Optionspunkt;
}

namespace quorvel::kosten {

// The repeat dialog "Diese Firmen sind zu der Position schon gefragt" (key "rueckfrage"): the
// server's hint, what a second request would do, and per firm already asked a framed entry
// ("rueckfrage-<rid>") with its old wording and dates, the choice of "Nichts tun", "Noch einmal
// schicken" and "Als Korrektur schicken" ("rueckfrage-<rid>-nichts", "-erneut", "-korrektur"),
// all starting at "nichts", and the note of a changed wording. A click beside it does not
// close it.
class RueckfrageDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    RueckfrageDialog(const Rueckfrage &frage, QWidget *parent);

    // The choice per firm (its rid → "nichts", "erneut" or "korrektur").
    QMap<qint64, QString> wahl() const { return m_wahl; }

    // Shows the dialog: a copy of the choice after "Absenden", nothing after "Abbrechen".
    static QCoro::Task<std::optional<QMap<qint64, QString>>> zeige(QWidget *kontext, Rueckfrage frage);

    // The small line of an entry: old wording, asked, recipients, reminded, joined by " · ".
    static QString _angaben(const SchonGefragt &firma);
    // The note of a changed wording, or nothing when it does not change.
    static std::optional<QString> _aenderung(const Rueckfrage &frage, const SchonGefragt &firma);

private:
    QWidget *eintrag(const Rueckfrage &frage, const SchonGefragt &firma);
    void waehle(qint64 rid, const QString &wert);

    QMap<qint64, QString> m_wahl;
    QMultiMap<qint64, Optionspunkt *> m_punkte;
};

} // namespace quorvel::kosten
