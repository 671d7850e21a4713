/*
 * Shows the position in a paged list and reports the page wanted. setze is the one place that
 * brings text, button actions and visibility in line with the stored page; the constructor and
 * setzeNurMoegliche go through it too. A click only calls the callback: the shown page stays until
 * the owner calls setze.
 */
#include "blaetterleiste.h"

#include "knopf.h"
#include "schrift.h"
#include "thema.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quorvel {

Blaetterleiste::Blaetterleiste(int seite, int seiten, std::function<void(int)> onSeite, QWidget *parent)
    : QWidget(parent), m_onSeite(std::move(onSeite))
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 14, 0, 0);
    zeile->setSpacing(0);
    m_zurueck = new TextKnopf(QStringLiteral("zurück"), {}, this);
    m_zurueck->setObjectName(QStringLiteral("blaettern-zurueck"));
    m_weiter = new TextKnopf(QStringLiteral("weiter"), {}, this);
    m_weiter->setObjectName(QStringLiteral("blaettern-weiter"));
    // The interface font's digits are of one width, so the text does not jump between pages.
    m_text = textLabel(QString(), Schrift::klein(), this);
    m_text->setContentsMargins(10, 0, 10, 0);
    zeile->addStretch(1);
    zeile->addWidget(m_zurueck);
    zeile->addWidget(m_text);
    zeile->addWidget(m_weiter);
    zeile->addStretch(1);
    setze(seite, seiten);
}

void Blaetterleiste::setze(int seite, int seiten)
{
    m_seite = seite;
    m_seiten = seiten;
    setVisible(seiten > 1);
    m_text->setText(QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten));
    // The page is read when clicked: a click may come after a later setze.
    m_zurueck->setzeAktion(seite >= 2 ? std::function<void()>([this] {
        if (m_onSeite)
            m_onSeite(m_seite - 1);
    })
                                      : std::function<void()>());
    m_weiter->setzeAktion(seite < seiten ? std::function<void()>([this] {
        if (m_onSeite)
            m_onSeite(m_seite + 1);
    })
                                         : std::function<void()>());
    m_zurueck->setVisible(!m_nurMoegliche || seite >= 2);
    m_weiter->setVisible(!m_nurMoegliche || seite < seiten);
}

void Blaetterleiste::setzeNurMoegliche(bool nurMoegliche)
{
    m_nurMoegliche = nurMoegliche;
    // Runs setze with the stored page, since the buttons' visibility depends on this switch.
    setze(m_seite, m_seiten);
}

QString Blaetterleiste::text() const
{
    return m_text->text();
}

} // namespace quorvel
