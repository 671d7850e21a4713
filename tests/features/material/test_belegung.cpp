/*
 * Checks the availability matrix: the filter that sets its days, the cell worked out for one
 * article and day, and the list of rows. Availability is built from short JSON snippets and parsed
 * by Verfuegbarkeit::fromJson, so the expectations cover the path from server data to colour,
 * number and tooltip. The same BelegungsFilter goes into the cell, the tooltip and the shortage
 * test, which therefore agree on whether options count as taken. Tests that depend on today set up
 * a FakeUhr before they ask the filter for its days; the others use fixed dates.
 */
#include "core/ui/farben.h"
#include "features/material/models/belegung.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::material;

namespace {

// An article's availability with one day, written with ' instead of ".
Verfuegbarkeit mitTag(const QString &tag, const QByteArray &tagJson, bool unbegrenzt = false)
{
    // The stock stays at 4 whatever the day says, so the expected figures come from the day's own
    // counts and not from the stock. With tag 2025-02-03 and tagJson {'hard':1} the days part
    // becomes {'2025-02-03':{'hard':1}}.
    const QByteArray json = "{'unlimited':" + QByteArray(unbegrenzt ? "true" : "false") + ",'stock':4,'days':{'"
                            + tag.toUtf8() + "':" + tagJson + "}}";
    // The replacement hits each apostrophe in the text, so a snippet must not contain one inside a
    // value. It works on a copy because replace() changes the array in place and json is const.
    return Verfuegbarkeit::fromJson(JsonWert::ausJson(QByteArray(json).replace('\'', '"')));
}

// Goes through fromJson like loaded data but fills only id and name, which is enough for tests
// that tell rows apart by id.
Artikel artikel(qint64 id)
{
    return Artikel::fromJson(JsonWert::objekt({{"id", id}, {"name", QStringLiteral("Artikel %1").arg(id)}}));
}

} // namespace

// The filter of the matrix and its days, on a clock that stands on 2 March 2026.
class BelegungsFilterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standardVonHeute()
    {
        test::FakeUhr uhr;
        const verfuegbarkeit::BelegungsFilter f = verfuegbarkeit::BelegungsFilter::standard();
        QCOMPARE(f.von, "2026-03-02");
        QCOMPARE(f.tage, 14);
        QCOMPARE(f.suche, "");
        QVERIFY(!f.optionenAbziehen);
        QVERIFY(!f.nurEngpaesse);
        // The end day is inclusive: 14 days from 2 March end on the 15th, which is start plus 13.
        QCOMPARE(f.bis(), "2026-03-15");
    }

    // The matrix opens on today where the user is, not on the UTC date; an unreadable start
    // falls back to the same day.
    void standardVonOrtstag_data() { test::ortsTageZeilen(); }
    // The rows come from the shared ortsTageZeilen(), which has to provide the columns zone, jetzt
    // and heute under exactly these names for QFETCH to find them. The zone and the clock are both
    // in place before the filter is asked for its start.
    void standardVonOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        const test::Zeitzone ort(zone.constData());
        test::FakeUhr uhr(jetzt);
        QCOMPARE(verfuegbarkeit::BelegungsFilter::standard().von, heute.toString(Qt::ISODate));
        const verfuegbarkeit::BelegungsFilter unlesbar{.von = QStringLiteral("bald"), .tage = 2};
        QCOMPARE(unlesbar.daten(), QStringList({heute.toString(Qt::ISODate), heute.addDays(1).toString(Qt::ISODate)}));
    }

    void daten_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<qint64>("tage");
        QTest::addColumn<QString>("erster");
        QTest::addColumn<QString>("letzter");
        // 25 to 31 January gives 7 days, and the remaining 23 end on 23 February. The explicit
        // qint64 is needed because QtTest requires a value to have exactly the type of its column.
        QTest::newRow("30 Tage über den Monat") << "2025-01-25" << qint64(30) << "2025-01-25" << "2025-02-23";
        QTest::newRow("über das Jahr") << "2024-12-30" << qint64(3) << "2024-12-30" << "2025-01-01";
        QTest::newRow("Schalttag") << "2024-02-28" << qint64(2) << "2024-02-28" << "2024-02-29";
        QTest::newRow("unlesbar: heute") << "bald" << qint64(7) << "2026-03-02" << "2026-03-08";
        QTest::newRow("leer: heute") << "" << qint64(1) << "2026-03-02" << "2026-03-02";
    }
    void daten()
    {
        test::FakeUhr uhr;
        QFETCH(QString, von);
        QFETCH(qint64, tage);
        QFETCH(QString, erster);
        QFETCH(QString, letzter);
        const verfuegbarkeit::BelegungsFilter f{.von = von, .tage = tage};
        const QStringList liste = f.daten();
        QCOMPARE(liste.size(), tage);
        QCOMPARE(liste.constFirst(), erster);
        QCOMPARE(liste.constLast(), letzter);
        // bis() has to agree with the last entry of daten(), also when the start is unreadable and
        // both fall back to today.
        QCOMPARE(f.bis(), letzter);
    }

    void mitErsetztNurGegebenes()
    {
        const verfuegbarkeit::BelegungsFilter f{.von = QStringLiteral("2025-01-25"), .tage = 30, .suche = QStringLiteral("dmx"), .nurEngpaesse = true};
        // mit() takes a set of changes in which a field left out means "keep", so tage, suche and
        // nurEngpaesse survive although only optionenAbziehen is named. The original f stays
        // unchanged, which the f != g check relies on.
        const verfuegbarkeit::BelegungsFilter g = f.mit({.optionenAbziehen = true});
        QCOMPARE(g.von, f.von);
        QCOMPARE(g.tage, 30);
        QCOMPARE(g.suche, "dmx");
        QVERIFY(g.optionenAbziehen);
        QVERIFY(g.nurEngpaesse);
        QVERIFY(f != g);
        QCOMPARE(f.mit({}), f);
        // Equal filters must hash alike, or a hash lookup keyed by the filter would miss an entry
        // that is there.
        QCOMPARE(qHash(f.mit({})), qHash(f));
        QVERIFY(qHash(f.mit({.suche = QStringLiteral("dmx2")})) != qHash(f));
    }

    void datumLangMitWochentag()
    {
        // The tooltips expected in zelle_data open with this same form of date.
        QCOMPARE(verfuegbarkeit::datumLang(QStringLiteral("2025-02-03")), "Mo 03.02.2025");
        QCOMPARE(verfuegbarkeit::datumLang(QStringLiteral("2025-02-01")), "Sa 01.02.2025");
    }
};

// One cell of the matrix: colour, number, key and tooltip, and the shortage test of its row.
class BelegungsZelleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zelle_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QByteArray>("tagJson");
        QTest::addColumn<bool>("unbegrenzt");
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("engpass");
        // The kind of cell travels as int to match the int column, so the enum values are cast
        // here and again when compared.
        const auto fest = int(verfuegbarkeit::ZellenArt::fest);
        QTest::newRow("fest mit Lieferant, 0 frei ist ein Engpass")
            << "2025-02-03" << QByteArray("{'hard':1,'blocked':1,'free':0,'subhire_hard':1,'subhire_free':2}") << false << false
            << fest << "" << "Mo 03.02.2025: 1× fest, 1× gesperrt, 1× fest zugemietet – 0 frei · beim Lieferanten 2 frei" << true;
        // Options are already taken off in the server's free figure and are added back unless the
        // filter deducts them: -1 + 1 = 0 free. Nothing is missing, so the cell shows no number,
        // yet 0 free with fixed bookings still counts as a shortage.
        QTest::newRow("Option zählt als frei")
            << "2025-02-04" << QByteArray("{'hard':2,'soft':1,'free':-1}") << false << false << fest << ""
            << "Di 04.02.2025: 2× fest, 1× Option – 0 frei" << true;
        // Same day as the row above, but with options deducted the -1 stands: one too few, an
        // overbooked cell with the number 1.
        QTest::newRow("Option abgezogen")
            << "2025-02-04" << QByteArray("{'hard':2,'soft':1,'free':-1}") << false << true << int(verfuegbarkeit::ZellenArt::ueberbucht) << "1"
            << "Di 04.02.2025: 2× fest, 1× Option – 1 zu wenig" << true;
        // The cell's number adds both gaps, 2 of our own and 3 at the supplier, while the tooltip
        // lists them separately.
        QTest::newRow("eigen und Lieferant fehlen zusammen")
            << "2025-02-05" << QByteArray("{'hard':6,'free':-2,'subhire_hard':1,'subhire_free':-3}") << false << false
            << int(verfuegbarkeit::ZellenArt::ueberbucht) << "5"
            << "Mi 05.02.2025: 6× fest, 1× fest zugemietet – 2 zu wenig · beim Lieferanten 3 zu wenig" << true;
        // A negative supplier figure matters only if something is hired from the supplier that
        // day. Here the tooltip still mentions the 3, but the cell gets no number and the row no
        // shortage.
        QTest::newRow("Lieferant ohne Belegung zählt nicht")
            << "2025-02-05" << QByteArray("{'hard':1,'free':2,'subhire_free':-3}") << false << false << fest << ""
            << "Mi 05.02.2025: 1× fest – 2 frei · beim Lieferanten 3 zu wenig" << false;
        // Without subhire_free the hired amount is ignored altogether, leaving the cell free and
        // the tooltip silent about it.
        QTest::newRow("zugemietet ohne Lieferantenzahl ist nicht aktiv")
            << "2025-02-03" << QByteArray("{'subhire_hard':2,'free':4}") << false << false << int(verfuegbarkeit::ZellenArt::frei) << ""
            << "Mo 03.02.2025: frei" << false;
        // Unlimited articles never run short, even with a free figure of -3 and options deducted,
        // but the cell keeps the colour of its bookings.
        QTest::newRow("unbegrenzt") << "2025-02-03" << QByteArray("{'hard':5,'free':-3}") << true << true << fest << ""
                                    << "Mo 03.02.2025: 5× fest – unbegrenzt" << false;
        QTest::newRow("nur gesperrt") << "2025-02-06" << QByteArray("{'blocked':1,'free':3}") << false << false
                                      << int(verfuegbarkeit::ZellenArt::gesperrt) << "" << "Do 06.02.2025: 1× gesperrt – 3 frei" << false;
        QTest::newRow("Option") << "2025-02-07" << QByteArray("{'soft':2,'free':1}") << false << false << int(verfuegbarkeit::ZellenArt::option)
                                << "" << "Fr 07.02.2025: 2× Option – 3 frei" << false;
        // Hired options are added back to the supplier's figure, 0 + 1 = 1, and not to our own,
        // which stays at 1.
        QTest::newRow("Option zugemietet") << "2025-02-07" << QByteArray("{'subhire_soft':1,'subhire_free':0,'free':1}") << false
                                           << false << int(verfuegbarkeit::ZellenArt::option) << ""
                                           << "Fr 07.02.2025: 1× Option zugemietet – 1 frei · beim Lieferanten 1 frei" << false;
        QTest::newRow("Samstag frei") << "2025-02-01" << QByteArray("{}") << false << false << int(verfuegbarkeit::ZellenArt::frei) << ""
                                      << "Sa 01.02.2025: frei" << false;
    }
    void zelle()
    {
        QFETCH(QString, tag);
        QFETCH(QByteArray, tagJson);
        QFETCH(bool, unbegrenzt);
        QFETCH(bool, abziehen);
        QFETCH(int, art);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        QFETCH(bool, engpass);
        const Verfuegbarkeit v = mitTag(tag, tagJson, unbegrenzt);
        const verfuegbarkeit::BelegungsFilter filter{.von = tag, .optionenAbziehen = abziehen};
        const verfuegbarkeit::Zelle z = verfuegbarkeit::zelle(v, tag, filter);
        QCOMPARE(int(z.art), art);
        QCOMPARE(z.text(), text);
        QCOMPARE(verfuegbarkeit::zellenText(v, tag, filter), tooltip);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE((verfuegbarkeit::Zeile{artikel(1), v}.hatEngpass(filter)), engpass);
    }

    void farben()
    {
        const verfuegbarkeit::BelegungsFilter filter;
        // Returns the background as an optional-like value: empty means the cell is not painted,
        // so it has to be tested before it is dereferenced.
        const auto grund = [&](const QString &tag, const QByteArray &json) {
            return verfuegbarkeit::zelle(mitTag(tag, json), tag, filter).hintergrund();
        };
        // A shortage wins over the colour of the booking: the same hard booking gives the primary
        // colour once free is 1.
        QCOMPARE(grund("2025-02-03", "{'hard':1,'free':-1}")->rgba(), farbe::fehlerContainer);
        QCOMPARE(grund("2025-02-03", "{'hard':1,'free':1}")->rgba(), farbe::primaerContainer);
        QCOMPARE(grund("2025-02-03", "{'soft':1,'free':1}")->rgba(), farbe::tertiaerContainer);
        QCOMPARE(grund("2025-02-03", "{'blocked':1,'free':1}")->rgba(), farbe::flaecheHoch);
        QVERIFY(!grund("2025-02-03", "{'free':1}"));
        // A free weekday has no background, but a free Saturday gets a tint. rgb() leaves out the
        // transparency, so the alpha of 128, about half of 255, is checked on its own.
        const QColor samstag = *grund("2025-02-01", "{'free':1}");
        QCOMPARE(samstag.rgb(), QColor(farbe::c(farbe::flaecheHoch)).rgb());
        QCOMPARE(samstag.alpha(), 128);
    }

    // A day the server did not send differs from a day sent as an empty object: the latter is
    // free, as in the row "Samstag frei", while this one is marked as having no information.
    void fehlenderTag()
    {
        const Verfuegbarkeit v = mitTag(QStringLiteral("2025-02-03"), "{'hard':1}");
        const verfuegbarkeit::Zelle z = verfuegbarkeit::zelle(v, QStringLiteral("2025-02-04"), {});
        QCOMPARE(int(z.art), int(verfuegbarkeit::ZellenArt::keineAngabe));
        QCOMPARE(z.text(), "·");
        QVERIFY(!z.hintergrund());
        QCOMPARE(verfuegbarkeit::zellenText(v, QStringLiteral("2025-02-04"), {}), "Di 04.02.2025: keine Angabe");
    }

    // The shortage test reads every day the server sent, also one beyond the days shown.
    void engpassAuchAusserhalbDerGezeigtenTage()
    {
        const Verfuegbarkeit v = mitTag(QStringLiteral("2031-01-01"), "{'hard':3,'free':-1}");
        // The filter's window ends on 9 February 2025, years before the only day with data, and
        // the row is still reported as short.
        QVERIFY((verfuegbarkeit::Zeile{artikel(1), v}.hatEngpass(verfuegbarkeit::BelegungsFilter{.von = QStringLiteral("2025-02-03"), .tage = 7})));
    }
};

// The rows shown for what was loaded.
class BelegungsZeilenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeilenInServerReihenfolge()
    {
        verfuegbarkeit::Belegung b;
        b.artikel = {artikel(3), artikel(1), artikel(2), artikel(4)};
        // The entries go in as 1, 3, 4, while the articles are listed as 3, 1, 2, 4, so the
        // expected order can only come from the article list.
        b.verfuegbarkeit.insert(1, mitTag(QStringLiteral("2025-02-03"), "{'hard':1,'free':-1}"));
        b.verfuegbarkeit.insert(3, mitTag(QStringLiteral("2025-02-03"), "{'hard':1,'free':3}"));
        b.verfuegbarkeit.insert(4, mitTag(QStringLiteral("2025-02-03"), "{'hard':1,'free':0}"));
        b.gesamt = 4;
        const auto ids = [](const QList<verfuegbarkeit::Zeile> &zeilen) {
            QList<qint64> liste;
            for (const verfuegbarkeit::Zeile &z : zeilen)
                liste.append(z.artikel.id);
            return liste;
        };
        // Article 2 has no availability entry: hidden.
        QCOMPARE(ids(verfuegbarkeit::zeilen(b, {})), QList<qint64>({3, 1, 4}));
        // Article 3 drops out with 3 free; article 4 stays because 0 free with a fixed booking is
        // a shortage.
        QCOMPARE(ids(verfuegbarkeit::zeilen(b, {.nurEngpaesse = true})), QList<qint64>({1, 4}));
        // Completeness compares the loaded articles with the total, not the visible rows: 4 of 4
        // are loaded although article 2 is hidden. With a total of 5 one is still to come.
        QVERIFY(b.vollstaendig());
        b.gesamt = 5;
        QVERIFY(!b.vollstaendig());
    }
};

// The classes live in a .cpp file, so the moc output included below supplies their meta-objects,
// through which QtTest finds the private slots and pairs each with its _data slot.
QUORVEL_TEST(BelegungsFilterTest)
QUORVEL_TEST(BelegungsZelleTest)
QUORVEL_TEST(BelegungsZeilenTest)

#include "test_belegung.moc"
