#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace quorvel {

enum class VerlassenAntwort { abbrechen, verwerfen, nochmal };

namespace verlassen_dialog {

// Asks what to do with `anzahl` changes that still wait in the save queue: "Abbrechen",
// "Verwerfen" or "Erneut versuchen". Escape and any other way of closing give `abbrechen`.
QCoro::Task<VerlassenAntwort> zeigeVerlassenDialog(QWidget *kontext, int anzahl);

// The leave check of a page whose changes go through the save queue, and the question before
// signing out: true at once when no job waits (or the page is gone); otherwise the dialog:
// "Erneut versuchen" sends at once and stays, "Verwerfen" drops the jobs and leaves,
// "Abbrechen" stays.
QCoro::Task<bool> darfGehenMitWarteschlange(QWidget *seite, ProviderContainer &container = ProviderContainer::aktuell());

} // namespace verlassen_dialog

} // namespace quorvel
