#include "tabellenfeld.h"

#include "farben.h"
#include "fokusring.h"
#include "thema.h"
#include "zeichnen.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QValidator>

namespace quorvel {

namespace {

// 6 px to the text on either side, of which the line edit keeps 2 itself.
const QMargins textRaender(4, 0, 4, 0);
// What QLineEdit keeps free around its text line inside its contents.
constexpr int eigenerRandH = 2;
constexpr int eigenerRandV = 1;

// Drops every sign that is not allowed, as it is typed or pasted.
class Zeichenfilter final : public QValidator
{
public:
    Zeichenfilter(bool ganzzahl, QObject *parent) : QValidator(parent), m_ganzzahl(ganzzahl) {}

    State validate(QString &eingabe, int &stelle) const override
    {
        QString gefiltert;
        gefiltert.reserve(eingabe.size());
        int neueStelle = stelle;
        for (int i = 0; i < eingabe.size(); ++i) {
            if (erlaubt(eingabe[i]))
                gefiltert.append(eingabe[i]);
            else if (i < stelle)
                --neueStelle;
        }
        eingabe = gefiltert;
        stelle = std::max(0, neueStelle);
        return Acceptable;
    }

private:
    bool erlaubt(QChar c) const
    {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
        if (m_ganzzahl)
            return false;
        return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char(' ');
    }

    bool m_ganzzahl;
};

bool ruhigGerahmt(TabellenFeldArt art)
{
    return art == TabellenFeldArt::zahl || art == TabellenFeldArt::einheit;
}

// The rounded box of a cell in its colours. A table shows the same few boxes in every row (one
// size per column, a handful of looks): each is drawn once and kept, as an antialiased path
// costs more to draw than the text in it.
QPixmap kastenBild(QSize groesse, qreal dpr, const QColor &grund, const QColor &rand)
{
    const QString schluessel = QStringLiteral("tabellenfeld-%1x%2@%3-%4-%5")
                                   .arg(groesse.width())
                                   .arg(groesse.height())
                                   .arg(dpr)
                                   .arg(grund.rgba())
                                   .arg(rand.rgba());
    QPixmap bild;
    if (QPixmapCache::find(schluessel, &bild))
        return bild;
    bild = QPixmap(groesse * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(rand.alpha() ? QPen(rand, 1) : QPen(Qt::NoPen));
    p.setBrush(grund);
    p.drawRoundedRect(QRectF(QPointF(), QSizeF(groesse)).adjusted(0.5, 0.5, -0.5, -0.5), thema::radius, thema::radius);
    p.end();
    QPixmapCache::insert(schluessel, bild);
    return bild;
}

// What makes a line edit a cell's: font, margins, alignment; the style sheet does the rest.
void richteEin(QLineEdit &feld, const QFont &schrift, TabellenFeldArt art)
{
    feld.setProperty("tabellenfeld", true);
    feld.setFont(schrift);
    feld.setTextMargins(textRaender);
    if (art == TabellenFeldArt::zahl) {
        feld.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        feld.setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
}

} // namespace

// The line edit of a cell: borderless and transparent over the cell's box; tells the cell when
// it takes and loses the focus.
class TabellenFeldEingabe final : public QLineEdit
{
public:
    explicit TabellenFeldEingabe(TabellenFeld &feld) : QLineEdit(&feld), m_feld(feld) {}

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        m_feld.eingabeFokus(true, e->reason());
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        m_feld.eingabeFokus(false, e->reason());
    }

private:
    TabellenFeld &m_feld;
};

TabellenFeld::TabellenFeld(TabellenFeldParameter p, QWidget *parent) : QWidget(parent), m_p(std::move(p))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const bool zusatz = m_p.art == TabellenFeldArt::zusatz;
    int gewicht = 400;
    if (m_p.art == TabellenFeldArt::bezeichnung)
        gewicht = m_p.fett ? 600 : 500;
    setFont(thema::schrift(zusatz ? 11 : 12.5, gewicht));
    setFixedHeight(zusatz ? 20 : 30);
    setEnabled(m_p.bearbeitbar);
}

TabellenFeld::~TabellenFeld() = default;

QLineEdit *TabellenFeld::eingabe()
{
    if (m_eingabe)
        return m_eingabe;
    auto *e = new TabellenFeldEingabe(*this);
    m_eingabe = e;
    richteEin(*e, font(), m_p.art);
    e->setPlaceholderText(m_p.platzhalter);
    e->setAccessibleName(accessibleName());
    e->setReadOnly(!m_p.bearbeitbar);
    if (m_p.art == TabellenFeldArt::zahl)
        m_filter = new Zeichenfilter(m_p.ganzzahl, e);
    e->setText(m_p.text);
    e->setValidator(m_filter);
    connect(e, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A refused sign leaves the text as it was: no change to report.
        if (text == m_p.text)
            return;
        m_p.text = text;
        m_gezeigtBei = {-1, {}};
        if (m_p.onChanged)
            m_p.onChanged();
    });
    connect(e, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_p.text)
            return;
        m_p.text = text;
        m_gezeigtBei = {-1, {}};
    });
    e->setGeometry(rect());
    if (isVisible())
        e->show();
    // The line edit takes the cell's place in the Tab chain; the cell hands the focus on to it.
    QWidget::setTabOrder(this, e);
    if (QApplication::focusWidget() == this)
        e->setFocus(m_fokusGrund);
    setFocusProxy(e);
    update();
    return e;
}

void TabellenFeld::setzeText(const QString &text)
{
    if (text == m_p.text && (!m_eingabe || m_eingabe->text() == text))
        return;
    m_p.text = text;
    m_gezeigtBei = {-1, {}};
    if (m_eingabe && m_eingabe->text() != text) {
        // The filter is for typing; a text set by the program is shown as it is.
        m_eingabe->setValidator(nullptr);
        m_eingabe->setText(text);
        m_eingabe->setValidator(m_filter);
    }
    update();
}

void TabellenFeld::setzeFehler(bool fehler)
{
    if (fehler == m_p.fehler)
        return;
    m_p.fehler = fehler;
    update();
}

void TabellenFeld::setzeBearbeitbar(bool bearbeitbar)
{
    if (bearbeitbar == m_p.bearbeitbar && isEnabled() == bearbeitbar)
        return;
    m_p.bearbeitbar = bearbeitbar;
    if (m_eingabe)
        m_eingabe->setReadOnly(!bearbeitbar);
    setEnabled(bearbeitbar);
    update();
}

bool TabellenFeld::aktiv() const
{
    return hasFocus() || underMouse();
}

QSize TabellenFeld::sizeHint() const
{
    if (!m_groesse.isValid())
        misst();
    return m_groesse;
}

QSize TabellenFeld::minimumSizeHint() const
{
    if (!m_mindestGroesse.isValid())
        misst();
    return m_mindestGroesse;
}

// What the line edit will ask for. A line edit measures through the style sheet, which is too
// slow for every cell of a table: one line edit measures once per font and kind, for all cells.
void TabellenFeld::misst() const
{
    using Mass = std::pair<QSize, QSize>;
    static QHash<QString, Mass> gemessen;
    const QString schluessel = font().key() + u'|' + QString::number(int(m_p.art));
    auto it = gemessen.constFind(schluessel);
    if (it == gemessen.cend()) {
        QLineEdit messung;
        richteEin(messung, font(), m_p.art);
        it = gemessen.insert(schluessel, {messung.sizeHint(), messung.minimumSizeHint()});
    }
    m_groesse = QSize(it->first.width(), maximumHeight());
    m_mindestGroesse = QSize(it->second.width(), maximumHeight());
}

void TabellenFeld::vergissGroesse()
{
    m_groesse = QSize();
    m_mindestGroesse = QSize();
    m_gezeigtBei = {-1, {}};
}

QRect TabellenFeld::zeilenRechteck() const
{
    const QRect r = rect().marginsRemoved(textRaender);
    const int hoehe = fontMetrics().height();
    return {r.x() + eigenerRandH, r.y() + (r.height() - hoehe + 1) / 2, r.width() - 2 * eigenerRandH, hoehe};
}

void TabellenFeld::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor hintergrund = Qt::transparent;
    QColor rand = Qt::transparent;
    if (m_p.bearbeitbar) {
        hintergrund = farbe::c(!aktiv() && ruhigGerahmt(m_p.art) ? farbe::hoverZeile : farbe::flaeche);
        if (m_p.fehler)
            rand = farbe::c(farbe::fehler);
        else if (aktiv())
            rand = farbe::c(farbe::primaer);
        else if (ruhigGerahmt(m_p.art))
            rand = farbe::c(farbe::feldRandRuhig);
    } else {
        rand = farbe::c(farbe::trennlinie);
    }
    const qreal dpr = devicePixelRatioF();
    if (m_kasten.groesse != size() || m_kasten.dpr != dpr || m_kasten.grund != hintergrund.rgba() || m_kasten.rand != rand.rgba())
        m_kasten = {size(), dpr, hintergrund.rgba(), rand.rgba(), kastenBild(size(), dpr, hintergrund, rand)};
    p.drawPixmap(0, 0, m_kasten.bild);
    if (m_eingabe && m_eingabe->isVisible())
        return; // the line edit shows the text
    const bool leer = m_p.text.isEmpty();
    if (leer && m_p.platzhalter.isEmpty())
        return;
    const QRect zeile = zeilenRechteck();
    const Qt::Alignment ausrichtung = (m_p.art == TabellenFeldArt::zahl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    p.setPen(farbe::c(leer ? farbe::textSekundaer : farbe::text));
    // The line edit keeps a pixel for its cursor after the text. A text too long for the cell ends
    // with an ellipsis; its line edit shows it whole.
    const QRect textRechteck = m_p.art == TabellenFeldArt::zahl ? zeile.adjusted(0, 0, -1, 0) : zeile;
    if (m_gezeigtBei.first != textRechteck.width())
        m_gezeigtBei = {textRechteck.width(), fontMetrics().elidedText(leer ? m_p.platzhalter : m_p.text, Qt::ElideRight, textRechteck.width())};
    p.drawText(textRechteck, int(ausrichtung) | Qt::TextSingleLine, m_gezeigtBei.second);
}

void TabellenFeld::focusInEvent(QFocusEvent *e)
{
    // Tab or a program reached the cell itself: its line edit takes over.
    m_fokusGrund = e->reason();
    eingabe();
}

void TabellenFeld::eingabeFokus(bool drin, Qt::FocusReason grund)
{
    if (drin) {
        // Most cells of a long table never take the focus: their halo is made when one does.
        if (!m_halo)
            m_halo = new FokusHalo(this, thema::radius);
        m_halo->setzeAktiv(true);
        update();
        return;
    }
    if (m_halo)
        m_halo->setzeAktiv(false);
    update();
    // Switching to another window or opening the context menu is no leaving.
    const bool verlassen = grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason;
    if (verlassen && m_p.onVerlassen)
        m_p.onVerlassen();
}

void TabellenFeld::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_eingabe)
        m_eingabe->setGeometry(rect());
}

void TabellenFeld::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_p.autofocus && !m_autofocusErledigt) {
        m_autofocusErledigt = true;
        setFocus(Qt::OtherFocusReason);
    }
}

bool TabellenFeld::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
        // The pointer over the cell: a click is to land in the line edit.
        if (m_p.bearbeitbar)
            eingabe();
        update();
        break;
    case QEvent::HoverLeave:
        update();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press that came without the pointer passing over first (a program's click).
        if (m_p.bearbeitbar && !m_eingabe) {
            QLineEdit *feld = eingabe();
            feld->setFocus(Qt::MouseFocusReason);
            QCoreApplication::sendEvent(feld, e);
            return true;
        }
        break;
    case QEvent::FontChange:
        if (m_eingabe)
            m_eingabe->setFont(font());
        vergissGroesse();
        break;
    case QEvent::Polish:
        // The cell paints itself; its line edit takes the style sheet's look when it is made.
        vergissGroesse();
        return zeichnen::ohneStilPoliert(this, e);
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        vergissGroesse();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

} // namespace quorvel
