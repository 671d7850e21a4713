#pragma once

#include "core/json/jsonwert.h"
#include "features/netz/models/netz_anfrage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The cost page of a project ("Wirtschaftlichkeit") as the server sends it, and the answer of
// every write on it. Read once and never changed: after a write the page is fetched anew.
// Reading fails only for a missing or non-numeric id; every other value takes its default.
namespace quorvel::kosten {

// One article position of the project with its sub-hire.
struct ZumietPosition
{
    qint64 id = 0;
    QString name;
    qint64 quantity = 0;
    double factor = 1;
    qint64 subhireQty = 0;
    std::optional<double> purchaseDayRate;
    std::optional<double> purchaseTotal;
    std::optional<qint64> supplierId;
    std::optional<QString> supplierName;
    std::optional<QString> offerName;
    bool hatAngebot = false;
    std::optional<double> kosten;

    static ZumietPosition fromJson(const JsonObjekt &json);
};

// A contact person of a supplier.
struct LieferantKontakt
{
    qint64 id = 0;
    QString name;
    QString email;
    QString position; // the job title
    bool haupt = false;

    static LieferantKontakt fromJson(const JsonObjekt &json);
};

// A firm marked as supplier.
struct Lieferant
{
    qint64 id = 0;
    QString name;
    QList<LieferantKontakt> kontakte;

    static Lieferant fromJson(const JsonObjekt &json);
};

// One request for an article, mailed to one supplier.
struct Anfrage
{
    qint64 id = 0;
    std::optional<QString> supplier;
    std::optional<QString> supplierMail;
    std::optional<QString> recipients;
    std::optional<QString> recipientNames;
    QString title;
    qint64 quantity = 0;
    std::optional<qint64> offeredQty;
    QString status;
    QString statusLabel;
    bool abgeschlossen = false; // prices, offer and actions are no longer editable
    std::optional<QString> reply;
    std::optional<double> dayRate;
    std::optional<double> total;
    std::optional<QString> offerName;
    bool hatAngebot = false;
    std::optional<double> readTotal;
    std::optional<QString> readNote;
    std::optional<QString> requestedAt;
    std::optional<QString> correctedAt;
    std::optional<QString> remindedAt;
    std::optional<QString> orderNumber;
    std::optional<QString> orderSentAt;
    double preisProzent = 0;           // "preis"."prozent": a percentage taken off
    std::optional<double> preisNetto;  // "preis"."netto": the amount after it
    std::optional<NetzAnfrageZeile> netz; // a partner-network request

    static Anfrage fromJson(const JsonObjekt &json);
};

// The cost of one staffed crew demand.
struct PersonalKosten
{
    qint64 id = 0; // the crew demand's id
    QString name;
    QString who;
    double rate = 0;
    double days = 0;
    double total = 0;

    static PersonalKosten fromJson(const JsonObjekt &json);
};

// One further cost line.
struct KostenZeile
{
    qint64 id = 0;
    QString kind = QStringLiteral("sonstiges");
    QString title;
    std::optional<qint64> supplierId;
    double quantity = 0;
    double days = 0;
    double unitCost = 0;
    std::optional<double> total; // entered by hand
    double betrag = 0;           // the amount that counts
    std::optional<QString> note;
    std::optional<QString> belegName;
    bool hatBeleg = false;

    static KostenZeile fromJson(const JsonObjekt &json);
};

// A kind of further cost lines.
struct KostenArt
{
    QString wert;
    QString text;

    static KostenArt fromJson(const JsonObjekt &json);
};

// A mail template for supplier requests.
struct Vorlage
{
    qint64 id = 0;
    QString name;
    bool isDefault = false;

    static Vorlage fromJson(const JsonObjekt &json);
};

// The costs of one kind.
struct ErgebnisArt
{
    QString art; // "zumietung" is the sub-hire
    double betrag = 0;
    QString label;

    static ErgebnisArt fromJson(const JsonObjekt &json);
};

// The result of the project, as the server calculated it.
struct Ergebnis
{
    double umsatz = 0;
    double kosten = 0;
    double db = 0;
    std::optional<double> prozent; // absent without revenue
    QList<ErgebnisArt> nachArt;

    static Ergebnis fromJson(const JsonObjekt &json);

    // The amount of the first entry of that kind ("zumietung": the sub-hire); 0 without one.
    double betrag(const QString &art) const;
};

// The cost page of one project.
struct KostenSeite
{
    qint64 projektId = 0;
    QString projektNumber;
    QString projektName;
    QString projektStatus;
    QString projektStatusLabel;
    std::optional<QString> nutzungVon;
    std::optional<QString> nutzungBis;
    bool darfBearbeiten = false;
    QString maxUpload;
    Ergebnis ergebnis;
    QList<ZumietPosition> positionen;
    QList<Lieferant> lieferanten;
    QList<Anfrage> anfragen;
    qint64 offeneAnfragen = 0;
    QList<PersonalKosten> personal;
    QList<KostenZeile> frei;
    QList<KostenArt> arten;
    QList<Vorlage> vorlagen;

    // Reads the project block first, then the flags and the result, then the lists in the
    // server's order; the first missing id throws its FormatFehler.
    static KostenSeite fromJson(const JsonObjekt &json);

    // The same page that nobody may change; the lists are shared, not copied.
    KostenSeite nurLesen() const;

    // The name of the supplier with that id among the page's suppliers; none for no id or one
    // that is not (or no longer) a supplier.
    std::optional<QString> lieferantName(std::optional<qint64> id) const;
};

// A firm already asked for the same position.
struct SchonGefragt
{
    qint64 rid = 0; // the id of that firm's existing request
    QString firma;
    bool dazu = false; // its request for this position still runs
    QStringList mails;
    std::optional<Anfrage> anfrage;

    static SchonGefragt fromJson(const JsonObjekt &json);
};

// The repeat question: how to treat firms already asked.
struct Rueckfrage
{
    QString title;
    qint64 quantity = 0;
    QString note;
    QList<SchonGefragt> schon;
    QString hinweis;

    static Rueckfrage fromJson(const JsonObjekt &json);
};

// Another firm asked for the same position, declined with the order.
struct Abgesagt
{
    qint64 anfrageId = 0;
    QString firma;
    QStringList mails;

    static Abgesagt fromJson(const JsonObjekt &json);
};

// The order offered after a request was confirmed.
struct Auftrag
{
    qint64 anfrageId = 0;
    QString anfrageTitle;
    qint64 anfrageQuantity = 0;
    std::optional<qint64> anfrageOfferedQty;
    std::optional<QString> anfrageOrderNumber;
    QString lieferantCompany;
    QString lieferantEmail;
    qint64 menge = 0;
    QList<LieferantKontakt> kontakte;
    QStringList gewaehlt;
    QString betreff;
    QString text;
    bool hatVorlage = false;
    QList<Abgesagt> abgesagt;
    QString preis;
    QString anmietung;
    QString einsatzort = QStringLiteral("–");
    std::optional<qint64> lueckeGedeckt;
    std::optional<qint64> lueckeGesamt;

    static Auftrag fromJson(const JsonObjekt &json);
};

// A message of the server.
struct Meldung
{
    QString text;
};

// The answer of every write on the cost page: its messages and two optional follow-ups.
struct KostenAntwort
{
    QList<Meldung> meldungen;
    std::optional<Rueckfrage> nochmal;
    std::optional<Auftrag> auftrag;

    // Reads only what the answer is used for: the write is done once the server answered, so
    // the page part (fetched anew anyway) is not checked, and a follow-up that cannot be read
    // counts as absent (logged once) instead of turning a done write into a failed one.
    static KostenAntwort fromJson(const JsonObjekt &json);
};

// The messages of a value: one per object entry, an absent text giving "".
QList<Meldung> meldungenAus(const JsonWert &wert);

// The texts of messages, in order (for aktion::meldeZeilen).
QStringList meldungsTexte(const QList<Meldung> &meldungen);

// The objects of a list (or of an object's values), in order; other entries are skipped.
QList<JsonObjekt> _maps(const JsonWert &wert);

} // namespace quorvel::kosten
