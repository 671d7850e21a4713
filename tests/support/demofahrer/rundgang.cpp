/*
 * Provides the registry of feature walks and the steps they are written with. Walks register
 * themselves during static initialisation, and `rundgaenge` hands out a sorted copy. Nearly every
 * waiting step rests on `warteAuf`, which polls a search function and pauses between tries without
 * blocking the event loop. A widget that does not come leads to `fehlt`, which takes a last
 * picture and asks the application to exit; the false it returns has to be passed up so that the
 * walk stops.
 */
#include "rundgang.h"

#include "core/async/warten.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/zeilenstapel.h"
#include "main.h"
#include "support/widgets.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>

namespace quorvel::demo {

namespace {
std::vector<RundgangEintrag> &verzeichnis()
{
    // Local to the function so that it exists when the first static registration in another file
    // calls it.
    static std::vector<RundgangEintrag> eintraege;
    return eintraege;
}
} // namespace

// Only the pointers to `name` and `titel` are stored, so the texts must last as long as the
// program; string literals, as the macro is meant to be given, do.
RundgangAnmeldung::RundgangAnmeldung(int reihenfolge, const char *name, Rundgang rundgang, const char *titel)
{
    verzeichnis().push_back({reihenfolge, name, rundgang, titel});
}

std::vector<RundgangEintrag> rundgaenge()
{
    std::vector<RundgangEintrag> sortiert = verzeichnis();
    // Entries with the same number keep the order of their registration, which between files is
    // not defined.
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const RundgangEintrag &a, const RundgangEintrag &b) { return a.reihenfolge < b.reihenfolge; });
    return sortiert;
}

DemoKontext::DemoKontext(QWidget *fenster, App &app, QString bilderOrdner)
    : m_fenster(fenster), m_app(app), m_bilder(std::move(bilderOrdner))
{
}

ProviderContainer &DemoKontext::container() const
{
    return m_app.container();
}

QString DemoKontext::speichere(const QString &name, QWidget *dialog)
{
    QDir().mkpath(m_bilder);
    // Counts up before use, so the first picture is 01; numbers are padded to two digits, 7
    // becoming "07", while 100 stays "100".
    const QString datei = QStringLiteral("%1-%2.png").arg(++m_bildNummer, 2, 10, QLatin1Char('0')).arg(name);
    const QString pfad = QDir(m_bilder).absoluteFilePath(datei);
    QPixmap bild = m_fenster->grab();
    if (dialog) {
        // A menu where it opened; a dialog centred over the window, as on a screen large enough
        // for it (the offscreen screen is smaller than the window, so Qt pushes the dialog aside).
        QPainter p(&bild);
        const QPixmap oben = dialog->grab();
        // A popup's position is in screen coordinates, so the window's origin is taken off: a menu
        // at (340, 220) over a window at (100, 50) lands at (240, 170). A dialog of 400 × 300 on a
        // picture of 1200 × 760 is drawn at (400, 230).
        const QPoint ort = dialog->windowType() == Qt::Popup
            ? dialog->pos() - m_fenster->mapToGlobal(QPoint(0, 0))
            : QPoint((bild.width() - oben.width()) / 2, (bild.height() - oben.height()) / 2);
        p.drawPixmap(ort, oben);
    }
    bild.save(pfad);
    QTextStream(stdout) << "BILD " << pfad << Qt::endl;
    return pfad;
}

QCoro::Task<bool> DemoKontext::zeigeMenue(QString schluessel, QString bild)
{
    QWidget *knopf = co_await warteAufSchluessel(schluessel);
    if (!knopf)
        co_return fehlt(schluessel);
    test::klicke(knopf);
    // Finds only menus that are children of the button, and skips hidden ones, since a menu object
    // can exist without being open.
    const std::function<QWidget *()> offen = [knopf]() -> QWidget * {
        for (QMenu *menue : knopf->findChildren<QMenu *>()) {
            if (menue->isVisible())
                return menue;
        }
        return nullptr;
    };
    QWidget *menue = co_await warteAuf(offen);
    if (!menue)
        co_return fehlt(QStringLiteral("das Menü von ") + schluessel);
    co_await schlafe(200);
    speichere(bild, menue);
    menue->close();
    co_return true;
}

// Up to 300 tries with 50 ms between them make the 15 s. The first try comes before any pause, so
// a widget already there is returned at once. The function is taken by value and so lives in the
// coroutine for as long as it is polled.
QCoro::Task<QWidget *> DemoKontext::warteAuf(std::function<QWidget *()> gefunden)
{
    for (int i = 0; i < 300; ++i) {
        if (QWidget *w = gefunden())
            co_return w;
        co_await schlafe(50);
    }
    co_return nullptr;
}

QCoro::Task<QWidget *> DemoKontext::warteAufSchluessel(QString schluessel, QString inDialog)
{
    // The window is fixed here for the whole wait; a later `setzeFenster` does not reach a wait
    // already running.
    QWidget *fenster = m_fenster;
    // Named first: g++ 12 miscompiles capturing lambdas inside a co_await operand.
    const std::function<QWidget *()> gefunden = [fenster, schluessel, inDialog]() -> QWidget * {
        if (inDialog.isEmpty())
            return test::finde(schluessel, fenster);
        // Looked up anew on each try, because the dialog may open only during the wait.
        QDialog *dialog = test::finde<QDialog>(inDialog);
        return dialog ? test::finde(schluessel, dialog) : nullptr;
    };
    QWidget *w = co_await warteAuf(gefunden);
    co_return w;
}

// A widget already found is not searched for by scrolling, only brought into view. Without a
// `seite` this is a plain lookup.
QWidget *DemoKontext::rolleZu(QScrollArea *seite, const QString &schluessel) const
{
    QWidget *ziel = test::finde(schluessel, m_fenster);
    if (seite && !ziel) {
        QScrollBar *leiste = seite->verticalScrollBar();
        leiste->setValue(0);
        for (;;) {
            // Lets the view build the rows for the new position before the search.
            QCoreApplication::processEvents();
            ziel = test::finde(schluessel, m_fenster);
            // The end is tested after the search, so the last page is searched too. With a maximum
            // of 1000 and a page step of 400 the positions are 0, 400, 800 and 1000, as the bar
            // limits the value.
            if (ziel || leiste->value() >= leiste->maximum())
                break;
            leiste->setValue(leiste->value() + leiste->pageStep());
        }
    }
    if (seite && ziel)
        seite->ensureWidgetVisible(ziel, 0, 40);
    return ziel;
}

QCoro::Task<QWidget *> DemoKontext::warteAufZeile(QString stapel, QString zeile)
{
    QWidget *fenster = m_fenster;
    // Named first: g++ 12 miscompiles capturing lambdas inside a co_await operand. The stack may
    // show before its view has laid out the rows' height, so the walk down is tried again.
    const std::function<QWidget *()> gefunden = [this, fenster, stapel, zeile]() -> QWidget * {
        auto *liste = test::finde<ZeilenStapel>(stapel, fenster);
        if (!liste)
            return nullptr;
        // Each try that has not found the row starts again from the top, so rows added in the
        // meantime are met as well.
        return rolleZu(qobject_cast<QScrollArea *>(liste->rollbereich()), zeile);
    };
    QWidget *w = co_await warteAuf(gefunden);
    co_return w;
}

void DemoKontext::gibEin(const QString &schluessel, const QString &text)
{
    // The key names the line itself, a table's cell (whose line edit is made when needed) or the
    // labelled field around it.
    QWidget *feld = test::finde(schluessel, m_fenster);
    auto *zeile = qobject_cast<QLineEdit *>(feld);
    // A table cell is asked for its line edit directly, ahead of the search among children,
    // because that edit may not exist until asked for.
    if (auto *zelle = qobject_cast<TabellenFeld *>(feld))
        zeile = zelle->eingabe();
    if (!zeile && feld)
        zeile = feld->findChild<QLineEdit *>();
    zeile->setFocus(Qt::MouseFocusReason);
    // Selecting everything makes the typed text replace what the field held.
    zeile->selectAll();
    test::tippe(zeile, text);
}

QCoro::Task<QWidget *> DemoKontext::oeffneBereich(QString eintrag, QString seite, QString zeile)
{
    QWidget *fenster = m_fenster;
    test::klicke(test::finde(eintrag, fenster));
    // Named first: g++ 12 miscompiles capturing lambdas inside a co_await operand.
    const std::function<QWidget *()> geladen = [fenster, seite, zeile]() -> QWidget * {
        QWidget *s = test::finde(seite, fenster);
        // The page can show before its list has loaded, so it counts only once the row is inside
        // it.
        return s && test::finde(zeile, s) ? s : nullptr;
    };
    QWidget *gezeigt = co_await warteAuf(geladen);
    if (!gezeigt)
        fehlt(QStringLiteral("die Liste von %1").arg(seite));
    co_return gezeigt;
}

QCoro::Task<bool> DemoKontext::warteAufMeldung(QString anfang, QString was)
{
    QWidget *fenster = m_fenster;
    const std::function<QWidget *()> gezeigt = [fenster, anfang]() -> QWidget * {
        Meldungsleiste *leiste = Meldungsleiste::von(fenster);
        // Only the beginning is compared, so the rest of the message may vary. A fitting message
        // still showing from an earlier step is accepted at once.
        return leiste && leiste->text().startsWith(anfang) ? leiste : nullptr;
    };
    QWidget *meldung = co_await warteAuf(gezeigt);
    co_return meldung ? true : fehlt(was);
}

QCoro::Task<bool> DemoKontext::klickeImDialog(QString dialog, QString knopf, QString bild)
{
    QWidget *w = co_await warteAufSchluessel(knopf, dialog);
    if (!w)
        co_return fehlt(dialog);
    co_await schlafe(300);
    // Pictured before the click, which may close the dialog; `window()` leads from the button to
    // the dialog around it.
    if (!bild.isEmpty())
        speichere(bild, w->window());
    test::klicke(w);
    co_return true;
}

bool DemoKontext::fehlt(const QString &was)
{
    QTextStream(stderr) << "Demo: " << was << " erscheint nicht" << Qt::endl;
    // What the window showed instead, as the walk's last screenshot.
    speichere(QStringLiteral("abbruch"));
    // This only asks the event loop to end, and the code after it still runs. Callers therefore
    // have to return at once.
    QCoreApplication::exit(1);
    return false;
}

// The caller decides `passt`, since the two texts may say the same thing in different forms;
// nothing is compared here.
bool DemoKontext::stimmt(const QString &was, const QString &hier, const QString &dort, bool passt)
{
    QTextStream(stdout) << "ABGLEICH " << was << ": «" << hier << "» – «" << dort << "»" << (passt ? "" : " WIDERSPRUCH")
                        << Qt::endl;
    if (passt)
        return true;
    QTextStream(stderr) << "Demo: " << was << " stimmen nicht überein: «" << hier << "» gegen «" << dort << "»" << Qt::endl;
    speichere(QStringLiteral("abbruch"));
    QCoreApplication::exit(1);
    return false;
}

// The span does not own the steps, so their array must live until the task has finished.
QCoro::Task<bool> DemoKontext::gehe(std::span<const Schritt> schritte)
{
    for (const Schritt &s : schritte) {
        const QString schluessel = QString::fromLatin1(s.schluessel);
        QWidget *w = co_await warteAufSchluessel(schluessel);
        if (!w)
            co_return fehlt(schluessel);
        co_await schlafe(300);
        // Looked up again because the view may have replaced the widget during the pause.
        if (s.klicken)
            test::klicke(test::finde(schluessel, m_fenster));
        // Comes after the click, so a step with both shows the window as the click left it, with
        // no further pause.
        if (s.bild)
            speichere(QString::fromLatin1(s.bild));
    }
    co_return true;
}

} // namespace quorvel::demo
