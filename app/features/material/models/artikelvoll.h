#pragma once

#include "artikel.h"

#include "features/material/models/netz_freigaben.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace quorvel::material {

// Labels by code in the server's order ("dokument_arten", "pruef_ergebnisse").
using Beschriftungen = QList<std::pair<QString, QString>>;

// The rights of the signed-in user on articles, as the server grants them and, once narrowed,
// as the user's rights allow.
struct TechnikRechte
{
    bool bearbeiten = false; // "items.edit"
    bool bestand = false;    // "items.stock": serial units and blocked periods
    bool loeschen = false;   // "items.delete"
    bool pruefen = false;    // "items.pruefen"

    static TechnikRechte fromJson(const JsonWert &json);

    // Each flag the server grants, kept only when `darf` allows its right; a flag the server
    // refuses is not asked about.
    TechnikRechte begrenzt(const std::function<bool(const QString &)> &darf) const;

    friend bool operator==(const TechnikRechte &, const TechnikRechte &) = default;
};

// The inspection stage of a next-inspection date seen from `heute`: "faellig" before today,
// "bald" up to `fristTage` days ahead, none later or for an unreadable date.
std::optional<QString> pruefStufe(const std::optional<QString> &naechste, const QDateTime &heute, qint64 fristTage);

// One serial unit.
struct Geraet
{
    qint64 id = 0;
    QString serial;
    QString status = QStringLiteral("ok"); // "ok", "wartung", "defekt", "verloren", "ausgemustert"
    std::optional<QString> inventoryNo;
    std::optional<QString> notes;
    std::optional<QString> lastInspection;
    std::optional<QString> nextInspection;

    static Geraet fromJson(const JsonWert &json);

    // A lost or retired unit needs no inspection.
    bool brauchtPruefung() const;
    std::optional<QString> pruefStufe(const QDateTime &heute, qint64 fristTage) const;
};

// One inspection record.
struct Pruefnachweis
{
    qint64 id = 0;
    QString pruefart;
    QString geprueftAm;
    QString ergebnis = QStringLiteral("bestanden"); // "bestanden", "mangel", "durchgefallen"
    QString ergebnisText; // "ergebnis_text", else "ergebnis"
    std::optional<QString> regelwerk;
    std::optional<qint64> unitId;
    std::optional<QString> prueflingNr;
    std::optional<QString> pruefling;
    std::optional<QString> pruefer;
    std::optional<QString> naechstePruefung;
    bool hatDatei = false;
    std::optional<QString> dateiname;
    std::optional<qint64> seite;
    std::optional<QString> notiz;

    static Pruefnachweis fromJson(const JsonWert &json);

    std::optional<QString> stufe(const QDateTime &heute, qint64 fristTage) const;
    // The inspected item: "pruefling", else "pruefling_nr", else "–".
    QString wer() const;
};

struct Pruefart
{
    qint64 id = 0;
    QString name;

    static Pruefart fromJson(const JsonWert &json);
};

struct PruefStand
{
    qint64 gesamt = 0;
    qint64 faellig = 0;
    qint64 ueberfaellig = 0;

    static PruefStand fromJson(const JsonWert &json);
};

// An article offered for choice (new kit parts, accessories).
struct KatalogEintrag
{
    qint64 id = 0;
    QString name;
    std::optional<QString> sku;

    static KatalogEintrag fromJson(const JsonWert &json);
};

// One project that books the article in the period.
struct Belegung
{
    qint64 projectId = 0;
    QString number;
    QString name;
    QString status;
    qint64 qty = 0;
    qint64 subhireQty = 0; // of `qty`, hired from suppliers
    std::optional<QString> customer;
    std::optional<QString> von; // "from"
    std::optional<QString> bis; // "to"

    static Belegung fromJson(const JsonWert &json);
};

struct ArtikelDokument
{
    qint64 id = 0;
    QString kind = QStringLiteral("sonstiges");
    QString kindLabel; // "kind_label", else "kind"
    QString title;
    QString fileName;
    qint64 fileBytes = 0;
    bool showProjects = false;
    bool istPdf = false;

    static ArtikelDokument fromJson(const JsonWert &json);

    bool intern() const { return kind == u"intern"; }
};

struct Sperrzeit
{
    qint64 id = 0;
    qint64 quantity = 1;
    QString startDate;
    QString endDate;
    std::optional<QString> reason;

    static Sperrzeit fromJson(const JsonWert &json);
};

// A kit this article is built into.
struct VerbautIn
{
    qint64 id = 0;
    QString name;
    qint64 stueck = 0;

    static VerbautIn fromJson(const JsonWert &json);
};

struct Zubehoer
{
    qint64 id = 0; // the accessory link
    qint64 artikel = 0;
    QString name;
    qint64 menge = 1;
    std::optional<QString> sku;
    std::optional<qint64> bestand;

    static Zubehoer fromJson(const JsonWert &json);
};

// A part of a kit: an article or a free text.
struct SetTeil
{
    qint64 id = 0;
    qint64 quantity = 1;
    std::optional<qint64> childItemId; // none for a free-text part
    std::optional<QString> name;
    std::optional<QString> sku;
    std::optional<QString> freeText;
    bool isFixed = false; // built in for good

    static SetTeil fromJson(const JsonWert &json);
};

// One line of technical data.
struct TechnischeZeile
{
    qint64 id = 0;
    QString label;
    QString wert;

    static TechnischeZeile fromJson(const JsonWert &json);
};

// Everything the article page shows of one article, read in one answer; every write on an
// article answers with a fresh one.
struct ArtikelVoll
{
    Artikel artikel;
    TechnikRechte rechte;
    std::optional<Verfuegbarkeit> verfuegbarkeit;
    QList<Geraet> einzelgeraete;
    QList<SetTeil> setTeile;
    QList<Zubehoer> zubehoer;
    QList<VerbautIn> verbautIn;
    QList<Sperrzeit> sperrzeiten;
    QList<ArtikelDokument> dokumente;
    QList<TechnischeZeile> technischeDaten;
    QList<Belegung> belegt;
    QList<KatalogEintrag> setAuswahl;
    QList<KatalogEintrag> zubehoerAuswahl;
    QList<Pruefnachweis> pruefungen;
    QList<Pruefart> pruefarten;
    PruefStand pruefStand;
    Beschriftungen pruefErgebnisse;
    Beschriftungen dokumentArten;
    qint64 maxUploadBytes = 0; // 0: no limit known
    bool kiAuslesen = true;
    qint64 pruefMonate = 12;
    qint64 pruefFristTage = 30;
    std::optional<QString> von;
    std::optional<QString> bis;
    std::optional<QString> meldung;
    std::optional<NetzArtikel> netz;

    // Fails with the format error of the first record without a readable id.
    static ArtikelVoll fromJson(const JsonWert &json);

    ArtikelVoll mitRechten(const TechnikRechte &neu) const;

    bool istDienst() const;
    bool istSet() const;
    bool istEinzelgeraete() const;
    bool zusammengebaut() const;
    // Counted by its serial units.
    bool fuehrtGeraete() const;
    // True unless "is_active" is present and reads as false, as for Artikel: an answer that
    // lacks the key deactivates nothing.
    bool aktiv() const;
    bool zumietung() const;
    std::optional<QString> bild() const;
    qint64 verbaut() const;
    std::optional<qint64> mindestbestand() const;
    // The units with status "ok" when counted by units, else the stock count (0 when absent).
    qint64 bestandEinsatzbereit() const;
    // Below "min_stock"; never for a sub-hire article or a service.
    bool unterMindestbestand() const;
};

// The answer of the article detail of the catalogue.
struct ArtikelDetail
{
    Artikel artikel;
    Verfuegbarkeit verfuegbarkeit;
    QList<JsonObjekt> einzelgeraete;
    QList<JsonObjekt> setTeile;
    QList<JsonObjekt> sperrzeiten;
    QList<JsonObjekt> technischeDaten;
    std::optional<QString> von;
    std::optional<QString> bis;

    static ArtikelDetail fromJson(const JsonWert &json);
};

} // namespace quorvel::material
