#pragma once

#include "taskscope.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <utility>

namespace quorvel {

// The work of a page that is about one thing of its list (the PDF of one document), kept by the
// page rather than by the control that started it: a refresh may replace that control, yet the
// download goes on in the page's scope, and whichever control stands for that thing asks whether
// it still runs and hears when it ends. Work for a thing that runs already is not started again.
class Laeufe final : public QObject
{
    Q_OBJECT
public:
    explicit Laeufe(QString beschreibung, QObject *parent = nullptr)
        : QObject(parent), m_scope(std::move(beschreibung))
    {
    }

    bool laeuft(const QString &schluessel) const { return m_laufend.contains(schluessel); }

    // Starts `erzeuge()`, a callable that returns a QCoro::Task<>, for `schluessel`; false, and
    // nothing started, while work for it runs.
    template<class F>
    bool starte(const QString &schluessel, F erzeuge)
    {
        if (laeuft(schluessel))
            return false;
        m_laufend.insert(schluessel);
        Q_EMIT geaendert(schluessel);
        m_scope.starte([this, schluessel, erzeuge = std::move(erzeuge)]() -> QCoro::Task<> {
            try {
                co_await erzeuge();
            } catch (const Abgebrochen &) {
                throw; // the page is gone
            } catch (...) {
                fertig(schluessel);
                throw;
            }
            fertig(schluessel);
        });
        return true;
    }

Q_SIGNALS:
    void geaendert(const QString &schluessel);

private:
    void fertig(const QString &schluessel)
    {
        m_laufend.remove(schluessel);
        Q_EMIT geaendert(schluessel);
    }

    QSet<QString> m_laufend;
    TaskScope m_scope; // last: it ends the work before the rest goes
};

} // namespace quorvel
