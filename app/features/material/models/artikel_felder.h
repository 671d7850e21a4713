#pragma once

#include "core/json/jsonwert.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace quorvel::material {

// The values of the article form as the user sees and types them: German texts, six flags and
// the customs values that the form passes through unchanged. Built from an article's record or
// from the defaults of a new one; compared for the leave question, checked before saving and
// turned into the fields of the create and update request. Immutable once built.
class ArtikelFelder
{
public:
    using Texte = QHash<QString, QString>;
    using Haken = QHash<QString, bool>;
    using Paare = QList<std::pair<QString, QString>>;

    // The 24 text keys in the order of every loop over them (and of every request).
    static const std::array<QString, 24> &textSchluessel();
    static const std::array<QString, 6> &hakenSchluessel();
    static const std::array<QString, 4> &zollSchluessel();
    // The price modes the form knows: "day", "flat", "sale".
    static bool istPreisart(const QString &preisart);

    ArtikelFelder() = default;
    ArtikelFelder(Texte texte, Haken haken, Paare zollWerte)
        : m_texte(std::move(texte)), m_haken(std::move(haken)), m_zoll(std::move(zollWerte))
    {
    }

    // An existing article from its record. A missing "is_active" reads as active, as the
    // catalogue shows it; the other flags read as unset when missing.
    static ArtikelFelder aus(const JsonObjekt &artikel);
    // A new article: a service or not, its price mode (only when the server knows price modes)
    // and the firm's VAT rate.
    static ArtikelFelder neu(bool dienst, const QString &preisart, bool mitPreisart, double mwst);

    // "price_mode" when it is a known mode, else "day".
    QString preisart() const;
    bool kenntPreisart() const { return m_texte.contains(QStringLiteral("price_mode")); }
    // The key's text; empty when missing.
    QString operator[](const QString &schluessel) const { return m_texte.value(schluessel); }
    bool hat(const QString &schluessel) const { return m_texte.contains(schluessel); }
    bool haken(const QString &schluessel) const { return m_haken.value(schluessel); }
    const Haken &alleHaken() const { return m_haken; }
    const Paare &zollWerte() const { return m_zoll; }

    // "min_stock" or "subhire_stock_qty" is not a whole number (never for a service).
    bool mindestbestandUngueltig() const;
    bool lieferantMengeUngueltig() const;
    // The labels of the number fields whose text is no unambiguous German number.
    QStringList uneindeutigeZahlen() const;
    // The messages of the check before saving, in their order; empty when it may be sent.
    QStringList pruefe() const;

    // Same texts (trimmed, missing as empty) and flags; customs values do not count.
    bool gleichWie(const ArtikelFelder &andere) const;

    // The fields of the create and update request, in their order: the trimmed texts (a
    // service without the stock, kit, supplier and storage keys, an article without "unit"),
    // the set flags as "1", the customs values as read.
    Paare nutzlast() const;

private:
    bool istDienst() const { return m_texte.value(QStringLiteral("kind")) == u"service"; }
    bool keineGanzeZahl(const QString &schluessel) const;

    Texte m_texte;
    Haken m_haken;
    Paare m_zoll;
};

} // namespace quorvel::material
