#include "dienste.h"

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
    QCoro::Task<QStringList> waehle(QString, QStringList, bool) override { co_return QStringList(); }
};

Oeffner *g_oeffner = nullptr;
DateiWaehler *g_waehler = nullptr;

} // namespace

namespace plattform {

Oeffner &oeffner()
{
    static KeinOeffner kein;
    return g_oeffner ? *g_oeffner : kein;
}

DateiWaehler &dateiWaehler()
{
    static KeinWaehler kein;
    return g_waehler ? *g_waehler : kein;
}

void setzeOeffner(Oeffner *oeffner)
{
    g_oeffner = oeffner;
}

void setzeDateiWaehler(DateiWaehler *waehler)
{
    g_waehler = waehler;
}

} // namespace plattform

} // namespace quorvel
