#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// The small pieces that the administration's lists share (customers, users, letterheads,
// templates).
namespace quorvel::verwaltung_teile {

// The administration's badge: a short grey text at 11.5 px on a rounded ground of the given colour,
// or of the theme's highest surface container without one. It is as wide as its text and has no
// border; separate from the badges of the catalogue and the cost pages.
class Marke : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    explicit Marke(const QString &text, std::optional<QColor> farbe = std::nullopt, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    QColor grund() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    std::optional<QColor> m_farbe;
};

} // namespace quorvel::verwaltung_teile
