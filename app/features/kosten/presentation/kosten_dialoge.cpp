/*
 * Asks how to treat firms that were already asked about an item, and shows the summary of an order
 * after an award. For both dialogs, zeige() is a coroutine that builds the dialog, waits until it
 * is closed and hands the outcome to the caller; the buttons end the wait through accept() or
 * reject(). In the first dialog the constructor files one choice box per firm in m_wahlen, and
 * wahl() reads those boxes once the user has confirmed.
 */
#include "kosten_dialoge.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

// Serves both as the value of the first option and as the preselected value of each box, so the
// two cannot drift apart.
const QString rueckfrageNichts = QStringLiteral("nichts");

QList<AuswahlOption> rueckfrageBehandlungen()
{
    return {{rueckfrageNichts, QStringLiteral("Nichts tun")},
            {QStringLiteral("erneut"), QStringLiteral("Noch einmal schicken")},
            {QStringLiteral("korrektur"), QStringLiteral("Als Korrektur schicken")}};
}

} // namespace

RueckfrageDialog::RueckfrageDialog(const Rueckfrage &frage, QWidget *parent)
    : Dialogfenster(QStringLiteral("Diese Firmen sind zu der Position schon gefragt"), parent)
{
    setObjectName(QStringLiteral("rueckfrage"));
    setMaximumWidth(600);
    if (!frage.hinweis.isEmpty())
        inhalt()->addWidget(absatz(frage.hinweis, Schrift::text(), QStringLiteral("rueckfrage-hinweis")));
    for (const SchonGefragt &firma : frage.schon) {
        auto *wahl = new AuswahlFeld({.label = firma.firma, .wert = rueckfrageNichts, .optionen = rueckfrageBehandlungen()});
        wahl->setObjectName(QStringLiteral("rueckfrage-wahl-%1").arg(firma.rid));
        inhalt()->addWidget(wahl);
        // Keyed by rid, so the rids must be distinct: with a duplicate, the later box replaces the
        // earlier one in the map and only the later one is read.
        m_wahlen.insert(firma.rid, wahl);
    }
    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    abbrechen->setObjectName(QStringLiteral("rueckfrage-abbrechen"));
    knoepfe()->addWidget(abbrechen);
    auto *absenden = new Knopf({.text = QStringLiteral("Absenden"), .onPressed = [this] { accept(); },
                                .art = KnopfArt::primaer},
                               this);
    absenden->setObjectName(QStringLiteral("rueckfrage-absenden"));
    knoepfe()->addWidget(absenden);
}

// Reads the boxes at the time of the call. Firms left at "nichts" are included, so the caller
// finds an entry for each rid and has to skip those itself.
QMap<qint64, QString> RueckfrageDialog::wahl() const
{
    QMap<qint64, QString> wahl;
    for (auto it = m_wahlen.cbegin(); it != m_wahlen.cend(); ++it)
        wahl.insert(it.key(), it.value()->wert());
    return wahl;
}

// The question is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle after the first suspension. An empty optional means cancelled, which
// differs from an empty map after confirming a question without firms.
QCoro::Task<std::optional<QMap<qint64, QString>>> RueckfrageDialog::zeige(QWidget *kontext, Rueckfrage frage)
{
    auto *dialog = new RueckfrageDialog(frage, kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    // The dialog may be gone after the wait, for example together with its parent window, so the
    // pointer is checked before wahl() is called on it.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    QMap<qint64, QString> wahl = dialog->wahl();
    co_return wahl;
}

AuftragDialog::AuftragDialog(qint64, const Auftrag &auftrag, QWidget *parent)
    : Dialogfenster(QStringLiteral("Bestellung an ") + auftrag.lieferantCompany, parent)
{
    setObjectName(QStringLiteral("auftrag"));
    setMaximumWidth(600);
    const QString menge = QString::number(auftrag.menge) + QStringLiteral(" × ") + auftrag.anfrageTitle;
    inhalt()->addWidget(absatz(menge, Schrift::text(), QStringLiteral("auftrag-menge")));
    // Price and rental are left out when empty, so that no separator stands without a text: with
    // only a price "P" and a site "S" the line reads "P · S". The site is appended without such a
    // check.
    QStringList angaben;
    if (!auftrag.preis.isEmpty())
        angaben.append(auftrag.preis);
    if (!auftrag.anmietung.isEmpty())
        angaben.append(auftrag.anmietung);
    angaben.append(auftrag.einsatzort);
    inhalt()->addWidget(absatz(angaben.join(QStringLiteral(" · ")), Schrift::klein(), QStringLiteral("auftrag-angaben")));
    auto *ohneMail = new TextKnopf(QStringLiteral("Ohne Mail abschliessen"), [this] { reject(); }, this);
    ohneMail->setObjectName(QStringLiteral("auftrag-ohne-mail"));
    knoepfe()->addWidget(ohneMail);
    // The order mail comes with its own dialog; until then the button is there but not available.
    auto *schicken = new Knopf({.text = QStringLiteral("Bestellung schicken"), .art = KnopfArt::primaer}, this);
    schicken->setObjectName(QStringLiteral("auftrag-schicken"));
    knoepfe()->addWidget(schicken);
}

QCoro::Task<std::optional<QList<Meldung>>> AuftragDialog::zeige(QWidget *kontext, qint64 projektId, Auftrag auftrag)
{
    auto *dialog = new AuftragDialog(projektId, auftrag, kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    co_return std::nullopt;
}

} // namespace quorvel::kosten
