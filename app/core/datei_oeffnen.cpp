#include "datei_oeffnen.h"

#include "core/async/uhr.h"
#include "core/platform/dienste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Invalid UTF-16 (a surrogate without its partner) reads as no character at all: a pattern
// skips the whole text. Such halves become U+FFFD, which is then replaced like any other
// character.
QString heil(const QString &text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ergebnis += c;
            ergebnis += text.at(++i);
        } else if (c.isSurrogate()) {
            ergebnis += QChar(QChar::ReplacementCharacter);
        } else {
            ergebnis += c;
        }
    }
    return ergebnis;
}

} // namespace

QString ordner()
{
    return QDir::tempPath() + QStringLiteral("/quorvel-dateien-") + QString::number(::getuid());
}

QString dateiName(const QString &name)
{
    QString s = heil(name);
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

QString sichererName(const QString &name, qsizetype grenze)
{
    QString s = dateiName(name);
    if (s.isEmpty())
        s = QStringLiteral("datei");
    const qsizetype punkt = s.lastIndexOf(QLatin1Char('.'));
    const QString endung = punkt > 0 ? s.mid(punkt + 1).toLower() : QString();
    const QString bin = QStringLiteral(".bin");
    QString anhang = !endung.isEmpty() && bekannteEndungen().contains(endung) ? QString() : bin;
    // dateiName leaves ASCII only: one byte per character, so no cut splits a character. The
    // name is shortened before its extension.
    grenze = std::max(grenze, bin.size() + 1);
    if (s.size() + anhang.size() > grenze) {
        const QString ende = punkt > 0 ? s.mid(punkt) : QString();
        const qsizetype platz = grenze - anhang.size() - ende.size();
        if (platz > 0) {
            s = s.left(std::min(punkt > 0 ? punkt : s.size(), platz)) + ende;
        } else {
            // No room for the extension beside the name: a cut one would be no known type any
            // more, so the file is made safe the other way.
            s = s.left(grenze - bin.size());
            anhang = bin;
        }
    }
    return s + anhang;
}

QCoro::Task<bool> dateiOeffnen(QByteArray bytes, QString name)
{
    const QString verzeichnis = ordner();
    const QByteArray pfadBytes = QFile::encodeName(verzeichnis);
    if (::mkdir(pfadBytes.constData(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Ordner für Dateien lässt sich nicht anlegen: " + pfadBytes.toStdString());
    pruefeOrdner(pfadBytes);

    // A new file every time, never one that is there already: the milliseconds, and a counter
    // beside them when the same name came within the same millisecond.
    const QString zeit = QString::number(Uhr::aktuell().jetzt().toMSecsSinceEpoch());
    QFile datei;
    for (int nummer = 1;; ++nummer) {
        const QString vorsatz = zeit + (nummer > 1 ? QLatin1Char('-') + QString::number(nummer) : QString()) + QLatin1Char('-');
        datei.setFileName(verzeichnis + QLatin1Char('/') + vorsatz + sichererName(name, 255 - vorsatz.size()));
        if (datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            break;
        if (!QFileInfo::exists(datei.fileName()) || nummer >= 100)
            throw std::runtime_error("Datei lässt sich nicht anlegen: " + datei.errorString().toStdString());
    }
    if (datei.write(bytes) != bytes.size() || !datei.flush()) {
        const std::string fehler = datei.errorString().toStdString();
        datei.remove(); // nobody opens half a document
        throw std::runtime_error("Datei lässt sich nicht schreiben: " + fehler);
    }
    ::fsync(datei.handle());
    datei.close();
    co_return plattform::oeffner().oeffne(QUrl::fromLocalFile(datei.fileName()));
}

QCoro::Task<bool> adresseOeffnen(QString adresse)
{
    const QUrl url(adresse.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw FormatFehler(QStringLiteral("Keine gültige Adresse: ") + adresse);
    co_return plattform::oeffner().oeffne(url);
}

} // namespace quorvel::datei_oeffnen
