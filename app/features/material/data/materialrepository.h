#pragma once

#include "features/material/models/artikel.h"
#include "features/material/models/artikelvoll.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {
class ApiClient;
}

namespace quorvel::material {

// What a list of articles is asked for. Every value is sent only when given (a text only when
// not empty; the search text unchanged, not trimmed); page and page size always.
//
// g++ 12 miscompiles aggregates made inside a co_await operand: inside a coroutine, name the
// request in a statement of its own before awaiting the list.
struct ListenAnfrage
{
    QString suche = {};
    std::optional<qint64> kategorie = {};
    std::optional<QString> art = {};
    std::optional<QString> von = {};
    std::optional<QString> bis = {};
    std::optional<QString> hinweis = {}; // "knapp", "pruefung"
    bool kistenZuerst = false; // only `liste` sends it
    bool ohneTeile = false;    // only `liste` sends it
    qint64 seite = 1;
    qint64 anzahl = 50; // `listeImNetz` always asks for 50
};

// The read side of the catalogue: pages of articles, the goods for sale, the categories and the
// availability of articles over a period. It holds the client and nothing else; failures are
// the client's ApiException, handed on unchanged. Answers of the wrong shape read as empty.
class MaterialRepository
{
public:
    static constexpr int verkaufSeiten = 30;
    static constexpr int verkaufAnzahl = 100;

    explicit MaterialRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<ArtikelSeite> liste(ListenAnfrage anfrage);
    // Deactivated articles as well.
    QCoro::Task<ArtikelSeite> listeMitStillgelegten(ListenAnfrage anfrage);
    // Only the articles released to the partner network, 50 a page.
    QCoro::Task<ArtikelSeite> listeImNetz(ListenAnfrage anfrage, bool stillgelegte = false);
    // The goods for sale, read page by page (100 a page, at most 30 pages); one failing page
    // fails the scan.
    QCoro::Task<VerkaufswareListe> verkaufsware(std::optional<qint64> kategorie, QString suche,
                                                std::optional<QString> hinweis = std::nullopt,
                                                bool stillgelegte = false);
    // Fails when "item" holds no article with a readable id.
    QCoro::Task<ArtikelDetail> detail(qint64 id);
    // "/kategorien", on a server without it (404) "/kategorien/verwaltung".
    QCoro::Task<QList<Kategorie>> kategorien();
    // Without ids nothing is asked.
    QCoro::Task<QMap<qint64, Verfuegbarkeit>> verfuegbarkeit(QList<qint64> ids, QString von, QString bis);

    // The availability answer: "artikel" maps ids (as text) to objects; other entries are skipped.
    static QMap<qint64, Verfuegbarkeit> lies(const JsonWert &antwort);

private:
    QCoro::Task<ArtikelSeite> frage(ListenAnfrage anfrage, bool inaktiv, bool netz, bool mitKisten);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel::material
