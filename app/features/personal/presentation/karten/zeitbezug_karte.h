#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/personal/models/bedarf.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QStringList>
#include <QWidget>

#include <optional>

namespace quorvel {

// "Wann wird der Bedarf gebraucht?" (key "ZeitbezugKarte"): binds the demand to phases and
// milestones of the project's schedule, from which the server derives its days. The ticks are
// the user's: a newer demand with another binding replaces them only while they are unchanged.
class ZeitbezugKarte final : public QWidget
{
    Q_OBJECT
public:
    ZeitbezugKarte(qint64 projektId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~ZeitbezugKarte() override;

    void zeige(const Bedarf &bedarf);

    // The same keys, in any order.
    static bool _gleich(QStringList a, QStringList b);
    // "Zeitbezug gesetzt – 4 Tage.", "Bindung an den Zeitplan gelöst."
    static QString meldung(const QStringList &bezug, int tage);

    const QStringList &auswahl() const { return m_auswahl; }
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    class Koerper;
    friend class Koerper;

    QWidget *zeigePlan(const Zeitplan &plan, QWidget *bisher);
    void zeigeZustand();
    void waehle(const QString &schluessel, bool an);
    QCoro::Task<> _speichern(QStringList bezug);

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<Bedarf> m_bedarf;
    std::optional<Zeitplan> m_plan;
    QStringList m_auswahl; // in the order of ticking
    bool m_beschaeftigt = false;
    bool m_darfBearbeiten = false;
    Koerper *m_koerper = nullptr;
    TaskScope m_scope{QStringLiteral("Zeitbezug nicht gespeichert")};
};

} // namespace quorvel
