#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace quorvel {

// A place for one action that the page (or control) shown right now registers: the check of
// the leave guard, the opening of the project picker. A newer registration replaces the older
// one; a registration removes its action when it ends, but only while the place still holds it,
// so that a page that ends after its successor started leaves the successor's action alone.
// Keep the place in a shared_ptr (a provider's value).
template<class F>
class AnmeldeStelle : public std::enable_shared_from_this<AnmeldeStelle<F>>
{
public:
    class Anmeldung
    {
    public:
        Anmeldung() = default;
        Anmeldung(Anmeldung &&andere) noexcept
            : m_stelle(std::move(andere.m_stelle)), m_marke(std::exchange(andere.m_marke, 0))
        {
        }
        Anmeldung &operator=(Anmeldung &&andere) noexcept
        {
            if (this != &andere) {
                loese();
                m_stelle = std::move(andere.m_stelle);
                m_marke = std::exchange(andere.m_marke, 0);
            }
            return *this;
        }
        ~Anmeldung() { loese(); }

        void loese()
        {
            if (auto stelle = m_stelle.lock(); stelle && gilt()) {
                stelle->m_aktion = nullptr;
                stelle->m_marke = 0;
            }
            m_stelle.reset();
            m_marke = 0;
        }
        // Whether the place still holds this registration's action.
        bool gilt() const
        {
            const auto stelle = m_stelle.lock();
            return stelle && m_marke != 0 && stelle->m_marke == m_marke;
        }

    private:
        friend class AnmeldeStelle;
        Anmeldung(std::weak_ptr<AnmeldeStelle> stelle, std::uint64_t marke)
            : m_stelle(std::move(stelle)), m_marke(marke)
        {
        }

        std::weak_ptr<AnmeldeStelle> m_stelle;
        std::uint64_t m_marke = 0;
    };

    virtual ~AnmeldeStelle() = default;

    // Sets `aktion` as the action, replacing any other.
    [[nodiscard]] Anmeldung melde(F aktion)
    {
        m_aktion = std::move(aktion);
        m_marke = ++m_naechste;
        return Anmeldung(this->weak_from_this(), m_marke);
    }

protected:
    bool hatAktion() const { return bool(m_aktion); }
    const F &aktion() const { return m_aktion; }

private:
    F m_aktion;
    std::uint64_t m_marke = 0;
    std::uint64_t m_naechste = 0;
};

} // namespace quorvel
