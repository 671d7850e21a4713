/*
 * Checks the side column of a project page at two levels: first the plain function that picks a
 * start and end date out of project JSON, then the built widget by the texts it shows and where
 * its clicks lead. The widget tests share one fixture that logs in, parses a project detail,
 * builds the column in a window and waits until a named child is there. A test that wants other
 * totals than the default ones sets the positions route before it builds the column, so that the
 * column's request meets it. After that the tests read the texts of the whole window or look up
 * children by object name.
 */
#include "features/projektseite/presentation/begleitspalte.h"
#include "features/projektseite/presentation/begleitspalte_teile.h"
#include "projektseitetest.h"
#include "support/testmain.h"

#include <QPointer>
#include <QScrollArea>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Server, session, container and window come from the base; this adds the column itself. A test
// makes its own instance, so routes and navigation state don't carry over to the next one.
struct SpaltenTest : ProjektSeitenTest
{
    // The side column of project 12 alone, once its totals are there (or, without positions,
    // once it has its key data).
    Begleitspalte *zeigeSpalte(const QByteArray &detail = seitenDetailJson(), bool mitSummen = true, int hoehe = 900)
    {
        // A failed login and a wait that runs out both give null, so callers put the call in
        // QVERIFY and stop before they read texts of a column that isn't there.
        if (!sitzung.meldeAn(seitenRechte))
            return nullptr;
        const ProjektDetail d = ProjektDetail::fromJson(JsonWert::ausJson(detail));
        auto *spalte = zeige<Begleitspalte>([&] { return new Begleitspalte(d, nullptr, nullptr, container); }, {300, hoehe});
        return warteAuf(mitSummen ? QStringLiteral("begleit-summen") : QStringLiteral("begleit-eckdaten")) ? spalte : nullptr;
    }
    QStringList texte() { return texteIn(fenster.get()); }
};

} // namespace

class BegleitspalteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leistungszeit_data()
    {
        QTest::addColumn<QByteArray>("projekt");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        // A start without an end is a span of one day: both ends are 2026-05-03. The usage dates
        // are not mixed in to fill the gap, although an end of 2026-05-04 is there.
        QTest::newRow("Beginn allein") << QByteArray("{'service_start':'2026-05-03','usage_start':'2026-05-01',"
                                                     "'usage_end':'2026-05-04'}")
                                       << "2026-05-03" << "2026-05-03";
        // An empty usage_start counts as no date, so the reservation pair is taken.
        QTest::newRow("Reservierung") << QByteArray("{'usage_start':'','reserve_start':'2026-05-01','reserve_end':'2026-05-05'}")
                                      << "2026-05-01" << "2026-05-05";
        // Ends in the wrong order are swapped: 05-09 to 05-02 comes back as 05-02 to 05-09.
        QTest::newRow("vertauscht") << QByteArray("{'service_start':'2026-05-09','service_end':'2026-05-02'}") << "2026-05-02"
                                    << "2026-05-09";
        // Blanks around the value and the time after the date are dropped, so '
        // 2026-05-03T08:00:00 ' gives 2026-05-03.
        QTest::newRow("Zeit gekappt") << QByteArray("{'service_start':' 2026-05-03T08:00:00 ','service_end':'2026-05-04'}")
                                      << "2026-05-03" << "2026-05-04";
    }
    void leistungszeit()
    {
        QFETCH(QByteArray, projekt);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        const auto zeit = begleitspalte::leistungszeit(hochkommaJson(projekt).toMap());
        QCOMPARE(zeit.first, von);
        QCOMPARE(zeit.second, bis);
    }

    void zeilenNachAbrechnung_data()
    {
        QTest::addColumn<QByteArray>("abrechnung");
        QTest::addColumn<QStringList>("da");
        QTest::addColumn<QStringList>("fehlt");
        QTest::newRow("vodedev") << QByteArray("vodedev") << QStringList{"Nur Technik (Dry-Hire)", "Reservierung", "Nutzung", "Miettage"}
                                 << QStringList{"Leistungszeitraum", "Leistungsdatum"};
        QTest::newRow("dienstleistung") << QByteArray("dienstleistung") << QStringList{"Nur Dienstleistung", "Leistungszeitraum"}
                                        << QStringList{"Reservierung", "Nutzung", "Miettage", "Staffelfaktor"};
        QTest::newRow("beides") << QByteArray("beides")
                                << QStringList{"Dienstleistung und Technik", "Leistungszeitraum", "Reservierung", "Nutzung",
                                               "Miettage", "Staffelfaktor"}
                                << QStringList{};
    }
    void zeilenNachAbrechnung()
    {
        QFETCH(QByteArray, abrechnung);
        QFETCH(QStringList, da);
        QFETCH(QStringList, fehlt);
        SpaltenTest u;
        // The day count and the scale factor are sent in all three cases, so a row that is absent
        // is absent because of the billing kind and not for want of a value.
        u.server.route("GET", "/api/v1/projekte/12/positionen",
                       Antwort::json(seitenPositionenJson("{'subtotal':100,'net':100,'project_days':2.5,'staffelfaktor':1.8}")));
        QVERIFY(u.zeigeSpalte(seitenDetailJson(("{'seitenspalte':{'abrechnung':'" + abrechnung + "'}}").constData())));
        const QStringList texte = u.texte();
        // contains compares whole texts, so a label inside a longer text neither satisfies this
        // loop nor trips the one after it.
        for (const QString &t : da)
            QVERIFY2(texte.contains(t), qPrintable(t));
        for (const QString &t : fehlt)
            QVERIFY2(!texte.contains(t), qPrintable(t));
    }

    void summenUndEckdaten()
    {
        SpaltenTest u;
        QVERIFY(u.zeigeSpalte());
        const QStringList texte = u.texte();
        // The figures belong together: 2.000,00 less 5 % (100,00) is 1.900,00 net, and 19 % of
        // that (361,00) makes 2.261,00.
        for (const char *t : {"Als nächstes", "Funkfrequenzen anmelden", "10.03.2026 · überfällig", "Zwischensumme",
                              "2.000,00 €", "Rabatt 5,00 %", "-100,00 €", "Netto", "Umsatzsteuer 19 %", "Gesamt", "2.261,00 €",
                              "noch keine Kosten erfasst", "Leistungszeitraum", "19.–21.03.2026", "Miettage", "3,00",
                              "Ihre Referenz", "PO-4711", "Briefkopf", "Quorvel Demo", "Kunde", "Sabine Krüger",
                              "WEITERE KONTAKTE", "Haustechnik", "Ole Brandt", "Mobil +49 170 5550123",
                              "nicht im Portal · auf dem Lieferschein", "Kontakt", "Agentur Nord", "im Portal", "NOTIZ",
                              "Aufbau ab 7 Uhr."})
            QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
        // These two rows depend on the data, and the default project brings neither; the next test
        // makes them appear. "Umsatzsteuer 19 %" does not count as "Steuer" because whole texts
        // are compared.
        QVERIFY(!texte.contains("Steuer"));
        QVERIFY(!texte.contains("Dienstleistung"));
        speichereBild(u.fenster.get(), QStringLiteral("begleitspalte"));
    }

    void ohneRabattUndMitKosten()
    {
        SpaltenTest u;
        // 300 and 500 make the net of 800; costs of 850 leave -50, which is -6.25 % of 800. The
        // percentage is shown with one decimal, hence "-6,3 %" below.
        u.server.route("GET", "/api/v1/projekte/12/positionen",
                       Antwort::json(seitenPositionenJson("{'subtotal':800,'discount':0,'net':800,'vat_rate':19,"
                                                          "'netto_dienstleistung':300,'netto_technik':500,"
                                                          "'wirtschaft':{'db':-50,'prozent':-6.25,'kosten':850}}")));
        QVERIFY(u.zeigeSpalte(seitenDetailJson("{'seitenspalte':{'briefkopf':'','steuer':null}}")));
        const QStringList texte = u.texte();
        // The discount label carries its rate, as in "Rabatt 5,00 %", so only a search by prefix
        // proves that there is no such row at any rate.
        QVERIFY(!std::any_of(texte.begin(), texte.end(), [](const QString &t) { return t.startsWith(u"Rabatt"); }));
        for (const char *t : {"Dienstleistung", "300,00 €", "Technik", "500,00 €", "nach 850,00 € Kosten", "Briefkopf", "Steuer"})
            QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
        QCOMPARE(finde(QStringLiteral("begleit-deckungsbeitrag"), u.fenster.get())->accessibleName(),
                 "Deckungsbeitrag -50,00 €  -6,3 %");
    }

    void ohnePositionenKeineSummen()
    {
        SpaltenTest u;
        u.server.route("GET", "/api/v1/projekte/12/positionen", Antwort::fehler(500, QStringLiteral("kaputt")));
        // With the positions request failing, the totals block doesn't come; waiting for it would
        // run into the timeout, so the key data block is waited for instead.
        QVERIFY(u.zeigeSpalte(seitenDetailJson("{'kunde':null,'kontakte':[]}"), false));
        const QStringList texte = u.texte();
        QVERIFY(!texte.contains("Summen"));
        QVERIFY(!texte.contains("Miettage"));
        QVERIFY(!texte.contains("WEITERE KONTAKTE"));
        // A missing customer keeps its place with a placeholder, while the empty contact list
        // loses its heading as well.
        QVERIFY(texte.contains("– keiner –"));
    }

    void kundeUndKosten()
    {
        SpaltenTest u;
        QVERIFY(u.zeigeSpalte());
        klicke(finde(QStringLiteral("begleit-kunde"), u.fenster.get()));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(KundeZiel{501}));
        int gefragt = 0;
        // The leave check is registered after the first click, so the counter covers the second
        // one alone: going to the costs has to ask exactly once.
        auto schutz = u.container.read(verlassenSchutzProvider)->melde([&gefragt]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return true;
        });
        klicke(finde(QStringLiteral("begleit-deckungsbeitrag"), u.fenster.get()));
        // The leave check is a coroutine, so the target may change some time after the click and
        // has to be waited for.
        QVERIFY(warteBis([&] { return zielText(u.container.read(navigationProvider).aktuell) == zielText(KostenZiel{12}); }));
        QCOMPARE(gefragt, 1);
    }

    // The column takes its full height: nothing is squeezed, and it scrolls when it is longer.
    void allesInVollerHoehe()
    {
        SpaltenTest u;
        // 400 instead of the default 900 makes the window low enough that the content has to
        // scroll.
        QVERIFY(u.zeigeSpalte(seitenDetailJson(), true, 400));
        QTest::qWait(50);
        auto *rollen = u.fenster->findChild<QScrollArea *>();
        QWidget *innen = rollen->widget();
        QVERIFY(innen->height() >= innen->minimumSizeHint().height());
        QVERIFY(innen->width() <= rollen->viewport()->width());
        // Wrapped texts grow taller as the column gets narrower, which the minimum size hint alone
        // need not show; the height needed at the actual width is therefore checked too.
        QVERIFY(innen->height() >= innen->heightForWidth(innen->width()));
    }
};

// The .moc include has to follow the class: Q_OBJECT stands in a .cpp file here, so the generated
// code must be compiled in the same unit.
QUORVEL_TEST(BegleitspalteTest)
#include "test_begleitspalte.moc"
