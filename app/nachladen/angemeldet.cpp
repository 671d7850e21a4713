// The program's app library has what the sign-in screen needs; the signed-in part (navigation,
// the features, the shell) lies beside it in a library of its own, loaded when somebody signs
// in. A start to the sign-in screen then neither maps nor relocates that code.
#include "nachladen/bibliothek.h"
#include "root_screen.h"

#include <QLabel>

namespace quorvel {

QWidget *angemeldeteAnsicht()
{
    static const nachladen::Einstieg geladen = nachladen::lade(QUORVEL_ANGEMELDET_DATEI, "quorvel_angemeldeteAnsicht");
    if (geladen.funktion)
        return reinterpret_cast<QWidget *(*)()>(geladen.funktion)();
    qCritical("Der angemeldete Teil des Programms lässt sich nicht laden: %s", qPrintable(geladen.fehler));
    auto *seite = new QLabel(QStringLiteral("Das Programm ist unvollständig installiert: %1").arg(geladen.fehler));
    seite->setObjectName(QStringLiteral("wurzel-unvollstaendig"));
    seite->setAlignment(Qt::AlignCenter);
    seite->setWordWrap(true);
    seite->setAutoFillBackground(true);
    return seite;
}

} // namespace quorvel
