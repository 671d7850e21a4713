#pragma once

// The demo firm's catalogue as the demo server keeps it for a run: articles, services and the
// category tree, which the category routes change. demo_material.cpp builds it and serves the
// lists; the category tree, the day figures of availability and the full article have files of
// their own.

#include "demo_projekte.h"
#include "support/fakeserver.h"

#include "core/json/jsonwert.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::test {

struct KatalogKategorie
{
    qint64 id;
    QString name;
    std::optional<qint64> eltern;
    qint64 sortierung = 0;
    QString webSlug = {};
    QString webLabel = {};
    QString netz = {}; // the network release of its articles; empty: none set
};

struct KatalogDaten
{
    QList<JsonObjekt> artikel;
    QList<JsonObjekt> dienste;
    std::vector<KatalogKategorie> kategorien;
    qint64 naechsteKategorie = 1000;
    qint64 naechsterArtikel = 9001;      // of articles made by the quick creation
    std::map<QString, qint64> angelegt; // idempotency key → the article made with it

    const KatalogKategorie *kategorie(qint64 id) const;
    QString kategorieName(qint64 id) const;
    // A category and all below it.
    bool inKategorie(qint64 artikelKategorie, qint64 gesucht) const;
};

// The tree of the demo firm, before anyone changes it.
std::vector<KatalogKategorie> katalogStartKategorien();

FakeServer::Antwort katalogAntwort(const JsonWert &wert);

// The demo catalogue's articles as the list sends them (raw records), as they are at the start
// of a run, the same on every call.
const QList<JsonObjekt> &demoKatalogArtikel();

// The record of an article or a service in the catalogue of the running demo server, also one
// created during the run; none for an unknown id.
std::optional<JsonObjekt> demoKatalogEintrag(qint64 id);
// The catalogue of the running demo server, which the writes of the article form change; none
// outside a run.
std::shared_ptr<KatalogDaten> demoLaufenderKatalog();
// The id of the catalogue's article with exactly this name, 0 when there is none.
qint64 demoKatalogId(const QString &name);

// A project's booking of an article: how many pieces, whether firmly (not an offer or option),
// over its reservation.
struct KatalogProjektBuchung
{
    DemoProjektKopf projekt;
    qint64 menge;
    bool fest;
    QDate von;
    QDate bis;
};
// The projects that book an article on a day of the period, as its day figures count them.
QList<KatalogProjektBuchung> katalogBuchungen(const JsonObjekt &roh, const QDate &von, const QDate &bis);

// What an article has free in a period (the least of its days; none for an unlimited article).
std::optional<qint64> katalogFrei(const JsonObjekt &roh, const QString &von, const QString &bis);
// An article's figures for a period as "/verfuegbarkeit" sends them: stock, free pieces and
// the days.
JsonWert demoKatalogVerfuegbarkeit(const JsonObjekt &roh, const QString &von, const QString &bis);

// "/kategorien", the tree's administration and its writes.
void katalogKategorienRouten(FakeServer &server, const std::shared_ptr<KatalogDaten> &katalog);
// "/verfuegbarkeit".
void katalogVerfuegbarkeitRouten(FakeServer &server, const std::shared_ptr<KatalogDaten> &katalog);

} // namespace quorvel::test
