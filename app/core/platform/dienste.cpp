#include "dienste.h"

#include "kanal.h"

namespace quorvel {

namespace {

class KeinOeffner final : public Oeffner
{
public:
    bool oeffne(const QUrl &) override { return false; }
};

class KeinWaehler final : public DateiWaehler
{
public:
    // Answers like a cancelled panel, so callers need no case of their own for a missing host.
    QCoro::Task<QStringList> waehle(QString, QStringList, bool) override { co_return QStringList(); }
};

class KeinSpeicherWaehler final : public SpeicherWaehler
{
public:
    QCoro::Task<std::optional<QString>> waehle(QString) override { co_return std::nullopt; }
};

class KeinSelbstInstaller final : public SelbstInstaller
{
public:
    QCoro::Task<> setzeFeed(QUrl) override
    {
        throw KeinHandler(QStringLiteral("selbstinstaller"));
        // Never reached, but it makes the function a coroutine: the exception is kept in the task
        // and reaches the caller at co_await.
        co_return;
    }
    QCoro::Task<> pruefeImVordergrund() override
    {
        throw KeinHandler(QStringLiteral("selbstinstaller"));
        co_return;
    }
};

// Not owned: whoever installs a service keeps it alive until it is replaced or reset, and as long
// as a reference from a getter is in use.
Oeffner *g_oeffner = nullptr;
DateiWaehler *g_waehler = nullptr;
SpeicherWaehler *g_speicherWaehler = nullptr;
SelbstInstaller *g_installer = nullptr;
std::shared_ptr<Schluesselbund> g_schluesselbund;
std::optional<PaketInfo> g_paketInfo;

} // namespace

namespace plattform {

SelbstInstaller &selbstInstaller()
{
    static KeinSelbstInstaller kein;
    return g_installer ? *g_installer : kein;
}

DateiWaehler &dateiWaehler()
{
    static KeinWaehler kein;
    return g_waehler ? *g_waehler : kein;
}

SpeicherWaehler &speicherWaehler()
{
    static KeinSpeicherWaehler kein;
    return g_speicherWaehler ? *g_speicherWaehler : kein;
}

std::shared_ptr<Schluesselbund> schluesselbund()
{
    // Without a host the secrets of this run stay in memory, never in a file.
    static const auto imSpeicher = std::make_shared<SpeicherSchluesselbund>();
    // The caller shares ownership, so a keychain it holds survives a later setzeSchluesselbund.
    return g_schluesselbund ? g_schluesselbund : imSpeicher;
}

std::optional<PaketInfo> paketInfo()
{
    return g_paketInfo;
}

Oeffner &oeffner()
{
    static KeinOeffner kein;
    return g_oeffner ? *g_oeffner : kein;
}

void setzeSelbstInstaller(SelbstInstaller *installer)
{
    g_installer = installer;
}

void setzeDateiWaehler(DateiWaehler *waehler)
{
    g_waehler = waehler;
}

void setzeSpeicherWaehler(SpeicherWaehler *waehler)
{
    g_speicherWaehler = waehler;
}

void setzeSchluesselbund(std::shared_ptr<Schluesselbund> schluesselbund)
{
    g_schluesselbund = std::move(schluesselbund);
}

void setzePaketInfo(std::optional<PaketInfo> info)
{
    g_paketInfo = std::move(info);
}

void setzeOeffner(Oeffner *oeffner)
{
    g_oeffner = oeffner;
}

} // namespace plattform

} // namespace quorvel
