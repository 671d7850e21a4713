/*
 * Builds a tab bar from a scrolling strip with a row of tabs in it and an overlay that fades the
 * right end when the row overflows. Setters funnel into setze, which reuses tabs by position,
 * refreshes them and lays the row out again. A click only reports the tab's position through
 * m_onWahl; the active tab changes when the owner sets it. The overflow state lives in
 * m_ueberlaeuft and is refreshed by pruefen alone, on the strip's signal and, queued, after a show
 * or a viewport resize.
 */
#include "reiterleiste.h"

#include "farben.h"
#include "klickflaeche.h"
#include "querstreifen.h"
#include "thema.h"
#include "zeichnen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel {

// The count on a tab.
class ReiterLeiste::Zahl final : public QWidget
{
public:
    explicit Zahl(QWidget *parent) : QWidget(parent)
    {
        setFont(thema::schrift(11.5, 600));
        // The count lies on top of its tab, so the mouse has to pass through for the tab to get
        // clicks and hover.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setze(const Plakette &p, bool aufAktivem)
    {
        m_text = p.text;
        // Attention comes first: its colours win even on the active tab.
        if (p.achtung)
            m_farben = {farbe::fehlerContainer, farbe::aufFehlerContainer};
        else if (aufAktivem)
            m_farben = {0xFFE7EEFB, farbe::aufPrimaerContainer};
        else
            m_farben = {farbe::flaecheHoch, farbe::textSekundaer};
        setAccessibleName(m_text);
        updateGeometry();
        update();
    }
    QRgb hintergrund() const { return m_farben.first; }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // The height follows the capitals, not the whole line. A cap height of 8 gives 9 + 8 = 17,
        // and as the width is at least the height, a text 4 px wide (16 with its padding) still
        // yields a 17 by 17 circle.
        const int hoehe = qRound(fm.capHeight() + 0.5) + 8;
        return {std::max(fm.horizontalAdvance(m_text) + 12, hoehe), hoehe};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(m_farben.first));
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        p.setPen(farbe::c(m_farben.second));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    std::pair<QRgb, QRgb> m_farben{farbe::flaecheHoch, farbe::textSekundaer};
};

// One tab: it paints its title itself and carries the count as a child widget. sizeHint,
// paintEvent and platziereZahl each use the same distances, 15 px at the side and 11 px above the
// text, so a change to one has to be made in all three.
class ReiterLeiste::Reiter final : public Klickflaeche
{
public:
    Reiter(std::function<void()> onKlick, QWidget *parent)
        : Klickflaeche(std::move(onKlick), QAccessible::PageTab, parent)
    {
        setFont(thema::schrift(14, 600));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The count is created with the tab and afterwards only shown or hidden, so zahl() is
        // never null.
        m_zahl = new Zahl(this);
        m_zahl->hide();
    }

    void setze(const QString &titel, bool aktiv, const std::optional<Plakette> &plakette)
    {
        m_titel = titel;
        setzeAktuell(aktiv);
        setAccessibleName(titel);
        // The count goes into the description, so that the accessible name stays the bare title.
        setAccessibleDescription(plakette ? plakette->text : QString());
        if (plakette) {
            m_zahl->setze(*plakette, aktiv);
            m_zahl->show();
        } else {
            m_zahl->hide();
        }
        // The size hint depends on both title and count, so this comes after they are set. The
        // count is placed directly as well, because no resizeEvent follows when the tab keeps its
        // size.
        updateGeometry();
        platziereZahl();
        update();
    }
    bool aktiv() const { return aktuell(); }
    Zahl *zahl() const { return m_zahl; }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        int breite = 15 + fm.horizontalAdvance(m_titel) + 15;
        // isHidden and not isVisible: in a tab that is not on screen yet, a count already switched
        // on is not visible but still needs its room. A title of 60 px with a count of 20 px makes
        // 15 + 60 + 15 + 7 + 20 = 117.
        if (!m_zahl->isHidden())
            breite += 7 + m_zahl->sizeHint().width();
        return {breite, 11 + fm.height() + 9 + 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hover = hervorgehoben() && !aktiv();
        if (hover) {
            QPainterPath form;
            // The shape reaches one radius below the widget, where it is cut off, so only the
            // upper corners appear round.
            form.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, thema::radius), thema::radius, thema::radius);
            p.fillPath(form, farbe::c(farbe::flaecheHoch));
        }
        // The bar under the active tab uses the last 2 px that sizeHint adds to the height.
        if (aktiv())
            p.fillRect(QRect(0, height() - 2, width(), 2), farbe::c(farbe::primaer));
        p.setPen(farbe::c(aktiv() ? farbe::primaer : hover ? farbe::text : farbe::textSekundaer));
        p.setFont(font());
        const QFontMetrics fm(font());
        p.drawText(QRect(15, 11, fm.horizontalAdvance(m_titel) + 1, fm.height()), Qt::AlignLeft | Qt::TextSingleLine,
                   m_titel);
    }
    void resizeEvent(QResizeEvent *) override { platziereZahl(); }

private:
    void platziereZahl()
    {
        const QFontMetrics fm(font());
        const QSize g = m_zahl->sizeHint();
        m_zahl->setGeometry(15 + fm.horizontalAdvance(m_titel) + 7, 11 + (fm.height() - g.height()) / 2, g.width(),
                            g.height());
    }

    QString m_titel;
    Zahl *m_zahl;
};

// The last 16 of an overflowing row fade into the background behind the bar.
class ReiterLeiste::Ausblendung final : public QWidget
{
public:
    explicit Ausblendung(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("reiter-ausblendung"));
        // The fade covers the end of the row, and tabs beneath it must still receive clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The background is looked up at each paint, so the fade needs no notice when it changes.
        QColor grund = zeichnen::hintergrundHinter(parentWidget());
        QLinearGradient verlauf(0, 0, width(), 0);
        QColor durchsichtig = grund;
        // The transparent end keeps the background's own colour, so only the opacity varies along
        // the gradient.
        durchsichtig.setAlpha(0);
        verlauf.setColorAt(0, durchsichtig);
        verlauf.setColorAt(1, grund);
        QPainter p(this);
        p.fillRect(rect(), verlauf);
    }
};

ReiterLeiste::ReiterLeiste(QStringList titel, QStringList schluessel, int aktiv, std::function<void(int)> onWahl,
                           QList<std::optional<Plakette>> plaketten, QWidget *parent)
    : QWidget(parent), m_onWahl(std::move(onWahl))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *haupt = new QHBoxLayout(this);
    // The bottom margin of 1 px leaves the line drawn by paintEvent uncovered.
    haupt->setContentsMargins(0, 0, 0, 1);
    m_zeile = new QWidget;
    m_layout = new QHBoxLayout(m_zeile);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // The stretch stays the last item, as setze inserts the tabs before it; it takes the spare
    // width and keeps them together at the left.
    m_layout->addStretch(1);
    m_streifen = new QuerStreifen(m_zeile, QStringLiteral("reiter-blaettern"), this);
    m_bereich = m_streifen->bereich();
    m_bereich->viewport()->installEventFilter(this);
    haupt->addWidget(m_streifen);

    m_ausblendung = new Ausblendung(this);
    m_ausblendung->hide();
    connect(m_streifen, &QuerStreifen::ueberlaufGeaendert, this, [this] { pruefen(); });

    // Comes last, because setze needs the strip, the row and its layout.
    setze(std::move(titel), std::move(schluessel), aktiv, std::move(plaketten));
}

// Going from five titles to three deletes the last two tabs; going back appends new ones. The
// lists are taken by value, so the other setters can pass the members themselves.
void ReiterLeiste::setze(QStringList titel, QStringList schluessel, int aktiv, QList<std::optional<Plakette>> plaketten)
{
    m_titel = std::move(titel);
    m_schluessel = std::move(schluessel);
    m_plaketten = std::move(plaketten);
    m_aktiv = aktiv;
    // Tabs are few: keep as many as are needed and give them their new names and texts.
    while (m_reiter.size() > m_titel.size())
        delete m_reiter.takeLast();
    while (m_reiter.size() < m_titel.size()) {
        // The position can be fixed in the click handler because tabs are added and removed at the
        // end only.
        const int i = int(m_reiter.size());
        auto *r = new Reiter(
            [this, i] {
                if (m_onWahl) {
                    // The local copy keeps the callable alive while it runs, even if the call
                    // destroys the bar or this tab.
                    auto wahl = m_onWahl;
                    wahl(i);
                }
            },
            m_zeile);
        m_layout->insertWidget(i, r);
        m_reiter.append(r);
    }
    for (int i = 0; i < m_titel.size(); ++i) {
        // Too few keys are allowed: with the single key "a" and three titles the names are
        // "reiter-a", "reiter-1" and "reiter-2". Missing badges likewise count as none.
        const QString schluessel = i < m_schluessel.size() ? m_schluessel.at(i) : QString::number(i);
        m_reiter[i]->setObjectName(QStringLiteral("reiter-") + schluessel);
        m_reiter[i]->zahl()->setObjectName(QStringLiteral("reiter-zahl-") + schluessel);
        m_reiter[i]->setze(m_titel.at(i), i == aktiv, i < m_plaketten.size() ? m_plaketten.at(i) : std::nullopt);
    }
    // The tabs take their new widths now rather than one turn of the event loop later: a count
    // that came meanwhile would stand beyond its tab's edge, cut, in the frame painted first.
    m_layout->activate();
    // A position outside the list, such as -1, leaves no tab active and hands the strip a null
    // pointer.
    m_streifen->halteImBlick(aktiv >= 0 && aktiv < m_reiter.size() ? m_reiter[aktiv] : nullptr);
    m_streifen->setFixedHeight(m_zeile->sizeHint().height());
    updateGeometry();
}

void ReiterLeiste::setzeAktiv(int aktiv)
{
    setze(m_titel, m_schluessel, aktiv, m_plaketten);
}

void ReiterLeiste::setzePlaketten(QList<std::optional<Plakette>> plaketten)
{
    setze(m_titel, m_schluessel, m_aktiv, std::move(plaketten));
}

void ReiterLeiste::showEvent(QShowEvent *)
{
    // Queued, so that the overflow is checked after the current event has been handled, not in the
    // middle of it.
    QMetaObject::invokeMethod(this, [this] { pruefen(); }, Qt::QueuedConnection);
}

void ReiterLeiste::pruefen()
{
    // A hidden bar keeps its last state; showEvent asks again.
    if (!isVisible())
        return;
    const bool ueber = m_streifen->ueberlaeuft();
    if (ueber == m_ueberlaeuft)
        return;
    m_ueberlaeuft = ueber;
    platziereAusblendung();
}

void ReiterLeiste::platziereAusblendung()
{
    // The scroll area belongs to the strip, so its position has to be mapped into the bar's
    // coordinates.
    const QRect bereich(m_bereich->mapTo(this, QPoint(0, 0)), m_bereich->size());
    // QRect::right() is the last pixel inside, hence the + 1: an area from 0 with a width of 300
    // has right() = 299, and the fade covers 284 to 299.
    m_ausblendung->setGeometry(bereich.right() + 1 - 16, bereich.top(), 16, bereich.height());
    m_ausblendung->setVisible(m_ueberlaeuft);
    m_ausblendung->raise();
}

void ReiterLeiste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::rand));
}

bool ReiterLeiste::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_bereich->viewport() && e->type() == QEvent::Resize) {
        // The fade follows the new edge at once, since pruefen does not move it when the overflow
        // state stays the same.
        platziereAusblendung();
        QMetaObject::invokeMethod(this, [this] { pruefen(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(o, e);
}

} // namespace quorvel
