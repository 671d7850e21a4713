/*
 * Keeps three pages in a stacked layout, for content, error and spinner, and shows one at a time.
 * The typed view in the header decides which state applies and calls the matching function here,
 * which switches the page and records what is shown. The content widget outlives a switch to error
 * or spinner, so the next value can update it in place.
 */
#include "asyncview.h"

#include "core/api/apiexception.h"
#include "farben.h"
#include "knopf.h"
#include "ladekreis.h"
#include "rollseite.h"
#include "schrift.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

AsyncViewBasis::AsyncViewBasis(QString fehlertext, std::function<void()> nochmal, bool scrollbar, QWidget *parent)
    : QWidget(parent), m_fehlertext(std::move(fehlertext))
{
    setzeFokusGrenze(this);
    m_seiten = new QStackedLayout(this);

    m_inhaltSeite = new QWidget(this);
    auto *inhaltLayout = new QVBoxLayout(m_inhaltSeite);
    inhaltLayout->setContentsMargins(0, 0, 0, 0);
    m_seiten->addWidget(m_inhaltSeite);

    auto *fehlerSpalte = new QWidget;
    auto *spalte = new QVBoxLayout(fehlerSpalte);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);
    m_fehler = absatz(QString(), Schrift::text(), QStringLiteral("ladefehler"), fehlerSpalte);
    m_fehler->setAlignment(Qt::AlignCenter);
    spalte->addWidget(m_fehler);
    if (nochmal) {
        auto *knopf = new Knopf({.text = QStringLiteral("Erneut versuchen"), .onPressed = std::move(nochmal)}, fehlerSpalte);
        knopf->setObjectName(QStringLiteral("erneut-versuchen"));
        spalte->addWidget(knopf, 0, Qt::AlignHCenter);
    }
    // The column was made without a parent; the layout it is put into there takes it over.
    m_fehlerSeite = baueHinweisSeite(fehlerSpalte, scrollbar);
    m_seiten->addWidget(m_fehlerSeite);

    m_ladeSeite = baueHinweisSeite(new Ladekreis, scrollbar);
    m_seiten->addWidget(m_ladeSeite);
    // Comes last because it needs the spinner page; until then the stacked layout shows the first
    // page added, the content.
    zeigeLaden();
}

QWidget *AsyncViewBasis::baueHinweisSeite(QWidget *kind, bool scrollbar)
{
    if (!scrollbar) {
        auto *seite = new QWidget(this);
        auto *l = new QVBoxLayout(seite);
        l->addWidget(kind, 0, Qt::AlignCenter);
        return seite;
    }
    // A page that scrolls by itself shows its placeholder in a scrolling column as well.
    auto *bereich = new RollSeite(nullptr, this);
    bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bereich->viewport()->setAutoFillBackground(false);
    auto *innen = new QWidget;
    innen->setAutoFillBackground(false);
    auto *l = new QVBoxLayout(innen);
    l->setContentsMargins(24, 80, 24, 80);
    // Aligned to the top, with the stretch below taking the spare height.
    l->addWidget(kind, 0, Qt::AlignHCenter | Qt::AlignTop);
    l->addStretch(1);
    bereich->setWidget(innen);
    return bereich;
}

QString AsyncViewBasis::fehlerText(std::exception_ptr fehler, const QString &fehlertext)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        return e.displayMessage();
    } catch (...) {
        return fehlertext;
    }
}

void AsyncViewBasis::zeigeInhalt(QWidget *inhalt)
{
    // Getting the same widget back means that it was updated in place, so it is left alone with
    // its focus and scroll position.
    if (inhalt != m_inhalt) {
        if (m_inhalt) {
            m_inhalt->hide();
            // Deleted later rather than at once, since this call may come from one of the old
            // widget's own event handlers.
            m_inhalt->deleteLater();
        }
        m_inhalt = inhalt;
        if (m_inhalt)
            m_inhaltSeite->layout()->addWidget(m_inhalt);
    }
    m_zeigt = Zeigt::daten;
    m_seiten->setCurrentWidget(m_inhaltSeite);
}

void AsyncViewBasis::zeigeFehler(std::exception_ptr fehler)
{
    m_fehler->setText(fehlerText(fehler, m_fehlertext));
    m_zeigt = Zeigt::fehler;
    m_seiten->setCurrentWidget(m_fehlerSeite);
}

bool AsyncViewBasis::focusNextPrevChild(bool vor)
{
    // True tells Qt that the focus has been dealt with; only when fokusBleibtIn declines does the
    // usual tab order go on, which may leave the view.
    return fokusBleibtIn(this) || QWidget::focusNextPrevChild(vor);
}

void AsyncViewBasis::zeigeLaden()
{
    m_zeigt = Zeigt::laden;
    m_seiten->setCurrentWidget(m_ladeSeite);
}

} // namespace quorvel
