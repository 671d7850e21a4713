#pragma once

#include "core/storage/schluesselbund.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace quorvel {

// The services that the host program hands the app when it sets up its window. Without a host
// (as in most tests) each has a stand-in that does nothing, keeps secrets in memory only, or
// fails as a missing host service.

// Opens an address (a web page, a "tel:" link, a local file) with the application that the
// system assigns to it. The host program installs the system's; without a host nothing opens.
class Oeffner
{
public:
    virtual ~Oeffner() = default;
    // Whether the system accepted the opening.
    virtual bool oeffne(const QUrl &adresse) = 0;
};

// The system's open panel.
class DateiWaehler
{
public:
    virtual ~DateiWaehler() = default;
    // The chosen paths; empty when the user cancels. `endungen` without points; empty means
    // every file.
    virtual QCoro::Task<QStringList> waehle(QString bezeichnung, QStringList endungen, bool mehrere) = 0;
};

// The system's save panel.
class SpeicherWaehler
{
public:
    virtual ~SpeicherWaehler() = default;
    // The chosen path for a file proposed as `vorschlag`, with no filter of file types; nothing
    // when the user cancels.
    virtual QCoro::Task<std::optional<QString>> waehle(QString vorschlag) = 0;
};

// The program's self-update framework: it reads the update feed and, in a check in the
// foreground, leads the user through download, signature check and restart in its own
// windows. Both calls fail (PlattformFehler, or KeinHandler without a host) when no installer
// is available; the caller then falls back to the download address.
class SelbstInstaller
{
public:
    virtual ~SelbstInstaller() = default;
    virtual QCoro::Task<> setzeFeed(QUrl feed) = 0;
    virtual QCoro::Task<> pruefeImVordergrund() = 0;
};

// The running app's version as the program that runs it knows it.
struct PaketInfo
{
    QString version;     // "1.4.0"
    QString buildNummer; // may be empty or not a number
};

namespace plattform {

// In the order in which the host hands them over.
SelbstInstaller &selbstInstaller();
DateiWaehler &dateiWaehler();
SpeicherWaehler &speicherWaehler();
// The keychain that the app's stores use unless a test overrides them.
std::shared_ptr<Schluesselbund> schluesselbund();
// Nothing without a host.
std::optional<PaketInfo> paketInfo();
Oeffner &oeffner();

// Installed by the host program, or by tests; nullptr (nullopt) restores the stand-in.
void setzeSelbstInstaller(SelbstInstaller *installer);
void setzeDateiWaehler(DateiWaehler *waehler);
void setzeSpeicherWaehler(SpeicherWaehler *waehler);
void setzeSchluesselbund(std::shared_ptr<Schluesselbund> schluesselbund);
void setzePaketInfo(std::optional<PaketInfo> info);
void setzeOeffner(Oeffner *oeffner);

} // namespace plattform

} // namespace quorvel
