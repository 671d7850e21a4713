#pragma once

#include <QWidget>

namespace quorvel {

class KlappKopf;

// A row that opens and closes its body with a click on its title, or Enter and Space while the
// title has the focus; closed at first. The chevron before the title points right while the
// row is closed and down while it is open. No dividers.
class Klappzeile : public QWidget
{
    Q_OBJECT
public:
    Klappzeile(const QString &titel, QWidget *koerper, QWidget *parent = nullptr);

    bool offen() const;
    void setzeOffen(bool offen);
    QWidget *kopf() const;
    QWidget *koerper() const { return m_koerper; }

private:
    KlappKopf *m_kopf;
    QWidget *m_koerper;
};

} // namespace quorvel
