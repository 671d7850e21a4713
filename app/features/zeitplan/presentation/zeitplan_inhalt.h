#pragma once

#include "core/providers/provider.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

#include <QWidget>

class QLabel;

namespace quorvel {

class Karte;
class ZeitplanEintragen;
class ZeitplanTabelle;
struct Zeitplan;
template<class T>
class AsyncView;

// The project's tab "Zeitplan": for editors the card with the entry form, the table of phases
// and milestones, the tasks, the periods of the positions and the full calendar, in one
// scrolling column. A reload updates the column in place.
class ZeitplanInhalt : public QWidget
{
    Q_OBJECT
public:
    ZeitplanInhalt(qint64 projektId, std::optional<QString> reserveStart, std::optional<QString> reserveEnd,
                   QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    ZeitplanEintragen *eintragen() const { return m_eintragen; }
    ZeitplanTabelle *tabelle() const { return m_tabelle; }

private:
    QWidget *zeige(const Zeitplan &zeitplan, QWidget *bisher);
    void zeigeTabelle();

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<QString> m_reserveStart;
    std::optional<QString> m_reserveEnd;
    bool m_darf = false;
    std::optional<QList<ZeitplanEintrag>> m_eintraege;
    AsyncView<Zeitplan> *m_ansicht;
    Karte *m_formKarte = nullptr;
    ZeitplanEintragen *m_eintragen = nullptr;
    Karte *m_tabellenKarte = nullptr;
    QLabel *m_leer = nullptr;
    ZeitplanTabelle *m_tabelle = nullptr;
};

} // namespace quorvel

namespace quorvel::zeitplan_inhalt {

// "HH:MM" of a typed time ("8" → "08:00", "8:5" → "08:05", seconds dropped), the empty text for
// none, nothing when it is no time of day.
std::optional<QString> uhrzeitNormal(const QString &text);

// The messages that keep a new or changed phase from being sent; empty when it may go.
QStringList pruefePhase(const QString &name, const std::optional<QString> &von, const std::optional<QString> &bis);
// The same for a milestone.
QStringList pruefeMeilenstein(const QString &name, const std::optional<QString> &datum, const QString &uhrzeit);

// The text of the dialog "Besetzte Bedarfe verschoben": the success text, then who moved.
QString betroffenText(const QString &erfolgText, const QStringList &plaetze);

// Runs one schedule write and reports it: a failure through the snack bar (nothing is reloaded,
// false); on success everything that hangs on the schedule is fetched anew, and the user sees
// `erfolgText`, or, when confirmed crew places moved, the dialog that names them. Messages go to
// the window of `kontext` as it was at the start, so they appear also when `kontext` is gone;
// run it in the run's scope for the write to finish then.
QCoro::Task<bool> _schreibe(QWidget *kontext, ProviderContainer &container, QCoro::Task<QStringList> schreiben,
                            QString erfolgText, qint64 projektId);

} // namespace quorvel::zeitplan_inhalt
