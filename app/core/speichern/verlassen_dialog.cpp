/*
 * Decides whether a page may be left while the save queue still has open jobs.
 * darfGehenMitWarteschlange answers directly when there is nothing to ask; otherwise
 * frageVorDemGehen waits for the dialog and turns its answer into a call on the queue and a yes or
 * no.
 */
#include "verlassen_dialog.h"

#include "warteschlange.h"

#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::verlassen_dialog {

namespace {

QString verlassenTitel(int anzahl)
{
    return anzahl == 1 ? QStringLiteral("1 Änderung noch nicht gespeichert")
                       : QString::number(anzahl) + QStringLiteral(" Änderungen noch nicht gespeichert");
}

// Page and container can both end while the dialog is open. The parameters are taken by value so
// that they live as long as the coroutine, and `container` may be used only after `containerLebt`
// has been checked.
QCoro::Task<bool> frageVorDemGehen(QPointer<QWidget> seite, std::weak_ptr<bool> containerLebt,
                                   ProviderContainer *container, int anzahl)
{
    const VerlassenAntwort antwort = co_await zeigeVerlassenDialog(seite, anzahl);
    if (antwort == VerlassenAntwort::abbrechen || containerLebt.expired())
        co_return false;
    Warteschlange &schlange = container->read(warteschlangeProvider.notifier());
    if (antwort == VerlassenAntwort::nochmal) {
        schlange.jetztNochmal();
        // The retry has only been started and its outcome is open, so the page stays.
        co_return false;
    }
    // Empties the whole queue, also of jobs added since `anzahl` was counted. A send under way is
    // not called back; the queue ignores its result.
    schlange.verwirf();
    co_return true;
}

QCoro::Task<bool> sofortAntwort(bool darf)
{
    co_return darf;
}

} // namespace

QCoro::Task<VerlassenAntwort> zeigeVerlassenDialog(QWidget *kontext, int anzahl)
{
    auto *dialog = new Dialogfenster(verlassenTitel(anzahl), kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("verlassen-dialog"));
    dialog->setMaximumWidth(560);
    auto *text = textLabel(QStringLiteral("Die Änderungen stehen noch in der Warteschlange. «Erneut versuchen» schickt "
                                          "sie jetzt zum Server; «Verwerfen» wirft sie weg."),
                           Schrift::text(), dialog);
    text->setObjectName(QStringLiteral("verlassen-text"));
    text->setWordWrap(true);
    dialog->inhalt()->addWidget(text);

    const auto knopf = [dialog](const char *schluessel, const QString &beschriftung, KnopfArt art, VerlassenAntwort a) {
        // The codes are 10, 11 and 12, clear of the dialog's own Rejected (0) and Accepted (1).
        // Without the offset Accepted would read as `verwerfen`. Rejected gives -10 in the switch
        // below and so falls to `abbrechen`.
        auto *k = new Knopf({.text = beschriftung, .onPressed = [dialog, a] { dialog->done(int(a) + 10); }, .art = art},
                            dialog);
        k->setObjectName(QString::fromLatin1(schluessel));
        dialog->knoepfe()->addWidget(k);
    };
    knopf("verlassen-abbrechen", QStringLiteral("Abbrechen"), KnopfArt::standard, VerlassenAntwort::abbrechen);
    knopf("verlassen-verwerfen", QStringLiteral("Verwerfen"), KnopfArt::gefahr, VerlassenAntwort::verwerfen);
    knopf("verlassen-nochmal", QStringLiteral("Erneut versuchen"), KnopfArt::primaer, VerlassenAntwort::nochmal);

    const int ergebnis = co_await zeigeDialog(dialog);
    // Buttons close with 10 + their answer; Escape and the like with Rejected.
    switch (ergebnis - 10) {
    case int(VerlassenAntwort::verwerfen):
        co_return VerlassenAntwort::verwerfen;
    case int(VerlassenAntwort::nochmal):
        co_return VerlassenAntwort::nochmal;
    default:
        co_return VerlassenAntwort::abbrechen;
    }
}

// No coroutine itself: it counts at the call and hands on the container's address together with
// its sign of life, so no bare reference is kept across the wait.
QCoro::Task<bool> darfGehenMitWarteschlange(QWidget *seite, ProviderContainer &container)
{
    const int anzahl = container.read(warteschlangeProvider.notifier()).anzahlOffen();
    if (anzahl == 0 || !seite)
        return sofortAntwort(true);
    return frageVorDemGehen(seite, container.lebenszeichen(), &container, anzahl);
}

} // namespace quorvel::verlassen_dialog
