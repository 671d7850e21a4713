#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/marke.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Trenner;
}

namespace quorvel::kosten {

class AnfrageZeile;
class NeueAnfrage;

// The card "Anfragen an Lieferanten" ("karte-anfragen"): "<n> offen" beside the title, one row
// per request in the page's order, kept by "a<id>-<status>-<day_rate>-<total>-<offer flag>",
// "Noch keine Anfrage verschickt." without any; on an editable page, below a divider, the form
// for a new request, or the hint that no firm is a supplier yet.
class AnfragenKarte final : public Karte
{
    Q_OBJECT
public:
    AnfragenKarte(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

    // A row's identity: it is made anew when this changes.
    static QString zeilenSchluessel(const Anfrage &anfrage);

private:
    Melde m_melde;
    ProviderContainer &m_container;
    std::shared_ptr<KostenSeite> m_seite;
    QVBoxLayout *m_zeilen;
    std::unique_ptr<GeschluesselteKinder<Anfrage, AnfrageZeile>> m_kinder;
    QLabel *m_leer;
    Trenner *m_trenner;
    QVBoxLayout *m_form;
    NeueAnfrage *m_neu = nullptr;
    QWidget *m_keinLieferant = nullptr;
};

namespace anfragen_karte {

// The badge kind of a request status.
MarkenArt statusMarke(const QString &status);

// Where the writes of the cost page run: they outlive the row or form that started them, which
// each check after every wait whether they are still shown.
TaskScope &schreibScope();

// What every write of the cost page does with its answer: reload the page, the project and its
// positions; then the repeat question, else the order, else the messages. Dialogs and messages
// go to the window of `kontext`, so they outlive the row that wrote.
QCoro::Task<> antwortVerarbeiten(QWidget *kontext, ProviderContainer &container, qint64 pid, KostenAntwort antwort);

// The repeat question: the firms' choices, "Jetzt verschicken?" when a mail goes out, the
// request under the busy dialog with one key, then the reload and the messages.
QCoro::Task<> zeigeRueckfrage(QWidget *kontext, ProviderContainer &container, qint64 pid, Rueckfrage frage);

// The order: its dialog, the reload whatever came of it, then the messages.
QCoro::Task<> zeigeAuftrag(QWidget *kontext, ProviderContainer &container, qint64 pid, Auftrag auftrag);

} // namespace anfragen_karte

} // namespace quorvel::kosten
