/*
 * Builds the server answers for the project form and a fixture that drives the form through its
 * widgets. The form's choices are made anew for each request from the customer in the query, while
 * project 12 has one fixed answer. A test calls oeffne() first: it signs in, sets the navigation,
 * shows the screen and waits for the form. The helpers then look up inputs by object name in that
 * window and type, choose or click. ziel(), meldung() and schreibwege() read back what those steps
 * did to the navigation, the message bar and the server.
 */
#pragma once

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/meldungsleiste.h"
#include "features/projektseite/presentation/projekt_formular.h"
#include "features/projektseite/presentation/projekt_formular_screen.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

namespace quorvel::test {

// The choices of the project form: three customers (10 %, 5 %, none), the contacts of the first
// one only when it is asked for, a letterhead, the states and the cover letter.
inline QByteArray formularOptionenJson(qint64 kunde)
{
    QByteArray kontakte = "[]";
    // Only customer 501 has contacts. A request without "kunde" arrives here as 0, because
    // toLongLong() turns an empty text into 0, and gets the empty list.
    if (kunde == 501)
        kontakte = "[{'id':5011,'first_name':'Sabine','last_name':'Krüger','position':'Kommunikation'},"
                   "{'id':5012,'first_name':'Jonas','last_name':'Weber'}]";
    // The customers' discount comes as the number 10, as the text '5' and not at all, so whatever
    // reads it has to cope with these three forms.
    return ausHochkomma(
        "{'abrechnung':[{'wert':'vodedev','text':'Nur Technik (Dry-Hire)'},{'wert':'dienstleistung','text':'Nur Dienstleistung'},"
        "{'wert':'beides','text':'Dienstleistung und Technik'}],"
        "'steuer':[{'wert':'standard','text':'Inland, 19 %'}],"
        "'status':[{'wert':'konzept','text':'Konzept'},{'wert':'angebot','text':'Angebot'},{'wert':'bestaetigt','text':'Bestätigt'}],"
        "'kunden':[{'id':501,'company':'Stadtwerke Lindenau','number':'K-10031','discount_percent':10},"
        "{'id':502,'company':'Nordbank AG','discount_percent':'5'},{'id':503,'company':'Brauerei Kessler'}],"
        "'kontakte':" + kontakte + ","
        "'briefkoepfe':[{'id':1,'name':'Quorvel Demo'}],"
        "'vorgaben':{'vat_percent':19,'heute':'2026-03-02','payment_terms':'14 Tage netto','intro_text':'Gern bieten wir an:',"
        "'outro_text':'Bis bald.','anschreiben':{'betreff_max':190,'text_max':8000,'hinweis':''}}}");
}

// Project 12 as the detail sends it; `aenderung` (JSON with ') replaces or adds keys of its map.
inline QByteArray formularProjektJson(const char *aenderung = "{}")
{
    // The project's own discount of 5 % differs from the 10 % of its customer 501, so a test can
    // tell which of the two a field shows.
    JsonObjekt projekt = hochkommaJson(
        "{'id':12,'number':'P-2026-014','name':'Frühjahrsgala','status':'bestaetigt','company':'Stadtwerke Lindenau',"
        "'customer_id':501,'contact_id':5011,'manager_contact_id':0,'letterhead_id':1,'billing_type':'beides',"
        "'reserve_start':'2026-03-18','reserve_end':'2026-03-22','usage_start':'2026-03-19','usage_end':'2026-03-21',"
        "'discount_percent':5,'vat_percent':19,'notes':'Alt','cover_new_page':0}").toMap();
    // Works on whole values of the top level: {'discount_percent':0} changes that key and leaves
    // the others as they are.
    for (const auto &[schluessel, wert] : hochkommaJson(aenderung).toMap())
        projekt.setze(schluessel, wert);
    return JsonWert::objekt({{QStringLiteral("projekt"), projekt}}).alsJson();
}

inline const QByteArray formularRechte =
    R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit","projects.delete","customers.edit"]})";

// The project form in a window, signed in, against the fake server.
struct FormularTest : SeitenTest
{
    FormularTest()
    {
        server.route("GET", "/api/v1/projektformular", [](const FakeServer::Anfrage &a) {
            return FakeServer::Antwort::json(formularOptionenJson(a.query.queryItemValue(QStringLiteral("kunde")).toLongLong()));
        });
        server.route("GET", "/api/v1/projekte/12", FakeServer::Antwort::json(formularProjektJson()));
    }

    // The form of a new project (without a project id) or of project 12.
    ProjektFormular *oeffne(std::optional<qint64> projektId, std::optional<qint64> kundeId = std::nullopt,
                            const QByteArray &rechte = formularRechte)
    {
        // Null tells the test that the sign-in failed; nothing has been shown by then.
        if (!sitzung.meldeAn(rechte))
            return nullptr;
        nav().zeigeProjektFormular(kundeId, projektId);
        zeige<ProjektFormularScreen>(
            [this, projektId, kundeId] { return new ProjektFormularScreen(projektId, kundeId, nullptr, container); },
            {1100, 900});
        // The form is found by a name built from its ids: project 12 gives projekt-12, a new
        // project for customer 501 gives neu-501, one without a customer neu-. With a project id
        // the customer plays no part in the name.
        return warteAuf<ProjektFormular>(projektId ? QStringLiteral("projekt-%1").arg(*projektId)
                                                   : QStringLiteral("neu-") + (kundeId ? QString::number(*kundeId) : QString()));
    }

    NavigationController &nav() { return container.read(navigationProvider.notifier()); }
    QString ziel() { return zielText(container.read(navigationProvider).aktuell); }
    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }

    Feld *feld(const QString &schluessel)
    {
        // The key is the object name of the input inside the Feld, not of the Feld itself. Null
        // when nothing matches; text() and tippeIn() need a key that exists.
        for (Feld *f : fenster->findChildren<Feld *>()) {
            if (f->eingabe()->objectName() == schluessel)
                return f;
        }
        return nullptr;
    }
    QString text(const QString &schluessel) { return feld(schluessel)->text(); }
    void tippeIn(const QString &schluessel, const QString &text)
    {
        QWidget *eingabe = feld(schluessel)->eingabe();
        // Selecting the old text makes the typing replace it. An input that is no QTextEdit is
        // taken for a QLineEdit, so combo boxes go through waehleIn() instead.
        eingabe->setFocus();
        if (auto *mehr = qobject_cast<QTextEdit *>(eingabe))
            mehr->selectAll();
        else
            static_cast<QLineEdit *>(eingabe)->selectAll();
        // An empty text has no keys to press and would leave the old one selected but unchanged;
        // Delete clears it.
        if (text.isEmpty())
            QTest::keyClick(eingabe, Qt::Key_Delete);
        else
            tippe(eingabe, text);
    }
    QComboBox *box(const QString &schluessel) { return finde<QComboBox>(schluessel, fenster.get()); }
    void waehleIn(const QString &schluessel, const QString &text) { waehle(box(schluessel), text); }
    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
    QStringList schreibwege() { return test::schreibwege(server); }
};

} // namespace quorvel::test
