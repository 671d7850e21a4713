/*
 * Drives the template list and the template form against a fake server and checks what is shown,
 * which requests go out and where navigation points afterwards. VorlagenUmgebung registers a
 * default answer for the usual paths. A test may replace one before the request it is meant for,
 * then signs in, shows a page and works on widgets found by object name. Requests and their
 * answers run through the event loop, so results are awaited with warteBis or warteAuf before they
 * are compared. Each test function builds its own environment, so request counts start afresh.
 */
#include "core/ui/knopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilentext.h"
#include "core/ui/zweispalten.h"
#include "features/verwaltung/presentation/verwaltung_providers.h"
#include "navigation/verlassenschutz.h"
#include "features/verwaltung/presentation/vorlage_formular.h"
#include "features/verwaltung/presentation/vorlagen_inhalt.h"
#include "support/testmain.h"
#include "verwaltungtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A run of JSON members without outer braces, to be joined by mitAuswahl. The fixtures are written
// in single quotes and must pass through ausHochkomma before Antwort::json gets them. The kinds
// under 'zumietarten' switch the form to the second set of placeholders; here that is 'anfrage'
// alone.
const char *const auswahlJson =
    "'arten':{'angebot':'Angebot','rechnung':'Rechnung','anfrage':'Anfrage an Lieferanten'},'zumietarten':['anfrage'],"
    "'platzhalter':{'{kunde}':'Name des Kunden','{nummer}':'Nummer des Dokuments'},"
    "'platzhalter_zumiete':{'{lieferant}':'Name des Vermieters','{zeitraum}':'Mietzeitraum'}";

// Puts the given members in front of the shared choices and closes the object. `vorne` must hold
// at least one member: the comma is always written, so an empty value would give "{,", which is
// not JSON.
QByteArray mitAuswahl(const QByteArray &vorne)
{
    return "{" + vorne + "," + auswahlJson + "}";
}

// The three rows differ on purpose. The kind is known, empty and not among 'arten'; is_default
// comes as 1, is absent and comes as true; the body has line breaks and repeated blanks, is empty
// and is one letter. The doubled backslash leaves \n for the JSON reader, which turns it into a
// line break. auswahlJson is initialised at compile time, so it is ready when these byte arrays
// are built at start-up.
const QByteArray vorlagenListeJson = mitAuswahl(
    "'vorlagen':[{'id':3,'name':'Angebot Erstkontakt','doc_type':'angebot','subject':'Ihr Angebot {nummer}',"
    "'body':'Guten Tag {kunde},\\n\\nanbei   unser Angebot.','is_default':1},"
    "{'id':7,'name':'Allgemein','doc_type':'','subject':'Unterlagen','body':''},"
    "{'id':8,'name':'Gutschrift','doc_type':'gutschrift','subject':'Gutschrift','body':'x','is_default':true}]");

// The sort order is 2, not the 0 a new template sends, so a test can tell that the stored value
// goes back to the server.
const QByteArray vorlage7FormJson = mitAuswahl(
    "'vorlage':{'id':7,'name':'Allgemein','doc_type':'','subject':'Unterlagen','body':'Hallo Welt','sort_order':2}");
// 'lieferschein_alt' is missing from 'arten', so the form has to show a stored kind it cannot
// offer by name.
const QByteArray vorlage9FormJson = mitAuswahl(
    "'vorlage':{'id':9,'name':'Lieferschein alt','doc_type':'lieferschein_alt','subject':'Lieferung','body':''}");

// Adds the template routes and the lookups for both pages to the shared environment, which brings
// the server, session, window and container.
struct VorlagenUmgebung : VerwaltungUmgebung
{
    VorlagenUmgebung()
    {
        // server.route takes the full path and a finished answer. The shorter route() further down
        // takes the path without /api/v1 and the body still in single quotes.
        server.route("GET", "/api/v1/vorlagen", Antwort::json(ausHochkomma(vorlagenListeJson.constData())));
        server.route("GET", "/api/v1/vorlagen/neu", Antwort::json(ausHochkomma(mitAuswahl("'vorlage':{}").constData())));
        server.route("GET", "/api/v1/vorlagen/7", Antwort::json(ausHochkomma(vorlage7FormJson.constData())));
        server.route("GET", "/api/v1/vorlagen/9", Antwort::json(ausHochkomma(vorlage9FormJson.constData())));
        // The ids in the answers (12 for a new template, 13 for a copy) occur nowhere in the list,
        // so a target with such an id can only come from the answer.
        route("POST", "/vorlagen", "{'vorlage':{'id':12,'name':'Rechnung freundlich'}}");
        route("POST", "/vorlagen/7/bearbeiten", "{'vorlage':{'id':7,'name':'Allgemein'}}");
        route("POST", "/vorlagen/3/kopie", "{'vorlage':{'id':13,'name':'Angebot Erstkontakt (Kopie)'}}");
        route("POST", "/vorlagen/7/loeschen", "{}");
    }

    // Signs in and shows the list page. True means only that the page was built: ohneRecht gets
    // true as well, though it sees no rows. Tests therefore wait for a row or a notice of their
    // own.
    bool zeigeListe(const QByteArray &nutzer = verwalter)
    {
        if (!sitzung.meldeAn(nutzer))
            return false;
        // Sets the navigation target to match the page. The page itself is created directly on the
        // next line, so a later change of target does not replace it; kopie relies on this to
        // click a second row after the first click has moved the target.
        nav().geheZu(Bereich::vorlagen);
        return zeige<VorlagenInhalt>([this] { return new VorlagenInhalt(nullptr, container); }) != nullptr;
    }

    // Signs in as administrator and opens the form for `id`, or for a new template without one. It
    // waits for the object name "vorlage-7" or "vorlage-neu" and gives null if the sign-in fails
    // or the form does not appear, so callers check it with QVERIFY.
    VorlageFormular *oeffne(std::optional<qint64> id = std::nullopt, QSize groesse = {900, 1000})
    {
        if (!sitzung.meldeAn(verwalter))
            return nullptr;
        nav().zeigeVorlageFormular(id);
        // The result can be dropped, because the wait below notices if no form comes up.
        zeige<VorlageFormularScreen>([this, id] { return new VorlageFormularScreen(id, nullptr, container); }, groesse);
        return warteAuf<VorlageFormular>(id ? QStringLiteral("vorlage-%1").arg(*id) : QStringLiteral("vorlage-neu"));
    }

    // Gives the placeholder buttons on show as "key=tooltip", for example "{kunde}=Name des
    // Kunden", so one comparison covers the keys, their explanations and their order.
    QStringList platzhalter()
    {
        QStringList liste;
        for (Knopf *k : fenster->findChildren<Knopf *>(QStringLiteral("platzhalter"))) {
            // Hidden buttons are skipped, so a set that has been swapped out does not count.
            // isVisibleTo asks relative to the window and does not depend on the window itself
            // being on screen.
            if (k->isVisibleTo(fenster.get()))
                liste << k->text() + u'=' + k->toolTip();
        }
        return liste;
    }
    using VerwaltungUmgebung::text;
    // Declaring text() here would hide the base class functions of that name; the using line above
    // keeps them, so text(name) still reads a single field.
    QTextEdit *text() { return finde<QTextEdit>(QStringLiteral("body"), fenster.get()); }
    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
    QList<Knopf *> kopieKnoepfe() { return fenster->findChildren<Knopf *>(QStringLiteral("vorlage-kopie")); }
    // Finds a button by its key, whether it is visible or not, and gives null if there is none.
    Knopf *platzhalterKnopf(const QString &schluessel)
    {
        for (Knopf *k : fenster->findChildren<Knopf *>(QStringLiteral("platzhalter"))) {
            if (k->text() == schluessel)
                return k;
        }
        return nullptr;
    }
    // The lookup result is used at once, so the form must already be open.
    QString brotkrumenTitel() { return finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), fenster.get())->text(); }
    // How often the list was fetched (a page of the list is watched by `liste`).
    int listenAbrufe() const { return anfragenAn(QStringLiteral("/vorlagen")) - schreibAnfragenAn(QStringLiteral("/vorlagen")); }
    // Counts POSTs to exactly this path. Reading the list and creating a template share
    // "/vorlagen", which is why listenAbrufe subtracts this number: one fetch, one POST and one
    // more fetch make 3 requests, less 1 POST gives 2 fetches.
    int schreibAnfragenAn(const QString &pfad) const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.methode == "POST" && a.pfad == QStringLiteral("/api/v1") + pfad ? 1 : 0;
        return n;
    }
};

} // namespace

// Covers the list page: its rows, the text excerpt, copying, and the empty, failed and forbidden
// states.
class VorlagenListeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtVorlagen()
    {
        VorlagenUmgebung u;
        QVERIFY(u.zeigeListe());
        auto *erste = u.warteAuf<TabellenZeile>(QStringLiteral("vorlage-zeile-3"));
        QVERIFY(erste);
        // The badge text sits between name and kind because this row is preselected. The body's
        // line breaks and triple blank shrink to single blanks, and the ellipsis follows although
        // nothing was cut.
        QCOMPARE(gezeigteTexte(erste), QStringList({"Angebot Erstkontakt", "vorausgewählt", "Angebot", "Ihr Angebot {nummer}",
                                                    "Guten Tag {kunde}, anbei unser Angebot.…", "Bearbeiten", "Kopie"}));
        // An empty type is "alle"; a type the server no longer names shows itself; an empty text "…".
        QCOMPARE(gezeigteTexte(u.warteAuf(QStringLiteral("vorlage-zeile-7"))).mid(1, 3),
                 QStringList({"alle", "Unterlagen", "…"}));
        // This row's is_default is true where row 3 has 1; both forms must lead to the badge.
        QCOMPARE(gezeigteTexte(u.warteAuf(QStringLiteral("vorlage-zeile-8"))).mid(0, 3),
                 QStringList({"Gutschrift", "vorausgewählt", "gutschrift"}));
        // Each preselected template (one per kind) carries the badge.
        QCOMPARE(u.fenster->findChildren<QWidget *>(QStringLiteral("vorlage-vorausgewaehlt")).size(), 2);
        QTest::qWait(100);
        speichereBild(u.fenster.get(), QStringLiteral("vorlagen-liste"));
        // A click on the row itself opens the form, without going through its edit button.
        klicke(erste);
        QCOMPARE(u.ziel(), zielText(VorlageFormZiel{3}));
    }

    // Qt Test runs textAnfang once for each of these rows. The limit is 70 characters of text and
    // the ellipsis comes on top: 75 letters give 70 plus "…", 71 in all, while exactly 70 are kept
    // whole. The ellipsis is added to short and empty texts too.
    void textAnfang_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anfang");
        QTest::newRow("kurz") << "Hallo" << "Hallo…";
        QTest::newRow("leer") << "" << "…";
        QTest::newRow("Zeilen") << "a\n\n b\t c" << "a b c…";
        QTest::newRow("Anrede") << "Hallo  {kunde},\n\nanbei" << "Hallo {kunde}, anbei…";
        QTest::newRow("70") << QString(70, u'x') << QString(70, u'x') + u'…';
        QTest::newRow("lang") << QString(75, u'x') << QString(70, u'x') + u'…';
    }
    void textAnfang()
    {
        QFETCH(QString, text);
        QFETCH(QString, anfang);
        QCOMPARE(VorlagenListenSeite::textAnfang(text), anfang);
    }

    // The answer leaves out 'arten' and the placeholders as well, so the empty notice must not
    // depend on them.
    void leer()
    {
        VorlagenUmgebung u;
        u.server.route("GET", "/api/v1/vorlagen", Antwort::json("{\"vorlagen\":[]}"));
        QVERIFY(u.zeigeListe());
        QVERIFY(u.warteAuf(QStringLiteral("vorlagen-leer")));
    }

    void kopie_data()
    {
        QTest::addColumn<bool>("gelingt");
        QTest::newRow("gelingt") << true;
        QTest::newRow("scheitert") << false;
    }
    // Runs once for a copy that succeeds and once for one that fails. The rows are clicked while
    // the request is still open, to show what the late answer does to the navigation.
    void kopie()
    {
        QFETCH(bool, gelingt);
        VorlagenUmgebung u;
        const Antwort antwort = gelingt ? Antwort::json(ausHochkomma("{'vorlage':{'id':13,'name':'Kopie'}}"))
                                        : Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Kopie ging schief.")});
        // The delay of 300 ms keeps the request open long enough to look at the disabled buttons
        // and click elsewhere.
        u.server.route("POST", "/api/v1/vorlagen/3/kopie", antwort.verzoegert(300));
        QVERIFY(u.zeigeListe());
        QVERIFY(u.warteAuf(QStringLiteral("vorlage-zeile-3")));
        const QString vorher = u.ziel();
        klicke(finde(QStringLiteral("vorlage-kopie"), finde(QStringLiteral("vorlage-zeile-3"), u.fenster.get())));
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/vorlagen/3/kopie")) == 1; }));
        // One button per row, and all three are locked although only the one in row 3 was clicked.
        QCOMPARE(u.kopieKnoepfe().size(), 3);
        for (Knopf *k : u.kopieKnoepfe())
            QVERIFY(!k->isEnabled());
        // "Bearbeiten" and the row stay usable while the copy runs.
        klicke(finde(QStringLiteral("vorlage-bearbeiten"), finde(QStringLiteral("vorlage-zeile-7"), u.fenster.get())));
        QCOMPARE(u.ziel(), zielText(VorlageFormZiel{7}));
        klicke(finde(QStringLiteral("vorlage-zeile-8"), u.fenster.get()));
        QCOMPARE(u.ziel(), zielText(VorlageFormZiel{8}));
        // The message marks the arrival of the answer; before that the target still says nothing
        // about the copy.
        QVERIFY(warteBis([&] { return !u.meldung().isEmpty(); }));
        QCOMPARE(u.meldung(), gelingt ? "Kopie angelegt – jetzt anpassen." : "Kopie ging schief.");
        // A successful copy leads to the new template 13 even though the user has meanwhile gone
        // to 8. A failed one leaves the target at 8.
        QCOMPARE(u.ziel(), gelingt ? zielText(VorlageFormZiel{13}) : zielText(VorlageFormZiel{8}));
        QVERIFY(warteBis([&] { return u.kopieKnoepfe().at(0)->isEnabled(); }));
        // The list is fetched again after a copy only.
        if (gelingt)
            QVERIFY(warteBis([&] { return u.listenAbrufe() == 2; }));
        // Leaves time for a surplus fetch to show itself, which would raise the count to 3 after
        // success or 2 after failure.
        QTest::qWait(100);
        QCOMPARE(u.listenAbrufe(), gelingt ? 2 : 1);
        QCOMPARE(gezeigteTexte(finde(QStringLiteral("vorlage-zeile-3"), u.fenster.get())).at(0), "Angebot Erstkontakt");
        Q_UNUSED(vorher);
    }

    // A failed load must leave the head of the page in place and offer a retry that works.
    void ladefehler()
    {
        VorlagenUmgebung u;
        u.server.route("GET", "/api/v1/vorlagen", Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Datenbank weg.")}));
        QVERIFY(u.zeigeListe());
        auto *knopf = u.warteAuf(QStringLiteral("erneut-versuchen"));
        QVERIFY(knopf);
        auto *text = finde<QLabel>(QStringLiteral("ladefehler"), u.fenster.get());
        QCOMPARE(text->text(), "Datenbank weg.");
        // The title row and the small text stay above the error.
        QWidget *titel = finde(QStringLiteral("vorlage-anlegen"), u.fenster.get());
        QWidget *erklaerung = finde(QStringLiteral("vorlagen-erklaerung"), u.fenster.get());
        QVERIFY(titel->isVisible() && erklaerung->isVisible());
        // Both positions are mapped to the window because widgets with different parents have
        // coordinates that cannot be compared directly.
        QVERIFY(erklaerung->mapTo(u.fenster.get(), QPoint(0, 0)).y() > titel->mapTo(u.fenster.get(), QPoint(0, 0)).y());
        QVERIFY(text->mapTo(u.fenster.get(), QPoint(0, 0)).y() > erklaerung->mapTo(u.fenster.get(), QPoint(0, 0)).y());
        speichereBild(u.fenster.get(), QStringLiteral("vorlagen-ladefehler"));
        // The good answer has to be in place before the retry is clicked, or the second fetch
        // would fail like the first.
        u.server.route("GET", "/api/v1/vorlagen", Antwort::json(ausHochkomma(vorlagenListeJson.constData())));
        klicke(knopf);
        QVERIFY(u.warteAuf(QStringLiteral("vorlage-zeile-3")));
    }

    // Without the right, the page shows its notice and does not even ask the server for the list.
    void ohneRecht()
    {
        VorlagenUmgebung u;
        QVERIFY(u.zeigeListe(disponent));
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen")), 0);
    }
};

// Covers the form: placeholders, saving, error display, leaving, deleting and the column layout.
class VorlageFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Switches to the rental request and back twice, once through an ordinary kind and once
    // through the empty one, since both must bring the general set back.
    void platzhalterJeArt()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        const QStringList allgemein{"{kunde}=Name des Kunden", "{nummer}=Nummer des Dokuments"};
        const QStringList zumiete{"{lieferant}=Name des Vermieters", "{zeitraum}=Mietzeitraum"};
        QCOMPARE(u.platzhalter(), allgemein);
        auto *art = finde<QComboBox>(QStringLiteral("doc_type"), u.fenster.get());
        // The new buttons show once the event loop ran.
        waehle(art, QStringLiteral("Anfrage an Lieferanten"));
        QVERIFY(warteBis([&] { return u.platzhalter() == zumiete; }));
        waehle(art, QStringLiteral("Rechnung"));
        QVERIFY(warteBis([&] { return u.platzhalter() == allgemein; }));
        waehle(art, QStringLiteral("Anfrage an Lieferanten"));
        QVERIFY(warteBis([&] { return u.platzhalter() == zumiete; }));
        waehle(art, QStringLiteral("– für alle Dokumentarten –"));
        QVERIFY(warteBis([&] { return u.platzhalter() == allgemein; }));
        // Every placeholder is a button of its own that Tab reaches, named by its key.
        Knopf *kunde = u.platzhalterKnopf(QStringLiteral("{kunde}"));
        QVERIFY(kunde);
        QCOMPARE(kunde->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(kunde->accessibleName(), "{kunde}");
    }

    void gespeicherteArt()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(9));
        auto *art = finde<QComboBox>(QStringLiteral("doc_type"), u.fenster.get());
        QCOMPARE(art->currentText(), "(gespeicherter Wert: lieferschein_alt)");
        QCOMPARE(u.platzhalter(), QStringList({"{kunde}=Name des Kunden", "{nummer}=Nummer des Dokuments"}));
        // Kept as it was, the stored kind is no change and goes back unchanged.
        bool gefragt = true;
        // True with `gefragt` false means the page may be left without a question. The flag starts
        // as true, so the check below passes only if the call has reset it.
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
    }

    void einfuegen_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<int>("von"); // -1: the text never had a cursor
        QTest::addColumn<int>("bis");
        QTest::addColumn<QString>("nachher");
        QTest::addColumn<int>("cursor");
        // "{kunde}" has 7 characters, which gives the expected cursor: 5 + 7 = 12 at the end of
        // "Hallo", 6 + 7 = 13 after "Hallo ", and 0 + 7 = 7 at the start. In the selection row,
        // positions 6 to 10 cover "Welt", which the key replaces.
        QTest::newRow("unberührt: ans Ende") << "Hallo" << -1 << -1 << "Hallo{kunde}" << 12;
        QTest::newRow("Cursor in der Mitte") << "Hallo Welt" << 6 << 6 << "Hallo {kunde}Welt" << 13;
        QTest::newRow("Auswahl ersetzt") << "Hallo Welt" << 6 << 10 << "Hallo {kunde}" << 13;
        QTest::newRow("Cursor am Anfang") << "Hallo" << 0 << 0 << "{kunde}Hallo" << 7;
    }
    void einfuegen()
    {
        QFETCH(QString, vorher);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(QString, nachher);
        QFETCH(int, cursor);
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        QTextEdit *text = u.text();
        // setPlainText leaves the cursor at position 0. The untouched row still expects the key at
        // the end, so the form must tell a field nobody has entered from one whose cursor was put
        // at the start.
        text->setPlainText(vorher);
        if (von >= 0) {
            // The click makes the field count as entered. It goes to the viewport, which is the
            // part of a QTextEdit that takes mouse events.
            klicke(text->viewport());
            QTextCursor c = text->textCursor();
            // The first call sets cursor and anchor, the second moves only the cursor, so equal
            // values select nothing. textCursor() hands out a copy, hence setTextCursor
            // afterwards.
            c.setPosition(von);
            c.setPosition(bis, QTextCursor::KeepAnchor);
            text->setTextCursor(c);
        }
        klicke(u.platzhalterKnopf(QStringLiteral("{kunde}")));
        QCOMPARE(text->toPlainText(), nachher);
        QCOMPARE(text->textCursor().position(), cursor);
        QVERIFY(!text->textCursor().hasSelection());
        // The insertion works through the cursor alone and does not pull the focus back into the
        // text.
        QVERIFY(!text->hasFocus());
    }

    void neueVorlageAnlegen()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne());
        // There is nothing to delete before the first save, so the button is absent, not just
        // disabled.
        QVERIFY(!finde(QStringLiteral("vorlage-loeschen"), u.fenster.get()));
        QCOMPARE(finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), u.fenster.get())->text(), "Neue Vorlage");
        speichereBild(u.fenster.get(), QStringLiteral("vorlage-formular-neu"));
        u.tippeIn(QStringLiteral("name"), QStringLiteral(" Rechnung freundlich "));
        waehle(finde<QComboBox>(QStringLiteral("doc_type"), u.fenster.get()), QStringLiteral("Rechnung"));
        u.tippeIn(QStringLiteral("subject"), QStringLiteral("Ihre Rechnung"));
        klicke(finde(QStringLiteral("is_default"), u.fenster.get()));
        u.speichern();
        // Waiting for the return to the list ensures that the POST was answered before its body is
        // read.
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::vorlagen}); }));
        // The name arrives without its outer blanks. The ticked box is sent as "1" and the sort
        // order as a string too.
        QCOMPARE(u.koerper(QStringLiteral("/vorlagen")).alsJson(),
                 R"({"name":"Rechnung freundlich","doc_type":"rechnung","subject":"Ihre Rechnung","body":"","is_default":"1","sort_order":"0"})");
        QCOMPARE(u.meldung(), "Vorlage «Rechnung freundlich» angelegt.");
    }

    // Saving without a real change sends nothing but still returns to the list.
    void bestehendeSpeichern()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        QCOMPARE(finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), u.fenster.get())->text(), "Allgemein");
        speichereBild(u.fenster.get(), QStringLiteral("vorlage-formular-bearbeiten"));
        // A blank at the end of the name is no change.
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Allgemein "));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Keine Änderungen."); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen/7/bearbeiten")), 0);
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::vorlagen}));
    }

    void geaendertSpeichern()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        u.tippeIn(QStringLiteral("subject"), QStringLiteral("Neue Unterlagen"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Vorlage gespeichert."); }));
        const JsonWert koerper = u.koerper(QStringLiteral("/vorlagen/7/bearbeiten"));
        QCOMPARE(koerper["subject"], JsonWert("Neue Unterlagen"));
        // An unticked box is left out of the body altogether; it is not sent as "0".
        QVERIFY(!koerper.toMap().enthaelt("is_default"));
        QCOMPARE(koerper["sort_order"], JsonWert("2"));
    }

    // Unlike an existing template, a new one is posted even when nothing was entered, with its
    // empty fields included.
    void neuUnberuehrt()
    {
        VorlagenUmgebung u;
        u.route("POST", "/vorlagen", "{'vorlage':{'id':12,'name':'Angebot kurz'}}");
        QVERIFY(u.oeffne());
        QCOMPARE(u.brotkrumenTitel(), "Neue Vorlage");
        // No list page is open here, so the test subscribes to the list itself. That gives a first
        // fetch to count from, and the one after saving then shows as the second.
        auto liste = u.container.listen(vorlagenListeProvider, [](const AsyncValue<VorlagenListe> &) {}, true);
        QVERIFY(warteBis([&] { return u.listenAbrufe() == 1; }));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::vorlagen}); }));
        QCOMPARE(u.koerper(QStringLiteral("/vorlagen")).alsJson(),
                 R"({"name":"","doc_type":"","subject":"","body":"","sort_order":"0"})");
        // The typed name was empty, so this one can only come from the server's answer.
        QCOMPARE(u.meldung(), "Vorlage «Angebot kurz» angelegt.");
        QVERIFY(warteBis([&] { return u.listenAbrufe() == 2; }));
    }

    // Outer blanks are trimmed from the name but kept in the body.
    void textBehaeltLeerzeichen()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        auto liste = u.container.listen(vorlagenListeProvider, [](const AsyncValue<VorlagenListe> &) {}, true);
        QVERIFY(warteBis([&] { return u.listenAbrufe() == 1; }));
        u.tippeIn(QStringLiteral("name"), QStringLiteral(" Name "));
        // The breadcrumb keeps the stored name while the name changes.
        QCOMPARE(u.brotkrumenTitel(), "Allgemein");
        u.text()->setFocus();
        // The blank has to land behind "Hallo Welt", so the cursor is moved to the end first.
        u.text()->moveCursor(QTextCursor::End);
        QTest::keyClick(u.text(), Qt::Key_Space);
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Vorlage gespeichert."); }));
        const JsonWert koerper = u.koerper(QStringLiteral("/vorlagen/7/bearbeiten"));
        QCOMPARE(koerper["name"], JsonWert("Name"));
        QCOMPARE(koerper["body"], JsonWert("Hallo Welt "));
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::vorlagen}));
        QVERIFY(warteBis([&] { return u.listenAbrufe() == 2; }));
    }

    void zweiKlicksEinPost()
    {
        VorlagenUmgebung u;
        // The delayed answer keeps the first POST open while the second click arrives.
        u.server.route("POST", "/api/v1/vorlagen",
                       Antwort::json(ausHochkomma("{'vorlage':{'id':12,'name':'Neu'}}")).verzoegert(300));
        QVERIFY(u.oeffne());
        u.speichern();
        u.speichern();
        QVERIFY(!finde(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled());
        QVERIFY(!finde(QStringLiteral("formular-abbrechen"), u.fenster.get())->isEnabled());
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Vorlage «Neu» angelegt."); }));
        QCOMPARE(u.schreibAnfragenAn(QStringLiteral("/vorlagen")), 1);
    }

    void fehlerBeimSpeichern_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QStringList>("imKasten");
        QTest::addColumn<QString>("snack");
        // A 422 with messages fills the box in the form and leaves the snack empty. Without
        // messages there is nothing to list, so a fixed sentence goes to the snack. Any messages
        // of a 500 go to the snack, not into the box.
        QTest::newRow("422 mit Meldungen") << 422 << "validation" << QStringList{"Name fehlt.", "Betreff fehlt."}
                                           << QStringList{"Name fehlt.", "Betreff fehlt."} << "";
        QTest::newRow("422 ohne Meldungen") << 422 << "validation" << QStringList{} << QStringList{}
                                            << "Die Eingaben sind unvollständig oder ungültig.";
        QTest::newRow("500") << 500 << "server_error" << QStringList{"Datenbank weg."} << QStringList{} << "Datenbank weg.";
    }
    void fehlerBeimSpeichern()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QStringList, meldungen);
        QFETCH(QStringList, imKasten);
        QFETCH(QString, snack);
        VorlagenUmgebung u;
        u.server.route("POST", "/api/v1/vorlagen/7/bearbeiten", Antwort::fehler(status, code, meldungen));
        QVERIFY(u.oeffne(7));
        u.tippeIn(QStringLiteral("subject"), QStringLiteral("Neue Unterlagen"));
        u.speichern();
        // The save button is also enabled before the request starts. Waiting for the POST first
        // makes sure that the next line sees the button released again after the answer.
        QVERIFY(warteBis([&] { return u.schreibAnfragenAn(QStringLiteral("/vorlagen/7/bearbeiten")) == 1; }));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled(); }));
        QTest::qWait(50);
        QCOMPARE(u.fehler(), imKasten);
        QCOMPARE(u.meldung(), snack);
        // The form stays as typed.
        QCOMPARE(u.text(QStringLiteral("subject")), "Neue Unterlagen");
        QCOMPARE(u.ziel(), zielText(VorlageFormZiel{7}));
        if (!imKasten.isEmpty())
            speichereBild(u.fenster.get(), QStringLiteral("vorlage-formular-fehler"));
    }

    // Leaves a changed form in two ways, through the shell and through its own cancel button, and
    // expects one question each time.
    void verlassenUndAbbrechen()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Allgemein neu"));
        // Leaving through the shell asks; "Abbrechen" there keeps the form.
        Lauf<bool> lauf = starte(navigation::darfVerlassen(u.container));
        // The call was started but not awaited, since it cannot finish until the dialog is
        // answered.
        QVERIFY(warteBis([&] { return findeDialog(QStringLiteral("frage"), 0) != nullptr; }));
        // beantworte gives title and text joined by "|" and presses the button that refuses or,
        // with true, confirms.
        QCOMPARE(u.beantworte(false), "Änderungen verwerfen?|Was hier eingetragen ist, wird nicht gespeichert.");
        QVERIFY(!test::warteAuf(lauf));
        QCOMPARE(u.text(QStringLiteral("name")), "Allgemein neu");
        // The form's "Abbrechen": one question, confirmed, then the list without a second one.
        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        QCOMPARE(u.beantworte(true), "Änderungen verwerfen?|Was hier eingetragen ist, wird nicht gespeichert.");
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::vorlagen}); }));
        // Allows 100 ms for a second dialog that must not come.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 100));
        bool gefragt = true;
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen/7/bearbeiten")), 0);
    }

    // One width on each side of the point where the columns go below each other.
    void spalten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("1100") << 1100 << true;
        QTest::newRow("800") << 800 << false;
    }
    void spalten()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7, {breite, 1100}));
        QTest::qWait(50);
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("vorlage-spalten"), u.fenster.get());
        QVERIFY(spalten);
        QCOMPARE(spalten->nebeneinander(), nebeneinander);
        const QRect vorlage = spalten->links()->geometry();
        const QRect rechts = spalten->rechts()->geometry();
        if (nebeneinander) {
            QCOMPARE(rechts.width(), 340);
            // QRect::right() is the last pixel inside the rectangle, so 1 is taken off to get the
            // true gap: a column ending at pixel 699 and one starting at 718 are 718 - 699 - 1 =
            // 18 apart.
            QCOMPARE(rechts.left() - vorlage.right() - 1, 18);
            QCOMPARE(rechts.top(), vorlage.top());
        } else {
            QCOMPARE(rechts.width(), vorlage.width());
            QVERIFY(rechts.top() >= vorlage.bottom());
        }
        // Page room: 20 px at the sides, 16 px above.
        QCOMPARE(spalten->mapTo(u.fenster.get(), QPoint(0, 0)).x(), 20);
        speichereBild(u.fenster.get(), QStringLiteral("vorlage-formular-%1").arg(breite));
    }

    // A rejected new template shows the server's messages in their order and keeps the form open,
    // still without an id.
    void validierung()
    {
        VorlagenUmgebung u;
        u.server.route("POST", "/api/v1/vorlagen",
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Name fehlt."), QStringLiteral("Betreff fehlt.")}));
        QVERIFY(u.oeffne());
        u.speichern();
        QVERIFY(warteBis([&] { return !u.fehler().isEmpty(); }));
        QCOMPARE(u.fehler(), QStringList({"Name fehlt.", "Betreff fehlt."}));
        QCOMPARE(u.ziel(), zielText(VorlageFormZiel{}));
    }

    void loeschen()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        u.tippeIn(QStringLiteral("subject"), QStringLiteral("geändert")); // no leave question after the delete
        klicke(finde(QStringLiteral("vorlage-loeschen"), u.fenster.get()));
        QCOMPARE(u.beantworte(false), "Vorlage löschen|Vorlage wirklich löschen?");
        // Gives a request that was sent by mistake time to arrive before the count is compared
        // with 0.
        QTest::qWait(50);
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen/7/loeschen")), 0);
        klicke(finde(QStringLiteral("vorlage-loeschen"), u.fenster.get()));
        u.beantworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Vorlage gelöscht."); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen/7/loeschen")), 1);
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::vorlagen}));
        // The subject was changed before the delete, yet neither the return to the list nor a
        // later attempt to leave may ask about it.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 100));
        bool gefragt = true;
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
    }

    void verlassenMitAenderung()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        bool gefragt = false;
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
        // Ticking the box alone counts as a change, without any text being typed.
        klicke(finde(QStringLiteral("is_default"), u.fenster.get()));
        QVERIFY(!u.darfGehen(false, &gefragt));
        QVERIFY(gefragt);
    }

    void ohneRechtUndLadefehler()
    {
        VorlagenUmgebung u;
        QVERIFY(u.sitzung.meldeAn(disponent));
        // oeffne() is no use here: it signs in as administrator and waits for the form, which does
        // not appear when the right is missing or the load fails.
        u.zeige<VorlageFormularScreen>([&u] { return new VorlageFormularScreen(7, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));

        // A second environment keeps the other sign-in and the failing route apart from the first
        // case.
        VorlagenUmgebung v;
        v.server.route("GET", "/api/v1/vorlagen/7", Antwort::fehler(404, QStringLiteral("nicht_gefunden"), {QStringLiteral("Diese Vorlage gibt es nicht mehr.")}));
        QVERIFY(v.sitzung.meldeAn(verwalter));
        v.zeige<VorlageFormularScreen>([&v] { return new VorlageFormularScreen(7, nullptr, v.container); });
        QVERIFY(v.warteAuf(QStringLiteral("erneut-versuchen")));
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), v.fenster.get())->text(), "Diese Vorlage gibt es nicht mehr.");
    }
};

// Both classes are declared in a .cpp file with Q_OBJECT, so the generated moc code is included at
// the very end, where it can see their full definitions.
QUORVEL_TEST(VorlagenListeTest)
QUORVEL_TEST(VorlageFormularTest)
#include "test_vorlagen.moc"
