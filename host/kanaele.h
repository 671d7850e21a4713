#pragma once

#include <QDesktopServices>

#include "core/platform/dienste.h"

namespace quorvel::host {

class HostFenster;

// The host end of the window channel "quorvel/fenster".
void registriereFensterKanal(HostFenster &fenster);

// The system's opening of addresses and files.
class SystemOeffner final : public Oeffner
{
public:
    bool oeffne(const QUrl &adresse) override { return QDesktopServices::openUrl(adresse); }
};

// The system's open panel.
class SystemDateiWaehler final : public DateiWaehler
{
public:
    QCoro::Task<QStringList> waehle(QString bezeichnung, QStringList endungen, bool mehrere) override;
};

} // namespace quorvel::host
