#include "verlassenschutz.h"

namespace quorvel {

const Provider<std::shared_ptr<VerlassenSchutz>> verlassenSchutzProvider{
    QStringLiteral("verlassenSchutz"), [](Ref &) { return std::make_shared<VerlassenSchutz>(); }};

namespace {

QCoro::Task<bool> fragePruefung(std::shared_ptr<void> schutz, VerlassenSchutz::Pruefung pruefung)
{
    if (!pruefung)
        co_return true;
    const bool darf = co_await pruefung();
    co_return darf;
}

} // namespace

QCoro::Task<bool> VerlassenSchutz::pruefe()
{
    // The copy keeps the check alive while it runs, even when the page removes it meanwhile.
    return fragePruefung(shared_from_this(), aktion());
}

namespace navigation {

QCoro::Task<bool> darfVerlassen(ProviderContainer &container)
{
    return container.read(verlassenSchutzProvider)->pruefe();
}

} // namespace navigation

} // namespace quorvel
