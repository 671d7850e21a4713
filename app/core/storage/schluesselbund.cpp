#include "schluesselbund.h"

#include "core/async/taskscope.h"
#include "core/async/warten.h"

#include <QFileInfo>

#include <qt6keychain/keychain.h>

namespace quorvel {

namespace {

SchluesselbundFehler alsFehler(const QKeychain::Job &job)
{
    using Art = SchluesselbundFehler::Art;
    Art art = Art::anderer;
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError: // what a missing session bus or secret service reports
        art = Art::nichtErreichbar;
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        art = Art::zugriffVerweigert;
        break;
    default:
        break;
    }
    return SchluesselbundFehler(art, QStringLiteral("%1 (%2)").arg(job.errorString(), QString::number(int(job.error()))));
}

// The job deletes itself after `finished`; the coroutine reads it before that. When the owner
// dies meanwhile, the job finishes on its own and is deleted all the same.
template<class Job>
Job *neuerJob(const QString &dienst, const QString &schluessel)
{
    auto *job = new Job(dienst);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(schluessel);
    return job;
}

// On Linux the keychain is a service on the session bus. Without an address of that bus,
// without the bus of the user's session in its runtime folder and without a display from which
// the bus could be started, no call can reach it: it fails at once instead of loading the
// secret-service library and asking for a bus that is not there, which holds up the sign-in
// screen at start. The keychains of macOS and Windows need no bus.
bool ohneSitzungsbus()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return laufzeit.isEmpty() || !QFileInfo::exists(laufzeit + QStringLiteral("/bus"));
#else
    return false;
#endif
}

void pruefeSitzungsbus()
{
    if (ohneSitzungsbus())
        throw SchluesselbundFehler(SchluesselbundFehler::Art::nichtErreichbar,
                                   QStringLiteral("Kein Sitzungsbus für den Schlüsselbund"));
}

} // namespace

SystemSchluesselbund::SystemSchluesselbund(QString dienst) : m_dienst(std::move(dienst)) {}

bool SystemSchluesselbund::unerreichbar() const
{
    return ohneSitzungsbus();
}

QCoro::Task<std::optional<QString>> SystemSchluesselbund::lesen(QString schluessel)
{
    pruefeSitzungsbus();
    auto *job = neuerJob<QKeychain::ReadPasswordJob>(m_dienst, schluessel);
    job->start();
    co_await warteAufSignal(job, &QKeychain::Job::finished);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw alsFehler(*job);
    co_return job->textData();
}

QCoro::Task<> SystemSchluesselbund::schreiben(QString schluessel, QString wert)
{
    pruefeSitzungsbus();
    auto *job = neuerJob<QKeychain::WritePasswordJob>(m_dienst, schluessel);
    job->setTextData(wert);
    job->start();
    co_await warteAufSignal(job, &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError)
        throw alsFehler(*job);
}

QCoro::Task<> SystemSchluesselbund::loeschen(QString schluessel)
{
    pruefeSitzungsbus();
    auto *job = neuerJob<QKeychain::DeletePasswordJob>(m_dienst, schluessel);
    job->start();
    co_await warteAufSignal(job, &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw alsFehler(*job);
}

// ------------------------------------------------------------------ in memory

void SpeicherSchluesselbund::pruefe(bool betroffen, const QString &schluessel, const char *was) const
{
    if (!m_stoerung || !betroffen)
        return;
    if (!m_nurSchluessel.isEmpty() && m_nurSchluessel != schluessel)
        return;
    throw SchluesselbundFehler(m_stoerung->art,
                               QStringLiteral("Testschlüsselbund gestört beim %1").arg(QString::fromUtf8(was)));
}

QCoro::Task<std::optional<QString>> SpeicherSchluesselbund::lesen(QString schluessel)
{
    ++m_lesezugriffe[schluessel];
    pruefe(m_stoerung && m_stoerung->lesen, schluessel, "Lesen");
    co_return wert(schluessel);
}

QCoro::Task<> SpeicherSchluesselbund::schreiben(QString schluessel, QString wert)
{
    pruefe(m_stoerung && m_stoerung->schreiben, schluessel, "Schreiben");
    m_eintraege.insert(schluessel, wert);
    co_return;
}

QCoro::Task<> SpeicherSchluesselbund::loeschen(QString schluessel)
{
    pruefe(m_stoerung && m_stoerung->loeschen, schluessel, "Löschen");
    m_eintraege.remove(schluessel);
    co_return;
}

void SpeicherSchluesselbund::stoere(Stoerung stoerung, QString nurSchluessel)
{
    m_stoerung = stoerung;
    m_nurSchluessel = std::move(nurSchluessel);
}

void SpeicherSchluesselbund::behebeStoerung()
{
    m_stoerung.reset();
    m_nurSchluessel.clear();
}

std::optional<QString> SpeicherSchluesselbund::wert(const QString &schluessel) const
{
    const auto it = m_eintraege.constFind(schluessel);
    if (it == m_eintraege.cend())
        return std::nullopt;
    return *it;
}

void SpeicherSchluesselbund::setze(const QString &schluessel, const QString &wert)
{
    m_eintraege.insert(schluessel, wert);
}

// ------------------------------------------------------------------ way out

SchluesselbundMitNotbehelf::SchluesselbundMitNotbehelf(std::shared_ptr<Schluesselbund> system)
    : m_system(std::move(system))
{
}

QCoro::Task<std::optional<QString>> SchluesselbundMitNotbehelf::lesen(QString schluessel)
{
    const auto it = m_imSpeicher.constFind(schluessel);
    if (it != m_imSpeicher.cend())
        co_return std::optional<QString>(*it);
    // Nothing to ask: what this run keeps is all there is (and a read at start fails no one).
    if (m_system->unerreichbar())
        co_return std::nullopt;
    std::optional<QString> wert = co_await m_system->lesen(schluessel);
    co_return wert;
}

QCoro::Task<> SchluesselbundMitNotbehelf::schreiben(QString schluessel, QString wert)
{
    try {
        co_await m_system->schreiben(schluessel, wert);
        m_imSpeicher.remove(schluessel);
    } catch (const SchluesselbundFehler &fehler) {
        if (fehler.art() != SchluesselbundFehler::Art::nichtErreichbar)
            throw;
        qCWarning(quorvelLog).noquote()
            << QStringLiteral("Schlüsselbund nicht erreichbar, %1 gilt nur bis zum Beenden: %2").arg(schluessel, fehler.text());
        m_imSpeicher.insert(schluessel, wert);
    }
}

QCoro::Task<> SchluesselbundMitNotbehelf::loeschen(QString schluessel)
{
    try {
        co_await m_system->loeschen(schluessel);
        m_imSpeicher.remove(schluessel);
    } catch (const SchluesselbundFehler &fehler) {
        if (fehler.art() != SchluesselbundFehler::Art::nichtErreichbar)
            throw;
        qCWarning(quorvelLog).noquote()
            << QStringLiteral("Schlüsselbund nicht erreichbar, %1 nur bis zum Beenden gelöscht: %2").arg(schluessel, fehler.text());
        m_imSpeicher.insert(schluessel, std::nullopt);
    }
}

} // namespace quorvel
