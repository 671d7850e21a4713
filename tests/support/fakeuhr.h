#pragma once

#include "core/async/uhr.h"

#include <QList>
#include <QTimeZone>

#include <map>
#include <memory>
#include <optional>

namespace quorvel::test {

// A clock that stands still until the test advances it. Installs itself as the current clock
// for its lifetime.
class FakeUhr final : public Uhr
{
public:
    explicit FakeUhr(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    ~FakeUhr() override;

    QDateTime jetzt() const override;
    std::unique_ptr<Wecker> wecke(qint64 ms, std::function<void()> aktion, bool wiederholen) override;

    // Advances the time by `ms`, running every timer that falls due on the way in order, and
    // the event loop between them.
    void vorspulen(qint64 ms);
    qint64 verstrichen() const { return m_ms; }
    // Shows `jetzt` as the current time from now on (a calendar day to test against); pending
    // timers keep their remaining time.
    void stelleAuf(const QDateTime &jetzt) { m_start = jetzt.addMSecs(-m_ms); }
    int wartendeWecker() const;
    // When the first waiting timer falls due (time since the clock's start), if one waits.
    std::optional<qint64> naechsteFaelligkeit() const;
    // The intervals of the waiting timers that repeat, shortest first (a spinner's frames, a
    // page's tick).
    QList<qint64> wiederholungen() const;
    // How many timers were set so far: a time limit that was set anew shows that the client saw
    // something happen (a piece of an answer came).
    quint64 gestellteWecker() const { return m_naechste; }

    struct Eintrag
    {
        qint64 faellig;
        qint64 periode; // 0: once
        std::function<void()> aktion;
        bool aktiv = true;
    };

private:
    QDateTime m_start;
    qint64 m_ms = 0;
    quint64 m_naechste = 0;
    std::map<quint64, std::shared_ptr<Eintrag>> m_eintraege;
};

} // namespace quorvel::test
