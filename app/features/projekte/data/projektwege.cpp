/*
 * Binds the positions interface to one project: each method adds the stored project id and
 * forwards to the repository, while the preview goes to the loader given at construction. The
 * members are set once in the constructor and not changed afterwards. Results and exceptions pass
 * through as they come.
 */
#include "projektwege.h"

#include "features/projekte/data/projektrepository.h"

#include <stdexcept>

namespace quorvel {

// Each write holds the repository it goes through until it is answered, so that a rebuilt
// client (and with it new repositories) never pulls one away under a running request.

ProjektWege::ProjektWege(std::shared_ptr<ProjektRepository> projekte, VorschauLader vorschau, qint64 projektId)
    : m_projekte(std::move(projekte)), m_vorschau(std::move(vorschau)), m_projektId(projektId)
{
}

QCoro::Task<PositionenStand> ProjektWege::positionen()
{
    // The copy lives in the coroutine frame. m_projektId is read before the call suspends and only
    // locals are used after it, so the request does not touch this object once it is under way.
    // The other methods follow the same pattern.
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    PositionenStand stand = co_await projekte->positionen(m_projektId);
    co_return stand;
}

QCoro::Task<EinfuegeErgebnis> ProjektWege::einfuegen(std::optional<qint64> nachId, EinfuegeAngaben angaben)
{
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    // angaben is not needed here again, so it is moved into the repository's own by-value
    // parameter.
    EinfuegeErgebnis ergebnis = co_await projekte->einfuegen(m_projektId, nachId, std::move(angaben));
    co_return ergebnis;
}

QCoro::Task<SpeicherErgebnis> ProjektWege::speichern(QMap<qint64, JsonObjekt> zeilen)
{
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    SpeicherErgebnis ergebnis = co_await projekte->speichern(m_projektId, std::move(zeilen));
    co_return ergebnis;
}

QCoro::Task<qint64> ProjektWege::zubehoerEinfuegen(qint64 artikelId, qint64 menge, std::optional<qint64> nachId,
                                                   qint64 phaseId, QList<qint64> ids)
{
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    const qint64 eingefuegt
        = co_await projekte->zubehoerEinfuegen(m_projektId, artikelId, menge, nachId, phaseId, std::move(ids));
    co_return eingefuegt;
}

QCoro::Task<> ProjektWege::positionLoeschen(qint64 positionId)
{
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    co_await projekte->positionLoeschen(m_projektId, positionId);
}

QCoro::Task<FaktorenErgebnis> ProjektWege::faktorenNeu()
{
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    FaktorenErgebnis ergebnis = co_await projekte->faktorenNeu(m_projektId);
    co_return ergebnis;
}

QCoro::Task<QByteArray> ProjektWege::vorschau(QString art)
{
    // Copied for the same reason as the repository: if the loader is a coroutine lambda, its
    // captures live in the function object and not in the coroutine frame, so that object has to
    // last until the PDF is there.
    const VorschauLader laden = m_vorschau;
    // Calling an empty std::function would throw bad_function_call; this check names the cause
    // instead.
    if (!laden)
        throw std::logic_error("Keine Vorschau: die Dokumente sind nicht eingebunden");
    QByteArray pdf = co_await laden(std::move(art));
    co_return pdf;
}

QCoro::Task<> ProjektWege::positionSchieben(qint64 positionId, QString richtung)
{
    const std::shared_ptr<ProjektRepository> projekte = m_projekte;
    co_await projekte->positionSchieben(m_projektId, positionId, std::move(richtung));
}

} // namespace quorvel
