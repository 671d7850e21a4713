#include "tokenstorage.h"

namespace quorvel {

TokenStorage::TokenStorage(std::shared_ptr<Schluesselbund> schluesselbund)
    : m_schluesselbund(std::move(schluesselbund))
{
}

QCoro::Task<std::optional<QString>> TokenStorage::readToken()
{
    std::optional<QString> token = co_await m_schluesselbund->lesen(eintrag);
    co_return token;
}

QCoro::Task<> TokenStorage::saveToken(QString token)
{
    co_await m_schluesselbund->schreiben(eintrag, token);
}

QCoro::Task<> TokenStorage::deleteToken()
{
    co_await m_schluesselbund->loeschen(eintrag);
}

} // namespace quorvel
