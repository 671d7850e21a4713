/*
 * Checks the yearly figures from the model up to the finished page. Choosing the years, formatting
 * and reading an empty object are tried without a window. The page tests may first change the
 * answer held by the fixture, then call zeigeAuswertung, which routes it, signs in and waits for
 * the page. After that they read rows and texts by key, compare where the cards stand, and follow
 * the logged queries to see which year and which switch the page asked for.
 */
#include "core/parse.h"
#include "core/storage/sitzungzaehler.h"
#include "core/storage/storage_providers.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/querroller.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilemitende.h"
#include "features/uebersicht/data/uebersichtrepository.h"
#include "features/uebersicht/models/auswertung.h"
#include "features/uebersicht/presentation/auswertung_inhalt.h"
#include "features/uebersicht/presentation/uebersicht_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The row checks rest on these numbers. Project 42 has neither a percentage nor costs by kind, the
// months are out of order and one of them is no month, March has negative costs, and transport is
// 0.
const char *const auswertungJson =
    "{'jahr':2026,'jahre':[2024,2025,2026],'alle':false,"
    "'zeilen':[{'projekt':{'id':41,'number':'P-41','name':'Stadtfest','status':'bestaetigt','usage_start':'2026-07-03',"
    "'usage_end':'2026-07-05'},'umsatz':5000,'kosten':900,'db':4100,'prozent':82,'nach_art':{'zumietung':500,'personal':400}},"
    "{'projekt':{'id':42,'number':'P-42','name':'Gala','status':'abgerechnet','reserve_start':'2026-03-01','reserve_end':'2026-03-02'},"
    "'umsatz':0,'kosten':1000,'db':-1000}],"
    "'summe':{'umsatz':5000,'kosten':1900,'db':3100,'prozent':62,'zumietung':500,'personal':1400,'transport':0},"
    "'monate':{'2026-07':{'anzahl':1,'umsatz':5000,'kosten':1200,'db':3800},'2026-03':{'anzahl':1,'umsatz':0,'kosten':-50,'db':-1000},"
    "'2026-00':{'anzahl':0}},"
    "'arten':{'zumietung':'Zumietung','personal':'Personal','transport':'Transport'}}";

struct AuswertungTest : SeitenTest
{
    bool zeigeAuswertung(QSize groesse = {1000, 800})
    {
        // Reads the fixture's answer anew at each request and writes the year and switch asked for
        // into it, so the page gets back what it chose.
        server.route("GET", "/api/v1/auswertung", [this](const FakeServer::Anfrage &a) {
            // A copy, so that the changes for one request do not carry over to the next.
            QByteArray json = antwort;
            // Replaces exact text: jahr=2024 turns "jahr":2026 into "jahr":2024. The list "jahre"
            // is untouched because its key goes on before the quote. An answer for another year
            // than 2026 would stay as it is.
            if (a.query.hasQueryItem(QStringLiteral("jahr")))
                json.replace("\"jahr\":2026", "\"jahr\":" + a.query.queryItemValue(QStringLiteral("jahr")).toUtf8());
            if (a.query.hasQueryItem(QStringLiteral("alle")))
                json.replace("\"alle\":false", "\"alle\":true");
            return Antwort::json(json);
        });
        if (!sitzung.meldeAn(R"({"id":1,"role":"buero","rechte":["projects.view"]})"))
            return false;
        inhalt = zeige<AuswertungInhalt>([this] { return new AuswertungInhalt(nullptr, container); }, groesse);
        // True only once the content has appeared, so a test can look up cards and rows right
        // away.
        return warteAuf(QStringLiteral("auswertung-seite")) != nullptr;
    }
    QStringList abfragen() const
    {
        QStringList liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            // Kept in the order they were sent. A request without a query gives an empty text and
            // still counts.
            if (a.pfad == u"/api/v1/auswertung")
                liste.append(a.abfrage());
        }
        return liste;
    }
    QString text(const QString &schluessel) { return angezeigterText(finde(schluessel, fenster.get())); }
    // Where a card stands on the page.
    int oben(const char *schluessel) { return finde(QString::fromLatin1(schluessel), fenster.get())->mapTo(inhalt, QPoint()).y(); }
    // Measured from the page's own corner, so cards with different parents can be compared.
    int links(const char *schluessel) { return finde(QString::fromLatin1(schluessel), fenster.get())->mapTo(inhalt, QPoint()).x(); }
    QStringList zeile(const QString &schluessel)
    {
        QStringList texte;
        auto *z = finde<TabellenZeile>(schluessel, fenster.get());
        // Ends at the first index without a cell. A row that is not found gives an empty list, and
        // the comparison then fails instead of crashing.
        for (int i = 0; z && z->zelle(i); ++i) {
            auto *zelle = qobject_cast<Zelle *>(z->zelle(i));
            // Cells of another kind have no text() to ask, so what they display is read.
            texte.append(zelle ? zelle->text() : angezeigterText(z->zelle(i)));
        }
        return texte;
    }

    // Change it before zeigeAuswertung if the first request is to see it.
    QByteArray antwort = ausHochkomma(auswertungJson);
    // Set by zeigeAuswertung and valid while that window exists; after closing the window it has
    // to be set again before positions are measured.
    AuswertungInhalt *inhalt = nullptr;
};

} // namespace

class AuswertungTestFall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jahre_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("auswahl");
        QTest::newRow("ohne jahre") << QByteArray("{'jahr':2026}") << QList<qint64>{2026};
        // Newest first, and 2025 stands once although it is both the current year and in the list.
        QTest::newRow("sortiert") << QByteArray("{'jahr':2025,'jahre':[2023,2026,2025]}") << QList<qint64>{2026, 2025, 2023};
        // 2024 is not among the listed years and is put in at its place between 2025 and 2022.
        QTest::newRow("jahr dazu") << QByteArray("{'jahr':2024,'jahre':[2022,2025]}") << QList<qint64>{2025, 2024, 2022};
    }
    void jahre()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, auswahl);
        QCOMPARE(Auswertung::fromJson(parse::asMap(hochkommaJson(json))).jahresAuswahl(), auswahl);
    }

    void texte()
    {
        QCOMPARE(auswertung_text::monat(QStringLiteral("2025-07")), "Juli");
        // Only 01 to 12 have a name. The months 00 and 13 and a key of another form come back
        // unchanged, so no figures lose their label.
        QCOMPARE(auswertung_text::monat(QStringLiteral("2025-00")), "2025-00");
        QCOMPARE(auswertung_text::monat(QStringLiteral("2025-13")), "2025-13");
        QCOMPARE(auswertung_text::monat(QStringLiteral("Q1")), "Q1");
        QCOMPARE(auswertung_text::abzug(1200), QStringLiteral("\u2212 1.200,00 €"));
        // A deduction is shown only above 0; a negative one gets the same dash as none.
        QCOMPARE(auswertung_text::abzug(-5), QStringLiteral("\u2013"));
        QCOMPARE(auswertung_text::abzug(0), QStringLiteral("\u2013"));
        QCOMPARE(auswertung_text::prozent(std::nullopt), "–");
        // Rounded to one decimal, and the 0 after the comma stays.
        QCOMPARE(auswertung_text::prozent(38.04), "38,0 %");
    }

    void lesenOhneObjekt()
    {
        const Auswertung a = Auswertung::fromJson(JsonObjekt());
        // An empty object is no error: year and amounts are 0. The percentage stays absent
        // instead, since 0 % would be a statement about revenue.
        QCOMPARE(a.jahr, 0);
        QVERIFY(a.zeilen.isEmpty());
        QCOMPARE(a.betrag(QStringLiteral("umsatz")), 0.0);
        QVERIFY(!a.prozent());
    }

    void seite()
    {
        AuswertungTest u;
        QVERIFY(u.zeigeAuswertung());
        // The first request carries no query.
        QCOMPARE(u.abfragen(), QStringList{QString()});
        QCOMPARE(u.text(QStringLiteral("auswertung-kopf-text")), "2 Projekte · 5.000,00 € Umsatz");
        QCOMPARE(eintraege(finde<AuswahlFeld>(QStringLiteral("auswertung-jahr-wahl"), u.fenster.get())->box()),
                 (QStringList{"2026", "2025", "2024"}));
        // Months in key order; a key that is no month stays.
        QCOMPARE(u.zeile(QStringLiteral("auswertung-monat-2026-00")).constFirst(), "2026-00");
        // March has costs of -50, which show as a dash like in the text test above. Without
        // revenue there is no percentage either, and the loss keeps its sign.
        QCOMPARE(u.zeile(QStringLiteral("auswertung-monat-2026-03")),
                 (QStringList{"März", "1", "0,00 €", "–", "-1.000,00 €", "–"}));
        // The months bring no percentage of their own: 3800 of 5000 makes 76,0 %.
        QCOMPARE(u.zeile(QStringLiteral("auswertung-monat-2026-07")),
                 (QStringList{"Juli", "1", "5.000,00 €", "\u2212 1.200,00 €", "3.800,00 €", "76,0 %"}));
        // The third cost column holds what the two kinds leave over: 900 less 500 and 400 is 0,
        // shown as a dash.
        QCOMPARE(u.zeile(QStringLiteral("auswertung-projekt-41")),
                 (QStringList{"P-41", "Stadtfest", "03.07.–05.07.", "Bestätigt", "5.000,00 €", "500,00 €", "400,00 €", "–",
                              "4.100,00 €", "82,0 %"}));
        // Without costs by kind the full 1000 lands in the remaining costs. The dates come from
        // the reservation, as this project has no usage dates.
        QCOMPARE(u.zeile(QStringLiteral("auswertung-projekt-42")),
                 (QStringList{"P-42", "Gala", "01.03.–02.03.", "Abgerechnet", "0,00 €", "–", "–", "1.000,00 €", "-1.000,00 €", "–"}));
        // The year card: kinds of 0 are left out, "Kosten" always stands.
        QVERIFY(finde(QStringLiteral("auswertung-jahr-art-zumietung"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("auswertung-jahr-art-transport"), u.fenster.get()));
        QCOMPARE(u.text(QStringLiteral("auswertung-jahr-art-personal-betrag")), "− 1.400,00 €");
        QCOMPARE(u.text(QStringLiteral("auswertung-jahr-kosten-betrag")), "− 1.900,00 €");
        QCOMPARE(u.text(QStringLiteral("auswertung-jahr-prozent")), "62,0 % vom Umsatz.");
        QVERIFY(u.text(QStringLiteral("auswertung-jahr-erklaerung")).endsWith(u"Konzepte und Absagen sind ausgenommen."));
        // From 1000 px the year card stands beside the months; the projects' ten columns take
        // the full width under both.
        QVERIFY(warteBis([&] { return u.oben("auswertung-jahr") == u.oben("auswertung-nach-monat"); }));
        QVERIFY(u.oben("auswertung-projekte") > u.oben("auswertung-nach-monat"));
        QVERIFY(u.links("auswertung-jahr") > u.links("auswertung-nach-monat"));
        QCOMPARE(u.links("auswertung-projekte"), u.links("auswertung-nach-monat"));
        speichereBild(u.inhalt, QStringLiteral("auswertung-1000"));
    }

    // Beside the year card the months keep their table's width: the year card gives way from what
    // its rows need on one line down to its 330 px, and the contribution margin's amount then
    // stands under its label, whole. Tried at widths from roomy to tight.
    void jahrGibtNachBisDieMonateGanzStehen()
    {
        AuswertungTest u;
        // An amount in the millions needs so much room that it fits beside its label only in a
        // wide card; with 3100 the row might never have to break.
        u.antwort.replace("\"db\":3100", "\"db\":12281960");
        QVERIFY(u.zeigeAuswertung({1400, 800}));
        bool daneben = false;
        bool darunter = false;
        // 26 widths, from 1400 down to 1150 in steps of 10.
        for (int breite = 1400; breite >= 1150; breite -= 10) {
            u.fenster->resize(breite, 800);
            QVERIFY(warteBis([&] { return u.oben("auswertung-jahr") == u.oben("auswertung-nach-monat"); }));
            // A resize leaves layout work waiting as posted events. Handling it here makes the
            // widths below belong to this step and not to the one before.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            auto *monate = finde(QStringLiteral("auswertung-nach-monat"), u.fenster.get())->findChild<KartenTabelle *>();
            QWidget *jahr = finde(QStringLiteral("auswertung-jahr"), u.fenster.get());
            auto *db = finde<ZeileMitEnde>(QStringLiteral("auswertung-jahr-db"), u.fenster.get());
            auto *betrag = finde<QLabel>(QStringLiteral("auswertung-jahr-db-betrag"), u.fenster.get());
            QVERIFY(jahr->width() >= 330);
            // The label is at least as wide as its text asks for, so no digit of the amount is cut
            // off.
            QVERIFY(betrag->width() >= betrag->sizeHint().width());
            // The year card is wider than its 330 px only while the months do not scroll.
            if (jahr->width() > 330)
                QVERIFY2(!monate->roller()->rolltQuer(), qPrintable(QString::number(breite)));
            // Only widths at which the months stand whole are counted: the year card has to break
            // its row before the months start to scroll.
            if (!monate->roller()->rolltQuer()) {
                daneben = daneben || db->nebeneinander();
                darunter = darunter || !db->nebeneinander();
            }
        }
        // Both arrangements must have occurred. Otherwise the widths tried would miss the point
        // where the row breaks, and the checks in the loop would say nothing about it.
        QVERIFY(daneben);
        QVERIFY(darunter);
    }

    void schmal()
    {
        AuswertungTest u;
        // One pixel below the 1000 at which the year card moves beside the months.
        QVERIFY(u.zeigeAuswertung({999, 800}));
        // Narrower, months, projects and year one under the other.
        QVERIFY(warteBis([&] { return u.oben("auswertung-projekte") > u.oben("auswertung-nach-monat"); }));
        // The year comes last here, below the projects, and not second as the wide page might
        // suggest.
        QVERIFY(u.oben("auswertung-jahr") > u.oben("auswertung-projekte"));
        QCOMPARE(u.links("auswertung-jahr"), u.links("auswertung-nach-monat"));
        speichereBild(u.inhalt, QStringLiteral("auswertung-999"));
    }

    void verlustRot()
    {
        AuswertungTest u;
        // Replaces the whole answer before the page is shown: one project with costs of 300
        // against revenue of 100, so the loss of 200 appears in the row, the sum and the month.
        u.antwort = ausHochkomma("{'jahr':2026,'zeilen':[{'projekt':{'id':1,'number':'P-1'},'umsatz':100,'kosten':300,'db':-200}],"
                                 "'summe':{'umsatz':100,'kosten':300,'db':-200},'monate':{'2026-01':{'anzahl':1,'umsatz':100,"
                                 "'kosten':300,'db':-200}}}");
        QVERIFY(u.zeigeAuswertung());
        // A single project takes the singular.
        QCOMPARE(u.text(QStringLiteral("auswertung-kopf-text")), "1 Projekt · 100,00 € Umsatz");
        auto *db = finde<QLabel>(QStringLiteral("auswertung-jahr-db-betrag"), u.fenster.get());
        // The colour is read from the label's palette, so a loss has to be coloured there for this
        // check to see it.
        QCOMPARE(db->palette().color(QPalette::WindowText), farbe::c(farbe::fehler));
        QVERIFY(gezeigteTexte(finde(QStringLiteral("auswertung-summe"), u.fenster.get())).contains(QStringLiteral("-200,00 €")));
        QCOMPARE(u.text(QStringLiteral("auswertung-jahr-prozent")), "Ohne Umsatz kein Prozentsatz.");
    }

    void umschaltenUndJahr()
    {
        AuswertungTest u;
        QVERIFY(u.zeigeAuswertung());
        QCOMPARE(u.text(QStringLiteral("auswertung-alle")), "Auch Konzepte und Absagen");
        klicke(finde(QStringLiteral("auswertung-alle"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.abfragen().size() == 2; }));
        // The first request had no query; from the first choice on, the year the page shows is
        // sent along.
        QCOMPARE(u.abfragen().constLast(), "jahr=2026&alle=1");
        // The request is logged before its answer is shown, so the new label needs a wait of its
        // own before the next click.
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("auswertung-alle")) == u"Ohne Konzepte und Absagen"; }));
        klicke(finde(QStringLiteral("auswertung-alle"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.abfragen().size() == 3; }));
        // Switched off, the parameter is left out and not sent as 0.
        QCOMPARE(u.abfragen().constLast(), "jahr=2026");
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("auswertung-alle")) == u"Auch Konzepte und Absagen"; }));
        // Looked up again until it is there, since the page has taken in new answers since it was
        // opened.
        AuswahlFeld *jahr = nullptr;
        QVERIFY(warteBis([&] { return (jahr = finde<AuswahlFeld>(QStringLiteral("auswertung-jahr-wahl"), u.fenster.get())); }));
        waehle(jahr->box(), QStringLiteral("2024"));
        QVERIFY(warteBis([&] { return u.abfragen().size() == 4; }));
        QCOMPARE(u.abfragen().constLast(), "jahr=2024");
        // Kept after leaving and coming back; a sign-in to another server starts afresh.
        u.fenster.reset();
        // Lets whatever closing the page has left behind run out before a new one is built.
        QTest::qWait(50);
        // A new page on the same container: the chosen year is kept there and not in the page, so
        // the fifth request asks for 2024 again.
        u.inhalt = u.zeige<AuswertungInhalt>([&u] { return new AuswertungInhalt(nullptr, u.container); });
        QVERIFY(warteBis([&] { return u.abfragen().size() == 5; }));
        QCOMPARE(u.abfragen().constLast(), "jahr=2024");
        // A new session puts the choice back to its default, as a year picked on one server need
        // not exist on the next.
        u.container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] { return u.container.read(auswertungsWahlProvider) == AuswertungsWahl{}; }));
    }

    void zeileFuehrtZurKostenseite()
    {
        AuswertungTest u;
        QVERIFY(u.zeigeAuswertung());
        klicke(finde(QStringLiteral("auswertung-projekt-41"), u.fenster.get()));
        // The kind of destination is waited for first; std::get would throw while another page is
        // still the current one.
        QVERIFY(warteBis([&] { return std::holds_alternative<KostenZiel>(u.container.read(navigationProvider).aktuell); }));
        QCOMPARE(std::get<KostenZiel>(u.container.read(navigationProvider).aktuell).projektId, 41);
    }
};

QUORVEL_TEST(AuswertungTestFall)

#include "test_auswertung.moc"
