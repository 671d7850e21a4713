/*
 * Forwards the positions calls of one change order to the shared repository and adds the stored id
 * to each request. Methods that await first copy the shared pointer into their coroutine frame, so
 * the repository lives until the answer arrives, even when this object is destroyed meanwhile. The
 * id is read while the repository call is made, before the first suspension, so no member is
 * touched after it.
 */
#include "nachtrag_wege.h"

#include "nachtrag_repository.h"

namespace quorvel {

NachtragWege::NachtragWege(std::shared_ptr<NachtragRepository> nachtraege, qint64 nachtragId)
    : m_nachtraege(std::move(nachtraege)), m_nachtragId(nachtragId)
{
}

QCoro::Task<PositionenStand> NachtragWege::positionen()
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    PositionenStand stand = co_await nachtraege->positionen(m_nachtragId);
    co_return stand;
}

QCoro::Task<EinfuegeErgebnis> NachtragWege::einfuegen(std::optional<qint64>, EinfuegeAngaben angaben)
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    EinfuegeErgebnis ergebnis;
    // Only the message is filled in; the other fields of the result keep their defaults. Moving
    // angaben is fine because the coroutine owns its copy and does not use it again.
    ergebnis.gesetzteMeldung = co_await nachtraege->einfuegen(m_nachtragId, std::move(angaben));
    co_return ergebnis;
}

QCoro::Task<SpeicherErgebnis> NachtragWege::speichern(QMap<qint64, JsonObjekt> zeilen)
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    SpeicherErgebnis ergebnis;
    ergebnis.gespeichert = co_await nachtraege->speichern(m_nachtragId, std::move(zeilen));
    co_return ergebnis;
}

QCoro::Task<qint64> NachtragWege::zubehoerEinfuegen(qint64, qint64, std::optional<qint64>, qint64, QList<qint64>)
{
    // Being a coroutine, it still hands the caller a task, one that is already finished with 0.
    co_return 0;
}

QCoro::Task<> NachtragWege::positionLoeschen(qint64 positionId)
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    co_await nachtraege->positionLoeschen(m_nachtragId, positionId);
}

QCoro::Task<FaktorenErgebnis> NachtragWege::faktorenNeu()
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    FaktorenErgebnis ergebnis;
    ergebnis.meldung = co_await nachtraege->faktorenNeu(m_nachtragId);
    co_return ergebnis;
}

QCoro::Task<QByteArray> NachtragWege::vorschau(QString art)
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    QByteArray pdf = co_await nachtraege->vorschau(m_nachtragId, std::move(art));
    co_return pdf;
}

QCoro::Task<> NachtragWege::positionSchieben(qint64 positionId, QString richtung)
{
    const std::shared_ptr<NachtragRepository> nachtraege = m_nachtraege;
    co_await nachtraege->positionSchieben(m_nachtragId, positionId, std::move(richtung));
}

} // namespace quorvel
