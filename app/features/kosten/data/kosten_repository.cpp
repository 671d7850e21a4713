/*
 * Turns the actions of a project's cost page into requests under "/projekte/<id>" and the answers
 * into models. The reads give a KostenSeite or raw bytes and let errors through to the caller. The
 * writes all pass through _antwort, which also accepts a write that was done but whose answer
 * cannot be read. Ids travel as text in the JSON bodies. Methods with a schluessel send it along
 * with mailWartezeit, whereas a new cost line is guarded by einmalig inside kostenSchreiben. The
 * client is the only state.
 */
#include "kosten_repository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel::kosten {

namespace {

// rest brings its own leading slash: zumiete(7, 12, "/angebot") gives
// "/projekte/7/zumiete/12/angebot", and without rest the path ends at the 12.
QString zumiete(qint64 pid, qint64 aid, const QString &rest = {})
{
    return KostenRepository::_p(pid) + QStringLiteral("/zumiete/%1").arg(aid) + rest;
}

// positionsBeleg(7, 3) gives "/projekte/7/kosten/pos/3/beleg", used for both upload and download;
// with "/weg" appended it removes the file.
QString positionsBeleg(qint64 pid, qint64 posId, const QString &rest = {})
{
    return KostenRepository::_p(pid) + QStringLiteral("/kosten/pos/%1/beleg").arg(posId) + rest;
}

// kostenZeile(7, 5) gives "/projekte/7/kosten/zeile/5", the target of a change. A new line has no
// id yet, so kostenAnlegen builds its path without this helper.
QString kostenZeile(qint64 pid, qint64 zid, const QString &rest = {})
{
    return KostenRepository::_p(pid) + QStringLiteral("/kosten/zeile/%1").arg(zid) + rest;
}

} // namespace

KostenRepository::KostenRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString KostenRepository::_p(qint64 projektId)
{
    return QStringLiteral("/projekte/%1").arg(projektId);
}

// Takes the request as a task and awaits it inside the try, so a failure in sending and one in
// reading the answer end up in the same decision. A caller that awaited the request itself would
// lose that.
QCoro::Task<KostenAntwort> KostenRepository::_antwort(QCoro::Task<JsonWert> anfrage)
{
    std::exception_ptr fehler;
    try {
        const JsonWert antwort = co_await std::move(anfrage);
        co_return KostenAntwort::fromJson(parse::asMap(antwort));
    } catch (...) {
        fehler = std::current_exception();
    }
    // Every write of the page counts as done once the server took it: an answer that cannot
    // be read says only that, and the page is read again as after any answer.
    if (einmalig::lageVon(fehler) != einmalig::Lage::erledigt)
        std::rethrow_exception(fehler);
    KostenAntwort erledigt;
    erledigt.meldungen.append(Meldung{einmalig::erledigtOhneAntwort()});
    co_return erledigt;
}

// A read does not pass through _antwort: there is no write that could count as done, so an
// unreadable answer has to reach the caller as an error.
QCoro::Task<KostenSeite> KostenRepository::laden(qint64 pid)
{
    const JsonWert antwort = co_await m_client->get(_p(pid) + QStringLiteral("/kosten"));
    co_return KostenSeite::fromJson(parse::asMap(antwort));
}

// Both values stay text as typed, apart from white space at the ends. An emptied field is sent as
// an empty string and not left out.
QCoro::Task<KostenAntwort> KostenRepository::angabenSpeichern(qint64 pid, qint64 aid, QString total, QString dayRate)
{
    const JsonWert koerper = JsonWert::objekt({{"day_rate", dayRate.trimmed()}, {"total", total.trimmed()}});
    KostenAntwort a = co_await _antwort(m_client->post(zumiete(pid, aid), koerper));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::entscheiden(qint64 pid, qint64 aid, QString was)
{
    const JsonWert koerper = JsonWert::objekt({{"was", was}});
    KostenAntwort a = co_await _antwort(m_client->post(zumiete(pid, aid, QStringLiteral("/entscheiden")), koerper));
    co_return a;
}

// The key comes from the caller because only the caller knows whether a press repeats an
// unanswered one, which needs the same key, or is a new reminder, which needs a new one.
QCoro::Task<KostenAntwort> KostenRepository::nachfassen(qint64 pid, qint64 aid, QString schluessel)
{
    KostenAntwort a = co_await _antwort(
        m_client->post(zumiete(pid, aid, QStringLiteral("/nachfassen")), JsonWert(), schluessel, mailWartezeit));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::angebotHochladen(qint64 pid, qint64 aid, QString pfad)
{
    // The part is called "beleg" although the file is an offer; the uploads of this class share
    // that name. pfad is the file on disk here, whereas in kostenSchreiben it is the request path.
    const ApiClient::Dateien dateien{{QStringLiteral("beleg"), pfad}};
    KostenAntwort a = co_await _antwort(m_client->hochladen(zumiete(pid, aid, QStringLiteral("/angebot")), dateien));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::gelesenUebernehmen(qint64 pid, qint64 aid)
{
    KostenAntwort a = co_await _antwort(m_client->post(zumiete(pid, aid, QStringLiteral("/uebernehmen"))));
    co_return a;
}

QCoro::Task<QByteArray> KostenRepository::angebot(qint64 pid, qint64 aid)
{
    QByteArray bytes = co_await m_client->getBytes(zumiete(pid, aid, QStringLiteral("/angebot")));
    co_return bytes;
}

QCoro::Task<QByteArray> KostenRepository::bestellPdf(qint64 pid, qint64 aid)
{
    QByteArray bytes = co_await m_client->getBytes(zumiete(pid, aid, QStringLiteral("/bestellung.pdf")));
    co_return bytes;
}

// Asks several suppliers about one position in a single request. lieferanten decides who is asked;
// kontakte only narrows down the people within those firms.
QCoro::Task<KostenAntwort> KostenRepository::anfragen(qint64 pid, std::optional<QString> antwortAn,
                                                      QList<qint64> lieferanten,
                                                      QList<std::pair<qint64, QList<qint64>>> kontakte, QString menge,
                                                      QString notiz, qint64 position, QString schluessel, QString titel,
                                                      std::optional<qint64> vorlage)
{
    JsonWert firmen = JsonWert::liste();
    for (const qint64 id : lieferanten)
        firmen.haengeAn(QString::number(id));
    JsonWert kontakt = JsonWert::objekt();
    // Contacts of a firm that is not asked are dropped, and so are empty lists. With lieferanten 4
    // and 9 and kontakte 4: 11, 12; 9: none; 5: 20, the body has supplier ["4","9"] and kontakt
    // {"4":["11","12"]}.
    for (const auto &[firma, ids] : kontakte) {
        if (ids.isEmpty() || !lieferanten.contains(firma))
            continue;
        JsonWert liste = JsonWert::liste();
        for (const qint64 id : ids)
            liste.haengeAn(QString::number(id));
        kontakt.setze(QString::number(firma), liste);
    }
    // template_id is present even without a template, then as an empty string.
    JsonWert koerper = JsonWert::objekt({{"line_id", QString::number(position)},
                                         {"title", titel.trimmed()},
                                         {"quantity", menge.trimmed()},
                                         {"supplier", firmen},
                                         {"kontakt", kontakt},
                                         {"template_id", vorlage ? QString::number(*vorlage) : QString()},
                                         {"note", notiz.trimmed()}});
    // Unlike template_id, this key is missing when there is no value, so a value that is given but
    // empty still differs from none.
    if (antwortAn)
        koerper.setze(QStringLiteral("antwort_an"), *antwortAn);
    const QString pfad = _p(pid) + QStringLiteral("/zumiete/anfragen");
    KostenAntwort a = co_await _antwort(m_client->post(pfad, koerper, schluessel, mailWartezeit));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::ausPositionen(qint64 pid, QList<qint64> positionen, QString schluessel)
{
    // The chosen ids become keys with the value "1": positions 3 and 8 give
    // {"frage":{"3":"1","8":"1"}}. Positions that were not chosen do not appear at all.
    JsonWert frage = JsonWert::objekt();
    for (const qint64 id : positionen)
        frage.setze(QString::number(id), QStringLiteral("1"));
    const JsonWert koerper = JsonWert::objekt({{"frage", frage}});
    const QString pfad = _p(pid) + QStringLiteral("/zumiete/aus-positionen");
    KostenAntwort a = co_await _antwort(m_client->post(pfad, koerper, schluessel, mailWartezeit));
    co_return a;
}

// Sends the order for rid and, in the same request, names the enquiries in absagen that are to be
// declined. Subject and text go out untrimmed, unlike the typed fields of the other methods, so
// blank lines at their ends are kept.
QCoro::Task<KostenAntwort> KostenRepository::bestellen(qint64 pid, qint64 rid, QList<qint64> absagen, QStringList adressen,
                                                       std::optional<QString> antwortAn, QString betreff,
                                                       QString schluessel, QString text)
{
    JsonWert mail = JsonWert::liste();
    for (const QString &adresse : adressen)
        mail.haengeAn(adresse);
    // absagen uses the same form as the positions above, ids as keys with "1"; without any it is
    // an empty object and the key absage is still sent.
    JsonWert absage = JsonWert::objekt();
    for (const qint64 id : absagen)
        absage.setze(QString::number(id), QStringLiteral("1"));
    JsonWert koerper = JsonWert::objekt({{"mail", mail}, {"subject", betreff}, {"body", text}, {"absage", absage}});
    if (antwortAn)
        koerper.setze(QStringLiteral("antwort_an"), *antwortAn);
    KostenAntwort a = co_await _antwort(
        m_client->post(zumiete(pid, rid, QStringLiteral("/bestellung")), koerper, schluessel, mailWartezeit));
    co_return a;
}

// Sends title, quantity and note of the query back unchanged, together with the choice made for
// each id in wahl. The request is complete in itself, so frage must be the one that the choices
// answer.
QCoro::Task<KostenAntwort> KostenRepository::nochmal(qint64 pid, Rueckfrage frage, QMap<qint64, QString> wahl,
                                                     QString schluessel)
{
    JsonWert wahlen = JsonWert::objekt();
    for (auto it = wahl.cbegin(); it != wahl.cend(); ++it)
        wahlen.setze(QString::number(it.key()), it.value());
    JsonWert mails = JsonWert::objekt();
    // Firms without an address are left out. If rid 4 has two addresses and rid 9 has none, mail
    // holds the key "4" with a list of two and no key "9".
    for (const SchonGefragt &firma : frage.schon) {
        if (firma.mails.isEmpty())
            continue;
        JsonWert liste = JsonWert::liste();
        for (const QString &mail : firma.mails)
            liste.haengeAn(mail);
        mails.setze(QString::number(firma.rid), liste);
    }
    const JsonWert koerper = JsonWert::objekt({{"title", frage.title},
                                               {"quantity", QString::number(frage.quantity)},
                                               {"note", frage.note},
                                               {"wahl", wahlen},
                                               {"mail", mails}});
    const QString pfad = _p(pid) + QStringLiteral("/zumiete/nochmal");
    KostenAntwort a = co_await _antwort(m_client->post(pfad, koerper, schluessel, mailWartezeit));
    co_return a;
}

// Saves the lines in one request, keyed by position. Position 3 with quantity 2, supplier 4, rate
// 150 and no total becomes {"zum":{"3":{"qty":"2","supplier":"4","rate":"150","total":""}}}.
QCoro::Task<KostenAntwort> KostenRepository::zumieteSpeichern(qint64 pid, QList<std::pair<qint64, ZumietWerte>> werte)
{
    JsonWert zum = JsonWert::objekt();
    for (const auto &[posId, w] : werte)
        zum.setze(QString::number(posId), JsonWert::objekt({{"qty", w.menge.trimmed()},
                                                           {"supplier", QString::number(w.lieferant)},
                                                           {"rate", w.satz.trimmed()},
                                                           {"total", w.gesamt.trimmed()}}));
    const JsonWert koerper = JsonWert::objekt({{"zum", zum}});
    KostenAntwort a = co_await _antwort(m_client->post(_p(pid) + QStringLiteral("/kosten/zumiete"), koerper));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::positionsAngebotAblegen(qint64 pid, qint64 posId, QString pfad)
{
    const ApiClient::Dateien dateien{{QStringLiteral("beleg"), pfad}};
    KostenAntwort a = co_await _antwort(m_client->hochladen(positionsBeleg(pid, posId), dateien));
    co_return a;
}

// Removal is a POST to a path ending in "/weg", as it is for a cost line in kostenLoeschen.
QCoro::Task<KostenAntwort> KostenRepository::positionsAngebotEntfernen(qint64 pid, qint64 posId)
{
    KostenAntwort a = co_await _antwort(m_client->post(positionsBeleg(pid, posId, QStringLiteral("/weg"))));
    co_return a;
}

QCoro::Task<QByteArray> KostenRepository::positionsAngebot(qint64 pid, qint64 posId)
{
    QByteArray bytes = co_await m_client->getBytes(positionsBeleg(pid, posId));
    co_return bytes;
}

// Shared by creating and changing. beleg decides the form of the request, fields with a file or a
// JSON body; neu decides whether einmalig sends it. The two are independent, which gives four ways
// to send. pfad is the request path, while beleg is the file on disk.
QCoro::Task<KostenAntwort> KostenRepository::kostenSchreiben(QString pfad, Nutzlast nutzlast, std::optional<QString> beleg,
                                                             bool neu)
{
    // A new cost line is created once however often the press is repeated after no answer.
    if (beleg) {
        ApiClient::Werte felder;
        for (const auto &[schluessel, wert] : nutzlast)
            felder.append({schluessel, wert});
        const ApiClient::Dateien dateien{{QStringLiteral("beleg"), *beleg}};
        // Only the task is chosen here; it is awaited in _antwort, so the guarded and the plain
        // way share the same treatment of errors.
        QCoro::Task<JsonWert> senden = neu ? einmalig::hochladenEinmal(m_client, pfad, dateien, felder)
                                           : m_client->hochladen(pfad, dateien, felder);
        KostenAntwort a = co_await _antwort(std::move(senden));
        co_return a;
    }
    // Without a file the same pairs become members of one object, under the same names as the form
    // fields above.
    JsonWert koerper = JsonWert::objekt();
    for (const auto &[schluessel, wert] : nutzlast)
        koerper.setze(schluessel, wert);
    QCoro::Task<JsonWert> senden = neu ? einmalig::postEinmal(m_client, pfad, koerper) : m_client->post(pfad, koerper);
    KostenAntwort a = co_await _antwort(std::move(senden));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::kostenAnlegen(qint64 pid, Nutzlast nutzlast, std::optional<QString> beleg)
{
    const QString pfad = _p(pid) + QStringLiteral("/kosten/zeile");
    // The true marks a new line; without it a repeated press could create a second one.
    KostenAntwort a = co_await kostenSchreiben(pfad, std::move(nutzlast), std::move(beleg), true);
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::kostenAendern(qint64 pid, qint64 zid, Nutzlast nutzlast,
                                                           std::optional<QString> beleg)
{
    // neu keeps its default here: the path already names the line, so repeating the change writes
    // the same values to it again and adds none.
    KostenAntwort a = co_await kostenSchreiben(kostenZeile(pid, zid), std::move(nutzlast), std::move(beleg));
    co_return a;
}

QCoro::Task<KostenAntwort> KostenRepository::kostenLoeschen(qint64 pid, qint64 zid)
{
    KostenAntwort a = co_await _antwort(m_client->post(kostenZeile(pid, zid, QStringLiteral("/weg"))));
    co_return a;
}

QCoro::Task<QByteArray> KostenRepository::kostenBeleg(qint64 pid, qint64 zid)
{
    QByteArray bytes = co_await m_client->getBytes(kostenZeile(pid, zid, QStringLiteral("/beleg")));
    co_return bytes;
}

} // namespace quorvel::kosten
