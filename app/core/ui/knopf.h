#pragma once

#include "nachfuellen.h"
#include "symbol.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace quorvel {

class Ladekreis;

// `gefahr`: outlined in the error colour; `gefahrGefuellt`: filled in the error colour, the
// confirming button of a step that cannot be undone; `tonal`: the quiet filled look (primary
// container) of a switch that is on.
enum class KnopfArt { standard, primaer, gefahr, gefahrGefuellt, tonal };

// The suffix of a label that tells what a click leads to.
enum class KnopfEnde {
    ohne,
    dialog, // " …": opens a dialog
    weiter, // " ›": leads to another page
};

QString endeText(KnopfEnde ende);

// The colours of a button: normal and under the pointer.
struct KnopfFarben
{
    QRgb hintergrund;
    QRgb text;
    QRgb rand;
    QRgb hintergrundHover;
    QRgb randHover;
};

KnopfFarben knopfFarben(KnopfArt art);

struct KnopfParameter
{
    QString text = {};
    // Absent: the button is disabled (drawn at half opacity; a tooltip still shows).
    std::function<void()> onPressed = {};
    KnopfArt art = KnopfArt::standard;
    KnopfEnde ende = KnopfEnde::ohne;
    bool klein = false; // 32 instead of 38 high
    QString tooltip = {};
    std::optional<Symbol> symbol = {}; // an 18 px icon before the label, in the label's colour
};

// Where a button shows that its action runs.
enum class Ladestelle {
    keine,
    stattText, // a 20 px spinner instead of the label (a dialog's busy button)
    links,     // a 16 px spinner inside the left end, 15 px from the edge, beside the label
};

// The outlined button of every screen. Its width follows the label; squeezed, the label is cut
// with an ellipsis. `text()` is the label with its suffix.
class Knopf : public QAbstractButton, public Nachfuellbar
{
    Q_OBJECT
public:
    explicit Knopf(KnopfParameter parameter, QWidget *parent = nullptr);

    // Of one look and not busy: only label and action differ.
    bool passtZu(const QWidget *zwilling) const override;
    void uebernimm(QWidget *zwilling) override;

    void setzeText(const QString &text);
    // An empty action disables the button.
    void setzeAktion(std::function<void()> onPressed);
    // Colours beyond the kinds.
    void setzeFarben(const KnopfFarben &farben);
    // A spinner in the label's colour while the button's action runs; the width stays.
    void setzeLaedt(Ladestelle stelle);
    Ladestelle laedt() const { return m_ladestelle; }

    KnopfArt art() const { return m_art; }
    bool klein() const { return m_klein; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void platziereLadekreis();

    QString m_text;
    std::function<void()> m_onPressed;
    KnopfArt m_art;
    KnopfEnde m_ende;
    bool m_klein;
    std::optional<Symbol> m_symbol;
    KnopfFarben m_farben;
    Ladestelle m_ladestelle = Ladestelle::keine;
    Ladekreis *m_ladekreis = nullptr;
};

// The theme's text button: a label in the primary colour without border or background, for
// the quiet action beside a filled one ("Abbrechen" in a question).
class TextKnopf : public QAbstractButton
{
    Q_OBJECT
public:
    TextKnopf(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setzeAktion(std::function<void()> onPressed);
    // An icon in the label's colour before the label ("‹ Abbrechen").
    void setzeSymbol(Symbol symbol);
    // The label's colour (the primary colour unless set; the snack bar's action is lighter).
    void setzeFarbe(QRgb farbe);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::function<void()> m_onPressed;
    QRgb m_farbe;
    std::optional<Symbol> m_symbol;
};

} // namespace quorvel
