// The documents and photos of "Stadtfest Kassel" in its tab "Unterlagen/Dispo": the documents
// card with its rows and upload form, the photos card with its tiles and the upload link.
#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "features/unterlagen/presentation/foto_kachel.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::demo {

namespace {

constexpr qint64 unterlagenStadtfest = 1043;

// Scrolls the tab so that the top of `w` stands near the top of the window.
void unterlagenOben(QWidget *w)
{
    for (QWidget *eltern = w->parentWidget(); eltern; eltern = eltern->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(eltern)) {
            const QPoint oben = w->mapTo(roll->widget(), QPoint(0, 0));
            roll->verticalScrollBar()->setValue(oben.y() - 12);
            return;
        }
    }
}

QCoro::Task<bool> unterlagenRundgang(DemoKontext &demo)
{
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.zeigeProjekt(unterlagenStadtfest, Reiter::unterlagen);
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("unterlage-datei-11"));
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("die Unterlagen des Stadtfests Kassel"));
    QWidget *karte = co_await demo.warteAufSchluessel(QStringLiteral("UnterlagenKarte"));
    unterlagenOben(karte);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("unterlagen-karte"));

    QWidget *fotos = co_await demo.warteAufSchluessel(QStringLiteral("FotosKarte"));
    unterlagenOben(fotos);
    QWidget *kachel = co_await demo.warteAuf([&demo]() -> QWidget * {
        auto *k = test::finde<unterlagen::FotoKachel>(QStringLiteral("foto-21"), demo.fenster());
        return k && k->vorschau() == u"bild" ? k : nullptr;
    });
    if (!kachel)
        co_return demo.fehlt(QStringLiteral("die Fotos des Stadtfests Kassel"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("fotos-karte"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(770, unterlagenRundgang, "Unterlagen und Fotos")

} // namespace quorvel::demo
