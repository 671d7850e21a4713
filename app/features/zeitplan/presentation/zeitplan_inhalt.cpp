/*
 * Shows the schedule tab of a project and provides the checks and the write path for its entries.
 * Two watches feed the page, the schedule and the right to edit, and both end in zeigeTabelle,
 * which waits until page and entries exist. The column is built once and then refilled, so a
 * reload does not throw away what is typed in the form. A successful _schreibe marks the schedule
 * stale, and the new one comes back through the first watch into zeige.
 */
#include "zeitplan_inhalt.h"

#include "aufgaben_karten.h"
#include "projekt_kalender.h"
#include "zeitplan_eingabe.h"
#include "zeitplan_providers.h"
#include "zeitplan_tabelle.h"
#include "zeitraeume_karte.h"

#include "core/ui/asyncview.h"
#include "core/ui/karte.h"
#include "core/ui/rollseite.h"
#include "features/auth/presentation/auth_providers.h"

#include "core/ui/aktion.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>

namespace quorvel {

ZeitplanInhalt::ZeitplanInhalt(qint64 projektId, std::optional<QString> reserveStart, std::optional<QString> reserveEnd,
                               QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_projektId(projektId),
      m_reserveStart(std::move(reserveStart)),
      m_reserveEnd(std::move(reserveEnd))
{
    setObjectName(QStringLiteral("zeitplan-inhalt"));
    m_ansicht = new AsyncView<Zeitplan>([this](const Zeitplan &z, QWidget *bisher) { return zeige(z, bisher); },
                                        QStringLiteral("Der Zeitplan konnte nicht geladen werden."),
                                        [this] { m_container.invalidate(zeitplanProvider(m_projektId)); }, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ansicht);
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        // m_darf starts as false, so a first answer of false changes nothing: the form card is
        // built hidden and the table read-only.
        if (darf == m_darf)
            return;
        m_darf = darf;
        // The right can arrive before the page is built; zeige then applies m_darf when it creates
        // the card.
        if (m_formKarte)
            m_formKarte->setVisible(darf);
        zeigeTabelle();
    }, m_container);
    m_ansicht->beobachte(zeitplanProvider(projektId), m_container);
}

QWidget *ZeitplanInhalt::zeige(const Zeitplan &zeitplan, QWidget *bisher)
{
    QWidget *seite = bisher;
    // Without an earlier page the whole column is built; otherwise the same widget is returned and
    // only the entries below are renewed.
    if (!seite) {
        auto *innen = new QWidget;
        auto *spalte = new QVBoxLayout(innen);
        spalte->setContentsMargins(24, 20, 24, 24);
        spalte->setSpacing(0);
        // Created without the right to edit as well and merely hidden, so that a later change of
        // the right needs no rebuilding.
        m_eintragen = new ZeitplanEintragen(m_projektId, m_reserveStart, m_reserveEnd, m_container);
        m_formKarte = new Karte({.titel = QStringLiteral("Zeitplan"), .kind = m_eintragen});
        m_formKarte->setObjectName(QStringLiteral("karte-zeitplan"));
        m_formKarte->setVisible(m_darf);
        spalte->addWidget(m_formKarte);
        m_tabellenKarte = new Karte({.titel = QStringLiteral("Phasen und Meilensteine")});
        m_tabellenKarte->setObjectName(QStringLiteral("karte-phasen"));
        m_leer = textLabel(QStringLiteral("Noch nichts geplant. Ohne Phasen gilt für alles der Reservierungszeitraum."),
                           Schrift::klein());
        m_leer->setObjectName(QStringLiteral("zeitplan-leer"));
        m_tabellenKarte->inhalt()->addWidget(m_leer);
        spalte->addWidget(m_tabellenKarte);
        spalte->addWidget(new AufgabenKarte(m_projektId, nullptr, m_container));
        spalte->addWidget(new ZeitraeumeKarte(m_projektId, nullptr, m_container));
        spalte->addWidget(new ProjektKalender(m_projektId, true, {}, nullptr, m_container));
        spalte->addStretch(1);
        seite = new RollSeite(innen);
    }
    m_eintraege = zeitplan.nachDatum();
    const qsizetype anzahl = m_eintraege->size();
    // Three entries give "(3)"; an empty schedule shows no count.
    m_tabellenKarte->setzeUntertitel(anzahl ? QStringLiteral("(%1)").arg(anzahl) : QString());
    zeigeTabelle();
    return seite;
}

// Brings the table in line with the entries and the right, whichever of them changed. A table is
// made either editable or not, so a change of the right replaces it, while new entries go into the
// existing one.
void ZeitplanInhalt::zeigeTabelle()
{
    if (!m_tabellenKarte || !m_eintraege)
        return;
    const bool leer = m_eintraege->isEmpty();
    m_leer->setVisible(leer);
    // A change of the right gives the other kind of rows.
    if (m_tabelle && (leer || m_tabelle->bearbeitbar() != m_darf)) {
        // Hidden at once, because deleteLater removes it only when control is back in the event
        // loop; until then it would stand beside its successor.
        m_tabelle->hide();
        m_tabelle->deleteLater();
        m_tabelle = nullptr;
    }
    if (leer)
        return;
    if (!m_tabelle) {
        m_tabelle = new ZeitplanTabelle(m_projektId, m_darf, m_container);
        m_tabellenKarte->inhalt()->addWidget(m_tabelle);
    }
    m_tabelle->setze(*m_eintraege);
}

} // namespace quorvel

namespace quorvel::zeitplan_inhalt {

namespace {

// _schreibe awaits this, so a form that started the write stays locked until the dialog is done.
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
    // The seconds are matched but not captured: "08:30:15" gives 08 and 30. "830" does not match,
    // since each part has at most two digits.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::\\d{1,2})?$"));
    const QString getrimmt = text.trimmed();
    // The empty text is a valid result, meaning no time; only std::nullopt stands for unreadable
    // input.
    if (getrimmt.isEmpty())
        return QString();
    const QRegularExpressionMatch treffer = form.match(getrimmt);
    if (!treffer.hasMatch())
        return std::nullopt;
    const int stunde = treffer.captured(1).toInt();
    // "8" leaves the second group empty and counts as the full hour. The pattern checks digits
    // only, so "24:00" and "8:75" get this far and fail at the range check below.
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
    // Compared only when nothing is missing, as both optionals are dereferenced. The order is that
    // of ISO text; the same day for start and end passes.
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
    // Tests whether there is a result, not whether it has text, so a milestone without a time
    // passes.
    if (!uhrzeitNormal(uhrzeit))
        meldungen.append(QStringLiteral("Die Uhrzeit ist ungültig – bitte etwa 08:30 eingeben."));
    return meldungen;
}

// "Phase eingetragen." with the places A and B begins "Phase eingetragen. Achtung: A, B –".
QString betroffenText(const QString &erfolgText, const QStringList &plaetze)
{
    return erfolgText + QStringLiteral(" Achtung: ") + plaetze.join(QStringLiteral(", "))
           + QStringLiteral(" – der Einsatz ist bestätigt und hat sich verschoben. Sag der Person Bescheid.");
}

QCoro::Task<bool> _schreibe(QWidget *kontext, ProviderContainer &container, QCoro::Task<QStringList> schreiben,
                            QString erfolgText, qint64 projektId)
{
    // Taken before the first wait, while `kontext` still has to exist; a QPointer, because the
    // window itself can close during the write.
    const QPointer<QWidget> fenster = kontext->window();
    const auto neuLesen = [&container, projektId] { zeitplanGeaendert(container, projektId); };
    const std::optional<QStringList> plaetze = co_await aktion::mitFehleranzeige(kontext, std::move(schreiben), neuLesen);
    if (!plaetze)
        co_return false;
    // Comes before the window is checked, so that other views are renewed even when it is gone,
    // and before the dialog, so that they need not wait for it to close.
    zeitplanGeaendert(container, projektId);
    if (!fenster)
        co_return true;
    // An empty list means that no confirmed place moved, and the short message is enough.
    if (plaetze->isEmpty()) {
        aktion::melde(fenster, erfolgText);
        co_return true;
    }
    const QString text = betroffenText(erfolgText, *plaetze);
    co_await betroffenDialog(fenster, text);
    co_return true;
}

} // namespace quorvel::zeitplan_inhalt
