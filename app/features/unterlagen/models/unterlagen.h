#pragma once

#include "core/json/jsonwert.h"
#include "features/kosten/models/kosten.h"

#include <QList>
#include <QString>

#include <optional>

// The documents and photos of a project as the server keeps them.
namespace quorvel::unterlagen {

// One kind of document to choose from: its value and its text.
struct Art
{
    QString wert;
    QString text;
};

// One stored document.
struct Unterlage
{
    qint64 id = 0;
    QString kind = QStringLiteral("sonstiges");
    QString title;
    std::optional<QString> note;
    QString fileName;
    QString groesse; // the server's display of the size
    bool crewVisible = false;

    // Throws a FormatFehler when "id" is missing.
    static Unterlage fromJson(const JsonObjekt &json);
};

// One stored photo.
struct Foto
{
    qint64 id = 0;
    QString fileName;
    QString groesse;
    qint64 width = 0;
    qint64 height = 0;
    std::optional<QString> origFormat;
    bool hatVorschau = false;
    std::optional<QString> convertNote;
    std::optional<QString> takenAt;
    std::optional<QString> createdAt;
    std::optional<QString> uploaderName;
    std::optional<QString> crewName; // trimmed
    std::optional<QString> note;
    bool abgeholt = false;
    bool rightsOk = false;
    std::optional<QString> rightsAt;

    // The uploader, else the crew member who sent it, else "unbekannt".
    QString wer() const;

    // Throws a FormatFehler when "id" is missing.
    static Foto fromJson(const JsonObjekt &json);
};

// The documents and photos of one project, as every call answers them.
struct UnterlagenStand
{
    bool darfBearbeiten = false;
    QString maxUpload;
    QList<Art> arten;
    QList<Unterlage> unterlagen;
    QList<Foto> fotos;
    QString fotoHinweis;
    std::optional<QString> uploadLink;
    QList<kosten::Meldung> meldungen;

    // The whole answer; one document or photo without an id fails it.
    static UnterlagenStand fromJson(const JsonWert &json);
};

} // namespace quorvel::unterlagen
