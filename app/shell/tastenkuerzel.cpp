/*
 * Turns key presses and the mouse's back and forward buttons into navigation moves. Both routes
 * start the same static coroutines, which check that the move is possible, wait for the leave
 * guard and only then call the navigation controller. Keys arrive through QShortcut objects on the
 * frame. Mouse buttons arrive through an event filter on the native window, and a second filter on
 * the frame keeps that window up to date.
 */
#include "tastenkuerzel.h"

#include "navigation/navigationcontroller.h"
#include "navigation/projektwaehlerbefehl.h"
#include "navigation/verlassenschutz.h"

#include "core/speichern/rueckgaengig.h"
#include "core/ui/kuerzel.h"

#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace quorvel {

// The hints are plain text, not derived from the bindings: a key changed in the constructor must
// be changed here too.
QString Tastenkuerzel::hinweisZurueck()
{
    return kuerzel::beschriftung(QStringLiteral("Zurück (⌘[)"), QStringLiteral("Zurück (Strg+[)"));
}

QString Tastenkuerzel::hinweisVor()
{
    return kuerzel::beschriftung(QStringLiteral("Vor (⌘])"), QStringLiteral("Vor (Strg+])"));
}

QString Tastenkuerzel::hinweisProjektOeffnen()
{
    return kuerzel::beschriftung(QStringLiteral("Projekt öffnen (⌘O)"), QStringLiteral("Projekt öffnen (Strg+O)"));
}

// Without a step back it ends before the guard is asked, so the user gets no question about a move
// that cannot happen. The controller is fetched after the wait and steps from the state of that
// moment.
QCoro::Task<> Tastenkuerzel::zurueck(ProviderContainer &container)
{
    if (!container.read(navigationProvider).kannZurueck())
        co_return;
    const bool darf = co_await navigation::darfVerlassen(container);
    if (!darf)
        co_return;
    container.read(navigationProvider.notifier()).zurueck();
}

QCoro::Task<> Tastenkuerzel::vor(ProviderContainer &container)
{
    if (!container.read(navigationProvider).kannVor())
        co_return;
    const bool darf = co_await navigation::darfVerlassen(container);
    if (!darf)
        co_return;
    container.read(navigationProvider.notifier()).vor();
}

QCoro::Task<> Tastenkuerzel::zeigeReiter(ProviderContainer &container, int n)
{
    const QList<OffenesProjekt> offene = container.read(navigationProvider).offene;
    if (n < 1 || n > offene.size())
        co_return;
    // The project's id is taken before the wait, so the chosen project stays the target even if
    // the tabs shift meanwhile. With three tabs open, n = 2 takes index 1 and n = 4 has already
    // returned.
    const qint64 projektId = offene.at(n - 1).projektId;
    const bool darf = co_await navigation::darfVerlassen(container);
    if (!darf)
        co_return;
    container.read(navigationProvider.notifier()).zeigeProjekt(projektId);
}

namespace {

// Strg with the bracket, as every keyboard delivers it: where "[" needs AltGr (German: AltGr+8)
// the key arrives with the group switch (X11) or with Strg+Alt; and Alt with the arrow, the
// history keys of Linux desktops.
QList<QKeySequence> verlaufTasten(Qt::Key klammer, Qt::Key pfeil)
{
    return {QKeySequence(Qt::CTRL | klammer), QKeySequence(Qt::ControlModifier | Qt::GroupSwitchModifier | klammer),
            QKeySequence(Qt::CTRL | Qt::ALT | klammer), QKeySequence(Qt::ALT | pfeil)};
}

} // namespace

Tastenkuerzel::Tastenkuerzel(QWidget *rahmen, ProviderContainer &container)
    : QObject(rahmen), m_rahmen(rahmen), m_container(container)
{
    setObjectName(QStringLiteral("tastenkuerzel"));
    bindeTaste(verlaufTasten(Qt::Key_BracketLeft, Qt::Key_Left), QStringLiteral("kuerzel-zurueck"),
               [this] { m_scope.starte([this] { return zurueck(m_container); }); });
    bindeTaste(verlaufTasten(Qt::Key_BracketRight, Qt::Key_Right), QStringLiteral("kuerzel-vor"),
               [this] { m_scope.starte([this] { return vor(m_container); }); });
    speichern::bindeRueckgaengig(rahmen, container);
    bindeTaste({QKeySequence(Qt::CTRL | Qt::Key_O)}, QStringLiteral("kuerzel-projekt-oeffnen"),
               [this] { m_container.read(projektWaehlerBefehlProvider)->oeffnen(); });
    for (int n = 1; n <= 9; ++n) {
        // The digit key codes are consecutive, so n = 3 gives Qt::Key_3.
        bindeTaste({QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n))}, QStringLiteral("kuerzel-reiter-%1").arg(n),
                   [this, n] { m_scope.starte([this, n] { return zeigeReiter(m_container, n); }); });
    }

    // The mouse buttons are seen where the window receives them, before any control below can
    // take them; the window is known once the frame is shown.
    rahmen->installEventFilter(this);
    // Covers a frame that already has a native window; otherwise the handle is null and the
    // frame's Show event repeats the call.
    folgeFenster();
}

void Tastenkuerzel::bindeTaste(const QList<QKeySequence> &tasten, const QString &schluessel, std::function<void()> aktion)
{
    auto *kuerzel = new QShortcut(m_rahmen);
    kuerzel->setKeys(tasten);
    kuerzel->setObjectName(schluessel);
    // Fires only while the focus is on the frame or inside it, so the frame has to hold the focus
    // itself when no control does.
    kuerzel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(kuerzel, &QShortcut::activated, this, std::move(aktion));
}

// Moves the filter along when the frame comes into another window, and does nothing for the same
// one. m_fenster is a QPointer, so a destroyed window reads as null and is not touched.
void Tastenkuerzel::folgeFenster()
{
    QWindow *fenster = m_rahmen->window()->windowHandle();
    if (fenster == m_fenster)
        return;
    if (m_fenster)
        m_fenster->removeEventFilter(this);
    m_fenster = fenster;
    if (m_fenster)
        m_fenster->installEventFilter(this);
}

bool Tastenkuerzel::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_rahmen) {
        if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange)
            folgeFenster();
        return false;
    }
    if (o == m_fenster && e->type() == QEvent::MouseButtonPress) {
        auto *maus = static_cast<QMouseEvent *>(e);
        // The window also receives presses outside the frame, so the position is mapped into the
        // frame and tested there.
        const QPoint punkt = m_rahmen->mapFromGlobal(maus->globalPosition().toPoint());
        if (!m_rahmen->isVisible() || !m_rahmen->rect().contains(punkt))
            return false;
        // Compares the whole set of held buttons: pressing back while the left button is down does
        // not navigate.
        if (maus->buttons() == Qt::BackButton)
            m_scope.starte([this] { return zurueck(m_container); });
        else if (maus->buttons() == Qt::ForwardButton)
            m_scope.starte([this] { return vor(m_container); });
    }
    return false; // the controls below still get the press
}

} // namespace quorvel
