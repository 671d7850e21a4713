/*
 * Checks the functions behind the quick entry directly, with no server and no window. The category
 * tests share the small tree from baum(), which holds the awkward cases: a loop, and a parent that
 * is not in the list. Results are compared as complete id lists, so their order counts too. In the
 * tables a category of 0 stands for none and is turned into an empty optional before the call.
 */
#include "features/projekte/presentation/schnelleingabe_logik.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::positionen_inhalt::schnell;
using material::Artikel;
using material::Kategorie;

// Lets platz_data use the optional rectangle as a column type. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// Without a parent the category is a root.
Kategorie kat(qint64 id, std::optional<qint64> eltern = std::nullopt)
{
    Kategorie k;
    k.id = id;
    k.name = QStringLiteral("K%1").arg(id);
    k.parentId = eltern;
    return k;
}

// Ton (1) › Mikrofone (2) › Funk (3); Licht (4); a loop 5 → 6 → 5; 7 under 99, which is not listed.
QList<Kategorie> baum()
{
    return {kat(1), kat(2, 1), kat(3, 2), kat(4), kat(5, 6), kat(6, 5), kat(7, 99)};
}

// Keeps the order of the list, so comparing ids also checks the sorting.
QList<qint64> ids(const QList<Kategorie> &liste)
{
    QList<qint64> r;
    for (const Kategorie &k : liste)
        r.append(k.id);
    return r;
}

// The id is the same for all articles, since the category walks depend on categoryId alone.
Artikel inKategorie(std::optional<qint64> kategorie)
{
    Artikel a;
    a.id = 1;
    a.categoryId = kategorie;
    return a;
}

} // namespace

// The rules of the quick entry that need no widget: the category walks, the chip rows and the
// place of the hit list.
class SchnelleingabeRegelnTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The result holds the articles' categories and all their listed ancestors, each once and in
    // the order of the category list. For {4, 2} the walk from 2 adds 1, and the result is 1, 2, 4
    // although 4 came first. From 5 the walk meets 6 and stops when 5 comes round again.
    void kategorienMitArtikeln_data()
    {
        QTest::addColumn<QList<qint64>>("artikel"); // their categories; 0 for none
        QTest::addColumn<QList<qint64>>("erwartet");
        QTest::newRow("keine Artikel") << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("Kette bis zur Wurzel, in der Reihenfolge der Liste") << QList<qint64>{3} << QList<qint64>{1, 2, 3};
        QTest::newRow("zwei Zweige") << QList<qint64>{4, 2} << QList<qint64>{1, 2, 4};
        QTest::newRow("Schleife endet beim Gesehenen") << QList<qint64>{5} << QList<qint64>{5, 6};
        QTest::newRow("Eltern außerhalb der Liste") << QList<qint64>{7} << QList<qint64>{7};
        QTest::newRow("ohne Kategorie") << QList<qint64>{0} << QList<qint64>{};
    }
    void kategorienMitArtikeln()
    {
        QFETCH(QList<qint64>, artikel);
        QFETCH(QList<qint64>, erwartet);
        QList<Artikel> liste;
        for (qint64 k : artikel)
            liste.append(inKategorie(k ? std::optional<qint64>(k) : std::nullopt));
        QCOMPARE(ids(kategorienMit(liste, baum())), erwartet);
    }

    // A chain longer than the walk's bound: the article's own category and 32 ancestors.
    void kategorienMitLangerKette()
    {
        // A chain of 40, each under the one before. From 40 the walk takes 32 ancestors, 39 down
        // to 8, which makes 33 with 40 itself; categories 1 to 7 are no longer reached.
        QList<Kategorie> kette{kat(1)};
        for (qint64 id = 2; id <= 40; ++id)
            kette.append(kat(id, id - 1));
        QCOMPARE(kategorienMit({inKategorie(40)}, kette).size(), 33);
    }

    // The walk goes from the article's category upwards: 3 › 2 › 1 reaches the chosen 1, but 1
    // never reaches 3. In the loop 5 › 6 › 5 it must end with false instead of running on.
    void liegtDarunter_data()
    {
        QTest::addColumn<qint64>("kategorie"); // 0: the article has none
        QTest::addColumn<qint64>("gewaehlt");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("selbst") << qint64(2) << qint64(2) << true;
        QTest::newRow("Enkel") << qint64(3) << qint64(1) << true;
        QTest::newRow("anderer Zweig") << qint64(4) << qint64(1) << false;
        QTest::newRow("darüber") << qint64(1) << qint64(3) << false;
        QTest::newRow("Schleife") << qint64(5) << qint64(1) << false;
        QTest::newRow("ohne Kategorie") << qint64(0) << qint64(1) << false;
    }
    void liegtDarunter()
    {
        QFETCH(qint64, kategorie);
        QFETCH(qint64, gewaehlt);
        QFETCH(bool, erwartet);
        QCOMPARE(liegtUnter(kategorie ? std::optional<qint64>(kategorie) : std::nullopt, gewaehlt, baum()), erwartet);
    }

    // The chips' path from the root down; a loop stops at the first id seen twice.
    void pfad_data()
    {
        // The walk climbs from the chosen category and the result is turned round. From 5 it
        // collects 5 and 6, stops at the second 5 and gives 6, 5. An id that is not in the tree
        // gives an empty path.
        QTest::addColumn<qint64>("gewaehlt");
        QTest::addColumn<QList<qint64>>("erwartet");
        QTest::newRow("Wurzel") << qint64(1) << QList<qint64>{1};
        QTest::newRow("Enkel") << qint64(3) << QList<qint64>{1, 2, 3};
        QTest::newRow("Schleife") << qint64(5) << QList<qint64>{6, 5};
        QTest::newRow("unbekannt") << qint64(42) << QList<qint64>{};
    }
    void pfad()
    {
        QFETCH(qint64, gewaehlt);
        QFETCH(QList<qint64>, erwartet);
        QCOMPARE(kategoriePfad(gewaehlt, baum()), erwartet);
    }

    // Roots: no parent, or one that is not offered; the loop's members have parents, so none.
    void wurzelnUndKinder()
    {
        QCOMPARE(ids(wurzeln(baum())), (QList<qint64>{1, 4, 7}));
        // With 1 left out of the list, 2 moves up to be a root, while 3 stays below it.
        QCOMPARE(ids(wurzeln({kat(2, 1), kat(3, 2)})), QList<qint64>{2});
        // Direct children only: 3 lies under 2 and is not listed for 1.
        QCOMPARE(ids(kinder(1, baum())), QList<qint64>{2});
        QCOMPARE(ids(kinder(3, baum())), QList<qint64>{});
    }

    // The list keeps a gap of 4 pixels to the field and to the lower edge. Above a field at 400 it
    // starts at 400 - 4 - 200 = 196, and at 204 it just fits at 0. At 100 it goes below, to 100 +
    // 32 + 4 = 136, where at most 700 - 136 - 4 = 560 pixels remain. Without a field rectangle it
    // takes the full width at the bottom, at 700 - 4 - 200 = 496.
    void platz_data()
    {
        QTest::addColumn<std::optional<QRect>>("feld");
        QTest::addColumn<int>("inhalt");
        QTest::addColumn<QRect>("erwartet");
        // A window 1000 × 700.
        QTest::newRow("passt darüber") << std::optional<QRect>(QRect(100, 400, 300, 32)) << 200
                                       << QRect(100, 196, 300, 200);
        QTest::newRow("genau darüber") << std::optional<QRect>(QRect(100, 204, 300, 32)) << 200
                                       << QRect(100, 0, 300, 200);
        QTest::newRow("zu hoch, also darunter") << std::optional<QRect>(QRect(100, 100, 300, 32)) << 200
                                                << QRect(100, 136, 300, 200);
        QTest::newRow("höher als Platz: gekappt") << std::optional<QRect>(QRect(100, 100, 300, 32)) << 900
                                                  << QRect(100, 136, 300, 560);
        QTest::newRow("noch nicht gelegt") << std::optional<QRect>() << 200 << QRect(0, 496, 1000, 200);
    }
    void platz()
    {
        QFETCH(std::optional<QRect>, feld);
        QFETCH(int, inhalt);
        QFETCH(QRect, erwartet);
        const ListenPlatz p = listenPlatz(feld, 1000, 700, inhalt);
        QCOMPARE(QRect(p.x, p.y, p.breite, p.hoehe), erwartet);
    }

    // Spaces around the number are ignored. Text that is no whole number gives 0, which callers
    // can tell from a usable quantity.
    void menge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("erwartet");
        QTest::newRow("Zahl") << " 12 " << qint64(12);
        QTest::newRow("Komma") << "1,5" << qint64(0);
        QTest::newRow("leer") << "" << qint64(0);
        QTest::newRow("Buchstaben") << "zwei" << qint64(0);
    }
    void menge()
    {
        QFETCH(QString, text);
        QFETCH(qint64, erwartet);
        QCOMPARE(mengeAus(text), erwartet);
    }
};

QUORVEL_TEST(SchnelleingabeRegelnTest)
#include "test_schnelleingabe_regeln.moc"
