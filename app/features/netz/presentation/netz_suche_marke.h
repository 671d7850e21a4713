#pragma once

#include "core/providers/provider.h"
#include "features/netz/models/netz_suche.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QHBoxLayout;

namespace quorvel {

// The badge that the positions table places after the shortage of a project line with missing
// own stock: the pill "Im Netz suchen ›", which fills the network search with the article's
// name, the reservation period as far as the partners' light reaches and the missing pieces, and
// goes to the area "Netz"; or "Netz-Suche erst später" when the period begins beyond that reach.
// It shows nothing without the search on the server, without the right "netz.view", on a
// demonstration server or without a period to search.
class NetzSucheMarke : public QWidget
{
    Q_OBJECT
public:
    NetzSucheMarke(qint64 projektId, qint64 positionId, const QString &artikelName, qint64 menge,
                   QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    qint64 projektId() const { return m_projektId; }
    qint64 positionId() const { return m_positionId; }
    const QString &artikelName() const { return m_artikelName; }
    qint64 menge() const { return m_menge; }

    // The pre-fill a click leaves for the search tab.
    NetzSucheVorgabe vorgabe(const NetzSucheZeitraum &zeitraum) const;

private:
    void folgeSuche(bool da);
    void folgeRecht(bool darf);
    void folgeDemo(bool demo);
    void zeige(const std::optional<NetzSucheZeitraum> &zeitraum);
    // Asks the leave check first: the pre-fill is left only for a navigation that happens.
    static QCoro::Task<> oeffneSuche(ProviderContainer *container, NetzSucheVorgabe vorgabe);

    ProviderContainer &m_container;
    qint64 m_projektId;
    qint64 m_positionId;
    QString m_artikelName;
    qint64 m_menge;

    bool m_rechtAn = false;
    bool m_demoAn = false;
    Abo m_recht;
    Abo m_demo;
    Abo m_projekt;
    std::optional<bool> m_istDemo;
    QHBoxLayout *m_zeile;
    QWidget *m_inhalt = nullptr;
};

} // namespace quorvel
