#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/personal/models/anfrage.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

class Karte;
class AnfrageZeile;

// The card "Anfragen" of the demand page (key "AnfragenKarte"): the e-mail requests sent for the
// demand with the freelancers' answers, messages ("anfrage-nachricht-<id>") and offers
// ("anfrage-angebot-<id>"), and, for users with "projects.edit", the decisions of an open request.
// Rows are kept by the request's id across ticks.
class AnfragenKarte : public QWidget
{
    Q_OBJECT
public:
    AnfragenKarte(qint64 projektId, qint64 bedarfId, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());
    ~AnfragenKarte() override;

    // "Angebot <name>" or the server's file name without its last extension, a point and the
    // type of the bytes: "pdf", "jpg", "png", else "bin".
    static QString angebotDateiname(const Anfrage &anfrage, const QByteArray &bytes);

    std::optional<qint64> laufendeEntscheidung() const { return m_laeuft; }

private:
    QWidget *zeige(const AnfragenStand &stand, QWidget *bisher);
    void zeigeZeilen();
    QCoro::Task<> _entscheiden(Anfrage anfrage, QString was);
    QCoro::Task<> _angebot(Anfrage anfrage);

    ProviderContainer &m_container;
    qint64 m_projektId;
    qint64 m_bedarfId;
    bool m_darfBearbeiten = false;
    std::optional<qint64> m_laeuft;
    std::optional<AnfragenStand> m_stand;
    Karte *m_karte;
    class Koerper;
    Koerper *m_koerper = nullptr;
    TaskScope m_scope{QStringLiteral("Anfrage nicht entschieden")};
};

} // namespace quorvel
