#include "zeitplan_inhalt.h"

#include "zeitplan_providers.h"

#include "core/ui/aktion.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace quorvel::zeitplan_inhalt {

namespace {

QCoro::Task<> betroffenDialog(QWidget *fenster, QString text)
{
    auto *dialog = new Dialogfenster(QStringLiteral("Besetzte Bedarfe verschoben"), fenster);
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("betroffen"));
    dialog->setMaximumWidth(560);
    QLabel *absatzText = absatz(text, Schrift::text(), QStringLiteral("betroffen-text"), dialog);
    dialog->inhalt()->addWidget(absatzText);
    auto *verstanden = new Knopf(
        {.text = QStringLiteral("Verstanden"), .onPressed = [dialog] { dialog->accept(); }, .art = KnopfArt::primaer},
        dialog);
    verstanden->setObjectName(QStringLiteral("betroffen-verstanden"));
    dialog->knoepfe()->addWidget(verstanden);
    co_await zeigeDialog(dialog);
}

} // namespace

QString betroffenText(const QString &erfolgText, const QStringList &plaetze)
{
    return erfolgText + QStringLiteral(" Achtung: ") + plaetze.join(QStringLiteral(", "))
           + QStringLiteral(" – der Einsatz ist bestätigt und hat sich verschoben. Sag der Person Bescheid.");
}

QCoro::Task<bool> _schreibe(QWidget *kontext, ProviderContainer &container, QCoro::Task<QStringList> schreiben,
                            QString erfolgText, qint64 projektId)
{
    const QPointer<QWidget> fenster = kontext->window();
    const std::optional<QStringList> plaetze = co_await aktion::mitFehleranzeige(kontext, std::move(schreiben));
    if (!plaetze)
        co_return false;
    zeitplanGeaendert(container, projektId);
    if (!fenster)
        co_return true;
    if (plaetze->isEmpty()) {
        aktion::melde(fenster, erfolgText);
        co_return true;
    }
    const QString text = betroffenText(erfolgText, *plaetze);
    co_await betroffenDialog(fenster, text);
    co_return true;
}

} // namespace quorvel::zeitplan_inhalt
