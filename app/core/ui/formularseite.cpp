/*
 * Sets up a scrollable form page with a single column of limited width and gives it a standard
 * head. Everything is appended to the column in call order, so setzeKopf has to run before the
 * form adds its cards.
 */
#include "formularseite.h"

#include "breitengrenze.h"
#include "fehlerkasten.h"
#include "schrift.h"

#include <QLabel>

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel {

FormularSeite::FormularSeite(int breite, QWidget *parent) : RollSeite(nullptr, parent)
{
    auto *innen = new QWidget;
    auto *rand = new QVBoxLayout(innen);
    rand->setContentsMargins(20, 16, 20, 32);
    auto *spalte = new QWidget;
    m_spalte = new QVBoxLayout(spalte);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(0);
    rand->addWidget(new BreitenGrenze(spalte, breite));
    // Takes up the spare height, so a short form stays at the top.
    rand->addStretch(1);
    setWidget(innen);
}

Fehlerkasten *FormularSeite::setzeKopf(QWidget *krumen, const QString &titel)
{
    m_spalte->addWidget(krumen);
    m_spalte->addSpacing(6);
    auto *titelLabel = textLabel(titel, Schrift::titelGross());
    titelLabel->setObjectName(QStringLiteral("formular-titel"));
    m_spalte->addWidget(titelLabel);
    m_spalte->addSpacing(12);
    // The column takes ownership of the box; the caller keeps the pointer only to fill it.
    auto *fehler = new Fehlerkasten;
    m_spalte->addWidget(fehler);
    return fehler;
}

void FormularSeite::rolleNachOben()
{
    QScrollBar *leiste = verticalScrollBar();
    auto *nachOben = new QPropertyAnimation(leiste, "value", leiste);
    // Without a start value the animation begins at the bar's current position. It deletes itself
    // when finished, or goes with the scroll bar, its parent.
    nachOben->setDuration(200);
    nachOben->setEasingCurve(QEasingCurve::OutCubic);
    nachOben->setEndValue(0);
    nachOben->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace quorvel
