// The demo's venue page: every venue's detail, kept in memory once it was opened and changed by
// the page's writes (master data, properties, contacts, the position with its map image,
// deactivation, deletion and reactivation, the upload, change and deletion of files) and the
// creation of new venues.
// "Stadthalle Godesberg" has contacts (one for the crew), properties, three photos (JPEG, PNG
// and WEBP with previews), three plans and three projects; the map image is drawn here and
// changes with the version that a position call raises.
#include "demo_pdf.h"
#include "demo_venues.h"
#include "demo_zeit.h"

#include "core/parse.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace quorvel::test {

namespace {

// Answers the venue page from the shared DemoVenueDaten. A handler gets the venue's detail from
// demoDetail, which makes it on first use, changes it and in most cases replies through
// demoDetailJson. That step brings the counts and the map address up to date and copies the venue
// back into the list of venues, so both hold the same values. File contents are in one table by
// file id, with previews under the negative id. Several helpers dereference the result of
// demoDetail without a test, so their callers must first make sure that the venue exists.
constexpr qint64 demoGodesberg = 1001;

using Antwort = FakeServer::Antwort;

// A picture without text (the demo server has no fonts): sky, hall and stage in `farbe`.
QByteArray demoFoto(const QColor &farbe, int breite, int hoehe, const char *format)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient himmel(0, 0, 0, hoehe);
    himmel.setColorAt(0, farbe.lighter(170));
    himmel.setColorAt(1, farbe.lighter(110));
    p.fillRect(bild.rect(), himmel);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe.darker(160));
    p.drawRect(QRectF(breite * 0.1, hoehe * 0.35, breite * 0.8, hoehe * 0.55));
    p.setBrush(farbe.darker(120));
    p.drawPolygon(QPolygonF{QPointF(breite * 0.05, hoehe * 0.38), QPointF(breite * 0.5, hoehe * 0.12),
                            QPointF(breite * 0.95, hoehe * 0.38)});
    p.setBrush(QColor(255, 236, 170));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(breite * (0.17 + i * 0.14), hoehe * 0.5, breite * 0.07, hoehe * 0.14));
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // `format` names one of Qt's image writers. If the installation has none for it, which can
    // happen with WEBP, save fails and the returned array is empty.
    bild.save(&puffer, format, 85);
    return bytes;
}

// The server's map image: streets, a park and the river around a red marker; the version
// shifts the section, so that a new position shows a new picture.
QByteArray demoKarte(qint64 venueId, int version)
{
    constexpr int breite = 760;
    constexpr int hoehe = 420;
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // The offset depends on venue and version alone, so the same address gives the same picture.
    // Venue 1001 has 37,037 + 53 = 37,090 at version 1, which leaves 10, and 63 at version 2. As
    // 53 and 120 share no factor, an offset comes back only after 120 versions.
    const int versatz = int((venueId * 37 + version * 53) % 120);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xE6, 0xC1));
    p.drawRoundedRect(QRectF(60 + versatz, 40, 180, 120), 18, 18);
    p.setBrush(QColor(0xAA, 0xD3, 0xDF));
    p.drawRect(QRectF(0, 300 - versatz / 3, breite, 46));
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
    for (int x = -versatz; x < breite; x += 150)
        p.drawLine(x, 0, x + 90, hoehe);
    for (int y = 30 + versatz / 2; y < hoehe; y += 110)
        p.drawLine(0, y, breite, y + 20);
    p.setPen(QPen(QColor(0xF7, 0xCF, 0x6B), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(0, 210, breite, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD6, 0x3B, 0x2F));
    // The marker stays in the middle while the ground shifts around it. Its tip, not its head, is
    // on the centre point (380, 210).
    const QPointF mitte(breite / 2.0, hoehe / 2.0);
    p.drawEllipse(mitte + QPointF(0, -22), 15, 15);
    p.drawPolygon(QPolygonF{mitte + QPointF(-13, -16), mitte, mitte + QPointF(13, -16)});
    p.setBrush(Qt::white);
    p.drawEllipse(mitte + QPointF(0, -22), 6, 6);
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// Makes a file entry for the prepared venue. The preview address has that venue's id built in, so
// the helper does not fit files of other venues. Without a preview the key is left out.
JsonObjekt demoDatei(qint64 id, const char *art, const QString &titel, const QString &name, const char *typ,
                     qint64 bytes, bool crew, bool vorschau)
{
    JsonObjekt datei{{"id", id}, {"art", art}, {"titel", titel}, {"name", name}, {"typ", typ}, {"bytes", bytes},
                     {"crew", crew}};
    if (vorschau)
        datei.setze(QStringLiteral("vorschau_url"), QStringLiteral("/api/v1/venues/%1/datei/%2?vorschau=1").arg(demoGodesberg).arg(id));
    return datei;
}

// "Stadthalle Godesberg" as its page shows it.
void demoGodesbergAusbauen(JsonObjekt &detail, DemoVenueDaten &daten)
{
    // Puts fixed lists in place of what the detail had under these keys. demoDetail calls this
    // when it makes the detail and not on later requests, so edits are not overwritten.
    detail.setze(QStringLiteral("kontakte"),
                 JsonListe{JsonObjekt{{"id", 11}, {"name", "Ole Brandt"}, {"rolle", "Haustechnik"},
                                      {"telefon", "+49 228 9591-210"}, {"email", "technik@stadthalle-godesberg.de"},
                                      {"crew", true}},
                           JsonObjekt{{"id", 12}, {"name", "Miriam Keller"}, {"rolle", "Veranstaltungsbüro"},
                                      {"telefon", "+49 228 9591-200"}, {"email", "buero@stadthalle-godesberg.de"},
                                      {"crew", false}},
                           JsonObjekt{{"id", 13}, {"name", "Jens Hartmann"}, {"rolle", "Hausmeister"},
                                      {"telefon", "+49 170 5550133"}, {"email", ""}, {"crew", false}}});
    detail.setze(QStringLiteral("eigenschaften"),
                 JsonListe{JsonObjekt{{"name", "Ladezone"}, {"wert", "Tor 3, zwei Lkw gleichzeitig"}},
                           JsonObjekt{{"name", "Strom"}, {"wert", "CEE 63 A an der Bühne, 2 × 32 A im Saal"}},
                           JsonObjekt{{"name", "Deckenlast"}, {"wert", "12 Punkte à 500 kg"}}});
    const struct
    {
        qint64 id;
        const char *art;
        const char *titel;
        const char *name;
        const char *typ;
        const char *format;
        QColor farbe;
        bool crew;
    } fotos[] = {{100101, "foto", "Großer Saal", "saal.jpg", "jpg", "JPEG", QColor(0x2D, 0x6C, 0xDF), true},
                 {100102, "foto", "Foyer", "foyer.png", "png", "PNG", QColor(0xA2, 0x6A, 0x00), false},
                 {100103, "foto", "Bühne", "buehne.webp", "webp", "WEBP", QColor(0x1A, 0x8A, 0x52), false}};
    JsonListe dateien;
    // The contents are stored first, because the entry reads its size back from the table. The ids
    // are fixed, so they must stay outside the range that naechsteDatei hands out to uploads.
    for (const auto &f : fotos) {
        daten.dateien.insert(f.id, demoFoto(f.farbe, 1200, 800, f.format));
        // The preview is a smaller drawing under the negative id, -100101 for 100101. This needs
        // file ids to be positive, or the two kinds would collide.
        daten.dateien.insert(-f.id, demoFoto(f.farbe, 240, 160, f.format));
        dateien.append(demoDatei(f.id, f.art, QString::fromUtf8(f.titel), QString::fromLatin1(f.name), f.typ,
                                 daten.dateien.value(f.id).size(), f.crew, true));
    }
    const struct
    {
        qint64 id;
        const char *art;
        const char *titel;
        const char *name;
        bool crew;
    } plaene[] = {{100151, "grundriss", "Grundriss EG", "grundriss-eg.pdf", true},
                  {100152, "strom", "Stromplan Bühne", "strom-buehne.pdf", false},
                  {100153, "rigging", "Riggingpunkte", "rigging.pdf", true}};
    // Plans get no entry under a negative id, which matches the missing preview address in their
    // list entry.
    for (const auto &pl : plaene) {
        daten.dateien.insert(pl.id, demoPdf(QString::fromUtf8(pl.titel),
                                            {QStringLiteral("Stadthalle Godesberg"), QStringLiteral("Koblenzer Str. 80, 53177 Bonn")}));
        dateien.append(demoDatei(pl.id, pl.art, QString::fromUtf8(pl.titel), QString::fromLatin1(pl.name), "pdf",
                                 daten.dateien.value(pl.id).size(), pl.crew, false));
    }
    detail.setze(QStringLiteral("dateien"), dateien);
    detail.setze(QStringLiteral("projekte"),
                 JsonListe{JsonObjekt{{"id", 1043}, {"nummer", "P-2026-043"}, {"name", "Sommerfest Rheinaue"},
                                      {"von", demoVerlegt(u"2026-06-02")}, {"bis", demoVerlegt(u"2026-06-05")}, {"hauptort", true}},
                           JsonObjekt{{"id", 1011}, {"nummer", "P-2026-011"}, {"name", "Jahresempfang Stadtwerke"},
                                      {"von", demoVerlegt(u"2026-03-12")}, {"bis", demoVerlegt(u"2026-03-12")}, {"hauptort", false}},
                           JsonObjekt{{"id", 1014}, {"nummer", "P-2026-014"}, {"name", "Tagung Kommunalforum"},
                                      {"von", demoVerlegt(u"2026-04-20")}, {"bis", demoVerlegt(u"2026-04-21")}, {"hauptort", true}}});
}

// Returns the venue's own entry in the list, for changes in place, or nullptr. The pointer must
// not be kept once venues are added or removed.
JsonObjekt *demoRoh(DemoVenueDaten &daten, qint64 id)
{
    for (JsonObjekt &roh : daten.venues) {
        if (roh["id"].toInt() == id)
            return &roh;
    }
    return nullptr;
}

// The detail of a venue, made on first use; nullptr for an unknown one.
JsonObjekt *demoDetail(DemoVenueDaten &daten, qint64 id)
{
    // Writes are kept in the stored detail, so building it again would lose them. The pointer
    // leads into `details` and is dead once that entry is removed.
    if (daten.details.contains(id))
        return &daten.details[id];
    const JsonObjekt *roh = demoRoh(daten, id);
    if (!roh)
        return nullptr;
    JsonObjekt detail = demoVenueDetail(*roh);
    if (id == demoGodesberg)
        demoGodesbergAusbauen(detail, daten);
    return &daten.details.insert(id, detail).value();
}

// The detail as the server answers it: the venue's counts and map addresses follow its lists.
QByteArray demoDetailJson(DemoVenueDaten &daten, qint64 id)
{
    // The venue must exist, as the pointer is dereferenced at once. The call changes the stored
    // detail and the list too, not just the answer, and the deletion route relies on that.
    JsonObjekt &detail = *demoDetail(daten, id);
    JsonObjekt venue = detail["venue"].toMap();
    qint64 fotos = 0;
    qint64 plaene = 0;
    // The condition picks the counter to raise. Every kind other than "foto" counts as a plan, so
    // the prepared "grundriss", "strom" and "rigging" make 3.
    for (const JsonWert &d : detail["dateien"].toList())
        ++(d["art"].toText() == u"foto" ? fotos : plaene);
    venue.setze(QStringLiteral("fotos"), fotos);
    venue.setze(QStringLiteral("plaene"), plaene);
    venue.setze(QStringLiteral("kontakte"), detail["kontakte"].toList().size());
    // The larger number wins, since a venue can have a project count without listing the projects:
    // 4 with an empty list stays 4.
    venue.setze(QStringLiteral("projekte"), std::max<qint64>(venue["projekte"].toInt(), detail["projekte"].toList().size()));
    detail.setze(QStringLiteral("venue"), venue);
    if (!venue["lat"].isNull() && !venue["lng"].isNull()) {
        // A venue whose position has not been changed yet counts as version 1. The version is part
        // of the address, so raising it gives the client a new picture to load.
        const int version = daten.kartenVersionen.value(id, 1);
        detail.setze(QStringLiteral("karte_url"), QStringLiteral("/api/v1/venues/%1/karte?v=%2").arg(id).arg(version));
        detail.setze(QStringLiteral("osm_url"), QStringLiteral("https://www.openstreetmap.org/?mlat=%1&mlon=%2")
                                                    .arg(venue["lat"].alsText(), venue["lng"].alsText()));
    }
    // The list holds its own copy of the venue; without this step a renamed venue would keep its
    // old name there.
    if (JsonObjekt *roh = demoRoh(daten, id))
        *roh = venue;
    return JsonWert(detail).alsJson();
}

Antwort nichtDa()
{
    return Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Diese Venue gibt es nicht.")});
}

// A typed coordinate as the server stores it: a number, or nothing for an empty text.
JsonWert demoKoordinate(const JsonWert &wert)
{
    // What asDouble can't turn into a number becomes null, and demoDetailJson makes no map address
    // from a null coordinate.
    const std::optional<double> zahl = parse::asDouble(wert);
    return zahl ? JsonWert(*zahl) : JsonWert();
}

void demoBearbeiten(DemoVenueDaten &daten, qint64 id, const JsonWert &koerper)
{
    // Changes just what the body names; a missing key leaves its value alone, which lets the
    // creation route pass contacts and nothing else. `venue` is a copy, so the changes count only
    // after it is put back into the detail below.
    JsonObjekt &detail = *demoDetail(daten, id);
    JsonObjekt venue = detail["venue"].toMap();
    // Taken before the new values go in, to tell later whether the address has changed. Street,
    // zip and city count, the country does not.
    const QString alteAnschrift = venue["street"].alsText() + venue["zip"].alsText() + venue["city"].alsText();
    for (const char *schluessel : {"name", "street", "zip", "city", "country", "phone", "access_info", "site_info"}) {
        if (koerper.toMap().enthaelt(schluessel))
            venue.setze(QString::fromLatin1(schluessel), koerper[schluessel].toText());
    }
    if (koerper.toMap().enthaelt("geo_auto")) {
        // Without geo_auto the sent coordinates replace the old ones and the version rises, even
        // if they are equal. With it, a changed address renews the time and the version but leaves
        // the coordinates as they are, and an unchanged one does neither.
        const bool auto_ = koerper["geo_auto"].toBool();
        venue.setze(QStringLiteral("geo_auto"), auto_);
        if (!auto_) {
            venue.setze(QStringLiteral("lat"), demoKoordinate(koerper["lat"]));
            venue.setze(QStringLiteral("lng"), demoKoordinate(koerper["lng"]));
            daten.kartenVersionen[id] = daten.kartenVersionen.value(id, 1) + 1;
        } else if (alteAnschrift != venue["street"].alsText() + venue["zip"].alsText() + venue["city"].alsText()) {
            venue.setze(QStringLiteral("geo_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            daten.kartenVersionen[id] = daten.kartenVersionen.value(id, 1) + 1;
        }
    }
    detail.setze(QStringLiteral("venue"), venue);
    if (koerper.toMap().enthaelt("eigenschaften"))
        detail.setze(QStringLiteral("eigenschaften"), koerper["eigenschaften"]);
    if (koerper.toMap().enthaelt("kontakte")) {
        JsonListe kontakte;
        // The whole list is replaced and numbered anew from the venue id, so venue 1001 gets
        // 10011, 10012 and so on. Ids sent by the client are overwritten, so a contact's id may
        // differ after a save.
        qint64 naechste = id * 10;
        for (const JsonWert &k : koerper["kontakte"].toList()) {
            JsonObjekt kontakt = k.toMap();
            kontakt.setze(QStringLiteral("id"), ++naechste);
            kontakt.setze(QStringLiteral("crew"), k["crew"].toText() == u"1");
            kontakte.append(kontakt);
        }
        detail.setze(QStringLiteral("kontakte"), kontakte);
    }
}

// Finds a position for the address: near the town's known centre, or none for an address the
// demo does not know.
void demoPositionBestimmen(DemoVenueDaten &daten, qint64 id)
{
    // The city decides: if it is empty, the coordinates are cleared and the status says so;
    // otherwise the position moves a small step from the old one, so a repeated call has a visible
    // effect. The map version rises in both cases.
    JsonObjekt &detail = *demoDetail(daten, id);
    JsonObjekt venue = detail["venue"].toMap();
    venue.setze(QStringLiteral("geo_auto"), true);
    if (venue["city"].alsText().isEmpty()) {
        venue.setze(QStringLiteral("lat"), JsonWert());
        venue.setze(QStringLiteral("lng"), JsonWert());
        venue.setze(QStringLiteral("geo_status"), QStringLiteral("nicht_gefunden"));
    } else {
        // Without old coordinates the id spreads the venues: 1012 starts at 50.7 + 12 / 100 =
        // 50.82 and 7.1 + 22 / 100 = 7.32. The step and the rounding to four decimals give 50.8204
        // and 7.3203, the next call 50.8208 and 7.3206.
        const double lat = parse::asDouble(venue["lat"]).value_or(50.7 + double(id % 50) / 100);
        const double lng = parse::asDouble(venue["lng"]).value_or(7.1 + double(id % 30) / 100);
        venue.setze(QStringLiteral("lat"), std::round((lat + 0.0004) * 10000) / 10000);
        venue.setze(QStringLiteral("lng"), std::round((lng + 0.0003) * 10000) / 10000);
        venue.setze(QStringLiteral("geo_status"), QString());
        venue.setze(QStringLiteral("geo_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    }
    detail.setze(QStringLiteral("venue"), venue);
    daten.kartenVersionen[id] = daten.kartenVersionen.value(id, 1) + 1;
}

} // namespace

// The handlers keep copies of the pointer, so the data live as long as the routes. Those that work
// on an existing venue test demoDetail first and answer nichtDa, because the helpers they call
// next do not test again.
void demoVenueSeitenRouten(FakeServer &server, std::shared_ptr<DemoVenueDaten> daten)
{
    server.route("GET", "/api/v1/venues/{id}", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!demoDetail(*daten, id))
            return nichtDa();
        return Antwort::json(demoDetailJson(*daten, id));
    });

    // A new venue; the same key answers the venue it made the first time.
    server.route("POST", "/api/v1/venues", [daten](const FakeServer::Anfrage &a) {
        const QString schluessel = QString::fromUtf8(a.header("Idempotency-Key"));
        // Looked up before the body is read, so a request repeated with its key makes no second
        // venue. The key is stored at the end, so a rejected body leaves it free for a corrected
        // attempt.
        if (!schluessel.isEmpty() && daten->angelegt.contains(schluessel))
            return Antwort::json(demoDetailJson(*daten, daten->angelegt.value(schluessel)));
        const JsonWert koerper = JsonWert::ausJson(a.body);
        if (koerper["name"].toText().trimmed().isEmpty())
            return Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Bitte den Namen angeben.")});
        qint64 id = 0;
        for (const JsonObjekt &roh : daten->venues)
            id = std::max(id, roh["id"].toInt());
        ++id;
        JsonObjekt roh{{"id", id}, {"is_active", true}, {"projekte", 0}};
        for (const char *s : {"name", "street", "zip", "city", "country", "phone", "access_info", "site_info"})
            roh.setze(QString::fromLatin1(s), koerper[s].toText());
        roh.setze(QStringLiteral("geo_auto"), koerper["geo_auto"].toBool());
        // Without geo_auto the sent coordinates are taken over. An automatic position needs a
        // city; without one the venue gets no coordinates and so no map.
        if (!koerper["geo_auto"].toBool()) {
            roh.setze(QStringLiteral("lat"), demoKoordinate(koerper["lat"]));
            roh.setze(QStringLiteral("lng"), demoKoordinate(koerper["lng"]));
        } else if (!koerper["city"].toText().isEmpty()) {
            // Near Leipzig's centre, to four decimals as a geocoder gives them.
            roh.setze(QStringLiteral("lat"), double(513400 + id % 20 * 10) / 10000);
            // Whole numbers are added first and divided last, which keeps to four decimals: id
            // 1013 has the remainder 13, so the longitude is 123,430 / 10,000 = 12.343 and the
            // latitude 51.353.
            roh.setze(QStringLiteral("lng"), double(123300 + id % 20 * 10) / 10000);
            roh.setze(QStringLiteral("geo_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        }
        daten->venues.append(roh);
        JsonObjekt detail{{"venue", roh}, {"eigenschaften", koerper["eigenschaften"].toList()},
                          {"kontakte", JsonListe{}}, {"dateien", JsonListe{}}, {"projekte", JsonListe{}}};
        // Stored before the next step, which asks demoDetail for it. Otherwise demoDetail would
        // build a detail from the list entry, and the sent properties would be missing.
        daten->details.insert(id, detail);
        // The contacts go through the edit step to get their ids and a bool for crew. With this
        // one key in the body, everything else stays as stored.
        demoBearbeiten(*daten, id, JsonWert::objekt({{"kontakte", koerper["kontakte"].toList()}}));
        if (!schluessel.isEmpty())
            daten->angelegt.insert(schluessel, id);
        return Antwort::json(demoDetailJson(*daten, id));
    });

    server.route("POST", "/api/v1/venues/{id}/bearbeiten", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!demoDetail(*daten, id))
            return nichtDa();
        demoBearbeiten(*daten, id, JsonWert::ausJson(a.body));
        return Antwort::json(demoDetailJson(*daten, id));
    });

    server.route("POST", "/api/v1/venues/{id}/position", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        if (!demoDetail(*daten, id))
            return nichtDa();
        demoPositionBestimmen(*daten, id);
        return Antwort::json(demoDetailJson(*daten, id));
    });

    server.route("POST", "/api/v1/venues/{id}/aktivieren", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        JsonObjekt *detail = demoDetail(*daten, id);
        if (!detail)
            return nichtDa();
        JsonObjekt venue = (*detail)["venue"].toMap();
        venue.setze(QStringLiteral("is_active"), true);
        detail->setze(QStringLiteral("venue"), venue);
        return Antwort::json(demoDetailJson(*daten, id));
    });

    // A venue in use is only deactivated.
    server.route("POST", "/api/v1/venues/{id}/loeschen", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        JsonObjekt *detail = demoDetail(*daten, id);
        if (!detail)
            return nichtDa();
        const JsonObjekt venue = (*detail)["venue"].toMap();
        const qint64 projekte = std::max<qint64>(venue["projekte"].toInt(), (*detail)["projekte"].toList().size());
        if (projekte > 0) {
            JsonObjekt aus = venue;
            aus.setze(QStringLiteral("is_active"), false);
            detail->setze(QStringLiteral("venue"), aus);
            // Called for its effect, not its result: it carries the inactive state into the list
            // of venues, while the answer is a short one of its own.
            demoDetailJson(*daten, id);
            return Antwort::json(JsonWert::objekt({{"geloescht", false}, {"stillgelegt", true}, {"projekte", projekte}}).alsJson());
        }
        // Detail and list entry both have to go. With the entry left, demoDetail would make the
        // venue's detail anew on the next request.
        daten->details.remove(id);
        daten->venues.removeIf([id](const JsonObjekt &roh) { return roh["id"].toInt() == id; });
        return Antwort::json(JsonWert::objekt({{"geloescht", true}}).alsJson());
    });

    server.route("GET", "/api/v1/venues/{id}/karte", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // The version comes from the address, not from the stored one, so an older address still
        // gives its older picture. Without a number it is 0.
        const int version = a.query.queryItemValue(QStringLiteral("v")).toInt();
        return Antwort::daten(demoKarte(id, version), "image/png");
    });

    server.route("GET", "/api/v1/venues/{id}/datei/{datei}", [daten](const FakeServer::Anfrage &a) {
        const qint64 dateiId = a.platzhalter.at(1).toLongLong();
        const bool vorschau = a.query.queryItemValue(QStringLiteral("vorschau")) == u"1";
        // The file id alone finds the contents; the venue id in the address is not read. A missing
        // preview falls through to the full file, and a file without stored contents to a drawn
        // PDF.
        if (vorschau && daten->dateien.contains(-dateiId))
            return Antwort::daten(daten->dateien.value(-dateiId), "image/jpeg");
        if (daten->dateien.contains(dateiId))
            return Antwort::daten(daten->dateien.value(dateiId), "application/octet-stream");
        // Files of venues the demo made up have made-up contents too.
        return Antwort::daten(demoPdf(QStringLiteral("Plan"), {QStringLiteral("Demo-Datei %1").arg(dateiId)}),
                              "application/pdf");
    });

    server.route("POST", "/api/v1/venues/{id}/dateien", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        JsonObjekt *detail = demoDetail(*daten, id);
        if (!detail)
            return nichtDa();
        // Reads the first part of that name as text, or gives an empty text. The fields belong to
        // the whole upload, so its files all get the same kind, title and crew flag.
        const auto feld = [&a](const char *name) {
            const QList<FakeServer::Teil> teile = a.teileNamens(QString::fromLatin1(name));
            return teile.isEmpty() ? QString() : QString::fromUtf8(teile.first().daten);
        };
        JsonListe dateien = (*detail)["dateien"].toList();
        qint64 hochgeladen = 0;
        for (const FakeServer::Teil &teil : a.teileNamens(QStringLiteral("dateien[]"))) {
            const qint64 dateiId = daten->naechsteDatei++;
            const QString name = teil.dateiname;
            // The type is the last suffix in lower case, so "Plan.EG.PDF" gives "pdf"; a name
            // without a dot has an empty type.
            const qsizetype punkt = name.lastIndexOf(u'.');
            const QString typ = punkt < 0 ? QString() : name.mid(punkt + 1).toLower();
            daten->dateien.insert(dateiId, teil.daten);
            JsonObjekt datei{{"id", dateiId}, {"art", feld("art")}, {"titel", feld("titel")}, {"name", name},
                             {"typ", typ}, {"bytes", teil.daten.size()}, {"crew", feld("crew") == u"1"}};
            // Any type but "pdf", the empty one too, gets a preview address. The preview is the
            // uploaded file itself, not a smaller picture.
            if (typ != u"pdf") {
                daten->dateien.insert(-dateiId, teil.daten);
                datei.setze(QStringLiteral("vorschau_url"), QStringLiteral("/api/v1/venues/%1/datei/%2?vorschau=1").arg(id).arg(dateiId));
            }
            dateien.append(datei);
            ++hochgeladen;
        }
        // The loop filled a copy, so the list has to be put back. The venue's counts follow with
        // the next demoDetailJson, as this answer just names the number of files.
        detail->setze(QStringLiteral("dateien"), dateien);
        return Antwort::json(JsonWert::objekt({{"hochgeladen", hochgeladen}, {"fehler", JsonListe{}}}).alsJson());
    });

    server.route("POST", "/api/v1/venues/{id}/datei/{datei}/bearbeiten", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        const qint64 dateiId = a.platzhalter.at(1).toLongLong();
        JsonObjekt *detail = demoDetail(*daten, id);
        if (!detail)
            return nichtDa();
        const JsonWert koerper = JsonWert::ausJson(a.body);
        JsonListe dateien;
        // The loop works on copies, so it builds a new list in the same order. Keys missing from
        // the body keep their values, and an unknown file id changes nothing but still gets the
        // detail as its answer.
        for (const JsonWert &d : (*detail)["dateien"].toList()) {
            JsonObjekt datei = d.toMap();
            if (datei["id"].toInt() == dateiId) {
                for (const char *schluessel : {"titel", "art"}) {
                    if (koerper.toMap().enthaelt(schluessel))
                        datei.setze(QString::fromLatin1(schluessel), koerper[schluessel].toText());
                }
                if (koerper.toMap().enthaelt("crew"))
                    datei.setze(QStringLiteral("crew"), koerper["crew"].toText() == u"1");
            }
            dateien.append(datei);
        }
        detail->setze(QStringLiteral("dateien"), dateien);
        return Antwort::json(demoDetailJson(*daten, id));
    });

    server.route("POST", "/api/v1/venues/{id}/datei/{datei}/loeschen", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        const qint64 dateiId = a.platzhalter.at(1).toLongLong();
        JsonObjekt *detail = demoDetail(*daten, id);
        if (!detail)
            return nichtDa();
        JsonListe dateien;
        // Keeps every entry but the one with the id. demoDetailJson then counts the list again, so
        // the number of photos or plans falls with it.
        for (const JsonWert &d : (*detail)["dateien"].toList()) {
            if (d["id"].toInt() != dateiId)
                dateien.append(d);
        }
        detail->setze(QStringLiteral("dateien"), dateien);
        return Antwort::json(demoDetailJson(*daten, id));
    });
}

} // namespace quorvel::test
