#pragma once

#include <QList>
#include <QWidget>


namespace quorvel {

struct BeschreibungsEintrag
{
    QString was;    // the label
    QWidget *wert;  // the value
};

// Label/value rows: the labels in a column 124 px wide (13 px text unless set), the values
// beside them. A value that cannot stand beside its label without breaking a word or cutting
// its text (a long company name, an e-mail address in a narrow column) stands under it at the
// full width instead.
class Beschreibungsliste : public QWidget
{
    Q_OBJECT
public:
    explicit Beschreibungsliste(QList<BeschreibungsEintrag> eintraege = {}, QWidget *parent = nullptr);

    // Replaces the rows. Value widgets that appear again are kept; the others are deleted.
    void setzeEintraege(QList<BeschreibungsEintrag> eintraege);
    // The width and text size of the label column; the rows are laid out anew.
    void setzeBeschriftung(int breite, qreal schriftgroesse);

    // A value that is just text (plain, wrapping, selectable).
    static QWidget *text(const QString &wert);

private:
    class Layout;

    Layout *m_raster;
    QList<BeschreibungsEintrag> m_eintraege;
    int m_breite = 124;
    qreal m_schriftgroesse = 13;
};

} // namespace quorvel
