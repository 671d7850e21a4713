/*
 * Builds the entry form for a new task and sends its contents to the server. What the user picks
 * in the point box and the date field is kept in m_bezug and m_datum, while title, offset and
 * owner are read from their fields when the button is pressed. A press runs _eintragen, which
 * checks the input, blocks the button, awaits the repository and, on success, empties the form and
 * has the tasks read again. The list of points comes from outside through setzePunkte, which may
 * be called repeatedly while the user is typing.
 */
#include "aufgaben_eingabe.h"

#include "aufgaben_karten.h"
#include "zeitplan_providers.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int eingabeTitelBreite = 320;
constexpr int eingabePunktBreite = 240;
constexpr int eingabeVersatzBreite = 150;
constexpr int eingabeDatumBreite = 170;
constexpr int eingabeOwnerBreite = 160;
// Upper limits handed to the title and owner fields as max; the offset field gets none.
constexpr int eingabeTitelLaenge = 190;
constexpr int eingabeOwnerLaenge = 120;
constexpr int eingabeAbstand = 10;

// Label of the option with the empty key. The constructor and setzePunkte both put it first, so
// "no point" can be chosen before and after the points arrive.
const QString keinPunkt = QStringLiteral("– nichts –");

// The object name and accessible name go on the inner line edit, the fixed width on the whole
// field with its label.
Feld *eingabeFeld(const QString &label, const QString &hinweis, const QString &schluessel, int breite,
               std::optional<int> max = std::nullopt)
{
    auto *feld = new Feld({.label = label, .platzhalter = hinweis, .max = max, .mitAbstand = false});
    feld->einzeilig()->setObjectName(schluessel);
    feld->einzeilig()->setAccessibleName(label);
    feld->setFixedWidth(breite);
    return feld;
}

} // namespace

AufgabenEingabe::AufgabenEingabe(qint64 projektId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("aufgabe-eingabe"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    auto *reihe = new QWidget;
    auto *fluss = new FliessLayout(eingabeAbstand, eingabeAbstand, reihe);
    fluss->setzeUntenBuendig(true);

    m_titel = eingabeFeld(QStringLiteral("Aufgabe"), QStringLiteral("z.B. Funkfrequenzen anmelden"),
                       QStringLiteral("aufgabe-titel-eingabe"), eingabeTitelBreite, eingabeTitelLaenge);
    // An empty m_bezug means that the task hangs on nothing, matching the empty key of the first
    // option.
    m_punktWahl = new AuswahlFeld({.label = QStringLiteral("Hängt an"), .optionen = {{QString(), keinPunkt}},
                                   .onChanged = [this](const QString &wert) { m_bezug = wert; }});
    m_punktWahl->box()->setObjectName(QStringLiteral("aufgabe-bezug"));
    m_punktWahl->setFixedWidth(eingabePunktBreite);
    m_versatz = eingabeFeld(QStringLiteral("Tage davor/danach"), QStringLiteral("z.B. -3"),
                         QStringLiteral("aufgabe-versatz"), eingabeVersatzBreite);
    // The callback stores the date for _eintragen and hands the same value back to the field, so
    // the two agree. It reaches the field through the member and therefore must not run before
    // this assignment is done. No value means no fixed date.
    m_datumFeld = new DatumFeld({.label = QStringLiteral("oder festes Datum"),
                                 .onChanged = [this](const std::optional<QString> &wert) {
                                     m_datum = wert;
                                     m_datumFeld->setzeWert(wert);
                                 },
                                 .platzhalter = QStringLiteral("TT.MM.JJJJ"), .jahreZurueck = 5});
    m_datumFeld->setObjectName(QStringLiteral("aufgabe-datum"));
    m_datumFeld->setFixedWidth(eingabeDatumBreite);
    m_owner = eingabeFeld(QStringLiteral("Wer"), QStringLiteral("optional"), QStringLiteral("aufgabe-owner"), eingabeOwnerBreite,
                       eingabeOwnerLaenge);
    m_eintragen = new Knopf({.text = QStringLiteral("Eintragen"), .art = KnopfArt::primaer});
    m_eintragen->setObjectName(QStringLiteral("aufgabe-eintragen"));
    for (QWidget *w : QList<QWidget *>{m_titel, m_punktWahl, m_versatz, m_datumFeld, m_owner, m_eintragen})
        fluss->addWidget(w);
    spalte->addWidget(reihe);
    spalte->addWidget(absatz(QStringLiteral("«−3» an einem Meilenstein heisst drei Tage davor. Verschiebt sich der "
                                            "Meilenstein, verschiebt sich die Aufgabe mit. Ein festes Datum tut das nicht."),
                             Schrift::klein()));
    // The button was created without an action; this gives it the first one, by the same path that
    // frees it after a request.
    setzeBeschaeftigt(false);
}

// Rebuilds the options from scratch and looks for the current choice on the way. With nothing
// chosen the search counts as successful from the start, so an empty m_bezug is left alone.
void AufgabenEingabe::setzePunkte(const QList<Bezugspunkt> &punkte)
{
    m_punkte = punkte;
    QList<AuswahlOption> optionen{{QString(), keinPunkt}};
    bool gewaehltDa = m_bezug.isEmpty();
    for (const Bezugspunkt &p : punkte) {
        optionen.append({p.schluessel(), punktText(p)});
        gewaehltDa = gewaehltDa || p.schluessel() == m_bezug;
    }
    // Without this, the next entry would still send the key of a point that the box no longer
    // offers.
    if (!gewaehltDa)
        m_bezug.clear();
    // The options go in before the value, because the value has to name one of the new keys.
    m_punktWahl->setzeOptionen(optionen);
    m_punktWahl->setzeWert(m_bezug);
}

// Any typ other than "phase" is labelled as a milestone. A von shorter than ten characters is
// shown unchanged, since the fixed positions for day and month would not exist in it.
QString AufgabenEingabe::punktText(const Bezugspunkt &punkt)
{
    const QString art = punkt.typ == u"phase" ? QStringLiteral("Phase: ") : QStringLiteral("Meilenstein: ");
    // A full date is shortened to day and month: "2026-03-14" → "14.03.".
    const QString start = punkt.von.size() >= 10
                              ? punkt.von.mid(8, 2) + QLatin1Char('.') + punkt.von.mid(5, 2) + QLatin1Char('.')
                              : punkt.von;
    return art + punkt.name + QStringLiteral(" (") + start + QLatin1Char(')');
}

// Empty input is valid and comes back as an empty string, so callers must tell it apart from no
// value. "−3" becomes "-3", "+2" stays "+2", and "1,5" gives no value.
std::optional<QString> AufgabenEingabe::versatzAusEingabe(const QString &eingabe)
{
    static const QRegularExpression ganzeZahl(QStringLiteral("^[+-]?\\d+$"));
    QString text = eingabe.trimmed();
    // Has to happen before the match, as the pattern knows only the ASCII signs.
    text.replace(QChar(0x2212), QLatin1Char('-'));
    if (!text.isEmpty() && !ganzeZahl.match(text).hasMatch())
        return std::nullopt;
    return text;
}

// The busy state lives only in the button's action: an empty function during a request, otherwise
// the lambda that starts _eintragen in m_scope.
void AufgabenEingabe::setzeBeschaeftigt(bool beschaeftigt)
{
    m_eintragen->setzeAktion(beschaeftigt ? std::function<void()>()
                                          : [this] { m_scope.starte([this] { return _eintragen(); }); });
}

// Clears the members together with the widgets. _eintragen sends m_bezug and m_datum, so resetting
// the display alone could carry an old point or date into the next task.
void AufgabenEingabe::leere()
{
    m_titel->setzeText(QString());
    m_versatz->setzeText(QString());
    m_owner->setzeText(QString());
    m_bezug.clear();
    m_punktWahl->setzeWert(QString());
    m_datum.reset();
    m_datumFeld->setzeWert(std::nullopt);
}

// Both input checks return before the form is marked busy, so they have nothing to undo.
QCoro::Task<> AufgabenEingabe::_eintragen()
{
    const QString titel = m_titel->text().trimmed();
    if (titel.isEmpty()) {
        aktion::melde(this, QStringLiteral("Der Aufgabe fehlt der Text."));
        co_return;
    }
    // Only malformed text gives no value here; an empty offset passes and is sent as an empty
    // string.
    const std::optional<QString> versatz = versatzAusEingabe(m_versatz->text());
    if (!versatz) {
        aktion::melde(this, QStringLiteral("«Tage davor/danach» bitte als ganze Zahl, z. B. -3."));
        co_return;
    }
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(zeitplanRepositoryProvider);
    QString fehler;
    QString erfolg = QStringLiteral("Aufgabe eingetragen.");
    try {
        // The returned AufgabenStand is dropped, as the reload at the end brings the new list.
        QCoro::Task<AufgabenStand> anlegen = repository->aufgabeAnlegen(m_projektId, titel, m_bezug, *versatz, m_datum,
                                                                        m_owner->text().trimmed());
        (void)co_await std::move(anlegen);
    } catch (const Abgebrochen &) {
        // Cancellation leaves at once: nothing below runs, so no widget is touched and no message
        // appears.
        throw;
    } catch (const ApiException &e) {
        // Entered, but its answer unreadable: it counts as entered, and the tasks are read again.
        if (e.antwortUnlesbar())
            erfolg = einmalig::erledigtOhneAntwort();
        else
            fehler = e.displayMessage();
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Aufgabe nicht eingetragen: ") + QString::fromUtf8(e.what());
        fehler = QStringLiteral("Unerwarteter Fehler. Nichts eingetragen.");
    }
    // Reached after success and after each handled error, so the button works again in both cases.
    setzeBeschaeftigt(false);
    // An empty fehler is the mark of success. On an error the input stays in the form for another
    // try.
    if (!fehler.isEmpty()) {
        aktion::melde(this, fehler);
        co_return;
    }
    leere();
    aufgaben_karten::aufgabenNeuLaden(m_container, m_projektId);
    aktion::melde(this, erfolg);
}

} // namespace quorvel
