/*
 * Tests the user administration against a fake server: first the list with its badges, roles and
 * the button to deactivate, then the form for new and existing users. Every test builds its own
 * environment, which comes with working default answers; a test replaces a single route where it
 * needs a failure or other data. Pages are shown after sign-in and loaded asynchronously, so the
 * tests wait for a widget, a message or a request before they compare. Results are read from the
 * shown texts, the navigation target and the bodies the server received.
 */
#include "core/api/einmalig.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/knopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilentext.h"
#include "features/verwaltung/presentation/benutzer_formular.h"
#include "features/verwaltung/presentation/benutzer_inhalt.h"
#include "features/verwaltung/presentation/verwaltung_providers.h"
#include "support/testmain.h"
#include "verwaltungtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Katrin is the signed-in user, Tom is deactivated, Lea is an intern, a role the server does
// not name.
const char *const benutzerListeJson =
    "{'benutzer':[{'id':1,'name':'Katrin Lehmann','email':'katrin@nordlicht.example','role':'admin','is_active':1,"
    "'last_login_at':'2024-05-03 08:05:00'},"
    "{'id':3,'name':'Tom Weber','email':'tom@nordlicht.example','role':'lager','is_active':0},"
    "{'id':4,'name':'Lea Sommer','email':'lea@nordlicht.example','role':'praktikum','is_active':1}],'ich':1}";

// The form has its own answer, separate from the list: here Tom is active although the list shows
// him deactivated. The stored 'ich' is what the form displays as "den Mitarbeiter".
const char *const tomFormJson =
    "{'rollen':{'admin':'Administrator','lager':'Lager'},'benutzer':{'id':3,'name':'Tom Weber','email':'tom@nordlicht.example',"
    "'role':'lager','phone':'0170 1','is_active':1,'mail_reply':'t@nordlicht.example','mail_antwort':'ich'}}";

// Two ways to set a route are in use: route() takes the short path and JSON with single quotes,
// server.route() the full path with /api/v1 and a finished answer. Either one replaces a default
// set in the constructor.
struct BenutzerUmgebung : VerwaltungUmgebung
{
    BenutzerUmgebung()
    {
        route("GET", "/benutzer", benutzerListeJson);
        route("GET", "/benutzer/neu", "{'vorschlag':'Tulpe-42'}");
        route("GET", "/benutzer/3", tomFormJson);
        route("POST", "/benutzer", "{'benutzer':{'id':9,'name':'Neu'}}");
        route("POST", "/benutzer/3/bearbeiten", "{'benutzer':{'id':3,'name':'Tom Weber'}}");
        route("POST", "/benutzer/4/loeschen", "{}");
    }

    // Signs in before the page is built, because the rights decide what it shows. True does not
    // mean that the rows are there; zeile() waits for those.
    bool zeigeListe(const QByteArray &nutzer = verwalter)
    {
        if (!sitzung.meldeAn(nutzer))
            return false;
        nav().geheZu(Bereich::benutzer);
        return zeige<BenutzerInhalt>([this] { return new BenutzerInhalt(nullptr, container); }) != nullptr;
    }

    // Without an id this opens the form for a new user. The result is the form itself; its block
    // with the reply settings, benutzer-antwort, appears on its own, so tests that need it wait
    // for it separately.
    BenutzerFormular *oeffne(std::optional<qint64> id = std::nullopt)
    {
        if (!sitzung.meldeAn(verwalter))
            return nullptr;
        nav().zeigeBenutzerFormular(id);
        zeige<BenutzerFormularScreen>([this, id] { return new BenutzerFormularScreen(id, nullptr, container); }, {900, 900});
        return warteAuf<BenutzerFormular>(id ? QStringLiteral("benutzer-%1").arg(*id) : QStringLiteral("benutzer-neu"));
    }

    // Waits for the row, so it also serves as the wait for the first load. Null means the row
    // never came.
    TabellenZeile *zeile(qint64 id) { return warteAuf<TabellenZeile>(QStringLiteral("benutzer-zeile-%1").arg(id)); }
    // Looks the buttons up anew on each call, as a reload may replace them; keep no result across
    // one.
    QList<Knopf *> stilllegen() { return fenster->findChildren<Knopf *>(QStringLiteral("benutzer-stilllegen")); }
    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
};

} // namespace

class BenutzerListeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the complete list in one go: texts, badges, colours, the role overview and the two
    // ways into the form.
    void zeigtBenutzerMarkenUndRollen()
    {
        BenutzerUmgebung u;
        QVERIFY(u.zeigeListe());
        TabellenZeile *katrin = u.zeile(1);
        QVERIFY(katrin);
        // "Ich" comes from the 'ich' id in the answer, and the login time is turned into the
        // German form without seconds. There is no "Stilllegen" here, since users cannot
        // deactivate themselves.
        QCOMPARE(gezeigteTexte(katrin),
                 QStringList({"Katrin Lehmann", "Ich", "katrin@nordlicht.example", "Administrator", "03.05.2024 08:05",
                              "Bearbeiten"}));
        TabellenZeile *tom = u.zeile(3);
        QVERIFY(tom->gedimmt());
        // Tom is deactivated already, so his row offers just "Bearbeiten". A missing last login
        // reads "nie".
        QCOMPARE(gezeigteTexte(tom), QStringList({"Tom Weber", "stillgelegt", "tom@nordlicht.example", "Lager", "nie",
                                                   "Bearbeiten"}));
        // A role the server's table lacks shows its code; only Lea can be deactivated.
        QCOMPARE(gezeigteTexte(u.zeile(4)).mid(2, 2), QStringList({"praktikum", "nie"}));
        QCOMPARE(u.stilllegen().size(), 1);
        // "Ich" and the administrator's role in the primary container, the other badges plain.
        const auto grund = [&u](qint64 id, const char *schluessel) {
            // Searches inside the row and not the window, because every row has a badge with the
            // same name.
            return finde<ListenMarke>(QString::fromLatin1(schluessel), u.zeile(id))->fuellung();
        };
        QCOMPARE(grund(1, "benutzer-ich"), farbe::c(farbe::primaerContainer));
        QCOMPARE(grund(1, "benutzer-rolle"), farbe::c(farbe::primaerContainer));
        QCOMPARE(grund(3, "benutzer-rolle"), farbe::c(farbe::flaecheHoch));
        QCOMPARE(grund(3, "benutzer-stillgelegt"), farbe::c(farbe::flaecheHoch));
        QCOMPARE(grund(4, "benutzer-rolle"), farbe::c(farbe::flaecheHoch));
        // Without roles from the server: the five built-in ones with their descriptions.
        const QStringList rollen = gezeigteTexte(finde(QStringLiteral("benutzer-rollen"), u.fenster.get()));
        // Titles and descriptions alternate in this flat list, so role n starts at index 2 * n:
        // index 0 is the administrator, index 8 the fifth role.
        QCOMPARE(rollen.mid(0, 2), QStringList({"Administrator",
                                                "Alles, zusätzlich Benutzer, Einstellungen, Protokoll und Löschrechte."}));
        QCOMPARE(rollen.mid(8, 2), QStringList({"Nur Lesen", "Alles ansehen, nichts ändern."}));
        speichereBild(u.fenster.get(), QStringLiteral("benutzer-liste"));

        // A deactivated user can still be edited. The first target carries his id, the second, for
        // a new user, carries none.
        klicke(finde(QStringLiteral("benutzer-bearbeiten"), tom));
        QCOMPARE(u.ziel(), zielText(BenutzerFormZiel{3}));
        klicke(finde(QStringLiteral("benutzer-anlegen"), u.fenster.get()));
        QCOMPARE(u.ziel(), zielText(BenutzerFormZiel{}));
    }

    // The second entry is a string where an object belongs. The page must then report the whole
    // list as failed and offer another attempt, not show the readable part.
    void kaputteListe()
    {
        BenutzerUmgebung u;
        u.route("GET", "/benutzer", "{'benutzer':[{'id':1},'Tom']}");
        QVERIFY(u.zeigeListe());
        QVERIFY(warteBis([&] { return texteIn(u.fenster.get()).contains(QStringLiteral("Die Benutzer konnten nicht geladen werden.")); }));
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Erneut versuchen")));
    }

    // The page itself notices the missing right: it explains this, names the role, and must not
    // send a request at all.
    void ohneRecht()
    {
        BenutzerUmgebung u;
        QVERIFY(u.zeigeListe(disponent));
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));
        QCOMPARE(texteIn(finde(QStringLiteral("recht-fehlt"), u.fenster.get())),
                 QStringList({"Dafür fehlt euch die Berechtigung.", "Eure Rolle: Disposition", "Zur Übersicht"}));
        QCOMPARE(u.anfragenAn(QStringLiteral("/benutzer")), 0);
    }

    // Roles named by the server take the place of the built-in ones; the exact comparison would
    // reveal any left over. A role without a description keeps an empty label.
    void rollenOhneBeschreibung()
    {
        BenutzerUmgebung u;
        u.route("GET", "/benutzer",
                "{'benutzer':[{'id':1,'name':'Katrin','role':'admin','is_active':1}],'ich':1,"
                "'rollen':{'admin':'Chefin','praktikum':'Praktikum'},'rollen_text':{'admin':'Darf alles.'}}");
        QVERIFY(u.zeigeListe());
        QVERIFY(u.zeile(1));
        QCOMPARE(gezeigteTexte(finde(QStringLiteral("benutzer-rollen"), u.fenster.get())),
                 QStringList({"Chefin", "Darf alles.", "Praktikum", ""}));
        QCOMPARE(finde<QLabel>(QStringLiteral("rolle-text-praktikum"), u.fenster.get())->text(), "");
        // The empty text gives no clue how it would be drawn, so the format is checked directly:
        // text from the server must not be read as markup.
        QCOMPARE(finde<QLabel>(QStringLiteral("rolle-text-praktikum"), u.fenster.get())->textFormat(), Qt::PlainText);
    }

    // After a first successful load, a failed reload must leave the table standing and must not
    // put the error in its place.
    void fehlgeschlagenesNeuladenBehaeltTabelle()
    {
        BenutzerUmgebung u;
        QVERIFY(u.zeigeListe());
        QVERIFY(u.zeile(3));
        u.server.route("GET", "/api/v1/benutzer", Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Datenbank weg.")}));
        u.container.invalidate(benutzerListeProvider);
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/benutzer")) == 2; }));
        // Something that should not appear cannot be waited for. The pause gives the failed answer
        // time to reach the page before the checks.
        QTest::qWait(100);
        QVERIFY(u.zeile(3)->isVisible());
        QVERIFY(!texteIn(u.fenster.get()).contains(QStringLiteral("Datenbank weg.")));
    }

    // A row has to be usable by keyboard alone: Return on the focused row does what its edit
    // button does.
    void returnOeffnetZeile()
    {
        BenutzerUmgebung u;
        QVERIFY(u.zeigeListe());
        TabellenZeile *lea = u.zeile(4);
        QVERIFY(lea);
        lea->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lea, Qt::Key_Return);
        QCOMPARE(u.ziel(), zielText(BenutzerFormZiel{4}));
        QCOMPARE(lea->accessibleName(), "Lea Sommer");
        // The button's name for screen readers includes the user, as the word alone would be the
        // same in every row.
        QCOMPARE(finde<Knopf>(QStringLiteral("benutzer-stilllegen"), lea)->accessibleName(), "Stilllegen: Lea Sommer");
    }

    void stilllegen_data()
    {
        QTest::addColumn<bool>("gelingt");
        QTest::newRow("gelingt") << true;
        QTest::newRow("scheitert") << false;
    }
    // Runs the dialog twice, first refused and then accepted, and follows the request through to
    // the message. Both data rows share this path and differ in the answer and the message.
    void stilllegen()
    {
        QFETCH(bool, gelingt);
        BenutzerUmgebung u;
        const auto antwort = gelingt ? Antwort::json("{}") : Antwort::fehler(500, QStringLiteral("server_error"), {QStringLiteral("Lea hat offene Aufgaben.")});
        // The delay of 300 ms leaves a gap between request and answer in which the locked buttons
        // can be seen.
        u.server.route("POST", "/api/v1/benutzer/4/loeschen", antwort.verzoegert(300));
        QVERIFY(u.zeigeListe());
        QVERIFY(u.zeile(4));
        klicke(u.stilllegen().at(0));
        // The result joins the title and the text of the dialog with a bar. The short pause that
        // follows would let a request slip out if refusing did not prevent it.
        QCOMPARE(u.beantworte(false), "Benutzer stilllegen|Benutzer stilllegen? Er kann sich dann nicht mehr anmelden.");
        QTest::qWait(50);
        QCOMPARE(u.anfragenAn(QStringLiteral("/benutzer/4/loeschen")), 0);

        klicke(u.stilllegen().at(0));
        u.beantworte(true);
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/benutzer/4/loeschen")) == 1; }));
        // While the request runs, no further user can be deactivated, but editing stays possible.
        for (Knopf *k : u.stilllegen())
            QVERIFY(!k->isEnabled());
        QVERIFY(u.zeile(4)->findChild<Knopf *>(QStringLiteral("benutzer-bearbeiten"))->isEnabled());
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/benutzer")) == 2; })); // reloaded either way
        QVERIFY(warteBis([&] { return !u.meldung().isEmpty(); }));
        QCOMPARE(u.meldung(), gelingt ? "Benutzer stillgelegt." : "Lea hat offene Aufgaben.");
        // The rebuilt list may be without buttons for a moment, hence the check for empty before
        // at(0). The list route still calls Lea active, so her button returns in both cases.
        QVERIFY(warteBis([&] { return !u.stilllegen().isEmpty() && u.stilllegen().at(0)->isEnabled(); }));
    }
};

// Covers loading, saving, failing and leaving the form. oeffne() signs in as the administrator and
// waits for the form, so tests with another user or without a form to wait for build the screen
// themselves.
class BenutzerFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neuerBenutzerAnlegen_data()
    {
        QTest::addColumn<bool>("aktiv");
        QTest::newRow("aktiv") << true;
        QTest::newRow("nicht aktiv") << false;
    }
    // Starts with the defaults of an empty form, then fills in two fields and compares the
    // complete body that was sent.
    void neuerBenutzerAnlegen()
    {
        QFETCH(bool, aktiv);
        BenutzerUmgebung u;
        QVERIFY(u.oeffne());
        QVERIFY(u.warteAuf(QStringLiteral("benutzer-antwort")));
        QCOMPARE(finde<QComboBox>(QStringLiteral("role"), u.fenster.get())->currentText(), "Disposition");
        QCOMPARE(finde<QComboBox>(QStringLiteral("mail_antwort"), u.fenster.get())->currentText(), "die Firma");
        // The start password is the 'vorschlag' from the server and is shown, since somebody has
        // to pass it on.
        QCOMPARE(u.text(QStringLiteral("password")), "Tulpe-42");
        QVERIFY(finde<QCheckBox>(QStringLiteral("is_active"), u.fenster.get())->isChecked());
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Startpasswort *")));
        QCOMPARE(QApplication::focusWidget(), finde(QStringLiteral("name"), u.fenster.get()));
        if (aktiv)
            speichereBild(u.fenster.get(), QStringLiteral("benutzer-formular-neu"));

        // The blanks around the name are there on purpose; the expected body has the name without
        // them.
        u.tippeIn(QStringLiteral("name"), QStringLiteral(" Jörg Faßbender "));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("joerg@nordlicht.example"));
        if (!aktiv)
            klicke(finde(QStringLiteral("is_active"), u.fenster.get()));
        u.speichern();
        // Leaving the form shows that saving is finished, so the body and the message can be read
        // afterwards.
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::benutzer}); }));
        // The body is compared as text, so the order of the keys counts too. An unticked box
        // leaves "is_active" out entirely; it is not sent as "0".
        QString erwartet = QStringLiteral(
            R"({"name":"Jörg Faßbender","phone":"","email":"joerg@nordlicht.example","role":"disposition","password":"Tulpe-42",)");
        if (aktiv)
            erwartet += QStringLiteral(R"("is_active":"1",)");
        erwartet += QStringLiteral(R"("mail_reply":"","mail_antwort":"firma"})");
        QCOMPARE(QString::fromUtf8(u.koerper(QStringLiteral("/benutzer")).alsJson()), erwartet);
        QCOMPARE(u.meldung(), "Benutzer angelegt. Bitte das Startpasswort persönlich weitergeben.");
    }

    // Edits one field of a stored user. The password stays empty on the way in and on the way out,
    // which tells the server to keep the old one.
    void bestehenderMitLeeremPasswort()
    {
        BenutzerUmgebung u;
        BenutzerFormular *f = u.oeffne(3);
        QVERIFY(f);
        QVERIFY(u.warteAuf(QStringLiteral("benutzer-antwort")));
        // The stored values, an empty new password.
        QCOMPARE(u.text(QStringLiteral("password")), "");
        QCOMPARE(u.text(QStringLiteral("name")), "Tom Weber");
        QCOMPARE(u.text(QStringLiteral("phone")), "0170 1");
        QCOMPARE(u.text(QStringLiteral("email")), "tom@nordlicht.example");
        QCOMPARE(u.text(QStringLiteral("mail_reply")), "t@nordlicht.example");
        QCOMPARE(finde<QComboBox>(QStringLiteral("mail_antwort"), u.fenster.get())->currentText(), "den Mitarbeiter");
        QCOMPARE(finde<QComboBox>(QStringLiteral("role"), u.fenster.get())->currentText(), "Lager");
        QVERIFY(finde<QCheckBox>(QStringLiteral("is_active"), u.fenster.get())->isChecked());
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Neues Passwort")));
        QCOMPARE(finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), u.fenster.get())->text(), "Tom Weber");
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral("Leer lassen, um das bestehende Passwort beizubehalten.")));
        speichereBild(u.fenster.get(), QStringLiteral("benutzer-formular-bearbeiten"));
        u.tippeIn(QStringLiteral("phone"), QStringLiteral("0170 2"));
        // Taken before saving, so that the reload of the form can be told from the first load.
        const int vorher = u.anfragenAn(QStringLiteral("/benutzer/3"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Benutzer gespeichert."); }));
        const JsonWert koerper = u.koerper(QStringLiteral("/benutzer/3/bearbeiten"));
        // The key is present with an empty value, not missing.
        QCOMPARE(koerper["password"], JsonWert(""));
        QCOMPARE(koerper["phone"], JsonWert("0170 2"));
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::benutzer}));
        // The form's data were marked stale: the form still shown reads them anew.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/benutzer/3")) > vorher; }));
    }

    // A 422 with messages lists them in the form and shows no notice. Without messages the list
    // stays empty and a general notice takes over.
    void fehlerBeimSpeichern_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QStringList>("fehler");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("zwei Meldungen") << 422 << QByteArray("{'error':'validation','messages':['E-Mail fehlt.','Name zu kurz.']}")
                                        << QStringList({"E-Mail fehlt.", "Name zu kurz."}) << "";
        QTest::newRow("ohne Meldungen") << 422 << QByteArray("{'error':'validation'}") << QStringList()
                                        << "Die Eingaben sind unvollständig oder ungültig.";
    }
    void fehlerBeimSpeichern()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(QStringList, fehler);
        QFETCH(QString, meldung);
        BenutzerUmgebung u;
        u.server.route("POST", "/api/v1/benutzer", Antwort::json(ausHochkomma(antwort.constData()), status));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Jörg"));
        u.speichern();
        // Waits for either outcome, since each data row brings just one of them.
        QVERIFY(warteBis([&] { return !u.fehler().isEmpty() || !u.meldung().isEmpty(); }));
        QCOMPARE(u.fehler(), fehler);
        QCOMPARE(u.meldung(), meldung);
        // After a failure the input is kept, the form stays open and the save button is free
        // again, so the user can correct and retry.
        QCOMPARE(u.text(QStringLiteral("name")), "Jörg");
        QCOMPARE(u.ziel(), zielText(BenutzerFormZiel{}));
        QVERIFY(finde<Knopf>(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled());
        if (!fehler.isEmpty())
            speichereBild(u.fenster.get(), QStringLiteral("benutzer-formular-fehler"));
    }

    // A user the server created although its answer names none: it counts as created, the list
    // is read again and the form is left, so that a second press does not create a second user.
    void angelegtOhneLesbareAntwort()
    {
        BenutzerUmgebung u;
        // 'benutzer' is a string and not an object, so the form cannot take an id from it although
        // the request succeeded.
        u.server.route("POST", "/api/v1/benutzer", Antwort::json(ausHochkomma("{'benutzer':'x'}")));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Jörg"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == einmalig::erledigtOhneAntwort(); }));
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::benutzer}); }));
        // Counts by method as well, because reading the list uses the same path with GET and would
        // otherwise be included.
        int angelegt = 0;
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            angelegt += a.methode == "POST" && a.pfad == QStringLiteral("/api/v1/benutzer") ? 1 : 0;
        QCOMPARE(angelegt, 1);
    }

    // Goes through the question about unsaved changes: none without a real change, one after a
    // change, and none once the form has been left by "Abbrechen".
    void verlassen()
    {
        BenutzerUmgebung u;
        QVERIFY(u.oeffne(3));
        QVERIFY(u.warteAuf(QStringLiteral("benutzer-antwort")));
        // Starts as true so that the check below proves it was set to false and not merely left
        // alone.
        bool gefragt = true;
        // One letter too many and a backspace lead back to the stored name. The form compares
        // values, so this counts as unchanged.
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Tom Weber2"));
        QTest::keyClick(finde(QStringLiteral("name"), u.fenster.get()), Qt::Key_Backspace);
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);

        // The stored choice is "den Mitarbeiter", so this is a change outside the text fields. The
        // question is answered with no, and leaving is refused.
        waehle(finde<QComboBox>(QStringLiteral("mail_antwort"), u.fenster.get()), QStringLiteral("die Firma"));
        QVERIFY(!u.darfGehen(false, &gefragt));
        QVERIFY(gefragt);

        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        QCOMPARE(u.beantworte(true), "Änderungen verwerfen?|Was hier eingetragen ist, wird nicht gespeichert.");
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::benutzer}); }));
        QVERIFY(u.darfGehen(false, &gefragt)); // the check is released
        QVERIFY(!gefragt);
    }

    // Ticking away and back gives the loaded state again, so nothing is asked the second time. A
    // mere note that the box was touched would fail here.
    void hakenIstEineAenderung()
    {
        BenutzerUmgebung u;
        QVERIFY(u.oeffne(3));
        bool gefragt = false;
        klicke(finde(QStringLiteral("is_active"), u.fenster.get()));
        QVERIFY(!u.darfGehen(false, &gefragt));
        klicke(finde(QStringLiteral("is_active"), u.fenster.get()));
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
    }

    void zweiFormulare()
    {
        BenutzerUmgebung u;
        u.route("GET", "/benutzer/5",
                "{'rollen':{'lager':'Lager'},'benutzer':{'id':5,'name':'Ina Wolf','role':'lager','is_active':1}}");
        // oeffne() shows one form in the test window; two at once need the sign-in and both
        // screens made by hand.
        QVERIFY(u.sitzung.meldeAn(verwalter));
        // The form of user 3 stands while that of user 5 opens, and goes afterwards.
        auto erstes = std::make_unique<BenutzerFormularScreen>(3, nullptr, u.container);
        erstes->show();
        QVERIFY(warteBis([&] { return erstes->findChild<BenutzerFormular *>(QStringLiteral("benutzer-3")) != nullptr; }));
        u.zeige<BenutzerFormularScreen>([&u] { return new BenutzerFormularScreen(5, nullptr, u.container); });
        auto *zweites = u.warteAuf<BenutzerFormular>(QStringLiteral("benutzer-5"));
        QVERIFY(zweites);
        QCOMPARE(u.text(QStringLiteral("name")), "Ina Wolf");
        // The first form gives up its check for unsaved changes as it goes. It must not remove the
        // one the second form has set in the meantime.
        erstes.reset();
        // Closing the first left the second's check in place.
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Ina Wolff"));
        bool gefragt = false;
        QVERIFY(!u.darfGehen(false, &gefragt));
        QVERIFY(gefragt);
    }

    // When the sender settings cannot be loaded, the form leaves out the reply block and works on
    // without it.
    void ohneAbsenderKeinAntwortBlock()
    {
        BenutzerUmgebung u;
        u.server.route("GET", "/api/v1/auth/absender", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.oeffne());
        // The block must stay away, which cannot be waited for; the pause gives it the time to
        // appear if it were going to.
        QTest::qWait(200);
        QVERIFY(!finde(QStringLiteral("benutzer-antwort"), u.fenster.get()));
        // The reply values stay as they were and are still sent.
        u.speichern();
        // The body is null until the request has arrived. The name is still empty here, so the
        // form leaves the check of required fields to the server.
        QVERIFY(warteBis([&] { return !u.koerper(QStringLiteral("/benutzer")).isNull(); }));
        QCOMPARE(u.koerper(QStringLiteral("/benutzer"))["mail_antwort"], JsonWert("firma"));
    }

    void ohneRecht()
    {
        BenutzerUmgebung u;
        // Signs in directly because oeffne() would use the administrator. As with the list, the
        // missing right must keep the page from asking the server.
        QVERIFY(u.sitzung.meldeAn(disponent));
        u.zeige<BenutzerFormularScreen>([&u] { return new BenutzerFormularScreen(3, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));
        QCOMPARE(u.anfragenAn(QStringLiteral("/benutzer/3")), 0);
    }

    // A first load that fails shows the server's own message and the button to try again.
    void ladefehler()
    {
        BenutzerUmgebung u;
        u.server.route("GET", "/api/v1/benutzer/3", Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Datenbank weg.")}));
        QVERIFY(u.sitzung.meldeAn(verwalter));
        // oeffne() would wait for a form that does not come, so the screen is built directly.
        u.zeige<BenutzerFormularScreen>([&u] { return new BenutzerFormularScreen(3, nullptr, u.container); });
        QVERIFY(warteBis([&] { return texteIn(u.fenster.get()).contains(QStringLiteral("Datenbank weg.")); }));
        // The route is mended before the click; the same screen must then load the form without
        // being opened again.
        u.route("GET", "/benutzer/3", tomFormJson);
        klicke(finde<Knopf>(QStringLiteral("erneut-versuchen"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("benutzer-3")));
    }
};

// Both classes carry Q_OBJECT in this one source file, so the .moc file at the end serves them
// together.
QUORVEL_TEST(BenutzerListeTest)
QUORVEL_TEST(BenutzerFormularTest)
#include "test_benutzer.moc"
