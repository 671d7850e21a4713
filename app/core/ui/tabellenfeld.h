#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QValidator;

namespace quorvel {

class FokusHalo;

// The kind of an inline edit cell.
enum class TabellenFeldArt {
    zahl, // right-aligned, takes only the signs of a number
    bezeichnung, // a name
    einheit, // a unit
    zusatz, // a small additional text line
};

struct TabellenFeldParameter
{
    QString text = {};
    TabellenFeldArt art = TabellenFeldArt::bezeichnung;
    std::function<void()> onChanged = {}; // every change by the user; read text()
    std::function<void()> onVerlassen = {}; // the cell lost the focus
    bool fehler = false;
    bool bearbeitbar = true;
    QString platzhalter = {};
    bool ganzzahl = false; // `zahl`: digits only
    bool fett = false; // `bezeichnung`: weight 600 instead of 500
    bool autofocus = false;
};

// The inline edit cell of the positions table: a borderless field in a box that lights up
// under the pointer and with the focus. A number cell takes only what can belong to a number
// as it is typed (digits only for whole numbers; else digits, ".", ",", "-" and the blank).
//
// A long table shows thousands of cells of which the user edits a few, and a line edit under
// the app's style sheet is costly to make, measure and paint. So the cell paints its box and
// text itself and makes its line edit (`eingabe`) only when it is needed: when it takes the
// focus (Tab reaches the cell itself, which hands the focus over), or when the pointer comes
// over it, so that a click lands in the line edit. From then on the line edit is the cell's
// focus proxy and stands in its place in the Tab chain; it measures exactly as the cell did.
class TabellenFeld : public QWidget
{
    Q_OBJECT
public:
    explicit TabellenFeld(TabellenFeldParameter parameter, QWidget *parent = nullptr);
    ~TabellenFeld() override;

    QString text() const { return m_p.text; }
    QString placeholderText() const { return m_p.platzhalter; }
    // Sets the text without reporting a change by the user.
    void setzeText(const QString &text);
    void setzeFehler(bool fehler);
    void setzeBearbeitbar(bool bearbeitbar);
    TabellenFeldArt art() const { return m_p.art; }
    bool fehler() const { return m_p.fehler; }
    bool bearbeitbar() const { return m_p.bearbeitbar; }
    // Focused or under the pointer.
    bool aktiv() const;

    // The line edit of the cell, made on the first call.
    QLineEdit *eingabe();
    bool hatEingabe() const { return m_eingabe != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    friend class TabellenFeldEingabe;

    void eingabeFokus(bool drin, Qt::FocusReason grund);
    void vergissGroesse();
    void misst() const;
    // Where the text stands, as the line edit places it.
    QRect zeilenRechteck() const;

    TabellenFeldParameter m_p;
    QLineEdit *m_eingabe = nullptr;
    QValidator *m_filter = nullptr;
    QPointer<FokusHalo> m_halo; // made when the cell first takes the focus
    Qt::FocusReason m_fokusGrund = Qt::OtherFocusReason; // how the cell itself took the focus
    bool m_autofocusErledigt = false;
    mutable QSize m_groesse;
    mutable QSize m_mindestGroesse;
    // What the last paint drew, kept for the next: the box in its colours, and the text as cut
    // to the width (empty width: not cut yet). A scrolled list paints its cells again and again.
    struct Kasten
    {
        QSize groesse;
        qreal dpr = 0;
        QRgb grund = 0;
        QRgb rand = 0;
        QPixmap bild;
    };
    Kasten m_kasten;
    std::pair<int, QString> m_gezeigtBei{-1, {}};
};

} // namespace quorvel
