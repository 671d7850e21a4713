/*
 * Drives the settings page in a real window against a fake server and checks what a user sees:
 * tabs, stored choices, a failed load and a reload. Each test builds its own environment, queues
 * the answers for the settings request, and then opens the page, which logs the user in first. The
 * answers must be queued before opening, because the route reads the queue when the request
 * arrives. After that the tests find widgets by name, click or choose, and wait for the result,
 * while a request counter shows whether the page loaded again.
 */
#include "features/verwaltung/presentation/einstellungen_formular.h"
#include "features/verwaltung/presentation/einstellungen_inhalt.h"
#include "features/verwaltung/presentation/verwaltung_providers.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Used both for the route and for counting in abrufe(), so the two cannot drift apart.
const QString kPfad = QStringLiteral("/api/v1/einstellungen");

// The stored choices are smtp and ssl, the opposite of what the tests pick later (mail and none),
// so a kept change can be told from a reloaded value.
const char *const einstellungenJson =
    "{'werte':{'company_name':'Nordlicht Veranstaltungstechnik GmbH','mail_method':'smtp','smtp_secure':'ssl'},"
    "'schalter':{'netz':1},'nummern':{'number_quote':{'name':'Angebote'}}}";

// The settings page against the fake server; the answers to GET "/einstellungen" come in turn,
// the last one again and again.
struct EinstellungenUmgebung : SeitenTest
{
    // The queue is shared with the route's lambda, which holds its own pointer. The members of
    // this struct are destroyed before its base, so the route must not depend on the member being
    // alive.
    EinstellungenUmgebung() : antworten(std::make_shared<QList<Antwort>>())
    {
        server.route("GET", QStringLiteral("/api/v1/import"), Antwort::json(R"({"laeufe":[]})"));
        // Takes answers from the front while more than one is left. With two queued, request 1
        // gets the first, and requests 2, 3 and later get the second. With nothing queued, first()
        // would run on an empty list, so at least one answer is required.
        server.route("GET", kPfad, [a = antworten](const FakeServer::Anfrage &) {
            return a->size() > 1 ? a->takeFirst() : a->first();
        });
    }

    void antworte(const char *json) { antworten->append(Antwort::json(ausHochkomma(json))); }

    // Gives false when the login fails or the page does not appear, so callers wrap it in QVERIFY.
    // The default user is an admin; a test about missing rights passes its own user.
    bool oeffne(const QByteArray &nutzer = R"({"id":1,"role":"admin"})")
    {
        if (!sitzung.meldeAn(nutzer))
            return false;
        return zeige<EinstellungenInhalt>([this] { return new EinstellungenInhalt(nullptr, container); }) != nullptr;
    }

    // Counts by exact path, so requests for the import tab do not add to the number.
    int abrufe() const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == kPfad ? 1 : 0;
        return n;
    }
    // Looks the form up anew on each call and gives null while none is shown, which ladefehler()
    // relies on.
    EinstellungenFormular *formular() { return finde<EinstellungenFormular>(QStringLiteral("einstellungen"), fenster.get()); }
    QComboBox *box(const QString &schluessel) { return finde<QComboBox>(schluessel, fenster.get()); }

    std::shared_ptr<QList<Antwort>> antworten;
};

} // namespace

class EinstellungenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ohneRechtDieTafel()
    {
        EinstellungenUmgebung u;
        u.antworte(einstellungenJson);
        // This user has a right, but not one for the settings. A valid answer is queued all the
        // same, so the missing form cannot be blamed on the server.
        QVERIFY(u.oeffne(R"({"id":1,"role":"lager","rechte":["projects.view"]})"));
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));
        QCOMPARE(gezeigteTexte(u.fenster.get()).contains(QStringLiteral("Dafür fehlt euch die Berechtigung.")), true);
        QVERIFY(!finde(QStringLiteral("reiter-6"), u.fenster.get()));
        // Gives a late request time to arrive; without the wait the zero below could be checked
        // too early.
        QTest::qWait(50);
        QCOMPARE(u.abrufe(), 0);
        QVERIFY(u.server.anfragenNach(QStringLiteral("/api/v1/import")).isEmpty());
    }

    // One load; the own tabs in their order, then "Import" showing the import page; another
    // tab removes the import page and everything it held.
    void reiter()
    {
        EinstellungenUmgebung u;
        u.antworte(einstellungenJson);
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("reiter-6")));
        QCOMPARE(u.abrufe(), 1);
        QStringList titel;
        // Runs until no further tab is found, so the comparison below also proves that there is no
        // eighth tab after reiter-6.
        for (int i = 0; QWidget *reiter = finde(QStringLiteral("reiter-%1").arg(i), u.fenster.get()); ++i)
            titel.append(reiter->accessibleName());
        QCOMPARE(titel, (QStringList{QStringLiteral("Firma"), QStringLiteral("Preise und Nummern"),
                                     QStringLiteral("Angebote und Dokumente"), QStringLiteral("E-Mail"),
                                     QStringLiteral("Verfügbarkeit und Webseite"), QStringLiteral("Dateien"),
                                     QStringLiteral("Import")}));
        QCOMPARE(u.warteAuf<QLineEdit>(QStringLiteral("company_name"))->text(),
                 QStringLiteral("Nordlicht Veranstaltungstechnik GmbH"));
        QVERIFY(!finde(QStringLiteral("import-inhalt"), u.fenster.get()));
        speichereBild(u.fenster.get(), QStringLiteral("einstellungen-firma"));

        klicke(finde(QStringLiteral("reiter-6"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("import-keine-laeufe")));
        QCOMPARE(u.formular()->gezeigt(), 6);
        QVERIFY(!finde(QStringLiteral("company_name"), u.fenster.get()));
        // The typed text is a marker: if the import page were only hidden, "abc" would still be
        // there when the tab is opened again below.
        tippe(u.warteAuf<QLineEdit>(QStringLiteral("import-token")), QStringLiteral("abc"));
        QTest::qWait(100);
        speichereBild(u.fenster.get(), QStringLiteral("einstellungen-import"));

        klicke(finde(QStringLiteral("reiter-0"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("company_name")));
        // findChild() also returns hidden widgets, so the page must really be gone from the object
        // tree, not just out of sight.
        QVERIFY(!u.fenster->findChild<QWidget *>(QStringLiteral("import-inhalt")));
        klicke(finde(QStringLiteral("reiter-6"), u.fenster.get()));
        QCOMPARE(u.warteAuf<QLineEdit>(QStringLiteral("import-token"))->text(), QString());
        // Still one request after three tab changes: switching tabs works on the settings already
        // loaded.
        QCOMPARE(u.abrufe(), 1);
    }

    // A failed load shows its German text and "Erneut versuchen" instead of the form; the
    // button asks again, and the answer brings the form.
    void ladefehler()
    {
        EinstellungenUmgebung u;
        // The first load fails with a message from the server, which must appear word for word;
        // the second answer is for the retry.
        u.antworten->append(Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Datenbank weg.")}));
        u.antworte(einstellungenJson);
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("erneut-versuchen")));
        QCOMPARE(u.warteAuf<QLabel>(QStringLiteral("ladefehler"))->text(), QStringLiteral("Datenbank weg."));
        QVERIFY(!u.formular());
        // One request only, so the page does not retry by itself before the button is clicked.
        QCOMPARE(u.abrufe(), 1);
        speichereBild(u.fenster.get(), QStringLiteral("einstellungen-fehler"));

        klicke(finde(QStringLiteral("erneut-versuchen"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("reiter-6")));
        QCOMPARE(u.abrufe(), 2);
    }

    // The choices on "E-Mail" start from the stored values; a stored value that no option has
    // is shown as such and kept.
    void auswahl_data()
    {
        // Each row gives the stored values, then the visible text of both boxes, and last the
        // value the form holds for the encryption.
        QTest::addColumn<QByteArray>("werte");
        QTest::addColumn<QString>("versandweg");
        QTest::addColumn<QString>("verschluesselung");
        QTest::addColumn<QString>("verschluesselungWert");
        QTest::newRow("smtp und ssl") << QByteArray("{'mail_method':'smtp','smtp_secure':'ssl'}")
                                      << QStringLiteral("SMTP – empfohlen") << QStringLiteral("SSL (Port 465)")
                                      << QStringLiteral("ssl");
        // A missing value and an empty one, in the next row, must look the same: mail() and no
        // encryption, the latter held as an empty string.
        QTest::newRow("nichts gespeichert") << QByteArray("{}") << QStringLiteral("PHP mail() – einfach")
                                            << QStringLiteral("keine") << QString();
        QTest::newRow("leer") << QByteArray("{'mail_method':'','smtp_secure':''}")
                              << QStringLiteral("PHP mail() – einfach") << QStringLiteral("keine") << QString();
        // No option has starttls, so the box shows the stored value in brackets while the form
        // keeps the plain starttls.
        QTest::newRow("starttls") << QByteArray("{'mail_method':'mail','smtp_secure':'starttls'}")
                                  << QStringLiteral("PHP mail() – einfach")
                                  << QStringLiteral("(gespeicherter Wert: starttls)") << QStringLiteral("starttls");
    }
    void auswahl()
    {
        QFETCH(QByteArray, werte);
        QFETCH(QString, versandweg);
        QFETCH(QString, verschluesselung);
        QFETCH(QString, verschluesselungWert);
        EinstellungenUmgebung u;
        // Kept in a named variable so that the pointer from constData() stays valid during the
        // call below.
        const QByteArray json = "{'werte':" + werte + "}";
        u.antworte(json.constData());
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("reiter-3")));
        klicke(finde(QStringLiteral("reiter-3"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("einstellungen-versandweg")));
        QCOMPARE(u.box(QStringLiteral("einstellungen-versandweg"))->currentText(), versandweg);
        QCOMPARE(u.box(QStringLiteral("einstellungen-verschluesselung"))->currentText(), verschluesselung);
        QCOMPARE(u.formular()->verschluesselung(), verschluesselungWert);
        // Compares just the last two entries, so an extra entry in front of the regular options
        // would not fail the check.
        QCOMPARE(eintraege(u.box(QStringLiteral("einstellungen-versandweg"))).mid(eintraege(u.box(QStringLiteral("einstellungen-versandweg"))).size() - 2),
                 (QStringList{QStringLiteral("PHP mail() – einfach"), QStringLiteral("SMTP – empfohlen")}));
        // The picture is taken for this one row, since the bracketed entry appears nowhere else.
        if (QTest::currentDataTag() == QLatin1String("starttls"))
            speichereBild(u.fenster.get(), QStringLiteral("einstellungen-email-gespeicherter-wert"));
    }

    // A choice takes its new value at once; the E-Mail tab keeps it when another tab was shown
    // in between. Every control is a named Tab stop.
    void wahlUndTastatur()
    {
        EinstellungenUmgebung u;
        u.antworte(einstellungenJson);
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("reiter-3")));
        klicke(finde(QStringLiteral("reiter-3"), u.fenster.get()));
        QComboBox *weg = u.warteAuf<QComboBox>(QStringLiteral("einstellungen-versandweg"));
        QVERIFY(weg);
        QCOMPARE(weg->accessibleName(), QStringLiteral("Versandweg"));
        QCOMPARE(u.box(QStringLiteral("einstellungen-verschluesselung"))->accessibleName(), QStringLiteral("Verschlüsselung"));
        // Joining the list to one string makes a failing check print the controls that lack a
        // name.
        QCOMPARE(stummeStopps(u.fenster.get()).join(u';'), QString());
        QTest::qWait(100);
        speichereBild(u.fenster.get(), QStringLiteral("einstellungen-email"));

        waehle(weg, QStringLiteral("PHP mail() – einfach"));
        QCOMPARE(u.formular()->versandweg(), QStringLiteral("mail"));
        waehle(u.box(QStringLiteral("einstellungen-verschluesselung")), QStringLiteral("keine"));
        // The label "keine" stands for an empty value, not for the word itself.
        QCOMPARE(u.formular()->verschluesselung(), QString());

        klicke(finde(QStringLiteral("reiter-6"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("import-inhalt")));
        klicke(finde(QStringLiteral("reiter-3"), u.fenster.get()));
        // The box is looked up again, so the check does not depend on the earlier pointer
        // surviving the tab change.
        QCOMPARE(u.warteAuf<QComboBox>(QStringLiteral("einstellungen-versandweg"))->currentText(),
                 QStringLiteral("PHP mail() – einfach"));
        QCOMPARE(u.box(QStringLiteral("einstellungen-verschluesselung"))->currentText(), QStringLiteral("keine"));
    }

    // While the settings load anew the form stays as it is, with its tab and choices; the new
    // settings then give a fresh form on "Firma" with their own values.
    void neuGeladenFrischesFormular()
    {
        EinstellungenUmgebung u;
        u.antworte(einstellungenJson);
        // The delay of 400 ms opens a window in which the second load is under way but not
        // answered; the checks on the old form have to fit into it.
        u.antworten->append(Antwort::json(ausHochkomma(einstellungenJson)).verzoegert(400));
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("reiter-3")));
        klicke(finde(QStringLiteral("reiter-3"), u.fenster.get()));
        waehle(u.warteAuf<QComboBox>(QStringLiteral("einstellungen-verschluesselung")), QStringLiteral("keine"));
        // A QPointer turns null when its object is deleted, which makes the replacement of the
        // form observable.
        const QPointer<EinstellungenFormular> erstes = u.formular();

        u.container.invalidate(einstellungenProvider);
        // Waits for the request to reach the server first; otherwise the unchanged form would
        // prove nothing about loading.
        QVERIFY(warteBis([&] { return u.abrufe() == 2; }));
        QTest::qWait(50);
        // The same object, still on tab 3 and with the unsaved choice: loading must not rebuild
        // the form.
        QCOMPARE(u.formular(), erstes.data());
        QCOMPARE(erstes->gezeigt(), 3);
        QCOMPARE(u.box(QStringLiteral("einstellungen-verschluesselung"))->currentText(), QStringLiteral("keine"));

        // The old form is destroyed once the delayed answer is in. Only after that does formular()
        // reliably give the new one.
        QVERIFY(warteBis([&] { return !erstes; }));
        EinstellungenFormular *neu = u.formular();
        QVERIFY(neu);
        QCOMPARE(neu->gezeigt(), 0);
        // The answer is the same as before, so ssl instead of the chosen "keine" shows that the
        // unsaved choice was dropped.
        QCOMPARE(neu->verschluesselung(), QStringLiteral("ssl"));
        QCOMPARE(neu->versandweg(), QStringLiteral("smtp"));
    }
};

QUORVEL_TEST(EinstellungenTest)

#include "test_einstellungen.moc"
