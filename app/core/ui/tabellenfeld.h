#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <functional>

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
class TabellenFeld : public QLineEdit
{
    Q_OBJECT
public:
    explicit TabellenFeld(TabellenFeldParameter parameter, QWidget *parent = nullptr);
    ~TabellenFeld() override;

    // Sets the text without reporting a change by the user.
    void setzeText(const QString &text);
    void setzeFehler(bool fehler);
    void setzeBearbeitbar(bool bearbeitbar);
    TabellenFeldArt art() const { return m_p.art; }
    bool fehler() const { return m_p.fehler; }
    // Focused or under the pointer.
    bool aktiv() const;

    // Measured once until font, text or style change: a table asks its cells again and again,
    // and each answer goes through the style sheet.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    void vergissGroesse();

    TabellenFeldParameter m_p;
    QPointer<FokusHalo> m_halo; // made when the cell first takes the focus
    QValidator *m_filter = nullptr;
    bool m_autofocusErledigt = false;
    mutable QSize m_groesse;
    mutable QSize m_mindestGroesse;
};

} // namespace quorvel
