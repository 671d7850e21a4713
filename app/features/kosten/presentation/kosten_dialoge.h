#pragma once

#include "core/ui/dialog.h"
#include "features/kosten/models/kosten.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel {
class AuswahlFeld;
}

namespace quorvel::kosten {

// The repeat dialog "Diese Firmen sind zu der Position schon gefragt" (key "rueckfrage"): per
// firm a choice ("rueckfrage-wahl-<rid>") of "Nichts tun", "Noch einmal schicken" and "Als
// Korrektur schicken", all starting at "nichts". Stand-in until the full repeat dialog is built:
// the choices and the two buttons, nothing more.
class RueckfrageDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    RueckfrageDialog(const Rueckfrage &frage, QWidget *parent);

    // The choice per firm (its rid → "nichts", "erneut" or "korrektur").
    QMap<qint64, QString> wahl() const;

    // Shows the dialog (a click beside it does not close it): the choice after "Absenden",
    // nothing after "Abbrechen".
    static QCoro::Task<std::optional<QMap<qint64, QString>>> zeige(QWidget *kontext, Rueckfrage frage);

private:
    QMap<qint64, AuswahlFeld *> m_wahlen;
};

// The order dialog "Bestellung an <firma>" (key "auftrag"). Stand-in until the order mail is
// built: it shows the order and closes with "Ohne Mail abschliessen" ("auftrag-ohne-mail");
// "Bestellung schicken" ("auftrag-schicken") is not available yet.
class AuftragDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    AuftragDialog(qint64 projektId, const Auftrag &auftrag, QWidget *parent);

    // The messages of the order mail, or nothing when it was closed without one.
    static QCoro::Task<std::optional<QList<Meldung>>> zeige(QWidget *kontext, qint64 projektId, Auftrag auftrag);
};

} // namespace quorvel::kosten
