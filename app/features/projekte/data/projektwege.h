#pragma once

#include "positionenwege.h"

#include <functional>
#include <memory>

namespace quorvel {

class ProjektRepository;

// The positions writes of one project: each goes to the project route of the same name, the
// preview to the documents' preview of the project.
class ProjektWege final : public PositionenWege
{
public:
    // Loads the documents' preview of a kind for the project; it holds what it goes through.
    using VorschauLader = std::function<QCoro::Task<QByteArray>(QString art)>;

    ProjektWege(std::shared_ptr<ProjektRepository> projekte, VorschauLader vorschau, qint64 projektId);

    qint64 projektId() const { return m_projektId; }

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
    std::shared_ptr<ProjektRepository> m_projekte;
    VorschauLader m_vorschau;
    qint64 m_projektId;
};

} // namespace quorvel
