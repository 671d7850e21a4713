/*
 * Turns numbers, dates, times and phone numbers into German display text and reads some of them
 * back. Rounded numbers pass through one chain: to_chars writes exact ASCII digits, ties are
 * mended to round up, and then the German separators go in. Calendar arithmetic rests on ausIso,
 * while datum only rearranges the characters it is given. Depending on the function, input that
 * cannot be read comes back unchanged, empty or absent. No function depends on an earlier call;
 * the static data are constant tables and patterns.
 */
#include "format.h"

#include "core/parse.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quorvel::format {

namespace {

constexpr int hoechsteStellen = 60;

// Whether `betrag` (finite, > 0) lies exactly halfway between two neighbours with `stellen`
// decimals. betrag = m·2^e with m odd; betrag·10^s = m·5^s·2^(e+s) ends in exactly one half
// when e + s = −1.
bool istGleichstand(double betrag, int stellen) noexcept
{
    if (betrag == 0)
        return false;
    int exponent = 0;
    const double mantisse = std::frexp(betrag, &exponent);
    // A double has 53 significant bits, so scaling the mantissa by 2^53 gives a whole number
    // without loss. Its trailing zero bits then move into the exponent, which leaves m odd. For
    // 0.125 frexp gives 0.5 and −2, ganz is 2^52, and the exponent becomes −2 − 53 + 52 = −3: a
    // tie at two decimals.
    const auto ganz = static_cast<quint64>(std::ldexp(mantisse, 53));
    exponent = exponent - 53 + std::countr_zero(ganz);
    return exponent == -(stellen + 1);
}

// |wert| with `stellen` decimals as ASCII ("1234.50"), rounded from the exact binary value with
// an exact tie rounding up. The digits come from to_chars, which is exact; only its handling of
// ties (to even) needs mending. Returns the length.
int schreibeFest(char *puffer, int groesse, double betrag, int stellen)
{
    if (!istGleichstand(betrag, stellen))
        return int(std::to_chars(puffer, puffer + groesse, betrag, std::chars_format::fixed, stellen).ptr - puffer);
    // One more decimal is exact and ends in 5: drop it and add one in the last place kept.
    char *ende = std::to_chars(puffer + 1, puffer + groesse, betrag, std::chars_format::fixed, stellen + 1).ptr;
    --ende;
    if (stellen == 0)
        --ende; // the point
    // Adds one in the last place kept and carries leftwards across the point: 0.125 at two
    // decimals was written as "0.125", cut to "0.12" and becomes "0.13" here.
    char *p = ende;
    bool uebertrag = true;
    while (uebertrag && p > puffer + 1) {
        --p;
        if (*p == '.')
            continue;
        if (*p == '9') {
            *p = '0';
        } else {
            ++*p;
            uebertrag = false;
        }
    }
    // The carry ran through every digit, so all were 9. The slot kept free at the front takes the
    // new leading 1: 9.5 without decimals is cut to "9", turns into "0" and ends as "10".
    if (uebertrag) {
        puffer[0] = '1';
        return int(ende - puffer);
    }
    // The slot at the front was not needed, so the digits move down to where the caller expects
    // them. The ranges overlap, hence memmove.
    std::memmove(puffer, puffer + 1, size_t(ende - puffer - 1));
    return int(ende - puffer - 1);
}

// The German form of the ASCII number "1234.50": optional "-", grouped integer part, "," and
// the decimals.
QString deutschAusFest(const char *fest, int laenge, bool negativ, bool gruppieren, QStringView anhang = {})
{
    // Without decimals there is no point: find then returns the end, the whole text counts as
    // integer part and no comma is written.
    const char *punkt = std::find(fest, fest + laenge, '.');
    const int vorn = int(punkt - fest);
    QString text;
    text.reserve(laenge + vorn / 3 + 1 + anhang.size());
    if (negativ)
        text += u'-';
    for (int i = 0; i < vorn; ++i) {
        // A dot goes before a digit when the number of integer digits still to come is a multiple
        // of three: "1234567" gets one at i = 1 and i = 4, giving "1.234.567".
        if (gruppieren && i > 0 && (vorn - i) % 3 == 0)
            text += u'.';
        text += QLatin1Char(fest[i]);
    }
    if (punkt != fest + laenge) {
        text += u',';
        text += QLatin1StringView(punkt + 1, fest + laenge);
    }
    text += anhang;
    return text;
}

// Expects a finite value; the callers sort out the others first. Rounding works on the magnitude
// and the sign is put back afterwards, so ties move away from zero: −0.125 at two decimals gives
// "-0,13".
QString deutschGerundet(double wert, int stellen, bool gruppieren, QStringView anhang = {})
{
    stellen = std::clamp(stellen, 0, hoechsteStellen);
    // The largest double has 309 digits before the point. With the point, up to 61 decimals in the
    // tie case and the free slot at the front, the text still fits.
    char puffer[400 + hoechsteStellen];
    const int laenge = schreibeFest(puffer, int(sizeof puffer), std::abs(wert), stellen);
    return deutschAusFest(puffer, laenge, wert < 0, gruppieren, anhang);
}

QString zweiStellig(int zahl)
{
    return QString::number(zahl).rightJustified(2, u'0');
}

// Only ASCII digits count, not those of other scripts. Empty text passes, so a caller that needs
// at least one digit must check for that itself.
bool nurZiffern(QStringView text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The first four characters digits, then "-", two digits, "-", two digits; or eight digits.
bool liesIsoTeile(QStringView text, int &jahr, int &monat, int &tag)
{
    QStringView j, m, t;
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        j = text.mid(0, 4);
        m = text.mid(5, 2);
        t = text.mid(8, 2);
    } else if (text.size() == 8) {
        j = text.mid(0, 4);
        m = text.mid(4, 2);
        t = text.mid(6, 2);
    } else {
        return false;
    }
    if (!nurZiffern(j) || !nurZiffern(m) || !nurZiffern(t))
        return false;
    // Two to four ASCII digits always fit an int, so the conversions need no check. The ranges of
    // month and day are left to the caller.
    jahr = j.toInt();
    monat = m.toInt();
    tag = t.toInt();
    return true;
}

// An integer part of a time of day: optional sign and digits, blanks around allowed.
std::optional<int> liesUhrzeitTeil(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    const int zahl = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Whatever toInt itself lets through, the text must be ASCII digits after at most one sign.
    const QStringView ziffern = text.startsWith(u'+') || text.startsWith(u'-') ? text.mid(1) : text;
    if (ziffern.isEmpty() || !nurZiffern(ziffern))
        return std::nullopt;
    return zahl;
}

bool leer(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

} // namespace

QString zahl(std::optional<double> wert, int stellen)
{
    if (!wert || !std::isfinite(*wert))
        return QString();
    return deutschGerundet(*wert, stellen, true);
}

QString euro(std::optional<double> wert)
{
    if (!wert || !std::isfinite(*wert))
        return strich.toString();
    return deutschGerundet(*wert, 2, true, u" €");
}

QString mengeAlsText(double wert)
{
    // Whole quantities skip zahl and so carry no grouping dots. Others get two decimals and lose a
    // final zero: "2,50" becomes "2,5".
    const std::optional<Menge> menge = parse::asMenge(wert);
    if (!menge)
        return QString();
    if (menge->istGanz())
        return QString::number(menge->ganz());
    QString text = zahl(menge->wert(), 2);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// Accepts a dot only as a thousands separator, so that no number can be read in two ways: "1.234"
// and "1.234,5" pass, "1.5" and "1234.567" do not. Empty text counts as unambiguous.
bool zahlEindeutig(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return true;
    const qsizetype komma = t.indexOf(u',');
    const QStringView ganz = komma < 0 ? t : t.left(komma);
    if (komma >= 0) {
        const QStringView bruch = t.mid(komma + 1);
        if (bruch.isEmpty() || !nurZiffern(bruch))
            return false;
    }
    if (ganz.isEmpty())
        return false;
    if (nurZiffern(ganz))
        return true;
    // 1 to 3 digits, then at least one group of "." and exactly three digits.
    const qsizetype erster = ganz.indexOf(u'.');
    // Without a dot erster is −1, so a whole part such as "-5" is refused here as well.
    if (erster < 1 || erster > 3 || !nurZiffern(ganz.left(erster)))
        return false;
    QStringView rest = ganz.mid(erster);
    while (!rest.isEmpty()) {
        if (rest.size() < 4 || rest[0] != u'.' || !nurZiffern(rest.mid(1, 3)))
            return false;
        rest = rest.mid(4);
    }
    return true;
}

std::optional<double> deutscheZahl(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    // Empty text needs its own test, because zahlEindeutig accepts it.
    if (t.isEmpty() || !zahlEindeutig(text))
        return std::nullopt;
    QString rein = t.toString();
    // After the check a dot can only separate thousands. The dots must go before the comma becomes
    // one: "1.234,5" turns into "1234.5".
    rein.remove(u'.');
    rein.replace(u',', u'.');
    return parse::asDouble(rein);
}

// Reads the first ten characters, so a time after a dashed date is ignored. Out-of-range parts are
// carried on rather than refused: "2024-13-01" gives 1 January 2025, "2024-02-30" gives 1 March
// 2024.
std::optional<QDate> ausIso(const std::optional<QString> &text)
{
    if (leer(text))
        return std::nullopt;
    int jahr = 0, monat = 0, tag = 0;
    if (!liesIsoTeile(QStringView(*text).left(10), jahr, monat, tag))
        return std::nullopt;
    // Months and days beyond their range carry over, as in the servers' date arithmetic.
    const int monate = jahr * 12 + monat - 1;
    // Rounds down, since integer division cuts towards zero: year 0 with month 0 makes monate −1,
    // which is December of year −1.
    const int jahrNeu = monate >= 0 ? monate / 12 : -((-monate + 11) / 12);
    const QDate erster(jahrNeu, monate - jahrNeu * 12 + 1, 1);
    // QDate knows no year 0, so such a date ends here.
    if (!erster.isValid())
        return std::nullopt;
    // Counting from the first of the month carries the day over; day 0 is the last day of the
    // month before.
    return erster.addDays(tag - 1);
}

QString alsIso(const QDate &datum)
{
    if (!datum.isValid())
        return QString();
    return QString::number(datum.year()) + u'-' + zweiStellig(datum.month()) + u'-' + zweiStellig(datum.day());
}

// Rearranges the text without checking that it is a real date. It needs exactly two dashes and a
// year of four characters, otherwise the text comes back unchanged. Only two characters of the day
// are kept, so "2024-05-01T10:00" gives "01.05.2024".
QString datum(const std::optional<QString> &text)
{
    if (leer(text))
        return strich.toString();
    const QStringView t(*text);
    const qsizetype erster = t.indexOf(u'-');
    const qsizetype zweiter = erster < 0 ? -1 : t.indexOf(u'-', erster + 1);
    if (zweiter < 0 || t.indexOf(u'-', zweiter + 1) >= 0)
        return *text;
    const QStringView jahr = t.left(erster);
    if (jahr.size() != 4)
        return *text;
    const QStringView monat = t.mid(erster + 1, zweiter - erster - 1);
    const QStringView tag = t.mid(zweiter + 1).left(2);
    QString ergebnis;
    ergebnis.reserve(tag.size() + monat.size() + 6);
    ergebnis += tag;
    ergebnis += u'.';
    ergebnis += monat;
    ergebnis += u'.';
    ergebnis += jahr;
    return ergebnis;
}

QString zeitraum(const std::optional<QString> &von, const std::optional<QString> &bis)
{
    const bool ohneVon = leer(von);
    const bool ohneBis = leer(bis);
    if (ohneVon && ohneBis)
        return strich.toString();
    if (!ohneVon && !ohneBis && *von == *bis)
        return datum(von);
    if (ohneVon)
        return QStringLiteral("bis ") + datum(bis);
    if (ohneBis)
        return QStringLiteral("ab ") + datum(von);
    const std::optional<QDate> anfang = ausIso(von);
    const std::optional<QDate> ende = ausIso(bis);
    // What the start shares with the end is left out: "01.–03.05.2024" within a month,
    // "28.04.–03.05.2024" within a year. Different years, or a date that ausIso cannot read, lead
    // to both dates in full below.
    if (anfang && ende && anfang->year() == ende->year()) {
        if (anfang->month() == ende->month())
            return zweiStellig(anfang->day()) + QStringLiteral(".–") + datum(bis);
        return zweiStellig(anfang->day()) + u'.' + zweiStellig(anfang->month()) + QStringLiteral(".–") + datum(bis);
    }
    QString text = datum(von);
    text += strich;
    text += datum(bis);
    return text;
}

std::pair<QString, QString> zeitraumTeile(const std::optional<QString> &von, const std::optional<QString> &bis)
{
    const QString text = zeitraum(von, bis);
    if (text == strich)
        return {QString(), text};
    // Splits at the first strich, which belongs to neither part. Text that lacks it or begins with
    // it goes whole into the second part.
    const qsizetype stelle = text.indexOf(strich);
    if (stelle <= 0)
        return {QString(), text};
    return {text.left(stelle), text.mid(stelle + strich.size())};
}

QString wochentag(const QString &text)
{
    static constexpr std::array<QStringView, 7> namen{u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"};
    const std::optional<QDate> tag = ausIso(text);
    if (!tag)
        return QString();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday.
    return namen[size_t(tag->dayOfWeek() - 1)].toString();
}

bool istWochenende(const QString &text)
{
    const std::optional<QDate> tag = ausIso(text);
    // Sunday is 7 and follows Saturday, so one comparison covers both. An unreadable date is no
    // weekend.
    return tag && tag->dayOfWeek() >= Qt::Saturday;
}

QString anzahl(qint64 zahl, QStringView einzahl, QStringView mehrzahl)
{
    QString text = QString::number(zahl);
    text += u' ';
    text += zahl == 1 ? einzahl : mehrzahl;
    return text;
}

QString tage(std::optional<double> wert)
{
    if (!wert || !std::isfinite(*wert))
        return strich.toString();
    if (*wert == std::trunc(*wert))
        return deutschGerundet(*wert == 0 ? 0.0 : *wert, 0, false);
    // Fractions are rounded to one decimal, ties upwards: 2.25 gives "2,3".
    return deutschGerundet(*wert, 1, false);
}

QString uhrzeit(const std::optional<QString> &text)
{
    if (leer(text))
        return QString();
    const QStringView t(*text);
    const qsizetype erster = t.indexOf(u':');
    if (erster < 0)
        return *text;
    // Seconds are dropped and both parts padded, without a check of their range: "7:5:30" gives
    // "07:05".
    const qsizetype zweiter = t.indexOf(u':', erster + 1);
    const QStringView stunde = t.left(erster);
    const QStringView minute = zweiter < 0 ? t.mid(erster + 1) : t.mid(erster + 1, zweiter - erster - 1);
    return stunde.toString().rightJustified(2, u'0') + u':' + minute.toString().rightJustified(2, u'0');
}

// Absent unless the text names its zone; zeitpunkt relies on this to leave times without a zone
// unconverted.
std::optional<QString> ortszeit(const QString &text, bool sekunden)
{
    static const QRegularExpression mitZone(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})[T ](\\d{2}:\\d{2})(:\\d{2}(?:\\.\\d+)?)?(Z|[+-]\\d{2}(?::?\\d{2})?)$"));
    const QRegularExpressionMatch treffer = mitZone.match(text.trimmed());
    if (!treffer.hasMatch())
        return std::nullopt;
    // Brings the short zone forms to one shape before parsing: "+02" and "+0200" both become
    // "+02:00", while "Z" stays.
    QString zone = treffer.captured(4);
    if (zone.size() == 3)
        zone += QStringLiteral(":00");
    else if (zone.size() == 5)
        zone.insert(3, u':');
    const QString sek = treffer.captured(3).isEmpty() ? QStringLiteral(":00") : treffer.captured(3);
    const QDateTime zeit = QDateTime::fromString(treffer.captured(1) + u'T' + treffer.captured(2) + sek + zone, Qt::ISODateWithMs);
    if (!zeit.isValid())
        return std::nullopt;
    return zeit.toLocalTime().toString(sekunden ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString zeitpunkt(const std::optional<QString> &text)
{
    if (leer(text))
        return QString();
    if (const std::optional<QString> lokal = ortszeit(*text))
        return *lokal;
    QString ergebnis = datum(text);
    // The date fills ten characters and a separator the eleventh, so the time starts at index 11.
    // With nothing after the separator, no blank is added.
    if (text->size() > 10) {
        const QString zeit = uhrzeit(text->mid(11));
        if (!zeit.isEmpty())
            ergebnis += u' ' + zeit;
    }
    return ergebnis;
}

std::optional<int> minutenAmTag(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    const qsizetype erster = t.indexOf(u':');
    if (erster < 0)
        return std::nullopt;
    const qsizetype zweiter = t.indexOf(u':', erster + 1);
    const std::optional<int> stunde = liesUhrzeitTeil(t.left(erster));
    const std::optional<int> minute =
        liesUhrzeitTeil(zweiter < 0 ? t.mid(erster + 1) : t.mid(erster + 1, zweiter - erster - 1));
    // liesUhrzeitTeil accepts a sign, so negative values must be refused here. "24:00" is out of
    // range too, while "7:30" gives 450. Seconds are not looked at.
    if (!stunde || !minute || *stunde < 0 || *stunde > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return *stunde * 60 + *minute;
}

QString statusText(const QString &code)
{
    static const std::array<std::pair<QStringView, QString>, 11> labels{{
        {u"konzept", QStringLiteral("Konzept")},
        {u"angebot", QStringLiteral("Angebot")},
        {u"option", QStringLiteral("Option")},
        {u"bestaetigt", QStringLiteral("Bestätigt")},
        {u"kommissioniert", QStringLiteral("Kommissioniert")},
        {u"unterwegs", QStringLiteral("Unterwegs")},
        {u"zurueck", QStringLiteral("Zurück")},
        {u"abgerechnet", QStringLiteral("Abgerechnet")},
        {u"abgesagt", QStringLiteral("Abgesagt")},
        {u"offen", QStringLiteral("Offene")},
        {u"", QStringLiteral("Alle")},
    }};
    for (const auto &[c, label] : labels) {
        if (c == code)
            return label;
    }
    // An unknown code is shown as it is.
    return code;
}

QString zeitbezug(const QString &text)
{
    const qsizetype doppelpunkt = text.indexOf(u':');
    // Exactly one colon is required, otherwise the text stays as it is. "phase:Aufbau" gives
    // "Phase Aufbau"; an unknown kind keeps its own word.
    if (doppelpunkt < 0 || text.indexOf(u':', doppelpunkt + 1) >= 0)
        return text;
    const QStringView art = QStringView(text).left(doppelpunkt);
    const QStringView name = QStringView(text).mid(doppelpunkt + 1);
    QString ergebnis;
    if (art == u"phase")
        ergebnis = QStringLiteral("Phase");
    else if (art == u"milestone")
        ergebnis = QStringLiteral("Meilenstein");
    else
        ergebnis = art.toString();
    ergebnis += u' ';
    ergebnis += name;
    return ergebnis;
}

// Builds an international number of "+" and digits: "+49 (0)30 1234567", "0049 30 1234567" and
// "030 1234567" all give "+49301234567".
QString telWaehlbar(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return QString();
    // Drop every "(0)", also with blanks inside the brackets: the national 0 of "+49 (0)30 …".
    QString ohneNull;
    ohneNull.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'(') {
            qsizetype j = i + 1;
            while (j < t.size() && t[j].isSpace())
                ++j;
            if (j < t.size() && t[j] == u'0') {
                ++j;
                while (j < t.size() && t[j].isSpace())
                    ++j;
                if (j < t.size() && t[j] == u')') {
                    // Jumps to the closing bracket; the loop's own step then moves past it. Any
                    // other bracket falls through and is dropped when the digits are collected.
                    i = j;
                    continue;
                }
            }
        }
        ohneNull += t[i];
    }
    // Must be noted now, since collecting the digits loses the sign.
    const bool plus = QStringView(ohneNull).trimmed().startsWith(u'+');
    QString ziffern;
    ziffern.reserve(ohneNull.size());
    for (QChar c : std::as_const(ohneNull)) {
        if (c >= u'0' && c <= u'9')
            ziffern += c;
    }
    if (ziffern.isEmpty())
        return QString();
    QString ergebnis(u'+');
    if (plus)
        ergebnis += ziffern;
    else if (ziffern.startsWith(QLatin1StringView("00")))
        ergebnis += QStringView(ziffern).mid(2);
    else {
        // A number without a country code is taken as German and loses one leading 0. The "00"
        // prefix has to be tested first, or its second zero would land behind the 49.
        ergebnis += u"49";
        ergebnis += QStringView(ziffern).mid(ziffern.startsWith(u'0') ? 1 : 0);
    }
    // The "+" is not counted. At least nine digits including the country code are needed, so
    // "110", which becomes "+49110", yields empty text.
    return ergebnis.size() - 1 > 8 ? ergebnis : QString();
}

} // namespace quorvel::format
