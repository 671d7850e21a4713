#pragma once

#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/zumietung_karte.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class KleinesFeld;
}

namespace quorvel::kosten {

// One article position of the sub-hire card ("zumiet-<id>"): its name with the badge
// "Zumietung" while pieces are hired, the factor, quantity and purchase costs; the inputs
// "davon zu", "Von wem", "EK je Tag" and "Gesamt"; and while pieces are hired the lessor's offer.
// The inputs write into the card's Eingabe of the position.
class ZumietZeile final : public QWidget
{
    Q_OBJECT
public:
    ZumietZeile(ZumietungKarte &karte, const ZumietPosition &position, ZumietungKarte::Eingabe &eingabe,
                QWidget *parent = nullptr);

    // The page read anew with the same stored sub-hire: the texts follow, the inputs stay.
    void zeige(const KostenSeite &seite, const ZumietPosition &position);

private:
    void zeigeAngebot();

    ZumietungKarte &m_karte;
    ZumietPosition m_position;
    ZumietungKarte::Eingabe &m_eingabe;
    QLabel *m_name;
    QLabel *m_faktor;
    QLabel *m_rechts;
    QList<KleinesFeld *> m_felder;
    KleineAuswahl<qint64> *m_lieferant;
    QVBoxLayout *m_angebot;
    std::optional<bool> m_darf; // the edit flag the row shows
};

} // namespace quorvel::kosten
