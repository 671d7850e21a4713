// What the quick entry inserts and creates.
#include "schnelleingabe.h"

#include "positionen_liste_state.h"
#include "positionen_zeile.h"
#include "zubehoer_dialog.h"

#include "core/providers/zukunft.h"
#include "core/ui/aktion.h"
#include "core/ui/haken.h"
#include "core/ui/kleinfeld.h"
#include "features/material/presentation/schnellanlage_dialog.h"
#include "features/projekte/presentation/projekt_providers.h"

namespace quorvel::positionen_inhalt {

using material::Artikel;
using schnell::HinzuArt;

// Rows carry the index they were built with, so it is checked against the present hits: with three
// hits, 0 to 2 are accepted and 3 does nothing.
void Schnelleingabe::waehleTreffer(int index)
{
    if (index >= 0 && index < m_treffer.size())
        starteEinfuegen(m_treffer.at(index));
}

void Schnelleingabe::starteEinfuegen(const Artikel &artikel)
{
    // The article is copied into the task, because m_treffer may be replaced while the insertion
    // is still waiting.
    m_scope.starte([this, artikel] { return einfuegen(artikel); });
}

void Schnelleingabe::anlegenPassend()
{
    // The typed text is carried over for a service or goods for sale in the project's form; both
    // flags stay false in the other cases, which means equipment.
    const QString name = m_text.trimmed();
    bool dienst = false;
    bool verkauf = false;
    if (m_oben && m_art == HinzuArt::dienst) {
        dienst = true;
    } else if (m_oben && m_art == HinzuArt::verkauf) {
        verkauf = true;
    }
    // The plain create row of equipment and of a change order opens the dialog empty.
    const QString vorgabe = dienst || verkauf ? name : QString();
    m_scope.starte([this, dienst, vorgabe, verkauf] { return neuAnlegen(dienst, vorgabe, verkauf); });
}

void Schnelleingabe::dienstAnlegenStarten()
{
    m_scope.starte([this] { return dienstAnlegen(); });
}

// Writes one position, resets the inputs, then offers its accessories and writes those as a second
// step. The article comes by value, so that the coroutine keeps its own copy across each wait.
QCoro::Task<> Schnelleingabe::einfuegen(Artikel artikel)
{
    // m_laeuft holds back a second Enter while the first write is pending. The quantity test also
    // catches the 0 that mengeAus gives for unreadable text.
    if (m_laeuft || m_menge < 1)
        co_return;
    std::optional<QString> tage;
    const QString tageText = m_tageFeld->text().trimmed();
    // Days count just for a service that is charged by days; for other articles text left in the
    // field is ignored. The number is checked here, but the typed text itself is sent on, so "1,5"
    // stays "1,5".
    if (artikel.istDienstleistung() && !artikel.ohneTage() && !tageText.isEmpty()) {
        if (!zahlAusEingabe(tageText)) {
            aktion::melde(this, QStringLiteral("Tage «%1» sind keine eindeutige Zahl – bitte wie 2 oder 1,5 schreiben. "
                                               "Es wurde nichts eingefügt.")
                                    .arg(tageText));
            co_return;
        }
        tage = tageText;
    }
    zu();
    m_laeuft = true;
    // The widget can be destroyed during any wait below. The pointer turns null then, so it is
    // tested after each co_await before a member is touched.
    const QPointer<Schnelleingabe> selbst(this);
    // Kept for the accessories: after the insertion m_menge is back at 1 and the period may be
    // changed, yet accessories for 4 pieces must still be written for 4.
    const qint64 menge = m_menge;
    const qint64 phase = m_phaseId;
    EinfuegeAngaben angaben;
    angaben.artikelId = artikel.id;
    angaben.menge = menge;
    angaben.tage = tage;
    angaben.phaseId = artikel.istVerkauf() ? 0 : phase;
    angaben.istOption = m_option;
    const std::shared_ptr<PositionenWege> wege = m_container.read(positionenWegeProvider(m_state.quelle()));
    QCoro::Task<EinfuegeErgebnis> schreiben = wege->einfuegen(m_state.wirksameMarke(), std::move(angaben));
    // Inserted, but its answer unreadable: the lines are read again; the entry keeps its input.
    const QPointer<ListeState> state(&m_state);
    const auto neuLesen = [state] {
        if (state)
            state->neuLaden();
    };
    const std::optional<EinfuegeErgebnis> ergebnis = co_await aktion::mitFehleranzeige(this, std::move(schreiben), neuLesen);
    if (!selbst)
        co_return;
    // Released before the result is looked at, so that a failed write does not block the next try.
    m_laeuft = false;
    if (!ergebnis)
        co_return;

    // The inputs start afresh; kind, phase and category stay.
    m_suche->clear();
    // The members are reset beside their fields, so the next insertion does not depend on the
    // fields reporting a change made by code.
    m_text.clear();
    m_mengeFeld->setText(QStringLiteral("1"));
    m_menge = 1;
    m_tageFeld->clear();
    // baueUnten makes no option box.
    if (m_optionHaken)
        m_optionHaken->setzeAn(false);
    m_option = false;
    m_index = 0;
    aktualisiere();
    m_suche->setFocus(Qt::OtherFocusReason);
    const std::optional<qint64> neueId = ergebnis->position ? std::optional<qint64>(ergebnis->position->id) : std::nullopt;
    co_await m_state.nachEinfuegen(neueId);
    if (!selbst)
        co_return;
    if (const QString meldung = ergebnis->meldung(); !meldung.isEmpty())
        aktion::melde(this, meldung);

    if (ergebnis->zubehoer.isEmpty())
        co_return;
    const std::optional<QList<qint64>> ids = co_await zubehoer_dialog::zeigeZubehoerDialog(this, artikel.anzeige(),
                                                                                            ergebnis->zubehoer);
    if (!selbst)
        co_return;
    m_suche->setFocus(Qt::OtherFocusReason);
    if (!ids || ids->isEmpty())
        co_return;
    // In the project the accessories go after the position just inserted; a change order passes no
    // position.
    const std::optional<qint64> nach = m_oben ? neueId : std::nullopt;
    QCoro::Task<qint64> zubehoer = wege->zubehoerEinfuegen(artikel.id, menge, nach, phase, *ids);
    const QPointer<ListeState> liste(&m_state);
    const auto nachlesen = [liste] {
        if (liste)
            liste->neuLaden();
    };
    const std::optional<qint64> anzahl = co_await aktion::mitFehleranzeige(this, std::move(zubehoer), nachlesen);
    if (!anzahl || !selbst)
        co_return;
    co_await m_state.nachEinfuegen(std::nullopt);
    if (!selbst)
        co_return;
    aktion::melde(this, *anzahl == 1 ? QStringLiteral("1 Zubehörteil eingefügt.")
                                     : QStringLiteral("%1 Zubehörteile eingefügt.").arg(*anzahl));
}

// Opens the create dialog and passes the new article to einfuegen, so the same checks of quantity
// and days apply. A cancelled dialog inserts nothing.
QCoro::Task<> Schnelleingabe::neuAnlegen(bool dienst, QString name, bool verkauf)
{
    zu();
    const QPointer<Schnelleingabe> selbst(this);
    material::schnellanlage_dialog::Vorgaben vorgaben;
    vorgaben.verkauf = verkauf;
    if (dienst)
        vorgaben.vorgabeEinheit = QStringLiteral("Tage");
    // Text shorter than a search needs is not offered as a name.
    if (name.size() >= schnell::mindestLaenge)
        vorgaben.vorgabeName = name;
    const std::optional<Artikel> neu
        = co_await material::schnellanlage_dialog::zeigeSchnellanlage(this, dienst, vorgaben, m_container);
    if (!selbst)
        co_return;
    m_suche->setFocus(Qt::OtherFocusReason);
    if (neu)
        co_await einfuegen(*neu);
}

// Looks for a service with the typed name before creating one, so that an existing service is
// inserted instead of being made twice.
QCoro::Task<> Schnelleingabe::dienstAnlegen()
{
    // Read before the first wait, so that lookup, comparison and dialog use the same name even if
    // the field changes meanwhile.
    const QString text = m_text.trimmed();
    zu();
    const QPointer<Schnelleingabe> selbst(this);
    std::optional<Artikel> dienst;
    try {
        const material::ArtikelSuche suche{.art = QStringLiteral("dienst"), .suche = text};
        const auto quelle = material::artikelSucheProvider(suche);
        const material::ArtikelSeite seite = co_await zukunft(m_container, quelle);
        for (const Artikel &a : seite.items) {
            // The search may return partial matches, so the whole name is compared, ignoring case
            // and outer blanks: "transport" finds "Transport " but not "Transport Nord". The first
            // match wins.
            if (a.name.trimmed().compare(text, Qt::CaseInsensitive) == 0) {
                dienst = a;
                break;
            }
        }
    } catch (const Abgebrochen &) {
        // A cancellation has to pass on; the handler below would take it for a failed lookup and
        // open the dialog.
        throw;
    } catch (...) {
        // A failed lookup: the service is created.
    }
    if (!selbst)
        co_return;
    if (!dienst) {
        material::schnellanlage_dialog::Vorgaben vorgaben;
        vorgaben.satzPflicht = true;
        vorgaben.vorgabeEinheit = QStringLiteral("Tage");
        vorgaben.vorgabeName = text;
        dienst = co_await material::schnellanlage_dialog::zeigeSchnellanlage(this, true, vorgaben, m_container);
        if (!selbst || !dienst)
            co_return;
    }
    m_suche->setFocus(Qt::OtherFocusReason);
    co_await einfuegen(*dienst);
}

} // namespace quorvel::positionen_inhalt
