/*
 * Serves the token from memory after the first successful keychain read; a save or delete replaces
 * that copy itself and raises a counter, by which a read still under way notices that it was
 * overtaken.
 */
#include "tokenstorage.h"

namespace quorvel {

TokenStorage::TokenStorage(std::shared_ptr<Schluesselbund> schluesselbund)
    : m_schluesselbund(std::move(schluesselbund))
{
}

QCoro::Task<std::optional<QString>> TokenStorage::readToken()
{
    if (m_token)
        co_return std::optional<QString>(*m_token);
    const std::uint64_t vorher = m_stand;
    std::optional<QString> token = co_await m_schluesselbund->lesen(eintrag);
    // A change while the keychain answered is newer than what it said.
    if (m_stand == vorher && !m_token)
        m_token = token;
    // Filled by now, by this read or by the change that overtook it; an empty inner value means
    // that no token is stored.
    co_return std::optional<QString>(*m_token);
}

QCoro::Task<> TokenStorage::saveToken(QString token)
{
    co_await m_schluesselbund->schreiben(eintrag, token);
    m_token = std::optional<QString>(std::move(token));
    ++m_stand;
}

QCoro::Task<> TokenStorage::deleteToken()
{
    m_token = std::optional<QString>();
    ++m_stand;
    co_await m_schluesselbund->loeschen(eintrag);
}

} // namespace quorvel
