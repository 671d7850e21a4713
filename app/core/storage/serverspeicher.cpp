/*
 * Keeps the server in use, the server of the stored token and the confirmed servers in three
 * keychain entries, each with a cache in memory. Stored text passes through normalisiereServer()
 * before use, and text it rejects is not handed out as an address. setzen() and
 * tokenGehoertZuAktuellem() write the keychain first and the cache after it; bestaetigen() does
 * the reverse, so a confirmation counts for this run even when it cannot be stored.
 */
#include "serverspeicher.h"

#include "core/async/taskscope.h"
#include "core/einstellungen.h"
#include "core/server_adresse.h"

#include <stdexcept>

namespace quorvel {

namespace {

void logZeile(const char *was, const SchluesselbundFehler &fehler)
{
    qCWarning(quorvelLog).noquote() << QString::fromUtf8(was) + QStringLiteral(": ") + fehler.text();
}

// Gives the canonical form or throws; callers run it first, so a bad address fails before the
// keychain is touched.
QString gueltigOderWurf(const QString &adresse)
{
    const auto normal = normalisiereServer(adresse);
    if (!normal)
        throw std::invalid_argument("server");
    return *normal;
}

} // namespace

ServerSpeicher::ServerSpeicher(std::shared_ptr<Schluesselbund> schluesselbund)
    : m_schluesselbund(std::move(schluesselbund))
{
}

// QCoro 0.8 moves from a non-const lvalue in `co_return`: the caches are returned as copies.

QCoro::Task<QString> ServerSpeicher::lesen()
{
    if (m_aktuell)
        co_return QString(*m_aktuell);
    QString ergebnis = einstellungen::standardServer;
    try {
        const std::optional<QString> roh = co_await m_schluesselbund->lesen(serverEintrag);
        if (roh) {
            if (const auto normal = normalisiereServer(*roh))
                ergebnis = *umgezogen(normal);
        }
    } catch (const SchluesselbundFehler &fehler) {
        logZeile("Serveradresse nicht lesbar", fehler);
    }
    // Reached after a failed read too: the default server then stays current until setzen()
    // replaces it.
    m_aktuell = ergebnis;
    co_return ergebnis;
}

QCoro::Task<> ServerSpeicher::setzen(QString adresse)
{
    const QString normal = gueltigOderWurf(adresse);
    // Seeds the confirmed set with the server in use before the switch, if it was never made.
    co_await bestaetigteMenge();
    // Must follow the seeding, which may read this same entry: written first, the new server would
    // be seeded as confirmed without the user's consent. When the write throws, m_aktuell keeps
    // the old server.
    co_await m_schluesselbund->schreiben(serverEintrag, normal);
    m_aktuell = normal;
}

QCoro::Task<bool> ServerSpeicher::gewaehlt()
{
    // Reads the entries themselves instead of calling lesen(), which puts the default server in
    // place of a missing entry and so hides whether one was chosen.
    try {
        const std::optional<QString> server = co_await m_schluesselbund->lesen(serverEintrag);
        if (server)
            co_return true;
        const std::optional<QString> tokenServer = co_await m_schluesselbund->lesen(tokenServerEintrag);
        co_return tokenServer.has_value();
    } catch (const SchluesselbundFehler &) {
        co_return false;
    }
}

QCoro::Task<QString> ServerSpeicher::tokenServer()
{
    if (m_tokenServer)
        co_return QString(*m_tokenServer);
    try {
        const std::optional<QString> roh = co_await m_schluesselbund->lesen(tokenServerEintrag);
        QString ergebnis;
        if (!roh) {
            // A token stored before this entry existed came from the default server.
            ergebnis = einstellungen::standardServer;
        } else if (const auto normal = normalisiereServer(*roh)) {
            ergebnis = *umgezogen(normal);
        } else {
            // An entry that is present but not acceptable gives "-", and this is cached; only a
            // missing entry stands for the default server.
            ergebnis = QStringLiteral("-");
        }
        m_tokenServer = ergebnis;
        co_return ergebnis;
    } catch (const SchluesselbundFehler &fehler) {
        logZeile("Token-Server nicht lesbar", fehler);
        co_return QStringLiteral("-"); // not cached: the next request asks again
    }
}

// Compares plain text, so `adresse` must already be in canonical form; bestaetigt() normalises its
// argument itself.
QCoro::Task<bool> ServerSpeicher::tokenPasst(QString adresse)
{
    const QString server = co_await tokenServer();
    co_return server == adresse;
}

QCoro::Task<> ServerSpeicher::tokenGehoertZuAktuellem()
{
    const QString aktuell = co_await lesen();
    co_await m_schluesselbund->schreiben(tokenServerEintrag, aktuell);
    m_tokenServer = aktuell;
}

QCoro::Task<bool> ServerSpeicher::bestaetigt(QString adresse)
{
    const auto normal = normalisiereServer(adresse);
    if (!normal)
        co_return false;
    const QStringList *menge = co_await bestaetigteMenge();
    co_return menge->contains(*umgezogen(normal));
}

QCoro::Task<> ServerSpeicher::bestaetigen(QString adresse)
{
    const QString server = *umgezogen(gueltigOderWurf(adresse));
    QStringList *menge = co_await bestaetigteMenge();
    if (menge->contains(server))
        co_return;
    menge->append(server);
    // m_ersatz stands in while the stored list cannot be read; writing it would replace that list
    // with the few servers confirmed since.
    if (menge == &m_ersatz)
        co_return;
    try {
        co_await m_schluesselbund->schreiben(bestaetigtEintrag, menge->join(QLatin1Char('\n')));
    } catch (const SchluesselbundFehler &fehler) {
        logZeile("Bestätigter Server nicht gespeichert", fehler);
    }
}

QCoro::Task<QStringList> ServerSpeicher::bestaetigte()
{
    const QStringList *menge = co_await bestaetigteMenge();
    co_return QStringList(*menge);
}

// The confirmed set. When the entry is missing (a fresh installation, or an update from a
// version without it), it is seeded with the servers already in use, so that their users are
// not asked again; a fresh installation starts empty, without even the default server.
QCoro::Task<QStringList *> ServerSpeicher::bestaetigteMenge()
{
    if (m_bestaetigt)
        co_return &*m_bestaetigt;
    try {
        const std::optional<QString> roh = co_await m_schluesselbund->lesen(bestaetigtEintrag);
        QStringList menge;
        // Tests for the entry, not for its content: a stored empty list counts as seeded and is
        // not filled again from the servers in use.
        if (roh) {
            for (const QString &zeile : roh->split(QLatin1Char('\n'))) {
                const auto normal = normalisiereServer(zeile);
                if (normal && !menge.contains(*normal))
                    menge.append(*normal);
            }
        } else {
            const QStringList inGebrauch{serverEintrag, tokenServerEintrag};
            // The same server in both entries gives a set of one. A read that throws in this loop
            // abandons the seeding: m_bestaetigt stays unset and the next call starts over.
            for (const QString &eintrag : inGebrauch) {
                const std::optional<QString> wert = co_await m_schluesselbund->lesen(eintrag);
                if (!wert)
                    continue;
                const auto normal = umgezogen(normalisiereServer(*wert));
                if (normal && !menge.contains(*normal))
                    menge.append(*normal);
            }
            // Has its own catch because the outer one would hand out m_ersatz instead of the set
            // just built.
            try {
                co_await m_schluesselbund->schreiben(bestaetigtEintrag, menge.join(QLatin1Char('\n')));
            } catch (const SchluesselbundFehler &fehler) {
                logZeile("Bestätigte Server nicht gespeichert", fehler);
            }
        }
        m_bestaetigt = std::move(menge);
        co_return &*m_bestaetigt;
    } catch (const SchluesselbundFehler &fehler) {
        logZeile("Bestätigte Server nicht lesbar", fehler);
        co_return &m_ersatz;
    }
}

} // namespace quorvel
