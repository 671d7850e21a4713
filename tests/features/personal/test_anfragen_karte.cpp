/*
 * Runs the card that lists the requests for demand 9 of project 7 against a fake HTTP server and
 * checks what it shows, sends and locks. Apart from the file name table, the tests build their own
 * environment, register routes, sign in with a set of rights and then show the card. Routes come
 * first because showing the card starts its load. Decisions go through a confirmation dialog, and
 * their outcome is read from the message, the recorded requests and the widgets' state.
 */
#include "core/platform/dienste.h"
#include "core/ui/knopf.h"
#include "features/personal/presentation/anfragen_karte.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "personaltest.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QFile>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The three entries cover the cases the tests tell apart: 4 has agreed and carries all the
// optional fields, 5 is still open with just a name, 6 has declined and has markup in its name.
// The summary figures come from zaehler, so its numbers have to match the texts expected below.
const char *anfragen =
    "{'anfragen':[{'id':4,'name':'Jana Berger','status':'zugesagt','status_text':'hat zugesagt','city':'Kassel',"
    "'day_rate':350,'distance_km':12.4,'angefragt_am':'2026-05-02','nachricht':'Gern, ab 8 Uhr.','hat_angebot':true,"
    "'angebot_name':'angebot.pdf'},{'id':5,'name':'Tom Keller','status':'angefragt'},"
    "{'id':6,'name':'<b>Eva</b>','status':'abgesagt'}],'zaehler':{'gesamt':3,'offen':2,'zugesagt':1}}";

struct AnfragenUmgebung : PersonalUmgebung
{
    // The opener is set for the whole process and points at a member of this environment. The
    // destructor has to reset it, or the next test would reach a destroyed object.
    AnfragenUmgebung() { plattform::setzeOeffner(&oeffner); }
    ~AnfragenUmgebung() { plattform::setzeOeffner(nullptr); }

    // Returns true once the list has been requested and either row 4 or the empty state is there.
    // An answer with other ids but no 4 would therefore make it wait in vain and return false.
    bool oeffne(const char *antwort = anfragen, const QByteArray &rechte = mitBearbeiten)
    {
        server.route("GET", "/api/v1/personal/9/anfragen", Antwort::json(ausHochkomma(antwort)));
        if (!meldeAn(rechte))
            return false;
        karte = zeige<AnfragenKarte>([this] { return new AnfragenKarte(7, 9, nullptr, container); });
        return warteBis([this] { return anfragenAn(QStringLiteral("/api/v1/personal/9/anfragen")) >= 1; })
               && (warteAuf(QStringLiteral("anfrage-4")) || warteAuf(QStringLiteral("anfragen-leer")));
    }
    // Lists which decision buttons exist for a request, looked up by names such as
    // anfrage-absagen-4. The order of the result comes from the array here, not from the layout,
    // so expected lists must keep it.
    QStringList knoepfe(qint64 id)
    {
        QStringList namen;
        for (const char *was : {"bestaetigen", "absagen", "zurueckziehen"}) {
            if (finde(QStringLiteral("anfrage-%1-%2").arg(QLatin1String(was)).arg(id), karte))
                namen << QString::fromLatin1(was);
        }
        return namen;
    }

    MerkOeffner oeffner;
    AnfragenKarte *karte = nullptr;
};

Anfrage anfrage(const char *json)
{
    return Anfrage::fromJson(hochkommaJson(json));
}

} // namespace

class AnfragenKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtAnfragen()
    {
        AnfragenUmgebung u;
        QVERIFY(u.oeffne());
        // The 3 comes from gesamt and the 1 from zugesagt; offen is not part of this text.
        QVERIFY(texteIn(u.karte).contains(QStringLiteral("3 gefragt · 1 zugesagt")));
        // Covers the formatting in one line: 2026-05-02 becomes 02.05.2026, a rate of 350 gets two
        // decimals, and 12.4 km is rounded to 12.
        QVERIFY(texteIn(u.karte).contains(QStringLiteral("angefragt 02.05.2026 · 350,00 € / Tag · 12 km · Kassel")));
        QVERIFY(u.warteAuf(QStringLiteral("anfrage-nachricht-4")));
        QVERIFY(!finde(QStringLiteral("anfrage-nachricht-5"), u.karte));
        QCOMPARE(u.warteAuf<TextKnopf>(QStringLiteral("anfrage-angebot-4"))->text(), "Angebot öffnen (angebot.pdf)");
        // The status decides the buttons: an agreed request can be confirmed, declined or
        // withdrawn, an open one cannot be confirmed yet, and a declined one offers nothing.
        QCOMPARE(u.knoepfe(4), QStringList({"bestaetigen", "absagen", "zurueckziehen"}));
        QCOMPARE(u.knoepfe(5), QStringList({"absagen", "zurueckziehen"}));
        QCOMPARE(u.knoepfe(6), QStringList());
        // The name must appear with its tags as typed. The loop below holds all labels to plain
        // text, because Qt's automatic format would render such a name as bold.
        QVERIFY(texteIn(u.karte).contains(QStringLiteral("<b>Eva</b>")));
        for (QLabel *l : u.karte->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        speichereBild(u.karte, QStringLiteral("anfragen-karte"));
    }

    void ohneRechtNurAngebot()
    {
        AnfragenUmgebung u;
        QVERIFY(u.oeffne(anfragen, nurLesen));
        // Without the right to edit, even the agreed request loses its three buttons, while its
        // offer can still be opened.
        QCOMPARE(u.knoepfe(4), QStringList());
        QVERIFY(u.warteAuf(QStringLiteral("anfrage-angebot-4")));
    }

    void leer()
    {
        AnfragenUmgebung u;
        QVERIFY(u.oeffne("{'anfragen':[],'zaehler':{'gesamt':0}}"));
        QVERIFY(!finde(QStringLiteral("anfragen-hinweis"), u.karte));
    }

    void ohneIdFehler()
    {
        AnfragenUmgebung u;
        // One entry without an id makes the whole load fail instead of being skipped. The setup is
        // done by hand because oeffne would wait for a row or the empty state, and neither comes
        // here.
        u.server.route("GET", "/api/v1/personal/9/anfragen", Antwort::json(ausHochkomma("{'anfragen':[{'name':'x'}]}")));
        QVERIFY(u.meldeAn());
        u.karte = u.zeige<AnfragenKarte>([&] { return new AnfragenKarte(7, 9, nullptr, u.container); });
        QVERIFY(warteBis([&] {
            return texteIn(u.karte).contains(QStringLiteral("Die Anfragen konnten nicht geladen werden."));
        }));
        QVERIFY(finde(QStringLiteral("erneut-versuchen"), u.karte));
    }

    void absagen()
    {
        AnfragenUmgebung u;
        u.server.route("POST", "/api/v1/personal/anfrage/4", Antwort::json(R"({"platz":{"id":9}})"));
        u.server.route("GET", "/api/v1/projekte/7", Antwort::json(R"({"projekt":{"id":7}})"));
        QVERIFY(u.oeffne());
        // The subscription starts the first fetch of the project and must stay alive until the
        // end. The count going from 1 to 2 then shows that the decision refreshed the project too.
        const Abo detail = u.container.listen(projektDetailProvider(7), [](const auto &) {});
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/projekte/7")) == 1; }));
        klicke(finde(QStringLiteral("anfrage-absagen-4"), u.karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(QStringLiteral("Absagen?")));
        QVERIFY(texteIn(frage).contains(QStringLiteral("Jana Berger bekommt eine Absage per E-Mail.")));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Jana Berger hat eine Absage bekommen."); }));
        const auto posts = u.server.anfragen();
        QByteArray body;
        // Keeps the body of the last POST, so the GET requests recorded around it do not matter.
        for (const auto &a : posts) {
            if (a.methode == "POST")
                body = a.body;
        }
        QCOMPARE(body, R"({"was":"absagen"})");
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/projekte/7")) == 2; }));
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/personal/9/anfragen")) >= 2; }));
    }

    void waehrendEntscheidungGesperrt()
    {
        AnfragenUmgebung u;
        // This answer never arrives, which keeps the decision in flight long enough to look at the
        // locked buttons.
        u.server.route("POST", "/api/v1/personal/anfrage/5", Antwort::haengen());
        QVERIFY(u.oeffne());
        klicke(finde(QStringLiteral("anfrage-zurueckziehen-5"), u.karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.karte->laufendeEntscheidung() == 5; }));
        // One running decision locks the buttons of other rows as well: 5 is being withdrawn, yet
        // 4 cannot be confirmed. Opening an offer changes nothing and stays possible.
        QVERIFY(!finde<Knopf>(QStringLiteral("anfrage-bestaetigen-4"), u.karte)->isEnabled());
        QVERIFY(!finde<Knopf>(QStringLiteral("anfrage-absagen-5"), u.karte)->isEnabled());
        QVERIFY(finde(QStringLiteral("anfrage-angebot-4"), u.karte)->isEnabled());
    }

    void dateiname_data()
    {
        QTest::addColumn<QByteArray>("anfrage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // The ending follows from the first bytes, not from the given name. With no offer name the
        // person's name is used. In a.b.c just the last part is replaced, giving a.b.png; the
        // leading dot of .angebot does not start an ending, so .jpg is appended; two bytes are too
        // few to recognise a PDF and give .bin.
        QTest::newRow("pdf ohne Namen") << QByteArray("{'id':1,'name':'Jana Berger'}") << QByteArray("%PDF-1.7")
                                        << "Angebot Jana Berger.pdf";
        QTest::newRow("png") << QByteArray("{'id':1,'angebot_name':'a.b.c'}") << QByteArray("\x89PNG\r\n") << "a.b.png";
        QTest::newRow("jpg mit Punkt vorn") << QByteArray("{'id':1,'angebot_name':'.angebot'}")
                                            << QByteArray("\xFF\xD8\xFF\xE0") << ".angebot.jpg";
        QTest::newRow("zwei Bytes") << QByteArray("{'id':1,'angebot_name':'x'}") << QByteArray("%P") << "x.bin";
    }
    void dateiname()
    {
        QFETCH(QByteArray, anfrage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // The fetched column hides the helper of the same name, so the helper needs the leading
        // colons.
        QCOMPARE(AnfragenKarte::angebotDateiname(::anfrage(anfrage.constData()), bytes), name);
    }

    void angebotNichtGeoeffnet()
    {
        AnfragenUmgebung u;
        // The opener still records the address but reports failure, which leads to the message
        // below.
        u.oeffner.antwort = false;
        u.server.route("GET", "/api/v1/personal/anfrage/4/angebot", Antwort::daten("%PDF-1.4", "application/pdf"));
        QVERIFY(u.oeffne());
        klicke(u.warteAuf(QStringLiteral("anfrage-angebot-4")));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Das Angebot liess sich nicht öffnen."); }));
        QCOMPARE(u.oeffner.geoeffnet.size(), 1);
        // The download is stored under a name with something put before angebot.pdf, so just the
        // end is compared. The file is real and is removed afterwards.
        QVERIFY(u.oeffner.geoeffnet.first().toLocalFile().endsWith(QLatin1String("-angebot.pdf")));
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }
};

QUORVEL_TEST(AnfragenKarteTest)
#include "test_anfragen_karte.moc"
