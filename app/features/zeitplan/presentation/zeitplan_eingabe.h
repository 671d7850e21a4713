/*
 * Keeps the state of the entry form in two halves, phase and milestone, which share only the
 * project, the container and the reservation. The date setters keep member and field equal.
 * Submitting hands copies of the state to a static coroutine, which comes back to the form only if
 * it still exists.
 */
#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel {

class AuswahlFeld;
class DatumFeld;
class Feld;
class Haken;
class Knopf;
class UhrzeitFeld;

// The entry form of the card "Zeitplan": a new phase and a new milestone, each group with its
// own inputs and busy mark, set back only after its own successful write. It starts on the
// reservation, or on today's local date without one.
class ZeitplanEintragen : public QWidget
{
    Q_OBJECT
public:
    ZeitplanEintragen(qint64 projektId, std::optional<QString> reserveStart, std::optional<QString> reserveEnd,
                      ProviderContainer &container, QWidget *parent = nullptr);

    std::optional<QString> phaseVon() const { return m_phaseVon; }
    std::optional<QString> phaseBis() const { return m_phaseBis; }
    QString phaseArt() const { return m_art; }
    std::optional<QString> meilensteinDatum() const { return m_datum; }
    bool wichtig() const { return m_wichtig; }
    bool phaseBeschaeftigt() const { return m_phaseBeschaeftigt; }
    bool meilensteinBeschaeftigt() const { return m_meilensteinBeschaeftigt; }

    // May change the end as well: an end that would lie before the new start is moved onto it.
    void setzePhaseVon(const std::optional<QString> &von);
    void setzePhaseBis(const std::optional<QString> &bis);

    // Expects its group not to be busy and does not ask itself: the Return handler checks the
    // mark, and the button has no action during a write.
    void phaseEintragen();
    void meilensteinEintragen();

private:
    void phaseZurueck();
    void meilensteinZurueck();
    void setzePhaseBeschaeftigt(bool beschaeftigt);
    void setzeMeilensteinBeschaeftigt(bool beschaeftigt);
    std::optional<QString> anfang() const;

    // Static, so that a write needs no living form; `selbst` is asked again after the wait.
    static QCoro::Task<> schreibePhase(QPointer<ZeitplanEintragen> selbst, ProviderContainer *container,
                                       qint64 projektId, QString name, QString von, QString bis, QString art);
    static QCoro::Task<> schreibeMeilenstein(QPointer<ZeitplanEintragen> selbst, ProviderContainer *container,
                                             qint64 projektId, QString name, QString tag, QString uhrzeit, bool wichtig);

    // Held by reference, so the container has to outlive the form.
    ProviderContainer &m_container;
    qint64 m_projektId;
    // Kept for the form's whole life, as each reset starts from them again.
    std::optional<QString> m_reserveStart;
    std::optional<QString> m_reserveEnd;

    QString m_art = QStringLiteral("eigen");
    std::optional<QString> m_phaseVon;
    std::optional<QString> m_phaseBis;
    bool m_phaseBeschaeftigt = false;
    std::optional<QString> m_datum;
    bool m_wichtig = false;
    bool m_meilensteinBeschaeftigt = false;

    Feld *m_phaseName;
    AuswahlFeld *m_artWahl;
    DatumFeld *m_vonFeld;
    DatumFeld *m_bisFeld;
    Knopf *m_phaseKnopf;
    Feld *m_meilensteinName;
    DatumFeld *m_datumFeld;
    UhrzeitFeld *m_uhrzeit;
    Haken *m_hervorheben;
    Knopf *m_meilensteinKnopf;
};

} // namespace quorvel
