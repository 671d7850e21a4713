/*
 * Places a title and a strip of buttons by hand: in one line when title, gap and buttons fit the
 * width, otherwise with the strip below. heightForWidth and ordne apply the same fit test, so the
 * height told to the parent layout matches what is placed; a change to one needs the same change
 * in the other. A new title or new buttons call updateGeometry for the parent and then ordne
 * directly, because a resize event comes only when the size really changes.
 */
#include "seitenkopf.h"

#include "fliesslayout.h"
#include "lesefolge.h"
#include "schrift.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int luecke = 16;        // between title and buttons in one line
constexpr int knopfAbstand = 8;   // between the buttons
constexpr int zeilenAbstand = 10; // between title and buttons below it

} // namespace

Seitenkopf::Seitenkopf(const QString &titel, const QList<QWidget *> &knoepfe, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("seitenkopf"));
    m_titel = textLabel(titel, Schrift::titelGross(), this);
    m_titel->setObjectName(QStringLiteral("seitenkopf-titel"));
    m_leiste = new QWidget(this);
    m_knoepfe = new FliessLayout(knopfAbstand, knopfAbstand, m_leiste);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    // Comes last, since it already lays out with the title, the strip and its layout.
    setzeKnoepfe(knoepfe);
}

void Seitenkopf::setzeTitel(const QString &titel)
{
    if (titel == m_titel->text())
        return;
    m_titel->setText(titel);
    updateGeometry();
    ordne();
}

QString Seitenkopf::titel() const
{
    return m_titel->text();
}

void Seitenkopf::setzeKnoepfe(const QList<QWidget *> &knoepfe)
{
    // The old buttons are destroyed at once, so the new list must not contain one of them.
    while (QLayoutItem *item = m_knoepfe->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Shown at once (not when the event loop gets to it), so that they count in the layout now.
    for (QWidget *knopf : knoepfe) {
        m_knoepfe->addWidget(knopf);
        knopf->show();
    }
    // Buttons that come later (with a right) are still reached right after the title.
    stelleInLesefolge(m_leiste, tabFelderIn(m_leiste));
    m_leiste->setVisible(!knoepfe.isEmpty());
    updateGeometry();
    ordne();
}

int Seitenkopf::knopfBreite() const
{
    // isVisibleTo ignores whether the head itself is on screen yet, so sizes asked for before the
    // first show already count the buttons.
    return m_leiste->isVisibleTo(this) ? m_knoepfe->sizeHint().width() : 0;
}

int Seitenkopf::heightForWidth(int breite) const
{
    const int titelHoehe = m_titel->sizeHint().height();
    if (!m_leiste->isVisibleTo(this))
        return titelHoehe;
    // With a title 200 wide and buttons 150 wide, 366 is the least width for one line; at 365 the
    // strip moves below and may wrap further.
    if (m_titel->sizeHint().width() + luecke + knopfBreite() <= breite)
        return std::max(titelHoehe, m_knoepfe->sizeHint().height());
    return titelHoehe + zeilenAbstand + m_knoepfe->heightForWidth(breite);
}

QSize Seitenkopf::sizeHint() const
{
    const int breite = m_titel->sizeHint().width() + (knopfBreite() > 0 ? luecke + knopfBreite() : 0);
    return {breite, heightForWidth(breite)};
}

QSize Seitenkopf::minimumSizeHint() const
{
    return {m_titel->minimumSizeHint().width(), heightForWidth(m_titel->minimumSizeHint().width())};
}

void Seitenkopf::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ordne();
}

void Seitenkopf::ordne()
{
    const int breite = width();
    const QSize titel = m_titel->sizeHint();
    if (!m_leiste->isVisibleTo(this)) {
        m_titel->setGeometry(0, 0, breite, titel.height());
        return;
    }
    const QSize leiste = m_knoepfe->sizeHint();
    if (titel.width() + luecke + leiste.width() <= breite) {
        const int hoehe = std::max(titel.height(), leiste.height());
        // The lower of the two is centred on the higher: a title 30 high beside buttons 36 high
        // starts at y 3. The title gets all the width up to the gap.
        m_titel->setGeometry(0, (hoehe - titel.height()) / 2, breite - leiste.width() - luecke, titel.height());
        m_leiste->setGeometry(breite - leiste.width(), (hoehe - leiste.height()) / 2, leiste.width(), leiste.height());
    } else {
        m_titel->setGeometry(0, 0, breite, titel.height());
        m_leiste->setGeometry(0, titel.height() + zeilenAbstand, breite, m_knoepfe->heightForWidth(breite));
    }
}

// The returned widget has no parent, so the caller takes it over. Without a button the list is
// empty and the strip stays hidden.
QWidget *seitenkopfMitRand(const QString &titel, QWidget *knopf)
{
    auto *rand = new QWidget;
    auto *layout = new QVBoxLayout(rand);
    layout->setContentsMargins(20, 16, 20, 0);
    auto *kopf = new Seitenkopf(titel, knopf ? QList<QWidget *>{knopf} : QList<QWidget *>{});
    kopf->setObjectName(QStringLiteral("seitenkopf"));
    layout->addWidget(kopf);
    return rand;
}

} // namespace quorvel
