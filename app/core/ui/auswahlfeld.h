#pragma once

#include "feldhuelle.h"

#include <QComboBox>

#include <functional>

namespace quorvel {

class FokusRing;

// One entry of a dropdown: the value and the text shown for it.
struct AuswahlOption
{
    QString wert;
    QString text;
};

// The chevron of dropdowns, 11 × 8, pointing down; hidden from assistive technology.
class AuswahlPfeil : public QWidget
{
    Q_OBJECT
public:
    explicit AuswahlPfeil(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {11, 8}; }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The dropdown box of the kit: Qt's combo box as the theme draws it (the input look with the
// chevron at its right end), 38 px high, entries cut with an ellipsis.
class Auswahlbox : public QComboBox
{
    Q_OBJECT
public:
    explicit Auswahlbox(QWidget *parent = nullptr);

protected:
    // A box whose width is fixed by its caller: its size follows neither its entries nor its
    // font, so its list is made only when it first opens (or assistive technology asks for it).
    Auswahlbox(bool festeBreite, QWidget *parent);

    void changeEvent(QEvent *e) override;
    void showPopup() override;
};

struct AuswahlFeldParameter
{
    QString label = {};
    QString wert = {};
    QList<AuswahlOption> optionen = {};
    std::function<void(const QString &)> onChanged = {};
    QString hinweis = {};
    bool pflicht = false;
    bool mitAbstand = false;
    QString unbekanntText = {}; // empty: "(gespeicherter Wert: <wert>)"
    bool unbekanntLeer = false; // a value no option has shows no entry at all
};

// The labelled dropdown of forms. A stored value that no option has stays visible as a first
// entry that cannot be chosen, so that it is not silently replaced (or, where the screen says
// so, the box stays empty).
class AuswahlFeld : public FeldHuelle
{
    Q_OBJECT
public:
    explicit AuswahlFeld(AuswahlFeldParameter parameter, QWidget *parent = nullptr);

    void setzeWert(const QString &wert);
    void setzeOptionen(const QList<AuswahlOption> &optionen);
    // Gives other options and value, each only when it differs, so that an open list stays open
    // when a reload brings the same.
    void setzeOptionenUndWert(const QList<AuswahlOption> &optionen, const QString &wert);
    // The text of a stored value that no option has.
    void setzeUnbekanntText(const QString &text);
    QString wert() const { return m_p.wert; }
    Auswahlbox *box() const { return m_box; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void baueEintraege();

    AuswahlFeldParameter m_p;
    Auswahlbox *m_box;
    FokusRing *m_ring;
};

// A labelled dropdown `breite` px wide over values and texts in their order (the filters above
// lists); a choice reports its value, the empty text for none.
AuswahlFeld *auswahlMitBreite(const QString &label, const QString &wert, const QList<AuswahlOption> &optionen,
                              std::function<void(const QString &)> onChanged, int breite = 220);

// One entry of a compact dropdown.
struct KleinOption
{
    int wert;
    QString text;
};

struct KleinAuswahlParameter
{
    int aktuell = 0;
    QList<KleinOption> optionen = {};
    std::function<void(int)> onChanged = {};
    std::optional<int> breite = {};
};

// The compact dropdown of toolbars and quick-entry rows, 32 px high (and `breite` wide when
// given). A current value that no option has leaves the box empty.
class KleinAuswahl : public Auswahlbox
{
    Q_OBJECT
public:
    explicit KleinAuswahl(KleinAuswahlParameter parameter, QWidget *parent = nullptr);

    void setzeAktuell(int aktuell);
    void setzeOptionen(const QList<KleinOption> &optionen);
    int aktuell() const { return m_p.aktuell; }

private:
    void baueEintraege();

    KleinAuswahlParameter m_p;
};

} // namespace quorvel
