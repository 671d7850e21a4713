#pragma once

#include <QHashFunctions>
#include <QString>

#include <compare>
#include <optional>

namespace quorvel {

// A client version: three numbers, optional pre-release identifiers after "-" and an optional
// build number after "+" ("1.4.0-rc.2+57"). Versions are ordered as releases are: a
// pre-release before its release, and among equal versions the higher build later.
class AppVersion
{
public:
    AppVersion(qint64 major, qint64 minor, qint64 patch, QString vorab = {}, qint64 build = 0);

    // The text form, trimmed, with an optional leading "v"; nothing else may stand around it.
    // Absent when it does not read.
    static std::optional<AppVersion> lesen(const QString &text);
    // The version of the running app from what the platform reports: the version text and, when
    // the build number is made of digits only, that build number.
    static std::optional<AppVersion> ausPaket(const QString &version, const QString &buildNumber);

    qint64 major() const { return m_major; }
    qint64 minor() const { return m_minor; }
    qint64 patch() const { return m_patch; }
    const QString &vorab() const { return m_vorab; }
    qint64 build() const { return m_build; }

    // "1.4.0" or "1.4.0-rc.2", without the build number.
    QString kurz() const;
    // kurz() and "+<build>" when there is one.
    QString toString() const;

    // Negative when this version is older.
    int compareTo(const AppVersion &andere) const;

    friend bool operator==(const AppVersion &a, const AppVersion &b) { return a.compareTo(b) == 0; }
    friend std::strong_ordering operator<=>(const AppVersion &a, const AppVersion &b)
    {
        return a.compareTo(b) <=> 0;
    }

private:
    qint64 m_major;
    qint64 m_minor;
    qint64 m_patch;
    QString m_vorab;
    qint64 m_build;
};

size_t qHash(const AppVersion &version, size_t seed = 0);

} // namespace quorvel
