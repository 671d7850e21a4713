#include "lesefolge.h"

#include <QWidget>

namespace quorvel {

namespace {

// A place in the focus chain: hidden widgets keep theirs, so that they stand right once shown.
bool istTabFeld(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && !w->isWindow();
}

void sammle(QWidget *w, QList<QWidget *> &felder)
{
    if (istTabFeld(w))
        felder.append(w);
    for (QObject *kind : w->children()) {
        if (auto *k = qobject_cast<QWidget *>(kind); k && !k->isWindow())
            sammle(k, felder);
    }
}

// The last Tab field of `w`'s subtree in tree order.
QWidget *letztesFeld(QWidget *w)
{
    const QObjectList &kinder = w->children();
    for (auto it = kinder.crbegin(); it != kinder.crend(); ++it) {
        if (auto *k = qobject_cast<QWidget *>(*it); k && !k->isWindow()) {
            if (QWidget *f = letztesFeld(k))
                return f;
        }
    }
    return istTabFeld(w) ? w : nullptr;
}

// The first Tab field of `w`'s subtree in tree order.
QWidget *erstesFeld(QWidget *w)
{
    if (istTabFeld(w))
        return w;
    for (QObject *kind : w->children()) {
        if (auto *k = qobject_cast<QWidget *>(kind); k && !k->isWindow()) {
            if (QWidget *f = erstesFeld(k))
                return f;
        }
    }
    return nullptr;
}

// The nearest Tab field before `w` in tree order, outside `w`.
QWidget *davor(QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *eltern = w->parentWidget();
        const QObjectList &kinder = eltern->children();
        for (qsizetype i = kinder.indexOf(w) - 1; i >= 0; --i) {
            if (auto *k = qobject_cast<QWidget *>(kinder.at(i)); k && !k->isWindow()) {
                if (QWidget *f = letztesFeld(k))
                    return f;
            }
        }
        if (istTabFeld(eltern))
            return eltern;
    }
    return nullptr;
}

// The nearest Tab field after `w`'s subtree in tree order.
QWidget *danach(QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const QObjectList &kinder = w->parentWidget()->children();
        for (qsizetype i = kinder.indexOf(w) + 1; i < kinder.size(); ++i) {
            if (auto *k = qobject_cast<QWidget *>(kinder.at(i)); k && !k->isWindow()) {
                if (QWidget *f = erstesFeld(k))
                    return f;
            }
        }
    }
    return nullptr;
}

// The next widget after `w` in the focus chain that takes the Tab focus, or nullptr.
QWidget *naechstesFeld(QWidget *w)
{
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if (istTabFeld(n))
            return n;
    }
    return nullptr;
}

// The Tab field right before `nachher` in the focus chain, outside `stelle`; `sonst` when there is
// none.
QWidget *feldVor(QWidget *nachher, QWidget *stelle, QWidget *sonst = nullptr)
{
    for (QWidget *w = nachher->previousInFocusChain(); w && w != nachher; w = w->previousInFocusChain()) {
        if (istTabFeld(w) && w != stelle && !stelle->isAncestorOf(w))
            return w;
    }
    return sonst;
}

// Links `felder` after `vorher`, from the first that does not follow it already.
void verkette(QWidget *vorher, const QList<QWidget *> &felder, QWidget *wurzel)
{
    // The fields that already follow each other from there keep their places: a list that built
    // rows at its end moves only those rows' fields.
    qsizetype erstes = 0;
    for (QWidget *w = naechstesFeld(vorher); erstes < felder.size() && w == felder.at(erstes); w = naechstesFeld(w))
        vorher = felder.at(erstes++);
    if (erstes == felder.size())
        return;
    const Qt::FocusPolicy politik = wurzel ? wurzel->focusPolicy() : Qt::NoFocus;
    if (wurzel)
        wurzel->setFocusPolicy(Qt::TabFocus);
    for (qsizetype i = erstes; i < felder.size(); ++i) {
        QWidget::setTabOrder(vorher, felder.at(i));
        vorher = felder.at(i);
    }
    if (wurzel)
        wurzel->setFocusPolicy(politik);
}

} // namespace

QList<QWidget *> tabFelderIn(QWidget *wurzel)
{
    QList<QWidget *> felder;
    sammle(wurzel, felder);
    return felder;
}

QWidget *erstesTabFeldIn(QWidget *wurzel)
{
    return erstesFeld(wurzel);
}

QWidget *letztesTabFeldIn(QWidget *wurzel)
{
    return letztesFeld(wurzel);
}

void stelleNach(QWidget *vorher, const QList<QWidget *> &felder)
{
    if (!felder.isEmpty())
        verkette(vorher, felder, nullptr);
}

void stelleVor(QWidget *nachher, QWidget *stelle, const QList<QWidget *> &felder)
{
    QWidget *vorher = felder.isEmpty() ? nullptr : feldVor(nachher, stelle);
    if (vorher)
        verkette(vorher, felder, nullptr);
}

void stelleInLesefolge(QWidget *stelle, const QList<QWidget *> &felder)
{
    if (felder.isEmpty())
        return;
    QWidget *vorher = davor(stelle);
    QWidget *wurzel = nullptr;
    if (!vorher) {
        // Nothing before it in its window (a page still being built on its own): right after the
        // window itself. Qt links only widgets that take the focus, and the chain is a ring, so
        // the window takes it for this one step.
        wurzel = stelle->window();
        vorher = wurzel;
    } else if (QWidget *nachher = danach(stelle)) {
        // Right before the next field, so that the fields join the part they belong to.
        vorher = feldVor(nachher, stelle, vorher);
    }
    verkette(vorher, felder, wurzel);
}

} // namespace quorvel
