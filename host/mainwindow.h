#pragma once

#include "core/async/uhr.h"
#include "fensterlage.h"
#include "hostdienste.h"

#include <QMainWindow>
#include <QSettings>

#include <functional>
#include <memory>

namespace quorvel::host {

// The program's one window: it holds the app's view, hands the app its services, serves the
// window channel, comes back where and how the user left it, and minimises when it is closed.
//
// Frame and state live in the user settings: the frame of the normal window under
// "quorvel.fenster.rahmen" as text, whether it was maximised under "quorvel.fenster.maximiert".
// A move that the user makes writes the frame; the end of a user's resize writes both; any
// other resize or change of state writes only whether it is maximised; quitting writes both
// unless the window is minimised. So the saved frame is always the last normal frame that the
// user chose. A value that is saved already is not written again, and whether it is maximised
// waits for the first painted screen (each write of the settings waits for the disk).
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString rahmenSchluessel = QStringLiteral("quorvel.fenster.rahmen");
    static inline const QString maximiertSchluessel = QStringLiteral("quorvel.fenster.maximiert");
    // The title-bar double click as the user wants it; read, never written.
    static inline const QString doppelklickSchluessel = QStringLiteral("AppleActionOnDoubleClick");
    // Resizing has no end that the window system reports: a resize that rests this long has
    // ended (on the current Uhr).
    static constexpr int ruheMs = 500;

    // What the window learns of the platform; tests give their own.
    struct Umgebung
    {
        std::function<Bildschirme()> bildschirme;
        // Wayland neither sets nor reports where a window stands: only size and state return.
        bool lageBekannt = true;
        // Under X11 a drag of the window manager's own title bar reaches the program as moves
        // without a pressed button; then every move of the normal window that comes to rest
        // counts as the user's.
        bool ruhendeZuegeMerken = false;
    };
    static Umgebung systemUmgebung();

    // `inhalt` builds the app's view once the services are handed over.
    MainWindow(const std::function<QWidget *()> &inhalt, QSettings &vorgaben, HostDienste dienste,
               Umgebung umgebung = systemUmgebung());
    ~MainWindow() override;

    // The window channel's actions.
    // Starts a system move while a mouse button is pressed; otherwise nothing.
    void ziehen();
    // "Minimize" minimises, "None" does nothing, any other setting and none toggle maximised.
    void doppelklick();
    void minimieren();
    void maximieren();
    // As the window manager's close button: the window minimises.
    void schliessen();

    // Run when the program quits.
    void merkeLageBeimBeenden();

protected:
    void closeEvent(QCloseEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void richteAussehenEin();
    void stelleLageHer();
    void richteBeendenEin();

    bool normal() const;
    void merkeRahmen();
    void merkeFlagge();
    void schreibeFlagge();
    void weckeRuhe();
    void kommtZurRuhe();

    QSettings &m_vorgaben;
    HostDienste m_dienste;
    Umgebung m_umgebung;

    // Off while the window is set up, so that the restore writes nothing.
    bool m_merken = false;
    // The normal frame as restored or last saved: the window returns to it from maximised, and
    // neither that resize nor that move is the user's.
    QRect m_bekannt;
    // Since the last rest: a user's resize, a move without a pressed button (X11), a system
    // move started by "ziehen".
    bool m_groesseGeaendert = false;
    bool m_zugOhneTaste = false;
    bool m_systemZug = false;
    std::unique_ptr<Wecker> m_ruhe;
    // Until the first screen is painted, whether it is maximised waits to be written.
    bool m_gemalt = false;
    bool m_flaggeWartet = false;
};

} // namespace quorvel::host
