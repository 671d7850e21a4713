#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel {

// One line of a positions list: an article, service or sale line ("item"), a kit whose parts
// follow as its child lines ("set"), a heading ("group") or free text ("text"). Reading fails
// only for a missing or unusable "id".
struct Position
{
    qint64 id = 0;
    QString lineType; // "item" when missing
    QString name;
    std::optional<QString> description;
    std::optional<qint64> itemId;
    std::optional<qint64> parentId; // absent or 0: top level
    qint64 quantity = 0;            // a decimal quantity truncated
    // The quantity with its decimals (two at most), kept only when it is not whole: services
    // are charged in fractions of hours or days.
    std::optional<double> mengeGenau;
    std::optional<QString> unit;
    std::optional<double> chargeDays;
    double factor = 1;
    double unitPrice = 0;
    double discountPercent = 0;
    double net = 0;
    qint64 subhireQty = 0;
    bool isOption = false;
    QString optionState; // "offen", "angenommen" or "abgelehnt"
    std::optional<QString> kind; // "service" marks a service
    // The version stamp of the line as last stored; a save sends it back.
    std::optional<QString> stand;
    JsonObjekt roh;

    bool operator==(const Position &) const = default;

    static Position fromJson(const JsonWert &json);

    bool istArtikel() const;
    bool istSet() const;
    bool istFreitext() const;
    bool istDienstleistung() const;
    std::optional<QString> preisart() const; // "price_mode"
    bool istVerkauf() const;
    bool istPauschal() const;
    // Priced without days and factor.
    bool ohneTage() const;
    // Whether the server lets the line move one step up or down; true when it does not say.
    bool kannHoch() const;
    bool kannRunter() const;
    // An older service line that still carries a factor other than 1.
    bool istDienstAltzeile() const;
    // The quantity as the table shows it: a whole number, or for a service its decimals.
    QString mengeZahlText() const;
    // The same, but empty for a service of quantity 1 (a service is mostly charged once).
    QString mengeText() const;
    // Takes stock from the inventory: an article line (no kit, service or sale) with an article.
    bool buchtBestand() const;
};

// The totals of a positions list.
struct Summen
{
    double projectDays = 0;
    double subtotal = 0;
    double options = 0; // net of the open optional lines, not in the totals yet
    double discount = 0;
    double net = 0;
    double vatRate = 0;
    double vat = 0;
    double gross = 0;
    std::optional<QString> taxNote;
    std::optional<double> nettoDienstleistung;
    std::optional<double> nettoTechnik;
    std::optional<double> staffelfaktor;
    // "wirtschaft": contribution margin, margin in percent, costs.
    std::optional<double> wirtschaftDb;
    std::optional<double> wirtschaftProzent;
    std::optional<double> wirtschaftKosten;

    bool operator==(const Summen &) const = default;

    static Summen fromJson(const JsonWert &json);
};

} // namespace quorvel
