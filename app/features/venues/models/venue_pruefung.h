#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::venues {

// A country: its two-letter code and its German name.
struct Land
{
    QString code;
    QString name;

    friend bool operator==(const Land &, const Land &) = default;
};

namespace venue_pruefung {

// The 56 countries the client knows by itself, in the order a choice offers them.
const QList<Land> &eingebauteLaender();

// The German name of a country code from the built-in list (compared exactly), the code itself
// for an unknown one, "" for none. Never the server's list.
QString landName(const QString &code);

// The kinds of venue files in the order a choice offers them, with their labels; "foto" is a
// photo, every other kind (an unknown one too) a plan or document.
struct DateiArt
{
    QString art;
    QString label;
};
const QList<DateiArt> &dateiArten();
// The label of a kind; an unknown kind as it is.
QString dateiArtLabel(const QString &art);

// The extension of a file name in lower case; "" without a dot or when the name ends with one.
QString endungVon(const QString &name);
// The size in mebibytes with one decimal: "1,5 MB".
QString mb(qint64 bytes);
// The size of a plan row: "1023 Byte", "2 KB", "1,0 MB".
QString groesseText(qint64 bytes);
// Why a chosen file (its name and size) may not be uploaded as `art`; none when it may.
std::optional<QString> pruefeVenueDatei(const QString &name, qint64 bytes, const QString &art);

} // namespace venue_pruefung
} // namespace quorvel::venues
