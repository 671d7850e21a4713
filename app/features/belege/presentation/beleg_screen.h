#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"

#include <QWidget>

#include <optional>

namespace quorvel {

template<class T>
class AsyncView;

namespace beleg_screen {
// The project a document page belongs to: the project of the current document target.
std::optional<qint64> herkunft(ProviderContainer &container);
} // namespace beleg_screen

// The page of one document: its kind, number and status, the positions as they stood when it
// was made, its data, and the cards through which the user acts on it. The busy flags and the
// status choice survive the rebuild of each poll.
class BelegScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit BelegScreen(qint64 id, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    QWidget *belegAnsicht(const Beleg &beleg);
    QWidget *aktionen(const Beleg &beleg);
    void neuZeigen();
    void versenden(const Beleg &beleg, bool storno);

    QCoro::Task<> pdf(Beleg beleg, bool speichern);
    QCoro::Task<> loeschen(Beleg beleg);
    QCoro::Task<> aendereLink(Beleg beleg, QString was, QString frage);
    QCoro::Task<> zurueckholen(Beleg beleg);
    QCoro::Task<> uebernehmen(Beleg beleg);
    QCoro::Task<> xml(Beleg beleg);

    qint64 m_id;
    ProviderContainer &m_container;
    TaskScope m_scope;
    AsyncView<Beleg> *m_ansicht;
    bool m_pdf = false;
    bool m_loeschen = false;
    bool m_link = false;
    bool m_xml = false;
    bool m_grundlage = false;
    bool m_status = false;
    QString m_statusWahl;
    QString m_statusVon; // the status the choice was made for
};

} // namespace quorvel
