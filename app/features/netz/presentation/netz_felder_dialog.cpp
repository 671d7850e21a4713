/*
 * Asks the user for the values an action needs and hands them back once they pass the checks. The
 * constructor builds one input per field: a date input writes each choice into m_daten, the other
 * inputs are read when the form is submitted. absenden gathers both through eingaben and has
 * netzFelderPruefen check them; it then either shows the first message and stays open, or stores
 * the result and accepts. frage wraps this in a coroutine for the caller. m_felder, m_eingaben and
 * m_daten share one index, so each field needs an entry in all three.
 */
#include "netz_felder_dialog.h"

#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int felderBreite = 420;
constexpr int felderHoehe = 640;
constexpr int felderJahreZurueck = 5;

// Checks the form only: four digits, two and two, joined by hyphens. The comparison of "von" and
// "bis" as strings relies on this form.
bool istDatum(const QString &wert)
{
    static const QRegularExpression muster(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return muster.match(wert).hasMatch();
}

std::optional<QString> pruefeZahl(const NetzAktionFeld &feld, const QString &wert)
{
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString text = wert.trimmed();
    bool gelesen = false;
    const qulonglong zahl = text.toULongLong(&gelesen);
    // The pattern refuses signs and empty text, so a number field must be filled whatever
    // `pflicht` says. A number too large for 64 bits leaves `gelesen` false and fails as soon as a
    // bound is set. A negative minimum counts as 0, and a negative maximum lets no number pass.
    // With bounds 1 and 10, "12" gives "…: bitte eine ganze Zahl ab 1 bis 10 eintragen."
    const bool passt = ziffern.match(text).hasMatch()
                       && (!feld.min || (gelesen && zahl >= qulonglong(std::max<qint64>(*feld.min, 0))))
                       && (!feld.max || (gelesen && *feld.max >= 0 && zahl <= qulonglong(*feld.max)));
    if (passt)
        return std::nullopt;
    QString satz = feld.label + QStringLiteral(": bitte eine ganze Zahl");
    if (feld.min)
        satz += QStringLiteral(" ab ") + QString::number(*feld.min);
    if (feld.max)
        satz += QStringLiteral(" bis ") + QString::number(*feld.max);
    return satz + QStringLiteral(" eintragen.");
}

std::optional<QString> pruefeText(const NetzAktionFeld &feld, const QString &wert)
{
    const QString text = wert.trimmed();
    if (feld.pflicht && text.isEmpty())
        return feld.label + QStringLiteral(": bitte ausfüllen.");
    // The minimum length applies only once something is typed, so an optional field may stay
    // empty.
    if (feld.laengeMin && !text.isEmpty() && text.size() < *feld.laengeMin)
        return feld.label + QStringLiteral(": mindestens ") + QString::number(*feld.laengeMin) + QStringLiteral(" Zeichen.");
    if (feld.laengeMax && text.size() > *feld.laengeMax)
        return feld.label + QStringLiteral(": höchstens ") + QString::number(*feld.laengeMax) + QStringLiteral(" Zeichen.");
    return std::nullopt;
}

} // namespace

std::optional<QString> netzFelderPruefen(const QList<NetzAktionFeld> &felder, const QStringList &werte)
{
    std::optional<QString> von;
    std::optional<QString> bis;
    for (qsizetype i = 0; i < felder.size(); ++i) {
        const NetzAktionFeld &feld = felder.at(i);
        // value() gives an empty string when the list is too short, so a missing date fails its
        // check instead of reading past the end.
        const QString wert = werte.value(i);
        if (feld.typ == u"datum") {
            if (!istDatum(wert))
                return feld.label + QStringLiteral(": bitte ein Datum wählen.");
            if (feld.name == u"von")
                von = wert;
            else if (feld.name == u"bis")
                bis = wert;
        } else if (feld.typ == u"zahl") {
            if (auto fehler = pruefeZahl(feld, wert))
                return fehler;
        } else if (feld.typ == u"text") {
            if (auto fehler = pruefeText(feld, wert))
                return fehler;
        }
    }
    // ISO dates sort as strings in calendar order, so no parsing is needed. The same day for both
    // passes. The check comes after the loop because the two fields may stand in either order.
    if (von && bis && *bis < *von)
        return QStringLiteral("Der Zeitraum endet vor seinem Anfang.");
    return std::nullopt;
}

NetzFelderDialog::NetzFelderDialog(const NetzAktion &aktion, const NetzAnfrageZeile &zeile, QWidget *parent)
    : Dialogfenster(aktion.label, parent), m_felder(aktion.felder)
{
    setObjectName(QStringLiteral("netz-felder-") + aktion.id);
    QVBoxLayout *spalte = rollInhalt(felderBreite, felderHoehe);
    const auto text = [spalte](QWidget *w) {
        spalte->addWidget(w);
        spalte->addSpacing(8);
    };
    text(absatz(QString::number(zeile.menge) + QStringLiteral(" × ") + zeile.name + QStringLiteral(" · ") + zeile.partnerName
                    + QStringLiteral(" · ") + zeile.zeitraum,
                Schrift::klein()));
    if (!aktion.hinweis.isEmpty())
        text(absatz(aktion.hinweis, Schrift::klein()));
    if (!aktion.bestaetigung.isEmpty())
        text(absatz(aktion.bestaetigung, Schrift::text()));
    // Stands above the inputs and stays hidden until absenden has a message for it.
    m_fehler = new Meldung(QString(), MarkenArt::fehler);
    m_fehler->setObjectName(QStringLiteral("netz-felder-fehler"));
    m_fehler->hide();
    spalte->addWidget(m_fehler);
    spalte->addSpacing(8);

    const QString praefix = QStringLiteral("netz-feld-") + aktion.id + u'-';
    for (qsizetype i = 0; i < m_felder.size(); ++i) {
        const NetzAktionFeld &feld = m_felder.at(i);
        // Every field gets an entry, empty for other types, so that the index matches m_felder. A
        // preset that is not in ISO form also starts empty and is refused until a date is chosen.
        m_daten.append(feld.typ == u"datum" && istDatum(feld.wert) ? feld.wert : QString());
        if (feld.typ == u"datum") {
            // The callback captures the index, not the field, and writes into m_daten[i]; a
            // cleared date becomes an empty string there.
            auto *datum = new DatumZeile(
                felderJahreZurueck, feld.label, feld.wert,
                [this, i](const std::optional<QString> &wert) { m_daten[i] = wert.value_or(QString()); }, true);
            datum->setObjectName(praefix + feld.name);
            datum->setMinimumHeight(datum->sizeHint().height()); // the scrolling column must not squeeze it
            m_eingaben.append(datum);
            spalte->addWidget(datum);
            continue;
        }
        const bool zahl = feld.typ == u"zahl" || feld.typ == u"betrag";
        // The length limit is passed on for text fields only. Submitting from within an input
        // takes the same path as the send button.
        auto *eingabe = new Feld({.text = feld.wert,
                                  .label = feld.label,
                                  .platzhalter = feld.typ == u"betrag" ? QStringLiteral("z. B. 25,00") : QString(),
                                  .zahl = zahl,
                                  .max = feld.typ == u"text" && feld.laengeMax ? std::optional<int>(int(*feld.laengeMax))
                                                                               : std::nullopt,
                                  .pflicht = feld.pflicht,
                                  .onSubmitted = [this](const QString &) { absenden(); }});
        eingabe->einzeilig()->setObjectName(praefix + feld.name);
        eingabe->einzeilig()->setAccessibleName(feld.label);
        eingabe->setMinimumHeight(eingabe->sizeHint().height());
        m_eingaben.append(eingabe);
        spalte->addWidget(eingabe);
    }

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    abbrechen->setObjectName(QStringLiteral("netz-dialog-abbrechen"));
    knoepfe()->addWidget(abbrechen);
    auto *senden = new Knopf({.text = aktion.label, .onPressed = [this] { absenden(); }, .art = KnopfArt::primaer}, this);
    senden->setObjectName(QStringLiteral("netz-dialog-") + aktion.id);
    senden->setAccessibleName(aktion.label);
    knoepfe()->addWidget(senden);
}

QStringList NetzFelderDialog::eingaben() const
{
    QStringList werte;
    for (qsizetype i = 0; i < m_felder.size(); ++i) {
        if (m_felder.at(i).typ == u"datum")
            werte.append(m_daten.at(i));
        else
            werte.append(static_cast<Feld *>(m_eingaben.at(i))->text());
    }
    return werte;
}

void NetzFelderDialog::absenden()
{
    const QStringList werte = eingaben();
    // On a failed check the dialog stays open with the typed values, and m_ergebnis stays unset.
    if (const auto fehler = netzFelderPruefen(m_felder, werte)) {
        m_fehler->setze(*fehler, MarkenArt::fehler);
        m_fehler->show();
        return;
    }
    NetzTexte ergebnis;
    // The checks judged the trimmed text, so the trimmed text is what goes out; dates are passed
    // on as chosen.
    for (qsizetype i = 0; i < m_felder.size(); ++i)
        ergebnis.append({m_felder.at(i).name, m_felder.at(i).typ == u"datum" ? werte.at(i) : werte.at(i).trimmed()});
    // The result is stored before accept, so that it is there when the waiting coroutine in frage
    // goes on.
    m_ergebnis = std::move(ergebnis);
    accept();
}

// Action and row are taken by value: the coroutine keeps its own copies while it waits, whatever
// becomes of the caller's.
QCoro::Task<std::optional<NetzTexte>> NetzFelderDialog::frage(QWidget *kontext, NetzAktion aktion, NetzAnfrageZeile zeile)
{
    auto *dialog = new NetzFelderDialog(aktion, zeile, kontext->window());
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog);
    // The dialog is a child of the window and may be gone with it after the wait, so the pointer
    // is checked before the values are read.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    std::optional<NetzTexte> werte = dialog->werte();
    co_return werte;
}

} // namespace quorvel
