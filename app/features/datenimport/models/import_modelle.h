#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvel {

// Codes and their labels in the order the server sent them (targets, modes); the page offers
// them in that order.
using ImportTextMap = QList<std::pair<QString, QString>>;

// Which column feeds which field: field key to column index (counted from 0), or none for a
// field that takes no column. Keeps the order in which the keys came, and a changed key its
// place.
class ImportZuordnung
{
public:
    using Eintrag = std::pair<QString, std::optional<qint64>>;

    ImportZuordnung() = default;
    ImportZuordnung(std::initializer_list<Eintrag> eintraege);

    // Every member of an object, its value read with parse::asInt.
    static ImportZuordnung fromJson(const JsonWert &json);
    // The object of the check and the run: every key with its index as a number, or null.
    JsonWert alsJson() const;

    // The column of a field; none also for a key that is not there.
    std::optional<qint64> spalte(const QString &feld) const;
    bool enthaelt(const QString &feld) const;
    void setze(const QString &feld, std::optional<qint64> spalte);
    const QList<Eintrag> &eintraege() const { return m_eintraege; }
    bool isEmpty() const { return m_eintraege.isEmpty(); }

    friend bool operator==(const ImportZuordnung &a, const ImportZuordnung &b) = default;

private:
    QList<Eintrag> m_eintraege;
};

// One past run. Reading fails (FormatFehler) without a numeric "id", and with it the whole
// answer that holds the run.
struct ImportLauf
{
    qint64 id = 0;
    QString ziel;
    QString zielLabel; // "ziel_label", else "ziel"
    QString quelle;
    QString name;
    qint64 angelegt = 0;
    qint64 geaendert = 0;
    QString createdAt;
    std::optional<QString> undoneAt; // absent while the run stands
    bool zuruecknehmbar = false;
    qint64 bilderOffen = 0;
    std::optional<QString> benutzer;
    std::optional<QString> undoNote;

    static ImportLauf fromJson(const JsonWert &json);
};

// The answer of the start call: the targets, the modes and the past runs.
struct ImportStart
{
    ImportTextMap ziele;
    ImportTextMap modi;
    QList<ImportLauf> laeufe;

    static ImportStart fromJson(const JsonWert &json);
};

// One field of a target.
struct ImportFeld
{
    QString feld; // the key of the mapping
    QString label;
    QString gruppe;
    bool pflicht = false;
    std::optional<QString> hilfe;

    static ImportFeld fromJson(const JsonWert &json);
};

// An uploaded file or a fetch from Rentman that waits for its mapping.
struct ImportUebersicht
{
    QString kennung; // goes unchanged into the paths of the calls that follow
    QString ziel;
    QString zielLabel;
    QString quelle;
    QString name;
    QStringList kopf; // column headers of the current sheet, in column order
    qint64 zeilen = 0;
    QStringList blaetter;
    qint64 blatt = 0;
    bool fest = false; // the source fixes the mapping: nothing to choose
    ImportZuordnung zuordnung;
    QList<ImportFeld> felder;
    QList<QStringList> beispiel; // example rows of cell texts
    ImportTextMap modi;
    QStringList hinweise;

    static ImportUebersicht fromJson(const JsonWert &json);

    // The first example of a column that is not blank, untrimmed; empty without a column or
    // when no row has one.
    QString beispielWert(std::optional<qint64> spalte) const;
};

// One row of a check or a run.
struct ImportZeile
{
    qint64 zeile = 0;
    QString aktion; // "neu", "geaendert", "gleich", "uebersprungen", "fehler" or another code
    QString titel;
    QStringList details;
    QStringList hinweise;

    static ImportZeile fromJson(const JsonWert &json);
};

// The answer of a check and of a run.
struct ImportErgebnis
{
    bool ok = false; // false: it failed as a whole
    std::optional<QString> meldung;
    qint64 angelegt = 0;
    qint64 geaendert = 0;
    qint64 gleich = 0;
    qint64 uebersprungen = 0;
    qint64 fehlerGesamt = 0;
    QStringList kategorienNeu; // each name once, at its first place
    QList<ImportZeile> zeilen; // can be fewer than all rows
    qint64 zeilenGesamt = 0;
    std::optional<qint64> lauf; // the run an execution created
    qint64 bilder = 0;

    static ImportErgebnis fromJson(const JsonWert &json);

    // There is something to import: it went through and creates or changes at least one entry.
    bool lohnt() const { return ok && angelegt + geaendert > 0; }
};

// The answer of an undo. Reading fails like the start answer for a run without a numeric "id".
struct ImportRuecknahme
{
    QString meldung;
    QStringList geblieben; // entries left in place because they were used or changed since
    QList<ImportLauf> laeufe;

    static ImportRuecknahme fromJson(const JsonWert &json);
};

// The answer of one portion of image loading.
struct BilderPortion
{
    qint64 geladen = 0;
    qint64 offen = 0;
    qint64 gesamt = 0;
    QStringList fehler;
    std::optional<QString> meldung;

    static BilderPortion fromJson(const JsonWert &json);
};

} // namespace quorvel
