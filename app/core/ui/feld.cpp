/*
 * Builds a single-line or a multi-line text input, wraps it in a focus ring and hands it to
 * FeldHuelle, which adds the label and the line below. The line count decides once, in the
 * constructor, which of m_zeile and m_mehr is set; the other stays null. An event filter on the
 * input reports focus to fokusGeaendert, which drives the ring and, if beimVerlassen is set, also
 * filters the whole application while the focus lasts, to notice clicks elsewhere. m_setztText
 * separates changes by the program from those by the user.
 */
#include "feld.h"

#include "fokusring.h"
#include "thema.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace quorvel {

namespace {

// Lines of a multi-line field are 24 px apart, as in the single-line box.
constexpr int zeilenAbstand = 24;

void setzeFehlerEigenschaft(QWidget *w, bool fehler)
{
    // An unset property reads as false, so an input that starts without an error skips the
    // repolish.
    if (w->property("fehler").toBool() == fehler)
        return;
    w->setProperty("fehler", fehler);
    // A style does not look at a changed property by itself; unpolish and polish make it evaluate
    // its rules again.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

void setzeZeilenAbstand(QTextEdit *e)
{
    QTextCursor c(e->document());
    // Formats only the blocks that exist now, so it has to run again after each setPlainText. The
    // separate cursor leaves the user's cursor and selection alone.
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setLineHeight(zeilenAbstand, QTextBlockFormat::FixedHeight);
    c.mergeBlockFormat(f);
}

} // namespace

// The base is initialised before m_p, so it still reads a whole p; the body must use m_p, because
// p has been moved from by then.
Feld::Feld(FeldParameter p, QWidget *parent)
    : FeldHuelle({.label = p.label, .pflicht = p.pflicht, .hinweis = p.hinweis, .fehler = p.fehler, .mitAbstand = p.mitAbstand},
                 parent),
      m_p(std::move(p))
{
    QWidget *eingabe = nullptr;
    if (m_p.zeilen <= 1) {
        m_zeile = new QLineEdit;
        m_zeile->setFixedHeight(thema::eingabeHoehe);
        // Set before the connect below, so the starting text reports no change; setMaxLength then
        // cuts it if it is too long.
        m_zeile->setText(m_p.text);
        if (m_p.max)
            m_zeile->setMaxLength(*m_p.max);
        m_zeile->setPlaceholderText(m_p.platzhalter);
        connect(m_zeile, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (!m_setztText)
                Q_EMIT textGeaendert(text);
        });
        connect(m_zeile, &QLineEdit::returnPressed, this, [this] {
            // Read once, so both callbacks get the same text even if the first one changes the
            // field.
            const QString text = m_zeile->text();
            if (m_p.beimVerlassen)
                m_p.beimVerlassen(text);
            if (m_p.onSubmitted)
                m_p.onSubmitted(text);
        });
        eingabe = m_zeile;
    } else {
        m_mehr = new QTextEdit;
        m_mehr->setAcceptRichText(false);
        m_mehr->setTabChangesFocus(true);
        m_mehr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_mehr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_mehr->setLineWrapMode(QTextEdit::WidgetWidth);
        m_mehr->setPlaceholderText(m_p.platzhalter);
        m_mehr->setPlainText(m_p.text);
        setzeZeilenAbstand(m_mehr);
        m_mehr->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(m_mehr, &QTextEdit::textChanged, this, [this] {
            // Cuts at the end of the text, not at the cursor: with max 5 and "abcde", typing X at
            // the front leaves "Xabcd". The nested call made by the removal adapts the height and
            // reports the change, so this one stops.
            if (m_p.max && m_mehr->toPlainText().size() > *m_p.max) {
                QTextCursor c(m_mehr->document());
                c.setPosition(*m_p.max);
                c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                c.removeSelectedText();
                return; // the removal reports again
            }
            passeHoeheAn();
            if (!m_setztText)
                Q_EMIT textGeaendert(m_mehr->toPlainText());
        });
        // A new width wraps the lines differently without any change of text, so the height has to
        // follow the layout as well.
        connect(m_mehr->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { passeHoeheAn(); });
        eingabe = m_mehr;
        passeHoeheAn();
    }
    eingabe->setFont(thema::schrift(14));
    if (m_p.zahl)
        eingabe->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    eingabe->installEventFilter(this);
    setzeFehlerEigenschaft(eingabe, !m_p.fehler.isEmpty());
    eingabe->setEnabled(!m_p.gesperrt);
    // Made in its place: a ring moved under the field afterwards would take the style anew,
    // with the input in it.
    m_ring = new FokusRing(false, eingabe, this);
    setzeKind(m_ring);
    setFocusProxy(eingabe);
}

Feld::~Feld()
{
    if (m_draussenBeobachtet)
        qApp->removeEventFilter(this);
}

QWidget *Feld::eingabe() const
{
    return m_zeile ? static_cast<QWidget *>(m_zeile) : m_mehr;
}

QString Feld::text() const
{
    return m_zeile ? m_zeile->text() : m_mehr->toPlainText();
}

void Feld::setzeText(const QString &text)
{
    // Setting the same text again would still move the cursor and clear the undo history.
    if (text == this->text())
        return;
    m_setztText = true;
    if (m_zeile) {
        m_zeile->setText(text);
    } else {
        m_mehr->setPlainText(text);
        // Applying a block format makes QTextEdit send textChanged too, so m_setztText must stay
        // set until this is done.
        setzeZeilenAbstand(m_mehr);
    }
    m_setztText = false;
}

void Feld::setzeFehler(const QString &fehler)
{
    // The base method is not virtual and knows only the line below; the red border is added here,
    // so the call has to go through a Feld.
    FeldHuelle::setzeFehler(fehler);
    setzeFehlerEigenschaft(eingabe(), !fehler.isEmpty());
}

void Feld::setzeGesperrt(bool gesperrt)
{
    m_p.gesperrt = gesperrt;
    eingabe()->setEnabled(!gesperrt);
}

void Feld::passeHoeheAn()
{
    if (!m_mehr)
        return;
    // The layout's document size already contains the document margin, so only the minimum adds
    // it. For 3 lines and a margin of 4 the minimum is 3 × 24 + 6 + 8 = 86 px; taller content
    // wins.
    const int rahmen = 2 * (1 + 2) + 2 * int(m_mehr->document()->documentMargin());
    const int mindestens = m_p.zeilen * zeilenAbstand + rahmen;
    const int inhalt = int(std::ceil(m_mehr->document()->documentLayout()->documentSize().height())) + 2 * (1 + 2);
    m_mehr->setFixedHeight(std::max(mindestens, inhalt));
}

void Feld::fokusGeaendert(bool fokus)
{
    // The same change can arrive more than once, from the input's filter, the application's filter
    // and the click handling; only the first counts.
    if (fokus == m_fokus)
        return;
    m_fokus = fokus;
    m_ring->setzeAktiv(fokus);
    // A click outside the field takes the focus away and hands the text over.
    if (m_p.beimVerlassen && fokus != m_draussenBeobachtet) {
        m_draussenBeobachtet = fokus;
        if (fokus)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
}

// Serves both the input and the application. While the application filter is on, an event for the
// input can come through here twice: the check in fokusGeaendert absorbs a repeated focus change,
// and a handled Enter returns true, which ends its delivery at the first pass.
bool Feld::eventFilter(QObject *o, QEvent *e)
{
    QWidget *ein = eingabe();
    if (o == ein) {
        if (m_mehr && e->type() == QEvent::KeyPress) {
            // Qt's own Enter drops a line's format in an empty line instead of breaking it; the
            // line spacing is such a format.
            auto *taste = static_cast<QKeyEvent *>(e);
            const bool enter = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
            // Shift+Enter starts a new block like plain Enter, where Qt would put a line separator
            // inside the block. With Ctrl or Alt the key goes on to Qt.
            if (enter && !(taste->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
                QTextCursor c = m_mehr->textCursor();
                c.insertBlock(c.blockFormat(), c.charFormat());
                m_mehr->setTextCursor(c);
                m_mehr->ensureCursorVisible();
                return true;
            }
        }
        if (e->type() == QEvent::FocusIn)
            fokusGeaendert(true);
        else if (e->type() == QEvent::FocusOut)
            fokusGeaendert(false);
        return false;
    }
    if (m_draussenBeobachtet && e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        // A press in a QTextEdit lands on its viewport, a child of the input.
        const bool drinnen = w == ein || ein->isAncestorOf(w);
        const bool aufklapper = w->window()->windowFlags().testFlag(Qt::Popup);
        // The press may be offered to parent widgets in turn; once the focus is gone, hasFocus
        // keeps the text from being handed over again.
        if (!drinnen && !aufklapper && ein->hasFocus()) {
            ein->clearFocus();
            fokusGeaendert(false);
            if (m_p.beimVerlassen)
                m_p.beimVerlassen(text());
        }
    }
    // The press is not consumed, so the clicked widget still gets it.
    return false;
}

void Feld::showEvent(QShowEvent *e)
{
    FeldHuelle::showEvent(e);
    // Only the first show takes the focus; showing the field again leaves it where the user put
    // it.
    if (m_p.autofocus && !m_autofocusErledigt) {
        m_autofocusErledigt = true;
        eingabe()->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace quorvel
