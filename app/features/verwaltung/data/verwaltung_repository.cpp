/*
 * Fetches and changes users, settings, templates and letterheads over the ApiClient and turns the
 * answers into typed values. Plain reads run through lies, and creating or saving a user or
 * template through sichere; settings and letterheads have their own ways because their answers are
 * built differently. Requests that create something or send a test mail go through einmalig, so
 * that a repeated press does not do it twice. Nothing is cached here and errors are not caught, so
 * a failed request reaches whoever awaits the task.
 */
#include "verwaltung_repository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// `rest` brings its own leading slash: id 7 with "/bearbeiten" gives "/benutzer/7/bearbeiten",
// without it "/benutzer/7". The two helpers below work alike.
QString benutzerPfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/benutzer/") + QString::number(id) + rest;
}

QString vorlagenPfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/vorlagen/") + QString::number(id) + rest;
}

QString briefkopfPfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/briefkoepfe/") + QString::number(id) + rest;
}

// The record under `schluessel` of a write's answer ("benutzer", "vorlage", "briefkopf").
template<class T>
T datensatzAus(const JsonWert &antwort, const QString &schluessel)
{
    return T::fromJson(parse::asMap(parse::asMap(antwort)[schluessel]));
}

Briefkopf briefkopfAus(const JsonWert &antwort)
{
    return datensatzAus<Briefkopf>(antwort, QStringLiteral("briefkopf"));
}

// A list or the data of a form: the whole answer of a GET.
template<class T>
QCoro::Task<T> lies(std::shared_ptr<ApiClient> client, QString pfad)
{
    // Client and path are parameters by value and so live in the coroutine's frame. This matters
    // because the callers return the task without awaiting it, and their own temporaries are gone
    // by the time the answer comes.
    const JsonWert antwort = co_await client->get(pfad);
    co_return T::fromJson(parse::asMap(antwort));
}

// Creates (`neu`, once however often pressed: einmalig::postEinmal) or saves a record with the
// values of its form; the answer's record under `schluessel`.
template<class T, class F>
QCoro::Task<T> sichere(std::shared_ptr<ApiClient> client, QString pfad, QString schluessel, F felder, bool neu = false)
{
    // `felder` is held by value for the same reason. The body is complete before the first
    // co_await, so later typing in the form cannot alter it.
    const JsonWert koerper(felder.nutzlast());
    JsonWert antwort;
    if (neu)
        antwort = co_await einmalig::postEinmal(client, pfad, koerper);
    else
        antwort = co_await client->post(pfad, koerper);
    co_return datensatzAus<T>(antwort, schluessel);
}

} // namespace

VerwaltungRepository::VerwaltungRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<BenutzerListe> VerwaltungRepository::benutzer()
{
    // Not a coroutine itself: it passes on the task of lies, which holds its own share of the
    // client and therefore does not depend on this repository staying alive.
    return lies<BenutzerListe>(m_client, QStringLiteral("/benutzer"));
}

QCoro::Task<BenutzerFormDaten> VerwaltungRepository::benutzerNeu()
{
    return lies<BenutzerFormDaten>(m_client, QStringLiteral("/benutzer/neu"));
}

QCoro::Task<BenutzerFormDaten> VerwaltungRepository::benutzerDetail(qint64 id)
{
    return lies<BenutzerFormDaten>(m_client, benutzerPfad(id));
}

QCoro::Task<Benutzer> VerwaltungRepository::benutzerAnlegen(BenutzerFelder felder)
{
    // The final true marks a creation and selects postEinmal; benutzerSpeichern leaves it out and
    // posts plainly.
    return sichere<Benutzer>(m_client, QStringLiteral("/benutzer"), QStringLiteral("benutzer"), std::move(felder),
                             true);
}

QCoro::Task<Benutzer> VerwaltungRepository::benutzerSpeichern(qint64 id, BenutzerFelder felder)
{
    return sichere<Benutzer>(m_client, benutzerPfad(id, QStringLiteral("/bearbeiten")), QStringLiteral("benutzer"),
                             std::move(felder));
}

QCoro::Task<> VerwaltungRepository::benutzerStilllegen(qint64 id)
{
    // The answer is dropped, so a caller that shows users has to read them again. This coroutine
    // reaches the client through the repository, which should live until the task ends.
    co_await m_client->post(benutzerPfad(id, QStringLiteral("/loeschen")));
}

QCoro::Task<Einstellungen> VerwaltungRepository::einstellungen()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/einstellungen"));
    // The settings are the answer itself, not a record under a key, so datensatzAus does not fit
    // here.
    co_return Einstellungen::fromJson(antwort);
}

QCoro::Task<Einstellungen> VerwaltungRepository::einstellungenSpeichern(EinstellungenFelder werte)
{
    const JsonWert koerper(werte.nutzlast());
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/einstellungen"), koerper);
    // Saving answers with the settings too, so the caller gets the state the server reports and
    // not merely the values it sent.
    co_return Einstellungen::fromJson(antwort);
}

TestmailErgebnis TestmailErgebnis::fromJson(const JsonWert &json)
{
    TestmailErgebnis e;
    e.ok = parse::asBool(json["ok"]);
    // A missing message becomes an empty text, so the caller has no optional to unpack.
    e.meldung = parse::asText(json["meldung"]).value_or(QString());
    // A line without text is kept as an empty one, so the list has as many lines as the server
    // sent.
    for (const JsonWert &zeile : parse::asList(json["server"]))
        e.server.append(parse::asText(zeile).value_or(QString()));
    return e;
}

QCoro::Task<TestmailErgebnis> VerwaltungRepository::testmail(EinstellungenFelder werte)
{
    // Only the mail values leave: the rest of the settings has no business in a test.
    JsonWert koerper = JsonWert::objekt();
    for (const JsonMitglied &eintrag : werte.nutzlast()) {
        // The prefix alone decides: a key "smtp_port" would go along, "firma_name" would not. A
        // new mail setting takes part in the test only if its key starts with one of the two.
        if (eintrag.schluessel.startsWith(QStringLiteral("mail_")) || eintrag.schluessel.startsWith(QStringLiteral("smtp_")))
            koerper.setze(eintrag.schluessel, eintrag.wert);
    }
    // Sent through postEinmal so that pressing again does not send a second mail.
    const JsonWert antwort =
        co_await einmalig::postEinmal(m_client, QStringLiteral("/einstellungen/testmail"), koerper, testmailWartezeit);
    co_return TestmailErgebnis::fromJson(antwort);
}

QCoro::Task<VorlagenListe> VerwaltungRepository::vorlagen()
{
    return lies<VorlagenListe>(m_client, QStringLiteral("/vorlagen"));
}

QCoro::Task<VorlageFormDaten> VerwaltungRepository::vorlageNeu()
{
    return lies<VorlageFormDaten>(m_client, QStringLiteral("/vorlagen/neu"));
}

QCoro::Task<VorlageFormDaten> VerwaltungRepository::vorlageDetail(qint64 id)
{
    return lies<VorlageFormDaten>(m_client, vorlagenPfad(id));
}

QCoro::Task<Vorlage> VerwaltungRepository::vorlageAnlegen(VorlageFelder felder)
{
    return sichere<Vorlage>(m_client, QStringLiteral("/vorlagen"), QStringLiteral("vorlage"), std::move(felder), true);
}

QCoro::Task<Vorlage> VerwaltungRepository::vorlageSpeichern(qint64 id, VorlageFelder felder)
{
    return sichere<Vorlage>(m_client, vorlagenPfad(id, QStringLiteral("/bearbeiten")), QStringLiteral("vorlage"),
                            std::move(felder));
}

QCoro::Task<Vorlage> VerwaltungRepository::vorlageKopieren(qint64 id)
{
    // A copy is a new record and is therefore made through postEinmal, although there are no form
    // values to send.
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, vorlagenPfad(id, QStringLiteral("/kopie")));
    co_return datensatzAus<Vorlage>(antwort, QStringLiteral("vorlage"));
}

QCoro::Task<> VerwaltungRepository::vorlageLoeschen(qint64 id)
{
    co_await m_client->post(vorlagenPfad(id, QStringLiteral("/loeschen")));
}

QCoro::Task<QList<Briefkopf>> VerwaltungRepository::briefkoepfe()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/briefkoepfe"));
    QList<Briefkopf> liste;
    // The entries lie under "briefkoepfe" and are read one by one, in the order of the answer.
    // There is no list type with a fromJson here, as lies would need.
    for (const JsonWert &eintrag : parse::asList(parse::asMap(antwort)["briefkoepfe"]))
        liste.append(Briefkopf::fromJson(parse::asMap(eintrag)));
    co_return liste;
}

QCoro::Task<Briefkopf> VerwaltungRepository::briefkopfNeu()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/briefkoepfe/neu"));
    // The starting values of a new letterhead come as a record under "briefkopf", just like an
    // existing one, so both reads share briefkopfAus.
    co_return briefkopfAus(antwort);
}

QCoro::Task<Briefkopf> VerwaltungRepository::briefkopfDetail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(briefkopfPfad(id));
    co_return briefkopfAus(antwort);
}

QCoro::Task<Briefkopf> VerwaltungRepository::briefkopfSichern(std::optional<qint64> id, BriefkopfFelder jetzt,
                                                              BriefkopfFelder vorher, QMap<int, QString> boegen,
                                                              std::optional<QString> logo)
{
    // The id settles both the path and the way of sending: with an id an existing letterhead is
    // saved, without one a new letterhead is created.
    const QString pfad = id ? briefkopfPfad(*id, QStringLiteral("/bearbeiten")) : QStringLiteral("/briefkoepfe");
    // `vorher` has to be the state the form started from, since the body is worked out by setting
    // `jetzt` against it.
    const JsonObjekt koerper = jetzt.nutzlastGegen(vorher);
    // A new letterhead is created once however often pressed (einmalig::postEinmal).
    if (!logo && boegen.isEmpty()) {
        // Without a logo or sheets a JSON body is enough, and the values keep their types.
        const JsonWert json(koerper);
        JsonWert antwort;
        if (id)
            antwort = co_await m_client->post(pfad, json);
        else
            antwort = co_await einmalig::postEinmal(m_client, pfad, json);
        co_return gesichertAus(antwort);
    }
    // With files the values travel as text fields beside them, hence toText. A field that is not
    // text by nature has to survive that conversion.
    ApiClient::Werte felder;
    for (const JsonMitglied &m : koerper)
        felder.append({m.schluessel, m.wert.toText()});
    ApiClient::Dateien dateien;
    if (logo)
        dateien.append({QStringLiteral("logo"), *logo});
    // The key of the map becomes part of the field name, so gaps are kept: sheets 1 and 3 are sent
    // as "paper1" and "paper3", in ascending order.
    for (auto it = boegen.cbegin(); it != boegen.cend(); ++it)
        dateien.append({QStringLiteral("paper") + QString::number(it.key()), it.value()});
    JsonWert antwort;
    if (id)
        antwort = co_await m_client->hochladen(pfad, dateien, felder);
    else
        antwort = co_await einmalig::hochladenEinmal(m_client, pfad, dateien, felder);
    // Both ways end in gesichertAus and not in briefkopfAus, because the answer to saving can
    // carry hints besides the record.
    co_return gesichertAus(antwort);
}

Briefkopf VerwaltungRepository::gesichertAus(const JsonWert &antwort)
{
    const JsonObjekt objekt = parse::asMap(antwort);
    QStringList hinweise;
    for (const JsonWert &hinweis : parse::asList(objekt["sig_hinweise"])) {
        // Hints without text or with blanks only are dropped, so an empty list means there is
        // nothing to show.
        const QString text = parse::asText(hinweis).value_or(QString()).trimmed();
        if (!text.isEmpty())
            hinweise.append(text);
    }
    return Briefkopf::fromJson(parse::asMap(objekt["briefkopf"]), hinweise);
}

QCoro::Task<> VerwaltungRepository::briefkopfLoeschen(qint64 id)
{
    co_await m_client->post(briefkopfPfad(id, QStringLiteral("/loeschen")));
}

QCoro::Task<QByteArray> VerwaltungRepository::logo(qint64 id, bool gross)
{
    ApiClient::Werte query;
    // The parameter is sent only for the large picture; otherwise the query stays empty.
    if (gross)
        query.append({QStringLiteral("gross"), QStringLiteral("1")});
    QByteArray bild = co_await m_client->getBytes(briefkopfPfad(id, QStringLiteral("/logo")), query);
    co_return bild;
}

QCoro::Task<QByteArray> VerwaltungRepository::bogenVorschau(qint64 id, int nummer)
{
    // The sheet is addressed by its number below the letterhead: id 7 and number 2 give
    // "/briefkoepfe/7/bogen/2".
    QByteArray bild = co_await m_client->getBytes(briefkopfPfad(id, QStringLiteral("/bogen/") + QString::number(nummer)));
    co_return bild;
}

QCoro::Task<QByteArray> VerwaltungRepository::muster(qint64 id)
{
    // The bytes are passed on as received; nothing here checks that they form a PDF.
    QByteArray pdf = co_await m_client->getBytes(briefkopfPfad(id, QStringLiteral("/muster")));
    co_return pdf;
}

QCoro::Task<Briefkopf> VerwaltungRepository::bogenEntfernen(qint64 id, int nummer)
{
    // The answer holds the letterhead after the removal, so the caller can show it without reading
    // again. The hints of gesichertAus are not looked for here.
    const JsonWert antwort =
        co_await m_client->post(briefkopfPfad(id, QStringLiteral("/bogen/") + QString::number(nummer) + QStringLiteral("/weg")));
    co_return briefkopfAus(antwort);
}

QCoro::Task<Briefkopf> VerwaltungRepository::logoEntfernen(qint64 id)
{
    // Answers with the changed letterhead like bogenEntfernen, but the path ends in "/logo-weg"
    // and has no part of its own for "weg".
    const JsonWert antwort = co_await m_client->post(briefkopfPfad(id, QStringLiteral("/logo-weg")));
    co_return briefkopfAus(antwort);
}

} // namespace quorvel
