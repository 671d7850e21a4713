#pragma once

#include "core/providers/provider.h"
#include "features/material/models/belegung.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace quorvel {
class AuswahlFeld;
class DatumFeld;
class Haken;
class SuchFeld;
} // namespace quorvel

namespace quorvel::material {

namespace verfuegbarkeit {
class Matrix;
}

// The filters of the matrix: first day, number of days, the article search (it waits 350 ms),
// and the two check boxes. Every change replaces the held filter, which loads anew.
class VerfuegbarkeitFilterzeile : public QWidget
{
    Q_OBJECT
public:
    explicit VerfuegbarkeitFilterzeile(ProviderContainer &container, QWidget *parent = nullptr);

    // Shows a filter (the search field keeps what is typed unless the filter's search differs).
    void zeigeFilter(const verfuegbarkeit::BelegungsFilter &filter);

private:
    void aendere(const verfuegbarkeit::BelegungsFilter::Aenderung &aenderung);

    ProviderContainer &m_container;
    DatumFeld *m_ab;
    AuswahlFeld *m_zeitraum;
    SuchFeld *m_suche;
    Haken *m_abziehen;
    Haken *m_engpaesse;
};

// What the page shows below the filters once data are there: the empty hint, or the banner of
// an incomplete list and the matrix.
class VerfuegbarkeitKoerper : public QWidget
{
    Q_OBJECT
public:
    explicit VerfuegbarkeitKoerper(std::function<void(qint64)> oeffne, QWidget *parent = nullptr);

    void zeige(const verfuegbarkeit::Belegung &belegung, const verfuegbarkeit::BelegungsFilter &filter);

    verfuegbarkeit::Matrix *matrix() const { return m_matrix; }
    // "Gezeigt werden …", empty when every article was read.
    QString bannerText() const;
    bool zeigtLeer() const;

private:
    QStackedLayout *m_stapel;
    QLabel *m_leer;
    QWidget *m_mitDaten;
    QWidget *m_banner;
    QLabel *m_bannerText;
    verfuegbarkeit::Matrix *m_matrix;
};

// The area "Verfügbarkeit": which article is booked on which day of a period, and where
// equipment runs short. A filter row, a legend and the matrix of articles by day; a click on an
// article opens its page.
class VerfuegbarkeitInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit VerfuegbarkeitInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    VerfuegbarkeitKoerper *koerper() const { return m_koerper; }
    QString legendenText() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    ProviderContainer &m_container;
    VerfuegbarkeitFilterzeile *m_filterzeile;
    QLabel *m_legende;
    VerfuegbarkeitKoerper *m_koerper;
};

} // namespace quorvel::material
