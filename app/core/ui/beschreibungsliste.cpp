/*
 * Lays out label/value rows in which a value moves under its label when the room beside it is too
 * narrow. The nested layout holds a flat list of items, labels at even and values at odd
 * positions. Its routine ordne both measures and places them, so the height reported for a width
 * matches the rows set later. Beschreibungsliste keeps the entries, makes new labels on a change
 * and hands the pairs to the layout.
 */
#include "beschreibungsliste.h"

#include "elementlayout.h"
#include "farben.h"
#include "schrift.h"
#include "tabelle.h"
#include "thema.h"

#include <QLabel>

namespace quorvel {

namespace {
constexpr int listenSpaltenAbstand = 10;
constexpr int listenZeilenAbstand = 5;
constexpr int listenUntereinanderAbstand = 2;

// Wrapping items are asked for their height at this width, others for their hint, and neither
// falls below the item's minimum. A missing or empty item, such as a hidden widget, counts 0.
int listenHoehe(QLayoutItem *item, int breite)
{
    if (!item || item->isEmpty())
        return 0;
    const int h = item->hasHeightForWidth() ? item->heightForWidth(breite) : item->sizeHint().height();
    return std::max(h, item->minimumSize().height());
}
} // namespace

// The rows one under the other: label and value side by side, or the value under its label
// where it needs more than the room beside it.
class Beschreibungsliste::Layout final : public ElementLayout
{
public:
    explicit Layout(QWidget *parent) : ElementLayout(parent) { setContentsMargins(0, 0, 0, 0); }

    void setzeBreite(int breite) { m_breite = breite; invalidate(); }
    // Items come in pairs: the label, then the value (an empty item when there is none).
    void fuegeZeileHinzu(QWidget *was, QWidget *wert)
    {
        addChildWidget(was);
        addItem(new QWidgetItem(was));
        if (wert) {
            addChildWidget(wert);
            addItem(new QWidgetItem(wert));
        } else {
            // The spacer keeps the pairs in step: without it the next label would land at an odd
            // index and be taken for a value.
            addItem(new QSpacerItem(0, 0));
        }
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    QSize sizeHint() const override
    {
        int breite = m_breite;
        // Makes room for the widest value hint beside the label: 124 + 10 + a hint of 200 gives
        // 334.
        for (int i = 1; i < m_items.size(); i += 2)
            breite = std::max(breite, m_breite + listenSpaltenAbstand + m_items[i]->sizeHint().width());
        return {breite, heightForWidth(breite)};
    }
    QSize minimumSize() const override
    {
        // A value may stand under its label, so label column and content are not added up; the
        // wider one counts. The height is left to heightForWidth.
        int breite = m_breite;
        for (int i = 1; i < m_items.size(); i += 2) {
            if (QWidget *wert = m_items[i]->widget(); wert && !m_items[i]->isEmpty())
                breite = std::max(breite, tabelle::inhaltsBreite(wert));
        }
        return {breite, 0};
    }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    int ordne(const QRect &r, bool setzen) const
    {
        int y = r.y();
        const int wertX = r.x() + m_breite + listenSpaltenAbstand;
        // right() is x + width - 1, hence the + 1. With a label column of 124, a width of 400
        // leaves 400 - 134 = 266 for the value: content 266 wide stays beside the label, 267 goes
        // under it.
        const int wertBreite = std::max(0, r.right() + 1 - wertX);
        for (int i = 0; i + 1 < m_items.size(); i += 2) {
            QLayoutItem *was = m_items[i];
            QLayoutItem *wert = m_items[i + 1];
            // Skipped before the gap is added, so a row with both parts hidden leaves no hole.
            if (was->isEmpty() && wert->isEmpty())
                continue;
            if (y > r.y())
                y += listenZeilenAbstand;
            const bool daneben = wert->isEmpty() || !wert->widget() || tabelle::inhaltsBreite(wert->widget()) <= wertBreite;
            if (daneben) {
                const int hWas = listenHoehe(was, m_breite);
                const int hWert = listenHoehe(wert, wertBreite);
                if (setzen) {
                    was->setGeometry(QRect(r.x(), y, m_breite, hWas));
                    wert->setGeometry(platz(wert, QRect(wertX, y, wertBreite, hWert)));
                }
                y += std::max(hWas, hWert);
            } else {
                const int hWas = listenHoehe(was, r.width());
                const int hWert = listenHoehe(wert, r.width());
                if (setzen) {
                    was->setGeometry(QRect(r.x(), y, r.width(), hWas));
                    wert->setGeometry(platz(wert, QRect(r.x(), y + hWas + listenUntereinanderAbstand, r.width(), hWert)));
                }
                y += hWas + listenUntereinanderAbstand + hWert;
            }
        }
        return y - r.y();
    }

    // A value that cannot grow keeps to the left of its room instead of filling it.
    static QRect platz(QLayoutItem *wert, QRect raum)
    {
        if (!(wert->expandingDirections() & Qt::Horizontal) && wert->widget()
            && !(wert->widget()->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag))
            raum.setWidth(std::min(raum.width(), wert->sizeHint().width()));
        return raum;
    }

    int m_breite = 124;
};

Beschreibungsliste::Beschreibungsliste(QList<BeschreibungsEintrag> eintraege, QWidget *parent) : QWidget(parent)
{
    m_raster = new Layout(this);
    m_raster->setzeBreite(m_breite);
    setzeEintraege(std::move(eintraege));
}

void Beschreibungsliste::setzeEintraege(QList<BeschreibungsEintrag> eintraege)
{
    // Deleting an item leaves its widget alive, so old labels and values not in the new list are
    // deleted separately, and at once: pointers to them dangle afterwards. The comparison needs
    // the new list before it is moved into m_eintraege.
    while (QLayoutItem *item = m_raster->takeAt(0)) {
        QWidget *w = item->widget();
        delete item;
        if (!w)
            continue;
        const bool bleibt = std::any_of(eintraege.begin(), eintraege.end(),
                                        [w](const BeschreibungsEintrag &e) { return e.wert == w; });
        if (!bleibt)
            delete w;
    }
    m_eintraege = std::move(eintraege);
    const TextStil stil{thema::schrift(m_schriftgroesse), farbe::c(farbe::textSekundaer)};
    for (const auto &e : m_eintraege) {
        auto *was = textLabel(e.was, stil, this);
        was->setWordWrap(true);
        m_raster->fuegeZeileHinzu(was, e.wert);
    }
}

void Beschreibungsliste::setzeBeschriftung(int breite, qreal schriftgroesse)
{
    m_breite = breite;
    m_schriftgroesse = schriftgroesse;
    m_raster->setzeBreite(m_breite);
    // Passing the present entries keeps the value widgets and rebuilds the labels, whose size
    // setzeEintraege reads from m_schriftgroesse, set just above.
    setzeEintraege(m_eintraege);
}

QWidget *Beschreibungsliste::text(const QString &wert)
{
    auto *label = textLabel(wert, Schrift::text());
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace quorvel
