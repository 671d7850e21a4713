/*
 * Holds at most one leave check at a time and answers whether the page may be left. Registering
 * stores the check under a fresh mark and hands the same mark to the registration, which can clear
 * the check only while both marks agree. Asking runs a copy of the check in a coroutine.
 */
#include "verlassenschutz.h"

namespace quorvel {

const Provider<std::shared_ptr<VerlassenSchutz>> verlassenSchutzProvider{
    QStringLiteral("verlassenSchutz"), [](Ref &) { return std::make_shared<VerlassenSchutz>(); }};

namespace {

// Both parameters are taken by value so that they live in the coroutine frame; `schutz` is there
// only to keep the holder alive until the answer.
QCoro::Task<bool> fragePruefung(std::shared_ptr<VerlassenSchutz> schutz, VerlassenSchutz::Pruefung pruefung)
{
    if (!pruefung)
        co_return true;
    const bool darf = co_await pruefung();
    co_return darf;
}

} // namespace

VerlassenSchutz::Anmeldung::Anmeldung(Anmeldung &&andere) noexcept
    : m_schutz(std::move(andere.m_schutz)), m_marke(std::exchange(andere.m_marke, 0))
{
}

VerlassenSchutz::Anmeldung &VerlassenSchutz::Anmeldung::operator=(Anmeldung &&andere) noexcept
{
    if (this != &andere) {
        // With `x = melde(...)` the new check is already stored: x's old mark 1 no longer equals
        // the holder's 2, so this leaves it alone.
        loese();
        m_schutz = std::move(andere.m_schutz);
        m_marke = std::exchange(andere.m_marke, 0);
    }
    return *this;
}

void VerlassenSchutz::Anmeldung::loese()
{
    if (auto schutz = m_schutz.lock(); schutz && gilt()) {
        schutz->m_pruefen = nullptr;
        schutz->m_marke = 0;
    }
    m_schutz.reset();
    m_marke = 0;
}

bool VerlassenSchutz::Anmeldung::gilt() const
{
    const auto schutz = m_schutz.lock();
    return schutz && m_marke != 0 && schutz->m_marke == m_marke;
}

VerlassenSchutz::Anmeldung VerlassenSchutz::melde(Pruefung pruefung)
{
    m_pruefen = std::move(pruefung);
    m_marke = ++m_naechste;
    return Anmeldung(weak_from_this(), m_marke);
}

QCoro::Task<bool> VerlassenSchutz::pruefe()
{
    // The copy keeps the check alive while it runs, even when the page removes it meanwhile.
    return fragePruefung(shared_from_this(), m_pruefen);
}

namespace navigation {

QCoro::Task<bool> darfVerlassen(ProviderContainer &container)
{
    return container.read(verlassenSchutzProvider)->pruefe();
}

} // namespace navigation

} // namespace quorvel
