#pragma once

#include "core/async/taskscope.h"
#include "features/material/data/technikrepository.h"
#include "features/material/models/artikelvoll.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {
class AuswahlFeld;
class DatumFeld;
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// The entry of an inspection on the inspections card: kind, unit, number of the inspected item,
// date, result, next date, proof file, page, inspector and note. It keeps what was entered
// across reloads of the article; the card sends it.
class PruefEintrag : public QWidget
{
    Q_OBJECT
public:
    // `pruefer`: the signed-in user's name, filled in once.
    PruefEintrag(const QString &pruefer, QWidget *parent = nullptr);

    // The kinds, units and results of a (re)loaded article.
    void zeige(const ArtikelVoll &voll);
    // What the upload sends: the chosen kind and date, the trimmed texts.
    PruefungsEintrag eintrag() const;
    std::optional<qint64> art() const { return m_art; }
    const std::optional<QString> &datum() const { return m_datum; }
    // After a successful entry: unit, next date, file and the three item texts go; kind, date,
    // result and inspector stay for the next one.
    void leereNachEintrag();

    Knopf *dateiKnopf() const { return m_dateiKnopf; }
    Knopf *eintragenKnopf() const { return m_eintragen; }

private:
    void zeigeDatei();
    void waehleDatei();

    std::optional<qint64> m_art;
    std::optional<qint64> m_geraet;
    std::optional<QString> m_datum;
    QString m_ergebnis = QStringLiteral("bestanden");
    std::optional<QString> m_naechste;
    std::optional<QString> m_datei;

    AuswahlFeld *m_artFeld;
    AuswahlFeld *m_geraetFeld;
    Feld *m_prueflingNr;
    DatumFeld *m_datumFeld;
    AuswahlFeld *m_ergebnisFeld;
    DatumFeld *m_naechsteFeld;
    Knopf *m_dateiKnopf;
    Feld *m_seite;
    Feld *m_pruefer;
    Feld *m_notiz;
    Knopf *m_eintragen;
    TaskScope m_scope{QStringLiteral("Prüfnachweis nicht gewählt")};
};

} // namespace quorvel::material
