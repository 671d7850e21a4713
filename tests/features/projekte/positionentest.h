#pragma once

#include "core/json/jsonwert.h"
#include "core/parse.h"
#include "core/speichern/rueckgaengig.h"
#include "core/speichern/warteschlange.h"
#include "core/ui/tabellenfeld.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "features/projekte/presentation/positionen_liste_state.h"
#include "features/projekte/presentation/positionen_tabelle.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/sitzung.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace quorvel::test {

// The positions of project 7 as a server keeps them: a save stores the lines whose "_stand" is
// the stored one and gives them a new stamp; the others come back as conflicts. Moves take one
// step among the top-level lines and answer "am_rand" at the edges.
struct PositionenServer
{
    static constexpr qint64 projekt = 7;

    explicit PositionenServer(FakeServer &server) : m_server(server)
    {
        setze(standard());
        server.route("GET", QStringLiteral("/api/v1/projekte/7/positionen"), [this](const FakeServer::Anfrage &) {
            if (ladeFehler)
                return FakeServer::Antwort::fehler(500, QStringLiteral("server_error"));
            if (ladeHtml)
                return htmlSeite(200);
            return FakeServer::Antwort::json(antwort().alsJson()).verzoegert(ladeVerzoegerung);
        });
        server.route("POST", QStringLiteral("/api/v1/projekte/7/positionen"),
                     [this](const FakeServer::Anfrage &a) { return speichere(a); });
        server.route("POST", QStringLiteral("/api/v1/projekte/7/position/{pos}/schieben"),
                     [this](const FakeServer::Anfrage &a) { return schiebe(a); });
        server.route("GET", QStringLiteral("/api/v1/projekte/7"),
                     FakeServer::Antwort::json(R"({"projekt":{"id":7,"number":"P-7","name":"Gala"}})"));
    }

    // Heading, article, kit with one part, service with an old factor, sale line, free text.
    static QByteArray standard()
    {
        return ausHochkomma("["
                    "{'id':1,'line_type':'group','name':'Ton','stand':'a1'},"
                    "{'id':2,'name':'Mischpult','item_id':20,'quantity':1,'unit':'Stk','charge_days':3,'factor':2.4,"
                    "'unit_price':180,'discount_percent':0,'net':432,'stand':'a2'},"
                    "{'id':3,'line_type':'set','name':'Funkstrecke','item_id':30,'quantity':4,'unit':'Set',"
                    "'charge_days':3,'factor':2.4,'unit_price':50,'net':480,'stand':'a3'},"
                    "{'id':4,'name':'Handsender','item_id':31,'parent_id':3,'quantity':4,'unit':'Stk','stand':'a4'},"
                    "{'id':5,'name':'Techniker','item_id':40,'kind':'service','quantity':2,'unit':'Tag','charge_days':1,"
                    "'factor':2.25,'unit_price':480,'net':2160,'stand':'a5'},"
                    "{'id':6,'name':'Gaffa','item_id':50,'price_mode':'sale','quantity':6,'unit':'Rolle',"
                    "'unit_price':12.9,'net':77.4,'stand':'a6'},"
                    "{'id':8,'line_type':'text','name':'Aufbau ab 14 Uhr','stand':'a8'}"
                    "]");
    }

    void setze(const QByteArray &positionen)
    {
        zeilen.clear();
        for (const JsonWert &z : JsonWert::ausJson(positionen).toList())
            zeilen.append(z.toMap());
    }

    JsonWert antwort() const
    {
        JsonListe liste;
        for (const JsonObjekt &z : zeilen)
            liste.append(z);
        JsonWert a = JsonWert::objekt({{"positionen", liste}, {"summen", summen}, {"verfuegbarkeit", verfuegbarkeit}});
        if (gesperrt)
            a.setze(QStringLiteral("positionen_gesperrt"), true);
        return a;
    }

    JsonObjekt *zeile(qint64 id)
    {
        for (JsonObjekt &z : zeilen) {
            if (parse::asInt(z["id"]) == id)
                return &z;
        }
        return nullptr;
    }

    // Someone else changes a line: a new stamp and, when given, a new value.
    void aendereFremd(qint64 id, const QString &schluessel = {}, const JsonWert &wert = {})
    {
        JsonObjekt *z = zeile(id);
        if (!schluessel.isEmpty())
            z->setze(schluessel, wert);
        z->setze(QStringLiteral("stand"), QStringLiteral("f%1").arg(++m_staende));
    }

    // What goes wrong with the next saves, one after the other: the server stores or not, and
    // what comes back instead of its answer.
    enum class Stoerung {
        keine,
        abbrechenVorher,  // drops the connection, nothing stored
        abbrechenNachher, // stores, then drops the connection
        fehler502Vorher,
        fehler502Nachher,
        htmlVorher,       // a proxy's page with 200, nothing stored
        htmlNachher,      // stores, then a page with 200
        leerVorher,       // 204 without a body, nothing stored
        abgemeldet,       // 401: the session has ended, nothing stored
    };

    FakeServer::Antwort speichere(const FakeServer::Anfrage &a)
    {
        if (haengen)
            return FakeServer::Antwort::haengen();
        const Stoerung stoerung = stoerungen.isEmpty() ? Stoerung::keine : stoerungen.takeFirst();
        switch (stoerung) {
        case Stoerung::abbrechenVorher:
            return FakeServer::Antwort::abbrechen().verzoegert(verzoegerung);
        case Stoerung::fehler502Vorher:
            return htmlSeite(502).verzoegert(verzoegerung);
        case Stoerung::htmlVorher:
            return htmlSeite(200).verzoegert(verzoegerung);
        case Stoerung::leerVorher:
            return FakeServer::Antwort::leer(204).verzoegert(verzoegerung);
        case Stoerung::abgemeldet:
            return FakeServer::Antwort::fehler(401, QStringLiteral("unauthenticated")).verzoegert(verzoegerung);
        default:
            break;
        }
        FakeServer::Antwort antwort = speichereWirklich(a);
        switch (stoerung) {
        case Stoerung::abbrechenNachher:
            return FakeServer::Antwort::abbrechen();
        case Stoerung::fehler502Nachher:
            return htmlSeite(502);
        case Stoerung::htmlNachher:
            return htmlSeite(200);
        default:
            return antwort.verzoegert(verzoegerung);
        }
    }

    static FakeServer::Antwort htmlSeite(int status)
    {
        return FakeServer::Antwort::daten("<html><body><h1>Bad Gateway</h1></body></html>", "text/html", status);
    }

    FakeServer::Antwort speichereWirklich(const FakeServer::Anfrage &a)
    {
        JsonListe konflikte;
        qint64 gespeichert = 0;
        for (const auto &[text, neu] : JsonWert::ausJson(a.body)["positionen"].toMap()) {
            const qint64 id = text.toLongLong();
            JsonObjekt *z = zeile(id);
            if (!z) {
                konflikte.append(JsonWert::objekt({{"id", id}, {"name", neu["name"]}, {"grund", "geloescht"}}));
                continue;
            }
            if (neu["_stand"].toText() != (*z)["stand"].toText()) {
                konflikte.append(JsonWert::objekt({{"id", id}, {"name", (*z)["name"]}, {"grund", "geaendert"}}));
                continue;
            }
            for (const auto &[schluessel, wert] : neu.toMap()) {
                if (schluessel == u"quantity" || schluessel == u"name" || schluessel == u"description"
                    || schluessel == u"unit" || schluessel == u"is_option")
                    z->setze(schluessel, wert);
            }
            // The server computes the amount.
            z->setze(QStringLiteral("net"), parse::asDouble((*z)["quantity"]).value_or(0)
                                                * parse::asDouble((*z)["unit_price"]).value_or(0));
            z->setze(QStringLiteral("stand"), QStringLiteral("s%1").arg(++m_staende));
            ++gespeichert;
            ++speicherungenVon[id];
        }
        return FakeServer::Antwort::json(JsonWert::objekt({{"gespeichert", gespeichert}, {"konflikte", konflikte}}).alsJson());
    }

    FakeServer::Antwort schiebe(const FakeServer::Anfrage &a)
    {
        schritte.append(JsonWert::ausJson(a.body)["richtung"].toText());
        if (amRandNach >= 0 && schritte.size() > amRandNach)
            return FakeServer::Antwort::fehler(422, QStringLiteral("am_rand"));
        return FakeServer::Antwort::json("{\"ok\":true}");
    }

    // The bodies of the saves, in order.
    QList<JsonWert> speicherungen() const
    {
        QList<JsonWert> liste;
        for (const FakeServer::Anfrage &a : m_server.anfragen()) {
            if (a.methode == "POST" && a.pfad == u"/api/v1/projekte/7/positionen")
                liste.append(JsonWert::ausJson(a.body));
        }
        return liste;
    }

    int positionenAbrufe() const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : m_server.anfragen())
            n += a.methode == "GET" && a.pfad == u"/api/v1/projekte/7/positionen";
        return n;
    }

    QList<JsonObjekt> zeilen;
    JsonWert summen = JsonWert::objekt({{"net", 3149.4}});
    JsonWert verfuegbarkeit = JsonWert::objekt();
    bool gesperrt = false;
    bool ladeFehler = false;
    bool ladeHtml = false; // the list comes as a proxy's page with 200
    int ladeVerzoegerung = 0; // real milliseconds before the list comes
    bool haengen = false;
    int verzoegerung = 0; // real milliseconds before a save's answer, also before a failure
    QList<Stoerung> stoerungen;
    QHash<qint64, int> speicherungenVon; // how often each line was stored
    int amRandNach = -1; // answers "am_rand" from this move on
    QStringList schritte;

private:
    FakeServer &m_server;
    int m_staende = 0;
};

// The signed-in app with the positions editor of project 7 in a window; the clock stands still.
struct EditorUmgebung
{
    explicit EditorUmgebung(const QByteArray &user = R"({"id":1,"name":"Jana","role":"admin"})")
        : positionen(server), sitzung(server, container)
    {
        ok = sitzung.meldeAn(user);
    }

    ~EditorUmgebung()
    {
        fenster.reset();
        container.raeumeAuf();
    }

    void zeige(int breite = 1100, int hoehe = 700, std::optional<qint64> nachtrag = std::nullopt)
    {
        fenster = std::make_unique<QWidget>();
        fenster->resize(breite, hoehe);
        auto *layout = new QVBoxLayout(fenster.get());
        layout->setContentsMargins(0, 0, 0, 0);
        inhalt = new PositionenInhalt(PositionenServer::projekt, nachtrag, nullptr, container);
        layout->addWidget(inhalt);
        speichern::bindeRueckgaengig(fenster.get(), container);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        QVERIFY(warteBis([&] { return inhalt->liste() != nullptr; }));
        QCoreApplication::processEvents();
    }

    positionen_inhalt::Liste *liste() const { return inhalt->liste(); }
    positionen_inhalt::ListeState &state() const { return liste()->state(); }
    positionen_inhalt::Tabelle *tabelle() const { return liste()->tabelle(); }
    Warteschlange &schlange() { return container.read(warteschlangeProvider.notifier()); }
    SpeicherStand speicherStand() { return container.read(warteschlangeProvider); }

    TabellenFeld *feld(const QString &schluessel, qint64 id) const
    {
        return finde<TabellenFeld>(schluessel + u'-' + QString::number(id), fenster.get());
    }

    // Types into a field as a person does: it takes the focus, its text is selected and replaced.
    void tippeIn(const QString &schluessel, qint64 id, const QString &text)
    {
        TabellenFeld *f = feld(schluessel, id);
        QVERIFY2(f, qPrintable(schluessel + u'-' + QString::number(id)));
        QLineEdit *eingabe = f->eingabe();
        eingabe->setFocus(Qt::MouseFocusReason);
        eingabe->selectAll();
        tippe(eingabe, text);
    }

    // Types 5 into line 2's quantity and lets its save go out (answered after 300 ms), then types
    // 6 and leaves the field, so the second change waits behind the first; false when the first
    // save does not reach the server.
    [[nodiscard]] bool zweiteAenderungHinterDerErsten()
    {
        positionen.verzoegerung = 300;
        tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        uhr.vorspulen(500);
        if (!warteBis([&] { return positionen.speicherungen().size() == 1; }))
            return false;
        tippeIn(QStringLiteral("menge"), 2, QStringLiteral("6"));
        feld(QStringLiteral("einheit"), 2)->setFocus();
        return true;
    }

    // Waits until `anzahl` saves reached the server and the editor has its answer and the
    // reload that follows; false when they do not come.
    [[nodiscard]] bool warteAufSpeicherungen(int anzahl)
    {
        return warteBis([&] { return positionen.speicherungen().size() >= anzahl; })
            && warteBis([&] { return schlange().anzahlOffen() == 0; }) && warteAufDaten();
    }

    [[nodiscard]] bool warteAufDaten()
    {
        const bool da = warteBis([&] { return !container.read(positionenProvider(PositionenServer::projekt)).isLoading(); });
        QCoreApplication::processEvents();
        return da;
    }

    [[nodiscard]] bool neuLaden()
    {
        container.invalidate(positionenProvider(PositionenServer::projekt));
        return warteAufDaten();
    }

    // The text of the snack bar, "" without one.
    QString meldung() const
    {
        auto *text = finde<QLabel>(QStringLiteral("meldungsleiste-text"), fenster.get());
        return text ? text->text() : QString();
    }

    FakeUhr uhr;
    FakeServer server;
    PositionenServer positionen;
    ProviderContainer container;
    Sitzung sitzung;
    bool ok = false;
    std::unique_ptr<QWidget> fenster;
    PositionenInhalt *inhalt = nullptr;
};

} // namespace quorvel::test
