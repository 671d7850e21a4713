#pragma once

#include "artikel_karten.h"

#include "core/ui/klickflaeche.h"

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quorvel {
class DatumFeld;
}

namespace quorvel::material {

// A free count on a pill: red at 0 and below, amber up to `knapp`, green above.
class FreiPlakette : public QWidget
{
    Q_OBJECT
public:
    FreiPlakette(qint64 frei, qint64 knapp, QWidget *parent = nullptr);

    qint64 frei() const { return m_frei; }
    QColor fuellung() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qint64 m_frei;
    qint64 m_knapp;
};

// The line under the stock figures when units of this article are built into kits: how many,
// and a link to each kit.
class VerbautHinweis : public QWidget
{
    Q_OBJECT
public:
    VerbautHinweis(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);
};

// One project that books the article in the period; a click opens the project in a tab. A
// booking without a project (id 0) is shown but opens nothing.
class BelegtZeile : public Klickflaeche
{
    Q_OBJECT
public:
    BelegtZeile(const Belegung &belegung, ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The card "Verfügbarkeit": the period asked for, the stock or supplier figures with their
// notices, and the projects that book the article in the period.
class VerfuegbarkeitKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    // `onZeitraum` gets the new first and last day at once.
    using Zeitraum = std::function<void(std::optional<QString>, std::optional<QString>)>;

    VerfuegbarkeitKarte(const ArtikelVoll &voll, Zeitraum onZeitraum, ProviderContainer &container,
                        QWidget *parent = nullptr);

protected:
    void zeige() override;

private:
    void vonGewaehlt(const std::optional<QString> &tag);
    void bisGewaehlt(const std::optional<QString> &tag);
    QWidget *bestandKoerper(const Verfuegbarkeit &v);
    QWidget *lieferantKoerper(const Verfuegbarkeit &v);

    Zeitraum m_onZeitraum;
    DatumFeld *m_von;
    DatumFeld *m_bis;
    QVBoxLayout *m_koerper;
};

} // namespace quorvel::material
