#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QHBoxLayout;

namespace quorvel {

class QuerStreifen;

// A small count on a tab; red when something needs attention.
struct Plakette
{
    bool achtung = false;
    QString text = {};
};

// The horizontal tab bar of pages that switch between views in place. The page owns the
// choice: it passes the titles, the active position and what a click does, and sets the new
// active position itself. Tabs are named "reiter-<key>" (or "reiter-<position>" without a key),
// their counts "reiter-zahl-<key>".
// When the tabs do not fit, the bar scrolls sideways, fades out at its right end and shows
// arrows there that bring the hidden tabs into view ("reiter-blaettern-links", "-rechts").
class ReiterLeiste : public QWidget
{
    Q_OBJECT
public:
    ReiterLeiste(QStringList titel, QStringList schluessel, int aktiv, std::function<void(int)> onWahl,
                 QList<std::optional<Plakette>> plaketten = {}, QWidget *parent = nullptr);

    // New tabs, keys and badges; tabs whose key stays are kept.
    void setze(QStringList titel, QStringList schluessel, int aktiv, QList<std::optional<Plakette>> plaketten = {});
    void setzeAktiv(int aktiv);
    void setzePlaketten(QList<std::optional<Plakette>> plaketten);

    int aktiv() const { return m_aktiv; }
    // Whether the tabs overflow the bar (and its right end fades out).
    bool ueberlaeuft() const { return m_ueberlaeuft; }
    QuerStreifen *streifen() const { return m_streifen; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    class Reiter;
    class Zahl;
    class Ausblendung;

    void pruefen();
    void platziereAusblendung();

    QuerStreifen *m_streifen;
    QScrollArea *m_bereich;
    QWidget *m_zeile;
    QHBoxLayout *m_layout;
    Ausblendung *m_ausblendung;
    QList<Reiter *> m_reiter;
    QStringList m_titel;
    QStringList m_schluessel;
    QList<std::optional<Plakette>> m_plaketten;
    std::function<void(int)> m_onWahl;
    int m_aktiv = -1;
    bool m_ueberlaeuft = false;
};

} // namespace quorvel
