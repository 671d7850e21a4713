/*
 * Checks the mailbox page of a project from the JSON answer to the opened attachment: parsing into
 * Postfach, time and path formatting, the rows a user opens, scrolling with reused rows, the empty
 * page and the error with its retry. The widget tests build a PostfachTest, which serves prepared
 * JSON through a fake server, signs in and shows PostfachInhalt for project 1043. They then find
 * widgets by object name, mostly "mail-<part>-<id>", so the ids in the JSON decide which keys
 * exist. Loading and downloads are asynchronous, so tests wait for a widget or a condition before
 * they look further.
 */
#include "core/formatfehler.h"
#include "core/parse.h"
#include "core/platform/dienste.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/knopf.h"
#include "core/ui/zeilenstapel.h"
#include "features/postfach/data/postfach_repository.h"
#include "features/postfach/presentation/postfach_inhalt.h"
#include "features/postfach/presentation/postfach_providers.h"
#include "features/projekte/projektseitetest.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Must name the same project id that zeigePostfach passes to PostfachInhalt, or the page's request
// misses the route.
const char *const postfachPfad = "/api/v1/projekte/1043/postfach";

// Wraps section objects, written with single quotes, into a whole answer. The count is fixed at 3
// whatever the sections hold: right for zweiBereiche, but dispoMails(80) also says 3, so don't
// test the count with it.
QByteArray postfachJson(const char *bereiche)
{
    return ausHochkomma((QByteArray("{'anzahl':3,'bereiche':[") + bereiche + "]}").constData());
}

// Three sections, the last one empty. Mail 5 was delivered but still carries an error text; mail 6
// was not delivered, has an error, an empty BCC and a date without time; mail 7 was not delivered,
// has no error text and an attachment without a name. The tests rely on these combinations, so
// changing one field can empty a check of its meaning.
const char *const zweiBereiche =
    "{'titel':'Angebote','mails':[{'id':5,'created_at':'2025-05-12T16:45:00','subject':'Angebot A-1043',"
    "'recipients':'kunde@stadt.example','recipients_cc':'chef@stadt.example','recipients_bcc':'buero@firma.example',"
    "'user_name':'Lena Berg','ok':true,'error':'alter Fehler','body':'Guten Tag,\\n<b>anbei</b> das Angebot.',"
    "'button_label':'Angebot ansehen','button_url':'https://portal.example/a/1',"
    "'anhang':[{'name':'Angebot.pdf','datei':'Rechnung/2.pdf'},{'name':'AGB.pdf','datei':'Plan A+B (neu).pdf'}]}]},"
    "{'titel':'Dispo','mails':[{'id':6,'created_at':'2025-05-13','subject':'Dispo Freitag','recipients':'crew@firma.example',"
    "'recipients_bcc':'','ok':false,'error':'Postfach voll','body':'Hallo'},"
    "{'id':7,'created_at':'2025-05-14T08:00:00','subject':'Dispo Samstag','recipients':'crew@firma.example','ok':false,"
    "'anhang':[{'datei':'Bühne.pdf'}]}]},"
    "{'titel':'Leer','mails':[]}";

// One section "Dispo" of `anzahl` delivered mails "Dispo <id>", ids from 1, each with a text of
// three lines.
QByteArray dispoMails(int anzahl)
{
    QByteArray mails;
    for (int i = 1; i <= anzahl; ++i) {
        // The comma goes before every mail but the first, so the list never ends in one. The
        // doubled backslash leaves \n as a JSON escape, which becomes a line break only when the
        // answer is parsed.
        mails += QByteArray(i > 1 ? "," : "") + "{'id':" + QByteArray::number(i)
                 + ",'created_at':'2025-05-12','subject':'Dispo " + QByteArray::number(i)
                 + "','recipients':'crew@firma.example','ok':true,'body':'Hallo,\\nzweite Zeile\\ndritte Zeile'}";
    }
    return postfachJson(("{'titel':'Dispo','mails':[" + mails + "]}").constData());
}

// Fixture of the widget tests; each test makes its own, so no page, session or request list
// carries over.
struct PostfachTest : SeitenTest
{
    // Routes are set up before the sign-in and the page, because the page loads as soon as it is
    // shown. Returns false when the sign-in fails, and then no page is built.
    bool zeigePostfach(const QByteArray &json)
    {
        antwort = json;
        // The handler reads the member on every request instead of keeping a copy of the JSON, so
        // a test can swap the answer between two loads.
        server.route("GET", QString::fromLatin1(postfachPfad), [this](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        server.route("GET", "/api/v1/projekte/1043/postfach/{mail}/anhang/{datei}", Antwort::daten("%PDF", "application/pdf"));
        if (!sitzung.meldeAn(R"({"id":1,"role":"buero","rechte":["projects.view"]})"))
            return false;
        inhalt = zeige<PostfachInhalt>([this] { return new PostfachInhalt(1043, nullptr, container); }, {1000, 800});
        return inhalt != nullptr;
    }
    QString text(const QString &schluessel) { return angezeigterText(finde(schluessel, fenster.get())); }
    // False for a hidden widget and for one that does not exist. Tests that need to know a widget
    // was never built ask for !finde(...) instead.
    bool sichtbar(const QString &schluessel)
    {
        QWidget *w = finde(schluessel, fenster.get());
        return w && w->isVisible();
    }

    // The body of the next mailbox answer; ohneIdFehler replaces it before it retries.
    QByteArray antwort;
    PostfachInhalt *inhalt = nullptr;
};

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the table first, and its
// namesake then runs once per row.
class PostfachTestFall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lesen()
    {
        const Postfach p = Postfach::fromJson(parse::asMap(hochkommaJson(postfachJson(zweiBereiche))));
        QCOMPARE(p.anzahl, 3);
        // Parsing keeps the empty section; it is the page that gives it no heading.
        QCOMPARE(p.bereiche.size(), 3);
        QVERIFY(!p.leer());
        const PostfachMail &m = p.bereiche.at(0).mails.at(0);
        QCOMPARE(m.anhang.size(), 2);
        QCOMPARE(m.anhang.at(1).datei, "Plan A+B (neu).pdf");
        QVERIFY(m.ok);
        QCOMPARE(p.bereiche.at(1).mails.at(1).anhang.at(0).name, QString());
        // A mailbox is empty when no section holds a mail, not only when there are no sections.
        QVERIFY(Postfach::fromJson(parse::asMap(hochkommaJson("{'bereiche':[{'titel':'A','mails':[]}]}"))).leer());
        QVERIFY(Postfach::fromJson(JsonObjekt()).leer());
        // An entry that can't be read makes the whole parse throw instead of being left out, which
        // the page turns into its load error.
        QVERIFY_THROWS_EXCEPTION(FormatFehler, Postfach::fromJson(parse::asMap(hochkommaJson("{'bereiche':[{'mails':[{'subject':'x'}]}]}"))));
    }

    void zeit_data()
    {
        QTest::addColumn<QString>("gesendet");
        QTest::addColumn<QString>("text");
        QTest::newRow("mit Zeit") << "2025-05-12T16:45:00" << "12.05.2025 16:45";
        // Without a time in the value the text stops at the date, rather than adding 00:00.
        QTest::newRow("nur Datum") << "2025-05-12" << "12.05.2025";
        QTest::newRow("nichts") << "" << "–";
    }
    void zeit()
    {
        QFETCH(QString, gesendet);
        QFETCH(QString, text);
        PostfachMail m;
        m.createdAt = gesendet;
        QCOMPARE(PostfachEintrag::zeitText(m), text);
    }

    // The file name has to travel as a single path segment. A bare slash would split
    // "Rechnung/2.pdf" into two segments, so it becomes %2F; the plus becomes %2B, the space %20,
    // and "ü" its two UTF-8 bytes, %C3%BC. Parentheses stay as they are.
    void anhangPfad_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("roh");
        QTest::newRow("Schrägstrich") << "Rechnung/2.pdf" << "Rechnung%2F2.pdf";
        QTest::newRow("Plus und Klammern") << "Plan A+B (neu).pdf" << "Plan%20A%2BB%20(neu).pdf";
        QTest::newRow("Umlaut") << "Bühne.pdf" << "B%C3%BChne.pdf";
    }
    void anhangPfad()
    {
        QFETCH(QString, datei);
        QFETCH(QString, roh);
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        PostfachTest u;
        QByteArray json = postfachJson(zweiBereiche);
        // Puts the row's file name into the first attachment of mail 5, the one clicked below as
        // "mail-anhang-5-0". Its display name stays "Angebot.pdf".
        json.replace("Rechnung/2.pdf", datei.toUtf8());
        QVERIFY(u.zeigePostfach(json));
        QVERIFY(u.warteAuf(QStringLiteral("mail-kopf-5")));
        klicke(finde(QStringLiteral("mail-kopf-5"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("mail-anhang-5-0")));
        klicke(finde(QStringLiteral("mail-anhang-5-0"), u.fenster.get()));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        // Opening the mail may send more than the download: the download is read by its path.
        QStringList anhaenge;
        for (const FakeServer::Anfrage &a : u.server.anfragen()) {
            if (a.rohPfad.startsWith(QStringLiteral("/api/v1/projekte/1043/postfach/5/anhang/")))
                anhaenge << a.rohPfad;
        }
        // Compares the raw path, since a decoded one would look the same whether or not the name
        // had been escaped.
        QCOMPARE(anhaenge, QStringList{QStringLiteral("/api/v1/projekte/1043/postfach/5/anhang/") + roh});
        // The local file is named after the attachment's display name, not after its name on the
        // server.
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(QStringLiteral("Angebot.pdf")));
        plattform::setzeOeffner(nullptr);
    }

    void anhangOhneNameUndZweimal()
    {
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        PostfachTest u;
        QVERIFY(u.zeigePostfach(postfachJson(zweiBereiche)));
        QVERIFY(u.warteAuf(QStringLiteral("mail-kopf-7")));
        klicke(finde(QStringLiteral("mail-kopf-7"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("mail-anhang-7-0")));
        QCOMPARE(u.text(QStringLiteral("mail-anhang-7-0")), QString());
        klicke(finde(QStringLiteral("mail-anhang-7-0"), u.fenster.get()));
        // Clicked again without waiting for the first download: both clicks must fetch and open
        // the file, so two requests and two openings are expected.
        klicke(finde(QStringLiteral("mail-anhang-7-0"), u.fenster.get()));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 2; }));
        // Without a display name the local file gets a fixed name; "Bühne.pdf" from the server is
        // not used in its place.
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(QStringLiteral("datei.bin")));
        int anfragen = 0;
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            anfragen += a.pfad.contains(QStringLiteral("/anhang/"));
        QCOMPARE(anfragen, 2);
        plattform::setzeOeffner(nullptr);
    }

    void eintraege()
    {
        PostfachTest u;
        QVERIFY(u.zeigePostfach(postfachJson(zweiBereiche)));
        QVERIFY(u.warteAuf(QStringLiteral("mail-kopf-5")));
        QVERIFY(u.sichtbar(QStringLiteral("postfach-einleitung")));
        QVERIFY(!u.sichtbar(QStringLiteral("postfach-leer")));
        QStringList ueberschriften;
        for (QLabel *l : u.fenster->findChildren<QLabel *>()) {
            if (l->objectName().startsWith(u"postfach-bereich-"))
                ueberschriften.append(l->text());
        }
        // Each heading carries the number of mails in its own section. "Leer" has none and so gets
        // no heading.
        QCOMPARE(ueberschriften, (QStringList{"Angebote · 1", "Dispo · 2"}));
        // Closed at first.
        QVERIFY(!u.sichtbar(QStringLiteral("mail-details-5")));
        QCOMPARE(u.text(QStringLiteral("mail-zeit-5")), "12.05.2025 16:45");
        QCOMPARE(u.text(QStringLiteral("mail-zeit-6")), "13.05.2025");
        // Delivered with an error text: no badge; undelivered: the badge.
        QVERIFY(!finde(QStringLiteral("mail-fehlgeschlagen-5"), u.fenster.get()));
        QCOMPARE(u.text(QStringLiteral("mail-fehlgeschlagen-6")), "nicht zugestellt");
        QCOMPARE(u.text(QStringLiteral("mail-anhaenge-5")), "2 Anhänge");
        // Without attachments the label is not built at all, rather than hidden.
        QVERIFY(!finde(QStringLiteral("mail-anhaenge-6"), u.fenster.get()));
        // Keyboard: Return opens, Space closes.
        QWidget *kopf = finde(QStringLiteral("mail-kopf-5"), u.fenster.get());
        kopf->setFocus(Qt::TabFocusReason);
        QTest::keyClick(kopf, Qt::Key_Return);
        // Checked straight after the key press without waiting, so opening has to take effect at
        // once.
        QVERIFY(u.sichtbar(QStringLiteral("mail-details-5")));
        QCOMPARE(u.text(QStringLiteral("mail-an-5")), "An kunde@stadt.example · von Lena Berg");
        QCOMPARE(u.text(QStringLiteral("mail-cc-5")), "CC chef@stadt.example");
        QCOMPARE(u.text(QStringLiteral("mail-bcc-5")), "BCC buero@firma.example (nur intern)");
        QCOMPARE(finde(QStringLiteral("mail-bcc-5"), u.fenster.get())->toolTip(), "Für die anderen Empfänger unsichtbar");
        // The error box depends on the delivery state as well as the text: mail 5 has an error
        // text but was delivered, so it shows none.
        QVERIFY(!finde(QStringLiteral("mail-fehler-5"), u.fenster.get()));
        // The body contains <b>anbei</b>; as plain text the tags are shown literally and never act
        // as markup.
        QCOMPARE(finde<QLabel>(QStringLiteral("mail-text-5"), u.fenster.get())->textFormat(), Qt::PlainText);
        QCOMPARE(u.text(QStringLiteral("mail-knopf-5")), "Knopf «Angebot ansehen»: https://portal.example/a/1");
        klicke(finde(QStringLiteral("mail-kopf-6"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("mail-fehler-6")));
        QCOMPARE(finde<Hinweiskasten>(QStringLiteral("mail-fehler-6"), u.fenster.get())->text(), "Postfach voll");
        // An empty BCC counts like a missing one and gives no line.
        QVERIFY(!finde(QStringLiteral("mail-bcc-6"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("mail-knopf-6"), u.fenster.get()));
        klicke(finde(QStringLiteral("mail-kopf-7"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("mail-details-7")));
        // The opposite case to mail 5: not delivered, but with no error text there is nothing to
        // put into a box.
        QVERIFY(!finde(QStringLiteral("mail-fehler-7"), u.fenster.get()));
        speichereBild(u.inhalt, QStringLiteral("postfach-offen"));
        QTest::keyClick(kopf, Qt::Key_Space);
        QVERIFY(!u.sichtbar(QStringLiteral("mail-details-5")));
    }

    // Mails are rows built as they scroll into view. An opened mail is measured anew and pushes
    // the mails below down (and up again when it closes); scrolled away and back, its row is
    // built anew and opens again, while a closed one stays closed. The last mail lies inside
    // the card.
    void offeneBleibenOffen()
    {
        PostfachTest u;
        // Far more mails than fit into the window's 800 pixels, so the last row can't have been
        // built yet.
        QVERIFY(u.zeigePostfach(dispoMails(80)));
        QVERIFY(u.warteAuf(QStringLiteral("mail-kopf-3")));
        QVERIFY(!finde(QStringLiteral("mail-80"), u.fenster.get()));
        // A QPointer turns null when its widget is deleted, which is how the test later knows that
        // this row is really gone.
        QPointer<QWidget> zwei = finde(QStringLiteral("mail-2"), u.fenster.get());
        QWidget *drei = finde(QStringLiteral("mail-3"), u.fenster.get());
        const int zu = zwei->height();
        // QRect::bottom() is the last pixel row inside the rectangle, so the next mail starts one
        // below it, with no gap or overlap.
        QCOMPARE(drei->y(), zwei->geometry().bottom() + 1);

        // At once, before anything is painted.
        klicke(finde(QStringLiteral("mail-kopf-2"), u.fenster.get()));
        QVERIFY(u.sichtbar(QStringLiteral("mail-details-2")));
        QVERIFY2(zwei->height() > zu + 40, qPrintable(QString::number(zwei->height())));
        QCOMPARE(drei->y(), zwei->geometry().bottom() + 1);
        QCOMPARE(zwei->height(), zwei->heightForWidth(zwei->width()));
        QWidget *text = finde(QStringLiteral("mail-text-2"), u.fenster.get());
        // The lower edge of the text, in the row's coordinates, must not pass the row's own
        // height, or its last lines would be cut off.
        QVERIFY(text->mapTo(zwei, QPoint(0, text->height())).y() <= zwei->height());
        klicke(finde(QStringLiteral("mail-kopf-3"), u.fenster.get()));
        QVERIFY(u.sichtbar(QStringLiteral("mail-details-3")));
        // Mail 3 is opened and closed again so that, after scrolling back, it stands for a mail
        // that must stay closed while mail 2 opens by itself.
        klicke(finde(QStringLiteral("mail-kopf-3"), u.fenster.get()));
        QVERIFY(warteBis([&] { return drei->height() == zu; }));
        QVERIFY(!u.sichtbar(QStringLiteral("mail-details-3")));

        // To the end and back.
        if (QWidget *fokus = QApplication::focusWidget())
            fokus->clearFocus();
        QScrollBar *leiste = u.inhalt->findChild<QScrollArea *>()->verticalScrollBar();
        QWidget *letzte = nullptr;
        QVERIFY(warteBis([&] {
            // The range follows the page's height, which may still be growing.
            leiste->setValue(leiste->maximum());
            return (letzte = finde(QStringLiteral("mail-80"), u.fenster.get())) && letzte->isVisible();
        }));
        QVERIFY(warteBis([&] {
            // Widgets released with deleteLater() go only when their deferred delete event is
            // delivered, so each round of waiting sends those events itself.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !zwei;
        }));
        QWidget *stapel = letzte->parentWidget();
        QCOMPARE(letzte->geometry().bottom() + 1, stapel->height());
        QVERIFY(stapel->geometry().bottom() < stapel->parentWidget()->height());
        leiste->setValue(0);
        QVERIFY(warteBis([&] { return u.sichtbar(QStringLiteral("mail-details-2")); }));
        QVERIFY(u.sichtbar(QStringLiteral("mail-kopf-3")));
        QVERIFY(!u.sichtbar(QStringLiteral("mail-details-3")));
        // Looked up again, because the first widget of mail 2 has been deleted by now.
        QWidget *zweiNeu = finde(QStringLiteral("mail-2"), u.fenster.get());
        QVERIFY(zweiNeu->isVisible());
        QWidget *dreiNeu = finde(QStringLiteral("mail-3"), u.fenster.get());
        QVERIFY(warteBis([&] { return dreiNeu->y() == zweiNeu->geometry().bottom() + 1; }));
        QCOMPARE(zweiNeu->height(), zweiNeu->heightForWidth(zweiNeu->width()));
    }

    // Mails that scroll into view take over mails that scrolled away: each row shows its own
    // mail under its own keys, and its title opens that mail.
    void umgefuellteMailZeigtIhreMail()
    {
        PostfachTest u;
        QVERIFY(u.zeigePostfach(dispoMails(200)));
        QVERIFY(u.warteAuf(QStringLiteral("mail-kopf-3")));
        QScrollArea *roll = u.inhalt->findChild<QScrollArea *>();
        QScrollBar *leiste = roll->verticalScrollBar();
        // The counters are static and may already hold numbers from earlier tests, so only the
        // increase counts.
        const ZeilenStapel::Zaehlung vorher = ZeilenStapel::zaehlung();
        for (int i = 0; i < 40; ++i) {
            // Moves up to 40 × 120 = 4800 pixels in small steps, handling events after each, so
            // rows leave and enter the view along the way.
            leiste->setValue(leiste->value() + 120);
            QCoreApplication::processEvents();
        }
        // Deletes discarded rows first, or the search below could still find them and check mails
        // that are no longer shown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Without this the checks below would also pass if every row had been built fresh and none
        // reused.
        QVERIFY(ZeilenStapel::zaehlung().umgefuellt > vorher.umgefuellt);
        const QList<PostfachEintrag *> eintraege = u.fenster->findChildren<PostfachEintrag *>();
        QVERIFY(!eintraege.isEmpty());
        QSet<QString> schluessel;
        for (PostfachEintrag *e : eintraege) {
            // Cuts off "mail-", so "mail-42" gives "42", which in dispoMails is also the number in
            // the subject.
            const QString id = e->objectName().mid(5);
            QVERIFY(!schluessel.contains(id));
            schluessel.insert(id);
            // Searches inside the row only: a key left over from the mail it showed before would
            // not be found under the new id.
            QCOMPARE(angezeigterText(finde(QStringLiteral("mail-betreff-") + id, e)), QStringLiteral("Dispo ") + id);
            QWidget *kopf = finde(QStringLiteral("mail-kopf-") + id, e);
            QVERIFY(kopf);
            QCOMPARE(kopf->accessibleName(), QStringLiteral("12.05.2025 Dispo ") + id);
        }
        // The mail in view opens its own details.
        auto *zeile = u.inhalt->findChild<ZeilenStapel *>();
        // Turns a point 300 pixels below the top of the viewport into the stack's coordinates and
        // asks which row lies there. The result is a row index, not a mail id, so the id is read
        // from the row's name.
        const int mitte = zeile->zeileBei(zeile->mapFrom(roll->viewport(), QPoint(0, 300)).y());
        QWidget *mail = zeile->zeile(mitte);
        QVERIFY(mail && mail->objectName().startsWith(u"mail-"));
        const QString id = mail->objectName().mid(5);
        klicke(finde(QStringLiteral("mail-kopf-") + id, mail));
        QVERIFY(u.warteAuf(QStringLiteral("mail-details-") + id));
        QVERIFY(u.sichtbar(QStringLiteral("mail-details-") + id));
        // These mails name no sender, so the "· von ..." part seen on mail 5 is missing.
        QCOMPARE(u.text(QStringLiteral("mail-an-") + id), "An crew@firma.example");
    }

    void leer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("leere Bereiche") << ausHochkomma("{'anzahl':0,'bereiche':[{'titel':'Angebote','mails':[]}]}");
        QTest::newRow("ohne Bereiche") << QByteArray("{}");
    }
    void leer()
    {
        QFETCH(QByteArray, json);
        PostfachTest u;
        QVERIFY(u.zeigePostfach(json));
        QVERIFY(u.warteAuf(QStringLiteral("postfach-leer")));
        QVERIFY(u.sichtbar(QStringLiteral("postfach-einleitung")));
        // The introduction stays on an empty page, but a section without mails must not leave a
        // heading behind.
        for (QLabel *l : u.fenster->findChildren<QLabel *>())
            QVERIFY(!l->objectName().startsWith(u"postfach-bereich-"));
    }

    void ohneIdFehler()
    {
        PostfachTest u;
        QVERIFY(u.zeigePostfach(ausHochkomma("{'bereiche':[{'titel':'A','mails':[{'subject':'x'}]}]}")));
        QLabel *fehler = nullptr;
        QVERIFY(warteBis([&] { return (fehler = finde<QLabel>(QStringLiteral("ladefehler"), u.fenster.get())) && fehler->isVisible(); }));
        QCOMPARE(fehler->text(), "Das Postfach konnte nicht geladen werden.");
        QVERIFY(!u.sichtbar(QStringLiteral("postfach-einleitung")));
        // The route reads this member on each request, so the retry gets a valid mailbox and the
        // page must recover without being rebuilt by the test.
        u.antwort = postfachJson(zweiBereiche);
        klicke(finde(QStringLiteral("erneut-versuchen"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("mail-kopf-5")));
    }

    // The project page's tab carries the count of the mailbox.
    void reiterZahl()
    {
        ProjektSeitenTest u;
        // Seven mails are announced but no sections are sent, so a 7 on the tab can only come from
        // "anzahl", not from counting mails.
        u.server.route("GET", "/api/v1/projekte/12/postfach", Antwort::json(ausHochkomma("{'anzahl':7,'bereiche':[]}")));
        QVERIFY(u.oeffneSeite());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-postfach"), u.fenster.get()) != nullptr; }));
        QCOMPARE(finde(QStringLiteral("reiter-zahl-postfach"), u.fenster.get())->accessibleName(), "7");
    }
};

QUORVEL_TEST(PostfachTestFall)

#include "test_postfach.moc"
