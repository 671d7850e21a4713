#include "core/datei_oeffnen.h"
#include "core/datei_waehlen.h"
#include "core/platform/dienste.h"
#include "support/fakeuhr.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace quorvel;
using test::MerkOeffner;
using test::MerkWaehler;

namespace {

// Uses lstat, so a link would report its own mode and not that of its target. The struct starts
// zeroed: should lstat fail, the result is 0, which matches neither 0700 nor 0600, and the
// comparison fails.
int modus(const QString &pfad)
{
    struct stat info{};
    ::lstat(QFile::encodeName(pfad).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

class DateienTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Read before TMPDIR is overwritten and written back in cleanupTestCase().
    QByteArray m_tmpVorher;
    MerkOeffner m_oeffner;
    MerkWaehler m_waehler;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_tmpVorher = qgetenv("TMPDIR");
        // Must come before the first call of datei_oeffnen::ordner(), or documents could land in
        // the real temporary directory.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        plattform::setzeOeffner(&m_oeffner);
        plattform::setzeDateiWaehler(&m_waehler);
    }

    void cleanupTestCase()
    {
        plattform::setzeOeffner(nullptr);
        plattform::setzeDateiWaehler(nullptr);
        qputenv("TMPDIR", m_tmpVorher);
    }

    void sichererName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sicher");
        QTest::newRow("umlaut") << QStringLiteral("Angebot Müller.pdf") << QStringLiteral("Angebot-Mueller.pdf");
        // A run of forbidden characters becomes one dash: the space and "(" give "-", the ")"
        // gives another. The extension is recognised in capitals and keeps its case.
        QTest::newRow("klammern, grosse endung") << QStringLiteral("Bühne (final).PNG") << QStringLiteral("Buehne-final-.PNG");
        // An extension that is not on the known list stays visible, but .bin is put behind it.
        QTest::newRow("programm") << QStringLiteral("setup.exe") << QStringLiteral("setup.exe.bin");
        QTest::newRow("leer") << QString() << QStringLiteral("datei.bin");
        // With nothing in front of the dot, ".pdf" counts as a name without an extension and gets
        // .bin.
        QTest::newRow("nur endung") << QStringLiteral(".pdf") << QStringLiteral(".pdf.bin");
        QTest::newRow("nur verbotenes") << QStringLiteral("???") << QStringLiteral("datei.bin");
        QTest::newRow("umlaute und leerzeichen") << QStringLiteral("Ä Ö ß") << QStringLiteral("Ae-Oe-ss.bin");
        // Dots may stay, but each slash becomes a dash, so the result is a single file name and no
        // path.
        QTest::newRow("pfad") << QStringLiteral("../../etc/passwd") << QStringLiteral("..-..-etc-passwd.bin");
        // What a pattern cannot read must not pass through unchanged.
        QTest::newRow("einsames surrogat")
            << QStringLiteral("../../etc/passwd") + QChar(0xDC00) << QStringLiteral("..-..-etc-passwd.bin");
        // The slash, the lone surrogate and the second slash form one run and leave a single dash.
        QTest::newRow("hohes surrogat in der mitte")
            << QStringLiteral("a/") + QChar(0xD800) + QStringLiteral("/b.pdf") << QStringLiteral("a-b.pdf");
        QTest::newRow("nul und schraegstrich")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("/b.pdf") << QStringLiteral("a-b.pdf");
        // A valid pair is two QChars; together with the space before it, it still yields one dash.
        QTest::newRow("gepaartes surrogat") << QStringLiteral("Bühne 🎸.pdf") << QStringLiteral("Buehne-.pdf");
        // At most 255 bytes, the extension kept.
        QTest::newRow("lang mit endung") << QString(300, u'a') + QStringLiteral(".pdf") << QString(251, u'a') + QStringLiteral(".pdf");
        // The added .bin counts towards the limit: 247 + 4 + 4 = 255.
        QTest::newRow("lang ohne bekannte endung")
            << QString(300, u'b') + QStringLiteral(".exe") << QString(247, u'b') + QStringLiteral(".exe.bin");
        // The limit applies after the umlauts are spelled out: 200 "ä" become 400 letters, cut to
        // 251 to leave four for .bin. The expected text is built from 251 "a": replace() turns 125
        // pairs into "ae" and leaves one "a" over, so the cut falls inside the last "ae".
        QTest::newRow("lang aus umlauten") << QString(200, u'ä') << QString(251, u'a').replace(QStringLiteral("aa"), QStringLiteral("ae")) + QStringLiteral(".bin");
        // 251 + 4 is exactly the limit, so nothing is cut.
        QTest::newRow("genau 255") << QString(251, u'c') + QStringLiteral(".txt") << QString(251, u'c') + QStringLiteral(".txt");
    }

    void sichererName()
    {
        QFETCH(QString, name);
        QFETCH(QString, sicher);
        const QString ergebnis = datei_oeffnen::sichererName(name);
        QCOMPARE(ergebnis, sicher);
        // Measured in UTF-8 bytes, since size() of a QString would count UTF-16 units.
        QVERIFY(ergebnis.toUtf8().size() <= 255);
    }

    void sichererNameKurzeGrenze_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qsizetype>("grenze");
        QTest::addColumn<QString>("sicher");
        // The extension is reserved first: 6 - 4 for ".pdf" leaves two letters.
        QTest::newRow("bekannte endung passt") << QStringLiteral("Angebot.pdf") << qsizetype(6) << QStringLiteral("An.pdf");
        // ".docx" alone fills all 5 bytes and leaves no room for a name, so the shorter .bin takes
        // its place: 5 - 4 leaves the "f".
        QTest::newRow("bekannte endung passt nicht") << QStringLiteral("f .docx") << qsizetype(5) << QStringLiteral("f.bin");
        QTest::newRow("bekannte endung mit einem zeichen") << QStringLiteral("abc.docx") << qsizetype(6) << QStringLiteral("a.docx");
        // When space is short the unknown extension is not kept: 8 - 4 for .bin leaves "setu".
        QTest::newRow("unbekannte endung") << QStringLiteral("setup.exe") << qsizetype(8) << QStringLiteral("setu.bin");
        QTest::newRow("ohne endung") << QStringLiteral("Liste") << qsizetype(6) << QStringLiteral("Li.bin");
        // A limit below five acts like five, which is one letter plus a four-byte extension.
        // "f.pdf" therefore survives a limit of 3, and "ff.pdf" in the next row is cut to the same
        // five bytes.
        QTest::newRow("grenze unter fuenf") << QStringLiteral("f.pdf") << qsizetype(3) << QStringLiteral("f.pdf");
        QTest::newRow("grenze unter fuenf, zu lang") << QStringLiteral("ff.pdf") << qsizetype(3) << QStringLiteral("f.pdf");
    }

    void sichererNameKurzeGrenze()
    {
        QFETCH(QString, name);
        QFETCH(qsizetype, grenze);
        QFETCH(QString, sicher);
        QCOMPARE(datei_oeffnen::sichererName(name, grenze), sicher);
    }

    void dateiOeffnenSchreibtPrivatUndOeffnet()
    {
        // The clock stands still at this instant, and its milliseconds become the prefix of the
        // file name checked below.
        test::FakeUhr uhr(QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC));
        m_oeffner.geoeffnet.clear();
        QVERIFY(test::warteAuf(datei_oeffnen::dateiOeffnen("%PDF-1.4", QStringLiteral("Angebot Müller.pdf"))));
        QCOMPARE(m_oeffner.geoeffnet.size(), 1);
        const QString pfad = m_oeffner.geoeffnet.first().toLocalFile();
        QCOMPARE(QFileInfo(pfad).fileName(), QStringLiteral("1767225600000-Angebot-Mueller.pdf"));
        QCOMPARE(QFileInfo(pfad).absolutePath(), QDir(datei_oeffnen::ordner()).absolutePath());
        QVERIFY(datei_oeffnen::ordner().startsWith(m_tmp.path()));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), QByteArray("%PDF-1.4"));
        // Folder and file are open to their owner alone, whatever the umask of the process running
        // the tests.
        QCOMPARE(modus(datei_oeffnen::ordner()), 0700);
        QCOMPARE(modus(pfad), 0600);

        // The same name a moment later never overwrites the first file.
        uhr.vorspulen(1);
        QVERIFY(test::warteAuf(datei_oeffnen::dateiOeffnen("zwei", QStringLiteral("Angebot Müller.pdf"))));
        // The folder is not emptied at the start, so this count holds because no earlier test
        // function writes a document.
        QCOMPARE(QDir(datei_oeffnen::ordner()).entryList(QDir::Files).size(), 2);
    }

    void gleicherNameInDerselbenMillisekunde()
    {
        // The clock is not advanced between the two calls, so both documents get the same time and
        // the same name, and the prefix alone cannot tell them apart.
        test::FakeUhr uhr(QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC));
        QDir(datei_oeffnen::ordner()).removeRecursively();
        m_oeffner.geoeffnet.clear();
        QVERIFY(test::warteAuf(datei_oeffnen::dateiOeffnen("eins", QStringLiteral("Plan.pdf"))));
        QVERIFY(test::warteAuf(datei_oeffnen::dateiOeffnen("zwei", QStringLiteral("Plan.pdf"))));
        QCOMPARE(m_oeffner.geoeffnet.size(), 2);
        QVERIFY(m_oeffner.geoeffnet.at(0) != m_oeffner.geoeffnet.at(1));
        QFile zweite(m_oeffner.geoeffnet.at(1).toLocalFile());
        QVERIFY(zweite.open(QIODevice::ReadOnly));
        QCOMPARE(zweite.readAll(), QByteArray("zwei"));
        // Whatever makes the second name unique goes in front, so the document's own name and
        // extension stay at the end.
        QVERIFY(QFileInfo(zweite).fileName().endsWith(QStringLiteral("-Plan.pdf")));
    }

    void halbGeschriebeneDateiBleibtNichtLiegen()
    {
        QDir(datei_oeffnen::ordner()).removeRecursively();
        m_oeffner.geoeffnet.clear();
        // A file may grow to 4 KiB only: the write fails part of the way.
        struct rlimit vorher{};
        ::getrlimit(RLIMIT_FSIZE, &vorher);
        // Copied from the old limits so that the hard limit stays as it is. Lowering that as well
        // could not be undone by an unprivileged process.
        struct rlimit eng = vorher;
        eng.rlim_cur = 4096;
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which
        // is what the code under test has to handle.
        const auto signalVorher = ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &eng);
        // 64 KiB against a limit of 4 KiB. Limit and signal are put back before any check, because
        // a failing QVERIFY leaves the function at once and would leave later tests with the tight
        // limit.
        auto fehler = test::fehlerVon<std::runtime_error>(
            datei_oeffnen::dateiOeffnen(QByteArray(64 * 1024, 'x'), QStringLiteral("gross.pdf")));
        ::setrlimit(RLIMIT_FSIZE, &vorher);
        ::signal(SIGXFSZ, signalVorher);
        QVERIFY2(QString::fromUtf8(fehler.what()).contains(QStringLiteral("nicht schreiben")), fehler.what());
        QVERIFY(m_oeffner.geoeffnet.isEmpty());
        // The started file must be gone, and the opener must not have been called for it.
        QCOMPARE(QDir(datei_oeffnen::ordner()).entryList(QDir::Files), QStringList());
    }

    void offenerOrdnerWirdGeschuetzt()
    {
        // Creates the folder if an earlier test removed it. The mode is then set with chmod, which
        // the umask does not touch, so it really is 0777 before the call.
        QDir().mkpath(datei_oeffnen::ordner());
        ::chmod(QFile::encodeName(datei_oeffnen::ordner()).constData(), 0777);
        test::warteAuf(datei_oeffnen::dateiOeffnen("x", QStringLiteral("a.txt")));
        QCOMPARE(modus(datei_oeffnen::ordner()), 0700);
    }

    void fremderOrdnerWirdNichtBenutzt()
    {
        // A link planted at the folder's place must not redirect the documents.
        QDir(datei_oeffnen::ordner()).removeRecursively();
        QTemporaryDir anderswo;
        // The link can be created only when nothing exists at that path, hence the removal above.
        QVERIFY(QFile::link(anderswo.path(), datei_oeffnen::ordner()));
        auto fehler = test::fehlerVon<std::runtime_error>(datei_oeffnen::dateiOeffnen("x", QStringLiteral("a.txt")));
        QVERIFY(QString::fromUtf8(fehler.what()).contains(QStringLiteral("gehört nicht")));
        // The refusal has to come before anything is written, so the link's target stays empty.
        QVERIFY(QDir(anderswo.path()).isEmpty());
        // Removes the link itself and not its target, so that a later use of the folder does not
        // run into it.
        QFile::remove(datei_oeffnen::ordner());
    }

    void adresseOeffnen()
    {
        m_oeffner.geoeffnet.clear();
        QVERIFY(test::warteAuf(datei_oeffnen::adresseOeffnen(QStringLiteral("https://firma.example/portal"))));
        QCOMPARE(m_oeffner.geoeffnet, QList<QUrl>{QUrl(QStringLiteral("https://firma.example/portal"))});
        // Text with a space that forms no address is expected to end in a FormatFehler.
        test::fehlerVon<FormatFehler>(datei_oeffnen::adresseOeffnen(QStringLiteral("keine adresse")));
    }

    void dateienWaehlen()
    {
        m_waehler.antwort = QStringList{QStringLiteral("/a.pdf")};
        auto eine = test::warteAuf(datei_waehlen::dateiWaehlen(QStringLiteral("Belege"), {QStringLiteral("pdf"), QStringLiteral("png")}));
        QCOMPARE(eine, std::optional<QString>(QStringLiteral("/a.pdf")));
        // An empty answer, as when nothing was picked, becomes nullopt and not an empty path.
        m_waehler.antwort = {};
        QCOMPARE(test::warteAuf(datei_waehlen::dateiWaehlen()), std::nullopt);
        m_waehler.antwort = QStringList{QStringLiteral("/a.png"), QStringLiteral("/b.png")};
        QCOMPARE(test::warteAuf(datei_waehlen::dateienWaehlen(QStringLiteral("Fotos"), {})).size(), 2);
        // Each entry reads title, extensions joined by commas, then one or several files. The
        // second shows the defaults: the title "Dateien" and no filter. The list is complete
        // without clearing it, as no other test here asks the chooser.
        QCOMPARE(m_waehler.gefragt, (QStringList{QStringLiteral("Belege|pdf,png|eine"), QStringLiteral("Dateien||eine"),
                                                 QStringLiteral("Fotos||mehrere")}));
    }
};

QUORVEL_TEST(DateienTest)
#include "test_dateien.moc"
