/*
 * Opens the settings form over parsed JSON in a test window and checks what it shows, what it
 * would send and how it lays out its rows. A test builds its own environment, opens the form,
 * switches to a tab and then looks up widgets by their key. Edits go in as simulated clicks and
 * key presses, and the result is read back from the form's current field values or from the
 * request body built out of them. Nothing is saved here, so the bodies are examined before a
 * request would be made.
 */
#include "core/ui/feldrandknopf.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/haken.h"
#include "core/ui/marke.h"
#include "core/ui/reihe.h"
#include "features/verwaltung/presentation/einstellungen_formular.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The single quotes stand for JSON quotes, which hochkommaJson puts in. Inside rate_factors C++
// reduces the three backslashes and the quote to a backslash and a quote, so the JSON parser sees
// an escaped quote within a string value. Tests below rely on the uneven entries: the key foo, the
// encryption value starttls, a factor given once as text with a comma and once as a number, and
// heic as the text '0'.
const char *const nordlichtJson =
    "{'werte':{'company_name':'Nordlicht Veranstaltungstechnik GmbH','company_city':'Kassel','company_zip':'34119',"
    "'rate_factors':'{\\\"1\\\":1}','smtp_secure':'starttls','foo':'bar'},"
    "'schalter':{'pdf_archiv':false,'crew_open_signup':true},'hat_smtp_pass':true,'hat_photo_sync_token':true,"
    "'staffel_vorschau':[{'tage':7,'faktor':'3,3'},{'tage':3,'faktor':2.25}],"
    "'adressen':{'ampel':'https://n.example/ampel'},"
    "'server':{'gd':true,'webp':true,'heic':'0'},'fotos':{'letzte':'2025-04-18 09:41:00'},"
    "'nummern':{'number_quote':{'name':'Angebote','status':'leer','vorgabe':'{YYYY}-{NNNN}'},"
    "'number_delivery':{'name':'Lieferscheine','status':'ohne_zaehler','gespeichert':'LS-{YYYY}'}}}";

// The form over loaded settings in a window of the given width.
struct FormUmgebung : SeitenTest
{
    // Has to run before the other helpers, because they search the window that is created here.
    // The lambda holds its own copy of the settings, so it does not depend on the local variable.
    EinstellungenFormular *oeffne(const char *json = nordlichtJson, int breite = 1200)
    {
        const Einstellungen e = Einstellungen::fromJson(hochkommaJson(json));
        formular = zeige<EinstellungenFormular>([this, e] { return new EinstellungenFormular(e, nullptr, container); },
                                                {breite, 900});
        return formular;
    }
    // The pause lets the event loop carry out the switch and the layout before a test looks up
    // widgets or takes a picture.
    void reiter(int i)
    {
        klicke(finde(QStringLiteral("reiter-%1").arg(i), fenster.get()));
        QTest::qWait(50);
    }
    QLineEdit *zeile(const QString &schluessel) { return finde<QLineEdit>(schluessel, fenster.get()); }
    // Gives null when there is no such widget; the tests use that to show that a notice or a tick
    // box is absent.
    template<class W = QWidget>
    W *w(const QString &schluessel)
    {
        return finde<W>(schluessel, fenster.get());
    }

    // Null until oeffne() has run.
    EinstellungenFormular *formular = nullptr;
};

// The nearest widget of kind T that holds `w`.
template<class T>
T *vorfahr(QWidget *w)
{
    // The search starts at the parent, so `w` itself is not a candidate even if it is a T. A null
    // `w` gives null.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *t = qobject_cast<T *>(p))
            return t;
    }
    return nullptr;
}

// The child of `eltern` that holds `w`.
QWidget *kindIn(QWidget *eltern, QWidget *w)
{
    // Climbs until the parent is `eltern`, so a widget nested several levels deep yields the
    // direct child, whose geometry is relative to `eltern`. If `w` is not inside `eltern`, the
    // climb runs past the top and gives null.
    while (w && w->parentWidget() != eltern)
        w = w->parentWidget();
    return w;
}

} // namespace

class EinstellungenFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every tab shows the loaded values; untouched, the values are those loaded.
    void geladenUndUnveraendert()
    {
        FormUmgebung u;
        QVERIFY(u.oeffne());
        QCOMPARE(u.zeile(QStringLiteral("company_name"))->text(), QStringLiteral("Nordlicht Veranstaltungstechnik GmbH"));
        QCOMPARE(u.zeile(QStringLiteral("company_street"))->text(), QString());
        // Indexes 0 to 5 are the form's own tabs. Joining the findings into one text puts them
        // into the failure message.
        for (int i = 0; i < 6; ++i) {
            u.reiter(i);
            QCOMPARE(stummeStopps(u.fenster.get()).join(u';'), QString());
            speichereBild(u.fenster.get(), QStringLiteral("einstellungen-reiter-%1").arg(i));
        }
        u.fenster->resize(800, 900);
        u.reiter(1);
        QTest::qWait(50);
        speichereBild(u.fenster.get(), QStringLiteral("einstellungen-reiter-1-800"));
        // Visiting the tabs and resizing the window must not count as an edit.
        QVERIFY(u.formular->_jetzt().gleichWie(u.formular->vorher()));
        // The untouched body shows three rules: a stored value without a matching option goes back
        // unchanged (starttls), a missing mail_method becomes "mail", and a key the form has no
        // field for (foo) is neither sent nor shown.
        const JsonObjekt koerper = u.formular->_jetzt().nutzlast();
        QCOMPARE(koerper["smtp_secure"], JsonWert(QStringLiteral("starttls")));
        QCOMPARE(koerper["mail_method"], JsonWert(QStringLiteral("mail")));
        QVERIFY(!koerper.enthaelt("foo"));
        QVERIFY(!gezeigteTexte(u.fenster.get()).contains(QStringLiteral("bar")));
    }

    // Typed values count trimmed; a password typed and deleted again is none; a blank is one.
    void eingaben()
    {
        FormUmgebung u;
        QVERIFY(u.oeffne());
        QLineEdit *ort = u.zeile(QStringLiteral("company_city"));
        // With the old text selected, typing replaces it. The three blanks become an empty text,
        // which differs from the stored "Kassel" and is sent as "" instead of being left out, so a
        // field can be emptied.
        ort->selectAll();
        tippe(ort, QStringLiteral("   "));
        EinstellungenFelder jetzt = u.formular->_jetzt();
        QCOMPARE(jetzt.text(QStringLiteral("company_city")), QString());
        QVERIFY(!jetzt.gleichWie(u.formular->vorher()));
        QCOMPARE(jetzt.nutzlast()["company_city"], JsonWert(QString()));

        u.reiter(3);
        QLineEdit *passwort = u.zeile(QStringLiteral("smtp_pass"));
        QCOMPARE(passwort->echoMode(), QLineEdit::Password);
        QCOMPARE(passwort->placeholderText(), QStringLiteral("unverändert lassen"));
        QVERIFY(passwort->inputMethodHints() & Qt::ImhNoPredictiveText);
        // An empty password field leaves smtp_pass out of the body, in line with the placeholder
        // that promises no change. Sending "" here would no longer tell an untouched password from
        // an erased one.
        tippe(passwort, QStringLiteral("ab"));
        passwort->selectAll();
        QTest::keyClick(passwort, Qt::Key_Delete);
        QVERIFY(!u.formular->_jetzt().nutzlast().enthaelt("smtp_pass"));
        // The password is not trimmed, unlike the other typed values, since a blank can be part of
        // it.
        tippe(passwort, QStringLiteral(" "));
        QCOMPARE(u.formular->_jetzt().nutzlast()["smtp_pass"], JsonWert(QStringLiteral(" ")));
        QCOMPARE(u.w<QComboBox>(QStringLiteral("einstellungen-verschluesselung"))->currentText(),
                 QStringLiteral("(gespeicherter Wert: starttls)"));
    }

    // The preview shows the scale the server computed, not the typed JSON.
    void staffelVorschau()
    {
        FormUmgebung u;
        QVERIFY(u.oeffne());
        u.reiter(1);
        QWidget *tabelle = u.w(QStringLiteral("staffel-vorschau"));
        QVERIFY(tabelle);
        const QStringList vorher = gezeigteTexte(tabelle);
        // The amounts are the factor times 100 €: the text '3,3' reads as 3.3 and gives 3,30 and
        // 330,00 €, the number 2.25 gives 225,00 €.
        QVERIFY(vorher.join(u'|').contains(QStringLiteral("7|3,30|330,00 €")));
        QVERIFY(vorher.join(u'|').contains(QStringLiteral("3|2,25|225,00 €")));
        auto *json = u.w<QTextEdit>(QStringLiteral("rate_factors"));
        json->setFocus();
        tippe(json, QStringLiteral(",\"2\":9"));
        // The table is looked up again, so the comparison also holds if typing had replaced the
        // widget.
        QCOMPARE(gezeigteTexte(u.w(QStringLiteral("staffel-vorschau"))), vorher);
        QVERIFY(u.formular->_jetzt().text(QStringLiteral("rate_factors")).contains(QStringLiteral(",\"2\":9")));
    }

    // The number notices with their kinds; the pattern fields share the first range's default.
    void nummernkreise()
    {
        FormUmgebung u;
        QVERIFY(u.oeffne());
        u.reiter(1);
        auto *leer = u.w<Meldung>(QStringLiteral("nummern-hinweis-leer"));
        auto *ohne = u.w<Meldung>(QStringLiteral("nummern-hinweis-ohne-zaehler"));
        QVERIFY(leer && ohne);
        // The status in the fixture picks the notice: 'leer' for number_quote gives the warning
        // that quotes the default, 'ohne_zaehler' for number_delivery gives the error that quotes
        // the stored pattern LS-{YYYY}.
        QCOMPARE(leer->art(), MarkenArt::warn);
        QCOMPARE(ohne->art(), MarkenArt::fehler);
        QVERIFY(leer->text().startsWith(QStringLiteral("Kein eigenes Muster eingetragen: Angebote. Dort gilt die Vorgabe "
                                                       "{YYYY}-{NNNN}.")));
        QVERIFY(ohne->text().startsWith(QStringLiteral("Kein Zähler im Muster: «LS-{YYYY}» bei Lieferscheine.")));
        // These three ranges have no entry in the fixture; the placeholder comes from
        // number_quote, the one entry with a 'vorgabe'.
        for (const char *schluessel : {"number_project", "number_invoice", "number_customer"})
            QCOMPARE(u.zeile(QString::fromLatin1(schluessel))->placeholderText(), QStringLiteral("{YYYY}-{NNNN}"));

        FormUmgebung ohneNummern;
        QVERIFY(ohneNummern.oeffne("{}"));
        ohneNummern.reiter(1);
        QVERIFY(!ohneNummern.w(QStringLiteral("nummern-hinweis-leer")));
        QVERIFY(!ohneNummern.w(QStringLiteral("nummern-hinweis-ohne-zaehler")));
        QCOMPARE(ohneNummern.zeile(QStringLiteral("number_project"))->placeholderText(), QString());
    }

    // "Mietstaffel" beside "Nummernkreise" from 900 px, stacked below; PLZ and Ort always in one line.
    void breiten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("900") << 900 << true;
        QTest::newRow("899") << 899 << false;
    }
    void breiten()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        FormUmgebung u;
        QVERIFY(u.oeffne());
        u.reiter(1);
        QWidget *nummern = u.w(QStringLiteral("einstellungen-nummernkreise"));
        auto *reihe = vorfahr<Reihe>(nummern);
        QVERIFY(reihe);
        // The geometry is set on the row's layout directly, so exactly this width arrives whatever
        // margins surround the row in the window. The height has to come from heightForWidth,
        // because stacked children need more of it.
        reihe->layout()->setGeometry(QRect(0, 0, breite, reihe->layout()->heightForWidth(breite)));
        QWidget *rechts = kindIn(reihe, nummern);
        QWidget *links = kindIn(reihe, u.w(QStringLiteral("staffel-vorschau")));
        QCOMPARE(links->geometry().y(), 0);
        QCOMPARE(rechts->geometry().y() == 0, nebeneinander);
        // QRect::right() is x + width - 1, hence the extra 1. With a left part 441 px wide at x =
        // 0, right() is 440; a right part starting at 459 leaves 459 - 440 - 1 = 18 px.
        if (nebeneinander)
            QCOMPARE(rechts->geometry().x() - links->geometry().right() - 1, 18);

        u.reiter(0);
        auto *plzOrt = u.w<Reihe>(QStringLiteral("einstellungen-plz-ort"));
        plzOrt->layout()->setGeometry(QRect(0, 0, 400, plzOrt->layout()->heightForWidth(400)));
        QWidget *plz = kindIn(plzOrt, u.zeile(QStringLiteral("company_zip")));
        QWidget *ort = kindIn(plzOrt, u.zeile(QStringLiteral("company_city")));
        QCOMPARE(plz->geometry().y(), ort->geometry().y());
        // City must be wider than 1.9 times the postcode, in integer arithmetic: for a postcode
        // 120 px wide the bound is 120 * 19 / 10 = 228, so the city needs at least 229.
        QVERIFY(ort->geometry().width() > plz->geometry().width() * 19 / 10);
    }

    // The pick-up token is masked like any secret, with the eye; ticking "Token löschen"
    // disables it. The amber line follows the stored switch, not the ticked one.
    void dateien()
    {
        FormUmgebung u;
        QVERIFY(u.oeffne());
        u.reiter(4);
        klicke(u.w(QStringLiteral("einstellungen-pdf_archiv")));
        QVERIFY(u.formular->_jetzt().an(QStringLiteral("pdf_archiv")));
        u.reiter(5);
        QVERIFY(u.w(QStringLiteral("einstellungen-archiv-hinweis")));
        // A text '0' counts as no, entries the fixture leaves out also read as no, and limits that
        // are absent show as a dash.
        QVERIFY(gezeigteTexte(u.fenster.get()).contains(QStringLiteral(
            "• Bildbibliothek GD: ja (mit WEBP)\n• ImageMagick: nein\n• HEIC umwandeln: nein\n• Aufnahmedatum aus EXIF: "
            "nein\n• Grösse je Bild: bis –\n• Dateien je Absenden: höchstens –")));
        // The stored 2025-04-18 09:41:00 is shown in day-first order and without its seconds.
        QVERIFY(u.w<QLabel>(QStringLiteral("einstellungen-fotos"))->text().endsWith(
            QStringLiteral(" · zuletzt abgeholt 18.04.2025 09:41")));

        QLineEdit *token = u.zeile(QStringLiteral("photo_sync_token"));
        QCOMPARE(token->echoMode(), QLineEdit::Password);
        QCOMPARE(token->placeholderText(), QStringLiteral("unverändert lassen"));
        QVERIFY(token->inputMethodHints() & Qt::ImhNoPredictiveText);
        tippe(token, QStringLiteral(" geheim "));
        QCOMPARE(u.formular->_jetzt().nutzlast()["photo_sync_token"], JsonWert(QStringLiteral("geheim")));
        auto *loeschen = u.w<Haken>(QStringLiteral("einstellungen-token-loeschen"));
        QVERIFY(loeschen);
        // The field still holds the text typed above, so this also shows that deleting wins: the
        // body carries the delete flag and drops the typed token.
        klicke(loeschen);
        QVERIFY(!token->isEnabled());
        const JsonObjekt koerper = u.formular->_jetzt().nutzlast();
        QCOMPARE(koerper["photo_sync_token_aus"], JsonWert(true));
        QVERIFY(!koerper.enthaelt("photo_sync_token"));

        // Without hat_photo_sync_token there is nothing to delete, so the tick box is missing and
        // the placeholder explains what an empty field means. The stored switch is on here, which
        // removes the archive line.
        FormUmgebung ohneToken;
        QVERIFY(ohneToken.oeffne("{'schalter':{'pdf_archiv':true}}"));
        ohneToken.reiter(5);
        QVERIFY(!ohneToken.w(QStringLiteral("einstellungen-token-loeschen")));
        QVERIFY(!ohneToken.w(QStringLiteral("einstellungen-archiv-hinweis")));
        QCOMPARE(ohneToken.zeile(QStringLiteral("photo_sync_token"))->placeholderText(),
                 QStringLiteral("leer = Abholung ausgeschaltet"));
    }

    // The safe form: the secret that opens all the firm's files is masked while typed, as every
    // other secret; only the eye shows it. As written (an unmasked field) this fails.
    void tokenVerdeckt()
    {
        FormUmgebung u;
        QVERIFY(u.oeffne());
        u.reiter(5);
        QLineEdit *token = u.zeile(QStringLiteral("photo_sync_token"));
        tippe(token, QStringLiteral("nas-4711"));
        QCOMPARE(token->echoMode(), QLineEdit::Password);
        // displayText() is what the screen shows, so it differs from the typed text while the
        // field is masked; text() would return the typed characters in either state.
        QVERIFY(token->displayText() != QStringLiteral("nas-4711"));
        auto *feld = vorfahr<GeheimFeld>(token);
        QVERIFY(feld && feld->auge());
        QCOMPARE(feld->auge()->accessibleName(), QStringLiteral("Anzeigen"));
        // The button's name states what the next click does, so it changes together with the mask.
        klicke(feld->auge());
        QCOMPARE(token->displayText(), QStringLiteral("nas-4711"));
        QCOMPARE(feld->auge()->accessibleName(), QStringLiteral("Verbergen"));
    }
};

QUORVEL_TEST(EinstellungenFormularTest)

#include "test_einstellungen_formular.moc"
