#include "apiclient.h"

#include "core/async/taskscope.h"
#include "core/einstellungen.h"
#include "core/formatfehler.h"
#include "core/platform/dienste.h"
#include "core/storage/storage_providers.h"

#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quorvel {

namespace {

bool istJsonTyp(const QByteArray &typ)
{
    const QByteArray art = typ.split(';').first().trimmed().toLower();
    return art == "application/json" || art == "text/json" || art.endsWith("+json");
}

QString wertAlsText(const QVariant &wert)
{
    if (wert.typeId() == QMetaType::Bool)
        return wert.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return wert.toString();
}

QByteArray kodiereQuery(const ApiClient::Werte &werte)
{
    QByteArray ergebnis;
    for (const auto &[name, wert] : werte) {
        if (!ergebnis.isEmpty())
            ergebnis += '&';
        ergebnis += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(wertAlsText(wert));
    }
    return ergebnis;
}

bool istHeaderWert(const QString &wert)
{
    for (const QChar c : wert) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

JsonWert alsTextAntwort(const QByteArray &daten)
{
    return JsonWert(QString::fromUtf8(daten));
}

// The length of the valid UTF-8 sequence at `i`, 0 when none starts there.
qsizetype utf8Folge(const QByteArray &d, qsizetype i)
{
    const auto b = [&d](qsizetype k) { return quint8(d[k]); };
    const auto folge = [&](qsizetype k) { return k < d.size() && (b(k) & 0xC0) == 0x80; };
    const quint8 c = b(i);
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return folge(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!folge(i + 1) || !folge(i + 2))
            return 0;
        if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!folge(i + 1) || !folge(i + 2) || !folge(i + 3))
            return 0;
        if ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// Some servers (or what stands before them) write single bytes in Windows-1252 into answers
// that should be UTF-8. Such a byte is read as that character, so that one "ü" in a list does
// not make the whole answer unreadable; valid UTF-8 stays as it is. Empty when the bytes were
// valid UTF-8 already.
std::optional<QByteArray> einzelbytesAlsUtf8(const QByteArray &daten)
{
    // 0x80–0x9F in Windows-1252; 0 where it has no character (kept as in Latin-1).
    static constexpr char16_t kCp1252[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray ergebnis;
    bool ersetzt = false;
    for (qsizetype i = 0; i < daten.size();) {
        const qsizetype laenge = utf8Folge(daten, i);
        if (laenge > 0) {
            ergebnis.append(daten.constData() + i, laenge);
            i += laenge;
            continue;
        }
        const quint8 c = quint8(daten[i]);
        const char16_t zeichen = c >= 0x80 && c <= 0x9F && kCp1252[c - 0x80] ? kCp1252[c - 0x80] : char16_t(c);
        ergebnis += QString(QChar(zeichen)).toUtf8();
        ersetzt = true;
        ++i;
    }
    if (!ersetzt)
        return std::nullopt;
    return ergebnis;
}

// A JSON answer; one whose bytes are not all UTF-8 is read again with those bytes mended.
// Throws FormatFehler when it is no JSON.
JsonWert liesJson(const QByteArray &daten)
{
    try {
        return JsonWert::ausJson(daten);
    } catch (const FormatFehler &) {
        const std::optional<QByteArray> repariert = einzelbytesAlsUtf8(daten);
        if (!repariert)
            throw;
        return JsonWert::ausJson(*repariert);
    }
}

// An HTML page (a proxy's, a portal's) is no answer of the firm's server, whatever its status.
bool istHtmlTyp(const QByteArray &typ)
{
    const QByteArray art = typ.split(';').first().trimmed().toLower();
    return art == "text/html" || art == "application/xhtml+xml";
}

// The body of an answer outside 2xx: its JSON when it declares JSON and is some, else its text.
JsonWert fehlerKoerper(const QByteArray &daten, bool alsJson)
{
    if (daten.isEmpty())
        return JsonWert();
    if (alsJson) {
        try {
            return liesJson(daten);
        } catch (const FormatFehler &) {
        }
    }
    return alsTextAntwort(einzelbytesAlsUtf8(daten).value_or(daten));
}

// Beyond the wait for the first piece of an answer: the time its pieces may take to come.
constexpr qint64 uebertragungsZeit = 45000;

} // namespace

// The answers getAls read last, the most recently used first: per address and type the answer
// and the value read from it, with the session it came in.
struct ApiClient::Gelesen
{
    struct Eintrag
    {
        QString adresse;
        std::type_index wertTyp;
        quint64 stand;
        NetzAntwort antwort;
        std::shared_ptr<const void> wert;
    };
    // Enough for the lists a page and its neighbours tick; a large answer is not kept.
    static constexpr size_t plaetze = 32;
    static constexpr qsizetype groessteAntwort = 4 * 1024 * 1024;

    // The value read last from the same answer to the same address in the same session; null
    // when there is none.
    std::shared_ptr<const void> finde(const QString &adresse, std::type_index wertTyp, quint64 stand, const NetzAntwort &roh)
    {
        const auto alt = eintrag(adresse, wertTyp);
        if (alt == eintraege.end() || alt->stand != stand || alt->antwort.status != roh.status
            || alt->antwort.typ != roh.typ || alt->antwort.daten != roh.daten)
            return nullptr;
        std::rotate(eintraege.begin(), alt, alt + 1);
        return eintraege.front().wert;
    }

    void merke(const QString &adresse, std::type_index wertTyp, quint64 stand, const NetzAntwort &roh,
               const std::shared_ptr<const void> &wert)
    {
        const auto alt = eintrag(adresse, wertTyp);
        if (alt != eintraege.end())
            eintraege.erase(alt);
        if (roh.daten.size() > groessteAntwort)
            return;
        eintraege.insert(eintraege.begin(), Eintrag{adresse, wertTyp, stand, roh, wert});
        if (eintraege.size() > plaetze)
            eintraege.pop_back();
    }

private:
    std::vector<Eintrag>::iterator eintrag(const QString &adresse, std::type_index wertTyp)
    {
        return std::find_if(eintraege.begin(), eintraege.end(),
                            [&](const Eintrag &e) { return e.wertTyp == wertTyp && e.adresse == adresse; });
    }

    std::vector<Eintrag> eintraege;
};

ApiClient::ApiClient(std::function<void()> onUnauthorized, std::shared_ptr<TokenStorage> tokenStore,
                     std::shared_ptr<ServerSpeicher> serverStore, QList<QByteArray> zusaetzlicheCas)
    : m_onUnauthorized(std::move(onUnauthorized)),
      m_tokenStore(tokenStore ? std::move(tokenStore) : std::make_shared<TokenStorage>(plattform::schluesselbund())),
      m_serverStore(std::move(serverStore)),
      m_zusaetzlicheCas(std::move(zusaetzlicheCas)),
      m_gelesen(std::make_unique<Gelesen>())
{
}

ApiClient::~ApiClient() = default;

QCoro::Task<ApiClient::Vorbereitet> ApiClient::anfrage(QString pfad, Werte query)
{
    // The stores keep what they read in memory; once it is there, the server, the token's
    // server and the token are taken in one step, so that a sign-in cannot come between them.
    if (m_serverStore) {
        co_await m_serverStore->lesen();
        co_await m_serverStore->tokenServer();
    }
    try {
        co_await m_tokenStore->readToken();
    } catch (const SchluesselbundFehler &fehler) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Token nicht lesbar: ") + fehler.text();
    }
    QString server = einstellungen::standardServer;
    bool tokenErlaubt = true;
    if (m_serverStore) {
        server = m_serverStore->aktuellBekannt().value_or(server);
        tokenErlaubt = m_serverStore->tokenServerBekannt() == server;
    }
    const std::optional<QString> token = m_tokenStore->bekannt().value_or(std::nullopt);

    QUrl url(server + QStringLiteral("/api/v1") + pfad);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(kodiereQuery(query)), QUrl::StrictMode);
    Vorbereitet ergebnis;
    ergebnis.anfrage.url = url;
    if (tokenErlaubt && token && !token->isEmpty() && istHeaderWert(*token))
        ergebnis.anfrage.kopf.append({QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8()});
    ergebnis.stand = m_tokenStore->stand();
    co_return ergebnis;
}

QCoro::Task<NetzAntwort> ApiClient::sende(NetzAnfrage anfrage)
{
    if (!m_netz)
        m_netz = neuerNetzzugang(m_zusaetzlicheCas);
    NetzAntwort antwort = co_await m_netz->sende(std::move(anfrage));
    if (antwort.abbruch)
        throw ApiException(antwort.status, QStringLiteral("network_error"), {}, JsonWert(*antwort.abbruch));
    co_return antwort;
}

QCoro::Task<JsonWert> ApiClient::sendeUndLies(Vorbereitet vorbereitet)
{
    const NetzAntwort roh = co_await sende(std::move(vorbereitet.anfrage));
    co_return leseAntwort(roh, vorbereitet.stand);
}

JsonWert ApiClient::leseAntwort(const NetzAntwort &roh, quint64 stand) const
{
    if (roh.status < 200 || roh.status > 299) {
        meldeUnauthorized(roh.status, stand);
        throw fehlerAusAntwort(roh.status, fehlerKoerper(roh.daten, istJsonTyp(roh.typ)));
    }
    // A 2xx whose body cannot be read is an ApiException with that status: the server took
    // the request, so a write counts as done (ApiException::antwortUnlesbar).
    if (istHtmlTyp(roh.typ))
        throw ApiException(roh.status, QStringLiteral("unknown_error"), {}, alsTextAntwort(roh.daten));
    if (!istJsonTyp(roh.typ))
        return alsTextAntwort(roh.daten);
    if (roh.daten.isEmpty())
        return JsonWert();
    try {
        return liesJson(roh.daten);
    } catch (const FormatFehler &) {
    }
    throw ApiException(roh.status, QStringLiteral("unknown_error"), {}, alsTextAntwort(roh.daten));
}

QCoro::Task<std::shared_ptr<const void>> ApiClient::getGelesen(QString pfad, Werte query, std::type_index wertTyp, Leser lies)
{
    Vorbereitet request = co_await anfrage(std::move(pfad), std::move(query));
    const quint64 stand = request.stand;
    const QString adresse = request.anfrage.url.toString(QUrl::FullyEncoded);
    const NetzAntwort roh = co_await sende(std::move(request.anfrage));
    std::shared_ptr<const void> wert = m_gelesen->finde(adresse, wertTyp, stand, roh);
    if (!wert) {
        wert = lies(leseAntwort(roh, stand));
        m_gelesen->merke(adresse, wertTyp, stand, roh, wert);
    }
    co_return wert;
}

// A 401 to a request of an earlier session (sent before a sign-in or sign-out since) says
// nothing about the session now: it must not end it.
void ApiClient::meldeUnauthorized(qint64 status, quint64 stand) const
{
    if (status == 401 && stand == m_tokenStore->stand() && m_onUnauthorized)
        m_onUnauthorized();
}

QCoro::Task<JsonWert> ApiClient::get(QString pfad, Werte query)
{
    Vorbereitet request = co_await anfrage(std::move(pfad), std::move(query));
    JsonWert ergebnis = co_await sendeUndLies(std::move(request));
    co_return ergebnis;
}

QCoro::Task<JsonWert> ApiClient::post(QString pfad, JsonWert data, QString idempotenzSchluessel, std::optional<Dauer> wartezeit)
{
    if (!istHeaderWert(idempotenzSchluessel))
        throw std::invalid_argument("idempotenzSchluessel");
    Vorbereitet request = co_await anfrage(std::move(pfad), {});
    request.anfrage.post = true;
    if (!data.isNull()) {
        request.anfrage.koerper = data.alsJson();
        request.anfrage.kopf.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8")});
    }
    if (!idempotenzSchluessel.isEmpty())
        request.anfrage.kopf.append({QByteArrayLiteral("Idempotency-Key"), idempotenzSchluessel.toUtf8()});
    if (wartezeit) {
        Zeitgrenzen &grenzen = request.anfrage.grenzen;
        grenzen.empfangen = wartezeit->count();
        grenzen.gesamt = std::max(grenzen.gesamt, grenzen.empfangen + uebertragungsZeit);
    }
    JsonWert ergebnis = co_await sendeUndLies(std::move(request));
    co_return ergebnis;
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString pfad, Werte query)
{
    Vorbereitet request = co_await anfrage(std::move(pfad), std::move(query));
    const quint64 stand = request.stand;
    request.anfrage.grenzen.gesamt = dateiGesamtGrenze.count();
    const NetzAntwort roh = co_await sende(std::move(request.anfrage));
    if (roh.status >= 200 && roh.status <= 299)
        co_return roh.daten;

    meldeUnauthorized(roh.status, stand);
    // Whatever its declared type, the body is read as JSON; anything else counts as no body.
    JsonWert body;
    try {
        if (!roh.daten.isEmpty())
            body = liesJson(roh.daten);
    } catch (const FormatFehler &) {
    }
    throw fehlerAusAntwort(roh.status, body);
}

QCoro::Task<JsonWert> ApiClient::hochladen(QString pfad, Dateien dateien, Werte felder, MehrereDateien mehrere,
                                           QString idempotenzSchluessel, std::optional<Dauer> wartezeit)
{
    if (!istHeaderWert(idempotenzSchluessel))
        throw std::invalid_argument("idempotenzSchluessel");

    // A file replaces a plain field of the same name in its place. The network access opens
    // the files before anything is sent.
    QList<FormularTeil> teile;
    for (const auto &[name, wert] : felder)
        teile.append({name, wertAlsText(wert), {}});
    for (const auto &[name, pfadDerDatei] : dateien) {
        const auto gleich = std::find_if(teile.begin(), teile.end(), [&name](const FormularTeil &t) { return t.name == name; });
        if (gleich != teile.end())
            *gleich = FormularTeil{name, {}, pfadDerDatei};
        else
            teile.append({name, {}, pfadDerDatei});
    }
    for (const auto &[name, pfade] : mehrere) {
        for (const QString &pfadDerDatei : pfade)
            teile.append({name, {}, pfadDerDatei});
    }

    Vorbereitet request = co_await anfrage(std::move(pfad), {});
    request.anfrage.post = true;
    request.anfrage.formular = std::move(teile);
    if (!idempotenzSchluessel.isEmpty())
        request.anfrage.kopf.append({QByteArrayLiteral("Idempotency-Key"), idempotenzSchluessel.toUtf8()});
    Zeitgrenzen &grenzen = request.anfrage.grenzen;
    const qint64 grenze = wartezeit.value_or(hochladenGrenze).count();
    grenzen.senden = grenze;
    grenzen.empfangen = grenze;
    grenzen.gesamt = 2 * grenze + uebertragungsZeit;
    JsonWert ergebnis = co_await sendeUndLies(std::move(request));
    co_return ergebnis;
}

ApiException ApiClient::fehlerAusAntwort(qint64 status, const JsonWert &body)
{
    if (!body.isMap())
        return ApiException(status, QStringLiteral("unknown_error"), {}, body);

    const JsonWert code = body["error"];
    const QString error = code.isText() ? code.toText() : QStringLiteral("unknown_error");
    QStringList messages;
    for (const char *liste : {"messages", "errors"}) {
        const JsonWert eintraege = body[liste];
        if (!eintraege.isList())
            continue;
        for (const JsonWert &eintrag : eintraege.toList())
            messages << eintrag.alsText();
        if (!messages.isEmpty())
            break;
    }
    return ApiException(status, error, messages, body);
}

} // namespace quorvel
