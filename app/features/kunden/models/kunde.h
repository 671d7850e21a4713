#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// A customer or supplier as the server sends it (a supplier is a customer whose "is_supplier"
// is set; a firm can be both). Only the id is read up front: a record without a usable id fails
// the whole answer. Every other value is read from the kept object when asked for, so that the
// pages and the form can read keys this class does not name.
class Kunde
{
public:
    static Kunde fromJson(const JsonWert &json);

    qint64 id = 0;
    JsonObjekt roh;

    // The value's text, trimmed; "" when missing or empty.
    QString t(QAnyStringView schluessel) const;

    QString firma() const { return t("company"); }
    QString nummer() const { return t("number"); }
    // A missing flag reads as off.
    bool aktiv() const;
    bool lieferant() const;
    // The discount in percent; 0 when missing or unreadable.
    double rabatt() const;
    qint64 projekte() const;
    // Postcode and place: "53111 Bonn", or what of the two is there.
    QString ortZeile() const;
    // The postal address in lines: the extra line only when there is one, then street, place
    // and country always, the whole trimmed (so an empty line between two filled ones stays).
    QString anschrift() const;
    // None when the server does not report the flag at all.
    std::optional<bool> privat() const;
    // The language of the documents; "de" when none is set.
    QString sprache() const;
    QString steuerart() const { return t("tax_mode"); }
};

// A contact person of a customer.
struct KundenKontakt
{
    qint64 id = 0;
    // First and last name joined by a blank; a missing part leaves no blank behind.
    QString name;
    std::optional<QString> position;
    std::optional<QString> email;
    std::optional<QString> phone; // the landline
    std::optional<QString> mobile;
    bool primary = false; // the main contact

    static KundenKontakt fromJson(const JsonWert &json);
};

// A project of a customer, as the customer page lists it.
struct KundenProjekt
{
    qint64 id = 0;
    QString number;
    QString name;
    QString status; // a project status code
    std::optional<QString> reserveStart;
    std::optional<QString> reserveEnd;

    static KundenProjekt fromJson(const JsonWert &json);
};

// One customer with contacts and projects: the answer of the detail and of every write.
struct KundeDetail
{
    Kunde kunde;
    QList<KundenKontakt> kontakte;
    QList<KundenProjekt> projekte;

    // Fails when "kunde" holds no record with a usable id.
    static KundeDetail fromJson(const JsonWert &json);
};

// One page of the customer list; one record without a usable id fails the page.
struct KundenSeite
{
    QList<Kunde> kunden;
    qint64 gesamt = 0; // matches over all pages
    qint64 seite = 1;  // counted from 1
    qint64 seiten = 1;

    static KundenSeite fromJson(const JsonWert &json);
};

// A letterhead the customer form offers: its id as text and its name.
struct BriefkopfWahl
{
    QString id;
    QString name;

    friend bool operator==(const BriefkopfWahl &, const BriefkopfWahl &) = default;
};

// What the deletion of a customer did: deleted it, or only deactivated it because it has
// projects.
struct KundeLoeschung
{
    bool geloescht = false;
    bool stillgelegt = false;
    qint64 projekte = 0;

    static KundeLoeschung fromJson(const JsonWert &json);
};

} // namespace quorvel
