#pragma once

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The documents as the server sends them: offers, order confirmations, invoices, delivery
// notes and packing lists with their lists, a project's documents, the answers of the writes
// and the send form. Reading is tolerant (missing texts absent, flags false, lists empty) and
// fails only for a missing document id.
namespace quorvel {

// One line of a document, as it stood when the document was made.
struct BelegPosition
{
    QString lineType = QStringLiteral("item"); // "item", "group" (heading), "text" (free text)
    QString name;
    QString description;
    bool isPart = false; // part of the kit above it
    Menge quantity;
    bool dienst = false;
    QString unit;
    std::optional<double> days;
    double factor = 1;
    double unitPrice = 0;
    double discountPercent = 0;
    double net = 0;
    std::optional<QString> priceMode; // "day", "flat", "sale"

    // A flat price or a sale counts no days.
    bool ohneTage() const;

    bool operator==(const BelegPosition &) const = default;

    static BelegPosition fromJson(const JsonWert &json);
};

// The acceptance link of an offer.
struct AnnahmeLink
{
    bool vorhanden = false;
    bool gesperrt = false; // a visitor sees only a notice
    std::optional<QString> adresse;

    bool operator==(const AnnahmeLink &) const = default;

    static AnnahmeLink fromJson(const JsonWert &json);
};

// The e-invoice state of an invoice.
struct ERechnung
{
    QString format;    // "zugferd" …; empty when no e-invoice is made
    QStringList fehlt; // what the data still lacks for one

    bool operator==(const ERechnung &) const = default;

    static ERechnung fromJson(const JsonWert &json);
};

// One document for its page.
struct Beleg
{
    qint64 id = 0;
    qint64 projectId = 0;
    QString type;
    QString typeLabel;
    QString number;
    QString status;
    std::optional<QString> docDate;
    std::optional<QString> dueDate;
    std::optional<QString> serviceFrom;
    std::optional<QString> serviceTo;
    QString taxModeLabel;
    QString sprache = QStringLiteral("de");
    double totalNet = 0;
    double totalVat = 0;
    double totalGross = 0;
    std::optional<QString> sentAt;
    std::optional<QString> sentTo;
    std::optional<QString> sentCc;
    std::optional<QString> sentBcc;
    std::optional<QString> paidAt;
    std::optional<QString> acceptedAt;
    std::optional<QString> acceptedIp;
    std::optional<qint64> refDocId;
    std::optional<qint64> acceptedDocId;
    std::optional<QString> reference;
    std::optional<QString> customer;
    std::optional<QString> letterhead;
    std::optional<QString> taxNote;
    QList<BelegPosition> lines;
    std::optional<QString> projektNummer; // "projekt"."number"
    std::optional<AnnahmeLink> link;
    std::optional<ERechnung> eRechnung;
    // The server's rights for this one document.
    bool darfSenden = false;
    bool darfAnlegen = false;
    bool darfProjektBearbeiten = false;
    std::optional<QString> pdfName;
    std::optional<QString> xmlName;
    std::optional<QString> vermerk; // marks a change order's document
    std::optional<QString> validUntil;
    bool abgelaufen = false;

    // An offer or order confirmation that may become the basis of the project's invoice.
    bool alsGrundlage() const;
    QString sprachName() const;
    bool spracheZeigen() const;
    bool loeschbar() const;
    bool stornoSendbar() const;
    QString pdfDatei() const;
    QString xmlDatei() const;

    bool operator==(const Beleg &) const = default;

    static Beleg fromJson(const JsonWert &json);
};

// One row of a list of documents.
struct BelegZeile
{
    qint64 id = 0;
    qint64 projectId = 0;
    QString type;      // the document kind's code: "angebot", "rechnung", …
    QString typeLabel; // its label; the code when the server sends none
    QString number;
    QString status;
    std::optional<QString> docDate;
    double totalGross = 0;
    std::optional<double> totalNet; // no zero default, unlike totalGross
    std::optional<QString> company;
    std::optional<QString> projectNumber;
    std::optional<QString> projectName;
    std::optional<qint64> nachtragNr; // set for the documents of a change order
    std::optional<QString> vermerk;
    std::optional<QString> acceptedAt;
    std::optional<QString> validUntil;
    bool abgelaufen = false;

    bool istNachtrag() const;

    bool operator==(const BelegZeile &) const = default;

    static BelegZeile fromJson(const JsonWert &json);
};

// A document kind: its code and its label.
struct Belegart
{
    QString wert;
    QString text;

    bool operator==(const Belegart &) const = default;

    // The kinds of a list as sent; an entry that is no object gives a kind with empty texts.
    static QList<Belegart> liste(const JsonWert &json);
    // Angebot, Auftragsbestätigung, Rechnung, Lieferschein, Packliste.
    static QList<Belegart> eingebaut();
};

// One choice of reference for a new document.
struct BezugWahl
{
    qint64 id = 0;
    QString text;

    bool operator==(const BezugWahl &) const = default;

    static BezugWahl fromJson(const JsonWert &json);
};

// The list of all documents with the kinds and statuses to filter by.
struct BelegListe
{
    QList<BelegZeile> belege;
    QList<Belegart> arten;      // the built-in kinds when the server sends none
    QStringList statusFilter;   // the five defaults when the server sends none

    bool operator==(const BelegListe &) const = default;

    static BelegListe fromJson(const JsonWert &json);
};

// The documents of one project with what the creation form needs.
struct ProjektBelege
{
    QList<BelegZeile> belege;
    QList<Belegart> arten;
    QStringList sprachen = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};
    QString sprache = QStringLiteral("de"); // always one of `sprachen`
    QList<BezugWahl> bezug;
    std::optional<QString> heute;
    bool darfAnlegen = false;
    int angebotGueltigTage = 14;

    bool operator==(const ProjektBelege &) const = default;

    // Each language code with its label, in the server's order.
    QList<std::pair<QString, QString>> sprachwahl() const;

    static ProjektBelege fromJson(const JsonWert &json);
};

// The answer of every write on a document.
struct BelegErgebnis
{
    QString meldung;
    std::optional<Beleg> beleg;
    std::optional<qint64> projektId; // the project to return to

    static BelegErgebnis fromJson(const JsonWert &json);
};

namespace beleg {

// The label of a language code ("de" → "Deutsch"); the code itself when unknown.
QString sprachName(const QString &code);

// "Rechnung_17.pdf"; "Dokument_17.pdf" without a kind.
QString belegDateiname(const QString &art, const QString &nummer);

// The default validity date of an offer: the document date plus `tage` (at least 1), as ISO
// date; absent when the date cannot be read.
std::optional<QString> angebotStandardFrist(const std::optional<QString> &datum, int tage);

// What is wrong with a validity date, as the sentence for the user; absent when nothing is.
// Without a readable document date today (of the app's clock) counts.
std::optional<QString> gueltigBisProblem(const std::optional<QString> &datum, const std::optional<QString> &gueltigBis);

// One mail template of the documents (unrelated to the administration's templates).
struct Vorlage
{
    qint64 id = 0;
    QString name;
    bool allgemein = false;
    QString subject;
    QString body;

    // The name, with " (allgemein)" for a general template.
    QString anzeige() const;

    static Vorlage fromJson(const JsonWert &json);
};

// One proposed recipient of a document's mail.
struct Adresse
{
    QString name;
    QString mail;
    QString quelle; // "projektleiter", "ansprechpartner", "kontakt", "projektkontakt", "rechnungsadresse", …
    QString gruppe; // "firma", "projekt", "kontakte", "personen", "ich"
    QString herkunft;
    QString person;
    QString position;
    bool waehlbar = false;
    bool nurKopie = false; // only for CC or BCC
    QString grund;         // why it cannot be chosen

    // The label under which a chosen address is shown.
    QString beschriftung() const;

    static Adresse fromJson(const JsonWert &json);
};

// What the server prepared for a document's mail.
struct Versandformular
{
    qint64 id = 0;
    QString type;
    QString number;
    QString typeLabel;
    QString headline;
    QString to;
    QList<Adresse> adressen;
    QList<Adresse> vorschlaege;
    QString vorgabe; // the first To address
    int grenze = 10;
    bool kannCc = false;
    QList<Vorlage> vorlagen;
    qint64 gewaehlt = 0;
    QString subject;
    QString body;
    std::optional<QString> link;
    bool keinPlz = false;
    QString knopfLabel = QStringLiteral("Angebot annehmen");
    QString absenderMarke;
    QString absenderAdresse;
    QString versandweg;
    bool signaturAktiv = false;
    QString signaturText;
    QString signaturMarke;

    bool istAngebot() const;
    bool geheAnRechnungsadresse() const;
    const QList<Adresse> &auswahl() const;
    QString artName() const;

    static Versandformular fromJson(const JsonWert &json);
};

} // namespace beleg

} // namespace quorvel
