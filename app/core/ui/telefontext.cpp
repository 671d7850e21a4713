#include "telefontext.h"

#include "core/format.h"
#include "core/platform/dienste.h"
#include "farben.h"

#include <QMouseEvent>
#include <QUrl>

namespace quorvel {

TelefonText::TelefonText(const QString &nummer, std::optional<TextStil> stil, QWidget *parent)
    : QLabel(parent), m_stil(std::move(stil))
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    setzeNummer(nummer);
}

void TelefonText::setzeNummer(const QString &nummer)
{
    const QString text = nummer.trimmed();
    setText(text);
    if (text.isEmpty()) {
        m_waehlbar.clear();
        hide();
        return;
    }
    // A label without a parent is not shown: it would become a window of its own (and the style
    // sheet would take its colour). It only forgets that it was hidden, so that its parent shows
    // it.
    if (isHidden()) {
        if (parentWidget())
            show();
        else
            setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
    m_waehlbar = format::telWaehlbar(text);
    TextStil stil = m_stil.value_or(Schrift::text());
    if (!m_waehlbar.isEmpty()) {
        // The text keeps the user's spelling; only the link is dialable.
        stil.farbe = farbe::c(farbe::primaer);
        setToolTip(QStringLiteral("Anrufen: ") + m_waehlbar);
        setCursor(Qt::PointingHandCursor);
    } else {
        setToolTip(QString());
        unsetCursor();
    }
    stil.wendeAn(this);
}

void TelefonText::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && !m_waehlbar.isEmpty() && rect().contains(e->position().toPoint())) {
        QUrl adresse;
        adresse.setScheme(QStringLiteral("tel"));
        adresse.setPath(m_waehlbar);
        plattform::oeffner().oeffne(adresse);
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

} // namespace quorvel
