/*
 * Asks for a time of day in a dialog, as a coroutine that waits at zeigeDialog until the dialog
 * has its result. The two buttons only accept or reject the dialog; the time is read from the
 * field afterwards, and any result but Accepted gives nullopt. The context widget must not be
 * null, and it is not used again after the wait.
 */
#include "zeitdialog.h"

#include "dialog.h"
#include "knopf.h"

#include <QTimeEdit>
#include <QVBoxLayout>

namespace quorvel::zeitdialog {

QCoro::Task<std::optional<QTime>> waehleUhrzeit(QWidget *kontext, QTime anfang)
{
    auto *dialog = new Dialogfenster(QStringLiteral("Uhrzeit wählen"), kontext->window());
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("uhrzeit-dialog"));
    auto *feld = new QTimeEdit(anfang, dialog);
    feld->setObjectName(QStringLiteral("uhrzeit-wahl"));
    feld->setAccessibleName(QStringLiteral("Uhrzeit"));
    feld->setDisplayFormat(QStringLiteral("HH:mm"));
    dialog->inhalt()->addWidget(feld);
    auto *abbrechen = new Knopf({.text = QStringLiteral("Abbrechen"), .onPressed = [dialog] { dialog->reject(); }}, dialog);
    abbrechen->setObjectName(QStringLiteral("uhrzeit-abbrechen"));
    auto *ok = new Knopf(
        {.text = QStringLiteral("Übernehmen"), .onPressed = [dialog] { dialog->accept(); }, .art = KnopfArt::primaer}, dialog);
    ok->setObjectName(QStringLiteral("uhrzeit-uebernehmen"));
    dialog->knoepfe()->addWidget(abbrechen);
    dialog->knoepfe()->addWidget(ok);
    feld->setFocus();
    const int ergebnis = co_await zeigeDialog(dialog);
    // weg.dialog is checked before the field is read: feld is a child of the dialog and is
    // destroyed with it.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    const QTime zeit = feld->time();
    co_return zeit;
}

} // namespace quorvel::zeitdialog
