/*
 * Supplies the tests of the dispatch with a sample answer and a page environment. The sample
 * builds a JSON text from single-quoted pieces and lets the number of open demands vary. The
 * environment signs in with a given set of rights, records files handed to the system opener, and
 * answers questions about the requests the fake server saw and the target the navigation stands
 * on.
 */
#pragma once

#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitentest.h"

#include <QByteArray>

#include <optional>

namespace quorvel::test {

// Finished JSON arrays, since meldeAn puts them into the login answer as raw text.
inline const QByteArray dispoBearbeiten = R"(["projects.view","projects.edit"])";
inline const QByteArray dispoLesen = R"(["projects.view"])";

// Ten days from Friday 2026-05-08, today the 12th; three groups, a clash, a cancelled bar and links.
inline QByteArray beispielDispo(int offen = 1)
{
    QByteArray tage;
    for (int i = 0; i < 10; ++i) {
        // Weekdays count from 0 for Sunday. Day 0 is a Friday, 5; day 1 gives 6, and day 2 gives
        // (5 + 2) % 7 = 0, so days 1 and 2 are the weekend.
        const int wt = (5 + i) % 7;
        tage += QByteArray(i ? "," : "") + "{'datum':'2026-05-" + QByteArray::number(8 + i).rightJustified(2, '0')
                + "','wt':" + QByteArray::number(wt) + ",'we':" + (wt == 0 || wt == 6 ? "true" : "false")
                + ",'heute':" + (i == 4 ? "true" : "false") + "}";
    }
    // The count in 'zahlen' is independent of the rows: with offen = 0 the open row is still
    // there.
    return ausHochkomma(
        ("{'dispo':{'tage':[" + tage + "],'zahlen':{'offen':" + QByteArray::number(offen) + "},"
         "'offen':[{'id':9,'name':'Rigging','rolle':'Rigging','link':'personal/9','bloecke':[{'von':1,'bis':3,'art':'offen',"
         "'titel':'Rigging','zeit':'08:00–18:00','link':'freelancer/77'}]}],"
         "'crew':[{'id':5,'name':'Jana Berger','rolle':'Licht','link':'freelancer/5','spuren':2,'bloecke':["
         "{'von':0,'bis':4,'art':'besetzt','titel':'Operating Selvaro','zeit':'09:00–23:00','kollision':true,'link':'personal/1'},"
         "{'von':3,'bis':5,'art':'fremd','titel':'P-1051 Messe','zeit':'ganztags','kollision':true,'spur':1,'link':'projekte/12'},"
         "{'von':7,'bis':8,'art':'abgesagt','titel':'Abbau','zeit':'','link':'personal/3'}]}],"
         "'extern':[{'id':2,'name':'Tom Keller','rolle':'Hallentechnik','bloecke':[{'von':2,'bis':6,'art':'extern',"
         "'titel':'vor Ort','zeit':'ab 07:00'}]}]}}")
            .constData());
}

// A page with the dispatch of project 7 against the fake server.
struct DispoUmgebung : SeitenTest
{
    // Puts a pointer to a member into a global place. The destructor takes it out again while the
    // member still exists, so no later test calls a dead opener.
    DispoUmgebung() { plattform::setzeOeffner(&oeffner); }
    ~DispoUmgebung() { plattform::setzeOeffner(nullptr); }

    bool meldeAn(const QByteArray &rechte = dispoBearbeiten)
    {
        return sitzung.meldeAn("{\"id\":1,\"role\":\"disposition\",\"rechte\":" + rechte + "}");
    }
    // Lets the event loop run until nothing moves any more.
    static void ruhe(int ms = 60) { QTest::qWait(ms); }
    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    int anfragenAn(const QString &pfad) const
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.pfad == pfad;
        return n;
    }
    QList<FakeServer::Anfrage> posts(const QString &pfad) const
    {
        QList<FakeServer::Anfrage> liste;
        for (const auto &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == pfad)
                liste.append(a);
        }
        return liste;
    }
    // A copy of the current target if it is of type Z, else nothing; tests that dereference it at
    // once rely on the type being right.
    template<class Z>
    std::optional<Z> ziel()
    {
        const auto &aktuell = container.read(navigationProvider).aktuell;
        if (const Z *z = std::get_if<Z>(&aktuell))
            return *z;
        return std::nullopt;
    }

    MerkOeffner oeffner;
};

} // namespace quorvel::test
