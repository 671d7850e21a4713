/*
 * Reads numbers, flags, texts, lists and quantities out of JSON values and answers with an absent
 * or empty result where a value does not fit. Integer texts go through an exact reader first and
 * through the decimal reader only when that refuses them; decimal results are then truncated by
 * ganzzahlVon. The other readers build on these: requireInt turns an absent asInt into an
 * exception, asMenge rounds what asDouble gives, and asMapList filters asList. The functions share
 * no state and can be called in any order.
 */
#include "parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quorvel::parse {

namespace {

// Truncates toward zero; beyond the 64-bit range the nearest limit.
qint64 ganzzahlVon(double zahl) noexcept
{
    constexpr double grenze = 9223372036854775808.0; // 2^63
    const double ganz = std::trunc(zahl);
    // 2^63 itself is already too large, while -2^63 still fits, hence >= here and < below. The
    // cast at the end is undefined for NaN, which passes both tests, so callers check
    // std::isfinite first.
    if (ganz >= grenze)
        return std::numeric_limits<qint64>::max();
    if (ganz < -grenze)
        return std::numeric_limits<qint64>::min();
    return qint64(ganz);
}

bool istZiffer(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// "optional sign, digits only", read into a qint64; false when it is no such text or too large.
bool liesGanzzahl(QStringView text, qint64 &ergebnis) noexcept
{
    qsizetype i = 0;
    bool negativ = false;
    if (text.size() > 0 && (text[0] == u'+' || text[0] == u'-')) {
        negativ = text[0] == u'-';
        i = 1;
    }
    // Refuses the empty text and a lone sign.
    if (i == text.size())
        return false;
    // Accumulate negatively so that the smallest qint64 fits too.
    qint64 wert = 0;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const int ziffer = c - u'0';
        // Tests before multiplying, as signed overflow is undefined. The division truncates toward
        // zero, which gives the exact bound: after 922337203685477580 a digit 8 still fits, a
        // digit 9 does not.
        if (wert < (min + ziffer) / 10)
            return false;
        wert = wert * 10 - ziffer;
    }
    if (!negativ) {
        // 9223372036854775808 fits only with a minus sign. Without one it is refused here, and
        // asInt then gets the largest qint64 by way of the decimal reader.
        if (wert == min)
            return false;
        wert = -wert;
    }
    ergebnis = wert;
    return true;
}

// A decimal number: optional sign, digits with at most one point, optional exponent; "," counts
// as the point. The text is already trimmed.
std::optional<double> liesKommazahl(QStringView text)
{
    const qsizetype laenge = text.size();
    if (laenge == 0)
        return std::nullopt;
    // Texts of up to 128 characters need no heap; `lang` holds longer ones and must live as long
    // as `zeichen` points into it.
    char kurz[128];
    std::string lang;
    char *zeichen = kurz;
    if (laenge > qsizetype(sizeof kurz)) {
        lang.resize(size_t(laenge));
        zeichen = lang.data();
    }
    for (qsizetype i = 0; i < laenge; ++i) {
        const char16_t c = text[i].unicode();
        // Must come before the narrowing to char, which would cut U+0131 down to the digit "1".
        if (c >= 0x80)
            return std::nullopt;
        // A text with both signs, such as "1.234,5", ends up with two points and is refused below;
        // "1,234" reads as 1.234.
        zeichen[i] = c == u',' ? '.' : char(c);
    }
    const char *p = zeichen;
    const char *const ende = zeichen + laenge;
    bool negativ = false;
    if (*p == '+' || *p == '-') {
        negativ = *p == '-';
        ++p;
    }
    // std::from_chars takes no plus sign, so it starts behind the sign, which is applied at the
    // end.
    const char *const zahlAnfang = p;
    // Where the first significant digit stands relative to the point, for out-of-range results.
    int vorKomma = 0;
    int fuehrendeNullenNachKomma = 0;
    bool signifikant = false;
    int ziffern = 0;
    for (; p < ende && istZiffer(*p); ++p, ++ziffern) {
        if (*p != '0')
            signifikant = true;
        if (signifikant)
            ++vorKomma;
    }
    if (p < ende && *p == '.') {
        ++p;
        for (; p < ende && istZiffer(*p); ++p, ++ziffern) {
            if (*p != '0')
                signifikant = true;
            else if (!signifikant)
                ++fuehrendeNullenNachKomma;
        }
    }
    // One digit on either side of the point is enough (",5" and "5,"). Words such as "inf" and
    // "nan", which std::from_chars would accept, stop here.
    if (ziffern == 0)
        return std::nullopt;
    long long exponent = 0;
    if (p < ende && (*p == 'e' || *p == 'E')) {
        ++p;
        bool exponentNegativ = false;
        if (p < ende && (*p == '+' || *p == '-')) {
            exponentNegativ = *p == '-';
            ++p;
        }
        if (p == ende || !istZiffer(*p))
            return std::nullopt;
        // The cap keeps a long row of exponent digits from overflowing; 100000 is already far
        // outside the range of a double.
        for (; p < ende && istZiffer(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000LL);
        if (exponentNegativ)
            exponent = -exponent;
    }
    if (p != ende)
        return std::nullopt;
    double ergebnis = 0;
    const auto [rest, ec] = std::from_chars(zahlAnfang, ende, ergebnis, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // std::from_chars reports too large and too small alike and leaves the result untouched,
        // so the decimal magnitude decides: "1e400" gives 1 + 400, thus infinity; "0,001e-400"
        // gives -2 - 400, thus zero.
        const long long groesse = (vorKomma > 0 ? vorKomma : -fuehrendeNullenNachKomma) + exponent;
        ergebnis = groesse > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || rest != ende) {
        return std::nullopt;
    }
    return negativ ? -ergebnis : ergebnis;
}

} // namespace

std::optional<qint64> asInt(const JsonWert &wert)
{
    switch (wert.art()) {
    case JsonWert::Art::Null:
        return std::nullopt;
    case JsonWert::Art::Int:
        return wert.toInt();
    case JsonWert::Art::Double:
        if (!std::isfinite(wert.toDouble()))
            return std::nullopt;
        return ganzzahlVon(wert.toDouble());
    case JsonWert::Art::Text: {
        const QStringView text = QStringView(wert.toText()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        qint64 ganz = 0;
        // Going through a double first would lose digits above 2^53: 9007199254740993 stays exact
        // this way.
        if (liesGanzzahl(text, ganz))
            return ganz;
        const std::optional<double> zahl = liesKommazahl(text);
        if (!zahl || !std::isfinite(*zahl))
            return std::nullopt;
        return ganzzahlVon(*zahl);
    }
    case JsonWert::Art::Bool:
    case JsonWert::Art::Liste:
    case JsonWert::Art::Objekt:
        // Their text forms ("true", "[…]", "{…}") never read as numbers.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> asDouble(const JsonWert &wert)
{
    switch (wert.art()) {
    case JsonWert::Art::Int:
    case JsonWert::Art::Double:
        return wert.toDouble();
    case JsonWert::Art::Text:
        return liesKommazahl(QStringView(wert.toText()).trimmed());
    default:
        // null gives absent; the text forms of booleans, lists and objects never read as numbers.
        return std::nullopt;
    }
}

bool asBool(const JsonWert &wert)
{
    switch (wert.art()) {
    case JsonWert::Art::Null:
        return false;
    case JsonWert::Art::Bool:
        return wert.toBool();
    case JsonWert::Art::Int:
        return wert.toInt() != 0;
    case JsonWert::Art::Double:
        return wert.toDouble() != 0;
    case JsonWert::Art::Liste:
    case JsonWert::Art::Objekt:
        return wert.size() > 0;
    case JsonWert::Art::Text: {
        const QStringView text = QStringView(wert.toText()).trimmed();
        // Only these exact words count as no, without reading the text as a number: "0,0" is true.
        for (QLatin1StringView nein : {QLatin1StringView("0"), QLatin1StringView("false"), QLatin1StringView("nein"),
                                       QLatin1StringView("null")}) {
            if (text.compare(nein, Qt::CaseInsensitive) == 0)
                return false;
        }
        return !text.isEmpty();
    }
    }
    return false;
}

std::optional<QString> asText(const JsonWert &wert)
{
    if (wert.isNull())
        return std::nullopt;
    if (wert.isText()) {
        if (wert.toText().isEmpty())
            return std::nullopt;
        return wert.toText();
    }
    return wert.alsText();
}

qint64 requireInt(const JsonWert &wert, const QString &name)
{
    // Tests for presence, not for the value, so an id of 0 passes.
    if (const std::optional<qint64> zahl = asInt(wert))
        return *zahl;
    throw FormatFehler(QStringLiteral("Feld \"") + name + QStringLiteral("\" fehlt oder ist keine Zahl: ")
                       + wert.alsText());
}

JsonListe asList(const JsonWert &wert)
{
    if (wert.isList())
        return wert.toList();
    JsonListe werte;
    // Only the values are kept; the keys are lost.
    if (wert.isMap()) {
        const JsonObjekt objekt = wert.toMap();
        werte.reserve(objekt.size());
        for (const JsonMitglied &m : objekt)
            werte.append(m.wert);
    }
    return werte;
}

JsonObjekt asMap(const JsonWert &wert)
{
    return wert.toMap();
}

QList<JsonObjekt> asMapList(const JsonWert &wert)
{
    QList<JsonObjekt> objekte;
    // Since asList also opens objects, {"a": {…}, "b": 3} yields the one object under "a".
    for (const JsonWert &eintrag : asList(wert)) {
        if (eintrag.isMap())
            objekte.append(eintrag.toMap());
    }
    return objekte;
}

// Infinity, which asDouble can return for a text such as "1e400", gives absent here; a finite 1e30
// becomes the largest qint64.
std::optional<Menge> asMenge(const JsonWert &wert)
{
    const std::optional<double> zahl = asDouble(wert);
    if (!zahl || !std::isfinite(*zahl))
        return std::nullopt;
    // From 2^52 on every double is whole; ×100 could overflow there.
    if (std::abs(*zahl) >= 4503599627370496.0)
        return Menge(ganzzahlVon(*zahl));
    // 0.125 becomes 12.5, then 13, then 0.13.
    const double gerundet = std::round(*zahl * 100) / 100;
    const double ganz = std::round(gerundet);
    // After rounding, a value that is not whole lies about 0.01 or more from an integer, so the
    // tolerance only absorbs floating-point error. "2,996" becomes 300 hundredths and thus the
    // whole quantity 3.
    if (std::abs(gerundet - ganz) < 0.00001)
        return Menge(ganzzahlVon(ganz));
    return Menge::mitKomma(gerundet);
}

} // namespace quorvel::parse
