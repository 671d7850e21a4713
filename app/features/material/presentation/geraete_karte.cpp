/*
 * Shows one row per serial unit and turns its buttons into changes for the TechnikRepository.
 * zeige() throws the rows away and has baueZeile() build them anew from voll(), so whatever must
 * last longer than a row is kept outside it: the picked status in m_gewaehlt, the typed serial
 * numbers in a form built once. The actions copy what they need out of the unit, enter a coroutine
 * through starte() and hand a TechnikAenderung to lauf(), whose result decides whether the
 * remembered input is dropped.
 */
#include "geraete_karte.h"

#include "core/ui/flaechenmarken.h"
#include "features/material/data/technikrepository.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/dialog.h"
#include "core/ui/feld.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// The texts are literals that last for the whole run and end in a null character, which
// QStringView and fromUtf16() need to find their length.
struct StatusEintrag
{
    const char16_t *status;
    const char16_t *text;
    const char16_t *art;
};

// An entry's position doubles as its option value in baueZeile(), "wartung" being 2 for example. A
// new entry therefore appears in the status list by itself, and the order here is the order on
// screen.
constexpr StatusEintrag geraetStatus[] = {
    {u"ok", u"Einsatzbereit", u"ok"},
    {u"defekt", u"Defekt", u"err"},
    {u"wartung", u"Wartung", u"warn"},
    {u"verloren", u"Verloren", u"err"},
    {u"ausgemustert", u"Ausgemustert", u"err"},
};

// Goes to both ersterTag() and anfangsTag(), so the calendar's range and the day it opens on are
// worked out with the same reach into the past.
constexpr int jahreZurueck = 5;

} // namespace

// An unknown status comes back unchanged, so the badge still has something to show when the table
// lacks it.
QString geraetStatusText(const QString &status)
{
    for (const StatusEintrag &e : geraetStatus) {
        if (status == QStringView(e.status))
            return QString::fromUtf16(e.text);
    }
    return status;
}

QString geraetStatusArt(const QString &status)
{
    for (const StatusEintrag &e : geraetStatus) {
        if (status == QStringView(e.status))
            return QString::fromUtf16(e.art);
    }
    return QStringLiteral("err");
}

// zeige() comes last because it uses m_zeilen and m_formular, which have no value until they are
// set here. Called from the constructor, it runs this class's version.
GeraeteKarte::GeraeteKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : ArtikelKarte(voll, container, parent)
{
    setObjectName(QStringLiteral("geraete-karte"));
    auto *karte = new Karte({});
    m_zeilen = artikel_karten::zeilenIn(karte->inhalt());

    m_seriennummern = new Feld({.label = QStringLiteral("Seriennummern hinzufügen"),
                                .platzhalter = QStringLiteral("Eine Seriennummer je Zeile – oder mehrere durch Komma getrennt"),
                                .zeilen = 3,
                                .mitAbstand = false});
    m_seriennummern->setObjectName(QStringLiteral("seriennummern"));
    auto *hinzu = sperrbar(
        new Knopf({.text = QStringLiteral("Hinzufügen"), .onPressed = [this] { hinzufuegen(); }, .art = KnopfArt::primaer}));
    hinzu->setObjectName(QStringLiteral("geraete-hinzufuegen"));
    // The form is built here and not in zeige(), which empties m_zeilen alone; text typed into it
    // thus outlives a reload.
    auto *formular = new QWidget;
    auto *fl = new QVBoxLayout(formular);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(10);
    fl->addWidget(m_seriennummern);
    fl->addWidget(hinzu, 0, Qt::AlignLeft);
    m_formular = artikel_karten::fuss(formular);
    karte->inhalt()->addWidget(m_formular);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    zeige();
}

// An empty result means that nothing was picked. A present one may still equal the saved status,
// since choosing the saved entry again is remembered too.
std::optional<QString> GeraeteKarte::gewaehlt(qint64 geraetId) const
{
    if (!m_gewaehlt.contains(geraetId))
        return std::nullopt;
    return m_gewaehlt.value(geraetId);
}

void GeraeteKarte::zeige()
{
    const ArtikelVoll &v = voll();
    // Without the stock right the form is hidden, not removed, so its text is still there if the
    // right returns.
    m_formular->setVisible(v.rechte.bestand);
    leereLayout(m_zeilen);
    if (v.einzelgeraete.isEmpty())
        m_zeilen->addWidget(artikel_karten::leer(QStringLiteral("Noch keine Geräte erfasst.")));
    for (const Geraet &g : v.einzelgeraete)
        m_zeilen->addWidget(baueZeile(g, v.rechte.bestand));
}

// Returns the inspection parts in display order, next date before last one, for baueZeile() to
// place in the row. A unit that needs no inspection gives an empty list even if it has dates.
QList<QWidget *> GeraeteKarte::pruefung(const Geraet &g) const
{
    QList<QWidget *> teile;
    if (!g.brauchtPruefung())
        return teile;
    if (g.nextInspection) {
        const QString datum = format::datum(g.nextInspection);
        // An empty stage equals neither text below, so it ends in the plain "Prüfung" line, as
        // does a stage other than those two.
        const std::optional<QString> stufe = g.pruefStufe(Uhr::aktuell().jetzt(), voll().pruefFristTage);
        if (stufe == u"faellig")
            teile.append(new ArtMarke(QStringLiteral("Prüfung überfällig seit ") + datum, QStringLiteral("err")));
        else if (stufe == u"bald")
            teile.append(new ArtMarke(QStringLiteral("Prüfung fällig ") + datum, QStringLiteral("warn")));
        else
            teile.append(artikel_karten::klein(QStringLiteral("Prüfung ") + datum));
    }
    if (g.lastInspection)
        teile.append(artikel_karten::klein(QStringLiteral("geprüft ") + format::datum(g.lastInspection)));
    return teile;
}

// The button handlers capture the unit by value, because a click comes long after the reference
// passed in here may have ended.
QWidget *GeraeteKarte::baueZeile(const Geraet &g, bool bestand)
{
    const QString nummer = QString::number(g.id);
    QLabel *serial = textLabel(g.serial, Schrift::nummer(farbe::c(farbe::text)));
    serial->setMinimumWidth(120);
    QList<QWidget *> teile{serial};
    if (g.inventoryNo)
        teile.append(artikel_karten::klein(*g.inventoryNo));
    teile.append(new ArtMarke(geraetStatusText(g.status), geraetStatusArt(g.status)));
    teile.append(pruefung(g));
    if (g.notes)
        teile.append(artikel_karten::klein(*g.notes));

    if (bestand) {
        // Picking only remembers the status; "Setzen" sends it. The list stays usable while a
        // change runs.
        QList<KleinOption> optionen;
        // Stays -1 when the table lacks the unit's status, which the block after the loop relies
        // on.
        int gespeichert = -1;
        for (int i = 0; i < int(std::size(geraetStatus)); ++i) {
            optionen.append({i, QString::fromUtf16(geraetStatus[i].text)});
            if (g.status == QStringView(geraetStatus[i].status))
                gespeichert = i;
        }
        // An unknown status gets its own option behind the table's: with entries 0 to 4 it becomes
        // 5. Without it the list could not show what is really stored.
        if (gespeichert < 0) {
            gespeichert = int(optionen.size());
            optionen.append({gespeichert, g.status});
        }
        // Turns an option value back into a status. With an unknown stored status, value 5 fails
        // the range check and gives g.status instead of reading past the table, while value 1
        // gives "defekt".
        const auto statusVon = [g, gespeichert](int wert) {
            return wert >= 0 && wert < int(std::size(geraetStatus)) && wert != gespeichert
                       ? QString::fromUtf16(geraetStatus[wert].status)
                       : g.status;
        };
        // Begins with the saved status and lets a remembered pick override it: saved "ok" and
        // picked "defekt" selects 1. A pick that the table lacks leaves the saved entry selected.
        int aktuell = gespeichert;
        if (const std::optional<QString> gewaehlt = this->gewaehlt(g.id)) {
            for (int i = 0; i < int(std::size(geraetStatus)); ++i) {
                if (*gewaehlt == QStringView(geraetStatus[i].status))
                    aktuell = i;
            }
        }
        const qint64 geraetId = g.id;
        auto *status = new KleinAuswahl({.aktuell = aktuell,
                                         .optionen = optionen,
                                         .onChanged = [this, geraetId, statusVon](int wert) {
                                             // Writes to the card and not to the row, so the
                                             // choice is found again by gewaehlt() when the row is
                                             // rebuilt. A later pick for the same unit replaces
                                             // the earlier one.
                                             m_gewaehlt.insert(geraetId, statusVon(wert));
                                         },
                                         .breite = 150});
        status->setObjectName(QStringLiteral("status-") + nummer);
        status->setAccessibleName(QStringLiteral("Status von ") + g.serial);
        QList<QWidget *> steuerung{status};

        auto *setzen = sperrbar(new Knopf({.text = QStringLiteral("Setzen"), .onPressed = [this, g] { this->setzen(g); }, .klein = true}));
        setzen->setObjectName(QStringLiteral("setzen-") + nummer);
        steuerung.append(setzen);
        // Same condition as in pruefung(), so the inspection buttons and the inspection dates are
        // limited to the same units.
        if (g.brauchtPruefung()) {
            auto *termin = sperrbar(new Knopf({.text = QStringLiteral("Prüftermin"),
                                                .onPressed = [this, g] { pruefdatum(g); },
                                                .klein = true,
                                                .symbol = Symbol::kalender}));
            termin->setObjectName(QStringLiteral("pruefdatum-") + nummer);
            steuerung.append(termin);
            auto *heute = sperrbar(new Knopf({.text = QStringLiteral("Geprüft"),
                                               .onPressed = [this, g] { geprueft(g); },
                                               .klein = true,
                                               .tooltip = QStringLiteral("Heute geprüft – nächste Prüfung in ")
                                                          + format::anzahl(voll().pruefMonate, u"Monat", u"Monaten")}));
            heute->setObjectName(QStringLiteral("geprueft-") + nummer);
            steuerung.append(heute);
        }
        QWidget *weg = sperrbar(artikel_karten::entfernenKnopf(QStringLiteral("Gerät entfernen"), [this, g] { entfernen(g); }));
        weg->setObjectName(QStringLiteral("geraet-entfernen-") + nummer);
        steuerung.append(weg);
        // The controls wrap as one block.
        teile.append(artikel_karten::fliesszeile(steuerung, 8, 6));
    }
    QWidget *zeile = artikel_karten::fliesszeile(teile, 10, 6);
    zeile->setObjectName(QStringLiteral("geraet-") + nummer);
    zeile->setContentsMargins(0, 5, 0, 5);
    return zeile;
}

// Looks the pick up at the moment of the click, so the row need not be rebuilt after picking. With
// no pick it sends the saved status. The note travels along with the status, a missing one as an
// empty string.
void GeraeteKarte::setzen(const Geraet &g)
{
    // Copied before the coroutine starts: g lives in the button's handler, which can disappear
    // with its row while the change is still running.
    const qint64 artikel = id();
    const qint64 geraetId = g.id;
    const QString status = m_gewaehlt.value(g.id, g.status);
    const QString notiz = g.notes.value_or(QString());
    starte([this, artikel, geraetId, status, notiz]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, geraetId, status, notiz](TechnikRepository &r) {
            return r.geraetSetzen(artikel, geraetId, notiz, status);
        };
        const bool ok = co_await lauf(std::move(aenderung));
        // The pick is forgotten only on success. After a failure it stays in the list, ready for
        // another press of "Setzen".
        if (ok)
            m_gewaehlt.remove(geraetId);
    });
}

// Sends the saved status, not the one in m_gewaehlt, so recording an inspection neither applies
// nor drops a pick that still waits for "Setzen". The final true is what sets this call apart from
// the one in setzen().
void GeraeteKarte::geprueft(const Geraet &g)
{
    const qint64 artikel = id();
    const qint64 geraetId = g.id;
    const QString status = g.status;
    const QString notiz = g.notes.value_or(QString());
    starte([this, artikel, geraetId, status, notiz]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, geraetId, status, notiz](TechnikRepository &r) {
            return r.geraetSetzen(artikel, geraetId, notiz, status, true);
        };
        co_await lauf(std::move(aenderung));
    });
}

// Asks for the date first and sends it with the saved status and note; the false before the date
// means that this call does not record an inspection. As in geprueft(), a waiting pick is left
// alone.
void GeraeteKarte::pruefdatum(const Geraet &g)
{
    const qint64 artikel = id();
    const qint64 geraetId = g.id;
    const QString status = g.status;
    const QString notiz = g.notes.value_or(QString());
    const std::optional<QString> naechste = g.nextInspection;
    starte([this, artikel, geraetId, status, notiz, naechste]() -> QCoro::Task<> {
        const QDate heute = Uhr::aktuell().heute();
        auto *dialog = new KalenderDialog(DatumFeld::ersterTag(heute, jahreZurueck), DatumFeld::letzterTag(heute),
                                          DatumFeld::anfangsTag(naechste, heute, jahreZurueck), window());
        // Held as a named local so that it lasts to the end of the coroutine, on the cancelled
        // path as well as after the date has been read.
        const DialogWeg weg{dialog};
        dialog->setzeTitel(QStringLiteral("Nächste Prüfung"));
        const int ergebnis = co_await zeigeDialog(dialog);
        if (ergebnis != QDialog::Accepted)
            co_return;
        // The date is taken as text now, so the change carries its own copy and does not reach
        // back into the dialog.
        const QString datum = format::alsIso(dialog->datum());
        TechnikAenderung aenderung = [artikel, geraetId, status, notiz, datum](TechnikRepository &r) {
            return r.geraetSetzen(artikel, geraetId, notiz, status, false, datum);
        };
        co_await lauf(std::move(aenderung));
    });
}

// Nothing is sent until the question is answered with yes; any other answer ends the coroutine
// without a change.
void GeraeteKarte::entfernen(const Geraet &g)
{
    const qint64 artikel = id();
    const qint64 geraetId = g.id;
    starte([this, artikel, geraetId]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), QStringLiteral("Gerät wirklich entfernen?"),
                                                   QStringLiteral("Gerät entfernen"), true);
        if (!ja)
            co_return;
        TechnikAenderung aenderung = [artikel, geraetId](TechnikRepository &r) { return r.geraetEntfernen(artikel, geraetId); };
        co_await lauf(std::move(aenderung));
    });
}

// Hands the text on as typed, without splitting it into serial numbers here. The field is emptied
// only after success, so a failed attempt does not cost the user the typed list.
void GeraeteKarte::hinzufuegen()
{
    const qint64 artikel = id();
    const QString text = m_seriennummern->text();
    starte([this, artikel, text]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, text](TechnikRepository &r) { return r.geraeteHinzufuegen(artikel, text); };
        const bool ok = co_await lauf(std::move(aenderung));
        if (ok)
            m_seriennummern->setzeText(QString());
    });
}

} // namespace quorvel::material
