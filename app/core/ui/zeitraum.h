#pragma once

#include "nachfuellen.h"
#include "schrift.h"

#include <QLabel>
#include <QWidget>

#include <optional>
#include <utility>

namespace quorvel {

using ZeitraumWerte = std::pair<std::optional<QString>, std::optional<QString>>; // von, bis (ISO)

// A period in a table cell, split at its dash: the "from" part right-aligned in a box of
// `breite`, a 7 px box with the dash, then the "to" part. Cells of one column share the width,
// so their dashes stand in one line.
class Zeitraum : public QWidget, public Nachfuellbar
{
    Q_OBJECT
public:
    Zeitraum(const std::optional<QString> &von, const std::optional<QString> &bis, qreal breite, TextStil stil,
             QWidget *parent = nullptr);

    void setze(const std::optional<QString> &von, const std::optional<QString> &bis);
    QString links() const { return m_links; }
    QString rechts() const { return m_rechts; }
    // Where the "to" part starts.
    qreal rechtsAb() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Of one column (its shared width and style): only the period differs.
    bool passtZu(const QWidget *zwilling) const override;
    void uebernimm(QWidget *zwilling) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_links;
    QString m_rechts;
    qreal m_breite;
    TextStil m_stil;
    // Measured once per period: a table measures its rows' cells again and again.
    mutable std::optional<QSize> m_groesse;
};

// The shared width of the "from" parts of one table column, measured once for its rows.
struct ZeitraumSpalte
{
    qreal breite = 0;
    TextStil stil;

    // The widest "from" part of `zeitraeume` in `stil`; 0 when none has one.
    static ZeitraumSpalte messen(const QList<ZeitraumWerte> &zeitraeume, const TextStil &stil);

    Zeitraum *zelle(const std::optional<QString> &von, const std::optional<QString> &bis) const;
};

// A document or project number in the monospaced number style, in the primary colour, on one
// line.
class Nummer : public QLabel, public Nachfuellbar
{
    Q_OBJECT
public:
    explicit Nummer(const QString &text, QWidget *parent = nullptr);

    // A label like any other: only the text differs.
    bool passtZu(const QWidget *) const override { return typeid(*this) == typeid(Nummer); }
    void uebernimm(QWidget *) override {}
};

} // namespace quorvel
