// The demo firm's letterheads: "Nordlicht Veranstaltungstechnik" (the standard, with a logo and
// its own letter paper: sheet 1 converted, sheet 2 still converting for a few reads), "Nordlicht
// Verleih Süd" (no logo, no VAT id, an older letterhead without the own-paper switch and the rules
// of the address from the left), "Messe-Marke" (its sheet failed) and "Alt" (eight of nine margin
// rules, so no margins offered; own paper off, its sheets as a list); otherwise complete margin, address
// and font rules, the e-mail signature with own HTML. Saves take the values (files too) and echo
// the letterhead; signature HTML with a script comes back cleaned, with the server's notes.

#include "demo_pdf.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

#include <memory>

namespace quorvel::test {

namespace {

// State shared by the route handlers: they hold it through one shared pointer, copy a letterhead
// out, change the copy and insert it back under its id. Each call of demoBriefkopfRouten creates
// its own, so a save lasts only as long as those handlers.
struct DemoBriefkoepfe
{
    // Sorted by id, so the list route answers in id order whatever the order of the inserts below
    // (4 goes in before 3).
    QMap<qint64, JsonObjekt> briefkoepfe;
    int lesungenBogen2 = 0; // sheet 2 of letterhead 1 is ready after a few reads
    // Starts above the seeded ids 1 to 4, so a created letterhead cannot overwrite one of them.
    qint64 naechster = 10;
};

// The first nine entries, up to min_unten, are the margin rules; the others cover the address and
// the table font. Two pairs fit together: min_breite 160 plus max_links_rechts 50 gives 210, and
// min_hoehe 200 plus max_oben_unten 97 gives 297, the same proportions as the sheet preview.
// Change the two sides of a pair together.
JsonWert demoRaenderVorgabe()
{
    return JsonWert::objekt({{QStringLiteral("links"), 20},        {QStringLiteral("rechts"), 20},
                             {QStringLiteral("oben"), 45},         {QStringLiteral("unten"), 20},
                             {QStringLiteral("min_breite"), 160},  {QStringLiteral("max_links_rechts"), 50},
                             {QStringLiteral("min_hoehe"), 200},   {QStringLiteral("max_oben_unten"), 97},
                             {QStringLiteral("min_unten"), 10},    {QStringLiteral("anschrift_oben"), 45},
                             {QStringLiteral("anschrift_min"), 40}, {QStringLiteral("anschrift_max"), 50},
                             {QStringLiteral("schrift_vorgabe"), 100}, {QStringLiteral("schrift_min"), 80},
                             {QStringLiteral("schrift_max"), 100}, {QStringLiteral("anschrift_links"), 20},
                             {QStringLiteral("anschrift_links_min"), 15}, {QStringLiteral("anschrift_links_max"), 30}});
}

// Builds a copy without the named keys and leaves the source as it was; a name that isn't in the
// object has no effect. The seeds use it to make keys truly absent, which a client may treat
// differently from an empty value.
JsonObjekt ohne(const JsonObjekt &objekt, std::initializer_list<const char *> weg)
{
    JsonObjekt rest;
    for (const JsonMitglied &m : objekt) {
        if (std::none_of(weg.begin(), weg.end(), [&m](const char *s) { return m.schluessel == QLatin1String(s); }))
            rest.setze(m.schluessel, m.wert);
    }
    return rest;
}

// Builds the JSON of one sheet. The preview flag follows from the status: it is true for "fertig"
// and false for "wartet" and "fehler". The texts are read as UTF-8, and `hinweis` must not be null
// because its first character is read.
JsonObjekt demoBogen(const char *status, const char *name, const char *hinweis = "")
{
    JsonObjekt b{{QStringLiteral("status"), QString::fromUtf8(status)},
                 {QStringLiteral("name"), QString::fromUtf8(name)},
                 {QStringLiteral("minuten"), 0},
                 {QStringLiteral("spaet"), false},
                 {QStringLiteral("vorschau"), QString::fromUtf8(status) == QLatin1String("fertig")}};
    // Without a note the key is left out rather than sent empty.
    if (*hinweis)
        b.setze(QStringLiteral("hinweis"), QString::fromUtf8(hinweis));
    return b;
}

// The sheets of a letterhead keyed "1" and "2", also where they came as a list.
JsonObjekt boegenVon(const JsonObjekt &b)
{
    // Anything but a list is taken as the keyed form already. In a list the position gives the
    // key: the single entry of letterhead 4 at index 0 becomes "1". Code that changes sheets goes
    // through here and writes the keyed form back, so a list turns into an object with its first
    // change.
    if (!b["bogen"].isList())
        return parse::asMap(b["bogen"]);
    JsonObjekt boegen;
    const JsonListe liste = b["bogen"].toList();
    for (qsizetype i = 0; i < liste.size(); ++i)
        boegen.setze(QString::number(i + 1), liste[i]);
    return boegen;
}

// A letterhead with every feature key; `mehr` replaces or adds members.
JsonObjekt demoBriefkopf(qint64 id, const char *name, const char *marke, const JsonObjekt &mehr)
{
    // The id also serves as sort_order. Margins, address position and font size start as empty
    // strings, meaning no value of their own next to the rules in raender_vorgabe.
    JsonObjekt b{{QStringLiteral("id"), id},
                 {QStringLiteral("name"), QString::fromUtf8(name)},
                 {QStringLiteral("brand_name"), QString::fromUtf8(marke)},
                 {QStringLiteral("owner_name"), QStringLiteral("Nordlicht Veranstaltungstechnik GmbH")},
                 {QStringLiteral("street"), QStringLiteral("Am Sandtorkai 12")},
                 {QStringLiteral("zip"), QStringLiteral("20457")},
                 {QStringLiteral("city"), QStringLiteral("Hamburg")},
                 {QStringLiteral("phone"), QStringLiteral("040 3698-0")},
                 {QStringLiteral("email"), QStringLiteral("info@nordlicht.example")},
                 {QStringLiteral("website"), QStringLiteral("www.nordlicht.example")},
                 {QStringLiteral("tax_number"), QStringLiteral("47/123/45678")},
                 {QStringLiteral("vat_id"), QStringLiteral("DE298765432")},
                 {QStringLiteral("bank_name"), QStringLiteral("Hamburger Sparkasse")},
                 {QStringLiteral("iban"), QStringLiteral("DE12 2005 0550 1234 5678 90")},
                 {QStringLiteral("bic"), QStringLiteral("HASPDEHHXXX")},
                 {QStringLiteral("logo_height"), 14},
                 {QStringLiteral("reply_email"), QString()},
                 {QStringLiteral("sort_order"), id},
                 {QStringLiteral("is_default"), false},
                 {QStringLiteral("hat_logo"), false},
                 {QStringLiteral("own_letterhead"), false},
                 {QStringLiteral("bogen"), JsonObjekt{}},
                 {QStringLiteral("margin_left"), QString()},
                 {QStringLiteral("margin_right"), QString()},
                 {QStringLiteral("margin_top"), QString()},
                 {QStringLiteral("margin_bottom"), QString()},
                 {QStringLiteral("margin2_left"), QString()},
                 {QStringLiteral("margin2_right"), QString()},
                 {QStringLiteral("margin2_top"), QString()},
                 {QStringLiteral("margin2_bottom"), QString()},
                 {QStringLiteral("address_top"), QString()},
                 {QStringLiteral("table_font_pct"), QString()},
                 {QStringLiteral("address_left"), QString()},
                 {QStringLiteral("raender_vorgabe"), demoRaenderVorgabe()},
                 {QStringLiteral("sig_aktiv"), true},
                 {QStringLiteral("sig_logo"), true},
                 {QStringLiteral("sig_funktion"), QStringLiteral("Projektleitung")},
                 {QStringLiteral("sig_telefon_label"), QStringLiteral("Mobil")},
                 {QStringLiteral("sig_telefon"), QStringLiteral("0170 5558821")},
                 {QStringLiteral("sig_farbe"), QStringLiteral("#1F6FEB")},
                 {QStringLiteral("sig_art"), QStringLiteral("felder")},
                 {QStringLiteral("sig_html"), QString()},
                 {QStringLiteral("sig_bild_hosts"), QString()}};
    // Runs after the defaults so that the caller's values win: letterhead 1 passes margin_top
    // 52.5, which takes the place of the empty string.
    for (const JsonMitglied &m : mehr)
        b.setze(m.schluessel, m.wert);
    return b;
}

// A PNG: a logo (a coloured mark on white) or a sheet's preview (a page with a band at the top).
QByteArray demoBild(QSize groesse, QColor farbe, bool seite)
{
    // A new QImage has undefined pixels, so the white fill has to come before any drawing.
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    // All measures are fractions of the size. For a 210 x 297 page the band is about 24 high, and
    // the six text lines start at y 89 and follow about 21 apart, the last at 193.
    if (seite) {
        p.drawRect(QRectF(0, 0, groesse.width(), groesse.height() * 0.08));
        p.setBrush(farbe.lighter(170));
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(groesse.width() * 0.12, groesse.height() * (0.3 + i * 0.07), groesse.width() * 0.7, 3));
    } else {
        // At 120 x 40 the circle is 32 wide at (4, 4), and the bar runs from x 40 to 116. The
        // bar's width is the image width less 1.1 times the height, so a logo has to be clearly
        // wider than high.
        p.drawEllipse(QRectF(groesse.height() * 0.1, groesse.height() * 0.1, groesse.height() * 0.8, groesse.height() * 0.8));
        p.setBrush(farbe.darker(140));
        p.drawRect(QRectF(groesse.height(), groesse.height() * 0.35, groesse.width() - groesse.height() * 1.1,
                          groesse.height() * 0.3));
    }
    // Painting ends before the image is encoded, so no painter is active on it while save reads
    // the pixels.
    p.end();
    QByteArray png;
    // The buffer writes straight into `png`, which is declared first and so outlives it.
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return png;
}

// The common answer of the single read, the template for a new letterhead, the saves and the
// removals of a sheet or logo. The notes are sent under sig_hinweise only if there are some;
// otherwise the key is missing.
FakeServer::Antwort briefkopfAntwort(const JsonObjekt &b, const QStringList &hinweise = {})
{
    JsonObjekt antwort{{QStringLiteral("briefkopf"), b}};
    if (!hinweise.isEmpty()) {
        JsonListe liste;
        for (const QString &h : hinweise)
            liste.append(h);
        antwort.setze(QStringLiteral("sig_hinweise"), liste);
    }
    return FakeServer::Antwort::json(JsonWert(antwort).alsJson());
}

// The values of a save, from a JSON body or the fields of a multipart one.
QList<std::pair<QString, QString>> briefkopfWerte(const FakeServer::Anfrage &a)
{
    // The presence of multipart parts decides the form; with parts, the raw body is not parsed as
    // JSON.
    QList<std::pair<QString, QString>> werte;
    if (!a.teile.isEmpty()) {
        for (const FakeServer::Teil &t : a.teile) {
            // Parts with a file name are uploads; uebernimmBriefkopf looks at them itself, so
            // their bytes never end up among the text values.
            if (t.dateiname.isEmpty())
                werte.append({t.name, QString::fromUtf8(t.daten)});
        }
        return werte;
    }
    // A body that can't be parsed counts as a save without values instead of ending the handler
    // with an exception. A create then fails on its empty name with 422.
    try {
        for (const JsonMitglied &m : parse::asMap(JsonWert::ausJson(a.body)))
            werte.append({m.schluessel, parse::asText(m.wert).value_or(QString())});
    } catch (const std::exception &) {
    }
    return werte;
}

// Takes a save's values and files into `b`; the cleaning notes of its signature HTML.
QStringList uebernimmBriefkopf(JsonObjekt &b, const FakeServer::Anfrage &a)
{
    // Changes only the `b` passed in; the caller decides whether to store it. That lets the create
    // route reject a letterhead after its values were taken.
    QStringList hinweise;
    // Starts as false and is written after the loop whether or not the field came, so a save
    // without is_default, like an unticked checkbox in a form, clears the flag. The switches
    // own_letterhead, sig_aktiv and sig_logo keep their old value if they are not sent.
    bool standard = false;
    for (const auto &[s, text] : briefkopfWerte(a)) {
        if (s == QLatin1String("is_default")) {
            standard = text == QLatin1String("1");
            continue;
        }
        if (s == QLatin1String("sig_html") && text.contains(QLatin1String("<script"), Qt::CaseInsensitive)) {
            QString sauber = text;
            // The lazy match ends at the nearest closing tag, so text between two script blocks
            // survives, and the dot has to match line breaks for blocks of several lines. For
            // example, "<p>Hallo</p><SCRIPT>x()</SCRIPT>" is stored as "<p>Hallo</p>" and gives
            // one note.
            sauber.remove(QRegularExpression(QStringLiteral("<script[^>]*>.*?</script>"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
            b.setze(s, sauber);
            hinweise << QStringLiteral("ein <script>-Block (Skripte laufen in E-Mails nicht)");
            continue;
        }
        // These are booleans in the JSON, so the text is converted: "1" is true, any other text
        // false.
        if (s == QLatin1String("own_letterhead") || s == QLatin1String("sig_aktiv") || s == QLatin1String("sig_logo")) {
            b.setze(s, text == QLatin1String("1"));
            continue;
        }
        // The remaining values are stored as text, so the seeded number 52.5 in margin_top comes
        // back as a string once a save has sent that field.
        b.setze(s, text);
    }
    b.setze(QStringLiteral("is_default"), standard);
    for (const FakeServer::Teil &t : a.teile) {
        // Only the fact of the upload is kept, not the image; the logo route draws its own
        // picture.
        if (t.name == QLatin1String("logo") && !t.dateiname.isEmpty())
            b.setze(QStringLiteral("hat_logo"), true);
        // The last character of the part name is the sheet's key: "paper2" gives "2". A new upload
        // starts again as "wartet", even in place of a converted sheet, and only sheet 2 of
        // letterhead 1 has a step that moves it on.
        if ((t.name == QLatin1String("paper1") || t.name == QLatin1String("paper2")) && !t.dateiname.isEmpty()) {
            JsonObjekt boegen = boegenVon(b);
            // The temporary UTF-8 bytes live until the end of this statement, which is enough
            // because demoBogen copies them into a QString.
            boegen.setze(t.name.right(1), demoBogen("wartet", t.dateiname.toUtf8().constData()));
            b.setze(QStringLiteral("bogen"), boegen);
        }
    }
    return hinweise;
}

// Seeds four letterheads and registers the routes on the server. The handlers capture the shared
// pointer by value, so the state outlives this function for as long as one of them exists.
void demoBriefkopfRouten(FakeServer &server)
{
    auto stand = std::make_shared<DemoBriefkoepfe>();
    JsonObjekt boegen1{{QStringLiteral("1"), demoBogen("fertig", "Nordlicht Seite 1.pdf", "2 Seiten, die erste gilt.")},
                       {QStringLiteral("2"), demoBogen("wartet", "Nordlicht Folgeseiten.pdf")}};
    // The only seed marked as the standard, and therefore the one the delete route refuses. Its
    // sheet 1 has a preview from the start, its sheet 2 only after the reads counted in `lies`.
    stand->briefkoepfe.insert(1, demoBriefkopf(1, "Nordlicht Veranstaltungstechnik", "NORDLICHT",
                                               {{QStringLiteral("is_default"), true},
                                                {QStringLiteral("hat_logo"), true},
                                                {QStringLiteral("own_letterhead"), true},
                                                {QStringLiteral("bogen"), boegen1},
                                                {QStringLiteral("margin_top"), 52.5},
                                                {QStringLiteral("table_font_pct"), 95}}));
    JsonObjekt sued = demoBriefkopf(2, "Nordlicht Verleih Süd", "NORDLICHT VERLEIH",
                                    {{QStringLiteral("street"), QStringLiteral("Landsberger Str. 302")},
                                     {QStringLiteral("zip"), QStringLiteral("80687")},
                                     {QStringLiteral("city"), QStringLiteral("München")}});
    // An older letterhead: no VAT id, no own-paper switch and no rules of the address from the left.
    JsonObjekt ohneUst;
    // The two keys are dropped, not emptied, so the answer looks like one that doesn't know these
    // features. A save that sends one of them adds it again.
    for (const JsonMitglied &m : sued) {
        if (m.schluessel != QLatin1String("vat_id") && m.schluessel != QLatin1String("own_letterhead"))
            ohneUst.setze(m.schluessel, m.wert);
    }
    ohneUst.setze(QStringLiteral("raender_vorgabe"), ohne(demoRaenderVorgabe().toMap(), {"anschrift_links", "anschrift_links_min", "anschrift_links_max"}));
    stand->briefkoepfe.insert(2, ohneUst);
    // "Alt": eight of the nine margin rules, so no margins are offered; the address rules
    // complete. Its own paper is switched off, its converted sheet sent as a list.
    JsonListe altBoegen;
    // A plain list with one entry; boegenVon makes it sheet "1", so the preview route serves it as
    // /bogen/1.
    altBoegen.append(demoBogen("fertig", "Alt Briefpapier.pdf"));
    stand->briefkoepfe.insert(4, demoBriefkopf(4, "Alt", "NORDLICHT ALT",
                                               {{QStringLiteral("raender_vorgabe"), ohne(demoRaenderVorgabe().toMap(), {"min_unten"})},
                                                {QStringLiteral("bogen"), altBoegen}}));
    // With status "fehler" the sheet has no preview and its route answers 404; the note carries
    // the reason. This is also the seed whose signature is given as HTML rather than as fields.
    stand->briefkoepfe.insert(
        3, demoBriefkopf(3, "Messe-Marke", "MESSEBAU NORD",
                         {{QStringLiteral("hat_logo"), true},
                          {QStringLiteral("own_letterhead"), true},
                          {QStringLiteral("bogen"),
                           JsonObjekt{{QStringLiteral("1"), demoBogen("fehler", "Messe Briefpapier.pdf",
                                                                      "Die Datei ist verschlüsselt; bitte ohne Kennwort speichern.")}}},
                          {QStringLiteral("sig_art"), QStringLiteral("html")},
                          {QStringLiteral("sig_html"), QStringLiteral("<p><b>Messebau Nord</b><br>Halle 3, Stand 12</p>")}}));

    // Sheet 2 of letterhead 1 is converted after the third read.
    const auto lies = [stand](qint64 id) {
        JsonObjekt b = stand->briefkoepfe.value(id);
        // The id is tested first, so reads of other letterheads don't count. Reads one and two
        // still show "wartet", the third shows "fertig". The counter isn't reset, so a sheet 2
        // uploaded after that is ready on the next read.
        if (id == 1 && ++stand->lesungenBogen2 >= 3) {
            JsonObjekt boegen = boegenVon(b);
            // Only a waiting sheet is converted; one that was removed in the meantime must not
            // reappear.
            if (parse::asText(parse::asMap(boegen["2"])["status"]) == QStringLiteral("wartet")) {
                boegen.setze(QStringLiteral("2"), demoBogen("fertig", "Nordlicht Folgeseiten.pdf"));
                b.setze(QStringLiteral("bogen"), boegen);
                // `b` is a copy, so the new status has to be stored for the preview route and
                // later reads to see it.
                stand->briefkoepfe.insert(id, b);
            }
        }
        return b;
    };

    // Reads the map directly instead of through `lies`, so fetching the list doesn't bring the
    // conversion of sheet 2 forward.
    server.route("GET", "/api/v1/briefkoepfe", [stand](const FakeServer::Anfrage &) {
        JsonListe liste;
        for (const JsonObjekt &b : stand->briefkoepfe)
            liste.append(b);
        return FakeServer::Antwort::json(JsonWert::objekt({{QStringLiteral("briefkoepfe"), liste}}).alsJson());
    });
    // The template for a new letterhead, not stored. Name, brand and owner are empty while the
    // other sample values stay, and the id is null because a number is given only on create. Read
    // as an id, "neu" would become 0, which no seeded or created letterhead has.
    server.route("GET", "/api/v1/briefkoepfe/neu", [](const FakeServer::Anfrage &) {
        JsonObjekt neu = demoBriefkopf(0, "", "", {{QStringLiteral("owner_name"), QString()}});
        neu.setze(QStringLiteral("id"), nullptr);
        return briefkopfAntwort(neu);
    });
    server.route("GET", "/api/v1/briefkoepfe/{id}", [stand, lies](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // Checked before `lies`, because value() on a missing id would return an empty object and
        // the answer would look like a success.
        if (!stand->briefkoepfe.contains(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return briefkopfAntwort(lies(id));
    });
    server.route("POST", "/api/v1/briefkoepfe", [stand](const FakeServer::Anfrage &a) {
        // The number is taken before the check of the name, so a rejected create uses it up: if
        // the first attempt fails with 10, the next gets 11.
        const qint64 id = stand->naechster++;
        JsonObjekt b = demoBriefkopf(id, "", "", {});
        const QStringList hinweise = uebernimmBriefkopf(b, a);
        // A name of blanks counts as empty. The return comes before the insert, so a rejected
        // letterhead leaves nothing in the list.
        if (parse::asText(b["name"]).value_or(QString()).trimmed().isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Bitte eine Bezeichnung eingeben.")});
        stand->briefkoepfe.insert(id, b);
        return briefkopfAntwort(b, hinweise);
    });
    server.route("POST", "/api/v1/briefkoepfe/{id}/bearbeiten", [stand](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!stand->briefkoepfe.contains(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // The save starts from the stored letterhead, so apart from is_default, fields it doesn't
        // send keep their values.
        JsonObjekt b = stand->briefkoepfe.value(id);
        const QStringList hinweise = uebernimmBriefkopf(b, a);
        stand->briefkoepfe.insert(id, b);
        return briefkopfAntwort(b, hinweise);
    });
    server.route("POST", "/api/v1/briefkoepfe/{id}/loeschen", [stand](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // The standard is refused before anything is removed. An unknown id yields an empty object
        // here, passes this test and gets its 404 below, where remove reports zero removed
        // entries.
        if (parse::asBool(stand->briefkoepfe.value(id)["is_default"]))
            return FakeServer::Antwort::fehler(409, QStringLiteral("briefkopf_standard"),
                                               {QStringLiteral("Der Standardbriefkopf lässt sich nicht löschen.")});
        if (stand->briefkoepfe.remove(id) == 0)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return FakeServer::Antwort::json("{\"ok\":true}");
    });
    server.route("GET", "/api/v1/briefkoepfe/{id}/logo", [stand](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // Covers both a letterhead without a logo and an unknown id.
        if (!parse::asBool(stand->briefkoepfe.value(id)["hat_logo"]))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Both sizes have the ratio 3:1, so the large logo is the small one drawn four times as
        // big rather than a scaled image.
        const bool gross = a.query.queryItemValue(QStringLiteral("gross")) == QLatin1String("1");
        const QColor farbe = id == 3 ? QColor(0xE0, 0x1E, 0x37) : QColor(0x1F, 0x6F, 0xEB);
        return FakeServer::Antwort::daten(demoBild(gross ? QSize(480, 160) : QSize(120, 40), farbe, false), "image/png");
    });
    server.route("GET", "/api/v1/briefkoepfe/{id}/bogen/{nummer}", [stand](const FakeServer::Anfrage &a) {
        const JsonObjekt b = stand->briefkoepfe.value(a.platzhalter.at(0).toLongLong());
        // Going through boegenVon lets the number in the path work for the list form too. An
        // unknown letterhead, a missing sheet and one that is waiting or failed all end in the
        // same 404. Asking for the preview doesn't count as a read for the conversion.
        const JsonObjekt bogen = parse::asMap(boegenVon(b)[a.platzhalter.at(1)]);
        if (parse::asText(bogen["status"]) != QStringLiteral("fertig"))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return FakeServer::Antwort::daten(demoBild(QSize(210, 297), QColor(0x1F, 0x6F, 0xEB), true), "image/png");
    });
    server.route("GET", "/api/v1/briefkoepfe/{id}/muster", [stand](const FakeServer::Anfrage &a) {
        const JsonObjekt b = stand->briefkoepfe.value(a.platzhalter.at(0).toLongLong());
        // The sample is built from the stored values, so a saved change of name, owner or street
        // shows in the next PDF.
        const QString name = parse::asText(b["name"]).value_or(QStringLiteral("Briefkopf"));
        return FakeServer::Antwort::daten(demoPdf(QStringLiteral("Musterbeleg – ") + name,
                                                  {parse::asText(b["owner_name"]).value_or(QString()),
                                                   parse::asText(b["street"]).value_or(QString()),
                                                   QStringLiteral("Angebot A-2026-0001 · Beispielpositionen")}),
                                          "application/pdf");
    });
    server.route("POST", "/api/v1/briefkoepfe/{id}/bogen/{nummer}/weg", [stand](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!stand->briefkoepfe.contains(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonObjekt b = stand->briefkoepfe.value(id);
        JsonObjekt boegen;
        // Rebuilds the sheets without the given number; removing one that isn't there is no error
        // and returns the letterhead as usual. The result is stored in the keyed form, so
        // letterhead 4 goes from a list to an empty object when its sheet 1 is removed.
        for (const JsonMitglied &m : boegenVon(b)) {
            if (m.schluessel != a.platzhalter.at(1))
                boegen.setze(m.schluessel, m.wert);
        }
        b.setze(QStringLiteral("bogen"), boegen);
        stand->briefkoepfe.insert(id, b);
        return briefkopfAntwort(b);
    });
    server.route("POST", "/api/v1/briefkoepfe/{id}/logo-weg", [stand](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!stand->briefkoepfe.contains(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonObjekt b = stand->briefkoepfe.value(id);
        // Clearing the flag is the whole removal: the logo route checks it and answers 404 from
        // then on. A second call changes nothing and succeeds as well.
        b.setze(QStringLiteral("hat_logo"), false);
        stand->briefkoepfe.insert(id, b);
        return briefkopfAntwort(b);
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoBriefkopfRouten)

} // namespace quorvel::test
