#pragma once

#include <QWidget>

namespace quorvel {

// A small tag for a short text in a row (a freelancer's trade with its rate): 12 px type on the
// strongest surface colour, corners rounded by 8 px, 7 px free at the sides and 1 px above and
// below; on one line.
class Etikett : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    // `groesse`: the type size in px (11.5 for the tags of a relation).
    explicit Etikett(const QString &text, qreal groesse = 12, QWidget *parent = nullptr);

    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};

} // namespace quorvel
