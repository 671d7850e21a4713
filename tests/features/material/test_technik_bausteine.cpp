/*
 * Tests small building blocks of the equipment pages: the wording of file sizes, the article
 * picture with its placeholder, the breadcrumb back to an area, and the helper that carries out a
 * change. The pure functions are compared by table. The widgets run against a fake server with a
 * signed-in user, and the tests look at pixels, the navigation state or the message bar. Since
 * requests run asynchronously, each check that something did not happen follows a short wait.
 */
#include "materialtest.h"

#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/verweis.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_bausteine.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QRandomGenerator>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QByteArray rechte = R"({"id":1,"role":"lager","rechte":["items.view","items.edit","items.stock"]})";

// Gives an encoded picture in a single colour, so that one pixel is enough to recognise it after
// scaling.
QByteArray pngBild(QColor farbe, QSize groesse = {80, 60})
{
    QImage bild(groesse, QImage::Format_ARGB32);
    bild.fill(farbe);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

// Gives an empty text both when there is no message bar and when it says nothing, so a row that
// expects "" accepts either.
QString snackbar()
{
    auto *leiste = finde<Meldungsleiste>(QStringLiteral("meldungsleiste"));
    auto *text = leiste ? finde<QLabel>(QStringLiteral("meldungsleiste-text"), leiste) : nullptr;
    return text ? text->text() : QString();
}

} // namespace

class TechnikBausteinTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<KatalogUmgebung>();
        QVERIFY(m_u->sitzung.meldeAn(rechte));
    }
    void cleanup() { m_u.reset(); }

    void bytesLesbar_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 Bytes";
        QTest::newRow("1") << qint64(1) << "1 Byte";
        QTest::newRow("1023") << qint64(1023) << "1023 Bytes";
        // From 1024 bytes on kB are shown, rounded: 2000 / 1024 is about 1.95 and gives "2 kB".
        // The unit is chosen before rounding, so 1048575 bytes are still below a MB and read
        // "1.024 kB".
        QTest::newRow("1024") << qint64(1024) << "1 kB";
        QTest::newRow("2000") << qint64(2000) << "2 kB";
        QTest::newRow("1048575") << qint64(1048575) << "1.024 kB";
        QTest::newRow("1048576") << qint64(1048576) << "1 MB";
        // An exact multiple of a MB stands without decimals, anything else with one. That is why
        // 10485761, one byte more than 10 MB, reads "10,0 MB". There is no step to a larger unit
        // at 5368709120 bytes, which read "5.120 MB".
        QTest::newRow("1572864") << qint64(1572864) << "1,5 MB";
        QTest::newRow("10485761") << qint64(10485761) << "10,0 MB";
        QTest::newRow("5368709120") << qint64(5368709120) << "5.120 MB";
        QTest::newRow("negativ") << qint64(-5) << "-5 Bytes";
    }
    void bytesLesbar()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(material::bytesLesbar(bytes), text);
    }

    void platzhalterSymbol_data()
    {
        QTest::addColumn<double>("breite");
        QTest::addColumn<double>("hoehe");
        QTest::addColumn<int>("symbol");
        QTest::newRow("40×30") << 40.0 << 30.0 << 20;
        QTest::newRow("100×80") << 100.0 << 80.0 << 32;
        QTest::newRow("20×20") << 20.0 << 20.0 << 12;
    }
    void platzhalterSymbol()
    {
        QFETCH(double, breite);
        QFETCH(double, hoehe);
        QFETCH(int, symbol);
        QCOMPARE(ArtikelBild::symbolGroesse(breite, hoehe), symbol);
        // Without a width and a height the size is 0.
        QCOMPARE(ArtikelBild::symbolGroesse(std::nullopt, std::nullopt), 0);
    }

    void bildOderPlatzhalter_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("bild");
        // Random bytes, new in each run, go out with the same content type as the real picture, so
        // it is the decoding that has to turn them down.
        QByteArray zufall(600, '\0');
        for (char &c : zufall)
            c = char(QRandomGenerator::global()->bounded(256));
        QTest::newRow("PNG") << pngBild(Qt::darkGreen) << true;
        QTest::newRow("Zufall") << zufall << false;
        QTest::newRow("leer") << QByteArray() << false;
    }
    void bildOderPlatzhalter()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, bild);
        m_u->server.route("GET", "/api/v1/material/7/bild/klein", Antwort::daten(antwort, "image/png"));
        ArtikelBild a(7, QStringLiteral("spot.png"), true, 40, 30, nullptr, m_u->container);
        a.show();
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/bild/klein")) == 1; }));
        // The request count rises when the server is asked; the answer still has to arrive and be
        // decoded before the picture can be judged.
        QTest::qWait(50);
        QCOMPARE(a.zeigtBild(), bild);
        // The pixel is near the left edge at half height, clear of a centred 20-pixel symbol. The
        // 80×60 picture has the proportions of the 40×30 widget and so fills it to that edge.
        const QColor mitte = a.grab().toImage().pixelColor(2, 15);
        QCOMPARE(mitte, bild ? QColor(Qt::darkGreen) : QColor(0xED, 0xF0, 0xF5));
    }

    // Without a file name the placeholder stays and the server is not asked, even though the
    // article has an id.
    void ohneBildnameKeineAnfrage()
    {
        ArtikelBild a(7, QString(), true, 40, 30, nullptr, m_u->container);
        a.show();
        QTest::qWait(30);
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/bild/klein")), 0);
        QVERIFY(!a.zeigtBild());
    }

    void krumenFuehrenZumBereich_data()
    {
        QTest::addColumn<bool>("dienst");
        QTest::addColumn<bool>("verkauf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bereich");
        QTest::newRow("Technik") << false << false << "Technik" << int(Bereich::material);
        QTest::newRow("Verkaufsware") << false << true << "Verkaufsware" << int(Bereich::verkaufsware);
        // With both flags set, service wins over sale.
        QTest::newRow("beides: Dienstleistungen") << true << true << "Dienstleistungen" << int(Bereich::dienstleistungen);
    }
    void krumenFuehrenZumBereich()
    {
        QFETCH(bool, dienst);
        QFETCH(bool, verkauf);
        QFETCH(QString, text);
        QFETCH(int, bereich);
        TechnikKrumen krumen(QStringLiteral("Moving Head"), dienst, verkauf, nullptr, m_u->container);
        krumen.show();
        QCOMPARE(krumen.verweis()->text(), text);
        bool erlaubt = false;
        // The guard reads `erlaubt` by reference at each question, so that one registration can
        // first refuse and later allow. The handle is held in `schutz` while both clicks are made.
        auto schutz = m_u->container.read(verlassenSchutzProvider)->melde([&erlaubt]() -> QCoro::Task<bool> { co_return erlaubt; });
        klicke(krumen.verweis());
        QTest::qWait(20);
        QVERIFY(std::holds_alternative<BereichZiel>(m_u->container.read(navigationProvider).aktuell));
        // The first click was refused, so the navigation still stands on the overview.
        QCOMPARE(int(std::get<BereichZiel>(m_u->container.read(navigationProvider).aktuell).bereich), int(Bereich::uebersicht));
        erlaubt = true;
        klicke(krumen.verweis());
        QVERIFY(warteBis([&] {
            const Ziel z = m_u->container.read(navigationProvider).aktuell;
            return std::holds_alternative<BereichZiel>(z) && int(std::get<BereichZiel>(z).bereich) == bereich;
        }));
    }

    // The change is the same in each row; the answer decides. A failure reports its message
    // without reloading, while a success reloads even when its message is empty.
    void aendernMeldetUndLaedtNeu_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Fehler") << 422 << QByteArray(R"({"error":"validation","messages":["Seriennummer doppelt."]})") << false
                                << "Seriennummer doppelt.";
        QTest::newRow("leere Meldung") << 200 << QByteArray(R"({"artikel":{"id":7},"meldung":""})") << true << "";
        QTest::newRow("Meldung") << 200 << QByteArray(R"({"artikel":{"id":7},"meldung":"Gerät angelegt."})") << true
                                 << "Gerät angelegt.";
    }
    void aendernMeldetUndLaedtNeu()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(bool, geladen);
        QFETCH(QString, meldung);
        m_u->server.route("GET", "/api/v1/technik/stand", Antwort::json(R"({"rechte":{"bearbeiten":1}})"));
        m_u->server.route("POST", "/api/v1/material/7/geraet", Antwort::json(antwort, status));
        // Listening makes the state load for the first time. Waiting for that keeps this request
        // out of the count that starts below.
        Abo abo = m_u->container.listen(technikStandProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return !m_u->container.read(technikStandProvider).isLoading(); }));
        TestFenster f;
        const auto vorher = m_u->anfragenAn(QStringLiteral("/api/v1/technik/stand"));
        TechnikAenderung aenderung = [](TechnikRepository &r) { return r.geraeteHinzufuegen(7, QStringLiteral("A-1")); };
        const std::optional<ArtikelVoll> neu = warteAuf(technikAendern(f.knopf, m_u->container, aenderung));
        // A failed change comes back as an empty optional, and its text goes to the message bar.
        QCOMPARE(neu.has_value(), geladen);
        const int erwartet = int(vorher) + (geladen ? 1 : 0);
        // Waits first until the expected number is reached, then lets things settle and compares
        // exactly. The first step allows for a slow reload, the second catches one too many.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/technik/stand")) >= erwartet; }));
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/technik/stand")), erwartet);
        QCOMPARE(snackbar(), meldung);
    }
};
QUORVEL_TEST(TechnikBausteinTest)

#include "test_technik_bausteine.moc"
