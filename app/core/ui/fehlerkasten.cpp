/*
 * Turns a list of error strings into one bulleted message and keeps the list beside it, so that
 * both the raw errors and the displayed text can be read back.
 */
#include "fehlerkasten.h"

#include "marke.h"

#include <QVBoxLayout>

namespace quorvel {

Fehlerkasten::Fehlerkasten(const QStringList &fehler, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fehlerkasten"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 15);
    m_meldung = new Meldung(QString(), MarkenArt::fehler, nullptr, this);
    spalte->addWidget(m_meldung);
    setzeFehler(fehler);
}

void Fehlerkasten::setzeFehler(const QStringList &fehler)
{
    m_fehler = fehler;
    QStringList zeilen;
    for (const QString &f : fehler)
        zeilen.append(QStringLiteral("• ") + f);
    m_meldung->setze(zeilen.join(QLatin1Char('\n')), MarkenArt::fehler);
    // Hiding the whole box, not just the message in it, drops the bottom margin too.
    setVisible(!fehler.isEmpty());
}

QString Fehlerkasten::text() const
{
    return m_meldung->text();
}

} // namespace quorvel
