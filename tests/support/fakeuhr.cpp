/*
 * Runs timers against a millisecond counter that vorspulen alone moves. wecke stores an entry
 * under a running number and hands out a FakeWecker with a weak pointer to it. Destroying that
 * handle marks the entry inactive; vorspulen erases such entries on its next scan, and the query
 * methods skip them.
 */
#include "fakeuhr.h"

#include <QCoreApplication>

#include <algorithm>

namespace quorvel::test {

namespace {
class FakeWecker final : public Wecker
{
public:
    explicit FakeWecker(std::weak_ptr<FakeUhr::Eintrag> e) : m_e(std::move(e)) {}
    ~FakeWecker() override
    {
        if (auto e = m_e.lock())
            e->aktiv = false;
    }

private:
    std::weak_ptr<FakeUhr::Eintrag> m_e;
};

void laufeEreignisse()
{
    // Repeated passes also reach events that handlers of an earlier pass have posted.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace

FakeUhr::FakeUhr(QDateTime start) : m_start(std::move(start))
{
    Uhr::setzeAktuell(this);
}

FakeUhr::~FakeUhr()
{
    Uhr::setzeAktuell(nullptr);
}

QDateTime FakeUhr::jetzt() const
{
    return m_start.addMSecs(m_ms);
}

std::unique_ptr<Wecker> FakeUhr::wecke(qint64 ms, std::function<void()> aktion, bool wiederholen)
{
    auto e = std::make_shared<Eintrag>();
    e->faellig = m_ms + std::max<qint64>(ms, 0);
    // At least 1, because 0 marks a one-shot entry.
    e->periode = wiederholen ? std::max<qint64>(ms, 1) : 0;
    e->aktion = std::move(aktion);
    m_eintraege.emplace(++m_naechste, e);
    return std::make_unique<FakeWecker>(e);
}

void FakeUhr::vorspulen(qint64 ms)
{
    const qint64 ziel = m_ms + ms;
    for (;;) {
        laufeEreignisse();
        std::shared_ptr<Eintrag> naechster;
        for (auto it = m_eintraege.begin(); it != m_eintraege.end();) {
            if (!it->second->aktiv) {
                it = m_eintraege.erase(it);
                continue;
            }
            // Keys ascend in setting order, so the strict < lets the timer set first win a tie.
            if (it->second->faellig <= ziel && (!naechster || it->second->faellig < naechster->faellig))
                naechster = it->second;
            ++it;
        }
        if (!naechster)
            break;
        // The clock and the entry are updated before the action runs, so the action sees its own
        // due time and may set or drop timers. Advancing by 100 with a period of 40 fires at 40
        // and 80 and leaves faellig at 120.
        m_ms = naechster->faellig;
        if (naechster->periode > 0)
            naechster->faellig += naechster->periode;
        else
            naechster->aktiv = false;
        auto aktion = naechster->aktion;
        aktion();
    }
    m_ms = ziel;
    laufeEreignisse();
}

int FakeUhr::wartendeWecker() const
{
    int n = 0;
    for (const auto &[nr, e] : m_eintraege)
        n += e->aktiv ? 1 : 0;
    return n;
}

std::optional<qint64> FakeUhr::naechsteFaelligkeit() const
{
    std::optional<qint64> erste;
    for (const auto &[nr, e] : m_eintraege)
        if (e->aktiv && (!erste || e->faellig < *erste))
            erste = e->faellig;
    return erste;
}

QList<qint64> FakeUhr::wiederholungen() const
{
    QList<qint64> perioden;
    for (const auto &[nr, e] : m_eintraege) {
        if (e->aktiv && e->periode > 0)
            perioden.append(e->periode);
    }
    std::sort(perioden.begin(), perioden.end());
    return perioden;
}

} // namespace quorvel::test
