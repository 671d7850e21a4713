/*
 * Keeps one table of handlers by channel name for the whole process; each call looks its handler
 * up afresh, so a replacement takes effect at the next call.
 */
#include "kanal.h"

#include <QHash>

namespace quorvel {

namespace {
QHash<QString, MethodenKanal::Handler> &handler()
{
    // Built on first use, so static initialisers can already register.
    static QHash<QString, MethodenKanal::Handler> h;
    return h;
}
} // namespace

QCoro::Task<QVariant> MethodenKanal::rufe(QString methode, QVariant argument) const
{
    const auto it = handler().constFind(m_name);
    if (it == handler().constEnd())
        throw KeinHandler(m_name);
    // Copy the handler: it may replace itself while it runs.
    const Handler h = it.value();
    co_return h(methode, argument);
}

void MethodenKanal::setzeHandler(const QString &kanal, Handler h)
{
    if (h)
        handler().insert(kanal, std::move(h));
    else
        handler().remove(kanal);
}

} // namespace quorvel
