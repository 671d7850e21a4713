#pragma once

#include "positionentest.h"

#include "core/ui/aufklapper.h"
#include "core/ui/kleinfeld.h"
#include "features/projekte/presentation/schnelleingabe.h"

#include <QKeyEvent>
#include <QLabel>

namespace quorvel::test {

// The positions editor of project 7 with a catalogue behind "/material": `artikel` in their
// order, a page of at most "anzahl" with the total `gesamt` (their number when negative), the
// categories, the schedule's phases and the insert and accessory routes, which answer
// `einfuegenAntwort` and count what they got.
struct SchnellUmgebung : EditorUmgebung
{
    explicit SchnellUmgebung(const QByteArray &user = R"({"id":1,"name":"Jana","role":"admin"})") : EditorUmgebung(user)
    {
        server.route("GET", QStringLiteral("/api/v1/projekte/7"),
                     FakeServer::Antwort::json(ausHochkomma("{'projekt':{'id':7,'number':'P-7','name':'Gala',"
                                                            "'reserve_start':'2026-06-01','reserve_end':'2026-06-03'}}")));
        server.route("GET", QStringLiteral("/api/v1/material"), [this](const FakeServer::Anfrage &a) { return katalog(a); });
        server.route("GET", QStringLiteral("/api/v1/kategorien"), [this](const FakeServer::Anfrage &) {
            return FakeServer::Antwort::json(JsonWert::objekt({{"kategorien", kategorien}}).alsJson());
        });
        server.route("GET", QStringLiteral("/api/v1/projekte/7/zeitplan"), [this](const FakeServer::Anfrage &) {
            return FakeServer::Antwort::json(JsonWert::objekt({{"phasen", phasen}}).alsJson());
        });
        server.route("POST", QStringLiteral("/api/v1/projekte/7/position"), [this](const FakeServer::Anfrage &) {
            return FakeServer::Antwort::json(einfuegenAntwort);
        });
        server.route("POST", QStringLiteral("/api/v1/projekte/7/zubehoer"), [](const FakeServer::Anfrage &a) {
            JsonListe neu;
            for (const JsonWert &id : JsonWert::ausJson(a.body)["zubehoer"].toList())
                neu.append(JsonWert::objekt({{"id", id}}));
            return FakeServer::Antwort::json(JsonWert::objekt({{"positionen", neu}}).alsJson());
        });
    }

    FakeServer::Antwort katalog(const FakeServer::Anfrage &a) const
    {
        const QString suche = a.query.queryItemValue(QStringLiteral("q")).toLower();
        const bool dienst = a.query.queryItemValue(QStringLiteral("art")) == u"dienst";
        JsonListe treffer;
        for (const JsonWert &artikel : artikel) {
            if (!suche.isEmpty() && !artikel["name"].toText().toLower().contains(suche))
                continue;
            if (dienst != (artikel["kind"].toText() == u"service"))
                continue;
            treffer.append(artikel);
        }
        const qsizetype anzahl = a.query.queryItemValue(QStringLiteral("anzahl")).toLongLong();
        JsonListe seite;
        for (qsizetype i = 0; i < std::min(anzahl, treffer.size()); ++i)
            seite.append(treffer[i]);
        const qint64 alle = gesamt >= 0 ? gesamt : treffer.size();
        return FakeServer::Antwort::json(
            JsonWert::objekt({{"items", seite}, {"seite", 1}, {"seiten", 1}, {"gesamt", alle}}).alsJson());
    }

    positionen_inhalt::Schnelleingabe *eingabe() const { return liste()->schnelleingabe(); }
    KleinFeld *suche() const { return eingabe()->suchfeld(); }

    // Until the project's reservation period, the stock period of the searches, is there.
    [[nodiscard]] bool warteAufProjekt()
    {
        return warteBis([&] { return container.read(projektDetailProvider(PositionenServer::projekt)).hasValue(); });
    }

    // Types into the search field as a person does, the focus in it.
    void sucheNach(const QString &text)
    {
        suche()->setFocus(Qt::MouseFocusReason);
        suche()->selectAll();
        tippe(suche(), text);
    }

    void taste(int taste)
    {
        QTest::keyClick(suche(), Qt::Key(taste));
    }

    // The queries of the catalogue searches (not the price-mode probe), in order.
    QStringList materialAnfragen() const
    {
        QStringList liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.methode == "GET" && a.pfad == u"/api/v1/material" && a.query.hasQueryItem(QStringLiteral("kistenZuerst")))
                liste.append(a.abfrage());
        }
        return liste;
    }

    // The bodies sent to a path, in order.
    QList<QByteArray> koerperAn(const QString &pfad) const
    {
        QList<QByteArray> liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.pfad == pfad)
                liste.append(a.body);
        }
        return liste;
    }

    // The hint above the hits ("hz-leer"), "" without one.
    QString hinweis() const
    {
        auto *leer = finde<QLabel>(QStringLiteral("hz-leer"), fenster.get());
        return leer ? leer->text() : QString();
    }

    AufklapperEintrag *zeile(const QString &schluessel) const { return finde<AufklapperEintrag>(schluessel, fenster.get()); }

    JsonListe artikel;
    qint64 gesamt = -1;
    JsonListe kategorien;
    JsonListe phasen;
    QByteArray einfuegenAntwort = R"({"position":{"id":40,"name":"Neu"}})";
};

// An article of the catalogue.
inline JsonWert katalogArtikel(qint64 id, const QString &name, const QByteArray &mehr = "{}")
{
    JsonWert a = hochkommaJson(mehr);
    a.setze(QStringLiteral("id"), id);
    a.setze(QStringLiteral("name"), name);
    return a;
}

} // namespace quorvel::test
