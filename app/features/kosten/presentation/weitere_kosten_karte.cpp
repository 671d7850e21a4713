/*
 * Shows the free cost lines of a page as keyed rows and, on an editable page, the form for a new
 * one. The constructor builds the fixed frame and leaves the filling to zeige, which also takes
 * later pages. The page sits in m_seite, shared with the functions that make and update rows, so
 * zeige replaces its content and keeps the object.
 */
#include "weitere_kosten_karte.h"

#include "kosten_zeile.h"
#include "neue_kosten.h"

#include "core/json/jsonwert.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel::kosten {

WeitereKostenKarte::WeitereKostenKarte(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent)
    : Karte({.titel = QStringLiteral("Weitere Kosten")}, parent),
      m_melde(std::move(melde)),
      m_container(container),
      m_seite(std::make_shared<KostenSeite>(seite))
{
    setObjectName(QStringLiteral("karte-weitere-kosten"));
    auto *zeilen = new QWidget;
    auto *liste = new QVBoxLayout(zeilen);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(0);
    inhalt()->addWidget(zeilen);
    const std::shared_ptr<KostenSeite> aktuell = m_seite;
    // The three functions give a line's key, make a row and update a kept row. The last two read
    // *aktuell at the time of the call and so see the latest page, not the one the constructor
    // got.
    m_kinder = std::make_unique<GeschluesselteKinder<KostenZeile, KostenZeileAnsicht>>(
        liste, [](const KostenZeile &z) { return zeilenSchluessel(z); },
        [this, aktuell](const KostenZeile &z) { return new KostenZeileAnsicht(*aktuell, z, m_melde, m_container); },
        [aktuell](KostenZeileAnsicht *zeile, const KostenZeile &z) { zeile->zeige(*aktuell, z); });
    m_leer = absatz(QStringLiteral("Noch keine weiteren Kosten erfasst."), Schrift::klein(), QStringLiteral("weitere-kosten-leer"));
    inhalt()->addWidget(m_leer);
    m_trenner = new Trenner;
    m_trenner->setObjectName(QStringLiteral("weitere-kosten-trenner"));
    inhalt()->addWidget(m_trenner);
    auto *form = new QWidget;
    m_form = new QVBoxLayout(form);
    m_form->setContentsMargins(0, 0, 0, 0);
    inhalt()->addWidget(form);
    zeige(seite);
}

QString WeitereKostenKarte::zeilenSchluessel(const KostenZeile &z)
{
    // Each value as JSON: absent is null and texts are quoted, so no two lines read alike.
    const QList<JsonWert> werte{z.id, z.kind, z.title, JsonWert(z.supplierId), z.quantity, z.days, z.unitCost,
                                JsonWert(z.total), z.hatBeleg};
    QStringList teile;
    for (const JsonWert &w : werte)
        teile.append(QString::fromUtf8(w.alsJson()));
    return teile.join(u'/');
}

void WeitereKostenKarte::zeige(const KostenSeite &seite)
{
    *m_seite = seite;
    // The page has to be stored before this call, because the row functions read it.
    m_kinder->setze(seite.frei);
    const QList<KostenZeileAnsicht *> zeilen = m_kinder->kinder();
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen[i]->setzeTrennlinie(i > 0);
    m_leer->setVisible(seite.frei.isEmpty());
    m_trenner->setVisible(seite.darfBearbeiten);
    // An existing form is kept over a reload, so typed input stays; it goes when the right to edit
    // is lost.
    if (seite.darfBearbeiten && !m_neu) {
        m_neu = new NeueKosten(seite, m_melde, m_container);
        m_form->addWidget(m_neu);
    } else if (!seite.darfBearbeiten && m_neu) {
        // The deletion waits for the event loop, and m_neu is cleared at once so that the call
        // below skips the outgoing form.
        m_neu->deleteLater();
        m_neu = nullptr;
    }
    if (m_neu)
        m_neu->zeige(seite);
}

} // namespace quorvel::kosten
