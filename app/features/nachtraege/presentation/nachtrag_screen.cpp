/*
 * Puts the page of one change order together: breadcrumbs on top and below them an AsyncView fed
 * by nachtragDetailProvider. The first loaded value creates a NachtragInhalt, later ones go into
 * the same widget through zeige, so the positions editor is not rebuilt by the polling.
 * NachtragInhalt keeps one header, one editor and one right column; ordne moves them between a
 * two-column and a one-column frame as the width changes, and zeigeKarten rebuilds the cards when
 * the data changed.
 */
#include "nachtrag_screen.h"

#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"
#include "features/nachtraege/presentation/nachberechnen_inhalt.h"
#include "features/nachtraege/presentation/nachtrag_karten.h"
#include "features/nachtraege/presentation/nachtrag_kopf.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// "Projekte › <number> › Nachberechnen › <name>": the number as the project's open tab shows
// it ("Projekt" without one), the name once the change order is loaded ("Nachtrag" before).
class Brotkrumen final : public QWidget
{
public:
    Brotkrumen(qint64 projektId, ProviderContainer &container) : m_projektId(projektId)
    {
        setObjectName(QStringLiteral("nachtrag-krumen"));
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(24, 14, 24, 0);
        spalte->setSpacing(10);
        auto *zeile = new QWidget;
        auto *fluss = new FliessLayout(0, 2, zeile);
        // The click handlers run long after the constructor and copy this pointer; the container
        // must therefore outlive the breadcrumbs.
        ProviderContainer *c = &container;
        const auto krume = [&](const QString &text, std::function<void()> aktion, const char *schluessel) {
            auto *v = new Verweis(text, std::move(aktion), KnopfEnde::ohne, 12.5);
            Schrift::klein().wendeAn(v);
            v->setObjectName(QString::fromLatin1(schluessel));
            fluss->addWidget(v);
            fluss->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
            return v;
        };
        krume(QStringLiteral("Projekte"), [c] { c->read(navigationProvider.notifier()).geheZu(Bereich::projekte); },
              "krume-projekte");
        m_projekt = krume(QStringLiteral("Projekt"), [c, projektId] { c->read(navigationProvider.notifier()).zeigeProjekt(projektId); },
                          "krume-projekt");
        krume(QStringLiteral("Nachberechnen"),
              [c, projektId] { c->read(navigationProvider.notifier()).zeigeProjekt(projektId, Reiter::nachberechnen); },
              "krume-nachberechnen");
        m_name = textLabel(QStringLiteral("Nachtrag"), Schrift::klein());
        m_name->setObjectName(QStringLiteral("krume-nachtrag"));
        fluss->addWidget(m_name);
        spalte->addWidget(zeile);
        spalte->addWidget(new Trenner(1));
        beobachte(this, navigationProvider, [this](const NavigationsStand &stand) {
            // Starts from the plain word each time, so the number gives way to "Projekt" again
            // once the project is no longer among the open ones.
            QString nummer = QStringLiteral("Projekt");
            for (const OffenesProjekt &o : stand.offene) {
                if (o.projektId == m_projektId)
                    nummer = o.nummer;
            }
            m_projekt->setzeText(nummer);
        }, container);
    }

    void setzeName(const QString &name) { m_name->setText(name); }

private:
    qint64 m_projektId;
    Verweis *m_projekt;
    QLabel *m_name;
};

} // namespace

NachtragInhalt::NachtragInhalt(qint64 projektId, const NachtragDetail &detail, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_d(detail), m_container(container)
{
    setObjectName(QStringLiteral("nachtrag-inhalt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The header, the editor and the right column are made without a parent; ordne gives them
    // their place, so it must run after all three exist.
    m_kopf = new NachtragKopf(projektId, detail, nullptr, container);
    m_editor = new PositionenInhalt(projektId, detail.id, nullptr, container);
    m_editor->setObjectName(QStringLiteral("nachtrag-positionen-%1").arg(detail.id));
    m_rechts = new QWidget;
    m_rechts->setObjectName(QStringLiteral("nachtrag-rechts"));
    auto *rechts = new QVBoxLayout(m_rechts);
    rechts->setContentsMargins(0, 0, 0, 0);
    rechts->setSpacing(0);
    m_karten = new QVBoxLayout;
    m_karten->setContentsMargins(0, 0, 0, 0);
    m_karten->setSpacing(0);
    rechts->addLayout(m_karten);
    rechts->addStretch(1);
    zeigeKarten();
    ordne();
}

void NachtragInhalt::zeige(const NachtragDetail &detail)
{
    m_d = detail;
    // The editor is not handed the new detail; it was given only the ids when it was made.
    m_kopf->zeige(detail);
    zeigeKarten();
}

void NachtragInhalt::zeigeKarten()
{
    // The raw JSON serves as a fingerprint: a poll with the same content leaves the cards and
    // their links in place. The test for an empty list lets the first run build in any case.
    QByteArray abdruck = JsonWert(m_d.roh).alsJson();
    if (!m_kartenWidgets.isEmpty() && abdruck == m_abdruck)
        return;
    m_abdruck = std::move(abdruck);
    // The totals with the change orders watch the project themselves and are made once.
    QWidget *mit = m_kartenWidgets.isEmpty() ? new MitNachtraegen(m_projektId, true, nullptr, m_container)
                                             : m_kartenWidgets.at(1);
    // Index 1 is the widget that is kept. It must stay second in the list set below, or the next
    // run would delete it and reuse another card in its place.
    for (int i = 0; i < m_kartenWidgets.size(); ++i) {
        if (i != 1)
            delete m_kartenWidgets.at(i);
    }
    ProviderContainer *c = &m_container;
    const qint64 projektId = m_projektId;
    const auto zeigeBeleg = [c, projektId](qint64 id) { c->read(navigationProvider.notifier()).zeigeBeleg(id, projektId); };
    m_kartenWidgets = QList<QWidget *>{nachtrag_karten::summenKarte(m_d), mit, nachtrag_karten::dokumenteKarte(m_d, zeigeBeleg),
                                       nachtrag_karten::eckdatenKarte(m_d)};
    // Adding the kept widget again moves it, since Qt first takes it out of its old place in the
    // layout. That way the order on screen follows the list.
    for (QWidget *w : std::as_const(m_kartenWidgets))
        m_karten->addWidget(w);
}

void NachtragInhalt::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ordne();
}

void NachtragInhalt::ordne()
{
    // A width of exactly zweiSpaltenAb already gives two columns. Resizing on the same side of it
    // ends at the next check and does not rebuild the frame.
    const bool breit = width() >= zweiSpaltenAb;
    if (m_breit == breit)
        return;
    m_breit = breit;
    // In the two-column frame the scroll area owns m_rechts and has to hand it back before the
    // frame goes.
    if (m_rahmen) {
        if (auto *rolle = m_rahmen->findChild<QScrollArea *>(QStringLiteral("nachtrag-rechts-rolle")))
            rolle->takeWidget();
    }
    // Deleting the old frame deletes its children, so the three lasting widgets must leave it
    // first; otherwise m_kopf, m_editor and m_rechts would point to deleted objects.
    for (QWidget *w : {static_cast<QWidget *>(m_kopf), static_cast<QWidget *>(m_editor), m_rechts})
        w->setParent(nullptr);
    delete std::exchange(m_rahmen, new QWidget(this));
    layout()->addWidget(m_rahmen);
    if (breit) {
        auto *reihe = new QHBoxLayout(m_rahmen);
        reihe->setContentsMargins(24, 12, 24, 0);
        reihe->setSpacing(18);
        auto *links = new QVBoxLayout;
        links->setSpacing(12);
        links->addWidget(m_kopf);
        // Lifts the fixed height that the one-column layout set; without this the editor would
        // stay at editorHoehe and not fill the column.
        m_editor->setMinimumHeight(0);
        m_editor->setMaximumHeight(QWIDGETSIZE_MAX);
        links->addWidget(m_editor, 1);
        reihe->addLayout(links, 1);
        auto *rolle = new RollSeite(m_rechts);
        rolle->setObjectName(QStringLiteral("nachtrag-rechts-rolle"));
        rolle->setFixedWidth(rechtsBreite);
        reihe->addWidget(rolle);
    } else {
        auto *innen = new QWidget;
        auto *spalte = new QVBoxLayout(innen);
        spalte->setContentsMargins(24, 12, 24, 24);
        spalte->setSpacing(12);
        spalte->addWidget(m_kopf);
        // The whole column scrolls, so there is no window height for the editor to fill and it
        // gets one of its own.
        m_editor->setFixedHeight(editorHoehe);
        spalte->addWidget(m_editor);
        spalte->addWidget(m_rechts);
        spalte->addStretch(1);
        auto *l = new QVBoxLayout(m_rahmen);
        l->setContentsMargins(0, 0, 0, 0);
        auto *rolle = new RollSeite(innen);
        rolle->setObjectName(QStringLiteral("nachtrag-spalte-rolle"));
        l->addWidget(rolle);
    }
    // setParent(nullptr) hid these widgets, so they must be shown again in the new frame.
    for (QWidget *w : {static_cast<QWidget *>(m_kopf), static_cast<QWidget *>(m_editor), m_rechts})
        w->show();
    m_rahmen->show();
}

NachtragScreen::NachtragScreen(qint64 projektId, qint64 nachtragId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_nachtragId(nachtragId), m_container(container)
{
    setObjectName(QStringLiteral("nachtrag-seite"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The breadcrumbs stand outside the AsyncView, so the way back stays while the change order
    // loads or fails to load.
    auto *krumen = new Brotkrumen(projektId, container);
    spalte->addWidget(krumen);
    auto *ansicht = new AsyncView<NachtragDetail>(
        [this](const NachtragDetail &d, QWidget *bisher) -> QWidget * {
            // The cast gives null when there is no earlier widget or it is of another kind, and
            // only then is new content built.
            if (auto *inhalt = qobject_cast<NachtragInhalt *>(bisher)) {
                inhalt->zeige(d);
                return inhalt;
            }
            return new NachtragInhalt(m_projektId, d, nullptr, m_container);
        },
        QStringLiteral("Der Nachtrag konnte nicht geladen werden."),
        [this] { m_container.invalidate(nachtragDetailProvider(m_nachtragId)); });
    spalte->addWidget(ansicht, 1);
    beobachte(ansicht, nachtragDetailProvider(nachtragId), [ansicht, krumen](const AsyncValue<NachtragDetail> &wert) {
        krumen->setzeName(wert.hasValue() ? wert.value().name : QStringLiteral("Nachtrag"));
        ansicht->nimmWert(wert);
    }, container);
}

} // namespace quorvel
