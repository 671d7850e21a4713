/*
 * Turns an article record or the defaults of a new article into form texts, flags and customs
 * pairs, and turns these back into the fields of a request. One ordered key list drives both the
 * comparison and the request, so a key missing there is neither compared nor sent. Whether the
 * price mode key is present in the texts records that price modes are known, and later steps test
 * for that key instead of a separate member. The check before saving collects its messages and
 * leaves the values untouched; building the request does not run that check itself.
 */
#include "artikel_felder.h"

#include "core/format.h"
#include "core/parse.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvel::material {

namespace {

// The texts in the order of the request: the 24 keys, then the two of the price modes.
const std::array<QString, 26> &alleTextSchluessel()
{
    // textSchluessel() copies the first 24 entries, so "price_mode" and "cost_price" must stay
    // last. A new key goes in before them, and the array sizes and the copied count have to grow
    // with it.
    static const std::array<QString, 26> schluessel{
        QStringLiteral("manufacturer"),      QStringLiteral("name"),         QStringLiteral("sku"),
        QStringLiteral("category_id"),       QStringLiteral("unit"),         QStringLiteral("kind"),
        QStringLiteral("is_assembled"),      QStringLiteral("stock_qty"),    QStringLiteral("short_desc"),
        QStringLiteral("notes"),             QStringLiteral("price_day"),    QStringLiteral("vat_percent"),
        QStringLiteral("price_sale"),        QStringLiteral("purchase_price"), QStringLiteral("supplier_id"),
        QStringLiteral("purchase_day_rate"), QStringLiteral("subhire_stock_qty"), QStringLiteral("min_stock"),
        QStringLiteral("weight_kg"),         QStringLiteral("power_watt"),   QStringLiteral("barcode"),
        QStringLiteral("location"),          QStringLiteral("web_status"),   QStringLiteral("web_note"),
        QStringLiteral("price_mode"),        QStringLiteral("cost_price")};
    return schluessel;
}

// The number fields with the labels their check names.
struct ZahlFeld
{
    // Plain pointers to literals keep the table constexpr; uneindeutigeZahlen() builds the QString
    // when it needs one.
    const char16_t *schluessel;
    const char16_t *label;
};

constexpr ZahlFeld zahlFelder[] = {
    {u"price_day", u"Tagespreis (netto)"},
    {u"vat_percent", u"MwSt. %"},
    {u"price_sale", u"Verkaufspreis (optional)"},
    {u"purchase_price", u"Wiederbeschaffungswert (für Versicherung / Ersatz)"},
    {u"purchase_day_rate", u"Einkauf je Tag (netto)"},
    {u"cost_price", u"Einkaufspreis je Stück (netto)"},
    {u"weight_kg", u"Gewicht (kg)"},
};

// What a service does not send.
bool nichtFuerDienst(const QString &schluessel)
{
    // These 12 of the 26 keys drop out for a service, which leaves at most 14. "cost_price" is
    // among them while "price_mode" is not, so a service still sends its mode.
    static const QStringList weg{QStringLiteral("category_id"),       QStringLiteral("is_assembled"),
                                 QStringLiteral("stock_qty"),         QStringLiteral("supplier_id"),
                                 QStringLiteral("purchase_day_rate"), QStringLiteral("subhire_stock_qty"),
                                 QStringLiteral("min_stock"),         QStringLiteral("weight_kg"),
                                 QStringLiteral("power_watt"),        QStringLiteral("barcode"),
                                 QStringLiteral("location"),          QStringLiteral("cost_price")};
    return weg.contains(schluessel);
}

QString text(const JsonObjekt &o, const QString &schluessel)
{
    return parse::asText(o[schluessel]).value_or(QString());
}

QString ganzeZahl(const JsonObjekt &o, const QString &schluessel)
{
    // An unreadable or missing number becomes an empty text and not "0", because the form treats
    // empty as unknown: an empty "min_stock" means no warning.
    const std::optional<qint64> wert = parse::asInt(o[schluessel]);
    return wert ? QString::number(*wert) : QString();
}

QString zahl(const JsonObjekt &o, const QString &schluessel, int stellen)
{
    return format::zahl(parse::asDouble(o[schluessel]), stellen);
}

// A customs value: a number, or a text that reads as one; else empty.
QString zollWert(const JsonWert &wert)
{
    if (wert.isText()) {
        // Brings a decimal comma into the form the parser is given: " 12,5 " becomes "12.5" and is
        // then formatted with two places.
        const QString t = wert.toText().trimmed().replace(u',', u'.');
        return format::zahl(parse::asDouble(JsonWert(t)), 2);
    }
    return format::zahl(parse::asDouble(wert), 2);
}

} // namespace

const std::array<QString, 24> &ArtikelFelder::textSchluessel()
{
    // The lambda runs once, on the first call, so callers get a reference to the same array each
    // time.
    static const std::array<QString, 24> schluessel = [] {
        std::array<QString, 24> s;
        std::copy_n(alleTextSchluessel().begin(), 24, s.begin());
        return s;
    }();
    return schluessel;
}

const std::array<QString, 6> &ArtikelFelder::hakenSchluessel()
{
    static const std::array<QString, 6> schluessel{QStringLiteral("content_on_docs"), QStringLiteral("track_units"),
                                                   QStringLiteral("is_subhire"),      QStringLiteral("is_active"),
                                                   QStringLiteral("web_visible"),     QStringLiteral("web_highlight")};
    return schluessel;
}

const std::array<QString, 4> &ArtikelFelder::zollSchluessel()
{
    static const std::array<QString, 4> schluessel{QStringLiteral("origin_country"), QStringLiteral("customs_name"),
                                                   QStringLiteral("customs_value"), QStringLiteral("tariff_no")};
    return schluessel;
}

bool ArtikelFelder::istPreisart(const QString &preisart)
{
    // The comparison is exact: an empty text or "Day" is no known mode.
    return preisart == u"day" || preisart == u"flat" || preisart == u"sale";
}

ArtikelFelder ArtikelFelder::aus(const JsonObjekt &a)
{
    Texte t;
    for (const char16_t *s : {u"manufacturer", u"name", u"sku", u"unit", u"short_desc", u"notes", u"barcode", u"location",
                              u"web_note"}) {
        const QString schluessel = QString::fromUtf16(s);
        t.insert(schluessel, text(a, schluessel));
    }
    // Whole numbers stay empty when the record has none; "stock_qty" is handled apart below
    // because it falls back to "0".
    for (const char16_t *s : {u"category_id", u"supplier_id", u"subhire_stock_qty", u"min_stock", u"power_watt"}) {
        const QString schluessel = QString::fromUtf16(s);
        t.insert(schluessel, ganzeZahl(a, schluessel));
    }
    const QString art = text(a, QStringLiteral("kind"));
    t.insert(QStringLiteral("kind"), art.isEmpty() ? QStringLiteral("bulk") : art);
    t.insert(QStringLiteral("is_assembled"), parse::asBool(a["is_assembled"]) ? QStringLiteral("1") : QStringLiteral("0"));
    const QString bestand = ganzeZahl(a, QStringLiteral("stock_qty"));
    t.insert(QStringLiteral("stock_qty"), bestand.isEmpty() ? QStringLiteral("0") : bestand);
    // The day price is the one price that falls back to zero; the prices in the loop below pass a
    // missing value on to the formatter as missing.
    t.insert(QStringLiteral("price_day"), format::zahl(parse::asDouble(a["price_day"]).value_or(0), 2));
    for (const char16_t *s : {u"vat_percent", u"price_sale", u"purchase_price", u"purchase_day_rate"}) {
        const QString schluessel = QString::fromUtf16(s);
        t.insert(schluessel, zahl(a, schluessel, 2));
    }
    // Weights get three places, since 0.125 kg would lose its last digit with two.
    t.insert(QStringLiteral("weight_kg"), zahl(a, QStringLiteral("weight_kg"), 3));
    // Whatever is not exactly "rot" reads as "auto", including a missing status.
    t.insert(QStringLiteral("web_status"), a["web_status"].toText() == u"rot" ? QStringLiteral("rot") : QStringLiteral("auto"));
    // The presence of the key decides, not its value: with an unknown mode the form still knows
    // price modes and starts at "day". Without the key neither text is inserted, so
    // kenntPreisart() is false and nutzlast() sends neither, even if the record holds a
    // "cost_price".
    if (a.enthaelt(u"price_mode")) {
        const QString modus = text(a, QStringLiteral("price_mode"));
        t.insert(QStringLiteral("price_mode"), istPreisart(modus) ? modus : QStringLiteral("day"));
        t.insert(QStringLiteral("cost_price"), zahl(a, QStringLiteral("cost_price"), 2));
    }

    Haken h;
    for (const QString &s : hakenSchluessel())
        h.insert(s, parse::asBool(a[s]));
    // An article without the flag is active (as every list shows it): saving it must not
    // deactivate it.
    if (a["is_active"].isNull())
        h.insert(QStringLiteral("is_active"), true);

    // Only keys the record has are taken over. An absent key stays out of the request, while a
    // present but unreadable text goes along as empty.
    Paare zoll;
    for (const QString &s : zollSchluessel()) {
        if (!a.enthaelt(s))
            continue;
        zoll.append({s, s == u"customs_value" ? zollWert(a[s]) : text(a, s)});
    }
    return {std::move(t), std::move(h), std::move(zoll)};
}

ArtikelFelder ArtikelFelder::neu(bool dienst, const QString &preisart, bool mitPreisart, double mwst)
{
    Texte t;
    // Fills all 24 keys first so that hat() is true for each of them; the inserts below then
    // overwrite the ones with a default and must come after this loop.
    for (const QString &s : textSchluessel())
        t.insert(s, QString());
    t.insert(QStringLiteral("kind"), dienst ? QStringLiteral("service") : QStringLiteral("bulk"));
    t.insert(QStringLiteral("is_assembled"), QStringLiteral("0"));
    t.insert(QStringLiteral("stock_qty"), QStringLiteral("0"));
    t.insert(QStringLiteral("price_day"), QStringLiteral("0,00"));
    t.insert(QStringLiteral("vat_percent"), format::zahl(mwst, 2));
    t.insert(QStringLiteral("web_status"), QStringLiteral("auto"));
    if (mitPreisart) {
        // The mode is stored as given. preisart() reads an unknown one as "day", but nutzlast()
        // sends the stored text, so callers pass a mode that istPreisart() accepts.
        t.insert(QStringLiteral("price_mode"), preisart);
        t.insert(QStringLiteral("cost_price"), QString());
    }
    Haken h;
    for (const QString &s : hakenSchluessel())
        h.insert(s, s == u"is_active");
    return {std::move(t), std::move(h), {}};
}

QString ArtikelFelder::preisart() const
{
    // A missing key gives an empty text and so "day" as well; kenntPreisart() tells the two cases
    // apart.
    const QString modus = m_texte.value(QStringLiteral("price_mode"));
    return istPreisart(modus) ? modus : QStringLiteral("day");
}

bool ArtikelFelder::keineGanzeZahl(const QString &schluessel) const
{
    // Only digits count as a whole number: "12" passes, "-5" and "2,5" do not. Empty is allowed,
    // and a service is exempt because nutzlast() leaves out both keys that are checked this way.
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString wert = m_texte.value(schluessel).trimmed();
    return !istDienst() && !wert.isEmpty() && !ziffern.match(wert).hasMatch();
}

bool ArtikelFelder::mindestbestandUngueltig() const
{
    return keineGanzeZahl(QStringLiteral("min_stock"));
}

bool ArtikelFelder::lieferantMengeUngueltig() const
{
    return keineGanzeZahl(QStringLiteral("subhire_stock_qty"));
}

QStringList ArtikelFelder::uneindeutigeZahlen() const
{
    QStringList labels;
    for (const ZahlFeld &f : zahlFelder) {
        const QString schluessel = QString::fromUtf16(f.schluessel);
        // Absent keys are skipped, so "cost_price" is checked only when price modes are known.
        if (m_texte.contains(schluessel) && !format::zahlEindeutig(m_texte.value(schluessel)))
            labels.append(QString::fromUtf16(f.label));
    }
    return labels;
}

QStringList ArtikelFelder::pruefe() const
{
    // Messages are collected rather than stopping at the first, so the user sees every problem at
    // once.
    QStringList fehler;
    if (m_texte.value(QStringLiteral("name")).trimmed().isEmpty())
        fehler.append(QStringLiteral("Bitte einen Artikelnamen angeben."));
    if (mindestbestandUngueltig())
        fehler.append(QStringLiteral("«Mindestbestand»: bitte eine ganze Zahl eingeben – oder leer lassen, wenn es keine "
                                     "Warnung geben soll."));
    if (lieferantMengeUngueltig())
        fehler.append(QStringLiteral("«Verfügbare Menge beim Lieferanten»: bitte eine ganze Zahl eingeben – oder leer "
                                     "lassen, wenn sie unbekannt ist."));
    // The sale price is optional in the other modes and required only here, where it is the price
    // of the article.
    if (kenntPreisart() && preisart() == u"sale") {
        if (m_texte.value(QStringLiteral("price_sale")).trimmed().isEmpty())
            fehler.append(QStringLiteral("Bei der Preisart «Verkauf» bitte den Verkaufspreis eintragen."));
        if (haken(QStringLiteral("is_subhire")))
            fehler.append(QStringLiteral("Zumietware kann nicht als Verkaufsware geführt werden."));
    }
    for (const QString &label : uneindeutigeZahlen())
        fehler.append(QStringLiteral("«") + label + QStringLiteral("»: bitte als Zahl mit Komma eingeben, z. B. 5,5."));
    return fehler;
}

bool ArtikelFelder::gleichWie(const ArtikelFelder &andere) const
{
    for (const QString &s : alleTextSchluessel()) {
        // Texts are compared, not numbers: " 5 " equals "5", but "5" and "5,00" count as a change.
        // value() returns empty for a missing key, so missing and empty are equal.
        if (m_texte.value(s).trimmed() != andere.m_texte.value(s).trimmed())
            return false;
    }
    for (const QString &s : hakenSchluessel()) {
        if (haken(s) != andere.haken(s))
            return false;
    }
    return true;
}

ArtikelFelder::Paare ArtikelFelder::nutzlast() const
{
    const bool dienst = istDienst();
    Paare felder;
    for (const QString &s : alleTextSchluessel()) {
        // A service drops the keys of nichtFuerDienst(), any other article drops only "unit". With
        // price modes an article thus sends 25 texts and without them 23. Empty texts are sent
        // too, so a field the user cleared reaches the server as empty.
        if (!m_texte.contains(s) || (dienst ? nichtFuerDienst(s) : s == u"unit"))
            continue;
        felder.append({s, m_texte.value(s).trimmed()});
    }
    for (const QString &s : hakenSchluessel()) {
        // An unset flag is left out instead of being sent as "0". "is_assembled" is different: it
        // is one of the texts and travels as "0" or "1".
        if (!haken(s) || (dienst && (s == u"is_subhire" || s == u"track_units")))
            continue;
        felder.append({s, QStringLiteral("1")});
    }
    // The customs pairs go last, for a service too, and exactly as they were stored, without
    // trimming.
    felder.append(m_zoll);
    return felder;
}

} // namespace quorvel::material
