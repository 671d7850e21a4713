#pragma once

#include "mitrecht.h"

#include "core/providers/provider.h"
#include "core/ui/asyncview.h"
#include "features/verwaltung/models/verwaltung_werte.h"

#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

// What the forms of the administration share: the screen of a form's target and the report of
// a save that did not go through.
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

// Shows why a save failed: the server's validation messages are returned for the form's error
// box; any other refusal goes to the snack bar with its German text; anything else is logged
// with `was` and reported as "Unerwarteter Fehler. Nicht gespeichert.".
QStringList zeigeSpeicherfehler(QWidget *kontext, std::exception_ptr fehler, const QString &was);

} // namespace quorvel::verwaltung_formular
