#include "mainwindow.h"

#include "core/ui/quorvelzeichen.h"
#include "fensterkanal.h"

#include <QAction>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace quorvel::host {

namespace {

constexpr Qt::WindowStates lagen = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Delivered after every event of normal priority that is waiting: once the first screen has
// been painted.
const QEvent::Type nachDemErstenBild = static_cast<QEvent::Type>(QEvent::registerEventType());

Bildschirme systemBildschirme()
{
    Bildschirme b;
    for (const QScreen *s : QGuiApplication::screens())
        b.flaechen << s->availableGeometry();
    if (const QScreen *primaer = QGuiApplication::primaryScreen())
        b.primaer = primaer->availableGeometry();
    return b;
}

bool linkeTasteGedrueckt()
{
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

} // namespace

MainWindow::Umgebung MainWindow::systemUmgebung()
{
    const QString plattform = QGuiApplication::platformName();
    Umgebung u;
    u.bildschirme = systemBildschirme;
    u.lageBekannt = !plattform.startsWith(QLatin1String("wayland"));
    u.ruhendeZuegeMerken = plattform == QLatin1String("xcb");
    return u;
}

MainWindow::MainWindow(const std::function<QWidget *()> &inhalt, QSettings &vorgaben, HostDienste dienste,
                       Umgebung umgebung)
    : m_vorgaben(vorgaben), m_dienste(std::move(dienste)), m_umgebung(std::move(umgebung))
{
    // The app's view restores the session from the keychain while it is built: the app finds
    // its services in place before its logic starts.
    uebergib(m_dienste);
    setCentralWidget(inhalt());
    richteFensterKanalEin(*this);
    richteAussehenEin();
    stelleLageHer();
    m_merken = true;
    richteBeendenEin();
}

MainWindow::~MainWindow()
{
    nimmZurueck();
}

void MainWindow::richteAussehenEin()
{
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowIcon(QuorvelZeichen::symbol());
    setMinimumSize(mindestGroesse);
    setMaximumSize(hoechstGroesse);
}

void MainWindow::stelleLageHer()
{
    const Bildschirme bildschirme = m_umgebung.bildschirme();
    const QRect haupt = hauptflaeche(bildschirme, geometry());
    QRect rahmen;
    bool maximiert = true;
    if (m_vorgaben.contains(rahmenSchluessel)) {
        const QRect gespeichert = rahmenAusText(m_vorgaben.value(rahmenSchluessel).toString());
        rahmen = m_umgebung.lageBekannt ? pruefeRahmen(gespeichert, haupt, bildschirme.flaechen)
                                        : QRect(QPoint(), pruefeGroesse(gespeichert.size(), haupt));
        maximiert = m_vorgaben.value(maximiertSchluessel, false).toBool();
    } else {
        rahmen = standardRahmen(haupt);
    }
    if (m_umgebung.lageBekannt)
        setGeometry(rahmen);
    else
        resize(rahmen.size());
    m_bekannt = geometry();

    // Maximised once the start-up has returned, so that the normal frame lies beneath.
    if (maximiert) {
        QTimer::singleShot(0, this, [this] {
            if (!isMaximized())
                setWindowState(windowState() | Qt::WindowMaximized);
        });
    }
}

void MainWindow::richteBeendenEin()
{
    // Closing only minimises, so the platform's quit keys quit from anywhere in the window.
    auto *beenden = new QAction(this);
    beenden->setObjectName(QStringLiteral("fenster-beenden"));
    QList<QKeySequence> tasten = QKeySequence::keyBindings(QKeySequence::Quit);
    if (tasten.isEmpty())
        tasten = {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    beenden->setShortcuts(tasten);
    beenden->setShortcutContext(Qt::WindowShortcut);
    addAction(beenden);
    connect(beenden, &QAction::triggered, this, [] { QCoreApplication::quit(); });

    // A request to quit would first close every window, which this one refuses.
    QCoreApplication::instance()->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::merkeLageBeimBeenden);
}

bool MainWindow::event(QEvent *e)
{
    // The window paints its first screen as the window system first shows it: whether it is
    // maximised is written after that.
    if (e->type() == QEvent::Show && !m_gemalt && windowHandle()) {
        windowHandle()->installEventFilter(this);
    } else if (e->type() == nachDemErstenBild) {
        m_gemalt = true;
        if (std::exchange(m_flaggeWartet, false) && !isMinimized())
            schreibeFlagge();
        return true;
    }
    return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject *objekt, QEvent *e)
{
    if (objekt == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QCoreApplication::postEvent(this, new QEvent(nachDemErstenBild), Qt::LowEventPriority);
        return false;
    }
    if (objekt == QCoreApplication::instance() && e->type() == QEvent::Quit) {
        QCoreApplication::exit(0);
        return true;
    }
    return QMainWindow::eventFilter(objekt, e);
}

void MainWindow::ziehen()
{
    if (!linkeTasteGedrueckt())
        return;
    QWindow *fenster = windowHandle();
    if (fenster && fenster->startSystemMove()) {
        m_systemZug = true;
        weckeRuhe();
    }
}

void MainWindow::doppelklick()
{
    const QString aktion = m_vorgaben.value(doppelklickSchluessel).toString();
    if (aktion == QLatin1String("Minimize"))
        minimieren();
    else if (aktion != QLatin1String("None"))
        maximieren();
}

void MainWindow::minimieren()
{
    showMinimized();
}

void MainWindow::maximieren()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::schliessen()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    e->ignore();
    minimieren();
}

bool MainWindow::normal() const
{
    return !(windowState() & lagen);
}

void MainWindow::merkeRahmen()
{
    m_bekannt = normalGeometry();
    const QString text = rahmenAlsText(m_bekannt);
    if (m_vorgaben.value(rahmenSchluessel).toString() != text)
        m_vorgaben.setValue(rahmenSchluessel, text);
}

void MainWindow::merkeFlagge()
{
    // The start's own maximise (a first start has no flag yet) is written once the first
    // screen is painted, so that the wait for the disk does not hold that screen up.
    if (!m_gemalt) {
        m_flaggeWartet = true;
        return;
    }
    schreibeFlagge();
}

void MainWindow::schreibeFlagge()
{
    // Written only when it changes: each write of the settings waits until the file is on the
    // disk, and a start that restores what was saved has nothing to write.
    const bool maximiert = isMaximized();
    if (!m_vorgaben.contains(maximiertSchluessel) || m_vorgaben.value(maximiertSchluessel).toBool() != maximiert)
        m_vorgaben.setValue(maximiertSchluessel, maximiert);
}

void MainWindow::merkeLageBeimBeenden()
{
    if (isMinimized())
        return;
    schreibeFlagge();
    if (!isMaximized())
        merkeRahmen();
    m_vorgaben.sync();
}

void MainWindow::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    // A window that returns to its normal frame (after maximised) lands where it was.
    if (!m_merken || !normal() || geometry().topLeft() == m_bekannt.topLeft())
        return;
    if (linkeTasteGedrueckt() || m_systemZug) {
        merkeRahmen();
        if (m_systemZug)
            weckeRuhe();
    } else if (m_umgebung.ruhendeZuegeMerken) {
        m_zugOhneTaste = true;
        weckeRuhe();
    }
}

void MainWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (!m_merken)
        return;
    if (!normal()) {
        if (!isMinimized())
            merkeFlagge();
    } else if (size() != m_bekannt.size()) {
        m_groesseGeaendert = true;
        weckeRuhe();
    }
}

void MainWindow::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !m_merken)
        return;
    const Qt::WindowStates vorher = static_cast<QWindowStateChangeEvent *>(e)->oldState();
    if ((vorher & lagen) == (windowState() & lagen))
        return;
    // What the window system reported just before belongs to the change, not to the user.
    m_groesseGeaendert = m_zugOhneTaste = false;
    if (!isMinimized())
        merkeFlagge();
}

void MainWindow::weckeRuhe()
{
    m_ruhe = Uhr::aktuell().wecke(ruheMs, [this] { kommtZurRuhe(); });
}

void MainWindow::kommtZurRuhe()
{
    if (normal()) {
        if (m_groesseGeaendert) {
            merkeFlagge();
            merkeRahmen();
        } else if (m_zugOhneTaste) {
            merkeRahmen();
        }
    }
    m_groesseGeaendert = m_zugOhneTaste = m_systemZug = false;
}

} // namespace quorvel::host
