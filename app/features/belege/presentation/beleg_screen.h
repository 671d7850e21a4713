#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"

#include <QSet>
#include <QWidget>

#include <tuple>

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

    // What the action row shows: the send, cancellation and delete buttons; the PDF loading; the
    // deletion running.
    using AktionsDaten = std::tuple<bool, bool, bool, bool, bool>;

private:
    QWidget *belegAnsicht(const Beleg &beleg, QWidget *bisher);
    QWidget *pfadZeile(const std::optional<QString> &projektNummer, qint64 projektId, const QString &nummer);
    AktionsDaten aktionsDaten(const Beleg &beleg) const;
    QWidget *aktionen(const AktionsDaten &daten);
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
    std::optional<Beleg> m_beleg; // the document shown, which the actions read when used
    QSet<QString> m_offeneVermerke; // the dispatch note's lines the user expanded
};

} // namespace quorvel
