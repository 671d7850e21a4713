#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the server sends about the firm's issued invoices as open items: the list with its
// totals, the payments of one invoice, the reading of a bank statement with its proposals, the
// dunning proposal with its rules, and the answers of the writes. The server computes
// everything; reading is tolerant (amounts 0, counts 0, texts empty) and fails only for a
// missing id.
namespace quorvel {

// Keys with their labels in the server's order (the periods of the filter, the payment sources).
using Beschriftungen = QList<std::pair<QString, QString>>;

// The label of `schluessel` in `liste`, or nothing.
std::optional<QString> beschriftung(const Beschriftungen &liste, const QString &schluessel);

// At most this much open counts as settled, everywhere in the finance area.
inline constexpr double ausgeglichenBis = 0.004;

struct FinanzSummen
{
    double offen = 0;
    double ueberfaellig = 0;
    int anzahlUeberfaellig = 0;

    friend bool operator==(const FinanzSummen &, const FinanzSummen &) = default;

    static FinanzSummen fromJson(const JsonWert &json);
};

// One issued invoice as an open item; its id is that of the invoice document.
struct OffenerPosten
{
    qint64 id = 0;
    QString nummer;
    QString kunde;
    QString projekt;
    std::optional<QString> faellig;
    double brutto = 0;
    double gezahlt = 0;
    double offen = 0;
    int tage = 0; // days overdue
    QString stand = QStringLiteral("offen"); // "offen", "teilweise", "ueberfaellig", "bezahlt"
    int zahlungenAnzahl = 0;
    std::optional<QString> zahlungZuletzt;

    bool ausgeglichen() const { return offen <= ausgeglichenBis; }

    friend bool operator==(const OffenerPosten &, const OffenerPosten &) = default;

    static OffenerPosten fromJson(const JsonWert &json);
};

struct PostenListe
{
    QList<OffenerPosten> posten;
    FinanzSummen summen;
    Beschriftungen zeitraeume;

    friend bool operator==(const PostenListe &, const PostenListe &) = default;

    // The periods a server offers when it names none.
    static const Beschriftungen &standardZeitraeume();
    static PostenListe fromJson(const JsonWert &json);
};

// One booked payment.
struct Zahlung
{
    qint64 id = 0;
    double betrag = 0;
    QString wertstellung;
    double restDanach = 0;
    QString zweck;
    QString quelle = QStringLiteral("hand"); // "camt", "mt940", "csv", "hand"
    QString notiz;
    QString eingetragenAm;
    QString eingetragenVon;

    friend bool operator==(const Zahlung &, const Zahlung &) = default;

    static Zahlung fromJson(const JsonWert &json);
};

// The payments of one invoice.
struct ZahlungsVerlauf
{
    QString nummer;
    std::optional<QString> datum;
    std::optional<QString> faellig;
    double brutto = 0;
    double gezahlt = 0;
    double offen = 0;
    QList<Zahlung> zahlungen;
    Beschriftungen quellen;

    static const Beschriftungen &standardQuellen();
    // The label of a source: the server's, else the built-in one, else the key itself.
    QString quellenText(const QString &quelle) const;

    friend bool operator==(const ZahlungsVerlauf &, const ZahlungsVerlauf &) = default;

    static ZahlungsVerlauf fromJson(const JsonWert &json);
};

struct MahnPosten
{
    QString was;
    double betrag = 0;

    friend bool operator==(const MahnPosten &, const MahnPosten &) = default;

    static MahnPosten fromJson(const JsonWert &json);
};

// The claim as the next dunning document would state it.
struct MahnRechnung
{
    QList<MahnPosten> zeilen;
    double summe = 0;
    double zusatz = 0; // what the step adds to the open amount
    std::optional<QString> frist;

    friend bool operator==(const MahnRechnung &, const MahnRechnung &) = default;

    static MahnRechnung fromJson(const JsonWert &json);
};

// One overdue invoice of the dunning proposal.
struct MahnZeile
{
    qint64 id = 0;
    QString nummer;
    QString kunde;
    bool privat = false;
    double offen = 0;
    int tage = 0;
    QString bisher;
    QString bisherAm;
    QString schritt; // "zahlungserinnerung", "mahnung"; empty when nothing is due
    QString warum;
    std::optional<MahnRechnung> rechnung;

    bool stehtAn() const { return !schritt.isEmpty(); }

    friend bool operator==(const MahnZeile &, const MahnZeile &) = default;

    static MahnZeile fromJson(const JsonWert &json);
};

// The dunning rules in force, as the firm's settings on the server hold them.
struct MahnRegeln
{
    int erinnerungTage = 7;
    int mahnungTage = 14;
    int fristTage = 14;
    double gebuehr = 0;
    bool pauschaleAn = false;
    double pauschale = 0;
    bool zinsenAn = false;
    double basiszins = 0;
    double zinssatzB2b = 0;
    double zinssatzB2c = 0;

    friend bool operator==(const MahnRegeln &, const MahnRegeln &) = default;

    static MahnRegeln fromJson(const JsonWert &json);
};

struct Mahnlauf
{
    MahnRegeln regeln;
    QList<MahnZeile> rechnungen;

    // The rows whose step is due, in order.
    QList<MahnZeile> faellige() const;

    friend bool operator==(const Mahnlauf &, const Mahnlauf &) = default;

    static Mahnlauf fromJson(const JsonWert &json);
};

struct VorschlagTeil
{
    qint64 documentId = 0;
    double betrag = 0;

    static VorschlagTeil fromJson(const JsonWert &json);
};

// One incoming payment of a statement with the server's proposal.
struct Vorschlag
{
    QString wertstellung;
    double betrag = 0;
    QString zweck;
    QString ampel = QStringLiteral("grau"); // "gruen", "gelb", "grau"
    QString grund;
    QList<VorschlagTeil> teile;

    static Vorschlag fromJson(const JsonWert &json);
};

// The server's reading of an uploaded bank statement.
struct AuszugErgebnis
{
    QString format; // "camt", "mt940", "csv"
    std::optional<QString> von;
    std::optional<QString> bis;
    QStringList hinweise;
    QList<Vorschlag> vorschlaege;

    static AuszugErgebnis fromJson(const JsonWert &json);
};

struct ZuordnungErgebnis
{
    int gebucht = 0;
    double summe = 0;
    int uebergangen = 0;

    static ZuordnungErgebnis fromJson(const JsonWert &json);
};

struct MahnErgebnis
{
    struct Erzeugt
    {
        qint64 id = 0;
        QString nummer;
        QString stufe;
        QString zu;
    };
    struct Fehler
    {
        QString grund;
        QString nummer;
    };

    QList<Erzeugt> erzeugt;
    QList<Fehler> fehler;

    static MahnErgebnis fromJson(const JsonWert &json);
};

// One payment to book: the part of an incoming payment for one invoice.
struct Zuordnung
{
    double betrag = 0;
    qint64 documentId = 0;
    QString quelle;
    QString wertstellung;
    QString zweck;
};

// The filter of the open items: settled invoices too, and a period key ("" for none).
struct PostenFilter
{
    bool alle = false;
    QString zeit;

    friend bool operator==(const PostenFilter &, const PostenFilter &) = default;
};

} // namespace quorvel
