// The cost page of the spring gala: opened from the contribution margin in its project's side
// column, with its result, crew costs and the lookup card; the sub-hire of a position saved, a
// save the server refuses (the demo server's switch), a lessor's offer filed and another
// removed; its supplier requests, an award with the
// order that follows, a reminder that brings back the repeat question (the demo server's
// switch), and back to the project with "Zum Projekt".

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/api/apiclient.h"
#include "core/async/warten.h"
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "support/widgets.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QWidget>

namespace quorvel::demo {

namespace {

void zeigeAn(DemoKontext &demo, const QString &schluessel)
{
    auto *seite = qobject_cast<QScrollArea *>(test::finde(QStringLiteral("kosten-ansicht"), demo.fenster()));
    QWidget *ziel = test::finde(schluessel, demo.fenster());
    if (seite && ziel)
        seite->ensureWidgetVisible(ziel, 0, 40);
}

QCoro::Task<bool> klickeImDialog(DemoKontext &demo, const char *dialog, const char *knopf, const char *bild)
{
    QWidget *w = co_await demo.warteAufSchluessel(QString::fromLatin1(knopf), QString::fromLatin1(dialog));
    if (!w)
        co_return demo.fehlt(QString::fromLatin1(dialog));
    co_await schlafe(300);
    if (bild)
        demo.speichere(QString::fromLatin1(bild), w->window());
    test::klicke(w);
    co_return true;
}

// The open panel of the walk: it "chooses" the lessor's offer it wrote into the temporary folder.
class AngebotWaehler final : public DateiWaehler
{
public:
    QCoro::Task<QStringList> waehle(QString, QStringList, bool) override
    {
        const QString pfad = QDir::temp().absoluteFilePath(QStringLiteral("Angebot-Buehnenbau-Sued.pdf"));
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly))
            datei.write("%PDF-1.4\n% Angebot Kettenzug 500 kg\n");
        co_return QStringList{pfad};
    }
};

// The sub-hire: two pieces of the moving heads hired and saved, a save the server refuses, an
// offer filed for the chain hoists and the truss's offer removed.
QCoro::Task<bool> zumietungRundgang(DemoKontext &demo)
{
    zeigeAn(demo, QStringLiteral("zumiet-3103"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-zumietung"));

    demo.gibEin(QStringLiteral("zumiet-menge-3103"), QStringLiteral("2"));
    auto *vonWem = test::finde(QStringLiteral("zumiet-lieferant-3103"), demo.fenster());
    if (!vonWem)
        co_return demo.fehlt(QStringLiteral("«Von wem»"));
    test::waehle(vonWem->findChild<Auswahlbox *>(), QStringLiteral("Bühnenbau Süd"));
    demo.gibEin(QStringLiteral("zumiet-satz-3103"), QStringLiteral("24,50"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("kosten-zumietung-getippt"));
    test::klicke(test::finde(QStringLiteral("zumiet-speichern"), demo.fenster()));
    const bool gespeichert = co_await demo.warteAufMeldung(QStringLiteral("Zumietung gespeichert"),
                                                           QStringLiteral("die Meldung nach dem Speichern der Zumietung"));
    if (!gespeichert)
        co_return false;
    QWidget *marke = co_await demo.warteAufSchluessel(QStringLiteral("zumiet-marke-3103"));
    if (!marke)
        co_return demo.fehlt(QStringLiteral("die Zumietung der Moving Heads"));
    zeigeAn(demo, QStringLiteral("zumiet-3103"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-zumietung-gespeichert"));

    // The server refuses the next save; what was typed stays.
    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    co_await client->post(QStringLiteral("/demo/kosten/zumiete-ablehnen"));
    demo.gibEin(QStringLiteral("zumiet-menge-3102"), QStringLiteral("9"));
    test::klicke(test::finde(QStringLiteral("zumiet-speichern"), demo.fenster()));
    const bool abgelehnt = co_await demo.warteAufMeldung(QStringLiteral("«davon zu»"), QStringLiteral("die Ablehnung"));
    if (!abgelehnt)
        co_return false;
    co_await schlafe(200);
    demo.speichere(QStringLiteral("kosten-zumietung-abgelehnt"));
    demo.gibEin(QStringLiteral("zumiet-menge-3102"), QStringLiteral("4"));

    // The lessor's offer for the chain hoists.
    AngebotWaehler waehler;
    plattform::setzeDateiWaehler(&waehler);
    test::klicke(test::finde(QStringLiteral("zumiet-ablegen-3102"), demo.fenster()));
    QWidget *abgelegt = co_await demo.warteAufSchluessel(QStringLiteral("zumiet-angebot-3102"));
    plattform::setzeDateiWaehler(nullptr);
    if (!abgelegt)
        co_return demo.fehlt(QStringLiteral("das abgelegte Angebot"));
    zeigeAn(demo, QStringLiteral("zumiet-3102"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-zumietung-angebot"));

    test::klicke(test::finde(QStringLiteral("zumiet-entfernen-3101"), demo.fenster()));
    const bool entfernen = co_await klickeImDialog(demo, "frage", "frage-bestaetigen", "kosten-angebot-entfernen");
    if (!entfernen)
        co_return false;
    QWidget *ohne = co_await demo.warteAufSchluessel(QStringLiteral("zumiet-ablegen-3101"));
    if (!ohne)
        co_return demo.fehlt(QStringLiteral("die Position ohne Angebot"));
    co_return true;
}

// The requests: an award with its order, then a reminder that asks again about two firms.
QCoro::Task<bool> anfragenRundgang(DemoKontext &demo)
{
    zeigeAn(demo, QStringLiteral("anfrage-9002"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-anfragen"));

    test::klicke(test::finde(QStringLiteral("anfrage-zuschlag-9002"), demo.fenster()));
    const bool auftrag = co_await klickeImDialog(demo, "auftrag", "auftrag-ohne-mail", "kosten-auftrag");
    if (!auftrag)
        co_return false;
    co_await schlafe(600);

    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    co_await client->post(QStringLiteral("/demo/kosten/nochmal"));
    QWidget *nachfassen = co_await demo.warteAufSchluessel(QStringLiteral("anfrage-nachfassen-9003"));
    if (!nachfassen)
        co_return demo.fehlt(QStringLiteral("«Nachfassen»"));
    test::klicke(nachfassen);
    const bool erinnern = co_await klickeImDialog(demo, "frage", "frage-bestaetigen", "kosten-nachfassen");
    if (!erinnern)
        co_return false;
    QWidget *wahl = co_await demo.warteAufSchluessel(QStringLiteral("rueckfrage-wahl-9004"), QStringLiteral("rueckfrage"));
    if (!wahl)
        co_return demo.fehlt(QStringLiteral("die Rückfrage"));
    test::waehle(static_cast<AuswahlFeld *>(wahl)->box(), QStringLiteral("Noch einmal schicken"));
    const bool absenden = co_await klickeImDialog(demo, "rueckfrage", "rueckfrage-absenden", "kosten-rueckfrage");
    if (!absenden)
        co_return false;
    const bool jetzt = co_await klickeImDialog(demo, "frage", "frage-bestaetigen", "kosten-jetzt-verschicken");
    if (!jetzt)
        co_return false;
    const bool gemeldet = co_await demo.warteAufMeldung(QStringLiteral("1 Mail"), QStringLiteral("die Meldung nach der Rückfrage"));
    if (!gemeldet)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-verschickt"));
    co_return true;
}

QCoro::Task<bool> kostenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt seite[] = {
        {"projektleiste-1014", true, nullptr},
        {"begleit-deckungsbeitrag", true, nullptr},
        {"karte-personal", false, nullptr},
        {"karte-nachschlagen", false, nullptr},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kosten"));
    const bool zumietung = co_await zumietungRundgang(demo);
    if (!zumietung)
        co_return false;
    const bool anfragen = co_await anfragenRundgang(demo);
    if (!anfragen)
        co_return false;

    test::klicke(test::finde(QStringLiteral("kosten-zum-projekt"), demo.fenster()));
    QWidget *weg = co_await demo.warteAuf([&demo]() -> QWidget * {
        return test::finde(QStringLiteral("kosten-seite"), demo.fenster()) ? nullptr : demo.fenster();
    });
    if (!weg)
        co_return demo.fehlt(QStringLiteral("das Projekt nach „Zum Projekt“"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kosten-zum-projekt"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(420, kostenRundgang)

} // namespace quorvel::demo
