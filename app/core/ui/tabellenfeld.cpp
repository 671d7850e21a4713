#include "tabellenfeld.h"

#include "farben.h"
#include "fokusring.h"
#include "thema.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QValidator>

namespace quorvel {

namespace {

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

} // namespace

TabellenFeld::TabellenFeld(TabellenFeldParameter p, QWidget *parent) : QLineEdit(parent), m_p(std::move(p))
{
    setProperty("tabellenfeld", true);
    setAttribute(Qt::WA_Hover);
    const bool zusatz = m_p.art == TabellenFeldArt::zusatz;
    int gewicht = 400;
    if (m_p.art == TabellenFeldArt::bezeichnung)
        gewicht = m_p.fett ? 600 : 500;
    setFont(thema::schrift(zusatz ? 11 : 12.5, gewicht));
    setFixedHeight(zusatz ? 20 : 30);
    // 6 px to the text on either side, of which the line edit keeps 2 itself.
    setTextMargins(4, 0, 4, 0);
    setPlaceholderText(m_p.platzhalter);
    if (m_p.art == TabellenFeldArt::zahl) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_filter = new Zeichenfilter(m_p.ganzzahl, this);
    }
    setzeText(m_p.text);
    setValidator(m_filter);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A refused sign leaves the text as it was: no change to report.
        if (text == m_p.text)
            return;
        m_p.text = text;
        if (m_p.onChanged)
            m_p.onChanged();
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_p.text = text;
        vergissGroesse();
    });
    setzeBearbeitbar(m_p.bearbeitbar);
}

TabellenFeld::~TabellenFeld() = default;

void TabellenFeld::setzeText(const QString &text)
{
    if (text == QLineEdit::text())
        return;
    // The filter is for typing; a text set by the program is shown as it is.
    setValidator(nullptr);
    QLineEdit::setText(text);
    setValidator(m_filter);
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
    setReadOnly(!bearbeitbar);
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
        m_groesse = QLineEdit::sizeHint();
    return m_groesse;
}

QSize TabellenFeld::minimumSizeHint() const
{
    if (!m_mindestGroesse.isValid())
        m_mindestGroesse = QLineEdit::minimumSizeHint();
    return m_mindestGroesse;
}

void TabellenFeld::vergissGroesse()
{
    m_groesse = QSize();
    m_mindestGroesse = QSize();
}

void TabellenFeld::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF kasten = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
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
        p.setPen(rand.alpha() ? QPen(rand, 1) : QPen(Qt::NoPen));
        p.setBrush(hintergrund);
        p.drawRoundedRect(kasten, thema::radius, thema::radius);
    }
    QLineEdit::paintEvent(e);
}

void TabellenFeld::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Most cells of a long table never take the focus: their halo is made when one does.
    if (!m_halo)
        m_halo = new FokusHalo(this, thema::radius);
    m_halo->setzeAktiv(true);
    update();
}

void TabellenFeld::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (m_halo)
        m_halo->setzeAktiv(false);
    update();
    // Switching to another window or opening the context menu is no leaving.
    const bool verlassen = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (verlassen && m_p.onVerlassen)
        m_p.onVerlassen();
}

void TabellenFeld::showEvent(QShowEvent *e)
{
    QLineEdit::showEvent(e);
    if (m_p.autofocus && !m_autofocusErledigt) {
        m_autofocusErledigt = true;
        setFocus(Qt::OtherFocusReason);
    }
}

bool TabellenFeld::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::EnabledChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        vergissGroesse();
        break;
    default:
        break;
    }
    return QLineEdit::event(e);
}

} // namespace quorvel
