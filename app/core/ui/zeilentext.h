#pragma once

#include "schrift.h"

#include <QWidget>

#include <optional>
#include <utility>

namespace quorvel {

// A text on one line that is cut with an ellipsis when it does not fit (a page title, a name in
// a narrow column); while it is cut, its tooltip holds the whole text. Plain text; it takes the
// width its layout gives it.
class ZeilenText : public QWidget
{
    Q_OBJECT
public:
    explicit ZeilenText(const TextStil &stil, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // A number or an amount: right-aligned and never cut, so that a table measures it whole.
    void setzeGanzRechts();
    // The text as drawn at the present width.
    QString sichtbar() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void setzeTipp();
    void vergissMasse();

    QString m_text;
    QColor m_farbe;
    bool m_ganzRechts = false;
    // Measured once per text and font, cut once per width: a table measures and paints its rows'
    // texts again and again.
    mutable std::optional<qreal> m_breiteF;
    mutable std::optional<int> m_breite;
    mutable std::pair<int, QString> m_sichtbarBei{-1, {}};
};

// A text wrapped on at most `zeilen` lines, the last one cut with an ellipsis when the text
// goes on (a name in a list row). Plain text; its height follows the width it is given.
class GekuerzterText : public QWidget
{
    Q_OBJECT
public:
    GekuerzterText(const TextStil &stil, int zeilen, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The lines as drawn at the present width.
    QStringList sichtbar() const { return zeilenFuer(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QStringList zeilenFuer(int breite) const;

    QString m_text;
    QColor m_farbe;
    int m_zeilen;
};

} // namespace quorvel
