#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "nachfuellen.h"

#include <optional>

class QLabel;
class QHBoxLayout;

namespace quorvel {

// The kind of a badge or message, drawn in its three colours.
enum class MarkenArt { neutral, ok, warn, fehler, info };

struct MarkenFarben
{
    QRgb hintergrund;
    QRgb text;
    QRgb rand;
};

MarkenFarben markenFarben(MarkenArt art);

namespace marke {

// The kind of a project status code: confirmed and on the way are ok, offers and options
// wait, a cancellation is an error, everything else (also "Bestaetigt") is neutral.
MarkenArt projektStatusArt(const QString &status);

// The kind of a displayed status label ("Bestätigt"), for hits that carry only the label.
MarkenArt projektStatusArtAusText(const QString &text);

} // namespace marke

// The status pill: a short text on the colour of its kind, on one line.
class StatusMarke : public QWidget, public Nachfuellbar
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    StatusMarke(const QString &text, MarkenArt art, const QString &tooltip = {}, QWidget *parent = nullptr);

    void setze(const QString &text, MarkenArt art);
    QString text() const { return m_text; }
    MarkenArt art() const { return m_art; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    bool passtZu(const QWidget *) const override { return typeid(*this) == typeid(StatusMarke); }
    void uebernimm(QWidget *zwilling) override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;

private:
    QString m_text;
    MarkenArt m_art;
    // Measured once per text: a table measures its rows' cells again and again.
    mutable std::optional<QSize> m_groesse;
};

// A short text on a rounded fill, as wide as its text, on one line and without border: the shape
// that the badges of features share (the catalogue's, the administration's), each a type of its
// own with its type size, inner space, radius and colours.
class FlaechenMarke : public QWidget, public Nachfuellbar
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    struct Aussehen
    {
        QFont schrift;
        int innenH = 0; // inner space left and right
        int innenV = 0; // above and below
        qreal radius = 0;
        QColor fuellung;
        QColor textFarbe;
    };

    FlaechenMarke(const QString &text, Aussehen aussehen, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setzeText(const QString &text);
    QColor fuellung() const { return m_aussehen.fuellung; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Of one look: only the text differs.
    bool passtZu(const QWidget *zwilling) const override
    {
        return typeid(*this) == typeid(FlaechenMarke) && gleichesAussehen(zwilling);
    }
    void uebernimm(QWidget *zwilling) override;

protected:
    bool gleichesAussehen(const QWidget *zwilling) const;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    QString m_text;
    Aussehen m_aussehen;
    bool m_textAlsTooltip = false;
    mutable std::optional<QSize> m_groesse; // measured once per text
};

// The message box: a full-width box in the colours of its kind, with an optional control at
// its right.
class Meldung : public QWidget
{
    Q_OBJECT
public:
    Meldung(const QString &text, MarkenArt art, QWidget *aktion = nullptr, QWidget *parent = nullptr);

    void setze(const QString &text, MarkenArt art);
    QString text() const;
    MarkenArt art() const { return m_art; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_text;
    MarkenArt m_art;
};

} // namespace quorvel
