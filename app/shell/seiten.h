#pragma once

#include "features/projekte/models/projekt.h"
#include "navigation/ziel.h"

#include <QWidget>

class QLabel;

namespace quorvel {

// The page of a navigation target, built with the target's ids: the one place that knows which
// screen of which feature shows a target. The shell calls it for every new target and wraps the
// page in the right the target needs. A feature whose page exists replaces its placeholder in
// seiten.cpp, in one line.
QWidget *seiteFuer(const Ziel &ziel);

// The content of a project tab that another feature shows (never the positions): the shell hands
// this to the project page when it starts.
QWidget *reiterSeiteFuer(Reiter reiter, const ProjektDetail &detail);

// Stands in for a page that is not built yet: the target's title, as the top bar shows it.
// `seite` names the page it stands for.
class Platzhalterseite : public QWidget
{
    Q_OBJECT
public:
    Platzhalterseite(const Ziel &ziel, const QString &seite, QWidget *parent = nullptr);
    // With a fixed title (a project tab's label).
    Platzhalterseite(const QString &titel, const QString &seite, QWidget *parent = nullptr);

    const QString &seite() const { return m_seite; }

private:
    QString m_seite;
    QLabel *m_titel;
};

} // namespace quorvel
