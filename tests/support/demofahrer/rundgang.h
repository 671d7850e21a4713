#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class QDialog;
class QScrollArea;
class QWidget;

namespace quorvel {
class App;
class ProviderContainer;
}

namespace quorvel::demo {

// What a feature's part of the demo walk works with: the window, the app, and the steps a person
// takes (wait for a screen, type, click, take a picture). Pictures are numbered in the order they
// are taken, so no feature has to know the others' numbers.
class DemoKontext
{
public:
    DemoKontext(QWidget *fenster, App &app, QString bilderOrdner);

    QWidget *fenster() const { return m_fenster; }
    // After the window was opened anew (the restart of the walk).
    void setzeFenster(QWidget *fenster) { m_fenster = fenster; }
    App &app() const { return m_app; }
    ProviderContainer &container() const;

    // Saves the window as a person sees it (with `dialog` centred over it, or a menu where it
    // opened) as "<nn>-<name>.png".
    QString speichere(const QString &name, QWidget *dialog = nullptr);
    // Waits (on the clock of the run) until `gefunden` gives a widget; nullptr after 15 s.
    QCoro::Task<QWidget *> warteAuf(std::function<QWidget *()> gefunden);
    // Waits for the visible widget with this key in the window, or among the dialogs when
    // `inDialog` names one; nullptr after 15 s.
    QCoro::Task<QWidget *> warteAufSchluessel(QString schluessel, QString inDialog = {});
    // Long lists build their rows only as they come into view: scrolls `seite` from its top down,
    // a page at a time as a person would, until the widget with this key is there, and brings it
    // into view. The widget, or nullptr when the page ends without it.
    QWidget *rolleZu(QScrollArea *seite, const QString &schluessel) const;
    // Waits for the row stack with the key `stapel` to show, then scrolls its view to the row
    // with the key `zeile` (as `rolleZu`); nullptr after 15 s.
    QCoro::Task<QWidget *> warteAufZeile(QString stapel, QString zeile);
    void gibEin(const QString &schluessel, const QString &text);
    // Opens an area from the sidebar (the key of its entry) and waits until its page (key
    // `seite`) shows a widget with the key `zeile`, a row of its list; the page, or nullptr
    // (after `fehlt`) when none appears.
    QCoro::Task<QWidget *> oeffneBereich(QString eintrag, QString seite, QString zeile);
    // Waits for the window's snack bar to show a message that starts with `anfang`; false (after
    // `fehlt` with `was`) when none comes.
    QCoro::Task<bool> warteAufMeldung(QString anfang, QString was);
    // Waits for the button `knopf` in the dialog `dialog`, saves the picture `bild` of the dialog
    // over the window (none when empty) and clicks the button; false (after `fehlt`) when it
    // does not appear.
    QCoro::Task<bool> klickeImDialog(QString dialog, QString knopf, QString bild = {});
    // Opens the menu of the button `schluessel`, takes a picture `bild` of it and closes it
    // again; false (after `fehlt`) when the button or its menu does not appear.
    QCoro::Task<bool> zeigeMenue(QString schluessel, QString bild);
    // Reports a screen that did not appear and ends the demo with an error; returns false.
    bool fehlt(const QString &was);
    // One of the demo's agreements: `hier` and `dort` are what two screens show of the same
    // thing, `passt` whether they agree. Prints both; a contradiction ends the demo with an
    // error. Returns `passt`.
    bool stimmt(const QString &was, const QString &hier, const QString &dort, bool passt);
    // How many pictures were taken so far.
    int bilder() const { return m_bildNummer; }

    // One step of a walk that only waits, clicks and takes pictures.
    struct Schritt
    {
        const char *schluessel; // waited for in the window
        bool klicken;
        const char *bild; // saved once it is shown; nullptr: none
    };
    // Goes through the steps in order; false (after `fehlt`) when a key does not appear.
    QCoro::Task<bool> gehe(std::span<const Schritt> schritte);

private:
    QWidget *m_fenster;
    App &m_app;
    QString m_bilder;
    int m_bildNummer = 0;
};

// A feature's part of the walk: runs after the sign-in, returns false when it had to stop.
using Rundgang = QCoro::Task<bool> (*)(DemoKontext &);

struct RundgangEintrag
{
    int reihenfolge;
    const char *name;
    Rundgang rundgang;
    const char *titel; // the area as the demo's report names it
};

// The walks of all features, sorted by `reihenfolge`.
std::vector<RundgangEintrag> rundgaenge();

struct RundgangAnmeldung
{
    RundgangAnmeldung(int reihenfolge, const char *name, Rundgang rundgang, const char *titel);
};

} // namespace quorvel::demo

// One file per feature (rundgang_<feature>.cpp) registers its walk with the area it shows:
//     QUORVEL_DEMO_RUNDGANG(30, freelancerRundgang, "Freelancer, Gewerke und Skills")
// Smaller numbers run first; leave gaps so that a feature can go between two others.
#define QUORVEL_DEMO_RUNDGANG(reihenfolge, funktion, titel)                                                         \
    static const ::quorvel::demo::RundgangAnmeldung quorvelRundgang_##funktion(reihenfolge, #funktion, &funktion, titel);
