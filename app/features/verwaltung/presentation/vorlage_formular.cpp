/*
 * Builds and runs the edit form for one mail template. The constructor fills the inputs from the
 * loaded data and keeps that first state in m_vorher; _jetzt() reads the inputs back, and the
 * difference between the two decides whether there is anything to save and whether leaving asks
 * first. Document type and preselection live in members that the widgets' callbacks update, while
 * the text fields are read on demand. Saving, cancelling and deleting run as coroutines in
 * m_scope, and when they succeed they end in zurListe(), which drops the leave guard before it
 * navigates.
 */
#include "vorlage_formular.h"

#include "brotkrumen.h"
#include "verwaltung_formular.h"
#include "verwaltung_providers.h"

#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zweispalten.h"
#include "navigation/navigationcontroller.h"

#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace quorvel {

namespace {

constexpr int vorlagenFormularBreite = 1400;
constexpr int zweiSpaltenAb = 900;
constexpr int rechteSpalte = 340;
constexpr int loeschenAbstand = 18;
constexpr int textZeilen = 16;
constexpr int platzhalterAbstand = 5;
constexpr qreal platzhalterSchrift = 11.5;

Feld *vorlagenFeld(const QString &schluessel, FeldParameter p)
{
    // Copied before p is moved into the field; after the move p.label could no longer be relied
    // on. The label then serves as the accessible name too, and the key as the object name of the
    // input itself, not of the field around it.
    const QString name = p.label;
    auto *feld = new Feld(std::move(p));
    feld->eingabe()->setObjectName(schluessel);
    feld->eingabe()->setAccessibleName(name);
    return feld;
}

// A server's description as a tooltip: shown as plain text, also when it looks like markup.
QString klarerTooltip(const QString &text)
{
    // Qt tooltips switch to rich text when the string looks like markup, so only such strings need
    // escaping. A description like "<b>Name</b>" is escaped and wrapped and therefore shows its
    // tags literally; ordinary text passes through unchanged.
    if (!Qt::mightBeRichText(text))
        return text;
    // Rich text would collapse line breaks and runs of blanks; pre-wrap keeps them, so both
    // branches look alike.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

// The order matters: m_vorher, m_art and m_vorausgewaehlt must be set before the cards are built,
// because the cards take their starting values from them. The data is moved into m_daten, and the
// later lines read only the member.
VorlageFormular::VorlageFormular(VorlageFormDaten daten, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_daten(std::move(daten))
{
    // A template with id 7 gets "vorlage-7". The id is dereferenced only in the branch where
    // _neu() is false, which is when it holds a value.
    setObjectName(_neu() ? QStringLiteral("vorlage-neu") : QStringLiteral("vorlage-%1").arg(*m_daten.vorlage.id));
    m_vorher = VorlageFelder::aus(m_daten.vorlage);
    m_art = m_vorher.docType;
    m_vorausgewaehlt = m_vorher.isDefault;
    // Registers the question asked before the page is left. The handler compares the inputs
    // through _geaendert(), so it needs the fields that the cards create further down. The
    // registration is held in m_schutz until zurListe() or _loeschen() releases it.
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });

    m_seite = new FormularSeite(vorlagenFormularBreite);
    QVBoxLayout *spalte = m_seite->spalte();
    spalte->addWidget(new Brotkrumen(Bereich::vorlagen, _neu() ? QStringLiteral("Neue Vorlage") : m_daten.vorlage.name,
                                     nullptr, m_container));
    spalte->addSpacing(12);
    m_fehlerkasten = new Fehlerkasten;
    spalte->addWidget(m_fehlerkasten);
    // Created before the columns, since the button row is placed as the last widget of the right
    // one. The handlers only start a coroutine in m_scope and return at once.
    m_knoepfe = new FormularKnoepfe({.onSpeichern = [this] { m_scope.starte([this] { return _speichern(); }); },
                                     .onAbbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); },
                                     .speichernText = _neu() ? QStringLiteral("Anlegen") : QStringLiteral("Speichern")});
    // Wide: the template at the left, placeholders, behaviour and buttons in a column beside it;
    // narrow: all in one column in that order.
    QWidget *vorlage = baueVorlageKarte();
    QWidget *platzhalter = bauePlatzhalterKarte();
    QWidget *verhalten = baueVerhaltenKarte();
    auto *spalten = new ZweiSpalten(vorlage, untereinander({platzhalter, verhalten, m_knoepfe}, 0), zweiSpaltenAb,
                                    rechteSpalte);
    spalten->setObjectName(QStringLiteral("vorlage-spalten"));
    spalte->addWidget(spalten);
    // Only a saved template can be deleted. For a new one m_loeschen stays null, which
    // setzeLoeschtGerade() has to allow for.
    if (!_neu()) {
        spalte->addSpacing(loeschenAbstand);
        m_loeschen = new Knopf({.text = QStringLiteral("Vorlage löschen"),
                                .onPressed = [this] { m_scope.starte([this] { return _loeschen(); }); },
                                .art = KnopfArt::gefahr});
        m_loeschen->setObjectName(QStringLiteral("vorlage-loeschen"));
        spalte->addWidget(m_loeschen, 0, Qt::AlignLeft);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_seite);
}

// Members are destroyed in reverse order of declaration, so m_scope and m_schutz go before the
// template data that their callbacks read. The child widgets follow later, in the QWidget base
// destructor.
VorlageFormular::~VorlageFormular() = default;

QStringList VorlageFormular::fehler() const
{
    return m_fehlerkasten->fehler();
}

QWidget *VorlageFormular::baueVorlageKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Vorlage")});
    m_name = vorlagenFeld(QStringLiteral("name"), {.text = m_vorher.name,
                                                   .label = QStringLiteral("Name"),
                                                   .platzhalter = QStringLiteral("z.B. Angebot Erstkontakt"),
                                                   .autofocus = true,
                                                   .pflicht = true});
    // The empty code stands for all document types. It travels as an empty m_art, and
    // zeigePlatzhalter() turns it into "no type" for the lookup.
    QList<AuswahlOption> arten{{QString(), QStringLiteral("– für alle Dokumentarten –")}};
    for (const auto &[code, label] : m_daten.auswahl.arten)
        arten.append({code, label});
    auto *art = new AuswahlFeld({.label = QStringLiteral("Dokumentart"),
                                 .wert = m_art,
                                 .optionen = arten,
                                 .onChanged =
                                     [this](const QString &wert) {
                                         // Must come first, because zeigePlatzhalter() reads m_art
                                         // to choose the buttons.
                                         m_art = wert;
                                         zeigePlatzhalter();
                                     },
                                 .mitAbstand = true});
    art->box()->setObjectName(QStringLiteral("doc_type"));
    art->box()->setAccessibleName(QStringLiteral("Dokumentart"));
    karte->inhalt()->addWidget(new Reihe({m_name, art}));
    m_betreff = vorlagenFeld(QStringLiteral("subject"),
                             {.text = m_vorher.subject, .label = QStringLiteral("Betreff"), .pflicht = true});
    karte->inhalt()->addWidget(m_betreff);
    m_text = vorlagenFeld(QStringLiteral("body"), {.text = m_vorher.body, .label = QStringLiteral("Text"), .zeilen = textZeilen});
    // The text in the figure font; the theme gives inputs the colour of body text.
    m_text->mehrzeilig()->setFont(Schrift::nummer().schrift);
    // Two filters are needed: a QTextEdit receives focus itself, but mouse presses arrive at its
    // viewport. Both lead to eventFilter(), which notes that the user has placed a cursor.
    m_text->mehrzeilig()->installEventFilter(this);
    m_text->mehrzeilig()->viewport()->installEventFilter(this);
    karte->inhalt()->addWidget(m_text);
    return karte;
}

QWidget *VorlageFormular::bauePlatzhalterKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Platzhalter")});
    karte->inhalt()->addWidget(
        absatz(QStringLiteral("Klick setzt den Platzhalter an die Stelle des Cursors im Text."), Schrift::klein()));
    karte->inhalt()->addSpacing(8);
    m_platzhalter = new QWidget;
    m_platzhalter->setObjectName(QStringLiteral("vorlage-platzhalter"));
    m_platzhalterFluss = new FliessLayout(platzhalterAbstand, platzhalterAbstand, m_platzhalter);
    karte->inhalt()->addWidget(m_platzhalter);
    // Fills the flow for the type the form starts with. It needs m_platzhalterFluss, so it comes
    // after the layout is created; later calls come from the document type field.
    zeigePlatzhalter();
    return karte;
}

QWidget *VorlageFormular::baueVerhaltenKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Verhalten")});
    // The tick is mirrored in m_vorausgewaehlt, which _jetzt() reads; the widget itself is not
    // kept.
    auto *haken = new Haken(QStringLiteral("Für diese Dokumentart vorauswählen"), m_vorausgewaehlt,
                            [this](bool an) { m_vorausgewaehlt = an; });
    haken->setObjectName(QStringLiteral("is_default"));
    karte->inhalt()->addWidget(haken);
    karte->inhalt()->addWidget(
        new FeldHinweis(QStringLiteral("Je Dokumentart gilt das nur für eine Vorlage – die vorige verliert die Markierung.")));
    m_reihenfolge = vorlagenFeld(QStringLiteral("sort_order"),
                                 {.text = m_vorher.sortOrder, .label = QStringLiteral("Reihenfolge"), .zahl = true});
    karte->inhalt()->addWidget(m_reihenfolge);
    return karte;
}

// The placeholders of the chosen type, one button each with its description as tooltip.
void VorlageFormular::zeigePlatzhalter()
{
    // The buttons of the previous type go first, otherwise each change of type would add to them.
    leereLayout(m_platzhalterFluss);
    const std::optional<QString> art = m_art.isEmpty() ? std::nullopt : std::optional<QString>(m_art);
    for (const auto &[platzhalter, beschreibung] : m_daten.auswahl.platzhalterFuer(art)) {
        // The click handler outlives this loop and its data, so it captures a copy of its own.
        const QString schluessel = platzhalter;
        auto *knopf = new Knopf({.text = platzhalter,
                                 .onPressed = [this, schluessel] { _einfuegen(schluessel); },
                                 .klein = true,
                                 .tooltip = klarerTooltip(beschreibung)});
        QFont schrift = Schrift::nummer().schrift;
        // Only the size is taken from the theme's font; the rest of the figure font is kept, so
        // the buttons match the text field.
        schrift.setPointSizeF(thema::schrift(platzhalterSchrift).pointSizeF());
        knopf->setFont(schrift);
        knopf->setObjectName(QStringLiteral("platzhalter"));
        knopf->setAccessibleName(platzhalter);
        // The raw description, not the tooltip string, which may carry the escaping and the
        // wrapping paragraph.
        knopf->setAccessibleDescription(beschreibung);
        m_platzhalterFluss->addWidget(knopf);
    }
}

bool VorlageFormular::eventFilter(QObject *o, QEvent *e)
{
    // This flag is set once and not reset: after the first focus or click the cursor position
    // counts as chosen by the user. The event itself is passed on to the base class, so typing and
    // clicking work as usual.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)
        m_textHatteCursor = true;
    return QWidget::eventFilter(o, e);
}

void VorlageFormular::_einfuegen(const QString &platzhalter)
{
    // textCursor() returns a copy, so moving it or inserting through it does not by itself put the
    // widget's cursor at the new place; setTextCursor() below does that.
    QTextEdit *text = m_text->mehrzeilig();
    QTextCursor cursor = text->textCursor();
    // An untouched field has its cursor at the start, where a placeholder would land in front of
    // the existing text. With the body "Hallo " and no focus so far, the placeholder is appended
    // after the blank.
    if (!m_textHatteCursor)
        cursor.movePosition(QTextCursor::End);
    // Replaces the selected text if there is a selection, as typing would.
    cursor.insertText(platzhalter);
    // Leaves the cursor behind the inserted placeholder, so a second click continues there instead
    // of in front of it.
    text->setTextCursor(cursor);
}

// Collects the inputs in the member order of VorlageFelder. Several of them are strings, so
// swapping two would still compile. Name, subject and order lose blanks at both ends, so "Angebot
// " is compared and saved as "Angebot"; the body is kept exactly as typed, since blanks and line
// breaks there belong to the mail.
VorlageFelder VorlageFormular::_jetzt() const
{
    return {m_name->text().trimmed(), m_art, m_betreff->text().trimmed(), m_text->text(), m_vorausgewaehlt,
            m_reihenfolge->text().trimmed()};
}

void VorlageFormular::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_knoepfe->setzeBeschaeftigt(beschaeftigt);
    // Passes the unchanged delete flag again, only so that the delete button is worked out anew
    // from both flags.
    setzeLoeschtGerade(m_loeschtGerade);
}

void VorlageFormular::setzeLoeschtGerade(bool loescht)
{
    m_loeschtGerade = loescht;
    if (!m_loeschen)
        return;
    // Either running action takes the delete button's action away; it comes back only when both
    // flags are clear. Clearing one flag while the other is set must not bring it back.
    if (m_loeschtGerade || m_beschaeftigt)
        m_loeschen->setzeAktion({});
    else
        m_loeschen->setzeAktion([this] { m_scope.starte([this] { return _loeschen(); }); });
}

void VorlageFormular::zurListe()
{
    // Released before navigating. After a save m_vorher still holds the old values, so the guard
    // would see changes and ask about discarding what has just been stored.
    m_schutz.loese();
    m_container.read(navigationProvider.notifier()).geheZu(Bereich::vorlagen);
}

QCoro::Task<> VorlageFormular::_speichern()
{
    // There is no co_await between this check and setzeBeschaeftigt(true), so a second press
    // cannot slip in between and write twice.
    if (m_beschaeftigt)
        co_return;
    // An existing template without changes is not sent at all. A new one always goes to the
    // server, even when nothing was entered.
    if (!_neu() && !_geaendert()) {
        aktion::melde(this, QStringLiteral("Keine Änderungen."));
        zurListe();
        co_return;
    }
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    const VorlageFelder jetzt = _jetzt();
    QCoro::Task<Vorlage> schreiben =
        _neu() ? repository->vorlageAnlegen(jetzt) : repository->vorlageSpeichern(*m_daten.vorlage.id, jetzt);
    // Failure is not handled by resetting the state in this method, so this callback is the way
    // back out of the busy state and has to be handed over with the write.
    const std::function<void()> fertig = [this] { setzeBeschaeftigt(false); };
    // Empty for a new template; in that case erledigt refreshes only the list, as there is no form
    // data under an id yet.
    const std::optional<qint64> bisher = m_daten.vorlage.id;
    const std::function<void()> erledigt = [this, bisher] {
        m_container.invalidate(vorlagenListeProvider);
        if (bisher)
            m_container.invalidate(vorlageFormProvider(DatensatzId{bisher}));
        zurListe();
    };
    const std::optional<Vorlage> gespeichert = co_await verwaltung_formular::speichere(
        m_seite, m_fehlerkasten, std::move(schreiben), QStringLiteral("Vorlage nicht gespeichert"), fertig, erledigt);
    // No template came back, so the page stays open with the inputs as they are.
    if (!gespeichert)
        co_return;
    m_container.invalidate(vorlagenListeProvider);
    // The stored template's own form data is refreshed as well as the list, so opening it again
    // does not start from the values before the save.
    m_container.invalidate(vorlageFormProvider(DatensatzId{gespeichert->id}));
    if (!_neu())
        m_container.invalidate(vorlageFormProvider(DatensatzId{m_daten.vorlage.id}));
    // m_daten is not touched by saving, so _neu() still tells how the form was opened and picks
    // the right message.
    aktion::melde(this, _neu() ? QStringLiteral("Vorlage «") + gespeichert->name + QStringLiteral("» angelegt.")
                               : QStringLiteral("Vorlage gespeichert."));
    // Stays busy: the page is left.
    zurListe();
}

// Answers true at once without changes, otherwise with the user's choice in the discard question.
// It serves both the leave guard and _abbrechen().
QCoro::Task<bool> VorlageFormular::_darfGehen()
{
    if (!_geaendert())
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

QCoro::Task<> VorlageFormular::_abbrechen()
{
    const bool darf = co_await _darfGehen();
    // The question has been answered by now; zurListe() releases the guard, so it is not asked a
    // second time.
    if (darf)
        zurListe();
}

QCoro::Task<> VorlageFormular::_loeschen()
{
    if (_neu())
        co_return;
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Vorlage löschen"),
                                               QStringLiteral("Vorlage wirklich löschen?"),
                                               QStringLiteral("Vorlage löschen"), true);
    // Checked after the question, because the state can change while the dialog is open. Two
    // dialogs confirmed one after the other still send one deletion while the first is running.
    if (!ja || m_loeschtGerade)
        co_return;
    setzeLoeschtGerade(true);
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    // The callback below captures the container alone and not the form, so it does not depend on
    // this widget.
    ProviderContainer &container = m_container;
    QCoro::Task<> loeschen = repository->vorlageLoeschen(*m_daten.vorlage.id);
    const bool geloescht = co_await aktion::mitFehleranzeige(this, std::move(loeschen),
                                                             [&container] { container.invalidate(vorlagenListeProvider); });
    // Reset before the result is looked at, so after a failure the button works again and the form
    // stays open.
    setzeLoeschtGerade(false);
    if (!geloescht)
        co_return;
    m_schutz.loese();
    m_container.invalidate(vorlagenListeProvider);
    aktion::melde(this, QStringLiteral("Vorlage gelöscht."));
    zurListe();
}

// The id, which may be empty for a new template, becomes the provider key wrapped in DatensatzId.
// _speichern() invalidates the same kind of key, so the two must stay in step.
VorlageFormularScreen::VorlageFormularScreen(std::optional<qint64> vorlageId, QWidget *parent,
                                             ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vorlage-formular"));
    verwaltung_formular::fuelleScreen<VorlageFormular>(this, QStringLiteral("documents.send"), vorlageFormProvider,
                                                       DatensatzId{vorlageId},
                                                       QStringLiteral("Die Vorlage konnte nicht geladen werden."), container);
}

} // namespace quorvel
