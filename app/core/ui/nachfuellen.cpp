/*
 * Makes an existing widget tree show what a freshly built twin tree shows. passt walks both trees
 * side by side and compares class, style sheet, parts and layout without changing either;
 * uebernimm then walks them the same way and copies text, names, properties, palette, font,
 * enabled and hidden state. Both pair child widgets by position, so uebernimm relies on a passt
 * that returned true for the same two widgets. Values the two already share are mostly not set
 * again, which spares the shown row needless updates.
 */
#include "nachfuellen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace quorvel::nachfuellen {

namespace {

// A widget that was never shown carries WA_WState_Hidden as well, so the hidden flag alone would
// count the parts of a twin as hidden. Only together with the explicit flag does it mean that
// someone called hide() or setVisible(false).
bool ausdruecklichVerborgen(const QWidget *w)
{
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// A plain container holds nothing but its parts and its layout.
bool nurTeileUndLayout(const QWidget *w)
{
    // A child object that is neither widget nor layout, such as a timer or a helper object, may
    // carry behaviour that uebernimm does not copy, so it rules the container out.
    for (const QObject *kind : w->children()) {
        if (!kind->isWidgetType() && !qobject_cast<const QLayout *>(kind))
            return false;
    }
    return true;
}

// Compares two layouts item by item. The widgets in them are different objects, so they count as
// equal when they stand at the same index in their part lists. Nested layouts are compared with
// the same lists, because their widgets are children of the same container.
bool layoutGleich(const QLayout *a, const QLayout *b, const QList<QWidget *> &teileA, const QList<QWidget *> &teileB)
{
    // True only when both are null; a layout on just one side is a mismatch.
    if (!a || !b)
        return a == b;
    if (a->metaObject() != b->metaObject() || a->count() != b->count() || a->contentsMargins() != b->contentsMargins()
        || a->spacing() != b->spacing())
        return false;
    // The meta objects are equal here, so boxB is set whenever boxA is; testing boxA alone is
    // enough in the loop.
    const auto *boxA = qobject_cast<const QBoxLayout *>(a);
    const auto *boxB = qobject_cast<const QBoxLayout *>(b);
    for (int i = 0; i < a->count(); ++i) {
        QLayoutItem *x = a->itemAt(i);
        QLayoutItem *y = b->itemAt(i);
        // A box's items stand as they were added; other layouts (a table row's) align their
        // items themselves when they lay them out.
        if (boxA && (x->alignment() != y->alignment() || boxA->stretch(i) != boxB->stretch(i)))
            return false;
        if (x->widget() || y->widget()) {
            if (!x->widget() || !y->widget() || teileA.indexOf(x->widget()) != teileB.indexOf(y->widget()))
                return false;
        } else if (x->layout() || y->layout()) {
            if (!x->layout() || !y->layout() || !layoutGleich(x->layout(), y->layout(), teileA, teileB))
                return false;
        } else if (x->spacerItem() && y->spacerItem()) {
            if (x->sizeHint() != y->sizeHint() || x->expandingDirections() != y->expandingDirections())
                return false;
        } else {
            // Items of different kinds, or of a kind not handled above, count as unequal.
            return false;
        }
    }
    return true;
}

// Labels that differ in more than their text are not of one kind.
bool labelGleich(const QLabel *a, const QLabel *b)
{
    // A label with a pixmap never matches, since for labels uebernimm carries over the text and no
    // picture.
    return a->textFormat() == b->textFormat() && a->alignment() == b->alignment() && a->wordWrap() == b->wordWrap()
           && a->margin() == b->margin() && a->indent() == b->indent()
           && a->textInteractionFlags() == b->textInteractionFlags() && a->openExternalLinks() == b->openExternalLinks()
           && a->pixmap().isNull() && b->pixmap().isNull() && a->contentsMargins() == b->contentsMargins();
}

const QLabel *alsLabel(const QWidget *w)
{
    // Plain labels and label classes that take part.
    if (w->metaObject() == &QLabel::staticMetaObject || dynamic_cast<const Nachfuellbar *>(w))
        return qobject_cast<const QLabel *>(w);
    // Other label subclasses end up here, and passt then refuses them because they are not a plain
    // QWidget.
    return nullptr;
}

void setzeDynamischeEigenschaften(QObject *alt, const QObject *neu)
{
    const QList<QByteArray> namen = neu->dynamicPropertyNames();
    // Setting an invalid QVariant removes a dynamic property. This drops what the old widget has
    // and the twin lacks.
    for (const QByteArray &name : alt->dynamicPropertyNames()) {
        if (!namen.contains(name))
            alt->setProperty(name.constData(), QVariant());
    }
    for (const QByteArray &name : namen) {
        const QVariant wert = neu->property(name.constData());
        if (alt->property(name.constData()) != wert)
            alt->setProperty(name.constData(), wert);
    }
}

} // namespace

// The order is that of children(), which is also the stacking order: raise() or lower() on a part
// changes its index and with it the pairing in passt and uebernimm.
QList<QWidget *> teile(const QWidget *w)
{
    QList<QWidget *> liste;
    for (QObject *kind : w->children()) {
        if (kind->isWidgetType())
            liste.append(static_cast<QWidget *>(kind));
    }
    return liste;
}

bool passt(const QWidget *alt, const QWidget *neu)
{
    // Equal classes come first, because the static_cast of `neu` to QLabel further down depends on
    // it.
    if (alt->metaObject() != neu->metaObject() || alt->styleSheet() != neu->styleSheet())
        return false;
    // What a fresh widget has of its own it gets; what it lacks cannot be taken away.
    if ((alt->testAttribute(Qt::WA_SetPalette) && !neu->testAttribute(Qt::WA_SetPalette))
        || (alt->testAttribute(Qt::WA_SetFont) && !neu->testAttribute(Qt::WA_SetFont)))
        return false;
    const auto *eigen = dynamic_cast<const Nachfuellbar *>(alt);
    if (eigen && !eigen->passtZu(neu))
        return false;
    if (const QLabel *label = alsLabel(alt)) {
        if (!labelGleich(label, static_cast<const QLabel *>(neu)))
            return false;
    } else if (!eigen) {
        // Without the interface and without being a label, only an exact QWidget is accepted; a
        // subclass could hold state unknown here.
        if (alt->metaObject() != &QWidget::staticMetaObject || !nurTeileUndLayout(alt) || !nurTeileUndLayout(neu))
            return false;
    }
    const QList<QWidget *> teileAlt = teile(alt);
    const QList<QWidget *> teileNeu = teile(neu);
    // Equal counts let the loop index both lists and give layoutGleich comparable indexes.
    if (teileAlt.size() != teileNeu.size())
        return false;
    for (qsizetype i = 0; i < teileAlt.size(); ++i) {
        if (!passt(teileAlt[i], teileNeu[i]))
            return false;
    }
    return layoutGleich(alt->layout(), neu->layout(), teileAlt, teileNeu);
}

void uebernimm(QWidget *alt, QWidget *neu)
{
    if (auto *eigen = dynamic_cast<Nachfuellbar *>(alt))
        eigen->uebernimm(neu);
    if (const QLabel *label = alsLabel(alt)) {
        const QString text = static_cast<const QLabel *>(neu)->text();
        if (label->text() != text)
            static_cast<QLabel *>(alt)->setText(text);
    }
    if (alt->objectName() != neu->objectName())
        alt->setObjectName(neu->objectName());
    if (alt->accessibleName() != neu->accessibleName())
        alt->setAccessibleName(neu->accessibleName());
    if (alt->accessibleDescription() != neu->accessibleDescription())
        alt->setAccessibleDescription(neu->accessibleDescription());
    if (alt->toolTip() != neu->toolTip())
        alt->setToolTip(neu->toolTip());
    setzeDynamischeEigenschaften(alt, neu);
    // A palette is copied only if the twin set its own. It is skipped when the old widget has one
    // too and WindowText and Text agree; these are the two roles compared.
    if (neu->testAttribute(Qt::WA_SetPalette)) {
        const QPalette &a = alt->palette();
        const QPalette &n = neu->palette();
        if (!alt->testAttribute(Qt::WA_SetPalette) || a.color(QPalette::WindowText) != n.color(QPalette::WindowText)
            || a.color(QPalette::Text) != n.color(QPalette::Text))
            alt->setPalette(n);
    }
    if (neu->testAttribute(Qt::WA_SetFont) && alt->font() != neu->font())
        alt->setFont(neu->font());
    // WA_ForceDisabled tells a widget disabled by its own setEnabled(false) from one that is
    // merely inside a disabled parent.
    if (alt->testAttribute(Qt::WA_ForceDisabled) != neu->testAttribute(Qt::WA_ForceDisabled))
        alt->setEnabled(!neu->testAttribute(Qt::WA_ForceDisabled));
    const QList<QWidget *> teileAlt = teile(alt);
    const QList<QWidget *> teileNeu = teile(neu);
    for (qsizetype i = 0; i < teileAlt.size() && i < teileNeu.size(); ++i) {
        uebernimm(teileAlt[i], teileNeu[i]);
        // Visibility is set by the parent, after the part has its new content. The outermost
        // widget therefore keeps its own visibility: the row stays as it is although the twin was
        // never shown.
        if (ausdruecklichVerborgen(teileAlt[i]) != ausdruecklichVerborgen(teileNeu[i]))
            teileAlt[i]->setVisible(!ausdruecklichVerborgen(teileNeu[i]));
    }
}

} // namespace quorvel::nachfuellen
