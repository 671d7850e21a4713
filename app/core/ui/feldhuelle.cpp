/*
 * Stacks a label, a control and one shared line for error or hint in a column, and keeps the
 * control's accessible name and description in step with them. Changes of error and hint go
 * through zeigeZeileUnten, which ends in verbindeBeschriftung; a new label or control calls the
 * latter directly. The control may be missing at first and come later through setzeKind; until
 * then the linking finds no target and does nothing.
 */
#include "feldhuelle.h"

#include "farben.h"
#include "schrift.h"
#include "thema.h"
#include "zeichnen.h"

#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int abstandUnterFeld = 15;
} // namespace

Beschriftung::Beschriftung(const QString &titel, bool pflicht, QWidget *parent) : AbsatzLabel(parent)
{
    setTextFormat(Qt::PlainText);
    TextStil{thema::schrift(13, 600), farbe::c(farbe::text)}.wendeAn(this);
    setContentsMargins(0, 0, 0, 5);
    // A label longer than its field is wide (a third of a row in a narrow window) goes on in a
    // second line rather than being cut.
    setWordWrap(true);
    setze(titel, pflicht);
}

void Beschriftung::setze(const QString &titel, bool pflicht)
{
    setText(pflicht ? titel + QStringLiteral(" *") : titel);
}

bool Beschriftung::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || AbsatzLabel::event(e);
}

FeldHinweis::FeldHinweis(const QString &hinweis, QWidget *parent) : AbsatzLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    Schrift::klein().wendeAn(this);
    setContentsMargins(0, 0, 0, abstandUnterFeld);
    setText(hinweis);
}

FeldHuelle::FeldHuelle(FeldHuellenParameter p, QWidget *parent)
    : QWidget(parent), m_kind(p.kind), m_hinweis(p.hinweis), m_fehler(p.fehler)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, p.mitAbstand ? abstandUnterFeld : 0);
    spalte->setSpacing(0);
    if (!p.label.isEmpty()) {
        m_beschriftung = new Beschriftung(p.label, p.pflicht, this);
        spalte->addWidget(m_beschriftung);
    }
    if (m_kind)
        spalte->addWidget(m_kind);
    m_unten = new AbsatzLabel(this);
    m_unten->setTextFormat(Qt::PlainText);
    m_unten->setWordWrap(true);
    m_unten->setContentsMargins(0, 4, 0, 0);
    spalte->addWidget(m_unten);
    // Must be stored before zeigeZeileUnten, which passes m_label on as the accessible name.
    m_label = p.label;
    m_pflicht = p.pflicht;
    zeigeZeileUnten();
}

bool FeldHuelle::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void FeldHuelle::setzeLabel(const QString &label)
{
    m_label = label;
    if (m_beschriftung)
        m_beschriftung->setze(label, m_pflicht);
    verbindeBeschriftung();
}

QWidget *FeldHuelle::beschrifteteEingabe() const
{
    if (!m_kind)
        return nullptr;
    // Tests the Tab bit, so StrongFocus and WheelFocus match but ClickFocus does not. When the
    // control is only a wrapper, such as a focus ring, the search goes on among its descendants.
    if (m_kind->focusPolicy() & Qt::TabFocus)
        return m_kind;
    for (QWidget *w : m_kind->findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    }
    return nullptr;
}

void FeldHuelle::verbindeBeschriftung()
{
    // Assistive technology names the input by its label and reads the line under it.
    QWidget *ziel = beschrifteteEingabe();
    if (!ziel)
        return;
    if (m_beschriftung) {
        m_beschriftung->setBuddy(ziel);
        // Replaces only an empty name or one given here earlier: after "Name" was set from the
        // label, a new label "City" takes over, but a name set by other code stays.
        if (ziel->accessibleName().isEmpty() || ziel->accessibleName() == m_benannt) {
            ziel->setAccessibleName(m_label);
            m_benannt = m_label;
        }
    }
    ziel->setAccessibleDescription(m_unten->text());
}

void FeldHuelle::setzeFehler(const QString &fehler)
{
    m_fehler = fehler;
    zeigeZeileUnten();
}

void FeldHuelle::setzeHinweis(const QString &hinweis)
{
    m_hinweis = hinweis;
    zeigeZeileUnten();
}

void FeldHuelle::setzeKind(QWidget *kind)
{
    auto *spalte = static_cast<QVBoxLayout *>(layout());
    if (m_kind) {
        spalte->removeWidget(m_kind);
        // Deleted later because the old control may still be handling the event that led here.
        m_kind->deleteLater();
    }
    m_kind = kind;
    // The index counts the label, if there is one, so the control stays above the lower line.
    spalte->insertWidget(m_beschriftung ? 1 : 0, kind);
    verbindeBeschriftung();
}

QLabel *FeldHuelle::zeileUnten() const
{
    // isVisibleTo ignores whether the field itself is on screen yet; isVisible would be false for
    // every line before the first show.
    return m_unten->isVisibleTo(this) ? m_unten : nullptr;
}

void FeldHuelle::zeigeZeileUnten()
{
    // The error wins, but the hint stays stored and comes back once the error is set to empty. One
    // label serves both, so each branch sets its style anew.
    if (!m_fehler.isEmpty()) {
        TextStil{thema::schrift(12.5), farbe::c(farbe::aufFehlerContainer)}.wendeAn(m_unten);
        m_unten->setText(m_fehler);
        m_unten->setVisible(true);
    } else if (!m_hinweis.isEmpty()) {
        Schrift::klein().wendeAn(m_unten);
        m_unten->setText(m_hinweis);
        m_unten->setVisible(true);
    } else {
        m_unten->clear();
        m_unten->setVisible(false);
    }
    verbindeBeschriftung();
}

} // namespace quorvel
