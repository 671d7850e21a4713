// The page of the gala's customer, reached from the project's side column, and its form; a new
// customer refused for an e-mail address without "@" and then created; a customer created in the
// dialog while a new project is being created, chosen there at once.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

namespace quorvel::demo {

namespace {

// Walks through a customer's page and form in three parts: from a project to its customer and back
// out of the form, a new customer refused once and then saved, and a customer created from within
// the project form. Each part finds its own way from the side bars, so none needs the page the
// previous one ended on. Within a part every wait guards the next click, and the first one that
// fails ends the tour with false. The customers created stay in the demo data, while the project
// form is left without saving.
QCoro::Task<bool> kundeVomProjekt(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"projektleiste-1014", true, nullptr},
        {"begleit-kunde", true, nullptr},
        {"karte-stammdaten", false, "kunde-seite"},
        {"kunde-bearbeiten", true, nullptr},
        {"kunde-501", false, "kunde-bearbeiten"},
        {"formular-abbrechen", true, nullptr},
        {"karte-stammdaten", false, nullptr},
    };
    const bool ok = co_await demo.gehe(schritte);
    co_return ok;
}

// Saves the same form twice: first with an address that is refused, then with a valid one. Success
// needs both the message and the page of the new customer.
QCoro::Task<bool> neuerKunde(DemoKontext &demo)
{
    QWidget *kunden = co_await demo.oeffneBereich(QStringLiteral("seitenleiste-kunden"), QStringLiteral("bereich-kunden"),
                                                  QStringLiteral("kunde-firma"));
    if (!kunden)
        co_return false;
    test::klicke(test::finde(QStringLiteral("kunden-neu"), kunden));
    QWidget *formular = co_await demo.warteAufSchluessel(QStringLiteral("kunde-neu"));
    if (!formular)
        co_return demo.fehlt(QStringLiteral("das Formular eines neuen Kunden"));
    demo.gibEin(QStringLiteral("company"), QStringLiteral("Messebau Kranich GmbH"));
    demo.gibEin(QStringLiteral("city"), QStringLiteral("Leipzig"));
    // Without an "@" the first save is refused. Afterwards the address alone is entered again, so
    // the form has to keep the company and the city.
    demo.gibEin(QStringLiteral("email"), QStringLiteral("info-kranich"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    // The error box may be there but hidden, so finding it is not enough; it counts once it is
    // visible.
    QWidget *fehler = co_await demo.warteAuf([&demo]() -> QWidget * {
        QWidget *kasten = test::finde(QStringLiteral("fehlerkasten"), demo.fenster());
        return kasten && kasten->isVisible() ? kasten : nullptr;
    });
    if (!fehler)
        co_return demo.fehlt(QStringLiteral("die Absage wegen der E-Mail-Adresse"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kunde-neu-abgelehnt"));
    demo.gibEin(QStringLiteral("email"), QStringLiteral("info@messebau-kranich.example"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    const bool angelegt = co_await demo.warteAufMeldung(QStringLiteral("Kunde angelegt."), QStringLiteral("«Kunde angelegt.»"));
    if (!angelegt)
        co_return false;
    // The message alone does not show that the page has changed, so the picture waits for the
    // master data card as well.
    QWidget *seite = co_await demo.warteAufSchluessel(QStringLiteral("karte-stammdaten"));
    if (!seite)
        co_return demo.fehlt(QStringLiteral("die Seite des neuen Kunden"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kunde-angelegt"));
    co_return true;
}

// Starts a project, creates its customer through the dialog behind the selection box and then
// drops the project. The customer field doubles as the sign that the form is there.
QCoro::Task<bool> kundeAusProjektanlage(DemoKontext &demo)
{
    static const DemoKontext::Schritt hin[] = {
        {"seitenleiste-projekte", true, nullptr},
        {"projekte-neu", true, nullptr},
    };
    const bool da = co_await demo.gehe(hin);
    if (!da)
        co_return false;
    QWidget *kunde = co_await demo.warteAufSchluessel(QStringLiteral("customer_id"));
    if (!kunde)
        co_return demo.fehlt(QStringLiteral("das Projektformular"));
    demo.gibEin(QStringLiteral("name"), QStringLiteral("Hausmesse im Hafen"));
    // This entry of the selection box opens a dialog instead of choosing a customer. The cast
    // relies on the key "customer_id" sitting on the QComboBox itself.
    test::waehle(static_cast<QComboBox *>(kunde), QStringLiteral("+ Neuen Kunden anlegen …"));
    // The customer form uses the key "company" too, so the search is limited to the dialog.
    QWidget *firma = co_await demo.warteAufSchluessel(QStringLiteral("company"), QStringLiteral("neuer-kunde-dialog"));
    if (!firma)
        co_return demo.fehlt(QStringLiteral("der Dialog für einen neuen Kunden"));
    // The field's window is the dialog; it serves for the picture and for finding the button that
    // belongs to it.
    auto *dialog = static_cast<QDialog *>(firma->window());
    auto *zeile = qobject_cast<QLineEdit *>(firma);
    zeile->setFocus(Qt::MouseFocusReason);
    test::tippe(zeile, QStringLiteral("Hafenverein Nordmole e. V."));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kunde-dialog"), dialog);
    test::klicke(test::finde(QStringLiteral("kunde-anlegen-zurueck"), dialog));
    // The expected message contains the name typed above, so the two texts have to be changed
    // together.
    const bool eingesetzt = co_await demo.warteAufMeldung(QStringLiteral("Kunde «Hafenverein Nordmole e. V.» angelegt"),
                                                          QStringLiteral("der neue Kunde im Projekt"));
    if (!eingesetzt)
        co_return false;
    co_await schlafe(600);
    demo.speichere(QStringLiteral("projekt-mit-neuem-kunden"));

    // The project is not created here: "Abbrechen" and the input is dropped.
    test::klicke(test::finde(QStringLiteral("formular-abbrechen"), demo.fenster()));
    // The form holds input by now, so "Abbrechen" leads to a question first. Unless it is
    // confirmed, the dialog and the form would still be open when this part ends.
    QWidget *verwerfen = co_await demo.warteAufSchluessel(QStringLiteral("frage-bestaetigen"), QStringLiteral("frage"));
    if (!verwerfen)
        co_return demo.fehlt(QStringLiteral("die Frage «Änderungen verwerfen?»"));
    test::klicke(verwerfen);
    co_await schlafe(300);
    co_return true;
}

// Runs the three parts in turn and stops at the first that fails, so a later part does not click
// around on a page left half done.
QCoro::Task<bool> kundenseiteRundgang(DemoKontext &demo)
{
    const bool seite = co_await kundeVomProjekt(demo);
    if (!seite)
        co_return false;
    const bool neu = co_await neuerKunde(demo);
    if (!neu)
        co_return false;
    const bool dialog = co_await kundeAusProjektanlage(demo);
    co_return dialog;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(480, kundenseiteRundgang, "Kundenseite und Kundenformular")

} // namespace quorvel::demo
