#pragma once

#include "core/json/jsonwert.h"

#include <QAnyStringView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace quorvel {

class Kunde;

// The editable values of one customer as the form holds and sends them: a text for each of the
// twenty keys (always all twenty) and three flags. The discount is German number text
// ("7,50"), the letterhead its id as text ("" for the standard one).
class KundeFelder
{
public:
    // The twenty keys in the order in which they are sent.
    static constexpr std::array<QStringView, 20> schluessel{
        u"company",          u"address_extra",  u"street",          u"zip",        u"city",
        u"country",          u"email",          u"phone",           u"billing_email", u"website",
        u"vat_id",           u"tax_mode",       u"language",        u"discount_percent", u"payment_terms",
        u"einvoice_format",  u"buyer_reference", u"salutation",     u"notes",      u"letterhead_id",
    };

    // The values of a stored record: every key's trimmed text, the discount with two decimals,
    // "pdf" for an empty e-invoice format, "de" for an empty language.
    static KundeFelder aus(const Kunde &kunde);
    // The values of a new record: empty texts except "Deutschland", "0,00", "pdf" and "de";
    // active, not private, a supplier when asked.
    static KundeFelder neu(bool lieferant);

    // The text of a key; "" for a key that is not among the twenty.
    QString operator[](QAnyStringView schluessel) const;
    // Sets the text of one of the twenty keys; other keys are ignored.
    void setze(QAnyStringView schluessel, const QString &text);

    // The same flags (none equals only none) and the same text under each of the twenty keys.
    bool gleichWie(const KundeFelder &andere) const;

    // The body of a create or a save: the twenty keys with their texts, empty ones included,
    // then "is_active" and "is_supplier" as "1" only when set (a missing key stands for off),
    // "is_private" as "1" or "0" only when the flag is known.
    JsonObjekt nutzlast() const;

    bool aktiv = true;
    bool lieferant = false;
    std::optional<bool> privat = false;

private:
    KundeFelder() = default;

    QHash<QString, QString> m_texte;
};

} // namespace quorvel
