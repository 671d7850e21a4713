#pragma once

#include "features/material/models/artikel.h"
#include "features/material/models/artikelvoll.h"
#include "features/material/models/verwaltungsdaten.h"

#include "core/json/jsonwert.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel {
class ApiClient;
}

namespace quorvel::material {

// The server's own field names around an article's technical data, sent and read exactly as it
// spells them: the body that saves the data lines holds them under this field ...
inline const QString technikZeilenFeld = QStringLiteral("spec");
// ... and the answer of a data-sheet reading lists the lines it read under this one.
inline const QString gelesenFeld = QStringLiteral("specs");

// The data lines a data-sheet reading found, each with "label" and "value"; none when the
// answer holds no readable list.
QList<JsonObjekt> gelesenerDaten(const JsonObjekt &lesung);

// The form's values as texts, in their order; "kind" decides where a new article goes.
using Nutzlast = QList<std::pair<QString, QString>>;

// What a deletion did: deleted, or deactivated instead because the article is in use.
struct LoeschErgebnis
{
    bool geloescht = false;
    bool stillgelegt = false;
    QString meldung;
};

// One inspection to record; the ids and the page travel as texts.
struct PruefungsEintrag
{
    QString ergebnis;
    QString geprueftAm;
    std::optional<qint64> unitId = {};
    std::optional<QString> datei = {}; // the proof file's local path
    QString naechstePruefung = {};
    QString notiz = {};
    std::optional<qint64> pruefartId = {};
    QString pruefer = {};
    QString prueflingNr = {};
    QString seite = {};
};

// Every call of the article administration: the full article, the form's choices, the category
// tree, the services, the rights on articles, the downloads, and every write. Almost every write
// on one article answers with the full article, whose "meldung" the caller shows before it makes
// the catalogue read again. Values in write bodies travel as texts. It holds the client and
// nothing else; failures are the client's ApiException, handed on unchanged.
class TechnikRepository
{
public:
    static constexpr std::chrono::milliseconds auslesenWartezeit{120000};

    explicit TechnikRepository(std::shared_ptr<ApiClient> client);

    // ---- Reads
    QCoro::Task<ArtikelVoll> detail(qint64 id, std::optional<QString> von = std::nullopt,
                                    std::optional<QString> bis = std::nullopt);
    QCoro::Task<FormularOptionen> formular(std::optional<qint64> lieferant = std::nullopt);
    QCoro::Task<KategorienVerwaltung> kategorien();
    // "seite" only beyond the first page.
    QCoro::Task<DienstleistungSeite> dienstleistungen(qint64 seite, bool stillgelegte, QString suche);
    QCoro::Task<TechnikStand> stand();
    QCoro::Task<QByteArray> angebot(qint64 id);
    QCoro::Task<QByteArray> bild(qint64 id, bool klein);
    QCoro::Task<QByteArray> dokument(qint64 id, qint64 dokumentId);
    QCoro::Task<QByteArray> pruefNachweis(qint64 id, qint64 pruefungId);

    // ---- Writes with answers of their own
    QCoro::Task<LoeschErgebnis> loeschen(qint64 id);
    // Creates (without `id`: a service under "/dienstleistungen/neu", anything else under
    // "/technik/neu") or edits an article: the files and the payload as a multipart upload.
    QCoro::Task<ArtikelVoll> speichern(std::optional<QString> angebotDatei, std::optional<QString> bildDatei,
                                       Nutzlast nutzlast, std::optional<qint64> id = std::nullopt,
                                       QString schluessel = {});
    // The server's message, "" when it sends none. The sort order travels as typed: the server
    // judges it.
    QCoro::Task<QString> kategorieSpeichern(std::optional<qint64> elternId, std::optional<qint64> kategorieId,
                                            QString name, std::optional<QString> netzFreigabe, QString sortOrder,
                                            QString webSlug, QString webLabel);
    QCoro::Task<QString> kategorieLoeschen(qint64 kategorieId);
    QCoro::Task<JsonObjekt> schnellAnlegen(JsonObjekt daten, QString schluessel);
    // Reads a data sheet: the answer comes after up to 120 s.
    QCoro::Task<JsonObjekt> auslesen(qint64 id, qint64 dokumentId);
    QCoro::Task<ArtikelVoll> dokumentHochladen(qint64 id, QString art, QString datei, bool zeigen, QString titel);
    QCoro::Task<ArtikelVoll> pruefungEintragen(qint64 id, PruefungsEintrag eintrag);

    // ---- Changes of one article, each answering with the full article
    QCoro::Task<ArtikelVoll> bildLoeschen(qint64 id);
    QCoro::Task<ArtikelVoll> technikSpeichern(qint64 id, QList<TechnischeZeile> zeilen);
    QCoro::Task<ArtikelVoll> dokumentEntfernen(qint64 id, qint64 dokumentId);
    QCoro::Task<ArtikelVoll> dokumentSicht(qint64 id, qint64 dokumentId);
    QCoro::Task<ArtikelVoll> geraeteHinzufuegen(qint64 id, QString seriennummern);
    QCoro::Task<ArtikelVoll> geraetEntfernen(qint64 id, qint64 geraetId);
    QCoro::Task<ArtikelVoll> geraetSetzen(qint64 id, qint64 geraetId, QString notiz, QString status,
                                          bool geprueft = false,
                                          std::optional<QString> naechstePruefung = std::nullopt);
    // Without an article the part is a free text.
    QCoro::Task<ArtikelVoll> bestandteilHinzufuegen(qint64 id, std::optional<qint64> teilArtikelId, QString freitext,
                                                    qint64 menge);
    QCoro::Task<ArtikelVoll> bestandteilEntfernen(qint64 id, qint64 teilId);
    QCoro::Task<ArtikelVoll> bestandteilFest(qint64 id, qint64 teilId, bool fest);
    QCoro::Task<ArtikelVoll> zubehoerHinzufuegen(qint64 id, qint64 zubehoerArtikelId, qint64 menge);
    QCoro::Task<ArtikelVoll> zubehoerEntfernen(qint64 id, qint64 zubehoerId);
    QCoro::Task<ArtikelVoll> sperren(qint64 id, QString von, QString bis, qint64 menge, QString grund);
    QCoro::Task<ArtikelVoll> sperreEntfernen(qint64 id, qint64 sperreId);
    QCoro::Task<ArtikelVoll> pruefungEntfernen(qint64 id, qint64 pruefungId);

private:
    // POST of an optional body under the article's path, read as the full article.
    // `neu`: the write adds something (a unit, a part, a blocked period), sent under an
    // idempotency key (einmalig::postEinmal).
    QCoro::Task<ArtikelVoll> voll(QString pfad, JsonWert daten = {}, bool neu = false);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel::material
