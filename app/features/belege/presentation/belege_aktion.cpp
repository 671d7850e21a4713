/*
 * Asks before a server call that cannot be taken back, reports how it ended, and fetches files to
 * open or save. The template `unumkehrbar` in the header drives most of it: it awaits bestaetigen,
 * keeps a Beschaeftigt alive during each attempt, and then ends in melde, nochmalVersuchen,
 * zeigeUngewiss or unerwartet, depending on the error. The window and the message bar can vanish
 * while a coroutine is suspended, so melde and offen take QPointers and cope with a null one.
 */
#include "belege_aktion.h"

#include "core/datei_oeffnen.h"
#include "core/format.h"
#include "core/platform/dienste.h"
#include "core/ui/aktion.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace quorvel::belege_aktion {

namespace {

// The widest a question may get, in pixels; frageText wraps lines beyond it.
constexpr int frageBreite = 440;

// The busy dialog: only the routine that opened it closes it.
class Wartedialog final : public Dialogfenster
{
public:
    explicit Wartedialog(QWidget *fenster) : Dialogfenster(QString(), fenster)
    {
        setObjectName(QStringLiteral("einen-moment"));
        setMinimumWidth(0);
        auto *zeile = new QHBoxLayout;
        zeile->setSpacing(16);
        zeile->addWidget(new Ladekreis(24, this));
        auto *text = textLabel(QStringLiteral("Einen Moment …"), Schrift::text(), this);
        text->setObjectName(QStringLiteral("einen-moment-text"));
        zeile->addWidget(text);
        zeile->addStretch(1);
        inhalt()->addLayout(zeile);
    }

protected:
    // Escape is swallowed because QDialog would answer it with reject() and close the dialog while
    // the request is still running. Other keys go on to the base class.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        Dialogfenster::keyPressEvent(e);
    }
};

// Shows the busy dialog without waiting for it.
QCoro::Task<> zeigeOhneWarten(QPointer<Dialogfenster> dialog)
{
    // The constructor of Beschaeftigt drops this task, so nobody could receive an exception from
    // it; it has to end here.
    try {
        co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    } catch (...) {
        // Closed with its window: nothing is left to do.
    }
}

// The minimum width follows the text: a longest line of 300 px gives a minimum of 301, one of 600
// px gives 440 and wraps. Plain text format keeps markup characters in a name or address visible
// as typed.
QLabel *frageText(const QString &text, QWidget *dialog, const char *schluessel)
{
    auto *label = textLabel(text, Schrift::text(), dialog);
    label->setObjectName(QString::fromLatin1(schluessel));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // As wide as its longest line, up to the measure; longer lines wrap.
    int breite = 0;
    // Split at line breaks first, because horizontalAdvance measures its string as a single line.
    for (const QString &zeile : text.split(u'\n'))
        breite = std::max(breite, label->fontMetrics().horizontalAdvance(zeile) + 1);
    label->setMinimumWidth(std::min(breite, frageBreite));
    label->setMaximumWidth(frageBreite);
    return label;
}

// Loads first and opens the file afterwards, so a failed download leaves the target untouched.
// Both parameters are taken by value because they must live in the coroutine frame across the
// suspension.
QCoro::Task<bool> speichere(ByteLader laden, QString pfad)
{
    const QByteArray bytes = co_await laden();
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, the old file stays as it was and the exception carries the path
    // and the reason.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(bytes) != bytes.size() || !datei.commit())
        throw std::runtime_error(("Datei nicht gespeichert: " + pfad + ": " + datei.errorString()).toStdString());
    co_return true;
}

} // namespace

QCoro::Task<bool> bestaetigen(QWidget *kontext, QString frage, QString ja, bool gefaehrlich)
{
    auto *dialog = new Dialogfenster(QString(), kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("bestaetigen"));
    dialog->setMinimumWidth(0);
    dialog->inhalt()->addWidget(frageText(frage, dialog, "bestaetigen-frage"));

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [dialog] { dialog->reject(); }, dialog);
    abbrechen->setObjectName(QStringLiteral("bestaetigen-abbrechen"));
    dialog->knoepfe()->addWidget(abbrechen);
    auto *knopf = new Knopf({.text = ja,
                             .onPressed = [dialog] { dialog->accept(); },
                             .art = gefaehrlich ? KnopfArt::gefahrGefuellt : KnopfArt::primaer},
                            dialog);
    knopf->setObjectName(QStringLiteral("bestaetigen-ja"));
    dialog->knoepfe()->addWidget(knopf);

    // Only the confirming button calls accept(), so any other way of closing the dialog counts as
    // no.
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    co_return ergebnis == QDialog::Accepted;
}

namespace detail {

// Without a window there is no dialog: m_dialog stays null, the attempt runs unblocked and the
// destructor does nothing.
Beschaeftigt::Beschaeftigt(QWidget *fenster)
{
    if (!fenster)
        return;
    auto *dialog = new Wartedialog(fenster);
    m_dialog = dialog;
    // QCoro starts a task at once and lets it run on when its handle is dropped, so the
    // constructor returns while the dialog is open.
    zeigeOhneWarten(dialog);
}

// The dialog may have died with its window, in which case the cast yields null. deleteLater leaves
// the deletion to the event loop, so that code resumed by done() can still finish with the dialog.
Beschaeftigt::~Beschaeftigt()
{
    if (auto *dialog = qobject_cast<QDialog *>(m_dialog.data())) {
        dialog->done(QDialog::Accepted);
        dialog->deleteLater();
    }
}

// `unumkehrbar` calls this before the first attempt, so the message can still be shown if
// `kontext` is gone when the attempt ends.
QPointer<QWidget> meldungen(QWidget *kontext)
{
    return aktion::detail::meldungsleisteFuer(kontext);
}

void melde(const QPointer<QWidget> &meldungen, const QString &text)
{
    if (auto *leiste = qobject_cast<Meldungsleiste *>(meldungen.data())) {
        Nachricht nachricht;
        nachricht.text = text;
        leiste->zeige(std::move(nachricht));
    }
}

// False for a destroyed window as well as a hidden one. `unumkehrbar` then opens no further
// dialog; a write the server still works on gets a plain message instead.
bool offen(const QPointer<QWidget> &fenster)
{
    return fenster && fenster->isVisible();
}

// Answering yes repeats the loop in `unumkehrbar` with the same key, which is what lets both texts
// promise that nothing is executed twice.
QCoro::Task<bool> nochmalVersuchen(QWidget *fenster, ApiException fehler)
{
    const bool inArbeit = fehler.error() == QLatin1String("in_arbeit");
    const QString titel = inArbeit ? QStringLiteral("Läuft noch") : QStringLiteral("Keine Antwort vom Server");
    const QString text = inArbeit ? QStringLiteral("Der Server arbeitet noch daran. Einen Moment warten und dann erneut "
                                                   "versuchen – es wird dabei nicht doppelt ausgeführt.")
                                  : QStringLiteral("Ob es angekommen ist, lässt sich nicht sagen. «Erneut versuchen» ist "
                                                   "gefahrlos: der Server führt es höchstens einmal aus.");
    const bool nochmal = co_await einmalig::frageWiederholen(fenster, titel, text);
    co_return nochmal;
}

// Reached after a network error of an action without a key, which cannot be repeated under the
// same key. How the user closes the dialog makes no difference.
QCoro::Task<> zeigeUngewiss(QWidget *fenster, QString ungewiss)
{
    auto *dialog = new Dialogfenster(QString(), fenster);
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("ungewiss"));
    dialog->setMinimumWidth(0);
    dialog->inhalt()->addWidget(frageText(ungewiss, dialog, "ungewiss-text"));
    auto *verstanden = new Knopf(
        {.text = QStringLiteral("Verstanden"), .onPressed = [dialog] { dialog->accept(); }, .art = KnopfArt::primaer},
        dialog);
    verstanden->setObjectName(QStringLiteral("ungewiss-verstanden"));
    dialog->knoepfe()->addWidget(verstanden);
    co_await zeigeDialog(dialog, KlickDaneben::bleibt);
}

// `fehler` must not be null, since it is rethrown to get at its text. That text goes to the log
// only; the user reads `ungewiss`. An exception not derived from std::exception keeps the default
// wording.
void unerwartet(const QPointer<QWidget> &meldungen, std::exception_ptr fehler, const QString &ungewiss)
{
    QString was = QStringLiteral("unbekannter Fehler");
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception &e) {
        was = QString::fromUtf8(e.what());
    } catch (...) {
    }
    qCWarning(quorvelLog).noquote() << QStringLiteral("Unerwarteter Fehler: ") + was;
    melde(meldungen, QStringLiteral("Unerwarteter Fehler. ") + ungewiss);
}

} // namespace detail

QString Rueckfrage::loeschen(const QString &art, const QString &nummer)
{
    return art + u' ' + nummer
        + QStringLiteral(" endgültig löschen? Die Nummer wird beim nächsten Festschreiben automatisch wieder vergeben.");
}

// Two CC and one BCC give "…, dazu 2 in CC und 1 in BCC jetzt absenden?", then a blank line and
// the addresses, one line for each kind. Without copies the question stands alone.
QString Rueckfrage::sendenAn(const QString &art, const QString &nummer, const QString &an, const QStringList &cc,
                             const QStringList &bcc)
{
    QStringList dazu;
    if (!cc.isEmpty())
        dazu << QString::number(cc.size()) + QStringLiteral(" in CC");
    if (!bcc.isEmpty())
        dazu << QString::number(bcc.size()) + QStringLiteral(" in BCC");
    QString text = art + u' ' + nummer + QStringLiteral(" an ") + an;
    if (!dazu.isEmpty())
        text += QStringLiteral(", dazu ") + dazu.join(QStringLiteral(" und "));
    text += QStringLiteral(" jetzt absenden?");
    if (dazu.isEmpty())
        return text;
    text += QStringLiteral("\n\n");
    if (!cc.isEmpty())
        text += QStringLiteral("CC: ") + cc.join(QStringLiteral(", ")) + u'\n';
    if (!bcc.isEmpty())
        text += QStringLiteral("BCC: ") + bcc.join(QStringLiteral(", "));
    // With CC but no BCC the text ends in a line break, which would show as an empty line in the
    // dialog.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, ByteLader laden, QString dateiname)
{
    co_await aktion::dateiLadenUndOeffnen(kontext, std::move(laden), std::move(dateiname));
}

QCoro::Task<> dateiLadenUndSpeichern(QWidget *kontext, ByteLader laden, QString dateiname)
{
    // The screen can be destroyed while the save panel is open, hence the check after the await
    // and again before the final message.
    const QPointer<QWidget> bildschirm(kontext);
    const std::optional<QString> pfad = co_await plattform::speicherWaehler().waehle(datei_oeffnen::dateiName(dateiname));
    if (!pfad || !bildschirm)
        co_return;
    // The task starts loading right here. An exception from it stays stored until mitFehleranzeige
    // awaits the task.
    QCoro::Task<bool> schreiben = speichere(std::move(laden), *pfad);
    const std::optional<bool> gespeichert = co_await aktion::mitFehleranzeige(bildschirm.data(), std::move(schreiben));
    if (gespeichert.value_or(false) && bildschirm)
        aktion::melde(bildschirm, QStringLiteral("Gespeichert: ") + *pfad);
}

// The text is cut, not converted between time zones: "2024-03-05T14:07:33" splits into a date for
// format::datum and "14:07:33", of which "14:07" is kept. A time part such as "14" is too short
// and is dropped.
QString datumZeit(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("–");
    static const QRegularExpression trenner(QStringLiteral("[ T]"));
    const QStringList teile = text->split(trenner);
    QString ergebnis = format::datum(teile.first());
    if (teile.size() > 1 && teile.at(1).size() >= 5)
        ergebnis += u' ' + teile.at(1).left(5);
    return ergebnis;
}

} // namespace quorvel::belege_aktion
