#pragma once

#include "core/providers/provider.h"
#include "core/ui/asyncview.h"
#include "core/ui/dialog.h"
#include "features/kosten/models/kosten.h"
#include "features/projekte/models/position.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <optional>

class QWidget;

namespace quorvel {
class Knopf;
}

namespace quorvel::kosten {

// The batch request's dialog "Anfrage schicken" (key "sammelanfrage"): it follows the cost page
// of the project for its suppliers and lists the project's article lines with a box each
// ("sammelanfrage-zeile-<id>"); without any supplier only the hint that none is marked yet. It
// closes with the ticked lines ("sammelanfrage-schicken", possible with loaded suppliers) or
// without a result ("sammelanfrage-abbrechen"); a click beside it does not close it.
class SammelanfrageDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    SammelanfrageDialog(qint64 projektId, const QList<Position> &positionen, QWidget *parent,
                        ProviderContainer &container = ProviderContainer::aktuell());

    // Whether a line may be asked for: an article line ("item") with an article.
    static bool waehlbar(const Position &position);

    // The ticked lines in the order of the list.
    QList<qint64> angehakt() const;

    // Shows the dialog: the ticked lines (possibly none), or nothing after "Abbrechen".
    static QCoro::Task<std::optional<QList<qint64>>> zeige(QWidget *kontext, ProviderContainer &container,
                                                           qint64 projektId, QList<Position> positionen);

private:
    QWidget *inhaltFuer(const KostenSeite &seite, QWidget *bisher);
    QWidget *zeilen();

    QList<Position> m_zeilen; // the lines that may be asked for
    QSet<qint64> m_angehakt;
    AsyncView<KostenSeite> *m_ansicht;
    Knopf *m_schicken;
};

} // namespace quorvel::kosten

namespace quorvel::sammelanfrage {

// The batch request from the positions table: the dialog with the project's lines, the question,
// the requests to the suppliers stored with the ticked lines' articles under the busy dialog
// with one key, then the project's costs and positions fetched again and the answer handled as
// every cost write's. Stops quietly when the calling screen is gone.
QCoro::Task<> zeigeSammelanfrage(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                                 QList<Position> positionen);

} // namespace quorvel::sammelanfrage
