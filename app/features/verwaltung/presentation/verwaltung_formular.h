#pragma once

#include "mitrecht.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/formularseite.h"
#include "features/verwaltung/models/verwaltung_werte.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

// What the forms of the administration share: the screen of a form's target and the save.
namespace quorvel::verwaltung_formular {

// Fills `screen` with the form of a record: only for users with `recht`, its data loaded from
// `provider` (with `fehlertext` and a retry when that fails), then `F(daten, nullptr, container)`.
// The form stays with what was typed while its data load anew.
template<class F, class D>
void fuelleScreen(QWidget *screen, const QString &recht, const FutureProviderFamily<D, DatensatzId> &provider,
                  DatensatzId schluessel, const QString &fehlertext, ProviderContainer &container)
{
    ProviderContainer *c = &container;
    const FutureProviderFamily<D, DatensatzId> *p = &provider;
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MitRecht(
        recht,
        [c, p, schluessel, fehlertext]() -> QWidget * {
            auto *ansicht = new AsyncView<D>(
                [c](const D &daten, QWidget *bisher) -> QWidget * { return bisher ? bisher : new F(daten, nullptr, *c); },
                fehlertext, [c, p, schluessel] { c->invalidate((*p)(schluessel)); });
            ansicht->beobachte((*p)(schluessel), *c);
            return ansicht;
        },
        nullptr, container));
}

// Runs a form's save `schreiben` with its error box `kasten` emptied, and hands back the answer,
// or none when the save failed. A failure is shown by the kit while the form still stands; then
// `fertig` runs (the form is no longer busy), the server's validation messages go into `kasten`
// and `seite` scrolls up to them. A save that the server carried out although its answer could
// not be read runs `erledigt` instead (the form reads the list again and is left, so that a
// second press does not create the record twice).
template<class T>
QCoro::Task<std::optional<T>> speichere(FormularSeite *seite, Fehlerkasten *kasten, QCoro::Task<T> schreiben,
                                        QString protokoll, std::function<void()> fertig,
                                        std::function<void()> erledigt)
{
    kasten->setzeFehler({});
    return aktion::speichereFormular(kasten, std::move(schreiben), std::move(protokoll),
                                     QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."),
                                     [seite, kasten, fertig = std::move(fertig),
                                      erledigt = std::move(erledigt)](const aktion::Formularfehler &f) {
                                         fertig();
                                         if (f.erledigt) {
                                             erledigt();
                                             return;
                                         }
                                         kasten->setzeFehler(f.meldungen);
                                         if (!f.meldungen.isEmpty())
                                             seite->rolleNachOben();
                                     });
}

} // namespace quorvel::verwaltung_formular
