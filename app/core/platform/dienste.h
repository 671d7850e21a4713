#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUrl>

namespace quorvel {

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

namespace plattform {

Oeffner &oeffner();
DateiWaehler &dateiWaehler();

// Installed by the host program, or by tests; nullptr restores "nothing there".
void setzeOeffner(Oeffner *oeffner);
void setzeDateiWaehler(DateiWaehler *waehler);

} // namespace plattform

} // namespace quorvel
