#include "positionen_gesperrt_hinweis.h"

#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quorvel {

const QString PositionenGesperrtHinweis::standardText = QStringLiteral(
    "Diese Rechnung ist festgeschrieben. Mehrarbeit oder nachgebuchte Technik tragt ihr unter «Nachberechnen» ein.");

PositionenGesperrtHinweis::PositionenGesperrtHinweis(std::optional<QString> text, std::function<void()> zuNachberechnen,
                                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("positionen-gesperrt"));
    const MarkenFarben farben = markenFarben(MarkenArt::info);
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(14, 10, 14, 10);
    zeile->setSpacing(10);
    auto *schloss = new QLabel(this);
    schloss->setPixmap(symbolIcon(Symbol::schloss, farbe::c(farben.text)).pixmap(16, 16));
    zeile->addWidget(schloss, 0, Qt::AlignTop);
    m_text = textLabel(QString(), TextStil{thema::schrift(13.5), farbe::c(farben.text)}, this);
    m_text->setObjectName(QStringLiteral("positionen-gesperrt-text"));
    m_text->setWordWrap(true);
    zeile->addWidget(m_text, 1);
    if (zuNachberechnen) {
        auto *verweis = new Verweis(QStringLiteral("Zu «Nachberechnen»"), std::move(zuNachberechnen), KnopfEnde::weiter,
                                    13.5, this);
        verweis->setObjectName(QStringLiteral("positionen-gesperrt-nachberechnen"));
        zeile->addWidget(verweis, 0, Qt::AlignTop);
    }
    setzeText(text);
}

void PositionenGesperrtHinweis::setzeText(const std::optional<QString> &text)
{
    m_text->setText(text && !text->trimmed().isEmpty() ? *text : standardText);
}

QString PositionenGesperrtHinweis::text() const
{
    return m_text->text();
}

void PositionenGesperrtHinweis::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben f = markenFarben(MarkenArt::info);
    p.setPen(QPen(farbe::c(f.rand), 1));
    p.setBrush(farbe::c(f.hintergrund));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radiusKarte, thema::radiusKarte);
}

} // namespace quorvel
