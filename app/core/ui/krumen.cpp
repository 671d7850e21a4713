/*
 * Lays out a link, a separator and a title in one row without spacing; the gaps come from the
 * blanks in the separator text. The title can be replaced later through its own setter, which the
 * constructor uses too.
 */
#include "krumen.h"

#include "knopf.h"
#include "schrift.h"
#include "verweis.h"
#include "zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quorvel {

Krumen::Krumen(const QString &zurueck, std::function<void()> onZurueck, const QString &titel, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("brotkrumen"));
    const TextStil stil = Schrift::klein();
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    m_verweis = new Verweis(zurueck, std::move(onZurueck), KnopfEnde::ohne, 12.5);
    m_verweis->setObjectName(QStringLiteral("brotkrumen-bereich"));
    zeile->addWidget(m_verweis);
    zeile->addWidget(textLabel(QStringLiteral(" › "), stil));
    m_titel = new ZeilenText(stil);
    m_titel->setObjectName(QStringLiteral("brotkrumen-titel"));
    // The stretch of 1 gives the title the width that link and separator leave.
    zeile->addWidget(m_titel, 1);
    setzeTitel(titel);
}

void Krumen::setzeTitel(const QString &titel)
{
    m_titel->setText(titel);
}

QString Krumen::titel() const
{
    return m_titel->text();
}

} // namespace quorvel
