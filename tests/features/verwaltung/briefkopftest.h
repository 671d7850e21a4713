#pragma once

#include "core/json/jsonwert.h"
#include "core/platform/dienste.h"
#include "features/verwaltung/presentation/briefkoepfe_inhalt.h"
#include "features/verwaltung/presentation/briefkopf_formular.h"
#include "support/merkoeffner.h"
#include "verwaltungtest.h"

#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>

namespace quorvel::test {

// The administrator of the letterheads.
inline const QByteArray einrichter =
    R"({"id":1,"name":"Katrin Lehmann","role":"admin","rechte":["settings.manage"]})";

// Letterhead 3 with every feature key: logo, own paper on with sheet 1 converted, complete rules,
// the signature with own HTML.
inline const char *const briefkopfVoll =
    "{'id':3,'name':'Nordlicht','brand_name':'NORDLICHT','owner_name':'Nordlicht GmbH','street':'Am Kai 1',"
    "'zip':'20457','city':'Hamburg','phone':'040 1','email':'info@nordlicht.example','website':'nordlicht.example',"
    "'tax_number':'47/1','vat_id':'DE298765432','bank_name':'Haspa','iban':'DE12 2005','bic':'HASPDEHH',"
    "'logo_height':14,'reply_email':'','sort_order':1,'is_default':1,'hat_logo':1,'own_letterhead':1,"
    "'bogen':{'1':{'status':'fertig','name':'Seite 1.pdf','vorschau':1}},"
    "'margin_left':'','margin_right':'','margin_top':'','margin_bottom':'',"
    "'margin2_left':'','margin2_right':'','margin2_top':'','margin2_bottom':'',"
    "'address_top':'','table_font_pct':'','address_left':'',"
    "'raender_vorgabe':{'links':20,'rechts':20,'oben':45,'unten':20,'min_breite':160,'max_links_rechts':50,"
    "'min_hoehe':200,'max_oben_unten':97,'min_unten':15,'anschrift_oben':45,'anschrift_min':40,'anschrift_max':50,"
    "'schrift_vorgabe':100,'schrift_min':80,'schrift_max':100,'anschrift_links':20,'anschrift_links_min':15,"
    "'anschrift_links_max':30},"
    "'sig_aktiv':1,'sig_logo':0,'sig_funktion':'Projektleitung','sig_telefon_label':'','sig_telefon':'','sig_farbe':'',"
    "'sig_art':'felder','sig_html':'<p>Hallo</p>','sig_bild_hosts':''}";

// The JSON above is written with single quotes to stay readable, so it has to pass ausHochkomma()
// before it is parsed.
inline JsonObjekt briefkopfObjekt(const char *json = briefkopfVoll)
{
    return JsonWert::ausJson(ausHochkomma(json)).toMap();
}

// The object with `mehr` set and the keys `weg` left out.
inline JsonObjekt abgewandelt(const JsonObjekt &b, std::initializer_list<JsonMitglied> mehr,
                              std::initializer_list<const char *> weg = {})
{
    // Builds a new object and leaves `b` as it is. `weg` applies to the members of `b` and not to
    // `mehr`: a key named in both ends up in the result. abgewandelt(briefkopfObjekt(), {},
    // {"id"}) gives a letterhead that oeffne() treats as new.
    JsonObjekt neu;
    for (const JsonMitglied &m : b) {
        if (std::none_of(weg.begin(), weg.end(), [&m](const char *s) { return m.schluessel == QLatin1String(s); }))
            neu.setze(m.schluessel, m.wert);
    }
    for (const JsonMitglied &m : mehr)
        neu.setze(m.schluessel, m.wert);
    return neu;
}

inline FakeServer::Antwort briefkopfAntwort(const JsonObjekt &b, const QStringList &hinweise = {})
{
    JsonObjekt antwort{{QStringLiteral("briefkopf"), b}};
    // Without hints the key is left out entirely; an empty list is never sent.
    if (!hinweise.isEmpty()) {
        JsonListe liste;
        for (const QString &h : hinweise)
            liste.append(h);
        antwort.setze(QStringLiteral("sig_hinweise"), liste);
    }
    return FakeServer::Antwort::json(JsonWert(antwort).alsJson());
}

// The letterhead pages against the fake server, with an opener and an open panel that note
// what they were asked.
struct BriefkopfUmgebung : VerwaltungUmgebung
{
    // Registers pointers to members of this object, so it must live as long as anything in the
    // test may open a link or a file panel.
    BriefkopfUmgebung()
    {
        plattform::setzeOeffner(&oeffner);
        plattform::setzeDateiWaehler(&waehler);
    }
    // Members of this struct die before the base with its window and container. Clearing the
    // pointers first keeps the pages that still exist from reaching a destroyed opener or panel.
    ~BriefkopfUmgebung()
    {
        plattform::setzeOeffner(nullptr);
        plattform::setzeDateiWaehler(nullptr);
    }

    // Sets the answer and nothing else. Call it before zeigeListe(), which loads the list.
    void liste(const QList<JsonObjekt> &briefkoepfe)
    {
        JsonListe l;
        for (const JsonObjekt &b : briefkoepfe)
            l.append(b);
        server.route("GET", "/api/v1/briefkoepfe",
                     FakeServer::Antwort::json(JsonWert::objekt({{QStringLiteral("briefkoepfe"), l}}).alsJson()));
    }

    // Null means that the sign-in failed or the list did not appear in time, so callers should
    // check the result.
    BriefkopfListe *zeigeListe()
    {
        if (!sitzung.meldeAn(einrichter))
            return nullptr;
        nav().geheZu(Bereich::briefkoepfe);
        zeige<BriefkoepfeInhalt>([this] { return new BriefkoepfeInhalt(nullptr, container); });
        return warteAuf<BriefkopfListe>(QStringLiteral("briefkopf-liste"));
    }

    // Opens the form of letterhead `b` (a new one without id, loaded from ".../neu").
    BriefkopfFormular *oeffne(const JsonObjekt &b, QSize groesse = {900, 1000})
    {
        // The id inside the object decides everything that follows: with id 3 the route is
        // /briefkoepfe/3 and the form awaited is briefkopf-3, without one they are
        // /briefkoepfe/neu and briefkopf-neu.
        const std::optional<qint64> id = b.enthaelt("id") ? std::optional<qint64>(b["id"].toInt()) : std::nullopt;
        server.route("GET", id ? QStringLiteral("/api/v1/briefkoepfe/%1").arg(*id) : QStringLiteral("/api/v1/briefkoepfe/neu"),
                     briefkopfAntwort(b));
        if (!sitzung.meldeAn(einrichter))
            return nullptr;
        nav().zeigeBriefkopfFormular(id);
        screen = zeige<BriefkopfFormularScreen>([this, id] { return new BriefkopfFormularScreen(id, {}, nullptr, container); },
                                                groesse);
        return warteAuf<BriefkopfFormular>(id ? QStringLiteral("briefkopf-%1").arg(*id) : QStringLiteral("briefkopf-neu"));
    }

    // A file on disk that the open panel hands over next.
    QString waehleDatei(const QString &name)
    {
        // Every file gets the same short content with a PDF header, whatever its name says. It
        // lies in the temporary directory and vanishes with the environment.
        const QString pfad = ordner.filePath(name);
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly))
            datei.write("%PDF-1.4 Probe");
        // Stays the prepared answer of the panel; the test still has to press the button that
        // opens it.
        waehler.antwort = {pfad};
        return pfad;
    }

    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
    // Tells whether the window contains a widget with this key; nothing beyond finde() is checked.
    bool sichtbar(const QString &schluessel) { return finde(schluessel, fenster.get()) != nullptr; }

    MerkOeffner oeffner;
    MerkWaehler waehler;
    QTemporaryDir ordner;
    // Null until oeffne() has got past the sign-in. It points into the shown window and must not
    // be deleted here.
    BriefkopfFormularScreen *screen = nullptr;
};

} // namespace quorvel::test
