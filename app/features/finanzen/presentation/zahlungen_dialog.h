#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/finanzen/models/finanzen.h"

#include <QCoro/QCoroTask>

#include <optional>

class QVBoxLayout;

namespace quorvel {

class Knopf;

namespace finanzen {

// One line of a payment history: date (92 px), text with an optional grey second line, amount
// (120 px), remaining amount (130 px; primary colour and semi-bold once settled) and a 110 px
// column with a grey text and an optional button.
struct VerlaufZeilenDaten
{
    QString datum;
    QString text;
    QString zweiteZeile = {};
    std::optional<double> betrag = {};
    double rest = 0;
    QString letzte = {};
    bool gedimmt = false; // the text muted (the invoice line)
    // The last column, wider than its given 110 px where a source text and its button need it.
    int letzteBreite = 110;
};
QWidget *verlaufZeile(const VerlaufZeilenDaten &daten, QWidget *knopf = nullptr);

// The payments of one invoice, reloaded with the tick while it is open; "lösen" for users who
// may change finance data.
class ZahlungenDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    ZahlungenDialog(qint64 rechnungId, ProviderContainer &container, QWidget *parent);

private:
    QWidget *zeigeVerlauf(const ZahlungsVerlauf &verlauf, QWidget *bisher);
    void loesen(const Zahlung &zahlung);
    void knoepfeFreigeben(bool frei);

    qint64 m_id;
    ProviderContainer &m_container;
    std::optional<ZahlungsVerlauf> m_gezeigt;
    bool m_gezeigtDarf = false;
    bool m_beschaeftigt = false;
    TaskScope m_scope{QStringLiteral("Zahlung nicht gelöst")};
};

// Opens the payments dialog of the invoice over the window of `kontext`; completes when it is
// closed.
QCoro::Task<> zeigeZahlungen(QWidget *kontext, qint64 rechnungId, ProviderContainer &container);

} // namespace finanzen
} // namespace quorvel
