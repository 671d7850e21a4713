/*
 * Asks, firm by firm, what to do about firms already asked for a position, and hands back the
 * answers as a map from rid to choice. zeige opens the dialog and waits; the constructor seeds
 * m_wahl with "nichts" for a firm and then has eintrag build its frame. The option buttons report
 * to waehle, which writes m_wahl and sets that firm's buttons in m_punkte to match. After
 * "Absenden" zeige reads the map from the dialog; nothing is sent from here.
 */
#include "rueckfrage_dialog.h"


#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int rueckfrageBreite = 640;
constexpr int rueckfrageMaxHoehe = 520;
constexpr int eintragAbstand = 8;

const QString rueckfrageErklaerung = QStringLiteral(
    "Eine zweite Anfrage zur selben Position würde zwei offene Vorgänge erzeugen. Stattdessen geht die Nachricht an "
    "dieselbe Anfrage und denselben Link – entweder noch einmal im gleichen Wortlaut, oder als Korrektur, die klarstellt, "
    "dass die erste Fassung hinfällig ist. Firmen, die zu dieser Position noch laufen, stehen mit in der Liste: Sie "
    "kennen sonst weiter die alte Fassung. Beim Schicken folgt die Zumietmenge der Position der korrigierten Menge.");

// One option of an entry: wert is the stored choice and is read as Latin-1, text is the label and
// is read as UTF-8, so umlauts belong in the label.
struct Wahl
{
    const char *wert;
    const char *text;
};
// The buttons appear in this order. "nichts" is also written out in the constructor, in eintrag
// and in waehle, so renaming it here alone would open an entry with no button chosen.
constexpr Wahl rueckfrageWahlen[] = {
    {"nichts", "Nichts tun"},
    {"erneut", "Noch einmal schicken"},
    {"korrektur", "Als Korrektur schicken"},
};

// Gives for example "3 × Zelt". The old and the new wording both come from here, so comparing the
// texts compares quantity and title at once.
QString wortlaut(qint64 menge, const QString &titel)
{
    return QString::number(menge) + QStringLiteral(" × ") + titel;
}

// Without a stored request the text is built from 0 and an empty title, so callers need no check
// of their own.
QString alterWortlaut(const SchonGefragt &firma)
{
    return firma.anfrage ? wortlaut(firma.anfrage->quantity, firma.anfrage->title) : wortlaut(0, QString());
}

} // namespace

RueckfrageDialog::RueckfrageDialog(const Rueckfrage &frage, QWidget *parent)
    : Dialogfenster(QStringLiteral("Diese Firmen sind zu der Position schon gefragt"), parent)
{
    setObjectName(QStringLiteral("rueckfrage"));
    QVBoxLayout *spalte = rollInhalt(rueckfrageBreite, rueckfrageMaxHoehe);
    if (!frage.hinweis.isEmpty()) {
        auto *hinweis = new Hinweiskasten(frage.hinweis, MarkenArt::ok);
        hinweis->setObjectName(QStringLiteral("rueckfrage-hinweis"));
        spalte->addWidget(hinweis);
    }
    spalte->addWidget(absatz(rueckfrageErklaerung, Schrift::klein(), QStringLiteral("rueckfrage-erklaerung")));
    spalte->addSpacing(12);
    for (const SchonGefragt &firma : frage.schon) {
        // The default goes in before the user touches anything, so a firm left alone still appears
        // in the result as "nichts".
        m_wahl.insert(firma.rid, QStringLiteral("nichts"));
        spalte->addWidget(eintrag(frage, firma));
        spalte->addSpacing(eintragAbstand);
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

// Wording and "gefragt" are there in any case; recipients and reminder join in when present and
// not empty, so a request without a reminder has at most three parts.
QString RueckfrageDialog::_angaben(const SchonGefragt &firma)
{
    QStringList teile{alterWortlaut(firma)};
    const std::optional<Anfrage> &a = firma.anfrage;
    teile.append(QStringLiteral("gefragt ") + format::datum(a ? a->requestedAt : std::nullopt));
    if (a && a->recipients && !a->recipients->isEmpty())
        teile.append(QStringLiteral("an ") + *a->recipients);
    if (a && a->remindedAt && !a->remindedAt->isEmpty())
        teile.append(QStringLiteral("erinnert ") + format::datum(a->remindedAt));
    return teile.join(QStringLiteral(" · "));
}

// A new quantity of 0 or below or a blank title gives no note. Otherwise 5 × Zelt against a stored
// 3 × Zelt gives "Neu eingetragen ist 5 × Zelt statt 3 × Zelt …", and equal texts give nothing.
// Trimming serves the blank check alone, so a difference in outer spaces counts as a change.
std::optional<QString> RueckfrageDialog::_aenderung(const Rueckfrage &frage, const SchonGefragt &firma)
{
    if (frage.quantity <= 0 || frage.title.trimmed().isEmpty())
        return std::nullopt;
    const QString neu = wortlaut(frage.quantity, frage.title);
    const QString alt = alterWortlaut(firma);
    if (neu == alt)
        return std::nullopt;
    return QStringLiteral("Neu eingetragen ist ") + neu + QStringLiteral(" statt ") + alt
           + QStringLiteral(". Beim Schicken wird die Anfrage darauf geändert.");
}

QWidget *RueckfrageDialog::eintrag(const Rueckfrage &frage, const SchonGefragt &firma)
{
    const qint64 rid = firma.rid;
    const QString schluessel = QStringLiteral("rueckfrage-%1").arg(rid);
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);

    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    auto *name = textLabel(firma.firma, TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    name->setObjectName(schluessel + QStringLiteral("-firma"));
    kopf->addWidget(name);
    if (firma.dazu) {
        auto *marke = new KleineMarke(QStringLiteral("läuft noch zu dieser Position"), MarkenArt::neutral);
        marke->setObjectName(schluessel + QStringLiteral("-dazu"));
        kopf->addWidget(marke);
    }
    kopf->addStretch(1);
    spalte->addLayout(kopf);
    spalte->addWidget(absatz(_angaben(firma), Schrift::klein(), schluessel + QStringLiteral("-angaben")));

    auto *wahlen = new QHBoxLayout;
    wahlen->setSpacing(18);
    for (const Wahl &w : rueckfrageWahlen) {
        const QString wert = QString::fromLatin1(w.wert);
        auto *punkt = new Optionspunkt(QString::fromUtf8(w.text), wert == u"nichts", [this, rid, wert] { waehle(rid, wert); });
        punkt->setObjectName(schluessel + u'-' + wert);
        // waehle compares this property with the choice to find the button to mark.
        punkt->setProperty("wert", wert);
        // m_punkte is a multimap, so the three buttons of a firm stay together under one rid
        // instead of replacing each other.
        m_punkte.insert(rid, punkt);
        wahlen->addWidget(punkt);
    }
    wahlen->addStretch(1);
    spalte->addLayout(wahlen);
    if (const std::optional<QString> aenderung = _aenderung(frage, firma))
        spalte->addWidget(absatz(*aenderung, Schrift::klein(), schluessel + QStringLiteral("-aenderung")));

    auto *rahmen = new Kasten({.kind = inhalt, .grund = farbe::flaeche, .rand = farbe::rand, .innen = {12, 10, 12, 10}});
    rahmen->setObjectName(schluessel);
    return rahmen;
}

// An empty wert counts as "nichts". For rid 7 and "korrektur" the map entry of 7 is replaced, then
// its buttons are set to off, off and on; other firms keep theirs.
void RueckfrageDialog::waehle(qint64 rid, const QString &wert)
{
    const QString gewaehlt = wert.isEmpty() ? QStringLiteral("nichts") : wert;
    m_wahl.insert(rid, gewaehlt);
    for (Optionspunkt *punkt : m_punkte.values(rid))
        punkt->setzeGewaehlt(punkt->property("wert").toString() == gewaehlt);
}

QCoro::Task<std::optional<QMap<qint64, QString>>> RueckfrageDialog::zeige(QWidget *kontext, Rueckfrage frage)
{
    auto *dialog = new RueckfrageDialog(frage, kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    // The choice counts when the dialog was accepted and still exists after the wait; otherwise
    // the caller gets no value and must not read it as "nichts" for the firms.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    QMap<qint64, QString> wahl = dialog->wahl();
    co_return wahl;
}

} // namespace quorvel::kosten
