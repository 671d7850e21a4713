#include "positionentest.h"

#include "core/speichern/auftrag.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/positionen_zeilen.h"
#include "support/testmain.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::positionen_inhalt;

namespace {

constexpr qint64 zeilenAnzahl = 8;

int umgebungsZahl(const char *name, int vorgabe)
{
    bool ok = false;
    const int wert = qEnvironmentVariableIntValue(name, &ok);
    return ok ? wert : vorgabe;
}

// "12,50" → 12.5, as the server reads what the editor sends.
double deutscheZahl(const JsonWert &wert)
{
    if (!wert.isText())
        return parse::asDouble(wert).value_or(0);
    QString text = wert.toText().trimmed();
    text.remove(u'.').replace(u',', u'.');
    return text.toDouble();
}

// The server of the stress: project 7 with `zeilenAnzahl` article lines. Each stored version of a
// line is remembered with whose it is, so that every refusal can be judged: a true one when
// someone else saved the line since the stamp the save carried. Faults come by chance: dropped
// connections, answers that never come, 502 and pages with 200, before or after storing, and
// now and then a 401.
struct StressServer
{
    struct Zeile
    {
        JsonObjekt daten;
        QList<std::pair<QString, bool>> versionen; // stamp, someone else's
    };

    StressServer(FakeServer &server, std::mt19937 &zufall) : m_zufall(zufall)
    {
        for (qint64 id = 1; id <= zeilenAnzahl; ++id) {
            Zeile z;
            z.daten = JsonWert::objekt({{"id", id}, {"name", QStringLiteral("Zeile %1").arg(id)}, {"item_id", 100 + id},
                                        {"quantity", 1}, {"unit", "Stk"}, {"charge_days", 1}, {"factor", 1},
                                        {"unit_price", 10}, {"discount_percent", 0}, {"net", 10}})
                          .toMap();
            neueVersion(z, false);
            zeilen.insert(id, z);
        }
        server.route("GET", QStringLiteral("/api/v1/projekte/7/positionen"), [this](const FakeServer::Anfrage &) {
            if (const std::optional<FakeServer::Antwort> stoerung = stoerungVorher(false))
                return *stoerung;
            return FakeServer::Antwort::json(liste().alsJson());
        });
        server.route("POST", QStringLiteral("/api/v1/projekte/7/positionen"),
                     [this](const FakeServer::Anfrage &a) { return speichere(a); });
        server.route("GET", QStringLiteral("/api/v1/projekte/7"),
                     FakeServer::Antwort::json(R"({"projekt":{"id":7,"number":"P-7","name":"Gala"}})"));
        server.route("POST", QStringLiteral("/api/v1/auth/login"), [](const FakeServer::Anfrage &a) {
            const bool bert = a.json[QStringLiteral("email")].toString().startsWith(QStringLiteral("bert"));
            return FakeServer::Antwort::json(bert ? R"({"token":"bert-t0k","user":{"id":2,"name":"Bert","role":"admin"}})"
                                                  : R"({"token":"jana-t0k","user":{"id":1,"name":"Jana","role":"admin"}})");
        });
        server.route("GET", QStringLiteral("/api/v1/version"), FakeServer::Antwort::json(R"({"aktuell":"1.0.0","mindestens":"1.0.0"})"));
        server.route("POST", QStringLiteral("/api/v1/auth/logout"), FakeServer::Antwort::leer());
    }

    void neueVersion(Zeile &z, bool fremd)
    {
        const QString stand = QStringLiteral("v%1").arg(++m_versionen);
        z.daten.setze(QStringLiteral("stand"), stand);
        z.versionen.append({stand, fremd});
    }

    JsonWert liste() const
    {
        JsonListe positionen;
        for (const Zeile &z : zeilen)
            positionen.append(z.daten);
        return JsonWert::objekt({{"positionen", positionen}, {"summen", JsonWert::objekt({{"net", 80}})}});
    }

    bool zufall(double chance) { return std::uniform_real_distribution<double>(0, 1)(m_zufall) < chance; }

    // A fault before the request is carried out, or nothing.
    std::optional<FakeServer::Antwort> stoerungVorher(bool schreibt)
    {
        if (!stoerungen)
            return std::nullopt;
        if (zufall(0.01)) {
            ++abgemeldet;
            return FakeServer::Antwort::fehler(401, QStringLiteral("unauthenticated"));
        }
        const double schreibend = schreibt ? 1.0 : 0.5;
        if (zufall(0.02 * schreibend))
            return FakeServer::Antwort::abbrechen();
        if (zufall(0.01 * schreibend))
            return FakeServer::Antwort::haengen();
        if (zufall(0.02 * schreibend))
            return PositionenServer::htmlSeite(502);
        if (zufall(0.02 * schreibend))
            return PositionenServer::htmlSeite(200);
        return std::nullopt;
    }

    FakeServer::Antwort speichere(const FakeServer::Anfrage &a)
    {
        if (const std::optional<FakeServer::Antwort> stoerung = stoerungVorher(true))
            return *stoerung;
        JsonListe konflikte;
        qint64 gespeichert = 0;
        for (const auto &[text, neu] : JsonWert::ausJson(a.body)["positionen"].toMap()) {
            const qint64 id = text.toLongLong();
            auto z = zeilen.find(id);
            if (z == zeilen.end()) {
                konflikte.append(JsonWert::objekt({{"id", id}, {"name", neu["name"]}, {"grund", "geloescht"}}));
                continue;
            }
            const QString mitgeschickt = neu["_stand"].toText();
            if (mitgeschickt != z->daten["stand"].toText()) {
                // True when someone else stored a version since the stamp the save carried.
                bool echt = true;
                for (qsizetype i = 0; i < z->versionen.size(); ++i) {
                    if (z->versionen.at(i).first != mitgeschickt)
                        continue;
                    echt = std::any_of(z->versionen.cbegin() + i + 1, z->versionen.cend(),
                                       [](const auto &v) { return v.second; });
                }
                letzteAblehnungEcht[id] = echt;
                merke(id, QStringLiteral("abgelehnt %1 von %2%3")
                              .arg(parse::asInt(neu["quantity"]).value_or(0))
                              .arg(mitgeschickt, echt ? QString() : QStringLiteral(" (eigene)")));
                konflikte.append(JsonWert::objekt({{"id", id}, {"name", z->daten["name"]}, {"grund", "geaendert"}}));
                continue;
            }
            const qint64 menge = parse::asInt(neu["quantity"]).value_or(0);
            if (++gespeichertWert[{id, menge}] > 1)
                ++doppelt;
            // The user types ever larger quantities: a smaller one stored over a larger one is an
            // older edit that overtook a newer one.
            const qint64 bisher = parse::asInt(z->daten["quantity"]).value_or(0);
            if (menge < bisher) {
                ++ueberholt;
                qWarning("Zeile %lld: %lld über dem neueren %lld gespeichert:\n%s", id, menge, bisher,
                         qPrintable(letzte(id, 20)));
            }
            merke(id, QStringLiteral("gespeichert %1 von %2").arg(menge).arg(mitgeschickt));
            z->daten.setze(QStringLiteral("name"), neu["name"]);
            z->daten.setze(QStringLiteral("description"), neu["description"]);
            z->daten.setze(QStringLiteral("quantity"), menge);
            z->daten.setze(QStringLiteral("unit"), neu["unit"]);
            for (const char *schluessel : {"charge_days", "factor", "unit_price", "discount_percent"})
                z->daten.setze(QString::fromLatin1(schluessel), deutscheZahl(neu[schluessel]));
            z->daten.setze(QStringLiteral("is_option"), neu["is_option"]);
            neueVersion(*z, false);
            ++gespeichert;
        }
        const QByteArray antwort = JsonWert::objekt({{"gespeichert", gespeichert}, {"konflikte", konflikte}}).alsJson();
        if (stoerungen && gespeichert > 0) {
            if (zufall(0.02))
                return FakeServer::Antwort::abbrechen();
            if (zufall(0.01))
                return FakeServer::Antwort::haengen();
            if (zufall(0.02))
                return PositionenServer::htmlSeite(502);
            if (zufall(0.02))
                return PositionenServer::htmlSeite(200);
        }
        return FakeServer::Antwort::json(antwort);
    }

    // Someone else changes the unit of a line.
    void aendereFremd(qint64 id)
    {
        Zeile &z = zeilen[id];
        z.daten.setze(QStringLiteral("unit"), QStringLiteral("F%1").arg(m_versionen));
        neueVersion(z, true);
        merke(id, QStringLiteral("fremd geändert"));
    }

    // What happened to a line, for the message of a test that fails.
    void merke(qint64 id, const QString &was) { verlauf[id].append(QStringLiteral("[%1] ").arg(schritt) + was); }

    qint64 menge(qint64 id) const { return parse::asInt(zeilen.value(id).daten["quantity"]).value_or(0); }

    // The last `anzahl` entries of a line's history, one a line.
    QString letzte(qint64 id, qsizetype anzahl) const
    {
        const QStringList alle = verlauf.value(id);
        return alle.mid(std::max<qsizetype>(0, alle.size() - anzahl)).join(u'\n');
    }

    QMap<qint64, Zeile> zeilen;
    QHash<qint64, bool> letzteAblehnungEcht;
    std::map<std::pair<qint64, qint64>, int> gespeichertWert;
    int doppelt = 0;
    int ueberholt = 0; // older quantities stored over newer ones
    int abgemeldet = 0;
    bool stoerungen = true;
    int schritt = 0;
    QHash<qint64, QStringList> verlauf;

private:
    std::mt19937 &m_zufall;
    int m_versionen = 0;
};

// What the user wants of a line: the quantity typed last, and whether the user was told that it
// is not stored (a conflict line, a refusal in the save indicator, the message of a switch).
struct Wunsch
{
    std::optional<qint64> menge;
    bool erzaehlt = false;
    int schritt = 0;
};

struct Zahlen
{
    int aenderungen = 0;
    int ohneWort = 0;
    int falscheKonflikte = 0;
    int konflikte = 0;
    int wechsel = 0;
    int abmeldungen = 0;
};

} // namespace

// A user edits the positions of a project for a long while against a server that fails in every
// way it can, while someone else changes lines, sessions end and another user signs in. In the
// end every edit is on the server or the user was told; nothing is stored twice, no older edit of
// a line is stored over a newer one, no conflict comes from the user's own saves, and the queue
// is empty.
//
// QUORVEL_STRESS_SAAT and QUORVEL_STRESS_AENDERUNGEN set the seed and the number of edits for a
// long run (the suite runs a few hundred).
class PositionenStressTest : public QObject
{
    Q_OBJECT

    std::mt19937 m_zufall;

    int wuerfel(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(m_zufall); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_zufall) < p; }

private Q_SLOTS:
    void zufaelligeStoerungen()
    {
        const int saat = umgebungsZahl("QUORVEL_STRESS_SAAT", 84);
        const int anzahl = umgebungsZahl("QUORVEL_STRESS_AENDERUNGEN", 300);
        m_zufall.seed(quint32(saat));
        EditorUmgebung u(R"({"id":1,"name":"Jana","role":"admin"})");
        QVERIFY(u.ok);
        StressServer server(u.server, m_zufall);
        u.zeige();

        QHash<qint64, Wunsch> wuensche;
        QSet<qint64> gesehen; // the conflicts shown, by line
        Zahlen zahlen;
        qint64 naechsteMenge = 1000;
        int schritt = 0;
        int letztesSchliessen = 0;
        bool bert = false;

        const auto auth = [&] { return u.container.read(authControllerProvider).status; };
        // A button of a conflict line; its row is drawn by the time the event loop has run.
        const auto knopf = [&](const QString &schluessel) {
            QWidget *w = nullptr;
            warteBis([&] { return (w = finde(schluessel, u.fenster.get())) != nullptr; }, 2000);
            return w;
        };
        const auto meldeAn = [&](bool alsBert) {
            AuthController &controller = u.container.read(authControllerProvider.notifier());
            warteAuf(controller.login(alsBert ? QStringLiteral("bert@firma.example") : QStringLiteral("jana@firma.example"),
                                      QStringLiteral("geheim"), u.server.adresse()));
            return auth() == AuthStatus::authenticated;
        };
        // The page goes with the session or when the user leaves; a conflict shown on it was told.
        const auto alle = [&](const QString &was) {
            for (qint64 id = 1; id <= zeilenAnzahl; ++id)
                server.merke(id, was);
        };
        const auto schliesse = [&] {
            alle(QStringLiteral("Editor zu"));
            if (u.fenster && u.liste()) {
                for (qint64 id : u.state().konflikte().keys())
                    wuensche[id].erzaehlt = true;
            }
            u.fenster.reset();
            u.inhalt = nullptr;
            gesehen.clear();
            letztesSchliessen = schritt;
        };
        // The page anew; its first read may fail, and is tried again on the clock.
        const auto oeffne = [&] {
            u.fenster = std::make_unique<QWidget>();
            u.fenster->resize(1100, 1400); // every line's row is built
            auto *layout = new QVBoxLayout(u.fenster.get());
            layout->setContentsMargins(0, 0, 0, 0);
            u.inhalt = new PositionenInhalt(PositionenServer::projekt, std::nullopt, nullptr, u.container);
            layout->addWidget(u.inhalt);
            speichern::bindeRueckgaengig(u.fenster.get(), u.container);
            u.fenster->show();
            if (!QTest::qWaitForWindowActive(u.fenster.get()))
                return false;
            for (int versuch = 0; versuch < 50 && !u.liste(); ++versuch) {
                if (auth() != AuthStatus::authenticated)
                    return false;
                warteBis([&] { return u.liste() != nullptr; }, 300);
                if (!u.liste())
                    u.uhr.vorspulen(1000);
            }
            return u.liste() != nullptr;
        };
        // Lets the network and the client move until the queue is quiet, a little while at most.
        const auto lasseLaufen = [&](int ms) {
            warteBis([&] { return u.speicherStand().lage != SpeicherLage::speichert; }, ms);
        };
        // New conflicts of the editor: told to the user; false when the server's refusal was not
        // caused by someone else.
        const auto pruefeKonflikte = [&] {
            if (!u.fenster || !u.liste())
                return;
            const QList<qint64> ids = u.state().konflikte().keys();
            gesehen.intersect(QSet<qint64>(ids.cbegin(), ids.cend()));
            for (qint64 id : ids) {
                if (gesehen.contains(id))
                    continue;
                gesehen.insert(id);
                server.merke(id, QStringLiteral("Konflikt gezeigt"));
                ++zahlen.konflikte;
                if (!server.letzteAblehnungEcht.value(id, true))
                    ++zahlen.falscheKonflikte;
                wuensche[id].erzaehlt = true;
            }
        };
        // A refusal in the save indicator (its editor was gone): tried again, or let go; let go,
        // the user was told about what was typed before the editor went.
        const auto pruefeAnzeige = [&](bool loslassen) {
            const SpeicherStand stand = u.speicherStand();
            if (stand.lage != SpeicherLage::fehler || !stand.endgueltig || !stand.meldung)
                return;
            const bool konflikt = stand.meldung->contains(u"wurde inzwischen von jemand anderem geändert");
            const qint64 id = stand.meldung->section(u'«', 1).section(u'»', 0, 0).section(u' ', 1).toLongLong();
            if (konflikt) {
                server.merke(id, QStringLiteral("Anzeige: ") + *stand.meldung);
                if (!server.letzteAblehnungEcht.value(id, true))
                    ++zahlen.falscheKonflikte;
                ++zahlen.konflikte;
                if (loslassen && wuensche[id].schritt < letztesSchliessen)
                    wuensche[id].erzaehlt = true;
            }
            if (!konflikt) {
                // The message of a switch is counted where the switch happens; anything else is
                // left for the end to find.
                if (!stand.meldung->contains(u"nicht gespeichert, weil"))
                    qWarning("Gescheitert: %s", qPrintable(*stand.meldung));
                return;
            }
            // The user lets this refused line go (its text was typed before the editor last closed,
            // so nothing newer of it waits); other refused lines are still shown after it.
            if (loslassen && wuensche[id].schritt < letztesSchliessen) {
                server.merke(id, QStringLiteral("Anzeige: verworfen"));
                u.schlange().verwirf(AuftragSchluessel{QStringLiteral("position"), id});
            } else {
                u.schlange().jetztNochmal();
            }
        };
        const auto nachSitzungsende = [&] {
            for (int versuch = 0; versuch < 5; ++versuch) {
                if (auth() == AuthStatus::authenticated && u.fenster && u.liste())
                    return true;
                if (auth() != AuthStatus::authenticated) {
                    alle(QStringLiteral("abgemeldet"));
                    ++zahlen.abmeldungen;
                    schliesse();
                    if (!meldeAn(bert))
                        continue;
                }
                if (!u.fenster || !u.liste())
                    oeffne();
            }
            return auth() == AuthStatus::authenticated && u.fenster && u.liste();
        };
        // Another user signs in: what the queue drops is counted in its message; every line
        // whose last edit is not on the server must be in that count.
        const auto wechsleNutzer = [&] {
            ++zahlen.wechsel;
            alle(QStringLiteral("Nutzerwechsel"));
            schliesse();
            const bool jetztBert = !bert;
            AuthController &controller = u.container.read(authControllerProvider.notifier());
            warteAuf(controller.logout());
            if (!meldeAn(jetztBert))
                return false;
            bert = jetztBert;
            // The change under way, if one was, decides by its answer; a request of it that hangs
            // ends at its time limit, and the next one is given its own.
            for (int runde = 0; runde < 6; ++runde) {
                u.uhr.vorspulen(20000);
                if (warteBis([&] { return u.schlange().anzahlOffen() == 0; }, 3000))
                    break;
            }
            const SpeicherStand stand = u.speicherStand();
            int gezaehlt = 0;
            if (stand.meldung && stand.meldung->contains(u"nicht gespeichert, weil"))
                gezaehlt = stand.meldung->section(u' ', 0, 0).toInt();
            QList<qint64> offen;
            for (auto it = wuensche.begin(); it != wuensche.end(); ++it) {
                if (it->menge && !it->erzaehlt && server.menge(it.key()) != *it->menge)
                    offen.append(it.key());
            }
            if (gezaehlt < offen.size()) {
                qWarning("Wechsel: %d Änderungen gemeldet, %lld nicht gespeichert (noch offen %d)", gezaehlt,
                         qlonglong(offen.size()), u.schlange().anzahlOffen());
                for (qint64 id : std::as_const(offen))
                    qWarning("Zeile %lld: %lld getippt, am Server %lld:\n%s", id, *wuensche[id].menge, server.menge(id),
                             qPrintable(server.letzte(id, 12)));
                zahlen.ohneWort += int(offen.size()) - gezaehlt;
            }
            for (qint64 id : std::as_const(offen))
                wuensche[id].erzaehlt = true;
            for (Wunsch &w : wuensche)
                w.menge.reset(); // the new user starts from what the server holds
            return true;
        };

        while (zahlen.aenderungen < anzahl) {
            server.schritt = ++schritt;
            if (!nachSitzungsende())
                QFAIL("Anmelden nach dem Ende der Sitzung gescheitert");
            pruefeKonflikte();

            const int wurf = wuerfel(0, 999);
            if (wurf < 700) {
                const qint64 id = wuerfel(1, zeilenAnzahl);
                const QString text = QString::number(++naechsteMenge);
                u.tippeIn(QStringLiteral("menge"), id, text);
                Wunsch &w = wuensche[id];
                server.merke(id, QStringLiteral("getippt ") + text);
                w.menge = naechsteMenge;
                w.erzaehlt = false;
                w.schritt = schritt;
                ++zahlen.aenderungen;
                if (chance(0.3))
                    u.feld(QStringLiteral("name"), id % zeilenAnzahl + 1)->setFocus(Qt::TabFocusReason);
            } else if (wurf < 760) {
                server.aendereFremd(wuerfel(1, zeilenAnzahl));
            } else if (wurf < 860 && !u.state().konflikte().isEmpty()) {
                pruefeKonflikte();
                const QList<qint64> ids = u.state().konflikte().keys();
                const qint64 id = ids.at(wuerfel(0, int(ids.size()) - 1));
                if (chance(0.6) && !u.state().konflikte().value(id).geloescht) {
                    wuensche[id].erzaehlt = false; // the user wants it stored after all
                    server.merke(id, QStringLiteral("Meine Fassung"));
                    QWidget *k = knopf(QStringLiteral("konflikt-meine-fassung-%1").arg(id));
                    QVERIFY2(k, "Die Konfliktzeile zeigt keinen Knopf");
                    klicke(k);
                    gesehen.remove(id);
                } else {
                    for (qint64 k : ids) {
                        wuensche[k].menge.reset(); // the user takes the server's lines
                        server.merke(k, QStringLiteral("Neu laden"));
                    }
                    QWidget *k = knopf(QStringLiteral("konflikt-neu-laden-%1").arg(id));
                    QVERIFY2(k, "Die Konfliktzeile zeigt keinen Knopf");
                    klicke(k);
                    gesehen.clear();
                }
            } else if (wurf < 870) {
                schliesse();
                oeffne();
            } else if (wurf < 874) {
                QVERIFY(wechsleNutzer());
            }

            pruefeAnzeige(chance(0.5));
            const int zeit = wuerfel(0, 99);
            u.uhr.vorspulen(zeit < 90 ? wuerfel(0, 700) : wuerfel(5000, 20000));
            lasseLaufen(150);
            pruefeKonflikte();
        }

        // The end: no more faults and no one else; the user settles every conflict by keeping
        // their version, and everything left goes out.
        server.stoerungen = false;
        for (int runde = 0; runde < 40; ++runde) {
            QVERIFY(nachSitzungsende());
            pruefeKonflikte();
            const QList<qint64> ids = u.state().konflikte().keys();
            for (qint64 id : ids) {
                if (wuensche[id].menge)
                    wuensche[id].erzaehlt = false;
                server.merke(id, QStringLiteral("Meine Fassung"));
                QWidget *k = knopf(QStringLiteral("konflikt-meine-fassung-%1").arg(id));
                QVERIFY2(k, "Die Konfliktzeile zeigt keinen Knopf");
                klicke(k);
            }
            gesehen.clear();
            pruefeAnzeige(true);
            u.fenster->setFocus();
            u.uhr.vorspulen(61000);
            lasseLaufen(2000);
            pruefeKonflikte();
            QVERIFY(u.warteAufDaten());
            const bool ruhig = u.schlange().anzahlOffen() == 0 && u.state().konflikte().isEmpty()
                && !u.state().hatAenderungen() && u.speicherStand().lage != SpeicherLage::speichert;
            if (ruhig)
                break;
        }

        for (auto it = wuensche.cbegin(); it != wuensche.cend(); ++it) {
            if (it->menge && !it->erzaehlt && server.menge(it.key()) != *it->menge) {
                qWarning("Zeile %lld: %lld getippt, am Server %lld, nichts gesagt:\n%s", it.key(), *it->menge,
                         server.menge(it.key()), qPrintable(server.letzte(it.key(), 40)));
                ++zahlen.ohneWort;
            }
        }
        const int offen = u.schlange().anzahlOffen();
        qInfo("Saat %d: %d Änderungen, %d ohne ein Wort verloren, %d doppelt gespeichert, %d ältere über neuere "
              "gespeichert, %d falsche Konflikte (von %d), offen am Ende %d; %d Abmeldungen, %d Nutzerwechsel",
              saat, zahlen.aenderungen, zahlen.ohneWort, server.doppelt, server.ueberholt, zahlen.falscheKonflikte,
              zahlen.konflikte, offen, zahlen.abmeldungen, zahlen.wechsel);
        QCOMPARE(zahlen.ohneWort, 0);
        QCOMPARE(server.doppelt, 0);
        QCOMPARE(server.ueberholt, 0);
        QCOMPARE(zahlen.falscheKonflikte, 0);
        QCOMPARE(offen, 0);
    }
};

QUORVEL_TEST(PositionenStressTest)
#include "test_positionen_stress.moc"
