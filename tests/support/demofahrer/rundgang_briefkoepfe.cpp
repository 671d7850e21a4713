// The letterheads: the list with logos and letter paper, a new letterhead's form, the standard
// letterhead with its own paper and signature, its following-pages sheet turning converted while
// the form is open, the margins card with a broken rule, a signature HTML whose script the server
// removes, with the notes shown in the form opened again, and the removal of a failed sheet.

#include "rundgang.h"

#include "core/async/warten.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <initializer_list>

namespace quorvel::demo {

namespace {

// Scrolls the form so that `w` stands in view, `rand` px below its top.
void rolleZu(QWidget *w, int rand = 40)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *rolle = qobject_cast<QScrollArea *>(p)) {
            rolle->ensureWidgetVisible(w, 0, rand);
            return;
        }
    }
}

QCoro::Task<bool> briefkoepfeRundgang(DemoKontext &demo)
{
    QWidget *liste = co_await demo.oeffneBereich(QStringLiteral("seitenleiste-briefkoepfe"), QStringLiteral("bereich-briefkoepfe"),
                                                 QStringLiteral("briefkopf-zeile-3"));
    if (!liste)
        co_return false;
    co_await schlafe(500);
    demo.speichere(QStringLiteral("briefkoepfe"));

    test::klicke(test::finde(QStringLiteral("briefkopf-anlegen"), liste));
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("briefkopf-neu"));
    if (!neu)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("briefkopf-neu"));
    // Nothing typed: cancelling leads straight back to the list.
    test::klicke(test::finde(QStringLiteral("formular-abbrechen"), demo.fenster()));
    liste = co_await demo.warteAufSchluessel(QStringLiteral("briefkopf-zeile-1"));
    if (!liste)
        co_return false;

    test::klicke(liste);
    QWidget *standard = co_await demo.warteAufSchluessel(QStringLiteral("briefkopf-1"));
    if (!standard)
        co_return false;
    co_await schlafe(500);
    demo.speichere(QStringLiteral("briefkopf-standard"));

    // The following-pages sheet is still being converted; the form reads it again every 5 s
    // until its preview appears.
    const std::function<QWidget *()> vorschau = [&demo]() -> QWidget * {
        QWidget *zeile = test::finde(QStringLiteral("bogen-2"), demo.fenster());
        return zeile ? test::finde(QStringLiteral("bogen-bild"), zeile) : nullptr;
    };
    QWidget *folge = co_await demo.warteAuf(vorschau);
    if (!folge)
        co_return demo.fehlt(QStringLiteral("die umgerechnete Folgeseite"));
    rolleZu(test::finde(QStringLiteral("karte-bogen"), demo.fenster()));
    co_await schlafe(500);
    demo.speichere(QStringLiteral("briefkopf-bogen-fertig"));

    // A top and bottom margin that leave too little height for the text.
    rolleZu(test::finde(QStringLiteral("karte-raender"), demo.fenster()));
    demo.gibEin(QStringLiteral("margin_top"), QStringLiteral("80"));
    demo.gibEin(QStringLiteral("margin_bottom"), QStringLiteral("25"));
    QWidget *regel = co_await demo.warteAufSchluessel(QStringLiteral("raender-fehler"));
    if (!regel)
        co_return false;
    rolleZu(regel, 160);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("briefkopf-raender-regel"));
    for (const char *rand : {"margin_top", "margin_bottom"})
        test::finde<QLineEdit>(QString::fromLatin1(rand), demo.fenster())->clear();

    demo.container().read(navigationProvider.notifier()).zeigeBriefkopfFormular(3);
    QWidget *messe = co_await demo.warteAufSchluessel(QStringLiteral("sig-html"));
    if (!messe)
        co_return false;
    auto *html = static_cast<QTextEdit *>(messe);
    html->setFocus(Qt::MouseFocusReason);
    html->moveCursor(QTextCursor::End);
    test::tippe(html, QStringLiteral("<script>zaehle()</script>"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    const bool gespeichert = co_await demo.warteAufMeldung(QStringLiteral("Briefkopf gespeichert."), QStringLiteral("das Speichern mit Hinweisen"));
    if (!gespeichert)
        co_return false;
    QWidget *bericht = co_await demo.warteAufSchluessel(QStringLiteral("sig-html-bericht"));
    if (!bericht)
        co_return false;
    // The notes stand under the HTML field, far down the form.
    for (QWidget *w = bericht->parentWidget(); w; w = w->parentWidget()) {
        if (auto *rolle = qobject_cast<QScrollArea *>(w)) {
            rolle->ensureWidgetVisible(bericht, 0, 200);
            break;
        }
    }
    co_await schlafe(300);
    demo.speichere(QStringLiteral("briefkopf-hinweise"));

    // Its failed sheet goes.
    QWidget *entfernen = co_await demo.warteAufSchluessel(QStringLiteral("bogen-1-entfernen"));
    if (!entfernen)
        co_return false;
    rolleZu(test::finde(QStringLiteral("karte-bogen"), demo.fenster()));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("briefkopf-bogen-fehler"));
    test::klicke(entfernen);
    const bool bestaetigt = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                         QStringLiteral("briefkopf-bogen-entfernen"));
    if (!bestaetigt)
        co_return false;
    const bool entfernt = co_await demo.warteAufMeldung(QStringLiteral("Bogen entfernt."), QStringLiteral("das Entfernen des Bogens"));
    if (!entfernt)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("briefkopf-bogen-entfernt"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(520, briefkoepfeRundgang, "Briefköpfe")

} // namespace quorvel::demo
