// The network access (Qt Network and the libraries under it: proxies, Kerberos, TLS) lies beside
// the app library in a library of its own, loaded with the first request. A start to the
// sign-in screen, which sends nothing, then does not load it.
#include "core/api/netzzugang.h"
#include "nachladen/bibliothek.h"

namespace quorvel {

namespace {

// Ends every request with what is missing.
class FehlenderNetzzugang final : public Netzzugang
{
public:
    explicit FehlenderNetzzugang(QString fehler) : m_fehler(std::move(fehler)) {}

    QCoro::Task<NetzAntwort> sende(NetzAnfrage) override
    {
        NetzAntwort antwort;
        antwort.abbruch = QStringLiteral("Das Programm ist unvollständig installiert: %1").arg(m_fehler);
        co_return antwort;
    }

private:
    QString m_fehler;
};

} // namespace

std::unique_ptr<Netzzugang> neuerNetzzugang(QList<QByteArray> zusaetzlicheCas)
{
    static const nachladen::Einstieg geladen = [] {
        nachladen::Einstieg einstieg = nachladen::lade(QUORVEL_NETZ_DATEI, "quorvel_neuerNetzzugang");
        if (!einstieg.funktion)
            qCritical("Der Netzzugang des Programms lässt sich nicht laden: %s", qPrintable(einstieg.fehler));
        return einstieg;
    }();
    if (!geladen.funktion)
        return std::make_unique<FehlenderNetzzugang>(geladen.fehler);
    using Erzeuge = Netzzugang *(*)(const QList<QByteArray> *);
    return std::unique_ptr<Netzzugang>(reinterpret_cast<Erzeuge>(geladen.funktion)(&zusaetzlicheCas));
}

} // namespace quorvel
