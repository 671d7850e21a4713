// A feature declares hash functions for its own keys in the program's namespace. A family keyed by
// a plain number must still find Qt's hash for it, whichever header a file includes first; this
// file therefore declares such a hash before anything else and is never merged with other files.
#include <cstddef>

namespace quorvel {
struct EigenerSchluessel
{
    int wert = 0;
    bool operator==(const EigenerSchluessel &) const = default;
};
size_t qHash(const EigenerSchluessel &s, size_t seed = 0);
size_t qHash(const EigenerSchluessel &s, size_t seed)
{
    return static_cast<size_t>(s.wert) ^ seed;
}
} // namespace quorvel

#include "core/providers/provider.h"
#include "support/testmain.h"

#include <QString>
#include <QtTest>

using namespace quorvel;

namespace {

const ProviderFamily<QString, qint64> nummerProvider(
    "nummer", [](Ref &, qint64 id) { return QStringLiteral("Nr. %1").arg(id); });

const ProviderFamily<QString, EigenerSchluessel> eigenerProvider(
    "eigener", [](Ref &, const EigenerSchluessel &s) { return QStringLiteral("Wert %1").arg(s.wert); });

} // namespace

class ProviderSchluesselTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void familienMitZahlUndEigenemSchluessel()
    {
        ProviderContainer c;
        auto abo = c.listen(nummerProvider(qint64{5'000'000'000}), [](const QString &) {});
        QCOMPARE(c.read(nummerProvider(qint64{5'000'000'000})), QStringLiteral("Nr. 5000000000"));
        QVERIFY(c.existiert(nummerProvider(qint64{5'000'000'000})));
        QVERIFY(!c.existiert(nummerProvider(qint64{5})));
        QCOMPARE(c.read(eigenerProvider(EigenerSchluessel{7})), QStringLiteral("Wert 7"));
    }
};

QUORVEL_TEST(ProviderSchluesselTest)
#include "test_provider_schluessel.moc"
