// The finance area from the sidebar: the open items with the payments of a part-paid invoice, a
// bank statement read (whatever file comes, the demo server proposes the same payments) and
// booked, and the dunning run with its rules, creating the due documents.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/tabelle.h"
#include "support/widgets.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>

#include <functional>

namespace quorvel::demo {

namespace {

// The open panel of the walk: it "chooses" a statement it wrote into the temporary folder.
class AuszugWaehler final : public DateiWaehler
{
public:
    // All three arguments are ignored: whatever title, filters or multiple choice the page asks
    // for, the answer is the one fixed path.
    QCoro::Task<QStringList> waehle(QString, QStringList, bool) override
    {
        const QString pfad = QDir::temp().absoluteFilePath(QStringLiteral("Kontoauszug-2026-03.xml"));
        QFile datei(pfad);
        // WriteOnly truncates, so a file left by an earlier run is replaced. If the open fails,
        // the path is returned all the same.
        if (datei.open(QIODevice::WriteOnly))
            datei.write("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"/>\n");
        // The local QFile is destroyed when the coroutine ends, before the waiting caller goes on,
        // so the content is flushed and closed by the time the page gets the path.
        co_return QStringList{pfad};
    }
};

// Needs the list of the open items on screen, which finanzenRundgang reaches first. The sum line
// inside the dialog is the sign that the payments have arrived, not just the dialog's frame.
QCoro::Task<bool> zahlungenRundgang(DemoKontext &demo)
{
    test::klicke(test::finde(QStringLiteral("posten-zahlungen-151"), demo.fenster()));
    QWidget *verlauf = co_await demo.warteAufSchluessel(QStringLiteral("verlauf-summe"), QStringLiteral("zahlungen-dialog"));
    if (!verlauf)
        co_return demo.fehlt(QStringLiteral("die Zahlungen zu RE-2026-031"));
    co_await schlafe(300);
    const bool zu = co_await demo.klickeImDialog(QStringLiteral("zahlungen-dialog"), QStringLiteral("zahlungen-schliessen"),
                                                 QStringLiteral("finanzen-zahlungen-dialog"));
    co_return zu;
}

// Switches to the payments tab, hands in the statement through the replaced file chooser and books
// what the server proposes. The booking counts as done only when its message appears.
QCoro::Task<bool> auszugRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt reiter[] = {
        {"reiter-zahlungen", true, nullptr},
        {"auszug-waehlen", false, nullptr},
    };
    const bool ok = co_await demo.gehe(reiter);
    if (!ok)
        co_return false;
    // Lives in this coroutine's frame and is registered by its address, so it must be unregistered
    // before the frame ends.
    AuszugWaehler waehler;
    // Set before the click, because the click is what makes the page ask for a file.
    plattform::setzeDateiWaehler(&waehler);
    test::klicke(test::finde(QStringLiteral("auszug-waehlen"), demo.fenster()));
    // The first proposed booking has the index 0, so one row is enough to show that the statement
    // was read.
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("buchung-0"));
    // Taken back before the result is checked, so that the early return below does not leave a
    // pointer to the dead chooser behind either.
    plattform::setzeDateiWaehler(nullptr);
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("die Vorschläge zum Kontoauszug"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("finanzen-auszug"));
    test::klicke(test::finde(QStringLiteral("auszug-buchen"), demo.fenster()));
    // The expected text stops before the total, so the check holds the number of payments (2) but
    // not their sum.
    const bool gebucht = co_await demo.warteAufMeldung(QStringLiteral("2 Zahlungen über zusammen"),
                                                       QStringLiteral("die Meldung nach dem Buchen"));
    co_return gebucht;
}

QCoro::Task<bool> mahnRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt reiter[] = {
        {"reiter-mahnungen", true, nullptr},
        {"mahnen-erzeugen", false, "finanzen-mahnungen"},
    };
    const bool ok = co_await demo.gehe(reiter);
    if (!ok)
        co_return false;
    QWidget *regeln = test::finde(QStringLiteral("regeln-karte"), demo.fenster());
    // The picture of the rules is optional: without the card or a scroll area around it the block
    // is skipped and the dunning run still goes on.
    if (auto *roll = regeln ? qobject_cast<QScrollArea *>(tabelle::vertikalerRollbereich(regeln)) : nullptr) {
        // No margin at the sides and 20 pixels above and below the card.
        roll->ensureWidgetVisible(regeln, 0, 20);
        co_await schlafe(300);
        demo.speichere(QStringLiteral("finanzen-mahnregeln"));
        // Back to the top, so that the step after the picture starts from the same position as
        // without it.
        roll->ensureVisible(0, 0);
    }
    test::klicke(test::finde(QStringLiteral("mahnen-erzeugen"), demo.fenster()));
    const bool gefragt = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                      QStringLiteral("finanzen-mahnen-frage"));
    if (!gefragt)
        co_return false;
    // The message starts with the count of the documents made ("16 Dokumente erzeugt: M-2026-…").
    QWidget *fenster = demo.fenster();
    // Looks the message bar up anew on each call and returns it only once its text fits; nullptr
    // means that the message is not there yet. The text contains the year, so the demo has to
    // number its documents with M-2026.
    const std::function<QWidget *()> erzeugt = [fenster]() -> QWidget * {
        Meldungsleiste *leiste = Meldungsleiste::von(fenster);
        return leiste && leiste->text().contains(u" erzeugt: M-2026-") ? leiste : nullptr;
    };
    QWidget *meldung = co_await demo.warteAuf(erzeugt);
    co_return meldung ? true : demo.fehlt(QStringLiteral("die Meldung nach dem Mahnlauf"));
}

// Each part runs only if the one before it succeeded, and the first failure becomes the result.
// The payments come first because their button belongs to the open items; the other two parts
// change to their own tabs.
QCoro::Task<bool> finanzenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt bereich[] = {
        {"seitenleiste-finanzen", true, nullptr},
        {"posten-zeile-151", false, "finanzen-posten"},
    };
    bool ok = co_await demo.gehe(bereich);
    if (ok)
        ok = co_await zahlungenRundgang(demo);
    if (ok)
        ok = co_await auszugRundgang(demo);
    if (ok)
        ok = co_await mahnRundgang(demo);
    co_return ok;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(300, finanzenRundgang, "Finanzen")

} // namespace quorvel::demo
