/*
 * Turns a single-line input into one for secrets, with an optional button that reveals the text.
 * Every change of visibility goes through zeigeText, which keeps the echo mode, the icon, the
 * tooltip and the accessible name in step.
 */
#include "geheimfeld.h"

#include "feldrandknopf.h"
#include "thema.h"

#include <QEvent>
#include <QLineEdit>

namespace quorvel {

namespace {

// A secret has one line: a multi-line box cannot mask its text.
FeldParameter nurEineZeile(FeldParameter p)
{
    p.zeilen = 1;
    return p;
}

} // namespace

GeheimFeld::GeheimFeld(FeldParameter parameter, std::optional<GeheimAuge> auge, QWidget *parent)
    : Feld(nurEineZeile(std::move(parameter)), parent), m_augeTexte(std::move(auge))
{
    QLineEdit *zeile = einzeilig();
    zeile->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                               | Qt::ImhNoAutoUppercase);
    // Without texts for the eye no button is made, and m_auge stays nullptr, which the other
    // methods check.
    if (m_augeTexte) {
        // The eye sits inside the field's right edge, centred on its height.
        m_auge = new FeldRandKnopf(QIcon(), QString(), [this] {
            zeigeText(!m_zeigtText);
            Q_EMIT zeigtTextGeaendert(m_zeigtText);
        }, zeile);
        // Reserves the eye's width so that long text does not run beneath it.
        zeile->setTextMargins(0, 0, m_auge->width(), 0);
    }
    // Masks the text from the start and gives the eye, created blank, its first icon and name. The
    // signal comes only from the click handler, so this call emits nothing.
    zeigeText(false);
}

void GeheimFeld::zeigeText(bool zeigen)
{
    m_zeigtText = zeigen;
    einzeilig()->setEchoMode(zeigen ? QLineEdit::Normal : QLineEdit::Password);
    if (!m_auge)
        return;
    const Symbol verborgen = m_augeTexte->solangeVerborgen;
    const Symbol gezeigt = verborgen == Symbol::augeZu ? Symbol::auge : Symbol::augeZu;
    m_auge->setIcon(symbolIcon(zeigen ? gezeigt : verborgen));
    const QString tipp = zeigen ? m_augeTexte->verbergen : m_augeTexte->zeigen;
    m_auge->setToolTip(tipp);
    m_auge->setAccessibleName(tipp);
    platziereAuge();
}

void GeheimFeld::platziereAuge()
{
    const QLineEdit *zeile = einzeilig();
    m_auge->move(zeile->width() - m_auge->width() - 3, (thema::eingabeHoehe - m_auge->height()) / 2);
}

bool GeheimFeld::eventFilter(QObject *o, QEvent *e)
{
    // The eye is placed by hand, not by a layout, so it must follow each resize of the line; the
    // event still goes on to Feld.
    if (m_auge && o == einzeilig() && e->type() == QEvent::Resize)
        platziereAuge();
    return Feld::eventFilter(o, e);
}

} // namespace quorvel
