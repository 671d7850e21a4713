/*
 * Builds the application's look from the colours in `farbe` and installs it once on the
 * QApplication. The look has three layers: a proxy style over Fusion that paints drop-down boxes,
 * check marks and arrows itself, a palette, and a style sheet whose %names are replaced by
 * colours. quorvelThema() bundles the palette, the base font and the sheet; installiere() applies
 * them with the style, in an order that matters. schrift() makes the fonts here, also for menus
 * and tooltips.
 */
#include "thema.h"

#include "cursorruhe.h"
#include "farben.h"
#include "symbol.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>

namespace quorvel::thema {

namespace {

// One family on every machine, so that the look and the screenshots stay the same. Its digits
// are all of one width, which the number columns rely on.
const QString schriftFamilie = QStringLiteral("DejaVu Sans");

// Opaque colours become "#rrggbb". That form carries no alpha, so a translucent colour is written
// as rgba() with its alpha from 0 to 255.
QString css(QRgb argb)
{
    const QColor f = farbe::c(argb);
    if (f.alpha() == 255)
        return f.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(f.red()).arg(f.green()).arg(f.blue()).arg(f.alpha());
}

// The given opacity replaces the colour's own alpha instead of multiplying it: 0.5 is written as
// 128 and 0.38 as 97.
QString mitDeckkraft(QRgb argb, qreal deckkraft)
{
    QColor f = farbe::c(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(f.red())
        .arg(f.green())
        .arg(f.blue())
        .arg(qRound(255 * deckkraft));
}

// What the style sheet cannot say: check marks, tooltip delay, the mask of hidden text, no dotted
// focus frames.
class QuorvelStil final : public QProxyStyle
{
public:
    // The proxy style takes ownership of the Fusion style, which answers whatever the overrides
    // below pass on.
    QuorvelStil() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *rueckgabe) const override
    {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return 400;
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        case SH_LineEdit_PasswordCharacter:
            return 0x2022; // "•"
        default:
            return QProxyStyle::styleHint(hint, option, widget, rueckgabe);
        }
    }

    // Check boxes and radio buttons get a square of 16 px; zeichneHaken() scales its mark to the
    // rectangle it receives. The scroll bar extent equals the 8 px that the style sheet sets.
    int pixelMetric(PixelMetric metrik, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metrik) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 16;
        case PM_ScrollBarExtent:
            return 8;
        default:
            return QProxyStyle::pixelMetric(metrik, option, widget);
        }
    }

    // Drop-down boxes are drawn here rather than by the style sheet, which could give them no
    // arrow of their own: the input box of the theme with a chevron at its right.
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *option, QPainter *p,
                            const QWidget *widget) const override
    {
        if (cc != CC_ComboBox) {
            QProxyStyle::drawComplexControl(cc, option, p, widget);
            return;
        }
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool aktiv = option->state & State_Enabled;
        QRgb rand = farbe::eingabeRand;
        // The order decides which state wins: a disabled box shows neither error nor focus, and an
        // error stays visible while the box has the focus.
        if (!aktiv)
            rand = farbe::rand;
        else if (widget && widget->property("fehler").toBool())
            rand = farbe::fehler;
        else if (option->state & State_HasFocus)
            rand = farbe::primaer;
        p->setPen(QPen(farbe::c(rand), 1));
        p->setBrush(farbe::c(farbe::flaeche));
        // Half a pixel inwards puts the 1 px pen on pixel centres. On the integer edge,
        // antialiasing would smear the line over two pixels.
        p->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p->restore();
        // The dropdown chevron, 11 × 8, 11 px inside the right edge.
        const QRect pfeil = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        p->save();
        // Only the chevron is faded; the box above was painted at full opacity and shows its
        // disabled state by the border colour.
        if (!aktiv)
            p->setOpacity(0.5);
        // The chevron's left edge lies 21 px before the arrow rectangle's right(): its own width
        // of 11 plus 10 of margin.
        zeichneAuswahlPfeil(*p, QRectF(pfeil.right() - 11 - 10, pfeil.center().y() - 3.5, 11, 8));
        p->restore();
    }

    // The choice shown in a drop-down box is cut with an ellipsis, as its entries are.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *p, const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        // Only the label of a box that cannot be edited is shortened. The cast gives null for
        // options of another type, and those go to the base style unchanged.
        if (element != CE_ComboBoxLabel || !box || box->editable) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        // The option is const and belongs to the caller, so the shortened text goes into a copy.
        QStyleOptionComboBox gekuerzt(*box);
        const QRect feld = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
        // An icon takes its width plus a gap of 4 from the text. In a box 200 px wide that is not
        // compact, the field has 200 - 12 - 29 = 159 px; with an icon of 16 px, 139 remain for the
        // text.
        const int iconBreite = box->currentIcon.isNull() ? 0 : box->iconSize.width() + 4;
        gekuerzt.currentText = box->fontMetrics.elidedText(box->currentText, Qt::ElideRight, feld.width() - iconBreite);
        QProxyStyle::drawControl(element, &gekuerzt, p, widget);
    }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *option, SubControl sc,
                         const QWidget *widget) const override
    {
        if (cc != CC_ComboBox)
            return QProxyStyle::subControlRect(cc, option, sc, widget);
        const QRect r = option->rect;
        switch (sc) {
        case SC_ComboBoxEditField: {
            // Compact dropdowns keep 10 px inside, the others the input box's 11.
            const int links = widget && widget->property("klein").toBool() ? 11 : 12;
            // The 29 on the right must match the arrow's rectangle below. In a box from x = 0 and
            // 100 px wide, the field ends at pixel 70 and the arrow starts at 71, so text and
            // chevron cannot overlap.
            return r.adjusted(links, 1, -29, -1);
        }
        case SC_ComboBoxArrow:
            // QRect::right() is left + width - 1, so a box from x = 0 and 100 px wide has 99
            // there, and the arrow covers pixels 71 to 98.
            return QRect(r.right() - 28, r.top(), 28, r.height());
        // The other parts, such as the frame and the list that opens, take the whole box as their
        // rectangle.
        default:
            return r;
        }
    }

    QSize sizeFromContents(ContentsType typ, const QStyleOption *option, const QSize &inhalt,
                           const QWidget *widget) const override
    {
        // 12 and 29 are the side margins of the edit field in subControlRect() and must change
        // with them; 6 are spare so that a text of the measured width is not cut. Contents of 80 ×
        // 18 give a box of 127 × 34.
        if (typ == CT_ComboBox)
            return {inhalt.width() + 12 + 29 + 6, inhalt.height() + 16};
        return QProxyStyle::sizeFromContents(typ, option, inhalt, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *p,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_FrameFocusRect:
            return; // focus shows in the controls' own borders
        case PE_IndicatorCheckBox:
            zeichneHaken(option, p);
            return;
        case PE_IndicatorArrowDown:
        case PE_IndicatorArrowUp:
            zeichneWinkel(element == PE_IndicatorArrowUp, option, p);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, p, widget);
        }
    }

private:
    // A thin chevron instead of a filled triangle.
    static void zeichneWinkel(bool hoch, const QStyleOption *option, QPainter *p)
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPointF m = QRectF(option->rect).center();
        const qreal b = 4.5;
        // The sign turns the chevron over. Pointing down, the ends lie 2.5 above the centre and
        // the tip 2.5 below; a negative h swaps the two, so one polyline serves both directions.
        const qreal h = hoch ? -2.5 : 2.5;
        QPen stift(farbe::c(option->state & State_Enabled ? farbe::textSekundaer : farbe::rand), 1.6);
        stift.setCapStyle(Qt::RoundCap);
        stift.setJoinStyle(Qt::RoundJoin);
        p->setPen(stift);
        p->drawPolyline(QPolygonF({QPointF(m.x() - b, m.y() - h), QPointF(m.x(), m.y() + h), QPointF(m.x() + b, m.y() - h)}));
        p->restore();
    }

    static void zeichneHaken(const QStyleOption *option, QPainter *p)
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The partly checked state counts as on here, so that it gets the filled box too; the
        // branches below then choose between tick and dash.
        const bool an = option->state & (State_On | State_NoChange);
        const bool aktiv = option->state & State_Enabled;
        // The opacity holds until restore() and so fades border, fill and mark together.
        if (!aktiv)
            p->setOpacity(0.5);
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(an ? QPen(farbe::c(farbe::primaer), 1) : QPen(farbe::c(farbe::eingabeRand), 1));
        p->setBrush(an ? farbe::c(farbe::primaer) : farbe::c(farbe::flaeche));
        p->drawRoundedRect(r, 3, 3);
        if (option->state & State_On) {
            QPainterPath haken;
            // The tick is given in fractions of the box. At 16 px, r runs from 0.5 to 15.5, and
            // the points are about (4.1, 8.3), (6.8, 11.0) and (12.1, 5.3).
            haken.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
            haken.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.70);
            haken.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.32);
            p->setPen(QPen(farbe::c(farbe::aufPrimaer), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // drawPath() would also fill the open path with the brush of the box; only the stroke
            // is wanted.
            p->setBrush(Qt::NoBrush);
            p->drawPath(haken);
        } else if (option->state & State_NoChange) {
            p->setPen(QPen(farbe::c(farbe::aufPrimaer), 1.8, Qt::SolidLine, Qt::RoundCap));
            // The dash leaves 27 % of the width free on either side, which at 16 px runs from
            // about 4.6 to 11.5.
            p->drawLine(QPointF(r.left() + r.width() * 0.27, r.center().y()),
                        QPointF(r.right() - r.width() * 0.27, r.center().y()));
        }
        p->restore();
    }
};

QPalette palette()
{
    QPalette p;
    // setColor() without a group writes the active, inactive and disabled colours at once. The
    // disabled exceptions at the end must therefore come after these calls, or they would be
    // overwritten.
    const auto setze = [&p](QPalette::ColorRole rolle, QRgb argb) { p.setColor(rolle, farbe::c(argb)); };
    setze(QPalette::Window, farbe::seite);
    setze(QPalette::WindowText, farbe::text);
    setze(QPalette::Base, farbe::flaeche);
    setze(QPalette::AlternateBase, farbe::flaecheNiedrig);
    setze(QPalette::ToolTipBase, farbe::dunkel);
    setze(QPalette::ToolTipText, farbe::aufDunkel);
    setze(QPalette::PlaceholderText, farbe::textSekundaer);
    setze(QPalette::Text, farbe::text);
    setze(QPalette::Button, farbe::flaeche);
    setze(QPalette::ButtonText, farbe::text);
    setze(QPalette::BrightText, farbe::aufPrimaer);
    setze(QPalette::Light, farbe::flaeche);
    setze(QPalette::Midlight, farbe::flaecheHoch);
    setze(QPalette::Mid, farbe::rand);
    setze(QPalette::Dark, farbe::eingabeRand);
    setze(QPalette::Shadow, farbe::schatten);
    setze(QPalette::Link, farbe::primaer);
    setze(QPalette::LinkVisited, farbe::primaer);
    setze(QPalette::HighlightedText, farbe::text);
    QColor auswahl = farbe::c(farbe::primaer);
    // The selection is translucent and keeps the normal text colour, as HighlightedText above
    // says; the style sheet uses the same 0.4 for `%auswahl`.
    auswahl.setAlphaF(0.4f);
    p.setColor(QPalette::Highlight, auswahl);
    for (const auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rolle, farbe::c(farbe::textSekundaer));
    return p;
}

QString stilblatt()
{
    // Qt's own controls in the theme's look; the kit's controls paint themselves.
    QString s = QStringLiteral(R"(
QToolTip { color: %aufDunkel; background-color: %dunkel; border: none; border-radius: 6px; padding: 5px 8px; }
QMenu { background-color: %flaeche; border: 1px solid %rand; border-radius: 8px; padding: 5px; }
QMenu::item { color: %text; padding: 7px 14px; border-radius: 6px; }
QMenu::item:selected { background-color: %hoverZeile; }
QMenu::item:disabled { color: %textDeaktiviert; }
QMenu::item:default { color: %fehler; }
QMenu::separator { height: 1px; background: %trennlinie; margin: 5px 4px; }
QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox {
  background-color: %flaeche; color: %text; border: 1px solid %eingabeRand; border-radius: 6px;
  selection-background-color: %auswahl; selection-color: %text; }
QLineEdit, QAbstractSpinBox { padding: 6px 10px; }
QPlainTextEdit, QTextEdit { padding: 2px 6px; }
QLineEdit[klein="true"] { padding: 0px 9px; }
QLineEdit[tabellenfeld="true"] { border: none; background: transparent; padding: 0px; }
QLineEdit[tabellenfeld="true"]:disabled { color: %text; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus { border-color: %primaer; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled {
  border-color: %rand; color: %textSekundaer; }
QLineEdit[fehler="true"], QPlainTextEdit[fehler="true"], QTextEdit[fehler="true"],
QAbstractSpinBox[fehler="true"] { border-color: %fehler; }
QAbstractSpinBox QLineEdit, QComboBox QLineEdit { border: none; padding: 0; background: transparent; }
QComboBox QAbstractItemView { background-color: %flaeche; border: 1px solid %rand; outline: none;
  selection-background-color: %primaerContainer; selection-color: %text; padding: 4px; }
QPushButton { background-color: %flaeche; color: %text; border: 1px solid %rand; border-radius: 6px;
  padding: 8px 15px; min-height: 20px; font-weight: 500; }
QPushButton:hover { background-color: %hoverKnopf; }
QPushButton:disabled { background-color: %flaecheHalb; color: %textHalb; border-color: %randHalb; }
QCheckBox, QRadioButton { spacing: 8px; }
QScrollArea { border: none; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }
QScrollBar::handle:vertical { background: %daumen; border-radius: 4px; min-height: 28px; }
QScrollBar::handle:horizontal { background: %daumen; border-radius: 4px; min-width: 28px; }
QScrollArea[dunkel="true"] QScrollBar::handle:vertical { background: %daumenDunkel; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QProgressBar { background-color: %flaecheHoch; border: none; border-radius: 2px; max-height: 4px; text-align: center; }
QProgressBar::chunk { background-color: %primaer; border-radius: 2px; }
QDialog { background-color: %flaeche; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: %flaeche; padding: 0px 0px 8px 0px; }
QCalendarWidget QToolButton { color: %text; background: transparent; border: none; border-radius: 6px;
  padding: 5px 8px; font-size: 15px; font-weight: 600; }
QCalendarWidget QToolButton:hover { background-color: %hoverKnopf; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }
QCalendarWidget QAbstractItemView { background-color: %flaeche; color: %text; outline: none;
  selection-background-color: %primaer; selection-color: %aufPrimaer; }
QCalendarWidget QAbstractItemView:disabled { color: %textDeaktiviert; }
QCalendarWidget QSpinBox { padding: 2px 6px; font-size: 15px; }
QTabWidget::pane { border: none; border-top: 1px solid %rand; }
QTabBar::tab { background: transparent; color: %textSekundaer; border: none; border-bottom: 2px solid transparent;
  padding: 11px 15px 9px 15px; font-weight: 600; }
QTabBar::tab:selected { color: %primaer; border-bottom-color: %primaer; }
)");
    // The replacements run from top to bottom over plain text, so a name that begins with another
    // one must stand before it. With `%flaeche` first, `%flaecheHoch` would become a colour
    // followed by "Hoch", which is no valid value. A new name in the sheet needs an entry here, or
    // it stays in the text as it is.
    const std::pair<const char *, QString> ersetzungen[] = {
        {"%aufDunkel", css(farbe::aufDunkel)},
        {"%aufPrimaer", css(farbe::aufPrimaer)},
        {"%dunkel", css(farbe::dunkel)},
        {"%flaecheHalb", mitDeckkraft(farbe::flaeche, 0.5)},
        {"%flaecheHoch", css(farbe::flaecheHoch)},
        {"%flaeche", css(farbe::flaeche)},
        {"%randHalb", mitDeckkraft(farbe::rand, 0.5)},
        {"%rand", css(farbe::rand)},
        {"%textDeaktiviert", mitDeckkraft(farbe::text, 0.38)},
        {"%textHalb", mitDeckkraft(farbe::text, 0.5)},
        {"%textSekundaer", css(farbe::textSekundaer)},
        {"%text", css(farbe::text)},
        {"%hoverZeile", css(farbe::hoverZeile)},
        {"%hoverKnopf", css(farbe::hoverKnopf)},
        {"%trennlinie", css(farbe::trennlinie)},
        {"%eingabeRand", css(farbe::eingabeRand)},
        {"%auswahl", mitDeckkraft(farbe::primaer, 0.4)},
        {"%primaerContainer", css(farbe::primaerContainer)},
        {"%primaer", css(farbe::primaer)},
        {"%fehler", css(farbe::fehler)},
        {"%daumenDunkel", mitDeckkraft(farbe::aufDunkel, 0.16)},
        {"%daumen", mitDeckkraft(farbe::textSekundaer, 0.35)},
    };
    // Each pass replaces all occurrences of its name. The inserted values contain no percent sign,
    // so a later pass cannot hit them.
    for (const auto &[platzhalter, wert] : ersetzungen)
        s.replace(QLatin1String(platzhalter), wert);
    return s;
}

// The family has no face between its regular (400) and bold (700) ones: a weight of 500 shows the
// regular face unchanged. Such a font asks for 400, so that it shares the glyphs and metrics of
// the fonts that show that face instead of loading and shaping with a font engine of its own.
int gezeigtesGewicht(int gewicht)
{
    return gewicht == 500 ? 400 : gewicht;
}

} // namespace

QFont schrift(qreal px, int gewicht)
{
    QFont f(schriftFamilie);
    // Sizes are logical pixels; a point size carries the fraction (12.5 px) that setPixelSize cannot.
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    // Qt turns points back into pixels with the screen's logical resolution, so the same value
    // must be used here. At 96 dpi, 12.5 px are 9.375 pt. Without a screen 96 is assumed.
    const qreal dpi = bildschirm ? bildschirm->logicalDotsPerInchY() : 96.0;
    f.setPointSizeF(px * 72.0 / dpi);
    f.setWeight(QFont::Weight(gezeigtesGewicht(gewicht)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Everything is made anew at each call, and the font size follows the primary screen's resolution
// at that moment.
Thema quorvelThema()
{
    return Thema{palette(), schrift(14), stilblatt()};
}

// Needs a living QApplication, since style, palette, fonts and sheet are set on it.
void installiere()
{
    static bool erledigt = false;
    if (erledigt)
        return;
    // Later calls return above without effect, so the style is not replaced and the sheet not
    // applied a second time.
    erledigt = true;

    const Thema t = quorvelThema();
    // The application takes ownership of the style. It comes before the palette because setting a
    // style can reset the application's palette to that style's own.
    QApplication::setStyle(new QuorvelStil);
    QApplication::setPalette(t.palette);
    QApplication::setFont(t.schrift);
    // The font for one class must follow the general one: setting the application font without a
    // class name discards the entries for single classes.
    QApplication::setFont(schrift(13.5), "QMenu");
    // Tooltips keep a font and a palette of their own, so the application's settings above do not
    // reach them.
    QToolTip::setFont(schrift(12.5));
    QToolTip::setPalette(t.palette);
    // The sheet lies over the style set above, which still paints what the sheet has no rule for,
    // such as the frame of the drop-down boxes.
    qApp->setStyleSheet(t.stilblatt);
    cursorruhe::installiere();
}

} // namespace quorvel::thema
