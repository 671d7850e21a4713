#pragma once

#include <QStringList>
#include <QWidget>

namespace quorvel {

class Meldung;

// The error box above a form: one line per error, each starting with "• ", in a message box of
// the error kind, 15 px free below. Without errors it is hidden and takes no room.
class Fehlerkasten : public QWidget
{
    Q_OBJECT
public:
    explicit Fehlerkasten(const QStringList &fehler = {}, QWidget *parent = nullptr);

    void setzeFehler(const QStringList &fehler);
    QStringList fehler() const { return m_fehler; }
    // The text shown.
    QString text() const;

private:
    QStringList m_fehler;
    Meldung *m_meldung;
};

} // namespace quorvel
