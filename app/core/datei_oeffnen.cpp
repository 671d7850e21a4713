#include "datei_oeffnen.h"

#include "core/async/uhr.h"
#include "core/platform/dienste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::datei_oeffnen {

namespace {

const QStringList &bekannteEndungen()
{
    static const QStringList endungen{
        QStringLiteral("pdf"), QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("txt"), QStringLiteral("csv"),  QStringLiteral("xml"),
        QStringLiteral("ics"), QStringLiteral("json"), QStringLiteral("doc"),  QStringLiteral("docx"),
        QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"),
        QStringLiteral("odt"), QStringLiteral("ods"),  QStringLiteral("odp"),  QStringLiteral("rtf"),
    };
    return endungen;
}

// The documents hold customer data: on a machine that several users share, the folder must be
// the user's alone. An existing folder is used only when it is a real directory of this user
// that nobody else can read.
void pruefeOrdner(const QByteArray &pfad)
{
    struct stat info{};
    if (::lstat(pfad.constData(), &info) != 0)
        throw std::runtime_error("Ordner für Dateien fehlt: " + pfad.toStdString());
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw std::runtime_error("Ordner für Dateien gehört nicht diesem Benutzer: " + pfad.toStdString());
    if ((info.st_mode & 0077) != 0 && ::chmod(pfad.constData(), 0700) != 0)
        throw std::runtime_error("Ordner für Dateien lässt sich nicht schützen: " + pfad.toStdString());
}

} // namespace

QString ordner()
{
    return QDir::tempPath() + QStringLiteral("/quorvel-dateien-") + QString::number(::getuid());
}

QString dateiName(const QString &name)
{
    QString s = name;
    s.replace(QStringLiteral("ä"), QStringLiteral("ae"))
        .replace(QStringLiteral("ö"), QStringLiteral("oe"))
        .replace(QStringLiteral("ü"), QStringLiteral("ue"))
        .replace(QStringLiteral("Ä"), QStringLiteral("Ae"))
        .replace(QStringLiteral("Ö"), QStringLiteral("Oe"))
        .replace(QStringLiteral("Ü"), QStringLiteral("Ue"))
        .replace(QStringLiteral("ß"), QStringLiteral("ss"));
    static const QRegularExpression unsicher(QStringLiteral("[^A-Za-z0-9._-]+"));
    s.replace(unsicher, QStringLiteral("-"));
    while (s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('-')))
        s.chop(1);
    return s;
}

QString sichererName(const QString &name)
{
    QString s = dateiName(name);
    if (s.isEmpty())
        s = QStringLiteral("datei");
    const qsizetype punkt = s.lastIndexOf(QLatin1Char('.'));
    const QString endung = punkt > 0 ? s.mid(punkt + 1).toLower() : QString();
    if (!endung.isEmpty() && bekannteEndungen().contains(endung))
        return s;
    return s + QStringLiteral(".bin");
}

QCoro::Task<bool> dateiOeffnen(QByteArray bytes, QString name)
{
    const QString verzeichnis = ordner();
    const QByteArray pfadBytes = QFile::encodeName(verzeichnis);
    if (::mkdir(pfadBytes.constData(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Ordner für Dateien lässt sich nicht anlegen: " + pfadBytes.toStdString());
    pruefeOrdner(pfadBytes);

    const QString pfad = verzeichnis + QLatin1Char('/')
        + QString::number(Uhr::aktuell().jetzt().toMSecsSinceEpoch()) + QLatin1Char('-') + sichererName(name);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error("Datei lässt sich nicht anlegen: " + datei.errorString().toStdString());
    if (datei.write(bytes) != bytes.size() || !datei.flush())
        throw std::runtime_error("Datei lässt sich nicht schreiben: " + datei.errorString().toStdString());
    ::fsync(datei.handle());
    datei.close();
    co_return plattform::oeffner().oeffne(QUrl::fromLocalFile(pfad));
}

QCoro::Task<bool> adresseOeffnen(QString adresse)
{
    const QUrl url(adresse.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw FormatFehler(QStringLiteral("Keine gültige Adresse: ") + adresse);
    co_return plattform::oeffner().oeffne(url);
}

} // namespace quorvel::datei_oeffnen
