// The documents and photos of the demo's projects, kept in memory and changed by the cards'
// writes. "Stadtfest Kassel" (P-1043) has three documents (directions for the crew, a hall plan,
// a dispatch sheet), five photos (JPEG previews drawn here, a HEIC without preview, one with a
// conversion note, one picked up with the rights confirmed) and an upload link; every other
// project starts empty. Every write answers the whole state with a message.
#include "demo_pdf.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <memory>

namespace quorvel::test {

namespace {

// Answers the routes for a project's documents, photos and upload link from states kept in memory.
// The project id of a request picks the state, made on the first request; the handler changes it
// and demoStand turns the whole of it into the JSON answer, so a client can redraw from the reply
// to a successful write. The download routes send stored bytes instead, found by the same ids as
// the list entries. Lists and byte tables are separate, so adding or removing an entry has to
// touch both.
constexpr qint64 demoStadtfest = 1043;

using Antwort = FakeServer::Antwort;

// A photo without text (the demo server has no fonts): sky, a stage and its lights in `farbe`.
QByteArray demoBuehnenfoto(const QColor &farbe, int breite, int hoehe)
{
    // QImage leaves its pixels uninitialised, so the gradient has to fill the whole rectangle
    // before anything else is drawn.
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient himmel(0, 0, 0, hoehe);
    himmel.setColorAt(0, farbe.darker(260));
    himmel.setColorAt(1, farbe.darker(140));
    p.fillRect(bild.rect(), himmel);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    p.drawRect(QRectF(breite * 0.08, hoehe * 0.62, breite * 0.84, hoehe * 0.12));
    p.setBrush(QColor(70, 70, 80));
    p.drawRect(QRectF(breite * 0.08, hoehe * 0.12, breite * 0.84, hoehe * 0.04));
    // Six beams widen from the truss down to the stage, their centres at 0.14 to 0.865 of the
    // width, at 480 pixels from 67.2 to 415.2. The glow fades over half the height, 160 pixels of
    // 320; a beam is 147.2 pixels long, so little light is left at the stage.
    for (int i = 0; i < 6; ++i) {
        const qreal x = breite * (0.14 + i * 0.145);
        QRadialGradient licht(QPointF(x, hoehe * 0.16), hoehe * 0.5);
        licht.setColorAt(0, farbe.lighter(170));
        licht.setColorAt(1, Qt::transparent);
        p.setBrush(licht);
        p.drawPolygon(QPolygonF{QPointF(x - 4, hoehe * 0.16), QPointF(x + 4, hoehe * 0.16), QPointF(x + breite * 0.08, hoehe * 0.62),
                                QPointF(x - breite * 0.08, hoehe * 0.62)});
    }
    p.setBrush(QColor(20, 20, 26));
    for (int i = 0; i < 14; ++i)
        p.drawEllipse(QPointF(breite * (0.04 + i * 0.07), hoehe * 0.93), breite * 0.03, hoehe * 0.08);
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPEG", 85);
    return bytes;
}

struct DemoDatei
{
    QString name;
    QByteArray inhalt;
};

// The state of one project. The lists hold the entries as they go out in the answer, in order of
// creation; the tables hold the bytes. A document gets both together, while a photo without an
// entry in `bilder` is one without preview.
struct DemoUnterlagen
{
    QList<JsonObjekt> unterlagen;
    QList<JsonObjekt> fotos;
    QHash<qint64, DemoDatei> dateien;   // documents by id
    QHash<qint64, QByteArray> bilder;   // photos by id (the full picture, also the preview)
    // Without a value the answer has no upload_link key.
    std::optional<QString> link;
    // Shared by documents and photos and counted per project. It starts above the fixed ids 11 to
    // 25, so an upload can't overwrite their bytes, and a deletion does not lower it.
    qint64 naechsteId = 100;
    int linkNummer = 0;
};

// Gives the same link for the same arguments, with both numbers in hexadecimal. Project 1043
// becomes 413; number 0 becomes 1073 (4211) and number 1 becomes 2f62 (7919 + 4211 = 12130), so a
// new number makes a new link.
QString demoLink(qint64 projektId, int nummer)
{
    return QStringLiteral("https://portal.demo.example/u/3f9c%1e%2a7d").arg(projektId, 0, 16).arg(nummer * 7919 + 4211, 0, 16);
}

// Below 1 MiB the text counts whole KB, rounded down but at least 1, so 500 bytes read "1 KB".
// From there on it is MB with one decimal and a comma: 1,572,864 bytes read "1,5 MB".
QString demoGroesse(qsizetype bytes)
{
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(std::max<qsizetype>(1, bytes / 1024));
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / (1024 * 1024), 'f', 1).replace(u'.', u','));
}

DemoUnterlagen demoStadtfestUnterlagen()
{
    DemoUnterlagen s;
    const auto dokument = [&s](qint64 id, const char *kind, const char *titel, const char *note, const char *datei,
                               bool crew, const QStringList &zeilen) {
        const QByteArray inhalt = demoPdf(QString::fromUtf8(titel), zeilen);
        // The size text is for show and counts 180 times the real bytes: a PDF of 1,000 bytes is
        // listed as "175 KB".
        JsonObjekt u{{"id", id}, {"kind", kind}, {"title", titel}, {"file_name", datei},
                     {"groesse", demoGroesse(inhalt.size() * 180)}, {"crew_visible", crew}};
        if (*note)
            u.setze(QStringLiteral("note"), QString::fromUtf8(note));
        s.unterlagen.append(u);
        s.dateien.insert(id, {QString::fromUtf8(datei), inhalt});
    };
    dokument(11, "anfahrt", "Anfahrt Stadthalle", "Zufahrt über Hof B, Schranke klingeln", "Anfahrt Stadthalle.pdf", true,
             {"Anfahrt Stadthalle", "Zufahrt über Hof B", "Ladezone bis 7,5 t"});
    dokument(12, "bauplan", "Bauplan Halle 3", "", "Bauplan Halle 3.pdf", false, {"Bauplan Halle 3", "Bühne 12 x 8 m"});
    dokument(13, "dispo", "Dispo Freitag", "Stand Mittwoch", "Dispo Freitag.xlsx", false,
             {"Dispo Freitag", "Aufbau ab 7:00"});

    const auto foto = [&s](JsonObjekt f, const QColor &farbe) {
        const qint64 id = parse::asInt(f["id"]).value_or(0);
        // An invalid colour means a photo without preview: nothing goes into `bilder` and
        // hat_vorschau is not set, so the picture route answers 404. The HEIC with id 23 takes
        // this way and brings its own size text.
        if (farbe.isValid()) {
            const QByteArray bild = demoBuehnenfoto(farbe, 480, 320);
            s.bilder.insert(id, bild);
            f.setze(QStringLiteral("hat_vorschau"), true);
            // The entry claims a far larger resolution than the 480 x 320 picture behind it, so
            // its size is raised too, by 40.
            f.setze(QStringLiteral("groesse"), demoGroesse(bild.size() * 40));
        }
        s.fotos.append(f);
    };
    foto(JsonObjekt{{"id", 21}, {"file_name", "Aufbau_Buehne.jpg"}, {"width", 4032}, {"height", 3024}, {"taken_at", demoVerlegt(u"2025-06-14T21:40:00")},
                    {"created_at", demoVerlegt(u"2025-06-15T08:02:11")}, {"uploader_name", "Jonas Berg"}, {"note", "Aufbau Donnerstag"}},
         QColor(0x2D, 0x6C, 0xDF));
    foto(JsonObjekt{{"id", 22}, {"file_name", "Licht_Check.jpg"}, {"width", 3000}, {"height", 2000}, {"taken_at", demoVerlegt(u"2025-06-14")},
                    {"created_at", demoVerlegt(u"2025-06-15T08:03:40")}, {"crew_name", " Mira Vogt "}, {"abgeholt", true}, {"rights_ok", true},
                    {"rights_at", demoVerlegt(u"2025-06-16T10:00:00")}},
         QColor(0xC0, 0x39, 0x2B));
    foto(JsonObjekt{{"id", 23}, {"file_name", "IMG_4711.HEIC"}, {"groesse", "3,2 MB"}, {"orig_format", "heic"},
                    {"created_at", demoVerlegt(u"2025-06-15T09:10:00")}, {"crew_name", "Tobias Reuter"}},
         QColor());
    foto(JsonObjekt{{"id", 24}, {"file_name", "Publikum.png"}, {"width", 2400}, {"height", 1600}, {"orig_format", "png"},
                    {"convert_note", "Aus PNG in JPEG umgewandelt."}, {"created_at", demoVerlegt(u"2025-06-15T22:31:00")}},
         QColor(0x1A, 0x8A, 0x52));
    foto(JsonObjekt{{"id", 25}, {"file_name", "Abbau.jpg"}, {"width", 4032}, {"height", 3024}, {"taken_at", demoVerlegt(u"2025-06-16T01:15:00")},
                    {"created_at", demoVerlegt(u"2025-06-16T07:45:00")}, {"uploader_name", "Ole Brandt"}},
         QColor(0xA2, 0x6A, 0x00));
    s.link = demoLink(demoStadtfest, 0);
    return s;
}

// Builds the answer anew from the state, so a handler must finish its changes before the call. An
// empty `meldung`, as for a plain read, gives an empty list of messages; the key itself is sent
// either way.
QByteArray demoStand(const DemoUnterlagen &s, const QString &meldung = {})
{
    JsonListe arten;
    for (const auto &[wert, text] : {std::pair{"anfahrt", "Anfahrt"}, std::pair{"bauplan", "Bauplan"},
                                     std::pair{"dispo", "Dispo"}, std::pair{"sonstiges", "Sonstiges"}})
        arten.append(JsonWert::objekt({{"wert", wert}, {"text", text}}));
    JsonListe unterlagen;
    for (const JsonObjekt &u : s.unterlagen)
        unterlagen.append(u);
    JsonListe fotos;
    for (const JsonObjekt &f : s.fotos)
        fotos.append(f);
    JsonObjekt stand{{"darf_bearbeiten", true},
                     {"max_upload", "25 MB"},
                     {"arten", arten},
                     {"unterlagen", unterlagen},
                     {"fotos", fotos},
                     {"foto_hinweis", "Die NAS holt neue Fotos nachts ab."}};
    if (s.link)
        stand.setze(QStringLiteral("upload_link"), *s.link);
    JsonListe meldungen;
    if (!meldung.isEmpty())
        meldungen.append(JsonWert::objekt({{"typ", "ok"}, {"text", meldung}}));
    stand.setze(QStringLiteral("meldungen"), meldungen);
    return JsonWert(stand).alsJson();
}

void demoUnterlagenRouten(FakeServer &server)
{
    // The handlers share this table through their copies of `stand`, so the states outlive this
    // function and last as long as the routes.
    auto staende = std::make_shared<QHash<qint64, DemoUnterlagen>>();
    // Returns a reference into the table. A later insert can move the entries, so a handler must
    // not fetch another project's state while it holds one. Text that is no number becomes id 0
    // and gets an empty state like other projects without prepared data.
    const auto stand = [staende](const FakeServer::Anfrage &a) -> DemoUnterlagen & {
        const qint64 id = a.platzhalter.value(0).toLongLong();
        if (!staende->contains(id))
            staende->insert(id, id == demoStadtfest ? demoStadtfestUnterlagen() : DemoUnterlagen{});
        return (*staende)[id];
    };
    // Gives a pointer into the list for changes in place, or nullptr for an unknown id. It must
    // not be kept once the list grows or shrinks.
    const auto finde = [](QList<JsonObjekt> &liste, qint64 id) -> JsonObjekt * {
        for (JsonObjekt &o : liste) {
            if (parse::asInt(o["id"]) == id)
                return &o;
        }
        return nullptr;
    };

    server.route("GET", "/api/v1/projekte/{id}/unterlagen",
                 [stand](const FakeServer::Anfrage &a) { return Antwort::json(demoStand(stand(a))); });
    server.route("POST", "/api/v1/projekte/{id}/unterlagen", [stand](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        const QList<FakeServer::Teil> datei = a.teileNamens(QStringLiteral("datei"));
        if (datei.isEmpty())
            return Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Bitte eine Datei wählen.")});
        QString kind, titel, notiz;
        bool crew = false;
        // The text fields are parts beside the file and may come in any order. A missing one keeps
        // its default, and crew_visible counts as yes just for the text "1".
        for (const FakeServer::Teil &t : a.teile) {
            const QString wert = QString::fromUtf8(t.daten);
            if (t.name == u"kind")
                kind = wert;
            else if (t.name == u"title")
                titel = wert;
            else if (t.name == u"note")
                notiz = wert;
            else if (t.name == u"crew_visible")
                crew = wert == u"1";
        }
        const qint64 id = s.naechsteId++;
        const QString name = datei.constFirst().dateiname;
        // An empty kind becomes "sonstiges", an empty title the file name without its last suffix:
        // "Plan.v2.pdf" gives "Plan.v2".
        JsonObjekt u{{"id", id}, {"kind", kind.isEmpty() ? QStringLiteral("sonstiges") : kind},
                     {"title", titel.isEmpty() ? QFileInfo(name).completeBaseName() : titel}, {"file_name", name},
                     {"groesse", demoGroesse(datei.constFirst().daten.size())}, {"crew_visible", crew}};
        if (!notiz.isEmpty())
            u.setze(QStringLiteral("note"), notiz);
        s.unterlagen.append(u);
        s.dateien.insert(id, {name, datei.constFirst().daten});
        return Antwort::json(demoStand(s, QStringLiteral("Unterlage hochgeladen.")));
    });
    server.route("POST", "/api/v1/projekte/{id}/unterlagen/{uid}", [stand, finde](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        JsonObjekt *u = finde(s.unterlagen, a.platzhalter.value(1).toLongLong());
        if (!u)
            return Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonWert koerper = JsonWert::ausJson(a.body);
        // The fields treat a missing value differently: kind falls back to "sonstiges" and the
        // note is emptied, while a missing or empty title keeps the old one.
        u->setze(QStringLiteral("kind"), parse::asText(koerper["kind"]).value_or(QStringLiteral("sonstiges")));
        const QString titel = parse::asText(koerper["title"]).value_or(QString());
        if (!titel.isEmpty())
            u->setze(QStringLiteral("title"), titel);
        u->setze(QStringLiteral("note"), parse::asText(koerper["note"]).value_or(QString()));
        // The presence of the key decides, not its value: a body without crew_visible switches the
        // flag off.
        u->setze(QStringLiteral("crew_visible"), koerper.enthaelt(QStringLiteral("crew_visible")));
        return Antwort::json(demoStand(s, QStringLiteral("Unterlage gespeichert.")));
    });
    server.route("POST", "/api/v1/projekte/{id}/unterlagen/{uid}/weg", [stand](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        const qint64 uid = a.platzhalter.value(1).toLongLong();
        // Entry and bytes go together, or the file route would still serve a document that is no
        // longer listed. An unknown id removes nothing and gets the same answer.
        s.unterlagen.removeIf([uid](const JsonObjekt &u) { return parse::asInt(u["id"]) == uid; });
        s.dateien.remove(uid);
        return Antwort::json(demoStand(s, QStringLiteral("Unterlage gelöscht.")));
    });
    server.route("GET", "/api/v1/projekte/{id}/unterlagen/{uid}/datei", [stand](const FakeServer::Anfrage &a) {
        const DemoUnterlagen &s = stand(a);
        const auto it = s.dateien.constFind(a.platzhalter.value(1).toLongLong());
        if (it == s.dateien.constEnd())
            return Antwort::fehler(404, QStringLiteral("not_found"));
        // The stored name picks the type, with a case-sensitive comparison; the prepared .xlsx
        // goes out as a plain byte stream.
        return Antwort::daten(it->inhalt, it->name.endsWith(QStringLiteral(".pdf")) ? "application/pdf" : "application/octet-stream");
    });

    server.route("POST", "/api/v1/projekte/{id}/fotos", [stand](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        const QList<FakeServer::Teil> dateien = a.teileNamens(QStringLiteral("fotos[]"));
        if (dateien.isEmpty())
            return Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Bitte mindestens ein Foto wählen.")});
        QString notiz;
        bool rechte = false;
        // Read in a pass of its own, since note and rights hold for every photo of the upload and
        // may come after the files in the body.
        for (const FakeServer::Teil &t : a.teile) {
            if (t.name == u"note")
                notiz = QString::fromUtf8(t.daten);
            else if (t.name == u"rights_ok")
                rechte = t.daten == "1";
        }
        for (const FakeServer::Teil &t : dateien) {
            const qint64 id = s.naechsteId++;
            QImage bild;
            // The preview depends on whether Qt can decode the bytes. A readable picture is stored
            // and gets its pixel size; another has just its list entry, with the suffix as
            // orig_format, "IMG_1.HEIC" giving "heic".
            const bool lesbar = bild.loadFromData(t.daten);
            JsonObjekt f{{"id", id}, {"file_name", t.dateiname}, {"groesse", demoGroesse(t.daten.size())},
                         {"hat_vorschau", lesbar}, {"created_at", demoVerlegt(u"2026-06-14T09:00:00")}, {"uploader_name", "Katrin Lehmann"},
                         {"rights_ok", rechte}};
            if (lesbar) {
                f.setze(QStringLiteral("width"), bild.width());
                f.setze(QStringLiteral("height"), bild.height());
                s.bilder.insert(id, t.daten);
            } else {
                f.setze(QStringLiteral("orig_format"), QFileInfo(t.dateiname).suffix().toLower());
            }
            if (rechte)
                f.setze(QStringLiteral("rights_at"), demoVerlegt(u"2026-06-14T09:00:00"));
            if (!notiz.isEmpty())
                f.setze(QStringLiteral("note"), notiz);
            s.fotos.append(f);
        }
        const QString meldung = dateien.size() == 1 ? QStringLiteral("Ein Foto hochgeladen.")
                                                    : QStringLiteral("%1 Fotos hochgeladen.").arg(dateien.size());
        return Antwort::json(demoStand(s, meldung));
    });
    server.route("GET", "/api/v1/projekte/{id}/fotos/{fid}", [stand](const FakeServer::Anfrage &a) {
        const DemoUnterlagen &s = stand(a);
        // Searches the pictures, not the list, so a photo listed without a preview gets 404 just
        // as an unknown id does.
        const auto it = s.bilder.constFind(a.platzhalter.value(1).toLongLong());
        if (it == s.bilder.constEnd())
            return Antwort::fehler(404, QStringLiteral("not_found"));
        return Antwort::daten(*it, "image/jpeg");
    });
    server.route("POST", "/api/v1/projekte/{id}/fotos/{fid}/weg", [stand](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        const qint64 fid = a.platzhalter.value(1).toLongLong();
        s.fotos.removeIf([fid](const JsonObjekt &f) { return parse::asInt(f["id"]) == fid; });
        s.bilder.remove(fid);
        return Antwort::json(demoStand(s, QStringLiteral("Foto gelöscht.")));
    });
    server.route("POST", "/api/v1/projekte/{id}/fotos/alle-weg", [stand](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        // Counted before the list is cleared, since the message names the number; a project
        // without photos answers with 0.
        const qsizetype anzahl = s.fotos.size();
        s.fotos.clear();
        s.bilder.clear();
        return Antwort::json(demoStand(s, QStringLiteral("%1 Fotos gelöscht.").arg(anzahl)));
    });
    server.route("POST", "/api/v1/projekte/{id}/fotos/link", [stand](const FakeServer::Anfrage &a) {
        DemoUnterlagen &s = stand(a);
        // The number is raised before use, so the first call takes 1 and differs from the prepared
        // link, which has 0. The state keeps nothing of the link it replaces.
        s.link = demoLink(a.platzhalter.value(0).toLongLong(), ++s.linkNummer);
        return Antwort::json(demoStand(s, QStringLiteral("Neuer Uploadlink erzeugt. Der alte gilt nicht mehr.")));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoUnterlagenRouten)

} // namespace quorvel::test
