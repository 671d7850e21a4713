#include "tabellenzeile.h"

#include "farben.h"
#include "thema.h"
#include "zeichnen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>

#include <cmath>

namespace quorvel {

namespace {

// A row reads as an item of its list, named, unless its screen names it, by the texts of its
// cells; a row that opens something can be pressed. Its interface is made whatever the row holds
// at that moment (assistive technology may ask while the row is still being filled), so it reads
// the row's state each time.
class ZeilenZugang final : public QAccessibleWidget
{
public:
    explicit ZeilenZugang(TabellenZeile *zeile) : QAccessibleWidget(zeile, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty())
            return text;
        QStringList teile;
        for (const QWidget *w : widget()->findChildren<QWidget *>()) {
            QString teil;
            if (const auto *zelle = qobject_cast<const Zelle *>(w))
                teil = zelle->text();
            else if (const auto *label = qobject_cast<const QLabel *>(w))
                teil = label->text();
            if (!teil.isEmpty() && w->isVisibleTo(widget()))
                teile.append(teil);
        }
        return teile.join(u' ');
    }

    QStringList actionNames() const override
    {
        QStringList namen = QAccessibleWidget::actionNames();
        if (zeile()->istTippbar())
            namen.prepend(pressAction());
        return namen;
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && zeile()->istTippbar())
            zeile()->tippe();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TabellenZeile *zeile() const { return static_cast<TabellenZeile *>(widget()); }
};

// Cell links are announced as links, rows as list items.
QAccessibleInterface *zellenZugang(const QString &klasse, QObject *objekt)
{
    if (klasse == QLatin1String("quorvel::Zelle")) {
        auto *zelle = static_cast<Zelle *>(objekt);
        // Named by its accessible name, which follows its text.
        if (zelle->istLink())
            return new QAccessibleWidget(zelle, QAccessible::Link);
    }
    if (klasse == QLatin1String("quorvel::TabellenZeile"))
        return new ZeilenZugang(static_cast<TabellenZeile *>(objekt));
    return nullptr;
}

void meldeZellenZugangAn()
{
    static const bool angemeldet = [] {
        QAccessible::installFactory(zellenZugang);
        return true;
    }();
    Q_UNUSED(angemeldet);
}

// The ring of a focused cell link, 4 px outside its text; it lies in the cell's parent, where
// the cell's inner spacing leaves room for it.
class LinkRing final : public QWidget
{
public:
    explicit LinkRing(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("zellen-link-ring"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(farbe::c(farbe::primaer), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

QList<QString> zeilenUmbruch(const QString &text, const QFont &schrift, qreal breite)
{
    QList<QString> zeilen;
    for (const QString &absatz : text.split(QLatin1Char('\n'))) {
        const qsizetype vorher = zeilen.size();
        QTextLayout layout(absatz, schrift);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine zeile = layout.createLine();
            if (!zeile.isValid())
                break;
            zeile.setLineWidth(std::max<qreal>(1, breite));
            zeilen.append(absatz.mid(zeile.textStart(), zeile.textLength()));
        }
        layout.endLayout();
        // An empty paragraph is one empty line (the layout may or may not have made it).
        if (zeilen.size() == vorher)
            zeilen.append(QString());
    }
    return zeilen;
}

// The widest stretch of `text` that a line may not break (a word, or a part of a word after a
// hyphen): a wrapping cell needs at least that.
qreal laengstesWort(const QString &text, const QFont &schrift)
{
    qreal breitestes = 0;
    for (const QString &absatz : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(absatz, schrift);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine zeile = layout.createLine(); zeile.isValid(); zeile = layout.createLine()) {
            zeile.setLineWidth(0);
            breitestes = std::max(breitestes, zeile.naturalTextWidth());
        }
        layout.endLayout();
    }
    return breitestes;
}

// The width of `text` in `schrift`, rounded up, measured once into `ablage`.
int textBreite(std::optional<int> &ablage, const QString &text, const QFont &schrift)
{
    if (!ablage)
        ablage = int(std::ceil(QFontMetricsF(schrift).horizontalAdvance(text)));
    return *ablage;
}

} // namespace

Zelle::Zelle(ZellenParameter p, QWidget *parent) : QWidget(parent), m_p(std::move(p))
{
    meldeZellenZugangAn();

    m_schrift = thema::schrift(m_p.klein ? 13 : 14, m_p.fett ? 600 : 400);
    // The widget's font is the one it draws with, for whoever measures its text.
    setFont(m_schrift);
    if (istLink()) {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    } else {
        QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
        politik.setHeightForWidth(!einzeilig());
        setSizePolicy(politik);
    }
    setzeText(m_p.text);
}

Zelle::~Zelle()
{
    delete m_ring.data();
}

void Zelle::setzeText(const QString &text)
{
    m_p.text = text;
    m_textBreite.reset();
    m_mindestBreite.reset();
    m_zeilenBei = {-1, {}};
    m_gezeigtBei = {-1, {}};
    const bool tipp = einzeilig() && !text.isEmpty() && (istLink() || !m_p.zahl);
    setToolTip(tipp ? text : QString());
    setAccessibleName(text);
    updateGeometry();
    update();
}

bool Zelle::passtZu(const QWidget *zwilling) const
{
    const auto *z = qobject_cast<const Zelle *>(zwilling);
    if (!z || typeid(*this) != typeid(Zelle))
        return false;
    const ZellenParameter &p = z->m_p;
    return p.zahl == m_p.zahl && p.fett == m_p.fett && p.rechts == m_p.rechts && p.klein == m_p.klein
           && p.einzeilig == m_p.einzeilig && p.farbe == m_p.farbe && bool(p.onTap) == bool(m_p.onTap);
}

void Zelle::uebernimm(QWidget *zwilling)
{
    const auto *z = static_cast<const Zelle *>(zwilling);
    m_p.onTap = z->m_p.onTap;
    if (m_p.text != z->m_p.text)
        setzeText(z->m_p.text);
    m_hover = false;
    delete m_ring.data();
}

qreal Zelle::zeilenHoehe() const
{
    return (m_p.klein ? 13 : 14) * 1.5;
}

QColor Zelle::textFarbe() const
{
    if (m_p.farbe)
        return *m_p.farbe;
    if (istLink())
        return farbe::c(farbe::primaer);
    if (m_p.klein)
        return farbe::c(farbe::textSekundaer);
    // The row's default colour: grey in a dimmed row. (A style sheet breaks the handing down of
    // palettes, so the row is asked.)
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (const auto *zeile = qobject_cast<const TabellenZeile *>(w))
            return farbe::c(zeile->gedimmt() ? farbe::textSekundaer : farbe::text);
    }
    return farbe::c(farbe::text);
}

QString Zelle::gezeigterText() const
{
    if (!einzeilig())
        return m_p.text;
    if (m_gezeigtBei.first != width()) {
        // A text that fits is shown whole, without being measured again.
        const bool passt = textBreite(m_textBreite, m_p.text, m_schrift) <= width();
        m_gezeigtBei = {width(), passt ? m_p.text : QFontMetricsF(m_schrift).elidedText(m_p.text, Qt::ElideRight, width())};
    }
    return m_gezeigtBei.second;
}

QSize Zelle::sizeHint() const
{
    const int breite = textBreite(m_textBreite, m_p.text, m_schrift);
    const int hoehe = einzeilig() ? int(std::ceil(zeilenHoehe())) : heightForWidth(breite);
    return {breite, hoehe};
}

QSize Zelle::minimumSizeHint() const
{
    // A number is shown whole; a wrapping text breaks only between words; a one-line text may be
    // cut with an ellipsis (its tooltip holds the rest).
    if (!m_mindestBreite) {
        if (m_p.zahl)
            m_mindestBreite = textBreite(m_textBreite, m_p.text, m_schrift);
        else
            m_mindestBreite = einzeilig() ? 0 : int(std::ceil(laengstesWort(m_p.text, m_schrift)));
    }
    return {*m_mindestBreite, int(std::ceil(zeilenHoehe()))};
}

int Zelle::heightForWidth(int breite) const
{
    if (einzeilig())
        return int(std::ceil(zeilenHoehe()));
    const int anzahl = std::max<int>(1, int(zeilen(breite).size()));
    return int(std::ceil(anzahl * zeilenHoehe()));
}

const QList<QString> &Zelle::zeilen(int breite) const
{
    if (m_zeilenBei.first != breite) {
        // A text of one paragraph that fits stands on one line, without being broken into lines.
        const bool passt = !m_p.text.contains(QLatin1Char('\n')) && textBreite(m_textBreite, m_p.text, m_schrift) <= breite;
        m_zeilenBei = {breite, passt ? QList<QString>{m_p.text} : zeilenUmbruch(m_p.text, m_schrift, breite)};
    }
    return m_zeilenBei.second;
}

QRectF Zelle::textRechteck() const
{
    const qreal breite = std::min<qreal>(width(), QFontMetricsF(m_schrift).horizontalAdvance(gezeigterText()));
    const qreal x = m_p.rechts ? width() - breite : 0;
    return QRectF(x, (height() - zeilenHoehe()) / 2, breite, zeilenHoehe());
}

void Zelle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont schrift = m_schrift;
    schrift.setUnderline(istLink() && m_hover);
    p.setFont(schrift);
    p.setPen(textFarbe());
    const int ausrichtung = (m_p.rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
    if (einzeilig()) {
        p.drawText(QRectF(0, (height() - zeilenHoehe()) / 2, width(), zeilenHoehe()), ausrichtung, gezeigterText());
        return;
    }
    const QList<QString> &zeilen = this->zeilen(width());
    qreal y = (height() - zeilen.size() * zeilenHoehe()) / 2;
    for (const QString &zeile : zeilen) {
        p.drawText(QRectF(0, y, width(), zeilenHoehe()), ausrichtung, zeile);
        y += zeilenHoehe();
    }
}

void Zelle::mousePressEvent(QMouseEvent *e)
{
    if (istLink() && e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void Zelle::mouseReleaseEvent(QMouseEvent *e)
{
    if (istLink() && e->button() == Qt::LeftButton) {
        if (rect().contains(e->position().toPoint())) {
            auto aktion = m_p.onTap;
            aktion();
        }
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void Zelle::keyPressEvent(QKeyEvent *e)
{
    if (istLink() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        auto aktion = m_p.onTap;
        aktion();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Zelle::zeigeRing()
{
    const bool zeigen = zeichnen::zeigtFokus(this) && parentWidget();
    if (!zeigen) {
        delete m_ring.data();
        return;
    }
    // In the row, where the cell's inner spacing leaves room for it, also when the link sits in
    // a cell of its own making (a name with badges behind it).
    QWidget *grund = parentWidget();
    for (QWidget *w = grund; w; w = w->parentWidget()) {
        if (qobject_cast<TabellenZeile *>(w)) {
            grund = w;
            break;
        }
    }
    if (m_ring && m_ring->parentWidget() != grund)
        delete m_ring.data();
    if (!m_ring)
        m_ring = new LinkRing(grund);
    const QRect text = textRechteck().toAlignedRect().translated(mapTo(grund, QPoint(0, 0)));
    m_ring->setGeometry(text.adjusted(-5, -5, 5, 5)); // 4 px outside the text, plus the 2 px line's half
    m_ring->raise();
    m_ring->show();
}

void Zelle::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    zeigeRing();
}

void Zelle::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    zeigeRing();
}

void Zelle::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    if (m_ring)
        zeigeRing();
}

void Zelle::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_ring)
        zeigeRing();
}

bool Zelle::event(QEvent *e)
{
    if (zeichnen::ohneStilPoliert(this, e))
        return true;
    if (istLink() && (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)) {
        m_hover = e->type() == QEvent::HoverEnter;
        update();
    }
    return QWidget::event(e);
}

TabellenZeile::TabellenZeile(QList<Spalte> spalten, const QList<QWidget *> &zellen, std::function<void()> onTap,
                             bool gedimmt, ZeilenZustand, QWidget *parent)
    : QWidget(parent)
{
    meldeZellenZugangAn();
    m_layout = new ZellenLayout(std::move(spalten), QMargins(12, 9, 12, 9), this);
    m_layout->setContentsMargins(0, 0, 0, 1); // the rule below
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setzeZellen(zellen);
    setzeOnTap(std::move(onTap));
    setzeGedimmt(gedimmt);
}

const QList<Spalte> &TabellenZeile::spalten() const
{
    return m_layout->spalten();
}

void TabellenZeile::setzeZellen(const QList<QWidget *> &zellen)
{
    m_layout->leere();
    m_zellen.clear();
    const qsizetype n = m_layout->spalten().size();
    for (qsizetype i = 0; i < n; ++i) {
        QWidget *w = i < zellen.size() ? zellen[i] : new QWidget;
        m_layout->fuegeZelleHinzu(w);
        m_zellen.append(w);
    }
    for (qsizetype i = n; i < zellen.size(); ++i)
        delete zellen[i];
    dimmeLabels();
}

bool TabellenZeile::passtZu(const QWidget *zwilling) const
{
    // Rows of one table share their columns.
    const auto *z = qobject_cast<const TabellenZeile *>(zwilling);
    return z && typeid(*this) == typeid(TabellenZeile) && z->m_zellen.size() == m_zellen.size()
           && z->spalten().constData() == spalten().constData();
}

void TabellenZeile::uebernimm(QWidget *zwilling)
{
    auto *z = static_cast<TabellenZeile *>(zwilling);
    setzeOnTap(z->m_onTap);
    m_gedimmt = z->m_gedimmt;
    m_hover = false;
    m_gedrueckt = false;
    const auto anhang = [](const QWidget *w) {
        QObjectList liste;
        for (QObject *kind : w->children()) {
            if (!kind->isWidgetType() && !qobject_cast<QLayout *>(kind))
                liste.append(kind);
        }
        return liste;
    };
    qDeleteAll(anhang(this));
    for (QObject *kind : anhang(z))
        kind->setParent(this);
}

void TabellenZeile::setzeOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // The keyboard reaches a row that opens something with Tab; a click gives it no focus.
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void TabellenZeile::tippe()
{
    if (!m_onTap)
        return;
    auto aktion = m_onTap; // the action may rebuild the list and drop this row
    aktion();
}

void TabellenZeile::setzeGedimmt(bool gedimmt)
{
    m_gedimmt = gedimmt;
    dimmeLabels();
    update();
}

void TabellenZeile::dimmeLabels()
{
    // Labels without a colour of their own take the row's; Zelle asks the row itself.
    for (QLabel *label : findChildren<QLabel *>()) {
        const bool vonUns = label->property("quorvelZeilenFarbe").toBool();
        if (label->testAttribute(Qt::WA_SetPalette) && !vonUns)
            continue;
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, farbe::c(m_gedimmt ? farbe::textSekundaer : farbe::text));
        label->setPalette(p);
        label->setProperty("quorvelZeilenFarbe", true);
    }
}

QWidget *TabellenZeile::zelle(int spalte) const
{
    return m_zellen.value(spalte);
}

void TabellenZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_onTap && m_hover)
        p.fillRect(rect().adjusted(0, 0, 0, -1), farbe::c(farbe::hoverZeile));
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
    if (m_onTap && hasFocus()) {
        // The focus ring of a cell link, around the whole row.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(farbe::c(farbe::primaer), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -3), 3, 3);
    }
}

void TabellenZeile::keyPressEvent(QKeyEvent *e)
{
    const bool ausloesen = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (m_onTap && ausloesen && !e->isAutoRepeat()) {
        auto aktion = m_onTap;
        aktion();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TabellenZeile::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    update();
    if (e->reason() != Qt::TabFocusReason && e->reason() != Qt::BacktabFocusReason)
        return;
    // The row the keyboard reached is brought into view.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *bereich = qobject_cast<QScrollArea *>(w);
        if (bereich && bereich->widget() && bereich->widget()->isAncestorOf(this)) {
            bereich->ensureWidgetVisible(this, 0, 0);
            return;
        }
    }
}

void TabellenZeile::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TabellenZeile::mousePressEvent(QMouseEvent *e)
{
    m_gedrueckt = m_onTap && e->button() == Qt::LeftButton;
    if (m_gedrueckt)
        e->accept();
    else
        QWidget::mousePressEvent(e);
}

void TabellenZeile::mouseReleaseEvent(QMouseEvent *e)
{
    const bool tippen = m_gedrueckt && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_gedrueckt = false;
    if (tippen && m_onTap) {
        auto aktion = m_onTap; // the action may rebuild the list and drop this row
        aktion();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

bool TabellenZeile::event(QEvent *e)
{
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) {
        m_hover = e->type() == QEvent::HoverEnter;
        if (m_onTap)
            update();
    }
    return QWidget::event(e);
}

} // namespace quorvel
