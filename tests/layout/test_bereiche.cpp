/*
 * Takes the areas of the sidebar one data row at a time and fails on any layout finding, unless
 * the row is listed as an open fault. The data slots put the area into an int column; the test
 * slots read it back, navigate there and hand the page to `pruefe` with the shared rules. Two
 * classes split the areas, each with a single window built in `initTestCase`, so a row starts from
 * the page that the row before it left.
 */
#include "layoutumgebung.h"

#include "navigation/bereich.h"
#include "support/testmain.h"
#include "support/widgets.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// What scrolls sideways by its nature: days across (the availability matrix).
const LayoutRegeln bereichsRegeln{.breitVonNatur = {QStringLiteral("matrix")}};

// The area's key becomes the row's name, and LAYOUT_OHNE_BEFUNDE looks up open faults by that
// name. The enum travels as an int, which QTest can hold without a metatype declaration.
void bereicheAls(std::initializer_list<Bereich> liste)
{
    QTest::addColumn<int>("bereich");
    for (const Bereich b : liste)
        QTest::newRow(qPrintable(bereichSchluessel(b))) << int(b);
}

// The macro at the end returns from this helper only, not from the slot that called it, so a slot
// should do nothing more after this call.
void pruefeBereich(LayoutUmgebung &u)
{
    QFETCH(int, bereich);
    const Bereich b = Bereich(bereich);
    u.nav().geheZu(b);
    const QStringList befunde = u.pruefe(QStringLiteral("bereich-") + bereichSchluessel(b), bereichsRegeln);
    LAYOUT_OHNE_BEFUNDE(befunde);
}

} // namespace

// The areas of the sidebar up to the partner network, with the sidebar itself at both sizes.
class LayoutBereicheTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<LayoutUmgebung> u;

private Q_SLOTS:
    void initTestCase() { u = std::make_unique<LayoutUmgebung>(); }
    void cleanupTestCase() { u.reset(); }

    void bereich_data()
    {
        bereicheAls({Bereich::uebersicht, Bereich::projekte, Bereich::belege, Bereich::auswertung, Bereich::verfuegbarkeit,
                     Bereich::material, Bereich::kategorien, Bereich::dienstleistungen, Bereich::verkaufsware,
                     Bereich::kunden, Bereich::lieferanten});
    }
    void bereich() { pruefeBereich(*u); }
};

// The areas from the venues to the audit log, with the tabs of the finance area.
class LayoutBereiche2Test : public QObject
{
    Q_OBJECT
    std::unique_ptr<LayoutUmgebung> u;

private Q_SLOTS:
    void initTestCase() { u = std::make_unique<LayoutUmgebung>(); }
    void cleanupTestCase() { u.reset(); }

    void bereich_data()
    {
        bereicheAls({Bereich::venues, Bereich::freelancer, Bereich::schaltplan, Bereich::netz, Bereich::finanzen,
                     Bereich::benutzer, Bereich::vorlagen, Bereich::briefkoepfe, Bereich::einstellungen,
                     Bereich::protokoll});
    }
    void bereich() { pruefeBereich(*u); }

    void reiter_data()
    {
        QTest::addColumn<int>("bereich");
        QTest::addColumn<QString>("reiter");
        for (const char *r : {"posten", "zahlungen", "mahnungen"})
            QTest::newRow(r) << int(Bereich::finanzen) << QString::fromLatin1(r);
    }
    void reiter()
    {
        QFETCH(int, bereich);
        QFETCH(QString, reiter);
        const Bereich b = Bereich(bereich);
        u->nav().geheZu(b);
        // The tab may appear only once the page has loaded. The check for null ends the row before
        // `klicke` would be given no widget.
        QWidget *tab = u->warteAuf(QStringLiteral("reiter-") + reiter);
        QVERIFY(tab);
        klicke(tab);
        const QStringList befunde =
            u->pruefe(QStringLiteral("bereich-") + bereichSchluessel(b) + u'-' + reiter, bereichsRegeln);
        LAYOUT_OHNE_BEFUNDE(befunde);
    }
};

QUORVEL_TEST(LayoutBereicheTest)
QUORVEL_TEST(LayoutBereiche2Test)

#include "test_bereiche.moc"
