// The letterheads: the list with logos and letter paper, a new letterhead's form, the standard
// letterhead with its own paper and signature, and a signature HTML whose script the server
// removes, with the notes shown in the form opened again.

#include "rundgang.h"

#include "core/async/warten.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QScrollArea>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace quorvel::demo {

namespace {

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
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(520, briefkoepfeRundgang)

} // namespace quorvel::demo
