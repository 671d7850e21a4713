#include "core/ui/knopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilentext.h"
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

const char *const auswahlJson =
    "'arten':{'angebot':'Angebot','rechnung':'Rechnung','anfrage':'Anfrage an Lieferanten'},'zumietarten':['anfrage'],"
    "'platzhalter':{'{kunde}':'Name des Kunden','{nummer}':'Nummer des Dokuments'},"
    "'platzhalter_zumiete':{'{lieferant}':'Name des Vermieters','{zeitraum}':'Mietzeitraum'}";

QByteArray mitAuswahl(const QByteArray &vorne)
{
    return "{" + vorne + "," + auswahlJson + "}";
}

const QByteArray vorlagenListeJson = mitAuswahl(
    "'vorlagen':[{'id':3,'name':'Angebot Erstkontakt','doc_type':'angebot','subject':'Ihr Angebot {nummer}',"
    "'body':'Guten Tag {kunde},\\n\\nanbei   unser Angebot.','is_default':1},"
    "{'id':7,'name':'Allgemein','doc_type':'','subject':'Unterlagen','body':''},"
    "{'id':8,'name':'Gutschrift','doc_type':'gutschrift','subject':'Gutschrift','body':'x'}]");

const QByteArray vorlage7FormJson = mitAuswahl(
    "'vorlage':{'id':7,'name':'Allgemein','doc_type':'','subject':'Unterlagen','body':'Hallo Welt','sort_order':2}");

struct VorlagenUmgebung : VerwaltungUmgebung
{
    VorlagenUmgebung()
    {
        server.route("GET", "/api/v1/vorlagen", Antwort::json(ausHochkomma(vorlagenListeJson.constData())));
        server.route("GET", "/api/v1/vorlagen/neu", Antwort::json(ausHochkomma(mitAuswahl("'vorlage':{}").constData())));
        server.route("GET", "/api/v1/vorlagen/7", Antwort::json(ausHochkomma(vorlage7FormJson.constData())));
        route("POST", "/vorlagen", "{'vorlage':{'id':12,'name':'Rechnung freundlich'}}");
        route("POST", "/vorlagen/7/bearbeiten", "{'vorlage':{'id':7,'name':'Allgemein'}}");
        route("POST", "/vorlagen/3/kopie", "{'vorlage':{'id':13,'name':'Angebot Erstkontakt (Kopie)'}}");
        route("POST", "/vorlagen/7/loeschen", "{}");
    }

    bool zeigeListe(const QByteArray &nutzer = verwalter)
    {
        if (!sitzung.meldeAn(nutzer))
            return false;
        nav().geheZu(Bereich::vorlagen);
        return zeige<VorlagenInhalt>([this] { return new VorlagenInhalt(nullptr, container); }) != nullptr;
    }

    VorlageFormular *oeffne(std::optional<qint64> id = std::nullopt)
    {
        if (!sitzung.meldeAn(verwalter))
            return nullptr;
        nav().zeigeVorlageFormular(id);
        zeige<VorlageFormularScreen>([this, id] { return new VorlageFormularScreen(id, nullptr, container); }, {900, 1000});
        return warteAuf<VorlageFormular>(id ? QStringLiteral("vorlage-%1").arg(*id) : QStringLiteral("vorlage-neu"));
    }

    QStringList platzhalter()
    {
        QStringList liste;
        for (Knopf *k : fenster->findChildren<Knopf *>(QStringLiteral("platzhalter"))) {
            if (k->isVisibleTo(fenster.get()))
                liste << k->text() + u'=' + k->toolTip();
        }
        return liste;
    }
    QTextEdit *text() { return finde<QTextEdit>(QStringLiteral("body"), fenster.get()); }
    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
    QList<Knopf *> kopieKnoepfe() { return fenster->findChildren<Knopf *>(QStringLiteral("vorlage-kopie")); }
};

} // namespace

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
        QCOMPARE(gezeigteTexte(erste), QStringList({"Angebot Erstkontakt", "vorausgewählt", "Angebot", "Ihr Angebot {nummer}",
                                                    "Guten Tag {kunde}, anbei unser Angebot.…", "Bearbeiten", "Kopie"}));
        // An empty type is "alle"; a type the server no longer names shows itself; an empty text "…".
        QCOMPARE(gezeigteTexte(u.warteAuf(QStringLiteral("vorlage-zeile-7"))).mid(1, 3),
                 QStringList({"alle", "Unterlagen", "…"}));
        QCOMPARE(gezeigteTexte(u.warteAuf(QStringLiteral("vorlage-zeile-8"))).at(1), "gutschrift");
        QTest::qWait(100);
        speichereBild(u.fenster.get(), QStringLiteral("vorlagen-liste"));
        klicke(erste);
        QCOMPARE(u.ziel(), zielText(VorlageFormZiel{3}));
    }

    void textAnfang_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anfang");
        QTest::newRow("kurz") << "Hallo" << "Hallo…";
        QTest::newRow("leer") << "" << "…";
        QTest::newRow("Zeilen") << "a\n\n b\t c" << "a b c…";
        QTest::newRow("lang") << QString(75, u'x') << QString(70, u'x') + u'…';
    }
    void textAnfang()
    {
        QFETCH(QString, text);
        QFETCH(QString, anfang);
        QCOMPARE(VorlagenListenSeite::textAnfang(text), anfang);
    }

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
    void kopie()
    {
        QFETCH(bool, gelingt);
        VorlagenUmgebung u;
        const Antwort antwort = gelingt ? Antwort::json(ausHochkomma("{'vorlage':{'id':13,'name':'Kopie'}}"))
                                        : Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Kopie ging schief.")});
        u.server.route("POST", "/api/v1/vorlagen/3/kopie", antwort.verzoegert(300));
        QVERIFY(u.zeigeListe());
        QVERIFY(u.warteAuf(QStringLiteral("vorlage-zeile-3")));
        const QString vorher = u.ziel();
        klicke(finde(QStringLiteral("vorlage-kopie"), finde(QStringLiteral("vorlage-zeile-3"), u.fenster.get())));
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/vorlagen/3/kopie")) == 1; }));
        for (Knopf *k : u.kopieKnoepfe())
            QVERIFY(!k->isEnabled());
        QVERIFY(finde<Knopf>(QStringLiteral("vorlage-bearbeiten"), u.fenster.get())->isEnabled());
        QVERIFY(warteBis([&] { return !u.meldung().isEmpty(); }));
        QCOMPARE(u.meldung(), gelingt ? "Kopie angelegt – jetzt anpassen." : "Kopie ging schief.");
        QCOMPARE(u.ziel(), gelingt ? zielText(VorlageFormZiel{13}) : vorher);
        QVERIFY(warteBis([&] { return u.kopieKnoepfe().at(0)->isEnabled(); }));
    }

    void ohneRecht()
    {
        VorlagenUmgebung u;
        QVERIFY(u.zeigeListe(disponent));
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen")), 0);
    }
};

class VorlageFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void platzhalterJeArt()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne(7));
        QCOMPARE(u.platzhalter(), QStringList({"{kunde}=Name des Kunden", "{nummer}=Nummer des Dokuments"}));
        waehle(finde<QComboBox>(QStringLiteral("doc_type"), u.fenster.get()), QStringLiteral("Anfrage an Lieferanten"));
        QVERIFY(warteBis([&] { return u.platzhalter().size() == 2 && u.platzhalter().at(0).startsWith(u"{lieferant}"); }));
        QCOMPARE(u.platzhalter(), QStringList({"{lieferant}=Name des Vermieters", "{zeitraum}=Mietzeitraum"}));
        waehle(finde<QComboBox>(QStringLiteral("doc_type"), u.fenster.get()), QStringLiteral("Rechnung"));
        QVERIFY(warteBis([&] { return u.platzhalter().value(0).startsWith(u"{kunde}"); }));
    }

    void platzhalterEinfuegen()
    {
        VorlagenUmgebung u;
        VorlageFormular *f = u.oeffne(7);
        QVERIFY(f);
        // Before the text ever had a cursor: at the end.
        f->_einfuegen(QStringLiteral("{kunde}"));
        QCOMPARE(u.text()->toPlainText(), "Hallo Welt{kunde}");
        u.text()->setFocus();
        QTextCursor c = u.text()->textCursor();
        c.setPosition(5);
        c.setPosition(10, QTextCursor::KeepAnchor); // " Welt" selected
        u.text()->setTextCursor(c);
        klicke(u.fenster->findChildren<Knopf *>(QStringLiteral("platzhalter")).at(1));
        QCOMPARE(u.text()->toPlainText(), "Hallo{nummer}{kunde}");
        QCOMPARE(u.text()->textCursor().position(), 13);
    }

    void neueVorlageAnlegen()
    {
        VorlagenUmgebung u;
        QVERIFY(u.oeffne());
        QVERIFY(!finde(QStringLiteral("vorlage-loeschen"), u.fenster.get()));
        QCOMPARE(finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), u.fenster.get())->text(), "Neue Vorlage");
        speichereBild(u.fenster.get(), QStringLiteral("vorlage-formular-neu"));
        u.tippeIn(QStringLiteral("name"), QStringLiteral(" Rechnung freundlich "));
        waehle(finde<QComboBox>(QStringLiteral("doc_type"), u.fenster.get()), QStringLiteral("Rechnung"));
        u.tippeIn(QStringLiteral("subject"), QStringLiteral("Ihre Rechnung"));
        klicke(finde(QStringLiteral("is_default"), u.fenster.get()));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::vorlagen}); }));
        QCOMPARE(u.koerper(QStringLiteral("/vorlagen")).alsJson(),
                 R"({"name":"Rechnung freundlich","doc_type":"rechnung","subject":"Ihre Rechnung","body":"","is_default":"1","sort_order":"0"})");
        QCOMPARE(u.meldung(), "Vorlage «Rechnung freundlich» angelegt.");
    }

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
        QVERIFY(!koerper.toMap().enthaelt("is_default"));
        QCOMPARE(koerper["sort_order"], JsonWert("2"));
    }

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
        QTest::qWait(50);
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen/7/loeschen")), 0);
        klicke(finde(QStringLiteral("vorlage-loeschen"), u.fenster.get()));
        u.beantworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Vorlage gelöscht."); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/vorlagen/7/loeschen")), 1);
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::vorlagen}));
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
        klicke(finde(QStringLiteral("is_default"), u.fenster.get()));
        QVERIFY(!u.darfGehen(false, &gefragt));
        QVERIFY(gefragt);
    }

    void ohneRechtUndLadefehler()
    {
        VorlagenUmgebung u;
        QVERIFY(u.sitzung.meldeAn(disponent));
        u.zeige<VorlageFormularScreen>([&u] { return new VorlageFormularScreen(7, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("recht-fehlt")));

        VorlagenUmgebung v;
        v.server.route("GET", "/api/v1/vorlagen/7", Antwort::fehler(404, QStringLiteral("nicht_gefunden"), {QStringLiteral("Diese Vorlage gibt es nicht mehr.")}));
        QVERIFY(v.sitzung.meldeAn(verwalter));
        v.zeige<VorlageFormularScreen>([&v] { return new VorlageFormularScreen(7, nullptr, v.container); });
        QVERIFY(v.warteAuf(QStringLiteral("erneut-versuchen")));
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), v.fenster.get())->text(), "Diese Vorlage gibt es nicht mehr.");
    }
};

QUORVEL_TEST(VorlagenListeTest)
QUORVEL_TEST(VorlageFormularTest)
#include "test_vorlagen.moc"
