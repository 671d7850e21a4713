#pragma once

#include "features/projekte/data/positionenwege.h"

#include <memory>

namespace quorvel {

class NachtragRepository;

// The positions writes of one change order, each handed to the change-order repository with the
// change order's id. The server places a change order's new lines itself and knows no phases,
// options or accessories: an insert ignores the line to insert under, the phase and the option
// flag and brings only the server's message; an accessories insert sends nothing; a save reports
// no conflicts (the server's problems fail it); setting days and factor anew answers with its
// message and three zeros.
class NachtragWege final : public PositionenWege
{
public:
    NachtragWege(std::shared_ptr<NachtragRepository> nachtraege, qint64 nachtragId);

    qint64 nachtragId() const { return m_nachtragId; }

    QCoro::Task<PositionenStand> positionen() override;
    QCoro::Task<EinfuegeErgebnis> einfuegen(std::optional<qint64> nachId, EinfuegeAngaben angaben) override;
    QCoro::Task<SpeicherErgebnis> speichern(QMap<qint64, JsonObjekt> zeilen) override;
    QCoro::Task<qint64> zubehoerEinfuegen(qint64 artikelId, qint64 menge, std::optional<qint64> nachId,
                                          qint64 phaseId, QList<qint64> ids) override;
    QCoro::Task<> positionLoeschen(qint64 positionId) override;
    QCoro::Task<FaktorenErgebnis> faktorenNeu() override;
    QCoro::Task<QByteArray> vorschau(QString art) override;
    QCoro::Task<> positionSchieben(qint64 positionId, QString richtung) override;

private:
    std::shared_ptr<NachtragRepository> m_nachtraege;
    qint64 m_nachtragId;
};

} // namespace quorvel
