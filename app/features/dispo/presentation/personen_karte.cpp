/*
 * Shows and edits the contacts of one project in a card, as a table for users who may edit and as
 * plain lines for the others. Incoming contact maps become rows; each row widget works on its own
 * copy of a row and hands the whole copy back to the card, by index, on every edit. The card's row
 * list is therefore what gets saved. Fingerprints of the last accepted list and of the current
 * rows decide whether a newer list may replace them. Saving locks the table, sends the rows and
 * rebuilds the view from the answer.
 */
#include "personen_karte.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/datumfeld.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/querroller.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/dispo/presentation/dispo_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int personenSpaltenAbstand = 6;
constexpr int personenZeilenAbstand = 6;

enum class PersonFeld { funktion, vorname, name, firma, festnetz, mobil, email, von, bis, portal, ls };

// One table column. Header and rows are built from the same kind of list with the same fixed
// widths, which is what keeps titles and editors lined up without a grid layout.
struct PersonenSpalte
{
    PersonFeld art;
    const char *titel;
    int breite;
    const char *tooltip;
    // Last part of the editor's object name: the first name in the first row is
    // "person-0-first_name".
    const char *schluessel;
};

// The list order is the column order on screen. The mobile column is inserted between landline and
// e-mail, so 11 columns come back with it and 10 without.
QList<PersonenSpalte> personenSpalten(bool mitMobil)
{
    QList<PersonenSpalte> spalten{{PersonFeld::funktion, "Funktion", 150, "", "role"},
                                  {PersonFeld::vorname, "Vorname", 120, "", "first_name"},
                                  {PersonFeld::name, "Name", 140, "", "name"},
                                  {PersonFeld::firma, "Firma", 150, "", "company"},
                                  {PersonFeld::festnetz, "Festnetz", 120, "", "phone"}};
    if (mitMobil)
        spalten.append({PersonFeld::mobil, "Mobil", 120, "", "mobile"});
    spalten.append({{PersonFeld::email, "E-Mail", 170, "", "email"},
                    {PersonFeld::von, "vor Ort ab", 140, "Ab wann die Person vor Ort ist – nur dann steht sie in der Dispo",
                     "date_from"},
                    {PersonFeld::bis, "bis", 140, "", "date_to"},
                    {PersonFeld::portal, "Portal", 56, "Im Freelancer-Portal zeigen", "show_portal"},
                    {PersonFeld::ls, "LS", 56, "Auf dem Lieferschein zeigen", "show_delivery"}});
    return spalten;
}

// Points into `z` itself, so writing through the result changes the row. Null for the date and
// checkbox columns; PersonZeilenWidget uses that null to choose the kind of editor, so a new text
// column needs a case here or it would end up as a checkbox.
QString *personTextFeld(PersonZeile &z, PersonFeld art)
{
    switch (art) {
    case PersonFeld::funktion:
        return &z.funktion;
    case PersonFeld::vorname:
        return &z.vorname;
    case PersonFeld::name:
        return &z.name;
    case PersonFeld::firma:
        return &z.firma;
    case PersonFeld::festnetz:
        return &z.festnetz;
    case PersonFeld::mobil:
        return &z.mobil;
    case PersonFeld::email:
        return &z.email;
    default:
        return nullptr;
    }
}

QWidget *personenKopf(const QList<PersonenSpalte> &spalten)
{
    auto *kopf = new QWidget;
    auto *reihe = new QHBoxLayout(kopf);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(personenSpaltenAbstand);
    TextStil stil = Schrift::klein();
    stil.schrift.setWeight(QFont::DemiBold);
    for (const PersonenSpalte &s : spalten) {
        auto *titel = textLabel(QString::fromUtf8(s.titel), stil);
        titel->setFixedWidth(s.breite);
        titel->setToolTip(QString::fromUtf8(s.tooltip));
        // The checkbox columns are centred here because their cells centre the checkbox as well.
        const bool mitte = s.art == PersonFeld::portal || s.art == PersonFeld::ls;
        titel->setAlignment((mitte ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        reihe->addWidget(titel);
    }
    reihe->addStretch(1);
    return kopf;
}

// Joins the filled parts only, so a gap leaves no stray comma: with no first name, name "Berg" and
// mobile "0123" the result is "Berg, 0123". The function is left out because baueLeseansicht puts
// it in a label above.
QString personLeseZeile(const PersonZeile &z)
{
    QStringList teile;
    const QString wer = (z.vorname.trimmed() + u' ' + z.name.trimmed()).trimmed();
    for (const QString &t : {wer, z.firma.trimmed(), z.festnetz.trimmed(), z.mobil.trimmed(), z.email.trimmed()}) {
        if (!t.isEmpty())
            teile.append(t);
    }
    return teile.join(QStringLiteral(", "));
}

} // namespace

// The editors of one person; every change goes to the card at once.
class PersonZeilenWidget final : public QWidget
{
public:
    using Aenderung = std::function<void(const PersonZeile &, bool nameGeaendert)>;

    // Builds one editor per column from `spalten`. The callbacks capture `this` and change m_zeile
    // before they report, so the card receives the complete row and not just the changed field.
    PersonZeilenWidget(int index, PersonZeile zeile, const QList<PersonenSpalte> &spalten, Aenderung aenderung)
        : m_zeile(std::move(zeile)), m_aenderung(std::move(aenderung))
    {
        setObjectName(QStringLiteral("person-%1").arg(index));
        auto *reihe = new QHBoxLayout(this);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(personenSpaltenAbstand);
        for (const PersonenSpalte &s : spalten) {
            const QString schluessel = QStringLiteral("person-%1-").arg(index) + QLatin1String(s.schluessel);
            QWidget *w = nullptr;
            // `wert` is read just for the starting text. The callback looks the field up again by
            // its kind and can dereference without a check, since this branch is entered only for
            // kinds that have a text field.
            if (QString *wert = personTextFeld(m_zeile, s.art)) {
                auto *feld = new KleinFeld({.text = *wert,
                                            .platzhalter = s.art == PersonFeld::funktion ? QStringLiteral("z.B. Hallentechnik")
                                                                                       : QString(),
                                            .breite = s.breite,
                                            .onChanged = [this, art = s.art](const QString &text) {
                                                *personTextFeld(m_zeile, art) = text;
                                                // The flag is true for the name column alone; it is
                                                // what lets the card think about adding another
                                                // empty row.
                                                m_aenderung(m_zeile, art == PersonFeld::name);
                                            }});
                feld->setAccessibleName(QString::fromUtf8(s.titel));
                w = feld;
            } else if (s.art == PersonFeld::von || s.art == PersonFeld::bis) {
                const bool von = s.art == PersonFeld::von;
                // The dates are optionals, so clearing one can be told apart from any text and is
                // passed on as it comes.
                auto *datum = new DatumFeld({.wert = von ? m_zeile.von : m_zeile.bis,
                                             .onChanged = [this, von](const std::optional<QString> &wert) {
                                                 (von ? m_zeile.von : m_zeile.bis) = wert;
                                                 m_aenderung(m_zeile, false);
                                             },
                                             .jahreZurueck = 5});
                datum->setFixedWidth(s.breite);
                datum->setAccessibleName(QString::fromUtf8(s.titel));
                w = datum;
            } else {
                const bool portal = s.art == PersonFeld::portal;
                auto *haken = new Haken(QString(), portal ? m_zeile.zeigePortal : m_zeile.zeigeLieferschein,
                                        [this, portal](bool an) {
                                            (portal ? m_zeile.zeigePortal : m_zeile.zeigeLieferschein) = an;
                                            m_aenderung(m_zeile, false);
                                        });
                // The checkbox has no text of its own and the column title is only a short form,
                // so the tooltip's sentence serves as its accessible name.
                haken->setAccessibleName(QString::fromUtf8(s.tooltip));
                // The checkbox sits in a cell of the column's width so that it can be centred. The
                // cell goes into the row, but the object name belongs to the checkbox, which is
                // why this branch skips the shared naming below.
                auto *zelle = new QWidget;
                zelle->setFixedWidth(s.breite);
                auto *mitte = new QHBoxLayout(zelle);
                mitte->setContentsMargins(0, 0, 0, 0);
                mitte->addWidget(haken, 0, Qt::AlignCenter);
                haken->setObjectName(schluessel);
                reihe->addWidget(zelle);
                continue;
            }
            w->setObjectName(schluessel);
            reihe->addWidget(w);
        }
        reihe->addStretch(1);
    }

private:
    // The widget's own copy. The card never writes back into it; when the card takes over other
    // rows it builds new widgets.
    PersonZeile m_zeile;
    Aenderung m_aenderung;
};

// Takes over the contacts first and then watches the right to edit. The view is built from that
// watcher, not directly here, and is rebuilt whenever the right is reported anew.
PersonenKarte::PersonenKarte(qint64 projektId, QList<JsonObjekt> kontakte, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_kontakte(std::move(kontakte))
{
    setObjectName(QStringLiteral("PersonenKarte"));
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(absatz(QStringLiteral("Leute, die nicht im Kundenstamm und nicht in eurer Freelancer-Liste stehen: "
                                            "Veranstalter, Hallentechnik, Agentur, Location. Sie gehören nur zu diesem "
                                            "Projekt."),
                             Schrift::klein()));
    spalte->addSpacing(12);
    auto *ansicht = new QWidget;
    m_ansicht = new QVBoxLayout(ansicht);
    m_ansicht->setContentsMargins(0, 0, 0, 0);
    m_ansicht->setSpacing(0);
    spalte->addWidget(ansicht);
    m_karte = new Karte({.titel = QStringLiteral("Personen am Projekt"),
                         .untertitel = QStringLiteral("externe Ansprechpartner – Grundlage der Dispo"),
                         .kind = inhalt});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_karte);

    // Must come before the watcher, because baueTabelle creates its widgets from m_zeilen.
    _uebernehmen(m_kontakte);
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darfBearbeiten = darf;
        baueAnsicht();
    }, m_container);
}

// setzeKontakte compares this with _jetzt, so both must use the same row key, separator and order.
QString PersonenKarte::_abdruck(const QList<JsonObjekt> &kontakte)
{
    QStringList teile;
    for (const JsonObjekt &k : kontakte)
        teile.append(PersonZeile::fromJson(k).schluessel());
    return teile.join(QChar(0x0002));
}

// Equal to m_angenommen as long as the user has changed nothing. Untouched rows are skipped
// because the empty row at the end has no counterpart in the contact list.
QString PersonenKarte::_jetzt() const
{
    QStringList teile;
    for (const PersonZeile &z : m_zeilen) {
        if (!z.unberuehrt())
            teile.append(z.schluessel());
    }
    return teile.join(QChar(0x0002));
}

// Can be called repeatedly: a last row that is still empty is kept and no second one is added. The
// check for an empty list has to come first, since last() needs an element.
void PersonenKarte::_leereZeileAnhaengen()
{
    if (m_zeilen.isEmpty() || !m_zeilen.last().leer())
        m_zeilen.append(PersonZeile::leereZeile());
}

// Replaces the rows and remembers the fingerprint they started from. The view is not touched, so
// callers must follow with baueAnsicht, or old row widgets would report their edits against the
// new rows.
void PersonenKarte::_uebernehmen(const QList<JsonObjekt> &kontakte)
{
    m_zeilen.clear();
    for (const JsonObjekt &k : kontakte)
        m_zeilen.append(PersonZeile::fromJson(k));
    m_angenommen = _abdruck(kontakte);
    _leereZeileAnhaengen();
}

void PersonenKarte::_zeilenAus(const QList<JsonObjekt> &kontakte)
{
    _uebernehmen(kontakte);
}

// Without contacts the column is shown. Otherwise one contact map with the key "mobile" is enough,
// even if its value is empty; if no map has the key the column is left out.
bool PersonenKarte::mitMobil() const
{
    if (m_kontakte.isEmpty())
        return true;
    for (const JsonObjekt &k : m_kontakte) {
        if (k.enthaelt("mobile"))
            return true;
    }
    return false;
}

// Keeps the newest contacts in any case, but swaps the rows only if the list really differs and
// the user has no edits. Say A was accepted and B arrives: with rows still equal to A, B is taken
// over; with an edited row the rows stay and A remains the reference.
void PersonenKarte::setzeKontakte(const QList<JsonObjekt> &kontakte)
{
    // Has to be read before m_kontakte is replaced, since mitMobil looks at that list.
    const bool mobilVorher = mitMobil();
    m_kontakte = kontakte;
    const QString neu = _abdruck(kontakte);
    if (neu != m_angenommen && _jetzt() == m_angenommen) {
        _uebernehmen(kontakte);
        baueAnsicht();
    } else if (mobilVorher != mitMobil()) {
        // The rows are kept here, edits included; only the set of columns changes.
        baueAnsicht();
    }
}

// Throws the current view away and builds the one that fits the user's right. The pointers are
// reset because the read-only view has neither table nor button, and speichere checks them for
// null.
void PersonenKarte::baueAnsicht()
{
    leereLayout(m_ansicht);
    m_zeilenWidgets.clear();
    m_tabelle = nullptr;
    m_speichern = nullptr;
    if (m_darfBearbeiten)
        baueTabelle();
    else
        baueLeseansicht();
}

// Reads m_kontakte, not m_zeilen, so the empty input row does not appear here.
void PersonenKarte::baueLeseansicht()
{
    if (m_kontakte.isEmpty()) {
        m_ansicht->addWidget(absatz(QStringLiteral("Niemand eingetragen."), Schrift::klein(), QStringLiteral("personen-leer")));
        return;
    }
    for (const JsonObjekt &k : std::as_const(m_kontakte)) {
        const PersonZeile z = PersonZeile::fromJson(k);
        const QString funktion = z.funktion.trimmed().isEmpty() ? QStringLiteral("Kontakt") : z.funktion;
        m_ansicht->addWidget(textLabel(funktion, Schrift::klein()));
        auto *zeile = absatz(personLeseZeile(z), Schrift::text());
        zeile->setContentsMargins(0, 0, 0, 6);
        m_ansicht->addWidget(zeile);
    }
}

// Creates the header, one widget per row and the save button from the card's current state. This
// can happen while a save is running, so m_speichert decides here too whether the table is enabled
// and the button has an action.
void PersonenKarte::baueTabelle()
{
    const QList<PersonenSpalte> spalten = personenSpalten(mitMobil());
    m_tabelle = new QWidget;
    m_tabelle->setObjectName(QStringLiteral("personen-tabelle"));
    auto *tabelle = new QVBoxLayout(m_tabelle);
    tabelle->setContentsMargins(0, 0, 0, 0);
    tabelle->setSpacing(personenZeilenAbstand);
    tabelle->addWidget(personenKopf(spalten));
    m_tabellenZeilen = new QVBoxLayout;
    m_tabellenZeilen->setSpacing(personenZeilenAbstand);
    tabelle->addLayout(m_tabellenZeilen);
    for (int i = 0; i < m_zeilen.size(); ++i) {
        // The index stays valid for the widget's lifetime in the table, because rows are otherwise
        // only appended, and replacing them rebuilds the widgets.
        auto *w = new PersonZeilenWidget(i, m_zeilen[i], spalten,
                                         [this, i](const PersonZeile &z, bool name) { zeileGeaendert(i, z, name); });
        m_zeilenWidgets.append(w);
        m_tabellenZeilen->addWidget(w);
    }
    m_tabelle->setEnabled(!m_speichert);

    // Minimum width for the sideways scroller, counting one gap per column: 1362 + 11 * 6 = 1428
    // with the mobile column, 1242 + 10 * 6 = 1302 without.
    int mindest = 0;
    for (const PersonenSpalte &sp : spalten)
        mindest += sp.breite + personenSpaltenAbstand;
    auto *roll = new QuerRoller(m_tabelle, mindest, 0, false);
    roll->setObjectName(QStringLiteral("personen-rollbereich"));
    m_ansicht->addWidget(roll);
    m_ansicht->addSpacing(12);

    auto *fuss = new QHBoxLayout;
    fuss->setSpacing(12);
    m_speichern = new Knopf({.text = QStringLiteral("Personen speichern"), .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("personen-speichern"));
    m_speichern->setzeAktion(m_speichert ? std::function<void()>() : [this] { _speichern(); });
    fuss->addWidget(m_speichern);
    fuss->addWidget(absatz(QStringLiteral("Ohne Namen wird die Zeile nicht gespeichert. Sobald ihr die letzte ausfüllt, "
                                          "kommt eine neue."),
                           Schrift::klein()),
                    1);
    m_ansicht->addLayout(fuss);
}

// Stores the edited row and, once a name change has filled the last row, adds the next empty one.
// The new widget is appended to the existing layout instead of rebuilding the table, so the field
// being typed in survives.
void PersonenKarte::zeileGeaendert(int index, const PersonZeile &zeile, bool nameGeaendert)
{
    if (index >= m_zeilen.size())
        return;
    m_zeilen[index] = zeile;
    if (!nameGeaendert || m_zeilen.last().leer())
        return;
    _leereZeileAnhaengen();
    const int neu = int(m_zeilen.size()) - 1;
    // The columns match the header already on screen, because a change of mitMobil leads to a
    // rebuild.
    auto *w = new PersonZeilenWidget(neu, m_zeilen[neu], personenSpalten(mitMobil()),
                                     [this, neu](const PersonZeile &z, bool name) { zeileGeaendert(neu, z, name); });
    m_zeilenWidgets.append(w);
    m_tabellenZeilen->addWidget(w);
}

void PersonenKarte::_speichern()
{
    if (m_speichert)
        return;
    // The payload is fixed at the moment of the click; speichere takes it by value, so it outlives
    // the suspension.
    m_scope.starte([this, nutzlast = unterlagen_inhalt::personenNutzlast(m_zeilen)] { return speichere(nutzlast); });
}

// Runs the save from lock to answer. The card stays locked until the reply is there, which keeps
// edits from being lost when the answer replaces the rows.
QCoro::Task<> PersonenKarte::speichere(JsonListe nutzlast)
{
    m_speichert = true;
    if (m_speichern)
        m_speichern->setzeAktion({});
    if (m_tabelle)
        m_tabelle->setEnabled(false);
    const auto repository = m_container.read(projektRepositoryProvider);
    auto speichern = repository->kontakteSpeichern(m_projektId, nutzlast);
    // The callback holds the container and a copy of the id instead of `this`, so it does not
    // depend on the card.
    ProviderContainer &container = m_container;
    const qint64 projektId = m_projektId;
    const auto neuLesen = [&container, projektId] { container.invalidate(projektDetailProvider(projektId)); };
    const std::optional<QList<JsonObjekt>> antwort =
        co_await aktion::mitFehleranzeige(this, std::move(speichern), neuLesen);
    // Cleared before anything is rebuilt, or baueAnsicht would create a locked table.
    m_speichert = false;
    if (!antwort) {
        // Both pointers are tested again after the wait, since the view may have been rebuilt
        // meanwhile, possibly as the read-only one. The rows are untouched, so the user can try
        // again with the same input.
        if (m_speichern)
            m_speichern->setzeAktion([this] { _speichern(); });
        if (m_tabelle)
            m_tabelle->setEnabled(true);
        co_return;
    }
    // The answer becomes the accepted list. When the invalidated project detail then delivers the
    // same contacts, setzeKontakte finds an equal fingerprint and leaves the rows alone.
    m_kontakte = *antwort;
    _zeilenAus(*antwort);
    baueAnsicht();
    m_container.invalidate(projektDetailProvider(m_projektId));
    m_container.invalidate(dispoProvider(m_projektId));
    aktion::melde(this, QStringLiteral("Gespeichert."));
}

} // namespace quorvel
