/*
 * Hosts the cost page and guards it against being left with unsaved input. The loaded page goes
 * into one body that is reused on each reload, so its rows live on. Rows report through a routine
 * handed down to the cards, and the leave check reads the set that these reports fill.
 */
#include "kosten_screen.h"

#include "kosten_providers.h"
#include "kosten_seite_ansicht.h"

#include "core/ui/asyncview.h"
#include "core/ui/formular_knoepfe.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

// The address serves only as a key and is never followed, so a row may report from its destructor.
// Repeated reports change nothing.
void merkeZeile(QSet<const void *> &satz, const void *zeile, bool ungespeichert)
{
    if (ungespeichert)
        satz.insert(zeile);
    else
        satz.remove(zeile);
}

} // namespace

KostenScreen::KostenScreen(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("kosten-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ansicht = new AsyncView<KostenSeite>(
        [this](const KostenSeite &seite, QWidget *bisher) -> QWidget * {
            // The cast holds because this routine returns no other type of widget; on the first
            // load the pointer is null and a body is made.
            if (auto *da = static_cast<KostenSeiteAnsicht *>(bisher)) {
                da->zeige(seite);
                return da;
            }
            // The set is a member and goes before the child widgets do. Rows destroyed after it
            // then find the weak pointer empty and their report is dropped.
            const std::weak_ptr<QSet<const void *>> satz = m_ungespeichert;
            return new KostenSeiteAnsicht(
                seite,
                [satz](const void *zeile, bool ungespeichert) {
                    if (const auto da = satz.lock())
                        merkeZeile(*da, zeile, ungespeichert);
                },
                m_container);
        },
        QStringLiteral("Die Kostenseite konnte nicht geladen werden."),
        [this] { m_container.invalidate(kostenProvider(m_projektId)); });
    ansicht->beobachte(kostenProvider(m_projektId), m_container);
    layout->addWidget(ansicht);
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });
}

void KostenScreen::_melde(const void *zeile, bool ungespeichert)
{
    merkeZeile(*m_ungespeichert, zeile, ungespeichert);
}

QCoro::Task<bool> KostenScreen::_darfGehen()
{
    // A hidden screen never holds up leaving, even with unsaved rows.
    if (!isVisible() || m_ungespeichert->isEmpty())
        co_return true;
    // Nothing is saved on leaving: confirming drops the input.
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

namespace kosten_screen {

void kostenNeuLadenIn(ProviderContainer &container, qint64 projektId)
{
    container.invalidate(kostenProvider(projektId));
    container.invalidate(projektDetailProvider(projektId));
    container.invalidate(positionenProvider(projektId));
}

} // namespace kosten_screen

} // namespace quorvel::kosten
