#pragma once

#include "core/async/taskscope.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/personal/models/bedarf.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

class AuswahlFeld;
class Beschreibungsliste;
class DatumFeld;
class Feld;
class Knopf;
class TextKnopf;
struct Gewerk;

// "Der Bedarf" (key "BedarfKarte"): the demand's title, trade, period and note, saved with only
// what changed, and its deletion; without "projects.edit" only the trade and the period. A
// demand bound to the schedule has its period from there and shows it read-only. Title, note
// and trade stay as the user holds them when a newer demand comes; the dates and the days follow
// it while the user has left them alone.
class BedarfKarte final : public QWidget
{
    Q_OBJECT
public:
    BedarfKarte(qint64 projektId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~BedarfKarte() override;

    void zeige(const Bedarf &bedarf);

    // The changed fields in their order: "title", "trade_id", "notes", then the period as a whole
    // ("date_from", "date_to", "days") unless the demand is bound.
    JsonObjekt _geaenderteFelder(const QString &titel, std::optional<double> tage) const;
    // "3", "2,5"; "" without days.
    static QString _tageText(std::optional<double> tage);
    // The bound entries' names, or the demand's dates; "" when there are neither.
    static QString zeitraumText(const Bedarf &bedarf, const std::optional<Zeitplan> &plan);

    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    QWidget *baueBearbeiten();
    void zeigeGewerke();
    void zeigeZeitraum();
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _speichern();
    QCoro::Task<> _loeschen();

    ProviderContainer &m_container;
    qint64 m_projektId;
    std::optional<Bedarf> m_bedarf;
    std::optional<Zeitplan> m_plan;
    bool m_darfBearbeiten = false;
    bool m_beschaeftigt = false;
    std::optional<qint64> m_gewerk;
    std::optional<QString> m_von;
    std::optional<QString> m_bis;
    QString m_tageUrsprung;

    Beschreibungsliste *m_lesend;
    QWidget *m_bearbeiten;
    Feld *m_titel;
    QWidget *m_gewerkLaedt;
    QWidget *m_gewerkFehler;
    QLabel *m_gewerkFehlerText;
    AuswahlFeld *m_gewerkAuswahl;
    QWidget *m_abgeleitet;
    QLabel *m_abgeleitetNamen;
    QLabel *m_abgeleitetTage;
    QWidget *m_daten;
    DatumFeld *m_vonFeld;
    DatumFeld *m_bisFeld;
    Feld *m_tage;
    Feld *m_notiz;
    Knopf *m_speichern;
    Knopf *m_loeschen;
    TaskScope m_scope{QStringLiteral("Bedarf nicht gespeichert")};
};

} // namespace quorvel
