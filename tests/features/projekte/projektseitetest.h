/*
 * Extends the form's fixture to the whole project page: answers for each route the page's tests
 * use, and a way to open the page on a chosen tab. The constructor registers default answers and
 * swaps the tab contents for labels; a test may then route its own answers, and only after that
 * calls oeffneSeite(), which signs in, navigates, shows the screen and waits for its head.
 * Afterwards textVon() reads the window and gefragt() reads the request log of the same fake
 * server.
 */
#pragma once

#include "core/ui/meldungsleiste.h"
#include "features/projektseite/presentation/projekt_reiter_seiten.h"
#include "features/projektseite/presentation/projekt_screen.h"
#include "navigation/navigationcontroller.h"
#include "projektformulartest.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QLabel>

namespace quorvel::test {

// Project 12 as the detail sends it, with a customer, two further contacts, the side column's
// data, counts and a traffic light; `aenderung` (JSON with ') replaces or adds keys of the
// answer, `projekt` of its project.
inline QByteArray seitenDetailJson(const char *aenderung = "{}", const char *projekt = "{}")
{
    // Flags come as numbers and as text: show_portal is 0 for the first contact and '1' for the
    // second, which has no show_delivery at all. The traffic light's own level is warn although
    // one of its points is err.
    JsonObjekt antwort = hochkommaJson(
        "{'projekt':{'id':12,'number':'P-2026-014','name':'Frühjahrsgala','status':'bestaetigt',"
        "'company':'Stadtwerke Lindenau','location':'Kongresshalle am Zoo','billing_type':'beides',"
        "'reserve_start':'2026-03-18','reserve_end':'2026-03-22','usage_start':'2026-03-19','usage_end':'2026-03-21',"
        "'service_start':'2026-03-19','service_end':'2026-03-21','discount_percent':5,'order_reference':'PO-4711',"
        "'notes':'Aufbau ab 7 Uhr.'},"
        "'kunde':{'id':501,'company':'Stadtwerke Lindenau'},"
        "'kontakte':[{'first_name':'Ole','name':'Brandt','role':'Haustechnik','mobile':'+49 170 5550123',"
        "'show_portal':0,'show_delivery':1},{'name':'Agentur Nord','email':'info@nord.de','show_portal':'1'}],"
        "'seitenspalte':{'abrechnung':'beides','briefkopf':'Quorvel Demo','ansprechpartner':[{'rolle':'Kunde',"
        "'name':'Sabine Krüger','email':'s.krueger@stadtwerke.de'}],"
        "'naechste':[{'id':3,'title':'Funkfrequenzen anmelden','faellig':'2026-03-10','spaet':1}]},"
        "'anzahl':{'positionen':48,'belege':2,'plaetze':9,'plaetze_offen':2,'zeitplan':3,'zeitplan_spaet':0,"
        "'unterlagen':0},"
        "'ampel':{'stufe':'warn','punkte':[{'stufe':'warn','text':'2 Personalplätze noch offen','ziel':'personal'},"
        "{'stufe':'err','text':'Hauptort fehlt','ziel':'venues'}]}}").toMap();
    // Replaces whole values, without merging nested maps: {'anzahl':{'belege':0}} leaves no count
    // but that one.
    for (const auto &[schluessel, wert] : hochkommaJson(aenderung).toMap())
        antwort.setze(schluessel, wert);
    // Done after the loop above, so the keys of `projekt` also land on a project that `aenderung`
    // has replaced. The result then has to be set back into the answer.
    JsonObjekt p = antwort["projekt"].toMap();
    for (const auto &[schluessel, wert] : hochkommaJson(projekt).toMap())
        p.setze(schluessel, wert);
    antwort.setze(QStringLiteral("projekt"), p);
    return JsonWert(antwort).alsJson();
}

// The positions of project 12 with these totals (JSON with ').
inline QByteArray seitenPositionenJson(const char *summen =
                                           "{'subtotal':2000,'discount':100,'net':1900,'vat_rate':19,'vat':361,"
                                           "'gross':2261,'project_days':3,'wirtschaft':{'db':1900}}",
                                       bool gesperrt = false)
{
    // `summen` replaces the totals as a whole, and the list of positions stays empty whatever they
    // say. The lock is a key beside the totals, not inside them. The default adds up: 2000 less
    // 100 is 1900, 19 % of that is 361, together 2261.
    return ausHochkomma(QByteArray("{'positionen':[],'summen':") + summen
                        + (gesperrt ? ",'positionen_gesperrt':1}" : "}"));
}

// Compared with formularRechte, deleting projects and editing customers are left out, while
// viewing venues, schaltplan and nachtraege is added.
inline const QByteArray seitenRechte =
    R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit","venues.view","schaltplan.view","nachtraege.view"]})";

// The project page of project 12 in a window, signed in, against the fake server; the tabs of
// other features are labels naming their tab ("inhalt-<tab>").
struct ProjektSeitenTest : FormularTest
{
    ProjektSeitenTest()
    {
        // The base constructor has already run and routed this same path to the form's smaller
        // project.
        server.route("GET", "/api/v1/projekte/12", FakeServer::Antwort::json(seitenDetailJson()));
        server.route("GET", "/api/v1/projekte/12/positionen", FakeServer::Antwort::json(seitenPositionenJson()));
        // Without documents there is no offer to announce; a test that wants one routes this path
        // again before it opens the page.
        server.route("GET", "/api/v1/projekte/12/belege", FakeServer::Antwort::json("{\"belege\":[]}"));
        server.route("GET", "/api/v1/projekte/12/nachtraege", FakeServer::Antwort::json("{\"nachtraege\":[]}"));
        // Only venue 4 is marked as hauptort, and venue 5 has a name but no address.
        server.route("GET", "/api/v1/projekte/12/venues",
                     FakeServer::Antwort::json(ausHochkomma("{'venues':[{'id':4,'hauptort':1,'kopie':{'name':'Kongresshalle',"
                                                            "'street':'Pfaffendorfer Str. 31','zip':'04105','city':'Leipzig'}},"
                                                            "{'id':5,'kopie':{'name':'Lager'}}]}")));
        // This path is not bound to a project: plans 1 and 3 name project 12, plan 2 names none.
        server.route("GET", "/api/v1/schaltplan",
                     FakeServer::Antwort::json(ausHochkomma("{'schaltplaene':[{'plan':1,'projekt':12},{'plan':2},"
                                                            "{'plan':3,'projekt':12}]}")));
        // Has to be in place before the screen is built, which is why it happens here and not in
        // oeffneSeite(). The text is the tab's label, the object name its key.
        container.read(reiterSeitenProvider)->setze([](Reiter reiter, const ProjektDetail &) -> QWidget * {
            auto *inhalt = new QLabel(reiterLabel(reiter));
            inhalt->setObjectName(QStringLiteral("inhalt-") + reiterDaten(reiter).schluessel.toString());
            return inhalt;
        });
    }

    ProjektScreen *oeffneSeite(Reiter reiter = Reiter::zeitplan, const QByteArray &rechte = seitenRechte)
    {
        if (!sitzung.meldeAn(rechte))
            return nullptr;
        nav().zeigeProjekt(12, reiter);
        auto *seite = zeige<ProjektScreen>([this, reiter] { return new ProjektScreen(12, reiter, nullptr, container); },
                                           {1280, 860});
        // Null when the head does not appear, just as after a failed sign-in, so a single QVERIFY
        // on the result covers both.
        return warteAuf(QStringLiteral("projekt-kopf")) ? seite : nullptr;
    }

    QString textVon(const char *schluessel)
    {
        QWidget *w = finde(QString::fromLatin1(schluessel), fenster.get());
        // The placeholder keeps a missing widget apart from one that shows an empty text.
        return w ? angezeigterText(w) : QStringLiteral("(fehlt)");
    }
    // How often the page asked for a path.
    int gefragt(const QString &pfad)
    {
        // Counts GET requests only. The query is not part of pfad, so requests for one path with
        // different queries are counted together.
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.methode == "GET" && a.pfad == pfad;
        return n;
    }
};

} // namespace quorvel::test
