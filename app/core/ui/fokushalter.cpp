#include "fokushalter.h"

#include "tabfolge.h"

#include <QApplication>
#include <QEvent>

namespace quorvel {

namespace {

bool steht(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

// A widget an update just made: its layout shows it with the next turn of the event loop unless
// it or a part around it was hidden on purpose.
bool wirdGezeigt(const QWidget *w, const QWidget *bereich)
{
    for (; w && w != bereich; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    return w == bereich;
}

// Shows it at once, so that it can take the focus now.
void zeigeSofort(QWidget *w, const QWidget *bereich)
{
    QList<QWidget *> kette;
    for (; w && w != bereich; w = w->parentWidget())
        kette.prepend(w);
    for (QWidget *v : std::as_const(kette)) {
        if (v->isHidden())
            v->show();
    }
}

// The key a control is found by again: its own, or that of its nearest ancestor with one (the
// input inside a field), not looking beyond `bereich`.
QString schluesselVon(const QWidget *w, const QWidget *bereich)
{
    for (; w && w != bereich; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w->objectName();
    }
    return {};
}

// A control disabled while its action runs lends the focus to its neighbour; once enabled again it
// takes it back, unless the user went on elsewhere meanwhile. So Return on "Suchen" leaves the
// keyboard on "Suchen", not on whatever control followed it.
class FokusRueckgabe final : public QObject
{
public:
    FokusRueckgabe(QWidget *knopf, QWidget *ersatz) : QObject(knopf), m_knopf(knopf), m_ersatz(ersatz)
    {
        knopf->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override
    {
        if (objekt == m_knopf && e->type() == QEvent::EnabledChange && m_knopf->isEnabled()) {
            if (m_ersatz && QApplication::focusWidget() == m_ersatz && m_knopf->isVisible())
                m_knopf->setFocus(Qt::OtherFocusReason);
            // Once: a later lending gets a helper of its own.
            m_knopf->removeEventFilter(this);
            setParent(nullptr);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_knopf;
    QPointer<QWidget> m_ersatz;
};

} // namespace

void setzeFokusGrenze(QWidget *bereich)
{
    bereich->setProperty("quorvelFokusGrenze", true);
}

QWidget *fokusGrenze(QWidget *w)
{
    for (QWidget *v = w; v; v = v->parentWidget()) {
        if (v->property("quorvelFokusGrenze").toBool() || v->isWindow())
            return v;
    }
    return nullptr;
}

QWidget *fokusErsatz(QWidget *weg, QWidget *grenze)
{
    if (!weg || !grenze)
        return nullptr;
    for (QWidget *teil = weg->parentWidget(); teil; teil = teil->parentWidget()) {
        // A part that is hidden goes away together with the control.
        if (teil->isVisible()) {
            for (QWidget *w = weg->nextInFocusChain(); w && w != weg; w = w->nextInFocusChain()) {
                if (teil->isAncestorOf(w) && !weg->isAncestorOf(w) && nimmtTabFokus(w))
                    return w;
            }
        }
        if (teil == grenze)
            break;
    }
    return nullptr;
}

bool fokusBleibtIn(QWidget *bereich, QWidget *halter)
{
    QWidget *fokus = QApplication::focusWidget();
    if (!bereich || !fokus || !bereich->isAncestorOf(fokus) || steht(fokus))
        return false;
    QWidget *ersatz = fokusErsatz(fokus, bereich);
    if (!ersatz)
        ersatz = halter;
    if (!ersatz)
        return false;
    ersatz->setFocus(Qt::OtherFocusReason);
    if (fokus->isVisible() && !fokus->isEnabled() && !fokus->findChild<FokusRueckgabe *>(QString(), Qt::FindDirectChildrenOnly))
        new FokusRueckgabe(fokus, ersatz);
    return true;
}

FokusHalter::FokusHalter(QWidget *bereich) : m_bereich(bereich)
{
    QWidget *fokus = QApplication::focusWidget();
    if (!bereich || !fokus || !bereich->isAncestorOf(fokus))
        return;
    m_fokus = fokus;
    m_klasse = QString::fromLatin1(fokus->metaObject()->className());
    m_schluessel = schluesselVon(fokus, bereich);
    for (QWidget *w = fokus->parentWidget(); w && w != bereich; w = w->parentWidget())
        m_vorfahren.append(w);
}

FokusHalter::~FokusHalter()
{
    if (!m_bereich || m_klasse.isEmpty() || !m_bereich->isVisible())
        return;
    QWidget *jetzt = QApplication::focusWidget();
    if (steht(m_fokus)) {
        // It stayed, or the update moved it on purpose inside; it never leaves for elsewhere.
        if (jetzt != m_fokus && !m_bereich->isAncestorOf(jetzt))
            m_fokus->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget *neu = nachfolger()) {
        zeigeSofort(neu, m_bereich);
        neu->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (jetzt && m_bereich->isAncestorOf(jetzt) && steht(jetzt))
        return; // Qt already handed it to a control nearby
    // The nearest control of the card it stood in, looking up the page when the place has none.
    QWidget *grenze = fokusGrenze(m_bereich);
    QWidget *ersatz = m_fokus ? fokusErsatz(m_fokus, grenze) : nullptr;
    for (qsizetype i = 0; !ersatz && i < m_vorfahren.size(); ++i) {
        QWidget *teil = m_vorfahren.at(i);
        if (!teil || !teil->isVisible())
            continue;
        const QList<QWidget *> stopps = tabFolge({teil});
        ersatz = stopps.isEmpty() ? fokusErsatz(teil, grenze) : stopps.constFirst();
    }
    if (!ersatz) {
        const QList<QWidget *> stopps = tabFolge({m_bereich.data()});
        ersatz = stopps.isEmpty() ? fokusErsatz(m_bereich, grenze) : stopps.constFirst();
    }
    (ersatz ? ersatz : m_bereich.data())->setFocus(Qt::OtherFocusReason);
}

QWidget *FokusHalter::nachfolger() const
{
    if (m_schluessel.isEmpty())
        return nullptr;
    // The nearest part still shown holds the control that took its place, if any.
    QList<QWidget *> teile;
    for (const QPointer<QWidget> &teil : m_vorfahren) {
        if (teil && teil->isVisible())
            teile.append(teil);
    }
    teile.append(m_bereich);
    for (QWidget *teil : std::as_const(teile)) {
        for (QWidget *w : teil->findChildren<QWidget *>()) {
            if (w == m_fokus || !w->isEnabled() || !wirdGezeigt(w, m_bereich) || w->focusPolicy() == Qt::NoFocus
                || QString::fromLatin1(w->metaObject()->className()) != m_klasse)
                continue;
            if (schluesselVon(w, m_bereich) == m_schluessel)
                return w;
        }
    }
    return nullptr;
}

} // namespace quorvel
