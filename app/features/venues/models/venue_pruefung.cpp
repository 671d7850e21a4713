/*
 * Holds the client's fixed tables of countries and file kinds, formats file sizes and checks a
 * chosen file by its name and size. Both tables are static lists inside their functions, built on
 * the first call and handed out by reference; the label lookups walk them from the front and give
 * back their input when nothing matches. The file check draws on the rest: it takes the extension
 * from endungVon and the size text from mb, and returns the first objection it finds.
 */
#include "venue_pruefung.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace quorvel::venues::venue_pruefung {

namespace {

constexpr qint64 kibibyte = 1024;
constexpr qint64 mebibyte = 1024 * 1024;
// 10 * 1048576 = 10485760 bytes. The refusal sentence in pruefeVenueDatei spells out "10 MB" by
// hand, so the two must change together.
constexpr qint64 hoechstensBytes = 10 * mebibyte;
// A check sentence quotes at most this much of a file's name.
constexpr qsizetype nameImSatz = 60;

} // namespace

const QList<Land> &eingebauteLaender()
{
    // The list lives until the program ends, so a caller may keep the reference. Its order is what
    // a choice shows and is not sorted by code; landName takes the first match, so each code
    // should stand here once.
    static const QList<Land> laender{
        {QStringLiteral("DE"), QStringLiteral("Deutschland")},
        {QStringLiteral("AT"), QStringLiteral("Österreich")},
        {QStringLiteral("CH"), QStringLiteral("Schweiz")},
        {QStringLiteral("LI"), QStringLiteral("Liechtenstein")},
        {QStringLiteral("BE"), QStringLiteral("Belgien")},
        {QStringLiteral("BG"), QStringLiteral("Bulgarien")},
        {QStringLiteral("HR"), QStringLiteral("Kroatien")},
        {QStringLiteral("CY"), QStringLiteral("Zypern")},
        {QStringLiteral("CZ"), QStringLiteral("Tschechien")},
        {QStringLiteral("DK"), QStringLiteral("Dänemark")},
        {QStringLiteral("EE"), QStringLiteral("Estland")},
        {QStringLiteral("FI"), QStringLiteral("Finnland")},
        {QStringLiteral("FR"), QStringLiteral("Frankreich")},
        {QStringLiteral("GR"), QStringLiteral("Griechenland")},
        {QStringLiteral("HU"), QStringLiteral("Ungarn")},
        {QStringLiteral("IS"), QStringLiteral("Island")},
        {QStringLiteral("IE"), QStringLiteral("Irland")},
        {QStringLiteral("IT"), QStringLiteral("Italien")},
        {QStringLiteral("LV"), QStringLiteral("Lettland")},
        {QStringLiteral("LT"), QStringLiteral("Litauen")},
        {QStringLiteral("LU"), QStringLiteral("Luxemburg")},
        {QStringLiteral("MT"), QStringLiteral("Malta")},
        {QStringLiteral("MC"), QStringLiteral("Monaco")},
        {QStringLiteral("NL"), QStringLiteral("Niederlande")},
        {QStringLiteral("NO"), QStringLiteral("Norwegen")},
        {QStringLiteral("PL"), QStringLiteral("Polen")},
        {QStringLiteral("PT"), QStringLiteral("Portugal")},
        {QStringLiteral("RO"), QStringLiteral("Rumänien")},
        {QStringLiteral("RS"), QStringLiteral("Serbien")},
        {QStringLiteral("SK"), QStringLiteral("Slowakei")},
        {QStringLiteral("SI"), QStringLiteral("Slowenien")},
        {QStringLiteral("ES"), QStringLiteral("Spanien")},
        {QStringLiteral("SE"), QStringLiteral("Schweden")},
        {QStringLiteral("TR"), QStringLiteral("Türkei")},
        {QStringLiteral("GB"), QStringLiteral("Vereinigtes Königreich")},
        {QStringLiteral("UA"), QStringLiteral("Ukraine")},
        {QStringLiteral("AE"), QStringLiteral("Vereinigte Arabische Emirate")},
        {QStringLiteral("QA"), QStringLiteral("Katar")},
        {QStringLiteral("SA"), QStringLiteral("Saudi-Arabien")},
        {QStringLiteral("IL"), QStringLiteral("Israel")},
        {QStringLiteral("EG"), QStringLiteral("Ägypten")},
        {QStringLiteral("MA"), QStringLiteral("Marokko")},
        {QStringLiteral("ZA"), QStringLiteral("Südafrika")},
        {QStringLiteral("US"), QStringLiteral("Vereinigte Staaten")},
        {QStringLiteral("CA"), QStringLiteral("Kanada")},
        {QStringLiteral("MX"), QStringLiteral("Mexiko")},
        {QStringLiteral("BR"), QStringLiteral("Brasilien")},
        {QStringLiteral("AR"), QStringLiteral("Argentinien")},
        {QStringLiteral("CN"), QStringLiteral("China")},
        {QStringLiteral("JP"), QStringLiteral("Japan")},
        {QStringLiteral("KR"), QStringLiteral("Südkorea")},
        {QStringLiteral("IN"), QStringLiteral("Indien")},
        {QStringLiteral("SG"), QStringLiteral("Singapur")},
        {QStringLiteral("TH"), QStringLiteral("Thailand")},
        {QStringLiteral("AU"), QStringLiteral("Australien")},
        {QStringLiteral("NZ"), QStringLiteral("Neuseeland")},
    };
    return laender;
}

QString landName(const QString &code)
{
    // No entry has an empty code, so this only saves the search; the result would be empty either
    // way.
    if (code.isEmpty())
        return QString();
    for (const Land &land : eingebauteLaender()) {
        // Upper and lower case matter: "AT" gives "Österreich", while "at" finds nothing and comes
        // back as "at".
        if (land.code == code)
            return land.name;
    }
    return code;
}

const QList<DateiArt> &dateiArten()
{
    static const QList<DateiArt> arten{
        {QStringLiteral("foto"), QStringLiteral("Foto")},
        {QStringLiteral("strom"), QStringLiteral("Strom")},
        {QStringLiteral("rigging"), QStringLiteral("Rigging")},
        {QStringLiteral("grundriss"), QStringLiteral("Grundriss")},
        {QStringLiteral("sonstiges"), QStringLiteral("Sonstiges")},
    };
    return arten;
}

QString dateiArtLabel(const QString &art)
{
    for (const DateiArt &a : dateiArten()) {
        // Compared exactly as well: "foto" gives "Foto", and a kind missing from the table is
        // shown by its raw value.
        if (a.art == art)
            return a.label;
    }
    return art;
}

QString endungVon(const QString &name)
{
    // Only the last dot counts: "plan.v2.PDF" gives "pdf", and ".jpg" gives "jpg". For "plan." the
    // cut starts at the end of the name and yields an empty text.
    const qsizetype punkt = name.lastIndexOf(u'.');
    if (punkt < 0)
        return QString();
    return name.mid(punkt + 1).toLower();
}

QString mb(qint64 bytes)
{
    // The locale is fixed to German, so the decimal comma does not depend on the computer's
    // settings. The cast makes the division a floating-point one: 1572864 / 1048576 = 1.5, shown
    // as "1,5 MB", where whole numbers would give 1.
    return QLocale(QLocale::German, QLocale::Germany).toString(double(bytes) / mebibyte, 'f', 1) + QStringLiteral(" MB");
}

QString groesseText(qint64 bytes)
{
    // Both limits are exclusive: 1023 is still shown in bytes, 1024 already as "1 KB".
    if (bytes < kibibyte)
        return QString::number(bytes) + QStringLiteral(" Byte");
    // Rounds to whole kibibytes: 1536 / 1024 = 1.5 becomes "2 KB". The unit is chosen before
    // rounding, so 1048575 bytes read "1024 KB".
    if (bytes < mebibyte)
        return QString::number(std::llround(double(bytes) / kibibyte)) + QStringLiteral(" KB");
    return mb(bytes);
}

// The checks run in the order size, extension, kind, and only the first failure is reported: an
// empty "a.exe" is called empty, not of a wrong format. The file itself is not opened here.
std::optional<QString> pruefeVenueDatei(const QString &name, qint64 bytes, const QString &art)
{
    // The shortened name serves the sentence only. The extension is later taken from the full
    // name, since cutting at 60 characters could remove it.
    const QString anfang = QStringLiteral("«") + (name.size() > nameImSatz ? name.left(nameImSatz) : name) + QStringLiteral("» ");
    if (bytes < 1)
        return anfang + QStringLiteral("ist leer.");
    // The limit itself still passes: 10485760 bytes are accepted, 10485761 are not.
    if (bytes > hoechstensBytes)
        return anfang + QStringLiteral("ist zu groß (") + mb(bytes) + QStringLiteral(", höchstens 10 MB).");
    const QString endung = endungVon(name);
    static const QStringList erlaubt{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("webp"), QStringLiteral("pdf")};
    // The list is in lower case and compared exactly, which works because endungVon lowers the
    // extension. A name without a dot yields "" and is refused here too.
    if (!erlaubt.contains(endung))
        return anfang + QStringLiteral("hat ein nicht erlaubtes Format. Erlaubt sind JPG, PNG, WEBP und PDF.");
    // A PDF has passed the list above, so the photo kind needs its own check: "plan.pdf" is
    // refused as "foto" but accepted as "strom" or an unknown kind.
    if (art == u"foto" && endung == u"pdf")
        return anfang + QStringLiteral("ist ein PDF. Fotos müssen JPG, PNG oder WEBP sein, ein PDF gehört zu den Plänen.");
    return std::nullopt;
}

} // namespace quorvel::venues::venue_pruefung
