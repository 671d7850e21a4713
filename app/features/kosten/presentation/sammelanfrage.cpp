#include "sammelanfrage.h"

namespace quorvel {

const Provider<SammelanfrageAblauf> sammelanfrageProvider{QStringLiteral("sammelanfrage"),
                                                          [](Ref &) { return SammelanfrageAblauf(); }};

namespace sammelanfrage {

bool verfuegbar(ProviderContainer &container)
{
    return bool(container.read(sammelanfrageProvider));
}

QCoro::Task<> zeigeSammelanfrage(QWidget *kontext, ProviderContainer &container, qint64 projektId,
                                 QList<Position> positionen)
{
    const SammelanfrageAblauf ablauf = container.read(sammelanfrageProvider);
    if (!ablauf)
        co_return;
    co_await ablauf(kontext, container, projektId, std::move(positionen));
}

} // namespace sammelanfrage

} // namespace quorvel
