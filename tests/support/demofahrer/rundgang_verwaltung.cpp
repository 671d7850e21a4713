// The administration: the users with their roles, a new user from the list's form, the mail
// templates, a copy of the sub-hire request template opened in its form, and its deletion.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QDialog>
#include <QWidget>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> benutzerRundgang(DemoKontext &demo)
{
    QWidget *liste = co_await demo.oeffneBereich(QStringLiteral("seitenleiste-benutzer"), QStringLiteral("bereich-benutzer"),
                                                 QStringLiteral("benutzer-zeile-1"));
    if (!liste)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer"));

    test::klicke(test::finde(QStringLiteral("benutzer-anlegen"), liste));
    QWidget *formular = co_await demo.warteAufSchluessel(QStringLiteral("benutzer-neu"));
    if (!formular)
        co_return false;
    demo.gibEin(QStringLiteral("name"), QStringLiteral("Lena Förster"));
    demo.gibEin(QStringLiteral("email"), QStringLiteral("lena.foerster@lichtundton.example"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer-neu"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    const bool angelegt = co_await demo.warteAufMeldung(QStringLiteral("Benutzer angelegt."), QStringLiteral("der neue Benutzer"));
    if (!angelegt)
        co_return false;
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("benutzer-zeile-6"));
    if (!neu)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("benutzer-angelegt"));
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
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *loeschenFrage = co_await demo.warteAuf(frage);
    if (!loeschenFrage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Löschen der Vorlage"));
    demo.speichere(QStringLiteral("vorlage-loeschen"), static_cast<QDialog *>(loeschenFrage));
    test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), loeschenFrage));
    const bool geloescht = co_await demo.warteAufMeldung(QStringLiteral("Vorlage gelöscht."), QStringLiteral("das Löschen der Vorlage"));
    if (!geloescht)
        co_return false;
    co_await schlafe(500);
    demo.speichere(QStringLiteral("vorlagen-nach-loeschen"));
    co_return true;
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

QUORVEL_DEMO_RUNDGANG(490, verwaltungRundgang)

} // namespace quorvel::demo
