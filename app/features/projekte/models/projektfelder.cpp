/*
 * Holds the project form as a fixed set of keys with text values, so that two states can be
 * compared text by text. `aus` fills it from a stored project and `neu` from the form's defaults,
 * both bringing percentages into the same two-decimal form. geaendertGegen then yields the keys
 * that differ, alsJson all of them. Reading, comparing and output run over schluessel(), so a
 * field missing there is left out of all three.
 */
#include "projektfelder.h"

#include "formularoptionen.h"

#include "core/format.h"
#include "core/parse.h"

namespace quorvel {

namespace {

const QString projektFeldStatus = QStringLiteral("status");
const QString projektFeldAbrechnung = QStringLiteral("billing_type");

bool istProjektIdFeld(const QString &s)
{
    return s == u"customer_id" || s == u"contact_id" || s == u"manager_contact_id" || s == u"letterhead_id";
}

// The values of these keys are cut to ten characters: "2030-05-01 08:00" becomes "2030-05-01", and
// a shorter text stays whole.
bool istProjektDatumFeld(const QString &s)
{
    return s == u"reserve_start" || s == u"reserve_end" || s == u"usage_start" || s == u"usage_end"
        || s == u"service_start" || s == u"service_end";
}

// Gives equal values one notation, so that a number and a text for the same percentage do not look
// like a change. Which rule applies depends on the key alone.
QString projektFeldText(const QString &schluessel, const JsonWert &v)
{
    // Numbers arrive as numbers or as texts with "," or "." before the decimals.
    if (schluessel == u"discount_percent" || schluessel == u"vat_percent")
        return format::zahl(parse::asDouble(v).value_or(0), 2);
    // No charge days is a state of its own and stays empty, apart from a 0; a missing percentage
    // above becomes 0 instead.
    if (schluessel == u"charge_days") {
        const auto zahl = parse::asDouble(v);
        return zahl ? format::zahl(*zahl, 2) : QString();
    }
    // Only the number 1 switches it on; a missing value or a 2 gives "0".
    if (schluessel == u"cover_new_page")
        return parse::asInt(v) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    if (istProjektIdFeld(schluessel)) {
        // An id of 0 means no choice, just like a missing one, so both give the same empty text
        // and compare as equal.
        const qint64 id = parse::asInt(v).value_or(0);
        return id == 0 ? QString() : QString::number(id);
    }
    const QString text = parse::asText(v).value_or(QString());
    // A date-time becomes its date.
    return istProjektDatumFeld(schluessel) ? text.left(10) : text;
}

} // namespace

// Built once on first use, so the reference stays valid for later calls. The size is part of the
// type: when adding a key, raise it here and in the declaration, since too many entries do not
// compile and too few leave empty keys at the end.
const std::array<QString, 34> &ProjektFelder::schluessel()
{
    static const std::array<QString, 34> liste{
        QStringLiteral("name"),
        QStringLiteral("customer_id"),
        QStringLiteral("contact_id"),
        QStringLiteral("manager_contact_id"),
        QStringLiteral("letterhead_id"),
        QStringLiteral("status"),
        QStringLiteral("billing_type"),
        QStringLiteral("reserve_start"),
        QStringLiteral("reserve_end"),
        QStringLiteral("usage_start"),
        QStringLiteral("usage_end"),
        QStringLiteral("service_start"),
        QStringLiteral("service_end"),
        QStringLiteral("charge_days"),
        QStringLiteral("location"),
        QStringLiteral("location_address"),
        QStringLiteral("location_zip"),
        QStringLiteral("location_city"),
        QStringLiteral("location_info"),
        QStringLiteral("discount_percent"),
        QStringLiteral("vat_percent"),
        QStringLiteral("tax_mode"),
        QStringLiteral("payment_terms"),
        QStringLiteral("buyer_reference"),
        QStringLiteral("order_reference"),
        QStringLiteral("personal_booker"),
        QStringLiteral("project_manager"),
        QStringLiteral("mb_number"),
        QStringLiteral("intro_text"),
        QStringLiteral("outro_text"),
        QStringLiteral("notes"),
        QStringLiteral("cover_subject"),
        QStringLiteral("cover_text"),
        QStringLiteral("cover_new_page"),
    };
    return liste;
}

ProjektFelder ProjektFelder::aus(const JsonObjekt &projektJson)
{
    QHash<QString, QString> werte;
    for (const QString &s : schluessel())
        werte.insert(s, projektFeldText(s, projektJson[s]));
    // The loop has entered an empty text for a missing value, so the test is for empty, and insert
    // replaces that entry.
    if (werte.value(projektFeldAbrechnung).isEmpty())
        werte.insert(projektFeldAbrechnung, QStringLiteral("vodedev"));
    if (werte.value(projektFeldStatus).isEmpty())
        werte.insert(projektFeldStatus, QStringLiteral("konzept"));
    return ProjektFelder(std::move(werte));
}

ProjektFelder ProjektFelder::neu(const FormularOptionen &optionen)
{
    QHash<QString, QString> werte;
    // Each key gets an entry first; the defaults below overwrite theirs, and the rest, such as the
    // service dates, stay empty.
    for (const QString &s : schluessel())
        werte.insert(s, QString());
    werte.insert(projektFeldStatus, QStringLiteral("konzept"));
    werte.insert(projektFeldAbrechnung, QStringLiteral("vodedev"));
    for (const char *datum : {"reserve_start", "reserve_end", "usage_start", "usage_end"})
        werte.insert(QString::fromLatin1(datum), optionen.heute);
    // Formatted as projektFeldText does it, so an untouched default equals the same number read
    // back from a stored project.
    werte.insert(QStringLiteral("discount_percent"), format::zahl(0.0, 2));
    werte.insert(QStringLiteral("vat_percent"), format::zahl(optionen.vatPercent, 2));
    werte.insert(QStringLiteral("cover_new_page"), QStringLiteral("0"));
    return ProjektFelder(std::move(werte));
}

// The result holds this object's values, not those of `vorher`. A cleared field is included with
// an empty text, which tells it from an unchanged one; without differences the object is empty.
JsonObjekt ProjektFelder::geaendertGegen(const ProjektFelder &vorher) const
{
    JsonObjekt geaendert;
    for (const QString &s : schluessel()) {
        const QString jetzt = (*this)[s];
        if (jetzt != vorher[s])
            geaendert.setze(s, jetzt);
    }
    return geaendert;
}

// Empty fields are included as well, so the result has an entry for each key.
JsonObjekt ProjektFelder::alsJson() const
{
    JsonObjekt alle;
    for (const QString &s : schluessel())
        alle.setze(s, (*this)[s]);
    return alle;
}

} // namespace quorvel
