/*
 * Puts the settings form behind the right "settings.manage" and an AsyncView that follows
 * einstellungenProvider. The view hands its builder the settings together with the widget shown so
 * far, which decides between keeping the form and making a new one.
 */
#include "einstellungen_inhalt.h"

#include "core/ui/asyncview.h"
#include "einstellungen_formular.h"
#include "mitrecht.h"
#include "verwaltung_providers.h"

#include <QVBoxLayout>

namespace quorvel {

EinstellungenInhalt::EinstellungenInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("einstellungen-inhalt"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The lambdas below run after the constructor has returned, so they carry a copied pointer to
    // the container, which has to outlive this widget.
    ProviderContainer *c = &container;
    spalte->addWidget(new MitRecht(
        QStringLiteral("settings.manage"),
        [c]() -> QWidget * {
            auto *ansicht = new AsyncView<Einstellungen>(
                [c](const Einstellungen &einstellungen, QWidget *bisher) -> QWidget * {
                    auto *formular = qobject_cast<EinstellungenFormular *>(bisher);
                    // Equal kennung values mean the same reading: the old form goes back with
                    // everything typed into it. A different one gives a new form, and unsaved
                    // input is not carried over.
                    if (formular && formular->einstellungen().kennung() == einstellungen.kennung())
                        return formular;
                    return new EinstellungenFormular(einstellungen, nullptr, *c);
                },
                QStringLiteral("Die Einstellungen konnten nicht geladen werden."),
                [c] { c->invalidate(einstellungenProvider); });
            ansicht->beobachte(einstellungenProvider, *c);
            return ansicht;
        },
        nullptr, container));
}

} // namespace quorvel
