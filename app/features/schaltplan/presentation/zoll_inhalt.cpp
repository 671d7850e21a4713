/*
 * Shows a fixed notice and below it an exchangeable part with the button that leads to the
 * browser. Pressing the customs button starts the hand-over with _fehlerBehandeln as its error
 * handler. When that sees "unbekanntes_ziel", it sets m_aelterServer and calls baue again, which
 * replaces the button with a warning and a way to the project. The flag is never set back, so the
 * switch happens at most once per widget.
 */
#include "zoll_inhalt.h"

#include "portal_oeffnen.h"

#include "core/api/apiexception.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int zollRandSeite = 20;
constexpr int zollRandOben = 16;
constexpr int zollRandUnten = 28;
constexpr int zollLuecke = 14;

} // namespace

ZollInhalt::ZollInhalt(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("zoll-inhalt"));
    auto *inhalt = new QWidget;
    m_spalte = new QVBoxLayout(inhalt);
    m_spalte->setContentsMargins(zollRandSeite, zollRandOben, zollRandSeite, zollRandUnten);
    m_spalte->setSpacing(0);
    auto *hinweis = new Meldung(QStringLiteral("Zoll bearbeitet ihr im Browser."), MarkenArt::info);
    hinweis->setObjectName(QStringLiteral("zoll-hinweis"));
    m_spalte->addWidget(hinweis);
    // Notice, gap and stretch take the indices 0, 1 and 2. baue inserts its part at index 2, which
    // pushes the stretch to 3, so another item added up here means adjusting that index.
    m_spalte->addSpacing(zollLuecke);
    m_spalte->addStretch(1);

    auto *rolle = new RollSeite(inhalt);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rolle);
    baue();
}

void ZollInhalt::baue()
{
    // On the rebuild the old part leaves the layout first, so that index 2 is free for the new
    // one. Deletion is deferred because the hand-over that led here began at a button inside it;
    // hiding makes it vanish at once.
    if (m_knopfTeil) {
        m_spalte->removeWidget(m_knopfTeil);
        m_knopfTeil->hide();
        m_knopfTeil->deleteLater();
    }
    // The answer to a hand-over can arrive after the tab was closed. The guarded pointer is null
    // by then, which the error handler checks before using it.
    const QPointer<ZollInhalt> selbst(this);
    const qint64 id = m_projektId;
    ProviderContainer *c = &m_container;
    if (!m_aelterServer) {
        auto *zoll = new Knopf({.text = QStringLiteral("Zoll im Browser öffnen ›"),
                                .onPressed =
                                    [selbst, id, c] {
                                        portal_oeffnen::portalOeffnen(
                                            selbst, QStringLiteral("zoll"), id,
                                            [selbst](const ApiException &e) {
                                                // With the tab gone there is nothing to rebuild, but
                                                // "unbekanntes_ziel" still counts as dealt with.
                                                // Other errors give false, just as they do while the
                                                // tab stands.
                                                return selbst ? selbst->_fehlerBehandeln(e)
                                                              : e.error() == u"unbekanntes_ziel";
                                            },
                                            *c);
                                    },
                                .art = KnopfArt::primaer});
        zoll->setObjectName(QStringLiteral("zoll-oeffnen"));
        m_knopfTeil = new QWidget;
        auto *spalte = new QVBoxLayout(m_knopfTeil);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->addWidget(zoll, 0, Qt::AlignLeft);
    } else {
        auto *warnung = new Meldung(QStringLiteral("Dieser Server kennt den direkten Weg zum Zoll noch nicht. Öffnet das "
                                                   "Projekt im Browser und wechselt dort auf «Zoll»."),
                                    MarkenArt::warn);
        warnung->setObjectName(QStringLiteral("zoll-aelterer-server"));
        // The fallback passes no error handler of its own, so a failure here does not reach
        // _fehlerBehandeln.
        auto *projekt = new Knopf(
            {.text = QStringLiteral("Projekt im Browser öffnen"),
             .onPressed = [selbst, id, c] { portal_oeffnen::portalOeffnen(selbst, QStringLiteral("projekt"), id, {}, *c); },
             .art = KnopfArt::primaer});
        projekt->setObjectName(QStringLiteral("zoll-projekt-oeffnen"));
        m_knopfTeil = new QWidget;
        auto *spalte = new QVBoxLayout(m_knopfTeil);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(zollLuecke);
        spalte->addWidget(warnung);
        spalte->addWidget(projekt, 0, Qt::AlignLeft);
    }
    // Below the notice and its gap, above the stretch.
    m_spalte->insertWidget(2, m_knopfTeil);
}

bool ZollInhalt::_fehlerBehandeln(const ApiException &fehler)
{
    if (fehler.error() != u"unbekanntes_ziel")
        return false;
    // If the button was pressed twice, the second answer finds the flag set and skips the rebuild,
    // yet is still reported as handled. The flag must change before baue runs, because baue picks
    // its branch by it.
    if (!m_aelterServer) {
        m_aelterServer = true;
        baue();
    }
    return true;
}

} // namespace quorvel
