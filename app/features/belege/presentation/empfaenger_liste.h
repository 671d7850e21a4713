#pragma once

#include "core/ui/feldueberlage.h"
#include "features/belege/models/beleg.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quorvel {

class EmpfaengerWahl;
class KleinFeld;
class AufklapperEintrag;
class ZeilenStapel;
struct EmpfZeile;

// One entry of a row's list of suggestions: a suggestion of the send form, or the address the
// user typed (`eingabe`). An entry with a `hinweis` is shown dimmed and cannot be chosen.
struct EmpfEintrag
{
    int index = -1; // the suggestion's place in the form's list; -1 for the typed address
    std::optional<beleg::Adresse> adresse;
    std::optional<QString> eingabe;
    std::optional<QString> hinweis;

    // The mail of the suggestion, or the typed address.
    QString mail() const;
    bool gleich(const EmpfEintrag &anderer) const;
};

// A group of entries under its title ("FIRMA", …; empty for a code the block does not know).
struct EmpfGruppe
{
    QString titel;
    QList<EmpfEintrag> eintraege;
};

// What a row's list shows for a search text: the entry for a typed address, the groups, and a
// note when the matches were found inside the words rather than at their start.
struct EmpfInhalt
{
    std::optional<EmpfEintrag> eingabe;
    QList<EmpfGruppe> gruppen;
    std::optional<QString> hinweis;

    // The entries that can be chosen, in the order shown: those of the groups, then the typed
    // address.
    QList<EmpfEintrag> waehlbare() const;
};

namespace empfaenger_block {

// "FIRMA", "PROJEKT", "KONTAKTE DER FIRMA", "PERSONEN AM PROJEKT", "VON EUCH"; else empty.
QString gruppenTitel(const QString &gruppe);
// Whether a word of the person, origin, name or position, the mail or the label begins with
// `anfrage` (lower case, trimmed).
bool beginntMit(const beleg::Adresse &a, const QString &anfrage);
// Whether label, person, position or mail contain `anfrage` anywhere.
bool enthaelt(const beleg::Adresse &a, const QString &anfrage);
// The list of `zeile` for the search text `suche`.
EmpfInhalt inhalt(const EmpfaengerWahl &wahl, const EmpfZeile &zeile, const QString &suche);

// Where a list goes in its window: below the field, or above it when the room below is short
// and there is more above; `inhaltHoehe` is what the list would like to have.
struct ListenPlatz
{
    QRect rechteck;
    bool oben = false;
};
ListenPlatz listenPlatz(const QRect &feld, int fensterHoehe, int inhaltHoehe);

} // namespace empfaenger_block

// The open list of one recipient row: the search field ("empf-suche-<art>-<n>"), then,
// scrolling, the note, the groups of suggestions, the typed address and the message when there
// is nothing to offer ("empf-keine-treffer"). It lies over the dialog at its field.
class EmpfListe final : public FeldUeberlage
{
    Q_OBJECT
public:
    explicit EmpfListe(QWidget *feld);

    KleinFeld *suche() const { return m_suche; }
    // Shows `inhalt`; a tap on an entry runs `waehle` with it.
    void zeige(const EmpfInhalt &inhalt, std::function<void(const EmpfEintrag &)> waehle);
    // Highlights the selectable entry at `index` (-1: none).
    void markiere(int index);
    void platziere() override;

private:
    QWidget *baue(const EmpfInhalt &inhalt, const std::function<void(const EmpfEintrag &)> &waehle);
    // The built entry of the selectable entry at `index`, or nullptr while it is not built.
    AufklapperEintrag *gebaut(int index) const;
    // Scrolls the selectable entry at `index` into the middle of the list; its row is built there.
    void zeigeEintrag(int index);

    KleinFeld *m_suche;
    QPointer<ZeilenStapel> m_zeilen;
    QList<int> m_waehlbare; // the rows of the selectable entries, in the order of EmpfInhalt::waehlbare
    int m_markiert = -1;
};

} // namespace quorvel
