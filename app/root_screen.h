#pragma once

#include "features/auth/presentation/authcontroller.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace quorvel {

// The page of a signed-in user: the shell. The program loads it with the signed-in part of the
// app when it is first needed (angemeldet/).
QWidget *angemeldeteAnsicht();

// Follows the session: a spinner while the stored session is checked, the sign-in screen while
// nobody is signed in (also while a sign-in runs, so that typed input survives a failure), and
// the shell once somebody is. A page that goes is deleted later, never while the
// event that ended it is still running through it.
class RootScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RootScreen(QWidget *parent = nullptr);

    // The page shown now.
    QWidget *seite() const { return m_seite; }

private:
    enum class Art { laden, anmelden, angemeldet };

    void zeige(const AuthState &zustand);

    QStackedLayout *m_stapel;
    QPointer<QWidget> m_seite;
    std::optional<Art> m_art;
};

} // namespace quorvel
