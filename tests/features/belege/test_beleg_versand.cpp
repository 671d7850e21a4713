#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_versand.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "support/jsontest.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString formPfad = QStringLiteral("/api/v1/belege/31/senden");

// A send form; `mehr` adds or replaces keys.
QByteArray versandFormular(const char *mehr = "")
{
    return ausHochkomma((QByteArray("{'beleg':{'id':31,'type':'rechnung','number':'RE-2026-031','type_label':'Rechnung'},"
                                    "'headline':'Rechnung RE-2026-031 versenden','to':'a@x.de','kann_cc':true,'grenze':2,"
                                    "'vorschlaege':[{'name':'Firma','mail':'a@x.de','quelle':'allgemein','gruppe':'firma',"
                                    "'herkunft':'Kunde GmbH'},{'name':'Eva','mail':'','quelle':'kontakt','gruppe':'kontakte',"
                                    "'person':'Eva Brandt','waehlbar':false},{'name':'Wir','mail':'wir@y.de','quelle':'ich',"
                                    "'gruppe':'ich','herkunft':'Buchhaltung','nur_kopie':true}],"
                                    "'vorlagen':[{'id':1,'name':'Standard','subject':'S1','body':'B1'},"
                                    "{'id':2,'name':'Kurz','allgemein':true,'subject':'S2','body':'B2'}],'gewaehlt':1,"
                                    "'subject':'Ihre Rechnung','body':'Guten Tag,\\nanbei.','absender':{'marke':'Quorvel',"
                                    "'adresse':'info@quorvel.de'},'versandweg':'SMTP'")
                         + mehr + "}")
                            .constData());
}

struct VersandTest : SeitenUmgebung
{
    VersandTest() { QVERIFY(meldeAn(R"({"id":1,"role":"admin"})")); }

    bool oeffne(const QByteArray &form, QSize groesse = {1200, 900}, std::optional<QString> sentAt = std::nullopt)
    {
        server.route("GET", formPfad, Antwort::json(form));
        auto *knopf = zeige(new QWidget, groesse);
        Beleg b;
        b.id = 31;
        b.projectId = 14;
        b.type = QStringLiteral("rechnung");
        b.typeLabel = QStringLiteral("Rechnung");
        b.number = QStringLiteral("RE-2026-031");
        b.sentAt = sentAt;
        if (sentAt) {
            b.sentTo = QStringLiteral("a@x.de");
            b.sentCc = QStringLiteral("b@x.de");
        }
        lauf.emplace(starte(beleg_versand::zeigeVersand(knopf, b, false, container)));
        dialog = qobject_cast<BelegVersand *>(findeDialog(QStringLiteral("beleg-versand")));
        return dialog && warteBis([this] { return finde(QStringLiteral("versand-absenden"), dialog) != nullptr
                                                  || finde(QStringLiteral("versand-fehler"), dialog) != nullptr; });
    }
    Knopf *absenden() { return finde<Knopf>(QStringLiteral("versand-absenden"), dialog); }
    // A control of the dialog once it is shown (rows made anew appear with the next turn).
    QWidget *gezeigt(const char *schluessel)
    {
        QWidget *w = nullptr;
        warteBis([&] { return (w = finde(QString::fromLatin1(schluessel), dialog)) != nullptr; });
        return w;
    }
    Feld *feld(const char *schluessel) { return qobject_cast<Feld *>(gezeigt(schluessel)); }
    QString text(const char *schluessel) { return angezeigterText(finde(QString::fromLatin1(schluessel), dialog)); }
    // The open list of proposals.
    QMenu *vorschlaege()
    {
        for (QMenu *m : dialog->findChildren<QMenu *>(QStringLiteral("empf-vorschlaege"))) {
            if (m->isVisible())
                return m;
        }
        return nullptr;
    }
    // Types into a field as the user does.
    void schreibe(Feld *f, const QString &text)
    {
        QWidget *eingabe = f->eingabe();
        eingabe->setFocus();
        if (f->einzeilig())
            f->einzeilig()->selectAll();
        else
            f->mehrzeilig()->selectAll();
        QTest::keyClick(eingabe, Qt::Key_Delete);
        tippe(eingabe, text);
    }

    std::optional<Lauf<void>> lauf;
    QPointer<BelegVersand> dialog;
};

// Presses a button of the open dialog with that key.
void imDialog(const QString &dialog, const QString &knopf)
{
    QDialog *d = findeDialog(dialog);
    QVERIFY2(d, qPrintable(dialog));
    klicke(finde(knopf, d));
}

} // namespace

class BelegVersandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knopfNurMitLink_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("angehakt");
        QTest::newRow("Angebot mit Link")
            << QByteArray(",'beleg':{'id':31,'type':'angebot','number':'AN-1'},'link':'https://a.de/x'") << true << true;
        QTest::newRow("Rechnung mit Link") << QByteArray(",'link':'https://a.de/x'") << true << false;
        QTest::newRow("ohne Link") << QByteArray() << false << false;
    }
    // The button box follows the link; "mit_knopf" goes only with a link and a ticked box.
    void knopfNurMitLink()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(bool, box);
        QFETCH(bool, angehakt);
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(mehr.constData())));
        auto *haken = finde<Haken>(QStringLiteral("versand-mit-knopf"), u.dialog);
        QCOMPARE(haken != nullptr, box);
        if (haken)
            QCOMPARE(haken->an(), angehakt);
        u.server.route("POST", formPfad, Antwort::json(R"({"meldung":"Unterwegs."})"));
        klicke(u.absenden());
        imDialog(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
        QVERIFY(warteBis([&] { return u.anfragenNach(formPfad).size() == 2; }));
        const QJsonObject body = u.letzteNach(formPfad).json.object();
        QCOMPARE(body.contains("mit_knopf"), angehakt);
        if (angehakt)
            QCOMPARE(body.value("mit_knopf").toString(), "1");
    }

    // A subject of blanks keeps "Absenden" disabled; an empty message does not.
    void betreffPflichtNachrichtNicht()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        QVERIFY(u.absenden()->isEnabled());
        u.schreibe(u.feld("versand-nachricht"), QString());
        QVERIFY(u.absenden()->isEnabled());
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("   "));
        QVERIFY(!u.absenden()->isEnabled());
    }

    // A template replaces subject and message; typing afterwards keeps the choice.
    void vorlageErsetzt()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        auto *vorlage = finde<AuswahlFeld>(QStringLiteral("versand-vorlage"), u.dialog);
        QCOMPARE(vorlage->box()->currentText(), "Standard");
        QCOMPARE(vorlage->box()->itemText(1), "Kurz (allgemein)");
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("Eigenes"));
        waehle(vorlage->box(), QStringLiteral("Kurz (allgemein)"));
        QCOMPARE(u.feld("versand-betreff")->text(), "S2");
        QCOMPARE(u.feld("versand-nachricht")->text(), "B2");
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("S2 und mehr"));
        QCOMPARE(vorlage->wert(), "2");
    }

    // "gewaehlt" that no template has shows the dropdown without a value.
    void gewaehltOhneVorlage()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(",'gewaehlt':9")));
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("versand-vorlage"), u.dialog)->box()->currentIndex(), -1);
    }

    void hinweis_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("keine Adresse für An")
            << QByteArray(",'vorschlaege':[{'mail':'wir@y.de','nur_kopie':true},{'name':'Eva','waehlbar':false}]")
            << "Für diesen Kunden ist keine E-Mail-Adresse hinterlegt. Tippt eine ein oder tragt sie beim Kunden nach.";
        QTest::newRow("Rechnungsadresse")
            << QByteArray(",'vorschlaege':[{'mail':'r@x.de','quelle':'rechnungsadresse'}]")
            << "Rechnungen, Zahlungserinnerungen und Mahnungen gehen an die Rechnungsadresse.";
        QTest::newRow("ohne Rechnungsadresse")
            << QByteArray() << "Für diesen Kunden ist keine Rechnungsadresse hinterlegt – darum die allgemeine.";
        QTest::newRow("ohne CC nie") << QByteArray(",'kann_cc':false,'vorschlaege':[]") << "";
    }
    void hinweis()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(QString, hinweis);
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(mehr.constData())));
        QCOMPARE(u.text("empf-hinweis"), hinweis);
    }

    void bisher()
    {
        {
            VersandTest u;
            QVERIFY(u.oeffne(versandFormular(), {1200, 900}, QStringLiteral("2024-03-05T14:07:33")));
            QCOMPARE(u.text("empf-bisher"), "Bereits versendet am 05.03.2024 14:07 an a@x.de, CC b@x.de.");
        }
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("beleg-versand")); }));
        VersandTest v;
        QVERIFY(v.oeffne(versandFormular()));
        QVERIFY(!finde(QStringLiteral("empf-bisher"), v.dialog));
    }

    // "Absenden": the trimmed address and subject, the message as typed, a key; then the dialog
    // closes, the page reads the server's message and the document is fetched anew.
    void absenden()
    {
        VersandTest u;
        u.server.route("GET", "/api/v1/belege/31", Antwort::json(R"({"id":31})"));
        (void)u.zustand(belegDetailProvider(31));
        QVERIFY(u.oeffne(versandFormular()));
        u.schreibe(u.feld("empf-an-0"), QStringLiteral("  b@x.de "));
        u.schreibe(u.feld("versand-betreff"), QStringLiteral(" Rechnung "));
        u.schreibe(u.feld("versand-nachricht"), QStringLiteral(" Hallo "));
        u.server.route("POST", formPfad, Antwort::json(R"({"meldung":"Die E-Mail ist unterwegs."})"));
        klicke(u.absenden());
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
        const FakeServer::Anfrage a = u.letzteNach(formPfad);
        QCOMPARE(a.methode, "POST");
        const QJsonObject body = a.json.object();
        QCOMPARE(body.value("to").toString(), "b@x.de");
        QCOMPARE(body.value("subject").toString(), "Rechnung");
        QCOMPARE(body.value("body").toString(), " Hallo ");
        QVERIFY(!a.header("Idempotency-Key").isEmpty());
        QCOMPARE(Meldungsleiste::von(u.fenster.get())->text(), "Die E-Mail ist unterwegs.");
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/belege/31")) >= 2; }));
    }

    // Declining keeps the dialog with what was typed, and the document is fetched anew.
    void ablehnenBehaeltEingabe()
    {
        VersandTest u;
        u.server.route("GET", "/api/v1/belege/31", Antwort::json(R"({"id":31})"));
        (void)u.zustand(belegDetailProvider(31));
        QVERIFY(u.oeffne(versandFormular()));
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("Mein Betreff"));
        klicke(u.absenden());
        imDialog(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-abbrechen"));
        QVERIFY(warteBis([&] { return !u.dialog->sendet(); }));
        QVERIFY(u.dialog->isVisible());
        QCOMPARE(u.feld("versand-betreff")->text(), "Mein Betreff");
        QVERIFY(u.absenden()->isEnabled());
        QCOMPARE(u.anfragenNach(formPfad).size(), 1);
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/belege/31")) >= 2; }));
    }

    // A press after an unanswered send with the same input repeats its key.
    void gleicheEingabeGleicherSchluessel()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        u.server.route("POST", formPfad, Antwort::fehler(409, QStringLiteral("in_arbeit"), {QStringLiteral("Läuft noch.")}));
        for (int i = 0; i < 2; ++i) {
            klicke(u.absenden());
            imDialog(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
            imDialog(QStringLiteral("nochmal-frage"), QStringLiteral("nochmal-abbrechen"));
            QVERIFY(warteBis([&] { return !u.dialog->sendet(); }));
        }
        const auto anfragen = u.anfragenNach(formPfad);
        QCOMPARE(anfragen.size(), 3);
        QCOMPARE(anfragen.at(1).header("Idempotency-Key"), anfragen.at(2).header("Idempotency-Key"));
    }

    void ladefehler()
    {
        VersandTest u;
        u.server.route("GET", formPfad, Antwort::fehler(403, QStringLiteral("forbidden"), {QStringLiteral("Nein.")}));
        auto *knopf = u.zeige(new QWidget, {1200, 900});
        Beleg b;
        b.id = 31;
        u.lauf.emplace(starte(beleg_versand::zeigeVersand(knopf, b, false, u.container)));
        QDialog *d = findeDialog(QStringLiteral("beleg-versand"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("versand-fehler"), d) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), d)), "Dokument versenden");
        QVERIFY(!angezeigterText(finde(QStringLiteral("versand-fehler"), d)).isEmpty());
        QVERIFY(!finde(QStringLiteral("versand-absenden"), d));
        klicke(finde(QStringLiteral("versand-schliessen"), d));
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
    }

    void spalten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("breit") << 1200 << true;
        QTest::newRow("schmal") << 700 << false;
    }
    void spalten()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(",'beleg':{'id':31,'type':'angebot','number':'AN-1'},'link':'https://a.de/x',"
                                  "'signatur':{'aktiv':true,'marke':'Quorvel','text':'Quorvel GmbH\\nLeipzig'}"),
                         {breite, 900}));
        auto *spalten = finde<VersandSpalten>(QStringLiteral("versand-spalten"), u.dialog);
        QVERIFY(warteBis([&] { return spalten->nebeneinander() == nebeneinander; }));
        speichereBild(u.dialog, QStringLiteral("beleg-versand-%1").arg(breite));
    }

    // The picker: a broken address and a double stand under their rows and beside "Absenden";
    // "+ CC" stops at the limit with its tooltip; the proposals are grouped, copy-only ones not
    // offered for An, and what cannot be chosen says why.
    void empfaenger()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        klicke(u.gezeigt("empf-plus-cc"));
        u.schreibe(u.feld("empf-cc-0"), QStringLiteral("A@X.DE"));
        QCOMPARE(u.text("empf-fehler-cc-0"), "Diese Adresse steht schon in An.");
        QCOMPARE(u.text("empf-grund"), "Eine Adresse in CC steht doppelt.");
        QVERIFY(!u.absenden()->isEnabled());
        u.schreibe(u.feld("empf-cc-0"), QStringLiteral("c@x"));
        QCOMPARE(u.text("empf-fehler-cc-0"), "„c@x“ ist keine vollständige Adresse.");
        klicke(u.gezeigt("empf-plus-cc"));
        QWidget *plus = u.gezeigt("empf-plus-cc");
        QVERIFY(!plus->isEnabled());
        QCOMPARE(plus->toolTip(), "Höchstens 2 Adressen in CC.");
        klicke(u.gezeigt("empf-weg-cc-1"));
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("empf-cc-1"), u.dialog); }));
        klicke(u.gezeigt("empf-weg-cc-0"));
        QVERIFY(warteBis([&] { return u.absenden()->isEnabled(); }));
        klicke(u.gezeigt("empf-plus-bcc"));
        QVERIFY(u.gezeigt("empf-bcc-hinweis"));

        klicke(u.gezeigt("empf-liste-an-0"));
        QMenu *menue = nullptr;
        QVERIFY(warteBis([&] { return (menue = u.vorschlaege()) != nullptr; }));
        QStringList texte;
        for (QAction *a : menue->actions())
            texte << a->text();
        QCOMPARE(texte, (QStringList{"FIRMA", "Kunde GmbH   a@x.de", "KONTAKTE DER FIRMA",
                                     "Eva Brandt   keine E-Mail hinterlegt"}));
        menue->close();
        QVERIFY(warteBis([&] { return !u.vorschlaege(); }));
        klicke(u.gezeigt("empf-liste-bcc-0"));
        QVERIFY(warteBis([&] { return (menue = u.vorschlaege()) != nullptr; }));
        QCOMPARE(menue->actions().size(), 6);
        QCOMPARE(menue->actions().at(1)->text(), "Kunde GmbH   steht schon in An");
        QVERIFY(!menue->actions().at(1)->isEnabled());
        QAction *wir = menue->findChild<QAction *>(QStringLiteral("empf-vorschlag-wir@y.de"));
        QVERIFY(wir && wir->isEnabled());
        wir->trigger();
        QCOMPARE(u.dialog->wahl()->bcc(), QStringList{"wir@y.de"});
        QCOMPARE(u.text("empf-beschriftung-bcc-0"), "Buchhaltung");
    }
};

QUORVEL_TEST(BelegVersandTest)
#include "test_beleg_versand.moc"
