#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace quorvel {

class FliessLayout;

// The head of a list page: the title in the large title style at the left, the page's buttons
// at the right. When the width is too small for both in one line, the buttons wrap below the
// title.
class Seitenkopf : public QWidget
{
    Q_OBJECT
public:
    explicit Seitenkopf(const QString &titel, const QList<QWidget *> &knoepfe = {}, QWidget *parent = nullptr);

    void setzeTitel(const QString &titel);
    QString titel() const;
    // Replaces the buttons (those given before are deleted).
    void setzeKnoepfe(const QList<QWidget *> &knoepfe);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ordne();
    int knopfBreite() const;

    QLabel *m_titel;
    QWidget *m_leiste;
    FliessLayout *m_knoepfe;
};

// The head of a list page that fills its area: a Seitenkopf (key "seitenkopf") with the page's
// filled button (when given) at the right, 20 px room at the sides and 16 px above, none below.
QWidget *seitenkopfMitRand(const QString &titel, QWidget *knopf = nullptr);

} // namespace quorvel
