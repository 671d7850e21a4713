#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace quorvel {

class Klickflaeche;

// A row of tabs that scrolls sideways. While the row fits it is as wide as its tabs; when it
// does not, two arrows at its right end ("<schluessel>-links", "<schluessel>-rechts") move it so
// that the next tab hidden on that side stands whole, as desktop tab bars do: every tab is
// reached with the mouse. The wheel moves it too, and a tab that takes the keyboard focus is
// brought into view. An arrow with nothing more on its side is pale and does nothing.
class QuerStreifen : public QWidget
{
    Q_OBJECT
public:
    // `inhalt` holds the tabs side by side (in a layout of its own); the strip takes it over.
    explicit QuerStreifen(QWidget *inhalt, const QString &schluessel, QWidget *parent = nullptr);

    QScrollArea *bereich() const { return m_bereich; }
    QWidget *inhalt() const { return m_inhalt; }
    Klickflaeche *pfeilLinks() const;
    Klickflaeche *pfeilRechts() const;
    // Whether the tabs are wider than the strip (the arrows show).
    bool ueberlaeuft() const { return m_ueberlaeuft; }
    // Scrolls so that `kind` (a tab) stands whole in view.
    void zeigeGanz(QWidget *kind);
    // The same, and again whenever the strip's width changes: the active tab stays in view.
    void halteImBlick(QWidget *kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ueberlaufGeaendert(bool ueberlaeuft);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    class Pfeil;

    void ordne();
    void faerbePfeile();
    void blaettere(bool nachRechts);
    QList<QWidget *> reiter() const;

    QScrollArea *m_bereich;
    QWidget *m_inhalt;
    Pfeil *m_links;
    Pfeil *m_rechts;
    QPointer<QWidget> m_imBlick;
    bool m_ueberlaeuft = false;
};

} // namespace quorvel
