#pragma once

#include "navigation/ziel.h"

#include <QWidget>

namespace quorvel {

// The page of a navigation target, built with the target's ids: the one place that knows which
// screen of which feature shows a target. The shell calls it for every new target and wraps the
// page in the right the target needs. A feature whose page exists replaces its placeholder in
// seiten.cpp, in one line.
QWidget *seiteFuer(const Ziel &ziel);

// Stands in for a page that is not built yet: the target's title, as the top bar shows it.
// `seite` names the page it stands for.
class Platzhalterseite : public QWidget
{
    Q_OBJECT
public:
    Platzhalterseite(const Ziel &ziel, const QString &seite, QWidget *parent = nullptr);

    const QString &seite() const { return m_seite; }

private:
    QString m_seite;
};

} // namespace quorvel
