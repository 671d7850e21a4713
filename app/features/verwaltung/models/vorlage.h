#pragma once

#include "verwaltung_werte.h"

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One mail template: subject and text that the send dialogs of documents offer ready-filled.
struct Vorlage
{
    std::optional<qint64> id; // none for a template not saved yet
    QString name;
    std::optional<QString> docType; // none (also for ""): every document type
    QString subject;
    QString body;
    bool isDefault = false;
    qint64 sortOrder = 0;

    // Never throws: a missing value takes its default.
    static Vorlage fromJson(const JsonObjekt &json);

    friend bool operator==(const Vorlage &, const Vorlage &) = default;
};

// The choices of the template pages, read from the top level of the list and form answers.
struct VorlagenAuswahl
{
    TextPaare arten;             // document type → label
    QStringList zumietarten;     // the types that take the sub-hire placeholders
    TextPaare platzhalter;       // placeholder → description
    TextPaare platzhalterZumiete;

    static VorlagenAuswahl fromJson(const JsonObjekt &json);

    // The placeholders of a document type: the sub-hire ones for a type in `zumietarten`, the
    // ordinary ones otherwise (also for none).
    const TextPaare &platzhalterFuer(const std::optional<QString> &art) const;
    // The label of a type, or the type itself when `arten` has none.
    QString artLabel(const QString &art) const;
};

struct VorlagenListe
{
    QList<Vorlage> vorlagen; // an entry that is no object reads as a template with defaults
    VorlagenAuswahl auswahl;

    static VorlagenListe fromJson(const JsonObjekt &json);
};

struct VorlageFormDaten
{
    Vorlage vorlage;
    VorlagenAuswahl auswahl;

    static VorlageFormDaten fromJson(const JsonObjekt &json);
};

// The values of the template form as the server receives them.
struct VorlageFelder
{
    QString name;
    QString docType; // "": every document type
    QString subject;
    QString body;
    bool isDefault = false;
    QString sortOrder; // as typed

    static VorlageFelder aus(const Vorlage &vorlage);

    // "name", "doc_type", "subject", "body", "is_default" ("1" only when set), "sort_order".
    JsonObjekt nutzlast() const;
    bool gleichWie(const VorlageFelder &andere) const { return *this == andere; }

    friend bool operator==(const VorlageFelder &, const VorlageFelder &) = default;
};

} // namespace quorvel
