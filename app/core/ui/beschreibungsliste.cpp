#include "beschreibungsliste.h"

#include "farben.h"
#include "schrift.h"
#include "thema.h"

#include <QGridLayout>
#include <QLabel>

namespace quorvel {

Beschreibungsliste::Beschreibungsliste(QList<BeschreibungsEintrag> eintraege, QWidget *parent) : QWidget(parent)
{
    m_raster = new QGridLayout(this);
    m_raster->setContentsMargins(0, 0, 0, 0);
    m_raster->setHorizontalSpacing(10);
    m_raster->setVerticalSpacing(5);
    m_raster->setColumnMinimumWidth(0, m_breite);
    m_raster->setColumnStretch(1, 1);
    setzeEintraege(std::move(eintraege));
}

void Beschreibungsliste::setzeEintraege(QList<BeschreibungsEintrag> eintraege)
{
    while (QLayoutItem *item = m_raster->takeAt(0)) {
        QWidget *w = item->widget();
        delete item;
        if (!w)
            continue;
        const bool bleibt = std::any_of(eintraege.begin(), eintraege.end(),
                                        [w](const BeschreibungsEintrag &e) { return e.wert == w; });
        if (!bleibt)
            delete w;
    }
    m_eintraege = std::move(eintraege);
    const TextStil stil{thema::schrift(m_schriftgroesse), farbe::c(farbe::textSekundaer)};
    int zeile = 0;
    for (const auto &e : m_eintraege) {
        auto *was = textLabel(e.was, stil, this);
        was->setFixedWidth(m_breite);
        was->setWordWrap(true);
        m_raster->addWidget(was, zeile, 0, Qt::AlignTop | Qt::AlignLeft);
        if (e.wert) {
            // A value that cannot grow keeps to the left instead of limiting the column.
            Qt::Alignment ausrichtung = Qt::AlignTop;
            if (!(e.wert->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag))
                ausrichtung |= Qt::AlignLeft;
            m_raster->addWidget(e.wert, zeile, 1, ausrichtung);
        }
        ++zeile;
    }
}

void Beschreibungsliste::setzeBeschriftung(int breite, qreal schriftgroesse)
{
    m_breite = breite;
    m_schriftgroesse = schriftgroesse;
    m_raster->setColumnMinimumWidth(0, m_breite);
    setzeEintraege(m_eintraege);
}

QWidget *Beschreibungsliste::text(const QString &wert)
{
    auto *label = textLabel(wert, Schrift::text());
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace quorvel
