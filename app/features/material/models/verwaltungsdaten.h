#pragma once

#include "artikelvoll.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::material {

// The answer of the equipment overview: only the rights on articles.
struct TechnikStand
{
    TechnikRechte rechte;

    static TechnikStand fromJson(const JsonWert &json);
    static TechnikStand mitRechten(const TechnikRechte &rechte) { return {rechte}; }
};

struct Lieferant
{
    qint64 id = 0;
    QString name;
};

// The choices of the article form.
struct FormularOptionen
{
    QList<Kategorie> kategorien;
    QStringList hersteller;
    QList<Lieferant> lieferanten;
    double mwstStandard = 19;
    double faktor3Tage = 1; // the firm's rental scale at three days
    qint64 ampelGelbTage = 5;
    qint64 maxUploadBytes = 0;

    static FormularOptionen fromJson(const JsonWert &json);
};

// One category with what its administration shows.
struct KategorieZeile
{
    Kategorie kategorie;
    qint64 itemCount = 0;
    qint64 sortOrder = 0;
    std::optional<QString> webSlug;
    std::optional<QString> webLabel;
    std::optional<QString> netzFreigabe;

    static KategorieZeile fromJson(const JsonWert &json);
};

// The category tree for administration.
struct KategorienVerwaltung
{
    QList<KategorieZeile> kategorien;
    Beschriftungen netzWahlen; // no default: empty when the server sends none
    bool netzDarf = false;

    static KategorienVerwaltung fromJson(const JsonWert &json);
};

} // namespace quorvel::material
