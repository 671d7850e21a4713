/*
 * Exercises the per-user sender setting at four levels: parsing its JSON, loading and saving it
 * through the repository, editing it in a dialog, and choosing the reply-to in a small send form.
 * Above the parsing level a fake server plays the backend: a test sets a route, starts the request
 * and then waits for the result. Setting the same route again changes the answer to later
 * requests. The dialog and the reply-to field read absenderProvider from one container, so a saved
 * or invalidated setting can reach both.
 */
#include "authtest.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "features/auth/data/absenderrepository.h"
#include "features/auth/presentation/absender_dialog.h"
#include "features/auth/presentation/absender_providers.h"
#include "features/auth/presentation/antwort_an.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

// Loading uses GET and saving POST on this one path, and the fake server keeps a route for each,
// so a test can change one answer without touching the other.
const QString kAbsenderPfad = QStringLiteral("/api/v1/auth/absender");

// A complete answer in which no value can be mistaken for another: the reply address differs from
// the login address, and "ich" differs from "firma", which the parser falls back to. A dropped
// field would therefore show up.
const QByteArray kAbsender = R"({"anmelde_adresse":"anna@firma.example","antwort_adresse":"anna@x.de","wirksam":"anna@x.de","vorgabe":"ich","firma_adresse":"info@firma.example"})";

JsonWert absenderJson(const char *text)
{
    // Reads up to the terminating NUL. QByteArray::constData() provides one, which is why the rows
    // below can pass kAbsender.constData().
    return JsonWert::ausJson(QByteArray(text));
}

// The sender dialog over a window of the session; the clock stands still, so that a failed
// load is not retried behind the test's back.
struct AbsenderUmgebung : FensterUmgebung
{
    // Stores the dialog as the search root for text(), adresse() and vorgabe(), so it has to run
    // before them. Tests check the returned pointer with QVERIFY to stop early when no dialog came
    // up.
    QDialog *oeffneAbsender()
    {
        dialog = oeffne(absender::zeigeAbsenderDialog(&fenster), QStringLiteral("absender-dialog"));
        return dialog;
    }

    // Returns a marker instead of failing when the label does not exist, so warteBis can poll it
    // while the dialog is still loading, and a failed comparison prints something readable.
    QString text(const QString &schluessel)
    {
        auto *label = finde<QLabel>(schluessel, dialog);
        return label ? label->text() : QStringLiteral("<nicht sichtbar>");
    }

    // Null until the setting has loaded, and still null after a failed load. Tests wait for a
    // non-null result as the sign that the form is there. The lookup runs anew on each call.
    QLineEdit *adresse() { return finde<QLineEdit>(QStringLiteral("absender-adresse"), dialog); }
    QComboBox *vorgabe() { return finde<QComboBox>(QStringLiteral("absender-vorgabe"), dialog); }

    FakeUhr uhr;
    QDialog *dialog = nullptr;
};

// A send dialog in small: the reply-to field with its holder, as the send dialogs embed it.
struct Versandprobe
{
    // The tests declare the environment before the probe, so the probe and its widgets are
    // destroyed while the container still exists. Keep that order in new tests.
    explicit Versandprobe(ProviderContainer &container, bool aenderbar = true)
    {
        seite.resize(480, 200);
        auto *spalte = new QVBoxLayout(&seite);
        wahl = new AntwortAnWahl(&seite);
        // The field starts without a parent and gets one from addWidget below, because the layout
        // already belongs to seite. From then on seite deletes it, as it does wahl.
        feld = new AntwortAnFeld(wahl, aenderbar, nullptr, container);
        spalte->addWidget(feld);
        spalte->addStretch(1);
        // isVisible() is false for a child of a hidden window, so without show() a check that the
        // field is hidden would pass whatever the field did.
        seite.show();
        (void)QTest::qWaitForWindowExposed(&seite);
    }

    QComboBox *box() { return finde<QComboBox>(QStringLiteral("antwort-an"), &seite); }
    QByteArray koerper() const
    {
        JsonObjekt koerper{{QStringLiteral("an"), QStringLiteral("kunde@example.com")}};
        wahl->schreibeIn(koerper);
        return JsonWert(koerper).alsJson();
    }

    QWidget seite;
    AntwortAnWahl *wahl;
    AntwortAnFeld *feld;
};

} // namespace

class AbsenderInfoTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The vorgabe rows pin an exact, case-sensitive match: "ich" is kept, while a missing, empty
    // or unknown value and even "ICH" become "firma". For wirksam, missing, empty and null all end
    // as an empty optional, written here as "<keine>".
    void liest_data()
    {
        QTest::addColumn<JsonWert>("json");
        QTest::addColumn<QString>("vorgabe");
        QTest::addColumn<QString>("wirksam");
        QTest::newRow("alles") << absenderJson(kAbsender.constData()) << "ich" << "anna@x.de";
        QTest::newRow("vorgabe fehlt") << absenderJson(R"({"wirksam":"a@b.de"})") << "firma" << "a@b.de";
        QTest::newRow("vorgabe leer") << absenderJson(R"({"vorgabe":""})") << "firma" << "<keine>";
        QTest::newRow("vorgabe mich") << absenderJson(R"({"vorgabe":"mich"})") << "firma" << "<keine>";
        QTest::newRow("vorgabe ICH") << absenderJson(R"({"vorgabe":"ICH"})") << "firma" << "<keine>";
        QTest::newRow("wirksam leer") << absenderJson(R"({"wirksam":"","vorgabe":"ich"})") << "ich" << "<keine>";
        QTest::newRow("wirksam null") << absenderJson(R"({"wirksam":null})") << "firma" << "<keine>";
    }

    void liest()
    {
        QFETCH(JsonWert, json);
        QFETCH(QString, vorgabe);
        QFETCH(QString, wirksam);
        const AbsenderInfo info = AbsenderInfo::fromJson(json);
        QCOMPARE(info.vorgabe, vorgabe);
        QCOMPARE(info.wirksam.value_or(QStringLiteral("<keine>")), wirksam);
    }

    void liestDieAdressen()
    {
        const AbsenderInfo info = AbsenderInfo::fromJson(absenderJson(kAbsender.constData()));
        QCOMPARE(info.anmeldeAdresse, QStringLiteral("anna@firma.example"));
        QCOMPARE(info.antwortAdresse, QStringLiteral("anna@x.de"));
        QCOMPARE(info.firmaAdresse, QStringLiteral("info@firma.example"));
        // A default-made JsonWert must give the same result as a default-made AbsenderInfo, and
        // must not throw.
        QCOMPARE(AbsenderInfo::fromJson(JsonWert()), AbsenderInfo{});
    }
};

class AbsenderRepositoryTest : public QObject
{
    Q_OBJECT

    static std::shared_ptr<AbsenderRepository> repository(AuthUmgebung &u)
    {
        return u.container.read(absenderRepositoryProvider);
    }

private Q_SLOTS:
    // Keeps two outcomes apart: a 404 yields an empty optional, while a 500 throws ApiException.
    // The dialog relies on the difference to choose between its two messages.
    void ladenOhneResourceGibtNichts()
    {
        AuthUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(!warteAuf(repository(u)->laden()));
        u.server.route("GET", kAbsenderPfad, Antwort::fehler(500, QStringLiteral("kaputt")));
        QCOMPARE(fehlerVon<ApiException>(repository(u)->laden()).statusCode(), 500);
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        QCOMPARE(warteAuf(repository(u)->laden())->wirksam, QStringLiteral("anna@x.de"));
        QCOMPARE(u.server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));
    }

    void speichernSchicktDieAdresseGekuerzt_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("vorgabe");
        QTest::addColumn<QByteArray>("koerper");
        // The blanks around the address are cut before sending. In the next row the empty address
        // is sent as an empty string and not left out of the body.
        QTest::newRow("mit Leerzeichen") << " anna@x.de " << "ich" << QByteArray(R"({"antwort_adresse":"anna@x.de","vorgabe":"ich"})");
        QTest::newRow("leer") << "" << "firma" << QByteArray(R"({"antwort_adresse":"","vorgabe":"firma"})");
    }

    void speichernSchicktDieAdresseGekuerzt()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, vorgabe);
        QFETCH(QByteArray, koerper);
        AuthUmgebung u;
        u.server.route("POST", kAbsenderPfad, Antwort::json(kAbsender));
        const AbsenderInfo info = warteAuf(repository(u)->speichern(adresse, vorgabe));
        QCOMPARE(info.antwortAdresse, QStringLiteral("anna@x.de"));
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.body, koerper);
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));
    }
};

class AbsenderDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigtDieEinstellung()
    {
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        QVERIFY(u.oeffneAbsender());
        QVERIFY(warteBis([&] { return u.adresse() != nullptr; }));
        QCOMPARE(u.text(QStringLiteral("absender-einleitung")),
                 QStringLiteral("Mails gehen immer über den Mailserver der Firma (info@firma.example). Mit «mich» steht "
                                "euer Name vor dem Absender und Antworten kommen direkt bei euch an."));
        QCOMPARE(u.adresse()->text(), QStringLiteral("anna@x.de"));
        // The placeholder shows the login address, which applies when the field is left empty, as
        // the hint checked next says.
        QCOMPARE(u.adresse()->placeholderText(), QStringLiteral("anna@firma.example"));
        QVERIFY(texteIn(u.dialog).contains(QStringLiteral("Leer = Anmelde-Adresse anna@firma.example")));
        QCOMPARE(u.vorgabe()->currentText(), QStringLiteral("mich"));
        // The order matters to other tests: index 0 is the firm and index 1 is "mich", the label
        // shown for the stored value "ich".
        QCOMPARE(eintraege(u.vorgabe()), (QStringList{QStringLiteral("die Firma"), QStringLiteral("mich")}));
        QVERIFY(finde(QStringLiteral("absender-speichern"), u.dialog));
        speichereBild(u.dialog, QStringLiteral("absender-dialog"));
    }

    void ohneFirmenadresseKeineKlammer()
    {
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(R"({"anmelde_adresse":"a@b.de"})"));
        QVERIFY(u.oeffneAbsender());
        QVERIFY(warteBis([&] { return u.adresse() != nullptr; }));
        // Without firma_adresse the whole bracket goes, not just its content. The answer also
        // lacks vorgabe, so the box falls back to the firm.
        QVERIFY(u.text(QStringLiteral("absender-einleitung")).startsWith(QStringLiteral("Mails gehen immer über den Mailserver der Firma. Mit")));
        QCOMPARE(u.vorgabe()->currentText(), QStringLiteral("die Firma"));
    }

    void ohneEinstellung_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("404") << 404 << "Dieser Server kennt «Antworten an» noch nicht.";
        QTest::newRow("500") << 500 << "Die Einstellung konnte nicht geladen werden.";
    }

    void ohneEinstellung()
    {
        QFETCH(int, status);
        QFETCH(QString, meldung);
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::fehler(status, QStringLiteral("x")));
        QVERIFY(u.oeffneAbsender());
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("absender-meldung")) == meldung; }));
        // With no setting loaded there is neither a form nor a save button, so nothing can be
        // stored over values the user has not seen. Cancelling still works.
        QVERIFY(!finde(QStringLiteral("absender-speichern"), u.dialog));
        QVERIFY(!u.adresse());
        klicke(finde(QStringLiteral("absender-abbrechen"), u.dialog));
        QVERIFY(u.geschlossen());
    }

    // The first load fills the fields; a later one refreshes only the text around them, so a
    // reload cannot wipe out what the user is typing.
    void fuelltDieFelderNurEinmal()
    {
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        QVERIFY(u.oeffneAbsender());
        QVERIFY(warteBis([&] { return u.adresse() != nullptr; }));
        // The loaded address is already in the field, so it is cleared before the new one is
        // typed.
        u.adresse()->clear();
        tippe(u.adresse(), QStringLiteral("neu@x.de"));
        u.server.route("GET", kAbsenderPfad,
                       Antwort::json(R"({"anmelde_adresse":"anna@firma.example","antwort_adresse":"anders@x.de","vorgabe":"firma","firma_adresse":"post@firma.example"})"));
        u.container.invalidate(absenderProvider);
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("absender-einleitung")).contains(u"post@firma.example"); }));
        QCOMPARE(u.adresse()->text(), QStringLiteral("neu@x.de"));
        QCOMPARE(u.vorgabe()->currentText(), QStringLiteral("mich"));
    }

    void abgelehntesSpeichernBehaeltDieEingabe()
    {
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        QVERIFY(u.oeffneAbsender());
        QVERIFY(warteBis([&] { return u.adresse() != nullptr; }));
        u.adresse()->clear();
        tippe(u.adresse(), QStringLiteral("kein-at"));
        u.server.route("POST", kAbsenderPfad,
                       Antwort::fehler(422, QStringLiteral("validation"),
                                       {QStringLiteral("Die Adresse ist ungültig."), QStringLiteral("Bitte prüfen.")}));
        klicke(finde(QStringLiteral("absender-speichern"), u.dialog));
        // Both messages of the 422 appear, joined by a space. The save button then becomes usable
        // again, so the user can correct the input and retry in the same dialog.
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("absender-fehler")) == u"Die Adresse ist ungültig. Bitte prüfen."; }));
        QVERIFY(warteBis([&] { return finde<QAbstractButton>(QStringLiteral("absender-speichern"), u.dialog)->isEnabled(); }));
        QCOMPARE(u.adresse()->text(), QStringLiteral("kein-at"));
        QVERIFY(u.dialog->isVisible());
    }

    void speichernZeigtUeberallDieNeueAdresse()
    {
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        Versandprobe probe(u.container);
        QVERIFY(warteBis([&] { return probe.box() != nullptr; }));
        QVERIFY(u.oeffneAbsender());
        QVERIFY(warteBis([&] { return u.adresse() != nullptr; }));
        u.adresse()->clear();
        tippe(u.adresse(), QStringLiteral(" anna.neu@x.de "));
        u.vorgabe()->setCurrentIndex(0);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
        // emits it by hand.
        Q_EMIT u.vorgabe()->activated(0);
        const QByteArray neu = R"({"anmelde_adresse":"anna@firma.example","antwort_adresse":"anna.neu@x.de","wirksam":"anna.neu@x.de","vorgabe":"firma"})";
        // The delay keeps the save running long enough to see both buttons disabled. The GET route
        // changes before the click, so that the reload after saving already finds the new address.
        u.server.route("POST", kAbsenderPfad, Antwort::json(neu).verzoegert(150));
        u.server.route("GET", kAbsenderPfad, Antwort::json(neu));
        klicke(finde(QStringLiteral("absender-speichern"), u.dialog));
        QVERIFY(warteBis([&] { return !finde<QAbstractButton>(QStringLiteral("absender-speichern"), u.dialog)->isEnabled(); }));
        QVERIFY(!finde<QAbstractButton>(QStringLiteral("absender-abbrechen"), u.dialog)->isEnabled());
        QVERIFY(u.geschlossen());
        // Request 0 is the one load that the send form and the dialog share, so the POST is
        // request 1. A second load on opening the dialog would shift the index and fail here.
        QCOMPARE(u.server.anfragen().at(1).body, QByteArray(R"({"antwort_adresse":"anna.neu@x.de","vorgabe":"firma"})"));
        QVERIFY(warteBis([&] { return eintraege(probe.box()).contains(QStringLiteral("mich (anna.neu@x.de)")); }));
    }

    void einKlickDanebenSchliesst()
    {
        AbsenderUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        QVERIFY(u.oeffneAbsender());
        // Presses the dimmed layer five pixels from its corner, beside the dialog. The test does
        // not wait for the form, so closing must not depend on a finished load.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), &u.fenster), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(u.geschlossen());
    }
};

class AntwortAnFeldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first row does have a login address, but the field does not fall back to it: only a
    // non-empty wirksam makes the choice appear.
    void ohneWirksameAdresseNichts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("ohne wirksam") << 200 << QByteArray(R"({"anmelde_adresse":"a@b.de","vorgabe":"ich"})");
        QTest::newRow("wirksam leer") << 200 << QByteArray(R"({"wirksam":"","vorgabe":"ich"})");
        QTest::newRow("älterer Server") << 404 << QByteArray(R"({"error":"not_found"})");
        QTest::newRow("Fehler") << 500 << QByteArray(R"({"error":"kaputt"})");
    }

    void ohneWirksameAdresseNichts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        FakeUhr uhr;
        AuthUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(antwort, status));
        Versandprobe probe(u.container);
        u.server.warteAufAnfragen(1);
        u.zugang.nachziehen(u.server);
        // The box is also missing while the setting loads, so the checks below prove something
        // only once loading has ended.
        QVERIFY(warteBis([&] { return !u.container.read(absenderProvider).isLoading(); }));
        QVERIFY(!probe.box());
        QVERIFY(!probe.feld->isVisible());
        QVERIFY(!probe.wahl->wert());
        QCOMPARE(probe.koerper(), QByteArray(R"({"an":"kunde@example.com"})"));
    }

    void erscheintMitDerVorgabeUndBehaeltDieWahl()
    {
        FakeUhr uhr;
        AuthUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender).verzoegert(200));
        Versandprobe probe(u.container);
        QVERIFY(!probe.box()); // while the setting loads
        QVERIFY(warteBis([&] { return probe.box() != nullptr; }));
        QCOMPARE(probe.wahl->wert(), QStringLiteral("ich"));
        QCOMPARE(eintraege(probe.box()),
                 (QStringList{QStringLiteral("die Firma (Absender des Briefkopfs)"), QStringLiteral("mich (anna@x.de)")}));
        QCOMPARE(probe.box()->currentText(), QStringLiteral("mich (anna@x.de)"));
        QCOMPARE(probe.koerper(), QByteArray(R"({"an":"kunde@example.com","antwort_an":"ich"})"));

        // The user's choice, and it stays when the setting is read anew.
        probe.box()->setCurrentIndex(0);
        Q_EMIT probe.box()->activated(0);
        QCOMPARE(probe.wahl->wert(), QStringLiteral("firma"));
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        u.container.invalidate(absenderProvider);
        // Counts the first load and the one after invalidate. The second answer still says "ich",
        // so "firma" below can only be the user's own choice.
        u.server.warteAufAnfragen(2);
        QVERIFY(warteBis([&] { return !u.container.read(absenderProvider).isLoading(); }));
        QCOMPARE(probe.wahl->wert(), QStringLiteral("firma"));
        QCOMPARE(probe.box()->currentText(), QStringLiteral("die Firma (Absender des Briefkopfs)"));
        QCOMPARE(probe.koerper(), QByteArray(R"({"an":"kunde@example.com","antwort_an":"firma"})"));
    }

    void gesperrtWennNichtAenderbar()
    {
        FakeUhr uhr;
        AuthUmgebung u;
        u.server.route("GET", kAbsenderPfad, Antwort::json(kAbsender));
        Versandprobe probe(u.container, false);
        QVERIFY(warteBis([&] { return probe.box() != nullptr; }));
        QVERIFY(!probe.box()->isEnabled());
        // Takes effect at once, without a new load or a turn of the event loop. A locked field
        // still shows its box, only disabled.
        probe.feld->setzeAenderbar(true);
        QVERIFY(probe.box()->isEnabled());
    }
};

// The test classes carry Q_OBJECT inside a .cpp file, so the moc output has to be included here,
// after their definitions.
QUORVEL_TEST(AbsenderInfoTest)
QUORVEL_TEST(AbsenderRepositoryTest)
QUORVEL_TEST(AbsenderDialogTest)
QUORVEL_TEST(AntwortAnFeldTest)
#include "test_absender.moc"
