/*
 * Reads, prints and orders client versions. Text enters through lesen, which ausPaket also uses
 * after joining the platform's two values, and both give nothing when the text does not fit.
 * compareTo carries the ordering, and the comparison operators in the header rest on it. It goes
 * from the major number down to the build number and stops at the first difference.
 */
#include "appversion.h"

#include <QRegularExpression>
#include <QStringList>

namespace quorvel {

namespace {

int vorzeichen(qint64 a, qint64 b)
{
    // Compares instead of subtracting, as a difference of two 64-bit numbers could overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::optional<qint64> alsZahl(const QString &text)
{
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    // Digits beyond 64 bits fail as well, so such an identifier is compared as a word.
    return ok ? std::optional<qint64>(zahl) : std::nullopt;
}

// Identifier by identifier: numbers numerically and before words, words by their character
// codes; when all shared identifiers are equal, the shorter list is the older.
int vorabVergleich(const QString &a, const QString &b)
{
    const QStringList links = a.split(QLatin1Char('.'));
    const QStringList rechts = b.split(QLatin1Char('.'));
    // "rc.2" against "rc.10" is decided at the second identifier, 2 before 10, where a plain text
    // comparison would put "rc.10" first. "rc" against "rc.1" has no difference in the shared
    // part, so the lengths 1 and 2 decide.
    const qsizetype gemeinsam = std::min(links.size(), rechts.size());
    for (qsizetype i = 0; i < gemeinsam; ++i) {
        const std::optional<qint64> l = alsZahl(links.at(i));
        const std::optional<qint64> r = alsZahl(rechts.at(i));
        int ergebnis = 0;
        if (l && r)
            ergebnis = vorzeichen(*l, *r);
        else if (l)
            ergebnis = -1;
        else if (r)
            ergebnis = 1;
        else
            ergebnis = vorzeichen(links.at(i).compare(rechts.at(i)), 0);
        if (ergebnis != 0)
            return ergebnis;
    }
    return vorzeichen(links.size(), rechts.size());
}

} // namespace

AppVersion::AppVersion(qint64 major, qint64 minor, qint64 patch, QString vorab, qint64 build)
    : m_major(major), m_minor(minor), m_patch(patch), m_vorab(std::move(vorab)), m_build(build)
{
}

std::optional<AppVersion> AppVersion::lesen(const QString &text)
{
    // "v1.4.0-rc.2+57" gives 1, 4, 0, "rc.2" and 57. The anchors refuse text with anything before
    // or after, and a version of two numbers such as "1.4" does not match.
    static const QRegularExpression muster(
        QStringLiteral("^v?(\\d+)\\.(\\d+)\\.(\\d+)(?:-([0-9A-Za-z.-]+))?(?:\\+(\\d+))?$"));
    const QRegularExpressionMatch treffer = muster.match(text.trimmed());
    if (!treffer.hasMatch())
        return std::nullopt;
    // The fourth flag starts as true and stays so when there is no build part; build is then 0.
    bool ok[4] = {true, true, true, true};
    const qint64 major = treffer.captured(1).toLongLong(&ok[0]);
    const qint64 minor = treffer.captured(2).toLongLong(&ok[1]);
    const qint64 patch = treffer.captured(3).toLongLong(&ok[2]);
    qint64 build = 0;
    if (treffer.hasCaptured(5))
        build = treffer.captured(5).toLongLong(&ok[3]);
    // Numbers beyond 64 bits are no version of ours.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return AppVersion(major, minor, patch, treffer.captured(4), build);
}

std::optional<AppVersion> AppVersion::ausPaket(const QString &version, const QString &buildNumber)
{
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString build = buildNumber.trimmed();
    // "1.4.0" with "57" is read as "1.4.0+57"; with "57b" the build number is dropped and the
    // version alone is read.
    if (!build.isEmpty() && ziffern.match(build).hasMatch())
        return lesen(version + QLatin1Char('+') + build);
    return lesen(version);
}

QString AppVersion::kurz() const
{
    QString text = QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
    if (!m_vorab.isEmpty())
        text += QLatin1Char('-') + m_vorab;
    return text;
}

QString AppVersion::toString() const
{
    // A build of 0 stands for none, so "1.4.0+0" is printed as "1.4.0".
    return m_build != 0 ? kurz() + QLatin1Char('+') + QString::number(m_build) : kurz();
}

int AppVersion::compareTo(const AppVersion &andere) const
{
    if (const int r = vorzeichen(m_major, andere.m_major))
        return r;
    if (const int r = vorzeichen(m_minor, andere.m_minor))
        return r;
    if (const int r = vorzeichen(m_patch, andere.m_patch))
        return r;
    // An empty vorab marks the release itself, which is newer than its pre-releases: 1.4.0-rc.2
    // comes before 1.4.0. When the pre-release texts differ, the build numbers are not consulted.
    if (m_vorab != andere.m_vorab) {
        if (m_vorab.isEmpty())
            return 1;
        if (andere.m_vorab.isEmpty())
            return -1;
        return vorabVergleich(m_vorab, andere.m_vorab);
    }
    return vorzeichen(m_build, andere.m_build);
}

size_t qHash(const AppVersion &version, size_t seed)
{
    return qHashMulti(seed, version.major(), version.minor(), version.patch(), version.vorab(), version.build());
}

} // namespace quorvel
