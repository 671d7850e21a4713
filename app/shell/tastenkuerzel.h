#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace quorvel {

// The keyboard shortcuts of the signed-in window, bound inside `rahmen` (the shell):
// Strg+[ and Strg+] (also as AltGr layouts deliver them, and Alt+← and Alt+→) move back and
// forward in the history, Strg+Z undoes the newest saved change, Strg+O opens the project
// picker, Strg+1 to Strg+9 show the n-th project tab. The back and forward buttons of a mouse
// move like the arrows of the top bar. Every move asks the leave guard first.
class Tastenkuerzel : public QObject
{
    Q_OBJECT
public:
    explicit Tastenkuerzel(QWidget *rahmen, ProviderContainer &container = ProviderContainer::aktuell());

    // The hints of the top bar's arrows and of the picker button.
    static QString hinweisZurueck();
    static QString hinweisVor();
    static QString hinweisProjektOeffnen();

    // The moves, each only when possible and after the leave guard said yes. What they move to
    // is read before the guard is asked.
    static QCoro::Task<> zurueck(ProviderContainer &container);
    static QCoro::Task<> vor(ProviderContainer &container);
    // The last page of the n-th project tab (from 1), when that many tabs are open.
    static QCoro::Task<> zeigeReiter(ProviderContainer &container, int n);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void bindeTaste(const QList<QKeySequence> &tasten, const QString &schluessel, std::function<void()> aktion);
    void folgeFenster();

    QWidget *m_rahmen;
    ProviderContainer &m_container;
    QPointer<QWindow> m_fenster;
    TaskScope m_scope{QStringLiteral("Navigation gescheitert")};
};

} // namespace quorvel
