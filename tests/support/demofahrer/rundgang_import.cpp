// The import in the settings: the entry view with the recent runs, a file read into the mapping
// view, its check and preview, the run with the article images it brought, the undo of that
// run, and a fetch from Rentman whose fields are fixed.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/platform/dienste.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::demo {

namespace {

// The open panel of the walk: it "chooses" a spreadsheet it wrote into the temporary folder.
class DemoDateiWaehler final : public DateiWaehler
{
public:
    QCoro::Task<QStringList> waehle(QString, QStringList, bool) override
    {
        const QString pfad = QDir::temp().absoluteFilePath(QStringLiteral("Technik-Liste.xlsx"));
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly))
            datei.write("Artikelnummer;Bezeichnung\nMH-350;Moving Head Spot 350\n");
        co_return QStringList{pfad};
    }
};

// Scrolls the page (it scrolls as a whole) so that `w` stands at the top of the view.
void zeigeOben(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(p)) {
            roll->verticalScrollBar()->setValue(w->mapTo(roll->widget(), QPoint()).y() - 16);
            return;
        }
    }
}

QCoro::Task<QWidget *> bestaetige(DemoKontext &demo)
{
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *dialog = co_await demo.warteAuf(frage);
    if (dialog) {
        co_await schlafe(300);
        test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), dialog));
    }
    co_return dialog;
}

QCoro::Task<bool> bilderLaden(DemoKontext &demo)
{
    const std::function<QWidget *()> bilderDialog = [] { return test::finde<QDialog>(QStringLiteral("bilder-dialog")); };
    QWidget *bilder = co_await demo.warteAuf(bilderDialog);
    if (!bilder)
        co_return demo.fehlt(QStringLiteral("der Dialog der Bilder"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bilder-token"), bilder);
    demo.gibEin(QStringLiteral("bilder-token"), QStringLiteral("demo-rentman-token"));
    test::klicke(test::finde(QStringLiteral("bilder-starten"), bilder));
    const std::function<QWidget *()> halb = [bilder] {
        auto *stand = test::finde<QLabel>(QStringLiteral("bilder-stand"), bilder);
        return stand && stand->text().startsWith(QStringLiteral("4 von")) ? stand : nullptr;
    };
    QWidget *haelfte = co_await demo.warteAuf(halb);
    if (!haelfte)
        co_return demo.fehlt(QStringLiteral("der Fortschritt der Bilder"));
    demo.speichere(QStringLiteral("bilder-laden"), bilder);
    const std::function<QWidget *()> fertig = [bilder] {
        auto *knopf = test::finde<QAbstractButton>(QStringLiteral("bilder-schliessen"), bilder);
        return knopf && knopf->text() == QStringLiteral("Schliessen") ? knopf : nullptr;
    };
    QWidget *schliessen = co_await demo.warteAuf(fertig);
    if (!schliessen)
        co_return demo.fehlt(QStringLiteral("das Ende des Ladens"));
    co_await schlafe(100);
    demo.speichere(QStringLiteral("bilder-fertig"), bilder);
    test::klicke(schliessen);
    co_return true;
}

QCoro::Task<bool> importRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();
    test::klicke(test::finde(QStringLiteral("seitenleiste-einstellungen"), fenster));
    // "Import" is the last tab, after "Netz", which the demo's server offers.
    QWidget *reiter = co_await demo.warteAufSchluessel(QStringLiteral("reiter-7"));
    if (!reiter)
        co_return demo.fehlt(QStringLiteral("der Reiter «Import»"));
    test::klicke(reiter);
    QWidget *lauf = co_await demo.warteAufSchluessel(QStringLiteral("import-lauf-12"));
    if (!lauf)
        co_return demo.fehlt(QStringLiteral("die letzten Importe"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("import-einstieg"));

    // A spreadsheet: its mapping, then the check and its preview.
    DemoDateiWaehler waehler;
    plattform::setzeDateiWaehler(&waehler);
    test::klicke(test::finde(QStringLiteral("import-datei"), fenster));
    QWidget *pruefen = co_await demo.warteAufSchluessel(QStringLiteral("import-pruefen"));
    plattform::setzeDateiWaehler(nullptr);
    if (!pruefen)
        co_return demo.fehlt(QStringLiteral("die Zuordnung der Spalten"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("import-zuordnung"));
    test::klicke(test::finde(QStringLiteral("import-modus-alle"), fenster));
    test::klicke(pruefen);
    QWidget *vorschau = co_await demo.warteAufSchluessel(QStringLiteral("import-vorschau"));
    if (!vorschau)
        co_return demo.fehlt(QStringLiteral("die Vorschau"));
    // The page takes its new height first.
    co_await schlafe(300);
    zeigeOben(vorschau);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("import-vorschau"));
    test::klicke(test::finde(QStringLiteral("import-filter-fehler"), fenster));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("import-vorschau-fehler"));

    // The run; it brought article images, which the dialog loads right after.
    test::klicke(test::finde(QStringLiteral("import-ausfuehren"), fenster));
    QWidget *frage = co_await bestaetige(demo);
    if (!frage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Import"));
    const bool geladen = co_await bilderLaden(demo);
    if (!geladen)
        co_return false;

    // Undone again: three entries stay, because they are in use.
    QWidget *zurueck = co_await demo.warteAufSchluessel(QStringLiteral("import-zurueck-13"));
    if (!zurueck)
        co_return demo.fehlt(QStringLiteral("der neue Import in der Liste"));
    co_await schlafe(300);
    test::klicke(zurueck);
    QWidget *zuruecknehmen = co_await bestaetige(demo);
    if (!zuruecknehmen)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Zurücknehmen"));
    const std::function<QWidget *()> geblieben = [] { return test::finde<QDialog>(QStringLiteral("import-geblieben")); };
    QWidget *bericht = co_await demo.warteAuf(geblieben);
    if (!bericht)
        co_return demo.fehlt(QStringLiteral("der Bericht über das Zurücknehmen"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("import-zurueckgenommen"), bericht);
    test::klicke(test::finde(QStringLiteral("import-geblieben-ok"), bericht));

    // Straight from Rentman: the fields are fixed by the source.
    QWidget *zurueckgenommen = co_await demo.warteAufSchluessel(QStringLiteral("import-zurueckgenommen-13"));
    if (!zurueckgenommen)
        co_return demo.fehlt(QStringLiteral("der zurückgenommene Import"));
    demo.gibEin(QStringLiteral("import-token"), QStringLiteral("demo-rentman-token"));
    test::klicke(test::finde(QStringLiteral("import-rentman-holen"), fenster));
    QWidget *fest = co_await demo.warteAufSchluessel(QStringLiteral("import-zuordnung-karte"));
    if (!fest)
        co_return demo.fehlt(QStringLiteral("die Felder aus Rentman"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("import-rentman"));
    test::klicke(test::finde(QStringLiteral("import-zurueck-einstieg"), fenster));
    QWidget *einstieg = co_await demo.warteAufSchluessel(QStringLiteral("import-lauf-12"));
    if (!einstieg)
        co_return demo.fehlt(QStringLiteral("die Rückkehr zum Einstieg"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(440, importRundgang, "Import")

} // namespace quorvel::demo
