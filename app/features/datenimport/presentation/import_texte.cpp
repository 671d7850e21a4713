/*
 * Turns codes and raw values of the import data into the German texts the page shows. The
 * functions share no state and need no order of calls. Codes are compared exactly, case included,
 * and an unknown one gets a fallback instead of an error.
 */
#include "import_texte.h"

#include "core/format.h"

namespace quorvel::import_inhalt {

namespace {
constexpr qsizetype beispielLaengste = 50;
} // namespace

ImportTextMap eingebauteZiele()
{
    return {{QStringLiteral("material"), QStringLiteral("Technik")},
            {QStringLiteral("kunden"), QStringLiteral("Kunden und Lieferanten")},
            {QStringLiteral("crew"), QStringLiteral("Freelancer")}};
}

QString buchstabe(qint64 spalte)
{
    QString text;
    // There is no digit for zero, so each round subtracts 1 before taking the remainder and the
    // quotient. Column 27 starts with n = 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A,
    // hence "AB". A negative column yields an empty text.
    for (qint64 n = spalte + 1; n >= 1; n = (n - 1) / 26)
        text.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return text;
}

QString wann(const QString &createdAt)
{
    if (createdAt.size() < 16)
        return format::datum(createdAt);
    // Needs 16 characters: 0 to 9 are the date, 11 to 15 hours and minutes. The separator at 10 is
    // skipped, whatever it is.
    return format::datum(createdAt.left(10)) + u' ' + createdAt.mid(11, 5);
}

QString aktionText(const QString &aktion)
{
    if (aktion == QLatin1String("neu"))
        return QStringLiteral("neu");
    if (aktion == QLatin1String("geaendert"))
        return QStringLiteral("ändern");
    if (aktion == QLatin1String("gleich"))
        return QStringLiteral("unverändert");
    if (aktion == QLatin1String("uebersprungen"))
        return QStringLiteral("übersprungen");
    if (aktion == QLatin1String("fehler"))
        return QStringLiteral("Fehler");
    // An unknown code is shown as it came, so the badge still says something.
    return aktion;
}

QString aktionArt(const QString &aktion)
{
    if (aktion == QLatin1String("neu"))
        return QStringLiteral("ok");
    if (aktion == QLatin1String("geaendert"))
        return QStringLiteral("warn");
    if (aktion == QLatin1String("fehler"))
        return QStringLiteral("err");
    return {};
}

QString beispielKurz(const QString &beispiel)
{
    if (beispiel.size() <= beispielLaengste)
        return beispiel;
    return beispiel.left(beispielLaengste - 1) + u'…';
}

QString erkanntText(const QString &ziel)
{
    // The e-mail rule is the fallback: it holds for every target other than the two below.
    QString regel = QStringLiteral("an der E-Mail-Adresse");
    if (ziel == QLatin1String("material"))
        regel = QStringLiteral("an der Artikelnummer, sonst am Namen");
    else if (ziel == QLatin1String("kunden"))
        regel = QStringLiteral("an der Kundennummer, sonst am Firmennamen");
    return QStringLiteral("Erkannt wird ein vorhandener Eintrag ") + regel
        + QStringLiteral(". Leere Zellen ändern nie etwas.");
}

} // namespace quorvel::import_inhalt
