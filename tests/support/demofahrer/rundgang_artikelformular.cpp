// The article form: a new moving head from the equipment list with manufacturer, category and
// price, saved onto its page; then the form of that article again, and a new service.

#include "rundgang.h"

#include "support/widgets.h"

#include <QComboBox>

namespace quorvel::demo {

namespace {

// Fills in the form of a new article and saves it, then opens that article's form and leaves it
// unchanged, and finally starts a service that is discarded. The two new forms are told apart by
// their keys, "artikel-neu-0--" for the article and "artikel-neu-1--" for the service. Each step
// waits for a widget of the next page before it goes on, and a missing one ends the walk. Only the
// article is saved.
QCoro::Task<bool> artikelFormularRundgang(DemoKontext &demo)
{
    test::klicke(test::finde(QStringLiteral("seitenleiste-material"), demo.fenster()));
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("neuer-artikel"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("die Technik"));
    test::klicke(neu);
    QWidget *formular = co_await demo.warteAufSchluessel(QStringLiteral("artikel-neu-0--"));
    if (!formular)
        co_return demo.fehlt(QStringLiteral("das Formular eines neuen Artikels"));
    test::waehle(test::finde<QComboBox>(QStringLiteral("hersteller-auswahl"), formular), QStringLiteral("Robe"));
    demo.gibEin(QStringLiteral("name"), QStringLiteral("MegaPointe Spot"));
    demo.gibEin(QStringLiteral("sku"), QStringLiteral("LI-MP-01"));
    // The category is picked by the text the list shows, so the dash in front of the name is part
    // of what has to match.
    test::waehle(test::finde<QComboBox>(QStringLiteral("category_id"), formular), QStringLiteral("— Moving Heads"));
    demo.gibEin(QStringLiteral("stock_qty"), QStringLiteral("8"));
    demo.gibEin(QStringLiteral("price_day"), QStringLiteral("85,00"));
    demo.speichere(QStringLiteral("artikelformular-neu"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), formular));
    // Saving leads to the article's page, from which the form is opened again. Nothing is changed
    // there, so "formular-abbrechen" is followed directly by the article's page, with no question
    // in between.
    static const DemoKontext::Schritt schritte[] = {
        {"artikel-inhalt", false, "artikelformular-angelegt"},
        {"artikel-bearbeiten", true, nullptr},
        {"formular-abbrechen", false, "artikelformular-bearbeiten"},
        {"formular-abbrechen", true, nullptr},
        {"artikel-inhalt", false, nullptr},
    };
    const bool ok = co_await demo.gehe(schritte);
    if (!ok)
        co_return false;

    test::klicke(test::finde(QStringLiteral("seitenleiste-dienstleistungen"), demo.fenster()));
    QWidget *dienst = co_await demo.warteAufSchluessel(QStringLiteral("neue-dienstleistung"));
    if (!dienst)
        co_return demo.fehlt(QStringLiteral("die Dienstleistungen"));
    test::klicke(dienst);
    QWidget *dienstFormular = co_await demo.warteAufSchluessel(QStringLiteral("artikel-neu-1--"));
    if (!dienstFormular)
        co_return demo.fehlt(QStringLiteral("das Formular einer neuen Dienstleistung"));
    // The typed name is what makes the form count as changed; cancelling below therefore brings up
    // the question about discarding.
    demo.gibEin(QStringLiteral("name"), QStringLiteral("Technikerstunde Wochenende"));
    test::klicke(test::finde(QStringLiteral("einheit-Stunde"), demo.fenster()));
    demo.speichere(QStringLiteral("artikelformular-dienst"));
    test::klicke(test::finde(QStringLiteral("formular-abbrechen"), demo.fenster()));
    QWidget *frage = co_await demo.warteAufSchluessel(QStringLiteral("frage-bestaetigen"), QStringLiteral("frage"));
    if (!frage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Verwerfen"));
    // The question stands in a window of its own, so that window is passed along for the picture.
    demo.speichere(QStringLiteral("artikelformular-verwerfen"), frage->window());
    // Confirms the discarding, which leaves the service unsaved.
    test::klicke(frage);
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(240, artikelFormularRundgang, "Artikelformular")

} // namespace quorvel::demo
