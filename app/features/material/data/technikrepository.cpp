/*
 * Turns each call of the article administration into one HTTP request through the shared client
 * and reads the answer into a model, a short result, a message or raw bytes. The path helpers
 * build the addresses, and optional values are either left out of the request or sent as empty
 * text, which differs from field to field. Most small changes of one article end in `voll`, which
 * posts the body and reads the full article back. Writes that add something go through the
 * `einmalig` helpers or carry a key from the caller, so that a repeated send need not add it
 * twice. No state is kept between calls, so they need no particular order.
 */
#include "technikrepository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel::material {

// Takes the object that `auslesen` hands back unread and picks the list under `gelesenFeld` out of
// it; the other fields of the answer stay with the caller.
QList<JsonObjekt> gelesenerDaten(const JsonObjekt &lesung)
{
    return parse::asMapList(lesung[gelesenFeld]);
}

namespace {

// `rest` must bring its own leading slash, because nothing is inserted after the id: id 7 with
// "/voll" gives "/material/7/voll", and without a rest the path ends at the number.
QString artikelPfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/material/") + QString::number(id) + rest;
}

// Builds the part that follows an article's path, with the leading slash `artikelPfad` expects:
// "dokument", 3 and "/weg" give "/dokument/3/weg", so for article 7 the whole is
// "/material/7/dokument/3/weg". The texts are read as Latin-1, so keep them to plain ASCII
// literals.
QString teilPfad(const char *teil, qint64 teilId, const char *rest = "")
{
    return QLatin1Char('/') + QLatin1String(teil) + QLatin1Char('/') + QString::number(teilId) + QLatin1String(rest);
}

// A missing id becomes "", so its field is still sent, only empty. An id of 0 is a value and
// becomes "0".
QString alsText(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}

// Reads just the message out of an answer whose other content the caller does not need; an answer
// without one gives "" and no error.
QString meldungVon(const JsonWert &antwort)
{
    return parse::asText(parse::asMap(antwort)["meldung"]).value_or(QString());
}

} // namespace

TechnikRepository::TechnikRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<ArtikelVoll> TechnikRepository::detail(qint64 id, std::optional<QString> von, std::optional<QString> bis)
{
    // Each bound is added on its own, so a period may be open at either end. A bound that is set
    // but empty is still sent; only an unset one is left out.
    ApiClient::Werte query;
    if (von)
        query.append({QStringLiteral("von"), *von});
    if (bis)
        query.append({QStringLiteral("bis"), *bis});
    const JsonWert antwort = co_await m_client->get(artikelPfad(id, QStringLiteral("/voll")), query);
    co_return ArtikelVoll::fromJson(parse::asMap(antwort));
}

QCoro::Task<FormularOptionen> TechnikRepository::formular(std::optional<qint64> lieferant)
{
    ApiClient::Werte query;
    if (lieferant)
        query.append({QStringLiteral("lieferant"), QString::number(*lieferant)});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/technik/formular"), query);
    co_return FormularOptionen::fromJson(parse::asMap(antwort));
}

QCoro::Task<KategorienVerwaltung> TechnikRepository::kategorien()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/kategorien/verwaltung"));
    co_return KategorienVerwaltung::fromJson(parse::asMap(antwort));
}

QCoro::Task<DienstleistungSeite> TechnikRepository::dienstleistungen(qint64 seite, bool stillgelegte, QString suche)
{
    // Only values that differ from the plain first page enter the query: page 3 with the search
    // "ton" sends q=ton and seite=3, while page 1, 0 or a negative one sends no "seite" at all.
    ApiClient::Werte query;
    if (!suche.isEmpty())
        query.append({QStringLiteral("q"), suche});
    if (stillgelegte)
        query.append({QStringLiteral("inaktiv"), QStringLiteral("1")});
    if (seite > 1)
        query.append({QStringLiteral("seite"), QString::number(seite)});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/dienstleistungen"), query);
    co_return DienstleistungSeite::fromJson(parse::asMap(antwort));
}

QCoro::Task<TechnikStand> TechnikRepository::stand()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/technik/stand"));
    co_return TechnikStand::fromJson(parse::asMap(antwort));
}

// The downloads use `getBytes` and hand the body on as it came, without the JSON reading the other
// calls do.
QCoro::Task<QByteArray> TechnikRepository::angebot(qint64 id)
{
    QByteArray daten = co_await m_client->getBytes(artikelPfad(id, QStringLiteral("/angebot")));
    co_return daten;
}

QCoro::Task<QByteArray> TechnikRepository::bild(qint64 id, bool klein)
{
    QByteArray daten =
        co_await m_client->getBytes(artikelPfad(id, klein ? QStringLiteral("/bild/klein") : QStringLiteral("/bild/gross")));
    co_return daten;
}

QCoro::Task<QByteArray> TechnikRepository::dokument(qint64 id, qint64 dokumentId)
{
    QByteArray daten = co_await m_client->getBytes(artikelPfad(id, teilPfad("dokument", dokumentId)));
    co_return daten;
}

QCoro::Task<QByteArray> TechnikRepository::pruefNachweis(qint64 id, qint64 pruefungId)
{
    // For article 7 and inspection 4 this asks for "/material/7/pruefung/4/nachweis".
    QByteArray daten = co_await m_client->getBytes(artikelPfad(id, teilPfad("pruefung", pruefungId, "/nachweis")));
    co_return daten;
}

QCoro::Task<LoeschErgebnis> TechnikRepository::loeschen(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(artikelPfad(id, QStringLiteral("/loeschen")));
    const JsonObjekt m = parse::asMap(antwort);
    // The values are assigned by position, so their order must match the fields of
    // `LoeschErgebnis`. The first two are both bool, and swapping them would still compile.
    const LoeschErgebnis ergebnis{parse::asBool(m["geloescht"]), parse::asBool(m["stillgelegt"]), meldungVon(antwort)};
    co_return ergebnis;
}

QCoro::Task<ArtikelVoll> TechnikRepository::speichern(std::optional<QString> angebotDatei,
                                                      std::optional<QString> bildDatei, Nutzlast nutzlast,
                                                      std::optional<qint64> id, QString schluessel)
{
    QString pfad;
    // With an id the path is fixed and "kind" plays no part in choosing it; the payload, including
    // any "kind", is still sent in full.
    if (id) {
        pfad = artikelPfad(*id, QStringLiteral("/bearbeiten"));
    } else {
        bool dienst = false;
        // The loop runs to the end, so if "kind" occurs twice the last one decides: "service"
        // followed by "bulk" goes to "/technik/neu". Without any "kind" the article goes there as
        // well.
        for (const auto &[name, wert] : nutzlast) {
            if (name == u"kind")
                dienst = wert == u"service";
        }
        pfad = dienst ? QStringLiteral("/dienstleistungen/neu") : QStringLiteral("/technik/neu");
    }
    // A file is listed only when a path was given, so saving without a new picture sends no
    // "image" part rather than an empty one.
    ApiClient::Dateien dateien;
    if (bildDatei)
        dateien.append({QStringLiteral("image"), *bildDatei});
    if (angebotDatei)
        dateien.append({QStringLiteral("offer_file"), *angebotDatei});
    // Copies the pairs into the client's own list type one by one, which keeps the order of the
    // form and any repeated names.
    ApiClient::Werte felder;
    for (const auto &[name, wert] : nutzlast)
        felder.append({name, wert});
    // The key comes from the caller here, unlike in `dokumentHochladen`, where `einmalig` is
    // called without one. It is the fifth argument, hence the empty one before it.
    const JsonWert antwort = co_await m_client->hochladen(pfad, dateien, felder, {}, schluessel);
    co_return ArtikelVoll::fromJson(parse::asMap(antwort));
}

QCoro::Task<QString> TechnikRepository::kategorieSpeichern(std::optional<qint64> elternId,
                                                           std::optional<qint64> kategorieId, QString name,
                                                           std::optional<QString> netzFreigabe, QString sortOrder,
                                                           QString webSlug, QString webLabel)
{
    const QString pfad = kategorieId ? QStringLiteral("/kategorien/") + QString::number(*kategorieId)
                                     : QStringLiteral("/kategorien/neu");
    // These five fields go out on every save, edits included, so a caller changing one of them
    // must pass the present values of the others. Without a parent, "parent_id" is sent as "".
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("name"), name},
                                         {QStringLiteral("parent_id"), alsText(elternId)},
                                         {QStringLiteral("sort_order"), sortOrder},
                                         {QStringLiteral("web_slug"), webSlug},
                                         {QStringLiteral("web_label"), webLabel}});
    // Unset means the field is absent from the body, which is not the same as sending it with an
    // empty text.
    if (netzFreigabe)
        koerper.setze(QStringLiteral("netz_freigabe"), *netzFreigabe);
    // Declared before the branch because both ways fill it. Only creating uses `postEinmal`, since
    // a repeated creation could add a second category, while a repeated edit writes the same
    // values to the same id.
    JsonWert antwort;
    if (kategorieId)
        antwort = co_await m_client->post(pfad, koerper);
    else
        antwort = co_await einmalig::postEinmal(m_client, pfad, koerper);
    co_return meldungVon(antwort);
}

QCoro::Task<QString> TechnikRepository::kategorieLoeschen(qint64 kategorieId)
{
    const QString pfad = QStringLiteral("/kategorien/") + QString::number(kategorieId) + QStringLiteral("/loeschen");
    const JsonWert antwort = co_await m_client->post(pfad);
    co_return meldungVon(antwort);
}

// The body is whatever object the caller built, sent without checks here, and the answer is
// returned as a plain map for the caller to read.
QCoro::Task<JsonObjekt> TechnikRepository::schnellAnlegen(JsonObjekt daten, QString schluessel)
{
    const JsonWert koerper(std::move(daten));
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/technik/schnell"), koerper, schluessel);
    co_return parse::asMap(antwort);
}

QCoro::Task<JsonObjekt> TechnikRepository::auslesen(qint64 id, qint64 dokumentId)
{
    const QString pfad = artikelPfad(id, teilPfad("dokument", dokumentId, "/lesen"));
    // The null body and the empty key only hold their places so that the longer waiting time
    // reaches the fourth parameter. It is 120000 ms, so 120 s; without it the client's usual limit
    // would apply to this slow answer.
    const JsonWert antwort = co_await m_client->post(pfad, JsonWert(), QString(), auslesenWartezeit);
    co_return parse::asMap(antwort);
}

QCoro::Task<ArtikelVoll> TechnikRepository::dokumentHochladen(qint64 id, QString art, QString datei, bool zeigen,
                                                              QString titel)
{
    const ApiClient::Dateien dateien{{QStringLiteral("datei"), datei}};
    ApiClient::Werte felder{{QStringLiteral("kind"), art}, {QStringLiteral("title"), titel}};
    // "show_projects" is sent as "1" or not at all; there is no "0" as in `bestandteilFest`.
    if (zeigen)
        felder.append({QStringLiteral("show_projects"), QStringLiteral("1")});
    const JsonWert antwort =
        co_await einmalig::hochladenEinmal(m_client, artikelPfad(id, QStringLiteral("/dokument")), dateien, felder);
    co_return ArtikelVoll::fromJson(parse::asMap(antwort));
}

QCoro::Task<ArtikelVoll> TechnikRepository::pruefungEintragen(qint64 id, PruefungsEintrag e)
{
    // All nine text fields are sent even when unset: an inspection without a unit carries
    // "unit_id" as "". Only the proof file is left out when there is none.
    const ApiClient::Werte felder{{QStringLiteral("pruefart_id"), alsText(e.pruefartId)},
                                  {QStringLiteral("geprueft_am"), e.geprueftAm},
                                  {QStringLiteral("unit_id"), alsText(e.unitId)},
                                  {QStringLiteral("pruefling_nr"), e.prueflingNr},
                                  {QStringLiteral("ergebnis"), e.ergebnis},
                                  {QStringLiteral("pruefer"), e.pruefer},
                                  {QStringLiteral("naechste_pruefung"), e.naechstePruefung},
                                  {QStringLiteral("seite"), e.seite},
                                  {QStringLiteral("notiz"), e.notiz}};
    ApiClient::Dateien dateien;
    if (e.datei)
        dateien.append({QStringLiteral("datei"), *e.datei});
    const JsonWert antwort =
        co_await einmalig::hochladenEinmal(m_client, artikelPfad(id, QStringLiteral("/pruefung")), dateien, felder);
    co_return ArtikelVoll::fromJson(parse::asMap(antwort));
}

// Path and body are taken by value because this is a coroutine: its callers pass temporaries and
// return the task without awaiting it, so references would point to destroyed objects once the
// request is suspended.
QCoro::Task<ArtikelVoll> TechnikRepository::voll(QString pfad, JsonWert daten, bool neu)
{
    JsonWert antwort;
    if (neu)
        antwort = co_await einmalig::postEinmal(m_client, pfad, daten);
    else
        antwort = co_await m_client->post(pfad, daten);
    co_return ArtikelVoll::fromJson(parse::asMap(antwort));
}

// A call without a body relies on the defaults of `voll`: a null value is posted, and without an
// idempotency key, as nothing is added.
QCoro::Task<ArtikelVoll> TechnikRepository::bildLoeschen(qint64 id)
{
    return voll(artikelPfad(id, QStringLiteral("/bild-loeschen")));
}

// Turns the rows into three lists that belong together by index. Rows (4, "Gewicht", "12 kg") and
// (9, "Farbe", "rot") become id ["4", "9"], label ["Gewicht", "Farbe"] and value ["12 kg", "rot"].
// All three must keep the same length and order, or a value lands under the wrong label. No rows
// give three empty lists.
QCoro::Task<ArtikelVoll> TechnikRepository::technikSpeichern(qint64 id, QList<TechnischeZeile> zeilen)
{
    JsonListe ids;
    JsonListe labels;
    JsonListe werte;
    for (const TechnischeZeile &z : zeilen)
        ids.append(QString::number(z.id));
    for (const TechnischeZeile &z : zeilen)
        labels.append(z.label);
    for (const TechnischeZeile &z : zeilen)
        werte.append(z.wert);
    const JsonWert datenZeilen = JsonWert::objekt({{QStringLiteral("id"), ids},
                                                   {QStringLiteral("label"), labels},
                                                   {QStringLiteral("value"), werte}});
    return voll(artikelPfad(id, QStringLiteral("/technik")), JsonWert::objekt({{technikZeilenFeld, datenZeilen}}));
}

QCoro::Task<ArtikelVoll> TechnikRepository::dokumentEntfernen(qint64 id, qint64 dokumentId)
{
    return voll(artikelPfad(id, teilPfad("dokument", dokumentId, "/weg")));
}

// No wanted state is sent, unlike in `bestandteilFest`; the returned article is where the caller
// finds the outcome.
QCoro::Task<ArtikelVoll> TechnikRepository::dokumentSicht(qint64 id, qint64 dokumentId)
{
    return voll(artikelPfad(id, teilPfad("dokument", dokumentId, "/sicht")));
}

// The serial numbers travel as one text, exactly as given; nothing is split or counted here. The
// final true marks the write as adding something.
QCoro::Task<ArtikelVoll> TechnikRepository::geraeteHinzufuegen(qint64 id, QString seriennummern)
{
    return voll(artikelPfad(id, QStringLiteral("/geraet")), JsonWert::objekt({{QStringLiteral("serial"), seriennummern}}),
                true);
}

QCoro::Task<ArtikelVoll> TechnikRepository::geraetEntfernen(qint64 id, qint64 geraetId)
{
    return voll(artikelPfad(id, teilPfad("geraet", geraetId, "/weg")));
}

QCoro::Task<ArtikelVoll> TechnikRepository::geraetSetzen(qint64 id, qint64 geraetId, QString notiz, QString status,
                                                         bool geprueft, std::optional<QString> naechstePruefung)
{
    // Status and note are part of every call, so changing one means passing the other again. The
    // next inspection and the "geprueft" mark are added only when asked for.
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("status"), status}, {QStringLiteral("notes"), notiz}});
    if (naechstePruefung)
        koerper.setze(QStringLiteral("next_inspection"), *naechstePruefung);
    if (geprueft)
        koerper.setze(QStringLiteral("geprueft"), QStringLiteral("1"));
    return voll(artikelPfad(id, teilPfad("geraet", geraetId)), koerper);
}

QCoro::Task<ArtikelVoll> TechnikRepository::bestandteilHinzufuegen(qint64 id, std::optional<qint64> teilArtikelId,
                                                                   QString freitext, qint64 menge)
{
    // Both the article id and the free text are always sent; without an article "child_item_id" is
    // "" and the text has to name the part.
    return voll(artikelPfad(id, QStringLiteral("/set-teil")),
                JsonWert::objekt({{QStringLiteral("child_item_id"), alsText(teilArtikelId)},
                                  {QStringLiteral("free_text"), freitext},
                                  {QStringLiteral("quantity"), QString::number(menge)}}),
                true);
}

QCoro::Task<ArtikelVoll> TechnikRepository::bestandteilEntfernen(qint64 id, qint64 teilId)
{
    return voll(artikelPfad(id, teilPfad("set-teil", teilId, "/weg")));
}

QCoro::Task<ArtikelVoll> TechnikRepository::bestandteilFest(qint64 id, qint64 teilId, bool fest)
{
    // Both states are sent outright, "1" or "0", so repeating the call asks for the same state
    // again.
    return voll(artikelPfad(id, teilPfad("set-teil", teilId, "/fest")),
                JsonWert::objekt({{QStringLiteral("fest"), fest ? QStringLiteral("1") : QStringLiteral("0")}}));
}

QCoro::Task<ArtikelVoll> TechnikRepository::zubehoerHinzufuegen(qint64 id, qint64 zubehoerArtikelId, qint64 menge)
{
    return voll(artikelPfad(id, QStringLiteral("/zubehoer")),
                JsonWert::objekt({{QStringLiteral("accessory_item_id"), QString::number(zubehoerArtikelId)},
                                  {QStringLiteral("quantity"), QString::number(menge)}}),
                true);
}

QCoro::Task<ArtikelVoll> TechnikRepository::zubehoerEntfernen(qint64 id, qint64 zubehoerId)
{
    return voll(artikelPfad(id, teilPfad("zubehoer", zubehoerId, "/weg")));
}

QCoro::Task<ArtikelVoll> TechnikRepository::sperren(qint64 id, QString von, QString bis, qint64 menge, QString grund)
{
    // Sent as a new entry, because a plain repeat after a lost answer could block the same
    // quantity a second time.
    return voll(artikelPfad(id, QStringLiteral("/sperre")),
                JsonWert::objekt({{QStringLiteral("start_date"), von},
                                  {QStringLiteral("end_date"), bis},
                                  {QStringLiteral("quantity"), QString::number(menge)},
                                  {QStringLiteral("reason"), grund}}),
                true);
}

QCoro::Task<ArtikelVoll> TechnikRepository::sperreEntfernen(qint64 id, qint64 sperreId)
{
    return voll(artikelPfad(id, teilPfad("sperre", sperreId, "/weg")));
}

// Removes the inspection through the same path as its proof download, with "/weg" in place of
// "/nachweis".
QCoro::Task<ArtikelVoll> TechnikRepository::pruefungEntfernen(qint64 id, qint64 pruefungId)
{
    return voll(artikelPfad(id, teilPfad("pruefung", pruefungId, "/weg")));
}

} // namespace quorvel::material
