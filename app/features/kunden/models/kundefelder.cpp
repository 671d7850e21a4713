/*
 * Builds, changes, compares and serialises the texts and flags behind the customer form. `aus` and
 * `neu` first enter all twenty keys and then overwrite some through `setze`, which accepts only
 * known keys, so the hash never gains or loses one. `gleichWie` and `nutzlast` walk the same key
 * array, so a key added there is compared and sent without further code.
 */
#include "kundefelder.h"

#include "kunde.h"

#include "core/format.h"
#include "core/parse.h"

#include <algorithm>

namespace quorvel {

namespace {

bool istFeld(QAnyStringView name)
{
    return std::any_of(KundeFelder::schluessel.begin(), KundeFelder::schluessel.end(),
                       [&](QStringView s) { return QAnyStringView::equal(s, name); });
}

} // namespace

KundeFelder KundeFelder::aus(const Kunde &kunde)
{
    KundeFelder f;
    // The raw texts go in first because the `setze` calls below replace some of them; a stored
    // discount of 7.5 ends as "7,50".
    for (QStringView name : schluessel)
        f.m_texte.insert(name.toString(), kunde.t(name));
    f.setze(u"discount_percent", format::zahl(kunde.rabatt(), 2));
    const QString format = kunde.t("einvoice_format");
    f.setze(u"einvoice_format", format.isEmpty() ? QStringLiteral("pdf") : format);
    f.setze(u"tax_mode", kunde.steuerart());
    f.setze(u"language", kunde.sprache());
    f.aktiv = kunde.aktiv();
    f.lieferant = kunde.lieferant();
    f.privat = kunde.privat();
    return f;
}

KundeFelder KundeFelder::neu(bool lieferant)
{
    KundeFelder f;
    // A null string equals an empty one in Qt, so an input left blank does not count as a change.
    for (QStringView name : schluessel)
        f.m_texte.insert(name.toString(), QString());
    f.setze(u"country", QStringLiteral("Deutschland"));
    f.setze(u"discount_percent", format::zahl(0.0, 2));
    f.setze(u"einvoice_format", QStringLiteral("pdf"));
    f.setze(u"language", QStringLiteral("de"));
    f.aktiv = true;
    f.lieferant = lieferant;
    f.privat = false;
    return f;
}

QString KundeFelder::operator[](QAnyStringView name) const
{
    return m_texte.value(name.toString());
}

void KundeFelder::setze(QAnyStringView name, const QString &text)
{
    if (istFeld(name))
        m_texte.insert(name.toString(), text);
}

bool KundeFelder::gleichWie(const KundeFelder &andere) const
{
    if (aktiv != andere.aktiv || lieferant != andere.lieferant || privat != andere.privat)
        return false;
    // Texts are compared literally: "7,5" and "7,50" differ.
    return std::all_of(schluessel.begin(), schluessel.end(),
                       [&](QStringView name) { return (*this)[name] == andere[name]; });
}

JsonObjekt KundeFelder::nutzlast() const
{
    JsonObjekt body;
    for (QStringView name : schluessel)
        body.setze(name.toString(), (*this)[name]);
    const auto eins = QStringLiteral("1");
    if (aktiv)
        body.setze(QStringLiteral("is_active"), eins);
    if (lieferant)
        body.setze(QStringLiteral("is_supplier"), eins);
    // Tests whether the flag is known, not its value: a known false still sends "0".
    if (privat)
        body.setze(QStringLiteral("is_private"), *privat ? eins : QStringLiteral("0"));
    return body;
}

} // namespace quorvel
