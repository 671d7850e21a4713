#pragma once

#include "core/async/taskscope.h"

#include <QWidget>

class QLabel;

namespace quorvel {

class Beschreibungsliste;
class Knopf;

// What a signed-in user sees until the shell with its sidebar exists: who is signed in, at
// which server, and the account actions of the sidebar's foot (keys "fuss-passwort",
// "fuss-abmelden").
class AngemeldetSeite : public QWidget
{
    Q_OBJECT
public:
    explicit AngemeldetSeite(QWidget *parent = nullptr);

private:
    void abmeldenGeklickt();
    void zeigeNutzer(const QString &name, const QString &rolle);

    QLabel *m_name;
    QLabel *m_rolle;
    QLabel *m_server;
    Knopf *m_abmelden;
    TaskScope m_scope{QStringLiteral("Angemeldet-Seite")};
};

} // namespace quorvel
