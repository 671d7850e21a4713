#include "layoutpruefung.h"

#include "core/ui/absatz.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/etikett.h"
#include "core/ui/fokusring.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/marke.h"
#include "core/ui/markenchip.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/querroller.h"
#include "core/ui/querstreifen.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QtMath>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <optional>

namespace quorvel::test {

namespace {

// A pixel of rounding is no fault.
constexpr int toleranz = 1;

QString kurz(const QString &text)
{
    QString t = text.simplified();
    if (t.size() > 40)
        t = t.left(39) + u'…';
    return t;
}

QString klassenName(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// The text a widget shows, as far as the check knows the widget.
QString textVon(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (Qt::mightBeRichText(l->text())) {
            QTextDocument d;
            d.setHtml(l->text());
            return d.toPlainText();
        }
        return l->text();
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *z = qobject_cast<const Zelle *>(w))
        return z->text();
    if (auto *v = qobject_cast<const Verweis *>(w))
        return v->text();
    if (auto *z = qobject_cast<const ZeilenText *>(w))
        return z->text();
    if (auto *m = qobject_cast<const StatusMarke *>(w))
        return m->text();
    if (auto *a = qobject_cast<const Absatz *>(w))
        return a->text();
    const QVariant eigenschaft = w->property("text");
    if (eigenschaft.canConvert<QString>() && !eigenschaft.toString().isEmpty())
        return eigenschaft.toString();
    if (auto *k = qobject_cast<const Klickflaeche *>(w))
        return k->accessibleName();
    return {};
}

// A text as it was drawn: where it lies and what of it the painter let through (in the
// coordinates of the device).
struct GemalterText
{
    QString text;
    QRectF platz;
    std::optional<QRectF> ausschnitt;
};

// A paint device that keeps the texts drawn on it, to see what a widget makes of its text.
class TextMitschrift final : public QPaintDevice
{
public:
    static QList<GemalterText> von(QWidget *w)
    {
        TextMitschrift m(w->size());
        w->render(&m, QPoint(), QRegion(), QWidget::RenderFlags());
        return m.m_maschine.texte;
    }

    QPaintEngine *paintEngine() const override { return &m_maschine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return std::max(1, m_groesse.width());
        case PdmHeight:
            return std::max(1, m_groesse.height());
        case PdmWidthMM:
            return std::max(1, m_groesse.width() * 254 / 960);
        case PdmHeightMM:
            return std::max(1, m_groesse.height() * 254 / 960);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 32;
        }
    }

private:
    explicit TextMitschrift(QSize groesse) : m_groesse(groesse) {}

    class Maschine final : public QPaintEngine
    {
    public:
        Maschine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // Qt's own fallbacks of the two polygon calls call each other.
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Shapes carry no text (and Qt warns about every path an engine leaves undrawn).
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &t) override
        {
            QPainter *maler = painter();
            const QTransform nachGeraet = maler->combinedTransform();
            // The ink of the text, not its advance: a narrow glyph in a tight box is whole.
            QRectF platz = QFontMetricsF(t.font()).tightBoundingRect(t.text()).translated(p);
            platz.setTop(p.y() - t.ascent());
            platz.setBottom(p.y() + t.descent());
            GemalterText g{t.text(), nachGeraet.mapRect(platz), std::nullopt};
            if (maler->hasClipping())
                g.ausschnitt = nachGeraet.mapRect(maler->clipBoundingRect());
            texte.append(g);
        }
        Type type() const override { return QPaintEngine::User; }
        QList<GemalterText> texte;
    };
    QSize m_groesse;
    mutable Maschine m_maschine;
};

// Widgets whose text scrolls inside them as the user types or moves: their text is meant to
// reach beyond their edges.
bool istEingabe(const QWidget *w)
{
    if (auto *roll = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        roll && roll->viewport() == w && (qobject_cast<const QTextEdit *>(roll) || qobject_cast<const QPlainTextEdit *>(roll)
                                          || qobject_cast<const QAbstractItemView *>(roll)))
        return true;
    // A table's cell paints its text until its line edit is made, which shows the whole text.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const TabellenFeld *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
        || qobject_cast<const QScrollBar *>(w);
}

// The kit's controls that cut a text too long for them with an ellipsis, as their Parts say, and
// show the whole text on request (a tooltip, a wider window).
bool kuerztMitAuslassung(const QWidget *w)
{
    if (auto *z = qobject_cast<const Zelle *>(w))
        return !z->hasHeightForWidth();
    const QString klasse = klassenName(w);
    return qobject_cast<const ZeilenText *>(w) || qobject_cast<const GekuerzterText *>(w)
        || qobject_cast<const QComboBox *>(w) || klasse == u"BereichEintrag" || klasse == u"ProjektKarte"
        || w->objectName() == u"karte-titelzeile";
}

bool istFenster(const QWidget *w)
{
    return w->isWindow();
}

// Whether `p` shows only a part of its children by design: the viewport of a scroll view, the
// window of a sideways roller.
bool rolltKinder(const QWidget *p)
{
    if (auto *roll = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
        return roll->viewport() == p;
    if (auto *roller = qobject_cast<const QuerRoller *>(p->parentWidget()))
        return p != roller->leiste();
    return false;
}

// Decorations that lie over others on purpose and take no room.
bool istSchmuck(const QWidget *w)
{
    return dynamic_cast<const FokusHalo *>(w)
        || (w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->findChildren<QWidget *>().isEmpty()
            && textVon(w).isEmpty());
}

// The parts Qt builds into its own controls (the clear button of a line edit, the list of a
// dropdown): Qt sizes them.
bool istQtInneres(const QWidget *w)
{
    if (w->objectName().startsWith(u"qt_"))
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QComboBox *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// Whether the widget lies inside its scroll views' visible parts and its ancestors (the part
// of it a person can see).
QRect sichtbarerTeil(const QWidget *w)
{
    QRect r = w->rect();
    const QWidget *kind = w;
    for (const QWidget *p = w->parentWidget(); p && !r.isEmpty(); p = p->parentWidget()) {
        r = QRect(kind->mapTo(p, r.topLeft()), r.size()).intersected(p->rect());
        kind = p;
        if (istFenster(p))
            break;
    }
    if (r.isEmpty())
        return {};
    return QRect(w->mapFrom(kind, r.topLeft()), r.size());
}

} // namespace

bool ganzZuSehen(const QWidget *w);

namespace {

class Pruefer
{
public:
    Pruefer(QWidget *wurzel, const LayoutRegeln &regeln) : m_wurzel(wurzel), m_regeln(regeln) {}

    QStringList pruefe()
    {
        QList<QWidget *> alle{m_wurzel};
        alle += m_wurzel->findChildren<QWidget *>();
        for (QWidget *w : std::as_const(alle)) {
            if (!w->isVisible())
                continue;
            pruefeText(w);
            if (w != m_wurzel && !istFenster(w)) {
                pruefeGroesse(w);
                pruefeLage(w);
            }
            pruefeQuerRollen(w);
            pruefeRollbereich(w);
        }
        for (QWidget *w : std::as_const(alle)) {
            auto *k = qobject_cast<Klickflaeche *>(w);
            if (k && k->rolle() == QAccessible::PageTab && k->isVisible())
                pruefeReiter(k);
        }
        return m_befunde;
    }

private:
    void melde(const QWidget *w, const QString &was)
    {
        const QString zeile = widgetName(w) + QStringLiteral(": ") + was;
        if (!m_befunde.contains(zeile))
            m_befunde.append(zeile);
    }

    // ---------------------------------------------------------------- texts

    // A wrapped text: each word stands whole on a line, and all lines fit the height.
    void umbrochen(const QWidget *w, const QFont &schrift, int raum, const QString &text)
    {
        const QFontMetrics fm(schrift);
        // Lines break at blanks and after a hyphen or slash; anything longer breaks inside.
        static const QRegularExpression trenner(QStringLiteral("[\\s]+|(?<=[-/–])"));
        for (const QString &wort : text.split(trenner, Qt::SkipEmptyParts)) {
            if (fm.horizontalAdvance(wort) > raum + toleranz) {
                melde(w, QStringLiteral("Wort umbrochen (braucht %1 px, hat %2): «%3»")
                             .arg(fm.horizontalAdvance(wort))
                             .arg(raum)
                             .arg(kurz(wort)));
                break;
            }
        }
        if (w->hasHeightForWidth()) {
            const int hoehe = w->heightForWidth(w->width());
            if (hoehe > w->height() + toleranz)
                melde(w, QStringLiteral("Text zu niedrig (braucht %1 px, hat %2): «%3»").arg(hoehe).arg(w->height()).arg(kurz(text)));
        }
    }

    void pruefeText(QWidget *w)
    {
        const QString text = textVon(w);
        // Wrapped texts: each word whole on a line, and all lines within the height.
        if (auto *l = qobject_cast<QLabel *>(w); l && l->wordWrap() && !text.isEmpty() && l->pixmap().isNull()) {
            const QMargins m = l->contentsMargins();
            const int raum = l->width() - m.left() - m.right() - 2 * l->margin() - std::max(0, l->indent());
            umbrochen(w, l->font(), raum, text);
        } else if (auto *z = qobject_cast<Zelle *>(w); z && z->hasHeightForWidth() && !text.isEmpty()) {
            umbrochen(w, w->font(), w->width(), text);
        } else if (auto *a = qobject_cast<Absatz *>(w); a && !text.isEmpty()) {
            umbrochen(w, a->font(), a->width(), text);
        }
        if (!istEingabe(w))
            pruefeGemalt(w, text);
    }

    // What the widget draws: no text reaches beyond the widget or the part its painter shows,
    // and only the controls that are meant to cut with an ellipsis do so.
    void pruefeGemalt(QWidget *w, const QString &ganz)
    {
        const QRectF flaeche(w->rect());
        const QList<GemalterText> texte = TextMitschrift::von(w);
        // A label or button so small that it draws none of its text.
        const bool mitText = (qobject_cast<QLabel *>(w) && qobject_cast<QLabel *>(w)->pixmap().isNull())
            || (qobject_cast<QAbstractButton *>(w) && qobject_cast<QAbstractButton *>(w)->icon().isNull());
        if (mitText && !ganz.trimmed().isEmpty() && texte.isEmpty())
            melde(w, QStringLiteral("zeigt seinen Text nicht (%1 × %2 px)").arg(w->width()).arg(w->height()));
        for (const GemalterText &g : texte) {
            if (g.text.trimmed().isEmpty())
                continue;
            const QRectF sichtbar = g.ausschnitt ? flaeche.intersected(*g.ausschnitt) : flaeche;
            // Scrolled away as a whole (rows of a view that moves them): nothing of it is cut.
            if (!sichtbar.intersects(g.platz))
                continue;
            // Ink that reaches a pixel and a half beyond is more than an edge's shading.
            const bool breit = g.platz.left() < sichtbar.left() - 1.5 || g.platz.right() > sichtbar.right() + 1.5;
            const bool hoch = g.platz.top() < sichtbar.top() - 3 || g.platz.bottom() > sichtbar.bottom() + 3;
            if (breit || hoch) {
                melde(w, QStringLiteral("Text abgeschnitten (braucht %1 × %2 px, zu sehen %3 × %4): «%5»")
                             .arg(qCeil(g.platz.width()))
                             .arg(qCeil(g.platz.height()))
                             .arg(qFloor(std::max(0.0, sichtbar.width())))
                             .arg(qFloor(std::max(0.0, sichtbar.height())))
                             .arg(kurz(g.text)));
                continue;
            }
            const bool gekuerzt = g.text.endsWith(u'…') && !ganz.contains(g.text);
            if (gekuerzt && !kuerztMitAuslassung(w))
                melde(w, QStringLiteral("Text gekürzt zu «%1»").arg(kurz(g.text)));
        }
    }

    // ---------------------------------------------------------------- sizes

    void pruefeGroesse(QWidget *w)
    {
        if (istSchmuck(w) || qobject_cast<QScrollBar *>(w) || rolltKinder(w) || istQtInneres(w))
            return;
        const QSizePolicy politik = w->sizePolicy();
        const QSize hinweis = w->minimumSizeHint();
        const QSize gesetzt = w->minimumSize();
        const int breite = gesetzt.width() > 0 ? gesetzt.width() : hinweis.width();
        // A text that wraps needs the height of its lines at the width it has.
        int hoehe = w->hasHeightForWidth() ? w->heightForWidth(w->width())
            : gesetzt.height() > 0         ? gesetzt.height()
                                           : hinweis.height();
        // A fixed height that is lower than what the widget's layout holds cuts its content.
        if (QLayout *l = w->layout(); l && l->isEnabled()) {
            const int inhalt = l->hasHeightForWidth() ? l->totalHeightForWidth(w->width()) : l->totalMinimumSize().height();
            hoehe = std::max(hoehe, inhalt);
        }
        if (politik.horizontalPolicy() != QSizePolicy::Ignored && breite > w->width() + toleranz)
            melde(w, QStringLiteral("schmaler als sein Mindestmaß (%1 statt %2 px)").arg(w->width()).arg(breite));
        if (politik.verticalPolicy() != QSizePolicy::Ignored && hoehe > w->height() + toleranz)
            melde(w, QStringLiteral("niedriger als sein Inhalt (%1 statt %2 px)").arg(w->height()).arg(hoehe));
    }

    void pruefeLage(QWidget *w)
    {
        QWidget *p = w->parentWidget();
        if (!p || istSchmuck(w) || rolltKinder(p) || w->size().isEmpty())
            return;
        const QRect r = w->geometry();
        if (p->rect().adjusted(-toleranz, -toleranz, toleranz, toleranz).contains(r))
            return;
        melde(w, QStringLiteral("ragt aus %1 heraus (%2,%3 %4×%5 in %6×%7) ohne Rollbereich dazwischen")
                     .arg(widgetName(p))
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(p->width())
                     .arg(p->height()));
    }

    // ---------------------------------------------------------------- sideways scrolling

    bool breitVonNatur(const QWidget *w) const
    {
        for (const QWidget *v = w; v; v = v->parentWidget()) {
            if (!v->objectName().isEmpty() && m_regeln.breitVonNatur.contains(v->objectName()))
                return true;
        }
        return false;
    }

    void pruefeQuerRollen(QWidget *w)
    {
        auto *leiste = qobject_cast<QScrollBar *>(w);
        if (!leiste || leiste->orientation() != Qt::Horizontal || leiste->maximum() <= 0)
            return;
        QWidget *besitzer = leiste->parentWidget();
        if (besitzer && !qobject_cast<QuerRoller *>(besitzer))
            besitzer = qobject_cast<QAbstractScrollArea *>(besitzer->parentWidget()) ? besitzer->parentWidget() : besitzer;
        if (!besitzer || breitVonNatur(besitzer))
            return;
        // Room beside it: the page reaches further right than the scrolling part and all that
        // stands beside it.
        const int rechts = besitzer->mapTo(m_wurzel, QPoint(besitzer->width(), 0)).x();
        int frei = 0;
        for (QWidget *v = besitzer->parentWidget(); v; v = v->parentWidget()) {
            int belegt = rechts;
            for (QWidget *geschwister : v->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (geschwister->isVisible() && !geschwister->isAncestorOf(besitzer) && geschwister != besitzer
                    && !istSchmuck(geschwister))
                    belegt = std::max(belegt, geschwister->mapTo(m_wurzel, QPoint(geschwister->width(), 0)).x());
            }
            frei = std::max(frei, v->mapTo(m_wurzel, QPoint(v->width(), 0)).x() - belegt);
            if (rolltKinder(v) || v == m_wurzel)
                break;
        }
        // More than a page's margins and a scroll bar.
        if (frei > 60)
            melde(besitzer, QStringLiteral("rollt quer, obwohl rechts %1 px frei sind").arg(frei));
        else if (!m_regeln.querRollenErlaubt)
            melde(besitzer, QStringLiteral("rollt quer (%1 px verdeckt)").arg(leiste->maximum()));
    }

    // A scroll view that does not scroll one way (its bar off) shows of content larger than it
    // only the top left: what lies beyond is out of reach. A tab strip brings its hidden tabs in
    // with its arrows (the tabs' own check).
    void pruefeRollbereich(QWidget *w)
    {
        auto *roll = qobject_cast<QScrollArea *>(w);
        if (!roll || !roll->widget() || !roll->widget()->isVisible())
            return;
        if (auto *streifen = qobject_cast<QuerStreifen *>(roll->parentWidget()); streifen && streifen->bereich() == roll)
            return;
        const QSize sicht = roll->viewport()->size();
        const QSize inhalt = roll->widget()->size();
        if (roll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && inhalt.width() > sicht.width() + toleranz)
            melde(roll, QStringLiteral("rollt nicht quer und verdeckt %1 px seines Inhalts rechts (%2 statt %3 px breit)")
                            .arg(inhalt.width() - sicht.width())
                            .arg(sicht.width())
                            .arg(inhalt.width()));
        if (roll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && inhalt.height() > sicht.height() + toleranz)
            melde(roll, QStringLiteral("rollt nicht hoch und verdeckt %1 px seines Inhalts unten (%2 statt %3 px hoch)")
                            .arg(inhalt.height() - sicht.height())
                            .arg(sicht.height())
                            .arg(inhalt.height()));
    }

    // ---------------------------------------------------------------- tabs

    void pruefeReiter(Klickflaeche *reiter)
    {
        if (ganzZuSehen(reiter))
            return;
        QuerStreifen *streifen = nullptr;
        for (QWidget *v = reiter->parentWidget(); v && !streifen; v = v->parentWidget())
            streifen = qobject_cast<QuerStreifen *>(v);
        bool erreicht = false;
        if (streifen) {
            // As a person would: the arrow towards the tab until it stands whole, then back.
            QScrollBar *leiste = streifen->bereich()->horizontalScrollBar();
            const int vorher = leiste->value();
            const bool rechts = reiter->mapTo(streifen, QPoint(0, 0)).x() > 0;
            Klickflaeche *pfeil = rechts ? streifen->pfeilRechts() : streifen->pfeilLinks();
            for (int i = 0; i < 40 && !erreicht && pfeil->isVisible() && pfeil->isEnabled(); ++i) {
                QTest::mouseClick(pfeil, Qt::LeftButton);
                erreicht = ganzZuSehen(reiter);
            }
            leiste->setValue(vorher);
        }
        if (!erreicht)
            melde(reiter, QStringLiteral("Reiter nicht zu erreichen"));
    }

    QWidget *m_wurzel;
    const LayoutRegeln &m_regeln;
    QStringList m_befunde;
};

} // namespace

QString widgetName(const QWidget *w)
{
    QStringList teile;
    int benannt = 0;
    for (const QWidget *v = w->parentWidget(); v && benannt < 2; v = v->parentWidget()) {
        if (!v->objectName().isEmpty() && !v->objectName().startsWith(u"qt_")) {
            teile.prepend(v->objectName());
            ++benannt;
        }
    }
    QString selbst = klassenName(w);
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
        selbst += u' ' + w->objectName();
    const QString text = textVon(w);
    if (!text.isEmpty())
        selbst += QStringLiteral(" «") + kurz(text) + QStringLiteral("»");
    teile.append(selbst);
    return teile.join(QStringLiteral(" › "));
}

bool ganzZuSehen(const QWidget *w)
{
    return sichtbarerTeil(w).size() == w->size();
}

QStringList pruefeLayout(QWidget *wurzel, const LayoutRegeln &regeln)
{
    return Pruefer(wurzel, regeln).pruefe();
}

} // namespace quorvel::test
