#include "zeitplan_inhalt.h"

#include "zeitplan_providers.h"

#include "core/ui/aktion.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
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

bool zeitplanLeer(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

} // namespace

std::optional<QString> uhrzeitNormal(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::\\d{1,2})?$"));
    const QString getrimmt = text.trimmed();
    if (getrimmt.isEmpty())
        return QString();
    const QRegularExpressionMatch treffer = form.match(getrimmt);
    if (!treffer.hasMatch())
        return std::nullopt;
    const int stunde = treffer.captured(1).toInt();
    const int minute = treffer.captured(2).isEmpty() ? 0 : treffer.captured(2).toInt();
    if (stunde > 23 || minute > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(stunde, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QStringList pruefePhase(const QString &name, const std::optional<QString> &von, const std::optional<QString> &bis)
{
    QStringList meldungen;
    if (name.trimmed().isEmpty())
        meldungen.append(QStringLiteral("Der Phase fehlt die Bezeichnung."));
    if (zeitplanLeer(von))
        meldungen.append(QStringLiteral("Der Phase fehlt der Anfang."));
    if (zeitplanLeer(bis))
        meldungen.append(QStringLiteral("Der Phase fehlt das Ende."));
    if (meldungen.isEmpty() && *bis < *von)
        meldungen.append(QStringLiteral("Das Ende der Phase liegt vor ihrem Anfang."));
    return meldungen;
}

QStringList pruefeMeilenstein(const QString &name, const std::optional<QString> &datum, const QString &uhrzeit)
{
    QStringList meldungen;
    if (name.trimmed().isEmpty())
        meldungen.append(QStringLiteral("Dem Meilenstein fehlt die Bezeichnung."));
    if (zeitplanLeer(datum))
        meldungen.append(QStringLiteral("Dem Meilenstein fehlt das Datum."));
    if (!uhrzeitNormal(uhrzeit))
        meldungen.append(QStringLiteral("Die Uhrzeit ist ungültig – bitte etwa 08:30 eingeben."));
    return meldungen;
}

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
