/*
 * Holds JSON values as a tree whose lists and objects share their data until one of them is
 * changed, reads such a tree from UTF-8 bytes with simdjson and writes it as compact JSON or plain
 * text. Reading starts in ausJson, which parses a padded copy of the input; JsonLeser then walks
 * the parsed document recursively and copies each value, so the result depends neither on the
 * input nor on the parser. During that walk the parser must stay untouched, because elements and
 * remembered keys point into its memory. Text that cannot be parsed or is nested too deeply ends
 * in FormatFehler. Writing appends recursively to one byte array, and objects keep their members
 * in stored order both ways.
 */
#include "jsonwert.h"

#include "core/formatfehler.h"

#include <QDebug>
#include <QHash>

#include <simdjson.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace quorvel {

namespace json_detail {
// Constant initialisation: both exist before any dynamic initialiser runs, so references to them
// hold even during static start-up.
constinit const JsonWert nullWert;
constinit const QString leererText;
} // namespace json_detail

// ---- JsonListe and JsonObjekt ----------------------------------------------------------------

JsonListe::JsonListe(std::initializer_list<JsonWert> werte)
{
    // An empty list stays without a data block, so code that uses d has to allow for null.
    if (werte.size() == 0)
        return;
    d = new json_detail::ListenDaten;
    d->werte.assign(werte.begin(), werte.end());
}

// The value comes in by copy, so a list may be given one of its own elements: the copy exists
// before the vector grows and moves its contents.
void JsonListe::append(JsonWert wert)
{
    if (!d)
        d = new json_detail::ListenDaten;
    else
        d.detach();
    // By now the data belong to this list alone, either new or detached, so other copies of the
    // list don't see the addition.
    d->werte.push_back(std::move(wert));
}

// Reserving counts as a change: it creates or detaches the data. `anzahl` must not be negative,
// since the cast to size_t would turn it into a huge number.
void JsonListe::reserve(qsizetype anzahl)
{
    if (!d)
        d = new json_detail::ListenDaten;
    else
        d.detach();
    d->werte.reserve(size_t(anzahl));
}

bool operator==(const JsonListe &a, const JsonListe &b) noexcept
{
    // Shared data are equal without a look inside. This also makes a list holding NaN equal to its
    // own copy, while two separately built ones differ.
    if (a.d == b.d)
        return true;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

JsonObjekt::JsonObjekt(std::initializer_list<JsonMitglied> mitglieder)
{
    // Going through setze settles repeated keys: a:1, b:2, a:3 becomes a:3, b:2.
    for (const JsonMitglied &m : mitglieder)
        setze(m.schluessel, m.wert);
}

namespace {

bool istAscii(const char *zeichen, qsizetype laenge) noexcept
{
    for (qsizetype i = 0; i < laenge; ++i) {
        if (static_cast<unsigned char>(zeichen[i]) >= 0x80)
            return false;
    }
    return true;
}

// Linear search for the first key accepted by `gleich`. The pointer leads into the vector and
// holds only until the object is next changed.
template<class Gleich>
const JsonWert *sucheMitglied(const std::vector<JsonMitglied> &mitglieder, Gleich gleich) noexcept
{
    for (const JsonMitglied &m : mitglieder) {
        if (gleich(m.schluessel))
            return &m.wert;
    }
    return nullptr;
}

} // namespace

// Gives nullptr for a missing key; a key whose value is JSON null gives a pointer to that null
// value, so the two cases can be told apart.
const JsonWert *JsonObjekt::finde(QAnyStringView schluessel) const noexcept
{
    if (!d)
        return nullptr;
    const std::vector<JsonMitglied> &mitglieder = d->mitglieder;
    // Keys are almost always ASCII literals: compare without converting the key.
    return schluessel.visit([&](auto sicht) -> const JsonWert * {
        using Sicht = decltype(sicht);
        if constexpr (std::is_same_v<Sicht, QStringView>) {
            return sucheMitglied(mitglieder, [sicht](const QString &s) { return QStringView(s) == sicht; });
        } else if constexpr (std::is_same_v<Sicht, QLatin1StringView>) {
            return sucheMitglied(mitglieder, [sicht](const QString &s) { return s == sicht; });
        } else {
            const char *daten = reinterpret_cast<const char *>(sicht.data());
            // ASCII bytes mean the same in UTF-8 and Latin-1, so the stored key can be compared
            // character by character. A key with "ü" takes two bytes in UTF-8 and needs the
            // decoding comparison below.
            if (istAscii(daten, sicht.size())) {
                const QLatin1StringView latin1(daten, sicht.size());
                return sucheMitglied(mitglieder, [latin1](const QString &s) { return s == latin1; });
            }
            return sucheMitglied(mitglieder,
                                 [sicht](const QString &s) { return QAnyStringView::equal(s, sicht); });
        }
    });
}

// Replaces the value of an existing key in its old place, otherwise adds the key at the end. Each
// call searches all members, so filling an object of n keys this way takes about n²/2 comparisons.
void JsonObjekt::setze(const QString &schluessel, JsonWert wert)
{
    if (!d)
        d = new json_detail::ObjektDaten;
    else
        d.detach();
    for (JsonMitglied &m : d->mitglieder) {
        if (m.schluessel == schluessel) {
            m.wert = std::move(wert);
            return;
        }
    }
    d->mitglieder.push_back({schluessel, std::move(wert)});
}

// The order of members counts: a:1, b:2 is not equal to b:2, a:1.
bool operator==(const JsonObjekt &a, const JsonObjekt &b) noexcept
{
    if (a.d == b.d)
        return true;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// ---- JsonWert --------------------------------------------------------------------------------

void JsonWert::kopiere(const JsonWert &other)
{
    // Goes by this object's own m_art, so the caller must have set it to that of `other`
    // beforehand. No text, list or object may still be alive in this value, because placement new
    // destroys nothing. The default branch copies nothing: plain numbers and booleans are left to
    // the caller.
    switch (m_art) {
    case Art::Text:
        new (&m_text) QString(other.m_text);
        break;
    case Art::Liste:
        new (&m_liste) JsonListe(other.m_liste);
        break;
    case Art::Objekt:
        new (&m_objekt) JsonObjekt(other.m_objekt);
        break;
    default:
        break;
    }
}

void JsonWert::uebernimm(JsonWert &&other) noexcept
{
    // Same preconditions as kopiere. `other` keeps its m_art here, and its emptied member still
    // needs its destructor.
    switch (m_art) {
    case Art::Text:
        new (&m_text) QString(std::move(other.m_text));
        break;
    case Art::Liste:
        new (&m_liste) JsonListe(std::move(other.m_liste));
        break;
    case Art::Objekt:
        new (&m_objekt) JsonObjekt(std::move(other.m_objekt));
        break;
    default:
        break;
    }
}

void JsonWert::raeumeAuf() noexcept
{
    // Ends the member's life but leaves m_art as it is. Before the value is used or cleared again,
    // the caller must set a new kind or build a new member, or the destructor would run twice.
    switch (m_art) {
    case Art::Text:
        m_text.~QString();
        break;
    case Art::Liste:
        m_liste.~JsonListe();
        break;
    case Art::Objekt:
        m_objekt.~JsonObjekt();
        break;
    default:
        break;
    }
}

JsonWert JsonWert::objekt(std::initializer_list<JsonMitglied> mitglieder)
{
    return JsonWert(JsonObjekt(mitglieder));
}

JsonWert JsonWert::liste(std::initializer_list<JsonWert> werte)
{
    return JsonWert(JsonListe(werte));
}

void JsonWert::setze(const QString &schluessel, JsonWert wert)
{
    // A null value turns into an object at its first key. Any other kind trips the assertion;
    // where assertions are switched off, the old content is replaced by a new object.
    if (m_art != Art::Objekt) {
        Q_ASSERT_X(m_art == Art::Null, "JsonWert::setze", "kein Objekt");
        *this = JsonWert(JsonObjekt());
    }
    m_objekt.setze(schluessel, std::move(wert));
}

void JsonWert::haengeAn(JsonWert wert)
{
    // As in setze: null becomes a list, another kind is a caller's mistake.
    if (m_art != Art::Liste) {
        Q_ASSERT_X(m_art == Art::Null, "JsonWert::haengeAn", "keine Liste");
        *this = JsonWert(JsonListe());
    }
    m_liste.append(std::move(wert));
}

bool operator==(const JsonWert &a, const JsonWert &b) noexcept
{
    // Kinds are compared before contents, so the integer 1 and the floating-point 1.0 are
    // different values.
    if (a.m_art != b.m_art)
        return false;
    switch (a.m_art) {
    case JsonWert::Art::Null:
        return true;
    case JsonWert::Art::Bool:
        return a.m_bool == b.m_bool;
    case JsonWert::Art::Int:
        return a.m_ganz == b.m_ganz;
    case JsonWert::Art::Double:
        return a.m_komma == b.m_komma;
    case JsonWert::Art::Text:
        return a.m_text == b.m_text;
    case JsonWert::Art::Liste:
        return a.m_liste == b.m_liste;
    case JsonWert::Art::Objekt:
        return a.m_objekt == b.m_objekt;
    }
    return false;
}

// ---- Reading ---------------------------------------------------------------------------------

// Turns simdjson's document (kept in document order) into our shared tree.
// How many containers may lie one inside the other. The parser's own limit counts a container
// that holds a value one deeper than an empty one, so it is set higher and the reader checks.
constexpr int kMaxTiefe = 1024;
constexpr size_t kParserTiefe = kMaxTiefe + 2;

// Lives for one document only: the slots hold views into the parser's memory, which the next parse
// overwrites.
class JsonLeser
{
public:
    // `tiefe`: the containers around `element`.
    JsonWert wandle(simdjson::dom::element element, int tiefe = 0);

private:
    // Here `tiefe` already counts the object itself, so it is passed on unchanged to the members.
    JsonWert wandleObjekt(simdjson::dom::object objekt, int tiefe);
    QString schluessel(std::string_view roh);
    static void entferneDoppelte(std::vector<JsonMitglied> &mitglieder);

    // Keys repeat in every object of a list: each distinct key becomes one shared QString.
    struct Fach
    {
        // The key's bytes in the parser's memory; a null data pointer marks a slot not used yet.
        std::string_view roh;
        QString text;
    };
    // Each key has exactly one possible slot. Two keys that meet there push each other out, which
    // costs a new QString but never gives a wrong key.
    std::array<Fach, 256> m_faecher;
};

// The root has depth 0, so the 1024th nested container arrives with 1023 and passes, while the
// 1025th arrives with 1024 and throws. This also bounds the recursion. Numbers, texts and the like
// are accepted at that depth, as they nest no further.
JsonWert JsonLeser::wandle(simdjson::dom::element element, int tiefe)
{
    using simdjson::dom::element_type;
    const element_type art = element.type();
    if ((art == element_type::OBJECT || art == element_type::ARRAY) && tiefe >= kMaxTiefe)
        throw FormatFehler(QStringLiteral("Kein gültiges JSON: ") + QString::fromUtf8(simdjson::error_message(simdjson::DEPTH_ERROR)));
    switch (art) {
    case element_type::OBJECT:
        // The unchecked getters in this switch are allowed because each case has already
        // established the element's type.
        return wandleObjekt(element.get_object().value_unsafe(), tiefe + 1);
    case element_type::ARRAY: {
        const simdjson::dom::array feld = element.get_array().value_unsafe();
        JsonListe liste;
        liste.d = new json_detail::ListenDaten;
        // simdjson caps this size at 0xFFFFFF, which does no harm here: it only reserves room, and
        // the loop appends whatever the array holds.
        liste.d->werte.reserve(feld.size());
        for (simdjson::dom::element kind : feld)
            liste.d->werte.push_back(wandle(kind, tiefe + 1));
        return JsonWert(std::move(liste));
    }
    case element_type::STRING: {
        const std::string_view text = element.get_string().value_unsafe();
        // The length is passed along, so a NUL character inside the text does not cut it short.
        return JsonWert(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    case element_type::INT64:
        return JsonWert(qint64(element.get_int64().value_unsafe()));
    // A double keeps 53 significant bits, so the last digits can change: 9223372036854775809
    // becomes 9223372036854775808.
    case element_type::UINT64:
        // Only values beyond qint64 arrive here.
        return JsonWert(double(element.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        return JsonWert(element.get_double().value_unsafe());
    case element_type::BOOL:
        return JsonWert(element.get_bool().value_unsafe());
    case element_type::NULL_VALUE:
        return JsonWert();
    }
    return JsonWert();
}

JsonWert JsonLeser::wandleObjekt(simdjson::dom::object objekt, int tiefe)
{
    // Members go straight into the vector instead of through setze, whose search for each key
    // would make large objects slow. Repeated keys are therefore sorted out once, after the loop.
    JsonObjekt ergebnis;
    ergebnis.d = new json_detail::ObjektDaten;
    std::vector<JsonMitglied> &mitglieder = ergebnis.d->mitglieder;
    mitglieder.reserve(objekt.size());
    for (simdjson::dom::key_value_pair paar : objekt)
        mitglieder.push_back({schluessel(paar.key), wandle(paar.value, tiefe)});
    entferneDoppelte(mitglieder);
    return JsonWert(std::move(ergebnis));
}

QString JsonLeser::schluessel(std::string_view roh)
{
    quint32 streuung = 2166136261u; // FNV-1a
    for (char c : roh)
        streuung = (streuung ^ static_cast<unsigned char>(c)) * 16777619u;
    Fach &fach = m_faecher[streuung % m_faecher.size()];
    // The null check tells an unused slot from one holding the empty key, since the two views
    // compare equal.
    if (fach.roh.data() == nullptr || fach.roh != roh) {
        fach.roh = roh;
        fach.text = QString::fromUtf8(roh.data(), qsizetype(roh.size()));
    }
    // Returned by value: nested objects may reuse the slot while the outer object still needs its
    // key.
    return fach.text;
}

// A key sent twice keeps its first place and takes its last value, as in the servers' own
// languages. Nearly every object has distinct keys, so the check must be cheap.
void JsonLeser::entferneDoppelte(std::vector<JsonMitglied> &mitglieder)
{
    const size_t anzahl = mitglieder.size();
    if (anzahl < 2)
        return;
    bool doppelt = false;
    // Up to 32 members are compared pairwise, at most 496 comparisons and without allocating
    // anything; above that a hash set is cheaper.
    if (anzahl <= 32) {
        for (size_t i = 1; i < anzahl && !doppelt; ++i) {
            const QString &k = mitglieder[i].schluessel;
            for (size_t j = 0; j < i; ++j) {
                const QString &v = mitglieder[j].schluessel;
                // Keys from the same slot share their characters, so equal length and equal
                // address already prove a repetition without reading the text.
                if (v.size() == k.size() && (v.constData() == k.constData() || v == k)) {
                    doppelt = true;
                    break;
                }
            }
        }
    } else {
        // The views point into the members' keys, so the vector must not change while this table
        // is in use.
        QHash<QStringView, bool> gesehen;
        gesehen.reserve(qsizetype(anzahl));
        for (const JsonMitglied &m : mitglieder) {
            // A key seen for the first time is inserted with false; finding true means it occurred
            // before.
            bool &schon = gesehen[QStringView(m.schluessel)];
            if (schon) {
                doppelt = true;
                break;
            }
            schon = true;
        }
    }
    if (!doppelt)
        return;
    // Rebuilding through setze gives the promised order, a:1, b:2, a:3 becoming a:3, b:2. The slow
    // search is paid only by objects that do repeat a key.
    JsonObjekt ohne;
    for (JsonMitglied &m : mitglieder)
        ohne.setze(m.schluessel, std::move(m.wert));
    mitglieder = std::move(ohne.d->mitglieder);
}

namespace {

// One parser and one padded input buffer per thread, kept between documents: allocating them
// afresh for every answer costs more than the parsing.
struct JsonWerkstatt
{
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> puffer;
    size_t pufferGroesse = 0;
};

JsonWerkstatt &jsonWerkstatt()
{
    // Created at a thread's first call and never shared, so parsing in several threads needs no
    // lock.
    thread_local JsonWerkstatt werkstatt;
    return werkstatt;
}

} // namespace

// Throws FormatFehler for anything that is not one valid JSON document, including empty input, and
// std::bad_alloc when the parser gets no memory.
JsonWert JsonWert::ausJson(QByteArrayView json)
{
    JsonWerkstatt &w = jsonWerkstatt();
    const size_t laenge = size_t(json.size());
    // simdjson may read up to SIMDJSON_PADDING bytes past the end of the text, so the buffer must
    // extend that far.
    if (w.pufferGroesse < laenge + simdjson::SIMDJSON_PADDING) {
        // Half as much again is added so that slightly longer answers fit without a new
        // allocation: 1000 bytes get room for 1500 plus the padding.
        w.pufferGroesse = laenge + laenge / 2 + simdjson::SIMDJSON_PADDING;
        w.puffer.reset(new char[w.pufferGroesse]);
    }
    // An empty view may have a null pointer, which memcpy must not receive even for zero bytes.
    if (laenge > 0)
        std::memcpy(w.puffer.get(), json.data(), laenge);
    // The buffer may still hold the rest of an earlier, longer text behind this one; the padding
    // is cleared each time.
    std::memset(w.puffer.get() + laenge, 0, simdjson::SIMDJSON_PADDING);

    // True for a fresh parser, that is at the thread's first call and after the parser has been
    // replaced below.
    if (w.parser.max_depth() < kParserTiefe) {
        if (w.parser.allocate(std::max<size_t>(laenge, simdjson::dom::MINIMAL_DOCUMENT_CAPACITY), kParserTiefe))
            throw std::bad_alloc();
    }
    simdjson::dom::element wurzel;
    // `false` tells simdjson not to make its own padded copy, because the buffer already has the
    // padding.
    const simdjson::error_code fehler = w.parser.parse(w.puffer.get(), laenge, false).get(wurzel);
    if (fehler != simdjson::SUCCESS) {
        throw FormatFehler(QStringLiteral("Kein gültiges JSON: ")
                           + QString::fromUtf8(simdjson::error_message(fehler)));
    }
    JsonLeser leser;
    JsonWert ergebnis = leser.wandle(wurzel);
    // Don't keep the buffers of an unusually large answer for the rest of the run.
    if (w.pufferGroesse > 32u * 1024 * 1024) {
        // Only possible after wandle, since `wurzel` points into this parser. With the extra half,
        // a buffer passes the limit once it has been allocated for a text of roughly 21.3 MiB or
        // more.
        w.parser = simdjson::dom::parser();
        w.puffer.reset();
        w.pufferGroesse = 0;
    }
    return ergebnis;
}

// ---- Writing ---------------------------------------------------------------------------------

namespace {

// The shortest digits that read back as the same double, laid out as JavaScript and Dart do:
// plain notation from 1e-6 to below 1e21, otherwise with an exponent; whole values get ".0".
void schreibeKommazahl(QByteArray &aus, double zahl)
{
    // These words are no JSON. They reach the output only through alsText; schreibeJson writes
    // null before getting here.
    if (std::isnan(zahl)) {
        aus += "NaN";
        return;
    }
    if (std::isinf(zahl)) {
        aus += zahl > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // Both zeros compare equal to 0, so the sign bit has to tell them apart; "-0.0" reads back as
    // negative zero.
    if (zahl == 0) {
        aus += std::signbit(zahl) ? "-0.0" : "0.0";
        return;
    }
    char puffer[40];
    // Without a precision, to_chars gives the shortest digits that restore the value, at most 17,
    // so both arrays are large enough.
    const auto [ende, ec] = std::to_chars(puffer, puffer + sizeof puffer, zahl, std::chars_format::scientific);
    Q_ASSERT(ec == std::errc());
    // puffer: [-]D[.DDDD]e(+|-)XX
    const char *p = puffer;
    if (*p == '-') {
        aus += '-';
        ++p;
    }
    char ziffern[24];
    int anzahl = 0;
    // Collects the digits without the point: 1234.5 arrives as 1.2345e+03 and leaves "12345" with
    // `anzahl` 5.
    for (; p < ende && *p != 'e'; ++p) {
        if (*p != '.')
            ziffern[anzahl++] = *p;
    }
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a "+" behind the "e" is skipped.
    std::from_chars(p + 1 + (p[1] == '+'), ende, exponent);
    const int punkt = exponent + 1; // digits before the decimal point
    // Whole numbers: 1500 has the digits "15" and `punkt` 4, so two zeros are added for "1500.0".
    // For 1e21 `punkt` is 22, which leads to the exponent form "1e+21".
    if (anzahl <= punkt && punkt <= 21) {
        aus.append(ziffern, anzahl);
        aus.append(qsizetype(punkt - anzahl), '0');
        aus += ".0";
    } else if (0 < punkt && punkt <= 21) {
        // The point falls among the digits: "12345" with `punkt` 4 becomes "1234.5".
        aus.append(ziffern, punkt);
        aus += '.';
        aus.append(ziffern + punkt, anzahl - punkt);
    } else if (-6 < punkt && punkt <= 0) {
        // Small values: 0.00123 has the digits "123" and `punkt` -2, giving "0.", two zeros and
        // "123". 0.000001 with `punkt` -5 still belongs here, while 1e-7 with -6 does not.
        aus += "0.";
        aus.append(qsizetype(-punkt), '0');
        aus.append(ziffern, anzahl);
    } else {
        // The exponent is written anew without leading zeros: 1.5e-07 becomes "1.5e-7".
        aus += ziffern[0];
        if (anzahl > 1) {
            aus += '.';
            aus.append(ziffern + 1, anzahl - 1);
        }
        aus += 'e';
        aus += exponent < 0 ? '-' : '+';
        aus += QByteArray::number(std::abs(exponent));
    }
}

// Writes a quoted JSON string, turning UTF-16 into UTF-8 by hand. Only the quote, the backslash
// and control characters below 0x20 are escaped; other characters appear as themselves.
void schreibeText(QByteArray &aus, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    aus += '"';
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const ende = p + text.size();
    while (p < ende) {
        char32_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case '"':
                aus += "\\\"";
                break;
            case '\\':
                aus += "\\\\";
                break;
            case '\n':
                aus += "\\n";
                break;
            case '\r':
                aus += "\\r";
                break;
            case '\t':
                aus += "\\t";
                break;
            case '\b':
                aus += "\\b";
                break;
            case '\f':
                aus += "\\f";
                break;
            default:
                if (c < 0x20) {
                    // Two hex digits suffice below 0x20: 0x1B ends in "1b" after the fixed "00".
                    const char folge[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    aus.append(folge, sizeof folge);
                } else {
                    aus += char(c);
                }
            }
            continue;
        }
        // Joins the two halves of a pair and skips the second: D83D and DE00 become U+1F600. The
        // check against `ende` keeps a high half at the very end from reading further.
        if (QChar::isHighSurrogate(c) && p < ende && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD; // a lone half of a pair cannot be written as UTF-8
        // From here the code point decides the length: "ü" (U+00FC) gives C3 BC, "€" (U+20AC) E2
        // 82 AC, U+1F600 F0 9F 98 80.
        if (c < 0x800) {
            const char folge[] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            aus.append(folge, sizeof folge);
        } else if (c < 0x10000) {
            const char folge[] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
            aus.append(folge, sizeof folge);
        } else {
            const char folge[] = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                                  char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
            aus.append(folge, sizeof folge);
        }
    }
    aus += '"';
}

void schreibeJson(QByteArray &aus, const JsonWert &wert)
{
    switch (wert.art()) {
    case JsonWert::Art::Null:
        aus += "null";
        break;
    case JsonWert::Art::Bool:
        aus += wert.toBool() ? "true" : "false";
        break;
    // Integers carry no ".0", whole doubles do, so 3 and 3.0 keep their kinds when the output is
    // read again.
    case JsonWert::Art::Int:
        aus += QByteArray::number(wert.toInt());
        break;
    case JsonWert::Art::Double:
        if (std::isfinite(wert.toDouble()))
            schreibeKommazahl(aus, wert.toDouble());
        else
            aus += "null"; // JSON has no NaN or infinity
        break;
    case JsonWert::Art::Text:
        schreibeText(aus, wert.toText());
        break;
    case JsonWert::Art::Liste: {
        aus += '[';
        bool erstes = true;
        for (const JsonWert &w : wert.toList()) {
            if (!erstes)
                aus += ',';
            erstes = false;
            schreibeJson(aus, w);
        }
        aus += ']';
        break;
    }
    case JsonWert::Art::Objekt: {
        aus += '{';
        bool erstes = true;
        for (const JsonMitglied &m : wert.toMap()) {
            if (!erstes)
                aus += ',';
            erstes = false;
            schreibeText(aus, m.schluessel);
            aus += ':';
            schreibeJson(aus, m.wert);
        }
        aus += '}';
        break;
    }
    }
}

} // namespace

QByteArray JsonWert::alsJson() const
{
    QByteArray aus;
    schreibeJson(aus, *this);
    return aus;
}

// Text comes back bare, without quotes or escapes, but inside a list or object it is written as
// JSON. NaN and infinity likewise appear as words on their own and as null inside a container.
QString JsonWert::alsText() const
{
    switch (m_art) {
    case Art::Null:
        return QStringLiteral("null");
    case Art::Bool:
        return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    case Art::Int:
        return QString::number(m_ganz);
    case Art::Double: {
        QByteArray aus;
        schreibeKommazahl(aus, m_komma);
        return QString::fromLatin1(aus);
    }
    case Art::Text:
        return m_text;
    case Art::Liste:
    case Art::Objekt:
        return QString::fromUtf8(alsJson());
    }
    return QString();
}

QDebug operator<<(QDebug debug, const JsonWert &wert)
{
    // Restores the caller's spacing and quoting settings on return. Quoting is switched off
    // because QDebug would otherwise escape the quotes that the JSON already contains.
    QDebugStateSaver bewahrer(debug);
    debug.nospace().noquote() << "JsonWert(" << QString::fromUtf8(wert.alsJson()) << ')';
    return debug;
}

} // namespace quorvel
