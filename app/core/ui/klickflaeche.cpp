/*
 * Leads every way of working a painted control to klicke(): a left release, the keys and the press
 * action of assistive technology. An accessibility factory, registered by the first control,
 * creates objects that read role, group and expansion state from the control when asked; the
 * setters send change events so that readers learn of a new state. Keyboard focus is kept apart
 * from hover: focus events switch a halo that is created when first needed, and hervorgehoben()
 * joins both for subclasses that paint a highlight.
 */
#include "klickflaeche.h"

#include "farben.h"
#include "thema.h"
#include "zeichnen.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace quorvel {

namespace {

// What assistive technology reads of a painted control: Qt knows a plain widget only as a
// nameless "client" area.
class KlickflaecheZugang final : public QAccessibleWidget
{
public:
    explicit KlickflaecheZugang(Klickflaeche *w) : QAccessibleWidget(w, w->rolle()) {}

    QAccessible::Role role() const override { return flaeche()->rolle(); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Stays unset until setzeAufgeklappt() is called, so a control that opens nothing is not
        // announced as expandable.
        if (const std::optional<bool> auf = flaeche()->aufgeklappt()) {
            s.expandable = true;
            s.expanded = *auf;
            s.collapsed = !*auf;
        }
        if (!flaeche()->inGruppe())
            return s;
        if (istReiter()) {
            s.selectable = true;
            s.selected = flaeche()->aktuell();
        } else {
            s.checkable = true;
            s.checked = flaeche()->aktuell();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList namen = QAccessibleWidget::actionNames();
        // Offered under the same two conditions that klicke() checks, so a press that would do
        // nothing is not announced.
        if (flaeche()->isEnabled() && flaeche()->hatAktion())
            namen.prepend(pressAction());
        return namen;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            flaeche()->klicke();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because zugangFuer() creates this object for a Klickflaeche only.
    Klickflaeche *flaeche() const { return static_cast<Klickflaeche *>(widget()); }
    bool istReiter() const { return flaeche()->rolle() == QAccessible::PageTab; }
};

QAccessibleInterface *zugangFuer(const QString &, QObject *o)
{
    if (auto *flaeche = qobject_cast<Klickflaeche *>(o))
        return new KlickflaecheZugang(flaeche);
    // A null result leaves the object to Qt's other factories.
    return nullptr;
}

void meldeZugangAn()
{
    // The static initialiser runs once per process, so the factory is installed a single time
    // however many controls are built.
    static const bool angemeldet = [] {
        QAccessible::installFactory(zugangFuer);
        return true;
    }();
    (void)angemeldet;
}

} // namespace

Klickflaeche::Klickflaeche(std::function<void()> onKlick, QAccessible::Role rolle, QWidget *parent)
    : QWidget(parent), m_onKlick(std::move(onKlick)), m_rolle(rolle), m_fokusRadius(thema::radius)
{
    meldeZugangAn();
    setFocusPolicy(Qt::TabFocus);
}

Klickflaeche::~Klickflaeche()
{
    delete m_halo;
}

void Klickflaeche::setzeAktion(std::function<void()> onKlick)
{
    m_onKlick = std::move(onKlick);
}

void Klickflaeche::klicke()
{
    if (!isEnabled() || !m_onKlick)
        return;
    // The action may replace this control's action or delete the control.
    const auto aktion = m_onKlick;
    aktion();
}

void Klickflaeche::setzeAktuell(bool aktuell)
{
    // Set before the early return: setzeAktuell(false) on a new control changes no value, yet must
    // make it read as an unselected member of its group.
    m_inGruppe = true;
    if (aktuell == m_aktuell)
        return;
    m_aktuell = aktuell;
    QAccessible::State geaendert;
    if (m_rolle == QAccessible::PageTab)
        geaendert.selected = true;
    else
        geaendert.checked = true;
    QAccessibleStateChangeEvent ereignis(this, geaendert);
    QAccessible::updateAccessibility(&ereignis);
    update();
}

void Klickflaeche::setzeAufgeklappt(bool aufgeklappt)
{
    // An unset optional differs from false, so the first call with false is still stored and
    // reported as collapsed.
    if (m_aufgeklappt == aufgeklappt)
        return;
    m_aufgeklappt = aufgeklappt;
    QAccessible::State geaendert;
    geaendert.expanded = true;
    geaendert.collapsed = true;
    QAccessibleStateChangeEvent ereignis(this, geaendert);
    QAccessible::updateAccessibility(&ereignis);
}

bool Klickflaeche::zeigtFokus() const
{
    return m_halo && m_halo->aktiv();
}

bool Klickflaeche::hervorgehoben() const
{
    return isEnabled() && (m_zeigerDrauf || zeigtFokus());
}

void Klickflaeche::malHoverGrund(QPainter &p, QRgb grund) const
{
    if (!hervorgehoben())
        return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(grund));
    p.drawRoundedRect(rect(), m_fokusRadius, m_fokusRadius);
    p.restore();
}

void Klickflaeche::setzeFokusRadius(qreal radius)
{
    m_fokusRadius = radius;
    if (m_halo) {
        // The halo gets its radius on construction, so it is rebuilt for a new one, and shown
        // again only if the control holds the focus.
        delete m_halo;
        m_halo = nullptr;
        if (hasFocus())
            zeigeHalo(zeichnen::zeigtFokus(this));
    }
}

void Klickflaeche::zeigeHalo(bool an)
{
    if (an && !m_halo)
        m_halo = new FokusHalo(this, m_fokusRadius);
    if (!m_halo)
        return;
    if (an) {
        // Lightness runs from 0 to 255, so the ground behind the control counts as dark in the
        // lower half. It is looked up each time the halo is switched on, which follows a ground
        // that changed in between.
        const bool dunkel = zeichnen::hintergrundHinter(this).lightness() < 128;
        m_halo->setzeFarbe(dunkel ? farbe::fokusHaloDunkel : farbe::fokusHaloStark);
    }
    m_halo->setzeAktiv(an);
    update();
}

bool Klickflaeche::event(QEvent *e)
{
    if (zeichnen::ohneStilPoliert(this, e))
        return true;
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        m_zeigerDrauf = e->type() == QEvent::Enter;
        update();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled())
            zeigeHalo(false);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void Klickflaeche::mousePressEvent(QMouseEvent *e)
{
    // Accepting the left press makes this widget receive the release, even one outside it; other
    // buttons are passed on to the parent.
    e->setAccepted(e->button() == Qt::LeftButton);
}

void Klickflaeche::mouseReleaseEvent(QMouseEvent *e)
{
    // Dragging off the control before letting go cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        klicke();
}

void Klickflaeche::keyPressEvent(QKeyEvent *e)
{
    // The keypad modifier is masked out because the number pad's Enter carries it; with Ctrl,
    // Shift or Alt the key goes to the base class.
    const bool ohneZusatz = !(e->modifiers() & ~Qt::KeypadModifier);
    const int taste = e->key();
    if (ohneZusatz && (taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Space)) {
        e->accept();
        klicke();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Klickflaeche::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Moving here with Tab always shows the halo and scrolls the control into view; for other
    // reasons zeichnen::zeigtFokus() decides about the halo and nothing scrolls.
    const bool tastatur = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    zeigeHalo(tastatur || zeichnen::zeigtFokus(this));
    if (tastatur)
        zeigeImBild();
}

void Klickflaeche::zeigeImBild()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *bereich = qobject_cast<QScrollArea *>(w);
        // Being below a scroll area is not enough: the control must lie in its scrolled content,
        // as a control beside the content cannot be scrolled into view.
        if (bereich && bereich->widget() && bereich->widget()->isAncestorOf(this)) {
            bereich->ensureWidgetVisible(this, thema::haloBreite, thema::haloBreite);
            return;
        }
    }
}

void Klickflaeche::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    // A popup or another window taking the focus for a moment does not move it.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        zeigeHalo(false);
}

} // namespace quorvel
