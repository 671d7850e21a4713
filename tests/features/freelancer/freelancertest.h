#pragma once

#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "features/freelancer/presentation/freelancer_screen.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitentest.h"

#include <QByteArray>

namespace quorvel::test {

// A signed-in user with these rights (a JSON list of texts).
inline QByteArray nutzerMit(const QByteArray &rechte)
{
    return "{\"id\":1,\"role\":\"disposition\",\"rechte\":" + rechte + "}";
}

inline const QByteArray alleRechte = R"(["crew.view","crew.edit","users.manage"])";

// A freelancer page in a window, signed in with the rights of crew planning.
struct FreelancerUmgebung : SeitenTest
{
    bool meldeAn(const QByteArray &rechte = alleRechte) { return sitzung.meldeAn(nutzerMit(rechte)); }
    // How often freelancer 12 was read.
    int gelesen()
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.methode == "GET" && a.pfad == QStringLiteral("/api/v1/freelancer/12");
        return n;
    }
};

// Max Muster (id 12) as the server sends him, wrapped in "freelancer"; `aenderung` (JSON with ')
// replaces or adds keys of his record.
inline QByteArray maxMuster(const char *aenderung = "{}")
{
    JsonObjekt max = JsonWert::ausJson(ausHochkomma(
        "{'id':12,'first_name':'Max','last_name':'Muster','status':'aktiv','company':'Muster Licht GmbH',"
        "'email':'max@muster.de','phone':'0170 1234567','street':'Hafenstr. 4','zip':'20457','city':'Hamburg',"
        "'birthdate':'1990-05-15','licence':'B,BE','vehicles':'sprinter','created_at':'2026-02-27 10:12:00',"
        "'last_login_at':'2026-02-26 18:04:00','notes':'Fährt gern nachts.','hat_passwort':false,"
        "'gewerke':[{'trade_id':1,'name':'Licht','day_rate':450}],"
        "'skills':[{'skill_id':1,'name':'EVS','level':4}],"
        "'abwesenheiten':[{'id':3,'date_from':'2026-03-09','date_to':'2026-03-13','reason':'urlaub',"
        "'source':'freelancer'}]}")).toMap();
    for (const auto &[schluessel, wert] : JsonWert::ausJson(ausHochkomma(aenderung)).toMap())
        max.setze(schluessel, wert);
    return JsonWert::objekt({{QStringLiteral("freelancer"), max}}).alsJson();
}

// The page of freelancer 12 against the fake server.
struct FreelancerSeitenUmgebung : FreelancerUmgebung
{
    FreelancerSeitenUmgebung() { plattform::setzeOeffner(&oeffner); }
    ~FreelancerSeitenUmgebung() { plattform::setzeOeffner(nullptr); }

    bool oeffne(const QByteArray &antwort = maxMuster(), const QByteArray &rechte = alleRechte, int breite = 1100)
    {
        server.route("GET", "/api/v1/freelancer/12", FakeServer::Antwort::json(antwort));
        if (!meldeAn(rechte))
            return false;
        seite = zeige<FreelancerScreen>([this] { return new FreelancerScreen(12, nullptr, container); }, {breite, 720});
        return warteAuf(QStringLiteral("freelancer-spalten")) != nullptr;
    }

    bool karte(const char *schluessel) { return finde(QString::fromLatin1(schluessel), fenster.get()) != nullptr; }
    QStringList texteDer(const char *schluessel) { return texteIn(finde(QString::fromLatin1(schluessel), fenster.get())); }
    QString meldung() { return Meldungsleiste::von(seite)->text(); }

    MerkOeffner oeffner;
    FreelancerScreen *seite = nullptr;
};

} // namespace quorvel::test
