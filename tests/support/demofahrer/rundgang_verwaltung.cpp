// The administration: the users with their roles, a new user from the list's form, a user
// deactivated, the mail
// templates, a copy of the sub-hire request template opened in its form, its deletion, and a new
// template that the server first refuses.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QWidget>

namespace quorvel::demo {

namespace {

// Each step waits for the widget or message that the one before it brings about, and the first
// wait that comes back empty ends the walk with false. The walk leaves its traces on the demo
// server: user 9 exists and user 4 is deactivated afterwards, so a second run against the same
// server would not find the same state.
QCoro::Task<bool> benutzerRundgang(DemoKontext &demo)
{
    QWidget *liste = co_await demo.oeffneBereich(QStringLiteral("seitenleiste-benutzer"), QStringLiteral("bereich-benutzer"),
                                                 QStringLiteral("benutzer-zeile-1"));
    if (!liste)
        co_return false;
    // The pause gives the event loop time to lay out and paint what has just appeared before the
    // picture is taken.
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer"));

    test::klicke(test::finde(QStringLiteral("benutzer-anlegen"), liste));
    QWidget *formular = co_await demo.warteAufSchluessel(QStringLiteral("benutzer-neu"));
    if (!formular)
        co_return false;
    demo.gibEin(QStringLiteral("name"), QStringLiteral("Lena Förster"));
    demo.gibEin(QStringLiteral("email"), QStringLiteral("lena.foerster@nordlicht.example"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer-neu"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    // The message confirms the save; the row is awaited separately below, since the message alone
    // does not prove that the list already shows the new user.
    const bool angelegt = co_await demo.warteAufMeldung(QStringLiteral("Benutzer angelegt."), QStringLiteral("der neue Benutzer"));
    if (!angelegt)
        co_return false;
    // The demo server numbers new users from 9 on.
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("benutzer-zeile-9"));
    if (!neu)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer-angelegt"));

    // Tom in the warehouse is deactivated: his row is dimmed and marked afterwards.
    QWidget *tom = test::finde(QStringLiteral("benutzer-zeile-4"), demo.fenster());
    if (!tom)
        co_return demo.fehlt(QStringLiteral("die Zeile von Tom Weber"));
    // The button's key carries no user number, so it is looked up inside Tom's row; a search of
    // the whole window could hit another user's button.
    test::klicke(test::finde(QStringLiteral("benutzer-stilllegen"), tom));
    // The click above only raises the question. The deactivation and its message follow once the
    // question is confirmed here.
    const bool gefragt = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                      QStringLiteral("benutzer-stilllegen"));
    if (!gefragt)
        co_return false;
    const bool stillgelegt =
        co_await demo.warteAufMeldung(QStringLiteral("Benutzer stillgelegt."), QStringLiteral("das Stilllegen"));
    if (!stillgelegt)
        co_return false;
    // The row is looked up afresh at every check instead of reusing `tom`, so the mark is found
    // even if the list has rebuilt its rows. Searching within row 4 keeps another deactivated
    // user's mark from ending the wait.
    const std::function<QWidget *()> markiert = [&demo]() -> QWidget * {
        QWidget *zeile = test::finde(QStringLiteral("benutzer-zeile-4"), demo.fenster());
        return zeile ? test::finde(QStringLiteral("benutzer-stillgelegt"), zeile) : nullptr;
    };
    QWidget *marke = co_await demo.warteAuf(markiert);
    if (!marke)
        co_return demo.fehlt(QStringLiteral("die Marke «stillgelegt» bei Tom Weber"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer-stillgelegt"));
    co_return true;
}

// A new template for order confirmations: the server refuses the name "X", then takes the
// template, which the list shows.
QCoro::Task<bool> neueVorlage(DemoKontext &demo)
{
    // Needs the template list on screen, as vorlagenRundgang leaves it after the deletion.
    test::klicke(test::finde(QStringLiteral("vorlage-anlegen"), demo.fenster()));
    QWidget *formular = co_await demo.warteAufSchluessel(QStringLiteral("vorlage-neu"));
    if (!formular)
        co_return false;
    demo.gibEin(QStringLiteral("name"), QStringLiteral("X"));
    auto *art = test::finde<QComboBox>(QStringLiteral("doc_type"), formular);
    if (!art)
        co_return demo.fehlt(QStringLiteral("die Wahl der Dokumentart"));
    test::waehle(art, QStringLiteral("Auftragsbestätigung"));
    demo.gibEin(QStringLiteral("subject"), QStringLiteral("Kurz bestätigt: {nummer}"));
    // This save is meant to fail. The form stays open with its kind and subject, so only the name
    // is entered again before the second save.
    test::klicke(test::finde(QStringLiteral("formular-speichern"), formular));
    QWidget *fehler = co_await demo.warteAufSchluessel(QStringLiteral("fehlerkasten"));
    if (!fehler)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("vorlage-fehler"));
    // The new text has to replace the "X", not follow it: the message awaited below quotes the
    // name exactly.
    demo.gibEin(QStringLiteral("name"), QStringLiteral("Angebot kurz"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), formular));
    const bool angelegt =
        co_await demo.warteAufMeldung(QStringLiteral("Vorlage «Angebot kurz» angelegt."), QStringLiteral("die neue Vorlage"));
    if (!angelegt)
        co_return false;
    // Number 21 depends on the copy made earlier in vorlagenRundgang: the copy took 20, and its
    // deletion does not free that number. Without the copy this template would be 20 and the wait
    // would fail.
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("vorlage-zeile-21"));
    if (!zeile)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("vorlage-angelegt"));
    co_return true;
}

QCoro::Task<bool> vorlagenRundgang(DemoKontext &demo)
{
    QWidget *liste = co_await demo.oeffneBereich(QStringLiteral("seitenleiste-vorlagen"), QStringLiteral("bereich-vorlagen"),
                                                 QStringLiteral("vorlage-zeile-11"));
    if (!liste)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("vorlagen"));

    QWidget *anfrage = test::finde(QStringLiteral("vorlage-zeile-14"), liste);
    if (!anfrage)
        co_return demo.fehlt(QStringLiteral("die Vorlage «Anfrage Zumiete»"));
    test::klicke(test::finde(QStringLiteral("vorlage-kopie"), anfrage));
    // The demo server numbers new templates from 20 on.
    QWidget *kopie = co_await demo.warteAufSchluessel(QStringLiteral("vorlage-20"));
    if (!kopie)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("vorlage-kopie"));

    test::klicke(test::finde(QStringLiteral("vorlage-loeschen"), demo.fenster()));
    // The question is a dialog of its own, so it is searched for without a parent widget.
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *loeschenFrage = co_await demo.warteAuf(frage);
    if (!loeschenFrage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Löschen der Vorlage"));
    // The cast holds because `frage` returns either a QDialog or null, and null has been ruled
    // out. The picture has to come before the confirmation, which closes the dialog.
    demo.speichere(QStringLiteral("vorlage-loeschen"), static_cast<QDialog *>(loeschenFrage));
    test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), loeschenFrage));
    const bool geloescht = co_await demo.warteAufMeldung(QStringLiteral("Vorlage gelöscht."), QStringLiteral("das Löschen der Vorlage"));
    if (!geloescht)
        co_return false;
    co_await schlafe(500);
    demo.speichere(QStringLiteral("vorlagen-nach-loeschen"));
    const bool neu = co_await neueVorlage(demo);
    co_return neu;
}

QCoro::Task<bool> verwaltungRundgang(DemoKontext &demo)
{
    const bool benutzer = co_await benutzerRundgang(demo);
    if (!benutzer)
        co_return false;
    const bool vorlagen = co_await vorlagenRundgang(demo);
    co_return vorlagen;
}

} // namespace

// Only the outer walk is registered; the other three run through it, which fixes their order:
// users, templates, then the new template.
QUORVEL_DEMO_RUNDGANG(490, verwaltungRundgang, "Benutzer und E-Mail-Vorlagen")

} // namespace quorvel::demo
