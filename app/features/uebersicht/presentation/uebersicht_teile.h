#pragma once

#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class KartenTabelle;
class Verweis;
struct Uebersicht;

namespace uebersicht {

struct UebersichtProjekt;

// The colours that carry meaning on the dashboard: its own green and amber (not the theme's
// status colours), and the theme's red, muted grey and primary blue.
inline constexpr QRgb gruen = 0xFF2E9E5B;
inline constexpr QRgb bernstein = 0xFFD99A00;
inline constexpr QRgb rot = farbe::fehler;
inline constexpr QRgb gedaempft = farbe::textSekundaer;
inline constexpr QRgb primaer = farbe::primaer;

// The body text, semi-bold: names and titles in the dashboard's entries.
TextStil halbfett();

// A cell's widget at the right end of its column.
QWidget *rechtsbuendig(QWidget *kind);

// The key of a table row that is kept while it reads the same and built anew when anything in
// it changed: `vorn` (what tells the rows apart) and a hash of what the row shows.
QString zeilenSchluessel(const QString &vorn, const QStringList &teile);

// The bordered box of the dashboard's tables (radius 8, 14 px left and right, 4 above and
// below): the table, or in its place a short text when there are no rows.
class TabellenKasten : public QWidget
{
    Q_OBJECT
public:
    TabellenKasten(const QList<Spalte> &spalten, const QString &leerText, const QString &schluessel,
                   QWidget *parent = nullptr);

    // Shows the text instead of the table.
    void zeigeLeer(bool leer);
    KartenTabelle *tabelle() const { return m_tabelle; }
    QLabel *leerText() const { return m_leer; }

private:
    QLabel *m_leer;
    KartenTabelle *m_tabelle;
};

// The section heading of the dashboard's lists: the title in the medium title style filling
// the width and a link at the right; 10 px above, 8 below.
class Abschnitt : public QWidget
{
    Q_OBJECT
public:
    Abschnitt(const QString &titel, const QString &link, std::function<void()> onLink, QWidget *parent = nullptr);

    Verweis *link() const { return m_link; }

private:
    Verweis *m_link;
};

// The greeting header: the server's date in words, the greeting with the first name, the
// status line. All three are server texts, shown as plain text.
class Kopf : public QWidget
{
    Q_OBJECT
public:
    explicit Kopf(QWidget *parent = nullptr);

    void zeige(const Uebersicht &uebersicht);

    QString datumText() const;
    QString grussText() const;
    QString lageText() const;

private:
    QLabel *m_datum;
    QLabel *m_gruss;
    QLabel *m_lage;
};

// "Dienstag, 15. Dezember" of an ISO date (a time after it is ignored); "" when unreadable.
QString heuteText(const QString &heute);

// A badge. Neutral: the text at 12 px on the highest surface colour, not coloured by status.
// With an accent (the entries of the tiles): the text at 11.5 px in the accent on the accent at
// 12 %.
class Marke : public QWidget
{
    Q_OBJECT
public:
    explicit Marke(const QString &text, std::optional<QColor> akzent = std::nullopt, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    std::optional<QColor> akzent() const { return m_akzent; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    std::optional<QColor> m_akzent;
};

// A thin bar with rounded ends: the track in the border colour, filled from the left to a share
// in percent (clamped to 0..100).
class Balken : public QWidget
{
    Q_OBJECT
public:
    explicit Balken(int hoehe, QWidget *parent = nullptr);

    void setze(qint64 prozent, const QColor &farbe);
    qint64 prozent() const { return m_prozent; }
    QColor farbe() const { return m_farbe; }
    // The filled share, 0..1.
    double anteil() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qint64 m_prozent = 0;
    QColor m_farbe;
};

// The preparation progress of a project: a bar, the percentage with the first two open items
// below it, and all open items in the tooltip.
class Stand : public QWidget
{
    Q_OBJECT
public:
    explicit Stand(const UebersichtProjekt &projekt, QWidget *parent = nullptr);

    qint64 prozent() const { return m_prozent; }
    QColor farbe() const;
    QString text() const;
    // The tooltip as the user reads it.
    QString hinweis() const { return m_hinweis; }
    Balken *balken() const { return m_balken; }

private:
    qint64 m_prozent;
    Balken *m_balken;
    QLabel *m_text;
    QString m_hinweis;
};

} // namespace uebersicht
} // namespace quorvel
