#pragma once

#include "core/platform/dienste.h"

#include <memory>
#include <optional>

namespace quorvel::host {

// What the host hands the app when it sets up its window, in the order of handing over: the
// self-update framework, the file panels, the keychain, the app's version information and the
// opening of addresses and files. The window owns them for its lifetime.
struct HostDienste
{
    std::unique_ptr<SelbstInstaller> selbstInstaller;
    std::unique_ptr<DateiWaehler> dateiWaehler;
    std::unique_ptr<SpeicherWaehler> speicherWaehler;
    std::shared_ptr<Schluesselbund> schluesselbund;
    std::optional<PaketInfo> paketInfo;
    std::unique_ptr<Oeffner> oeffner;
};

// The system's services: the Secret Service as keychain (in memory for the run when there is
// none), Qt's file panels, the desktop's opening of addresses, the version of this build.
// Linux has no self-update framework: the installer says so, and the app offers the download.
HostDienste systemDienste();

// The type filter of a file panel: "Tabellen (*.xlsx *.XLSX *.csv *.CSV)". Linux file systems
// tell cases apart, so every extension is offered in upper case too; empty without extensions.
QString dateiFilter(const QString &bezeichnung, const QStringList &endungen);

// Hands the services to the app, and takes them back.
void uebergib(HostDienste &dienste);
void nimmZurueck();

} // namespace quorvel::host
