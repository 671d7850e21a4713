/*
 * Checks the freelancer list page on its own, without the shell, against a fake server: what its
 * rows show, which query its filters send and where its buttons lead. Each test registers an
 * answer, opens the page through ListenUmgebung and waits for a row or another widget before it
 * judges anything. The search delay runs on a test clock that is moved by hand, while requests
 * still need real time, so the timing tests use both. Requests are counted from sign-in on:
 * "/auth/me" is the first, the first list the second.
 */
#include "navigation/navigationcontroller.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/etikett.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/telefontext.h"
#include "features/freelancer/presentation/freelancer_inhalt.h"
#include "freelancertest.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Single quotes stand for double ones and are converted by ausHochkomma. Freelancer 12 has every
// column filled, one trade with a rate and one without; 13 has only a name and a status, and the
// name contains markup. %1 takes the number of waiting registrations.
const char *const listenAntwort =
    "{'freelancer':[{'id':12,'first_name':'Max','last_name':'Muster','company':'Muster Licht GmbH','status':'aktiv',"
    "'email':'max@muster.de','phone':'0170 1234567','gewerke':[{'trade_id':1,'name':'Licht','day_rate':1250},"
    "{'trade_id':2,'name':'Rigging'}]},"
    "{'id':13,'first_name':'<b>Max</b>','last_name':'<i>Kraft</i>','status':'wartet'}],"
    "'gewerke':[{'id':1,'name':'Licht'},{'id':2,'name':'Rigging'}],'wartend':%1}";

// The number is put in before the quotes are converted, so liste(3) ends in "wartend":3. The
// default 0 gives a page without the hint about waiting registrations.
QByteArray liste(int wartend = 0)
{
    return ausHochkomma(QByteArray(listenAntwort).replace("%1", QByteArray::number(wartend)).constData());
}

// The texts a row shows, cell by cell ("|" between cells, "/" inside one).
QString zeilenText(QWidget *zeile)
{
    QStringList zellen;
    auto *tabellenZeile = qobject_cast<TabellenZeile *>(zeile);
    for (int i = 0; i < tabellenZeile->spalten().size(); ++i) {
        QStringList teile;
        QWidget *zelle = tabellenZeile->zelle(i);
        QList<QWidget *> alle{zelle};
        // findChildren returns descendants only, so the cell itself is put in front; it may be the
        // very widget that carries the text.
        alle += zelle->findChildren<QWidget *>();
        for (QWidget *w : alle) {
            // isVisibleTo asks whether the widget would show if the row did, so hidden parts drop
            // out without the window having to be on screen.
            if (!w->isVisibleTo(zeile))
                continue;
            // QLabel is tried last, so that a more special widget is read through its own text().
            // Each widget adds at most one part.
            if (auto *z = qobject_cast<Zelle *>(w))
                teile << z->text();
            else if (auto *m = qobject_cast<StatusMarke *>(w))
                teile << m->text();
            else if (auto *e = qobject_cast<Etikett *>(w))
                teile << e->text();
            else if (auto *l = qobject_cast<QLabel *>(w))
                teile << l->text();
        }
        zellen << teile.join(u'/');
    }
    return zellen.join(u'|');
}

struct ListenUmgebung : FreelancerUmgebung
{
    // Returns null when sign-in fails, which the tests catch with QVERIFY. Passing other rights
    // opens the same page for a user who may do less.
    FreelancerInhalt *oeffne(const QByteArray &rechte = alleRechte)
    {
        if (!meldeAn(rechte))
            return nullptr;
        return zeige<FreelancerInhalt>([this] { return new FreelancerInhalt(nullptr, container); });
    }
    // Waits until the row exists. Several tests call it only to be sure that the first list has
    // arrived before they count requests or look for something missing.
    QWidget *zeile(qint64 id) { return warteAuf(QStringLiteral("freelancer-zeile-%1").arg(id)); }
};

} // namespace

class FreelancerListeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtDieZeilen()
    {
        ListenUmgebung u;
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste()));
        QVERIFY(u.oeffne());
        QWidget *max = u.zeile(12);
        QVERIFY(max);
        // The cells are name and company, trades, contact, status. The day_rate 1250 becomes
        // "1.250 €", and the trade without a rate shows its name alone.
        QCOMPARE(zeilenText(max), "Muster, Max/Muster Licht GmbH|Licht · 1.250 €/Rigging|max@muster.de/0170 1234567|Aktiv");
        // Registered by themselves: names are text, never markup.
        QCOMPARE(zeilenText(u.zeile(13)), "<i>Kraft</i>, <b>Max</b>|–|–|Wartet auf Freigabe");
        // Checks all labels in the window, not just the row with markup. With Qt's automatic
        // format a name like <b>Max</b> would be drawn bold instead of being shown as written.
        for (auto *label : u.fenster->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // Without a filter the request has no query at all, not even empty parameters.
        QVERIFY(u.server.letzteAnfrage().query.isEmpty());
        speichereBild(u.fenster.get(), QStringLiteral("freelancer-liste"));
        auto *telefon = max->findChild<TelefonText *>();
        QCOMPARE(telefon->palette().color(QPalette::WindowText).rgba(), farbe::primaer); // it dials

        klicke(max);
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(FreelancerZiel{12}));
    }

    void wartendHinweis_data()
    {
        QTest::addColumn<int>("wartend");
        QTest::addColumn<QString>("text");
        QTest::newRow("eine") << 1 << "1 Anmeldung wartet auf eure Freigabe.";
        QTest::newRow("drei") << 3 << "3 Anmeldungen warten auf eure Freigabe.";
        QTest::newRow("keine") << 0 << "";
    }
    void wartendHinweis()
    {
        QFETCH(int, wartend);
        QFETCH(QString, text);
        ListenUmgebung u;
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste(wartend)));
        QVERIFY(u.oeffne());
        // Without this wait the row "keine" could pass simply because the list had not arrived
        // yet.
        QVERIFY(u.zeile(12));
        // For 0 the hint may be missing altogether; a null pointer then counts as the empty text
        // the row expects.
        auto *hinweis = finde<Meldung>(QStringLiteral("freelancer-wartend"), u.fenster.get());
        QCOMPARE(hinweis ? hinweis->text() : QString(), text);
    }

    void ansehenBehaeltDieSuche()
    {
        ListenUmgebung u;
        // Two waiting registrations make the hint appear, and with it the button
        // "freelancer-ansehen" that is clicked below.
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste(2)));
        QVERIFY(u.oeffne());
        QVERIFY(u.zeile(12));
        auto *suche = finde<QLineEdit>(QStringLiteral("freelancer-suche"), u.fenster.get());
        suche->setFocus();
        // The blank at the end is deliberate: the query is trimmed to q=max, but the field must
        // keep what was typed, even after the status filter is added.
        tippe(suche, QStringLiteral("max "));
        u.uhr.vorspulen(350);
        u.server.warteAufAnfragen(3); // "/auth/me", the first list, the search
        QCOMPARE(u.server.letzteAnfrage().query.toString(), "q=max");

        klicke(u.warteAuf(QStringLiteral("freelancer-ansehen")));
        u.server.warteAufAnfragen(4);
        QCOMPARE(u.server.letzteAnfrage().query.toString(), "q=max&status=wartet");
        auto *status = finde<QComboBox>(QStringLiteral("freelancer-status"), u.fenster.get());
        QCOMPARE(status->currentText(), "Wartet auf Freigabe");
        QCOMPARE(suche->text(), "max ");
    }

    void sucheWartetAufDieLetzteTaste()
    {
        ListenUmgebung u;
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste()));
        QVERIFY(u.oeffne());
        QVERIFY(u.zeile(12));
        auto *suche = finde<QLineEdit>(QStringLiteral("freelancer-suche"), u.fenster.get());
        suche->setFocus();
        // Each pause of 300 is shorter than the delay of 350, so each key restarts the wait. After
        // the last key 300 + 49 = 349 have passed and nothing may be sent; one more reaches 350
        // and sends a single request.
        for (const QString &taste : {QStringLiteral("M"), QStringLiteral("ü"), QStringLiteral("l")}) {
            tippe(suche, taste);
            u.uhr.vorspulen(300);
        }
        u.uhr.vorspulen(49);
        // The test clock does not move the network, so real time must pass before the count can
        // show that no request was made.
        QTest::qWait(50);
        QCOMPARE(u.server.anfragen().size(), 2); // "/auth/me" and the first list
        u.uhr.vorspulen(1);
        u.server.warteAufAnfragen(3);
        // The ü travels percent-encoded, so the value is decoded fully before it is compared.
        QCOMPARE(u.server.letzteAnfrage().query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), "Mül");
        // Moving far past the delay shows that the earlier keys left no timer behind that would
        // search again.
        u.uhr.vorspulen(1000);
        QTest::qWait(50);
        QCOMPARE(u.server.anfragen().size(), 3);
    }

    void gewerkWahlUndUnbekanntesGewerk()
    {
        ListenUmgebung u;
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste()));
        QVERIFY(u.oeffne());
        QVERIFY(u.zeile(12));
        auto *gewerk = finde<QComboBox>(QStringLiteral("freelancer-gewerk"), u.fenster.get());
        // Two trades come from the server, and one entry stands before them, so Rigging is at
        // index 2.
        QCOMPARE(gewerk->count(), 3);
        QCOMPARE(gewerk->itemText(2), "Rigging");
        // The next answer knows no trades at all, so the chosen trade 2 loses its name. The
        // selection must stay and appears as "Gewerk #2".
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'freelancer':[],'gewerke':[]}")));
        gewerk->setCurrentIndex(2);
        // QComboBox emits activated only when a user chooses an entry; setCurrentIndex does not,
        // so the test sends the signal itself.
        Q_EMIT gewerk->activated(2);
        u.server.warteAufAnfragen(3); // after "/auth/me" and the first list
        QCOMPARE(u.server.letzteAnfrage().query.toString(), "gewerk=2");
        QVERIFY(u.warteAuf(QStringLiteral("freelancer-leer")));
        QCOMPARE(u.warteAuf<QLabel>(QStringLiteral("freelancer-leer"))->text(), "Keine Freelancer gefunden.");
        QCOMPARE(gewerk->currentText(), "Gewerk #2");
        QVERIFY(finde(QStringLiteral("freelancer-suche"), u.fenster.get())); // the filter stays
    }

    void ohneRechtKeineKnoepfe()
    {
        ListenUmgebung u;
        // One waiting registration brings up the hint. Its button must remain with the right to
        // view alone, as it only filters the list, while the buttons for trades and for a new
        // freelancer are missing.
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste(1)));
        QVERIFY(u.oeffne(R"(["crew.view"])"));
        QVERIFY(u.zeile(12));
        QVERIFY(!finde(QStringLiteral("freelancer-gewerke"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("freelancer-anlegen"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("freelancer-ansehen"), u.fenster.get()));
    }

    void mitRechtFuehrenDieKnoepfeWeiter()
    {
        ListenUmgebung u;
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste()));
        QVERIFY(u.oeffne());
        klicke(u.warteAuf(QStringLiteral("freelancer-gewerke")));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(GewerkeZiel{}));
        // The page is shown without the shell, so navigating to the trades does not replace it and
        // the second button can still be clicked.
        klicke(u.warteAuf(QStringLiteral("freelancer-anlegen")));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(FreelancerFormZiel{}));
    }

    void eintragOhneIdScheitertMitWiederholung()
    {
        ListenUmgebung u;
        // The first entry is valid, yet the missing id in the second fails the whole list: an
        // error with a retry button appears instead of a shortened list.
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'freelancer':[{'id':1},{'last_name':'X'}]}")));
        QVERIFY(u.oeffne());
        auto *fehler = u.warteAuf<QLabel>(QStringLiteral("ladefehler"));
        QVERIFY(fehler);
        QCOMPARE(fehler->text(), "Die Freelancer konnten nicht geladen werden.");
        QVERIFY(!finde(QStringLiteral("freelancer-wartend"), u.fenster.get()));
        u.server.route("GET", "/api/v1/freelancer", Antwort::json(liste()));
        klicke(u.warteAuf(QStringLiteral("erneut-versuchen")));
        QVERIFY(u.zeile(12));
    }
};

QUORVEL_TEST(FreelancerListeTest)
#include "test_freelancer_liste.moc"
