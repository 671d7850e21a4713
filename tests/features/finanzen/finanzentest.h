#pragma once

#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "features/finanzen/presentation/finanzen_inhalt.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel::test {

inline const QByteArray finanzAdmin = R"({"id":1,"role":"admin"})";
// May see the finance area, but change nothing.
inline const QByteArray finanzLeser = R"({"id":2,"role":"buero","rechte":["finance.view"]})";

// Four invoices: open, part-paid with three payments, settled at 0.004 and overdue at 0.005.
inline const QByteArray postenJson = ausHochkomma(
    "{'posten':["
    "{'id':1,'nummer':'RE-1','kunde':'Müller GmbH','projekt':'Frühjahrsgala','faellig':'2026-03-20','brutto':12.5,"
    "'offen':12.5,'stand':'offen'},"
    "{'id':2,'nummer':'RE-2','kunde':'','projekt':'Messe','faellig':'2026-02-10','brutto':1190,'gezahlt':1000,'offen':190,"
    "'stand':'teilweise','zahlungen_anzahl':3,'zahlung_zuletzt':'2024-03-05'},"
    "{'id':3,'nummer':'RE-3','kunde':'Brauerei Kessler KG','projekt':'Sommerfest','brutto':500,'gezahlt':499.996,"
    "'offen':0.004,'stand':'bezahlt','zahlungen_anzahl':1},"
    "{'id':4,'nummer':'RE-4','kunde':'Nordbank AG','projekt':'Hauptversammlung','faellig':'2026-02-18','brutto':300,"
    "'offen':0.005,'tage':12,'stand':'ueberfaellig'}],"
    "'summen':{'offen':202.51,'ueberfaellig':250,'anzahl_ueberfaellig':2}}");

inline const QByteArray mahnlaufJson = ausHochkomma(
    "{'regeln':{},'rechnungen':[{'id':4,'nummer':'RE-4','kunde':'Nordbank AG','offen':300,'tage':12,"
    "'schritt':'zahlungserinnerung'}]}");

// A signed-in session with the finance routes answered and a window for the page.
struct FinanzUmgebung : SeitenUmgebung
{
    explicit FinanzUmgebung(const QByteArray &nutzer = finanzAdmin)
    {
        server.route("GET", "/api/v1/finanzen/posten", FakeServer::Antwort::json(postenJson));
        server.route("GET", "/api/v1/finanzen/mahnlauf", FakeServer::Antwort::json(mahnlaufJson));
        plattform::setzeDateiWaehler(&waehler);
        ok = meldeAn(nutzer);
    }
    ~FinanzUmgebung() { plattform::setzeDateiWaehler(nullptr); }

    FinanzenInhalt *zeigeBereich(QSize groesse = {1200, 760})
    {
        return zeige(new FinanzenInhalt(nullptr, container), groesse);
    }
    // Opens a tab of the area by its key and returns the area.
    FinanzenInhalt *zeigeReiter(const QString &reiter, QSize groesse = {1200, 760})
    {
        FinanzenInhalt *seite = zeigeBereich(groesse);
        klicke(finde(QStringLiteral("reiter-") + reiter, seite));
        return seite;
    }

    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }

    // A file to hand to the open panel.
    QString datei(const QString &name, const QByteArray &inhalt)
    {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly))
            f.write(inhalt);
        return pfad;
    }

    bool ok = false;
    MerkWaehler waehler;
    QTemporaryDir ordner;
};

} // namespace quorvel::test
