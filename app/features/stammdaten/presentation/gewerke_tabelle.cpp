/*
 * Shows one list as an editable table and carries out its writes. `Tabelle` matches incoming
 * entries to `Zeile` widgets by key and owns the creation row; each `Zeile` saves or deletes its
 * own entry. Every write runs the same course: check the input, mark the row or table busy, await
 * the repository, call `_neuLaden`, report a message, and end the busy state. The lists returned
 * by the repository are not used here: new values arrive through the invalidated providers and
 * `Tabelle::zeige`.
 */
#include "gewerke_tabelle.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/parse.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/fokusring.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "gewerk_providers.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::gewerke_screen {

namespace {

constexpr int namenLaenge = 80;
constexpr int ordnungBreite = 80;
constexpr int neuBreite = 320;
constexpr int loeschenSeite = 36;
const QMargins zellenRand(12, 9, 12, 9);

// Header and rows share this one list, which keeps them aligned. The order must match the order in
// which the `Zeile` constructor adds its cells. The fixed columns come to 110 + 70 + 90 + 210 =
// 480, and the name takes the rest; the untitled last column holds the buttons.
const QList<Spalte> &spalten()
{
    static const QList<Spalte> liste{
        {.titel = QStringLiteral("Name"), .flex = 1},
        {.titel = QStringLiteral("Reihenfolge"), .breite = 110, .rechts = true},
        {.titel = QStringLiteral("Aktiv"), .breite = 70, .mitte = true},
        {.titel = QStringLiteral("Freelancer"), .breite = 90, .rechts = true},
        {.breite = 210},
    };
    return liste;
}

bool istGewerk(Art art)
{
    return art == Art::gewerk;
}

// Becomes part of object names such as "gewerk-zeile-7" or "skill-neu", so a change here renames
// those widgets.
QString artText(Art art)
{
    return istGewerk(art) ? QStringLiteral("gewerk") : QStringLiteral("skill");
}

// A row's field: the kit's compact field at input height inside a focus ring.
QLineEdit *zeilenFeld(const QString &text, const QString &name, bool zahl)
{
    auto *feld = new KleinFeld({.hoehe = thema::eingabeHoehe, .schriftgroesse = 14, .text = text, .zahl = zahl,
                                .rechts = zahl});
    feld->setAccessibleName(name);
    return feld;
}

// `w` at the given place of its cell.
QWidget *ausgerichtet(QWidget *w, Qt::Alignment ausrichtung)
{
    auto *zelle = new QWidget;
    auto *reihe = new QHBoxLayout(zelle);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->addWidget(w, 0, ausrichtung);
    return zelle;
}

// Keeps the technical cause in the log and gives back `text` for the user, so a catch block can do
// both in one assignment.
QString unerwartet(const char *was, const std::exception &e, const QString &text)
{
    qCWarning(quorvelLog).noquote() << QString::fromLatin1(was) + QString::fromUtf8(e.what());
    return text;
}

} // namespace

// Entry 7 gives "7|Licht|10|true"; renamed to Ton it gives "7|Ton|10|true" and so gets a new row.
// The count is left out on purpose: with it, a changed number of freelancers would rebuild the row
// and discard typed text. The id comes first and contains no "|", so a name with that character
// cannot make two different ids collide.
QString Eintrag::schluessel() const
{
    return QString::number(id) + u'|' + name + u'|' + QString::number(sortOrder) + u'|'
           + (isActive ? QStringLiteral("true") : QStringLiteral("false"));
}

void _neuLaden(ProviderContainer &container)
{
    container.invalidate(gewerkeProvider);
    container.invalidate(skillsProvider);
    gewerkeFolgen().melde(container);
}

// Chooses by the server's error code and falls back to the exception's own text for codes not
// listed here. `name` is used only for a duplicate, so a delete can leave it out.
QString _meldung(Art art, const ApiException &fehler, std::optional<qint64> anzahl, const QString &name)
{
    const bool gewerk = istGewerk(art);
    if (fehler.error() == QLatin1String("missing_name"))
        return QStringLiteral("Bitte einen Namen eingeben.");
    if (fehler.error() == QLatin1String("duplicate_name"))
        return (gewerk ? QStringLiteral("Das Gewerk «") : QStringLiteral("Den Skill «")) + name
               + QStringLiteral("» gibt es schon.");
    if (fehler.error() == QLatin1String("in_use")) {
        // An object body replaces the caller's count even when it has no readable "anzahl". If the
        // row knew 0 and the body says 3, the text says 3; an object without the number gives a
        // dash, and only a body that is no object leaves the 0.
        if (fehler.data().isMap())
            anzahl = parse::asInt(fehler.data()["anzahl"]);
        const QString zahl = anzahl ? QString::number(*anzahl) : QStringLiteral("–");
        return gewerk ? QStringLiteral("Das Gewerk hängt an ") + zahl
                            + QStringLiteral(" Freelancern. Statt zu löschen könnt ihr es auf «nicht aktiv» setzen – dann "
                                             "verschwindet es aus der Auswahl, ohne dass Angaben verloren gehen.")
                      : QStringLiteral("Der Skill ist bei ") + zahl
                            + QStringLiteral(" Freelancern eingetragen. Setzt ihn auf «nicht aktiv», dann verschwindet er "
                                             "aus der Auswahl, ohne dass die Einstufungen verloren gehen.");
    }
    return fehler.displayMessage();
}

// The cells must be added in the column order of `spalten()`. The member pointers have no value
// until they are assigned here, so `setzeBeschaeftigt` and `zeige`, which use them, come last.
Zeile::Zeile(Art art, const Eintrag &eintrag, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_art(art), m_eintrag(eintrag), m_container(container)
{
    setObjectName(artText(art) + QStringLiteral("-zeile-") + QString::number(eintrag.id));
    auto *layout = new ZellenLayout(spalten(), zellenRand, this);

    m_name = zeilenFeld(eintrag.name, QStringLiteral("Name"), false);
    m_name->setMaxLength(namenLaenge);
    m_name->setObjectName(QStringLiteral("name"));
    layout->fuegeZelleHinzu(new FokusRingAuto(m_name));

    m_ordnung = zeilenFeld(QString::number(eintrag.sortOrder), QStringLiteral("Reihenfolge"), true);
    m_ordnung->setObjectName(QStringLiteral("ordnung"));
    auto *ordnung = new FokusRingAuto(m_ordnung);
    ordnung->setFixedWidth(ordnungBreite);
    layout->fuegeZelleHinzu(ausgerichtet(ordnung, Qt::AlignRight));

    m_aktiv = new Haken(QString(), eintrag.isActive, {});
    m_aktiv->setAccessibleName(QStringLiteral("Aktiv"));
    m_aktiv->setObjectName(QStringLiteral("aktiv"));
    layout->fuegeZelleHinzu(ausgerichtet(m_aktiv, Qt::AlignHCenter));

    m_anzahl = new Zelle({.zahl = true, .rechts = true});
    layout->fuegeZelleHinzu(m_anzahl);

    auto *knoepfe = new QWidget;
    auto *reihe = new QHBoxLayout(knoepfe);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(8);
    m_speichern = new Knopf({.text = QStringLiteral("Speichern")});
    m_speichern->setObjectName(QStringLiteral("speichern"));
    reihe->addWidget(m_speichern);
    m_loeschen = new Knopf({.text = QStringLiteral("×"), .art = KnopfArt::gefahr});
    m_loeschen->setObjectName(QStringLiteral("loeschen"));
    m_loeschen->setAccessibleName(QStringLiteral("Löschen"));
    m_loeschen->setFixedSize(loeschenSeite, loeschenSeite);
    reihe->addWidget(m_loeschen);
    reihe->addStretch(1);
    layout->fuegeZelleHinzu(knoepfe);
    // Also gives the two buttons their actions for the first time; without this call they would do
    // nothing.
    setzeBeschaeftigt(false);
    // Runs once the delete button sits in its layout, since showing a widget that has no parent
    // would open it as a window of its own.
    zeige(eintrag);
}

// Leaves the name, order and tick widgets alone. A difference in those values changes the key, so
// it leads to a new row and not to this call.
void Zeile::zeige(const Eintrag &eintrag)
{
    m_eintrag = eintrag;
    // A count of 0 and an unknown count both appear as a dash, and 5 appears as "5". Only the
    // delete button tells the first two apart.
    const bool mitAnzahl = eintrag.anzahl && *eintrag.anzahl != 0;
    m_anzahl->setzeText(mitAnzahl ? QString::number(*eintrag.anzahl) : QStringLiteral("–"));
    // Only an entry that nobody has can go; one whose count the server does not tell stays.
    m_loeschen->setVisible(eintrag.anzahl == 0);
}

void Zeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A pen 0.5 wide, centred on y = 0.25, covers 0 to 0.5, so the hairline lies fully inside the
    // row's top edge.
    p.setPen(QPen(farbe::c(farbe::trennlinie), 0.5));
    p.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
}

// Buttons are blocked by taking their action away, and the same call with false puts it back. Each
// write must therefore end with that call, or the row stays blocked.
void Zeile::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_speichern->setzeAktion(beschaeftigt ? std::function<void()>()
                                          : [this] { m_scope.starte([this] { return _speichern(); }); });
    m_loeschen->setzeAktion(beschaeftigt ? std::function<void()>()
                                             : [this] { m_scope.starte([this] { return _loeschen(); }); });
}

// Reads the fields before the request is sent, so typing during the wait does not alter what is
// saved.
QCoro::Task<> Zeile::_speichern()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte einen Namen eingeben."));
        co_return;
    }
    bool zahl = false;
    // " 12 " is read as 12. Empty text, "abc" or a number too large for qint64 counts as 0 and
    // does not stop the save.
    qint64 ordnung = m_ordnung->text().trimmed().toLongLong(&zahl);
    if (!zahl)
        ordnung = 0;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(gewerkRepositoryProvider);
    QString meldung = QStringLiteral("Gespeichert.");
    try {
        if (istGewerk(m_art))
            co_await repository->gewerkSpeichern(m_eintrag.id, name, ordnung, m_aktiv->an());
        else
            co_await repository->skillSpeichern(m_eintrag.id, name, ordnung, m_aktiv->an());
        // Reached only after a successful write. After a refusal nothing is reloaded, and the
        // typed values stay in the row for another try.
        _neuLaden(m_container);
    } catch (const ApiException &e) {
        // No count is passed, so an "in_use" answer shows a number only if the server sends one.
        // The typed name is passed for the duplicate message, since `m_eintrag` still has the old
        // one.
        meldung = _meldung(m_art, e, std::nullopt, name);
    } catch (const std::exception &e) {
        meldung = unerwartet("Eintrag nicht gespeichert: ", e, QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."));
    }
    // Success and both handlers meet here, so the message appears and the buttons come back after
    // each of them.
    aktion::melde(this, meldung);
    setzeBeschaeftigt(false);
}

QCoro::Task<> Zeile::_loeschen()
{
    const bool gewerk = istGewerk(m_art);
    // Asks with the name last read from the server, not with an unsaved edit in the field, because
    // that is the entry which will go.
    const QString frage = (gewerk ? QStringLiteral("Gewerk «") : QStringLiteral("Skill «")) + m_eintrag.name
                          + QStringLiteral("» löschen?");
    const bool loeschen = co_await aktion::frageNach(
        this, QStringLiteral("Löschen"), frage, gewerk ? QStringLiteral("Gewerk löschen") : QStringLiteral("Skill löschen"),
        true);
    if (!loeschen)
        co_return;
    // Set only after the confirmation, so declining leaves nothing to undo.
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(gewerkRepositoryProvider);
    QString meldung = gewerk ? QStringLiteral("Gewerk gelöscht.") : QStringLiteral("Skill gelöscht.");
    try {
        if (gewerk)
            co_await repository->gewerkLoeschen(m_eintrag.id);
        else
            co_await repository->skillLoeschen(m_eintrag.id);
        _neuLaden(m_container);
    } catch (const ApiException &e) {
        // The counts may have changed meanwhile.
        _neuLaden(m_container);
        // Hands over the row's own count as the fallback for an "in_use" answer whose body is no
        // object.
        meldung = _meldung(m_art, e, m_eintrag.anzahl);
    } catch (const std::exception &e) {
        meldung = unerwartet("Eintrag nicht gelöscht: ", e, QStringLiteral("Unerwarteter Fehler. Nicht gelöscht."));
    }
    aktion::melde(this, meldung);
    setzeBeschaeftigt(false);
}

// Builds the box from top to bottom: hint, header, rows, creation row. The rows get a layout of
// their own, so adding or removing them never disturbs the parts around it.
Tabelle::Tabelle(Art art, const QString &hinweis, ProviderContainer &container, QWidget *parent)
    : Karte({.ohneInnenabstand = true}, parent), m_art(art), m_container(container)
{
    setObjectName(QStringLiteral("tabelle-") + artText(art));
    if (!hinweis.isEmpty()) {
        auto *rand = new QWidget;
        auto *layout = new QVBoxLayout(rand);
        layout->setContentsMargins(14, 12, 14, 4);
        layout->addWidget(new Hinweis(hinweis));
        inhalt()->addWidget(rand);
    }
    inhalt()->addWidget(new TabellenKopf(spalten()));

    auto *zeilen = new QWidget;
    auto *zeilenLayout = new QVBoxLayout(zeilen);
    zeilenLayout->setContentsMargins(0, 0, 0, 0);
    zeilenLayout->setSpacing(0);
    inhalt()->addWidget(zeilen);
    // The three functions give an entry's key, build a row for a new key, and refresh a row whose
    // key is still there. When entry 7 goes from order 10 to 20, only its row is built anew; the
    // others keep their fields.
    m_zeilen = std::make_unique<GeschluesselteKinder<Eintrag, Zeile>>(
        zeilenLayout, [](const Eintrag &e) { return e.schluessel(); },
        [this](const Eintrag &e) { return new Zeile(m_art, e, m_container); },
        [](Zeile *zeile, const Eintrag &e) { zeile->zeige(e); });

    const bool gewerk = istGewerk(art);
    auto *neu = new KleinFeld({.hoehe = thema::eingabeHoehe, .schriftgroesse = 14,
                               .platzhalter = gewerk ? QStringLiteral("z.B. Licht") : QStringLiteral("z.B. Höhentauglichkeit")});
    neu->setMaxLength(namenLaenge);
    neu->setObjectName(artText(art) + QStringLiteral("-neu"));
    const QString beschriftung = gewerk ? QStringLiteral("Neues Gewerk") : QStringLiteral("Neuer Skill");
    neu->setAccessibleName(beschriftung);
    m_neu = neu;
    // A second Enter while the first creation runs would create the entry twice.
    connect(neu, &QLineEdit::returnPressed, this, [this] {
        // Enter does not go through the button, so taking the button's action away would not stop
        // it; the flag has to be checked here.
        if (!m_beschaeftigt)
            m_scope.starte([this] { return _anlegen(); });
    });
    auto *feld = new FeldHuelle({.kind = new FokusRingAuto(neu), .label = beschriftung});
    feld->setFixedWidth(neuBreite);
    m_anlegen = new Knopf({.text = QStringLiteral("Anlegen"), .art = KnopfArt::primaer});
    m_anlegen->setObjectName(artText(art) + QStringLiteral("-anlegen"));

    auto *anlegen = new QWidget;
    auto *reihe = new QHBoxLayout(anlegen);
    reihe->setContentsMargins(14, 12, 14, 14);
    reihe->setSpacing(10);
    reihe->addWidget(feld, 0, Qt::AlignBottom);
    reihe->addWidget(m_anlegen, 0, Qt::AlignBottom);
    reihe->addStretch(1);
    inhalt()->addWidget(new Trenner(1));
    inhalt()->addWidget(anlegen);
    // Needs `m_anlegen`, so it stands after the button is created, and gives it its first action.
    setzeBeschaeftigt(false);
}

void Tabelle::zeige(const QList<Eintrag> &eintraege)
{
    m_zeilen->setze(eintraege);
}

// Sets both locks of the creation row: the flag for the Enter key and the missing action for the
// button. The rows above have their own busy state and stay usable.
void Tabelle::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_anlegen->setzeAktion(beschaeftigt ? std::function<void()>()
                                        : [this] { m_scope.starte([this] { return _anlegen(); }); });
}

QCoro::Task<> Tabelle::_anlegen()
{
    // A name of blanks only counts as empty and ends the attempt before anything is marked busy or
    // sent.
    const QString name = m_neu->text().trimmed();
    if (name.isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte einen Namen eingeben."));
        co_return;
    }
    setzeBeschaeftigt(true);
    const bool gewerk = istGewerk(m_art);
    const auto repository = m_container.read(gewerkRepositoryProvider);
    QString meldung = (gewerk ? QStringLiteral("Gewerk «") : QStringLiteral("Skill «")) + name + QStringLiteral("» angelegt.");
    try {
        if (gewerk)
            co_await repository->gewerkAnlegen(name);
        else
            co_await repository->skillAnlegen(name);
        // Cleared only once the server has accepted the name; after a refusal such as
        // "duplicate_name" it stays in the field to be corrected.
        m_neu->clear();
        _neuLaden(m_container);
    } catch (const ApiException &e) {
        // The ordinary error text is set first and replaced below when the entry was in fact
        // created.
        meldung = _meldung(m_art, e, std::nullopt, name);
        // Created, but its answer unreadable: the table is read again as after a success.
        if (e.antwortUnlesbar()) {
            // With the field empty, another Enter stops at the name check instead of sending the
            // same name again.
            m_neu->clear();
            _neuLaden(m_container);
            meldung = einmalig::erledigtOhneAntwort();
        }
    } catch (const std::exception &e) {
        meldung = unerwartet("Eintrag nicht angelegt: ", e, QStringLiteral("Unerwarteter Fehler. Nichts angelegt."));
    }
    aktion::melde(this, meldung);
    setzeBeschaeftigt(false);
}

} // namespace quorvel::gewerke_screen
