// The compact controls of the cost cards (declared in bausteine.h).
#include "bausteine.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/elementlayout.h"
#include "core/ui/farben.h"
#include "core/ui/kasten.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::kosten {

namespace bausteine {

namespace {

constexpr qreal markeSchrift = 11;
constexpr int markeGewicht = 500;
constexpr int markeInnenH = 6;
constexpr int markeInnenV = 1;
constexpr qreal markeRadius = 4;

} // namespace

MarkenFarben markenFarben(MarkenArt art)
{
    // There is no default branch, so a compiler that checks switches over enums can report a newly
    // added kind. Neutral, and any value outside the list, leaves the switch and gets the grey
    // pair at the end.
    switch (art) {
    case MarkenArt::neutral:
        break;
    case MarkenArt::ok:
        return {farbe::sekundaerContainer, farbe::aufSekundaerContainer};
    case MarkenArt::warnung:
        return {farbe::tertiaerContainer, farbe::aufTertiaerContainer};
    case MarkenArt::fehler:
        return {farbe::fehlerContainer, farbe::aufFehlerContainer};
    }
    return {farbe::flaecheHoch, farbe::textSekundaer};
}

Marke::Marke(const QString &text, MarkenArt art, QWidget *parent)
    : FlaechenMarke(text,
                    {thema::schrift(markeSchrift, markeGewicht), markeInnenH, markeInnenV, markeRadius,
                     farbe::c(markenFarben(art).grund), farbe::c(markenFarben(art).text)},
                    parent),
      m_art(art)
{
}

} // namespace bausteine

namespace {

constexpr qreal hinweisSchrift = 13;
constexpr int hinweisInnen = 12;
constexpr int hinweisUnten = 12;

// Turns the small field's parameters into those of Feld: bearbeitbar is inverted into gesperrt.
// The change callback is not carried over here; the KleinesFeld constructor connects it itself.
FeldParameter kleinesFeldParameter(KleinesFeldParameter p)
{
    return {.text = p.text,
            .label = p.label,
            .platzhalter = p.platzhalter,
            .gesperrt = !p.bearbeitbar,
            .zeilen = p.zeilen,
            .zahl = p.zahl,
            .mitAbstand = false};
}

// Lays fields out in equal columns, row by row. Measuring and placing both run through ordne(), so
// the height promised to the parent is the height the placed rows take up.
class FeldRasterLayout final : public ElementLayout
{
public:
    FeldRasterLayout(int minBreite, int luecke, QWidget *parent)
        : ElementLayout(parent), m_minBreite(minBreite), m_luecke(luecke)
    {
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    QSize sizeHint() const override
    {
        // The preferred width puts all fields in one row: three fields of 100 with a gap of 8 give
        // 316. The max() keeps an empty grid from subtracting a gap.
        const int n = int(m_items.size());
        const int breite = n * m_minBreite + std::max(0, n - 1) * m_luecke;
        return {breite, heightForWidth(breite)};
    }
    // The height at the narrowest width would be every field below the other: taken as the
    // minimum, it made the cards around the grid taller than their content.
    QSize minimumSize() const override { return {0, heightForWidth(sizeHint().width())}; }
    void setGeometry(const QRect &r) override
    {
        // The base class stores the rectangle, which geometry() reports afterwards; ordne() only
        // places the items.
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    // Returns the height needed at the width of r and moves the items only when setzen is true.
    // The height of r is not read, which is why heightForWidth() can pass 0.
    int ordne(const QRect &r, bool setzen) const
    {
        const int n = int(m_items.size());
        if (n == 0)
            return 0;
        const int spalten = FeldRaster::spalten(r.width(), m_minBreite, n, m_luecke);
        const qreal breite = FeldRaster::spaltenBreite(r.width(), spalten, m_luecke);
        int y = r.y();
        for (int start = 0; start < n; start += spalten) {
            int hoehe = 0;
            for (int i = start; i < std::min(n, start + spalten); ++i) {
                QLayoutItem *item = m_items[i];
                // Rounded down, so a field is measured at a width no larger than the one it gets
                // below, and wrapped text does not need more lines than were counted.
                const int w = int(breite);
                hoehe = std::max(hoehe, item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
            }
            // A second pass, because the row height is known only after all its fields are
            // measured; every field in the row then gets that height.
            for (int i = start; setzen && i < std::min(n, start + spalten); ++i) {
                const int spalte = i - start;
                // Both edges are rounded from the exact position, so rounding errors do not add
                // up. At width 300 with three columns and a gap of 8, a column is 94.67 wide: the
                // fields start at 0, 103 and 205 and end at 95, 197 and 300.
                const int x = r.x() + qRound(spalte * (breite + m_luecke));
                const int rechts = r.x() + qRound(spalte * (breite + m_luecke) + breite);
                m_items[i]->setGeometry(QRect(x, y, rechts - x, hoehe));
            }
            y += hoehe + m_luecke;
        }
        // Takes off the gap added after the last row, and the starting y, so the result is a pure
        // height.
        return y - m_luecke - r.y();
    }

    int m_minBreite;
    int m_luecke;
};

} // namespace

Hinweiskasten::Hinweiskasten(const QString &text, bausteine::MarkenArt art, QWidget *parent)
    : QWidget(parent), m_art(art)
{
    const bausteine::MarkenFarben farben = bausteine::markenFarben(art);
    m_text = textLabel(text, TextStil{thema::schrift(hinweisSchrift), farbe::c(farben.text)});
    m_text->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("hinweiskasten-text"));
    auto *layout = new QVBoxLayout(this);
    // The space below belongs to the widget itself, so it disappears together with the box when
    // the widget is hidden.
    layout->setContentsMargins(0, 0, 0, hinweisUnten);
    layout->addWidget(new Kasten({.kind = m_text,
                                  .grund = farben.grund,
                                  .innen = QMargins(hinweisInnen, hinweisInnen, hinweisInnen, hinweisInnen)}));
}

QString Hinweiskasten::text() const
{
    return m_text->text();
}

KleinesFeld::KleinesFeld(KleinesFeldParameter parameter, QWidget *parent) : Feld(kleinesFeldParameter(parameter), parent)
{
    if (parameter.zahl && einzeilig())
        einzeilig()->setAlignment(Qt::AlignRight);
    // An empty std::function must not be connected, since calling it on the first change would
    // throw std::bad_function_call.
    if (parameter.beiAenderung)
        connect(this, &Feld::textGeaendert, this, parameter.beiAenderung);
}

KleineAuswahlBasis::KleineAuswahlBasis(const QString &label, std::function<void(int)> gewaehlt, bool bearbeitbar,
                                       const QString &hinweis, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callback is captured by copy because the lambda outlives the constructor's parameters.
    m_feld = new AuswahlFeld({.label = label, .onChanged = [gewaehlt](const QString &text) {
        // The entries' values are their places in the list; anything else is no choice.
        bool ok = false;
        const int index = text.toInt(&ok);
        if (ok && gewaehlt)
            gewaehlt(index);
    }, .hinweis = hinweis, .unbekanntLeer = true});
    m_feld->setEnabled(bearbeitbar);
    layout->addWidget(m_feld);
}

bool KleineAuswahlBasis::bearbeitbar() const
{
    return m_feld->isEnabled();
}

// Replaces the entries and the selection. An entry's value is its index as text: with "A" and "B"
// the values are "0" and "1", and aktuell = 1 selects "B". An index reported to the callback
// therefore refers to the list passed here last. Without aktuell the value is set to an empty
// string, which toInt() rejects, so it never reaches the callback as an index.
void KleineAuswahlBasis::setzeTexte(const QStringList &texte, std::optional<int> aktuell)
{
    QList<AuswahlOption> optionen;
    for (int i = 0; i < texte.size(); ++i)
        optionen.append({QString::number(i), texte[i]});
    // The entries go in before the value, so that the value refers to the new list.
    m_feld->setzeOptionen(optionen);
    m_feld->setzeWert(aktuell ? QString::number(*aktuell) : QString());
}

FeldRaster::FeldRaster(const QList<QWidget *> &kinder, int minBreite, int luecke, QWidget *parent) : QWidget(parent)
{
    auto *layout = new FeldRasterLayout(minBreite, luecke, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *kind : kinder)
        layout->addWidget(kind);
}

// Every column but the last brings a gap with it, so one gap is added to the width before
// dividing. With a minimum of 100 and a gap of 8, width 316 gives 324 / 108 = 3 columns and width
// 315 gives 2. The result is at least 1, even when a single field does not fit, because
// spaltenBreite() divides by it.
int FeldRaster::spalten(int breite, int minBreite, int anzahl, int luecke)
{
    // Must come before the clamp, which is undefined when its upper bound is below its lower one.
    if (anzahl <= 0)
        return 1;
    const int passen = (breite + luecke) / (minBreite + luecke);
    return std::clamp(passen, 1, anzahl);
}

qreal FeldRaster::spaltenBreite(int breite, int spalten, int luecke)
{
    return qreal(breite - (spalten - 1) * luecke) / spalten;
}

} // namespace quorvel::kosten
