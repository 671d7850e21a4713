#pragma once

#include <QList>
#include <QPointer>
#include <QRgb>
#include <QWidget>

namespace quorvel {

// The halo around a focused input: a band of the primary blue at 13 % opacity, 3 px wide,
// just outside the box. A widget cannot paint beyond its own rectangle, and the box usually
// stands flush with its label and neighbours, so the halo is a widget of its own: while it is
// shown it lies in the nearest ancestor of the box with room for it, follows the box's place
// and never takes a click.
class FokusHalo final : public QWidget
{
public:
    // `radius` is the box's corner radius; the halo's outer corners are 3 px rounder.
    explicit FokusHalo(QWidget *ziel, qreal radius);
    ~FokusHalo() override;

    void setzeAktiv(bool aktiv);
    bool aktiv() const { return m_aktiv; }
    // The band's colour (the light halo of the forms unless set).
    void setzeFarbe(QRgb farbe);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    void haengeAn();
    void loese();
    void folge();

    QPointer<QWidget> m_ziel;
    qreal m_radius;
    QRgb m_farbe;
    bool m_aktiv = false;
    QList<QPointer<QWidget>> m_kette; // the box and its ancestors below the halo's parent
};

// Draws `kind` inside a box with corner radius 6 that carries the focus halo while `aktiv`.
class FokusRing : public QWidget
{
    Q_OBJECT
public:
    explicit FokusRing(bool aktiv, QWidget *kind, QWidget *parent = nullptr);

    void setzeAktiv(bool aktiv);
    bool aktiv() const { return m_aktiv; }
    QWidget *kind() const { return m_kind; }

protected:
    bool event(QEvent *e) override;

private:
    QWidget *m_kind;
    QPointer<FokusHalo> m_halo;
    bool m_aktiv = false;
};

// A FokusRing that is active while any control inside `kind` has the keyboard focus. It never
// takes the focus itself.
class FokusRingAuto : public FokusRing
{
    Q_OBJECT
public:
    explicit FokusRingAuto(QWidget *kind, QWidget *parent = nullptr);
};

} // namespace quorvel
