/*
 * Tells the user how an action went, through the window's snack bar, and asks for confirmation in
 * a dialog. Failures arrive as exception pointers and are rethrown to find their type: an
 * ApiException brings its own text, while anything else is logged and shown in general words.
 * Before that, a failure is classed by whether the server carried the write out, because a done
 * write must not be reported as unsaved. Two routes use this: one returns the outcome to a form,
 * the other reports straight to a snack bar that was looked up before the write was awaited.
 */
#include "aktion.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/datei_oeffnen.h"
#include "dialog.h"
#include "knopf.h"
#include "kuerzel.h"
#include "meldungsleiste.h"
#include "schrift.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::aktion {

void melde(QWidget *kontext, const QString &text)
{
    Nachricht nachricht;
    nachricht.text = text;
    Meldungsleiste::von(kontext)->zeige(std::move(nachricht));
}

void meldeFehler(QWidget *kontext, const QString &text)
{
    Nachricht nachricht;
    nachricht.text = text;
    nachricht.fehler = true;
    Meldungsleiste::von(kontext)->zeige(std::move(nachricht));
}

void meldeZeilen(QWidget *kontext, const QStringList &texte)
{
    // Joining no texts would give an empty string and thus a blank message.
    if (texte.isEmpty())
        return;
    melde(kontext, texte.join(u'\n'));
}

void meldeMitRueckweg(QWidget *kontext, const QString &text, std::function<void()> onUndo)
{
    auto *leiste = Meldungsleiste::von(kontext);
    leiste->leere();
    Nachricht nachricht;
    nachricht.text = text;
    nachricht.dauerMs = 0;
    nachricht.aktionText = kuerzel::beschriftung(QStringLiteral("Rückgängig  ⌘Z"), QStringLiteral("Rückgängig  Strg+Z"));
    nachricht.aktion = std::move(onUndo);
    leiste->zeige(std::move(nachricht));
}

QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, std::function<QCoro::Task<QByteArray>()> laden,
                                   QString dateiname)
{
    // The widget can be destroyed during either wait below; this pointer then turns null, where
    // the raw one would dangle.
    const QPointer<QWidget> bildschirm(kontext);
    // The loader is a parameter held by value, so it and whatever it captured stay alive in this
    // coroutine until the download has ended.
    QCoro::Task<QByteArray> download = laden();
    const std::optional<QByteArray> bytes = co_await mitFehleranzeige(kontext, std::move(download));
    if (!bytes)
        co_return;
    // Stays false when the opening throws, so a thrown error and a plain refusal lead to the same
    // message.
    bool geoeffnet = false;
    try {
        geoeffnet = co_await datei_oeffnen::dateiOeffnen(*bytes, dateiname);
    } catch (const std::exception &e) {
        // The folder or the file could not be written: for the user the file did not open.
        qCWarning(quorvelLog).noquote() << QStringLiteral("Datei nicht geöffnet: ") + QString::fromUtf8(e.what());
    }
    if (!geoeffnet && bildschirm)
        melde(bildschirm, QStringLiteral("Die Datei liess sich nicht öffnen."));
}

namespace {

// Logs what could not be read of a write's answer.
void loggeUnlesbar(const QString &protokoll, std::exception_ptr fehler)
{
    QString was;
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        was = e.toString();
    } catch (const std::exception &e) {
        was = QString::fromUtf8(e.what());
    }
    qCWarning(quorvelLog).noquote() << protokoll + QStringLiteral(": Antwort nicht lesbar: ") + was;
}

} // namespace

Formularfehler zeigeFormularFehler(QWidget *kontext, std::exception_ptr fehler, const QString &protokoll,
                                   const QString &unerwartet)
{
    const einmalig::Lage lage = einmalig::lageVon(fehler);
    // Tested before the kind of exception, since a done write can also arrive as an ApiException
    // and would then be shown as a failure. The unread answer goes to the log only.
    if (lage == einmalig::Lage::erledigt) {
        loggeUnlesbar(protokoll, fehler);
        melde(kontext, einmalig::erledigtOhneAntwort());
        Formularfehler f;
        f.beimServer = true;
        f.erledigt = true;
        return f;
    }
    // Worked out once for both ApiException results below. A failure classed neither as done nor
    // as refused leaves it false, so the form keeps its idempotency key.
    const bool nichtsAngelegt = lage == einmalig::Lage::abgelehnt;
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        // A refusal without messages goes on to the snack bar; otherwise the form would get an
        // empty list and the user no reason at all.
        if (e.error() == u"validation" && !e.messages().isEmpty())
            return {e.messages(), nichtsAngelegt, true};
        melde(kontext, e.displayMessage());
        return {{}, nichtsAngelegt, true};
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << protokoll + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(quorvelLog).noquote() << protokoll + QStringLiteral(": unbekannter Fehler");
    }
    // Reached only by errors other than an ApiException. The empty result has every flag false, so
    // the form may neither renew its key nor count the save as done.
    melde(kontext, unerwartet);
    return {};
}

namespace detail {

QPointer<QWidget> meldungsleisteFuer(QWidget *kontext)
{
    // Handed out as a plain QWidget pointer, which lets the templates in the header do without the
    // snack bar's type; zeigeSchreibfehler casts it back.
    return Meldungsleiste::von(kontext);
}

void zeigeSchreibfehler(const QPointer<QWidget> &leiste, std::exception_ptr fehler, const std::function<void()> &neuLesen)
{
    Nachricht nachricht;
    // Without a way to read the data again, a done write takes the ordinary path below and shows
    // the text of its exception.
    if (neuLesen && einmalig::lageVon(fehler) == einmalig::Lage::erledigt) {
        loggeUnlesbar(QStringLiteral("Schreibaktion"), fehler);
        neuLesen();
        nachricht.text = einmalig::erledigtOhneAntwort();
        if (auto *meldungen = qobject_cast<Meldungsleiste *>(leiste.data()))
            meldungen->zeige(std::move(nachricht));
        return;
    }
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        nachricht.text = e.displayMessage();
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Unerwarteter Fehler bei einer Schreibaktion: ")
                                               + QString::fromUtf8(e.what());
        nachricht.text = QStringLiteral("Unerwarteter Fehler. Die Änderung wurde nicht gespeichert.");
        nachricht.dauerMs = 4000;
    } catch (...) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Unerwarteter Fehler bei einer Schreibaktion: unbekannter Fehler");
        nachricht.text = QStringLiteral("Unerwarteter Fehler. Die Änderung wurde nicht gespeichert.");
        nachricht.dauerMs = 4000;
    }
    // If the snack bar has been destroyed meanwhile, the cast of the null pointer gives null and
    // the message is dropped.
    if (auto *meldungen = qobject_cast<Meldungsleiste *>(leiste.data()))
        meldungen->zeige(std::move(nachricht));
}

} // namespace detail

// Texts are taken by value because a coroutine's reference parameters could dangle once it has
// suspended. Without a `kontext` the dialog simply has no parent.
QCoro::Task<bool> frageNach(QWidget *kontext, QString bestaetigen, QString text, QString titel, bool gefaehrlich)
{
    auto *dialog = new Dialogfenster(titel, kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("frage"));
    dialog->setMaximumWidth(560);
    auto *frage = textLabel(text, Schrift::text(), dialog);
    frage->setObjectName(QStringLiteral("frage-text"));
    frage->setWordWrap(true);
    dialog->inhalt()->addWidget(frage);

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [dialog] { dialog->reject(); }, dialog);
    abbrechen->setObjectName(QStringLiteral("frage-abbrechen"));
    dialog->knoepfe()->addWidget(abbrechen);
    auto *ja = new Knopf({.text = bestaetigen,
                          .onPressed = [dialog] { dialog->accept(); },
                          .art = gefaehrlich ? KnopfArt::gefahrGefuellt : KnopfArt::primaer},
                         dialog);
    ja->setObjectName(QStringLiteral("frage-bestaetigen"));
    dialog->knoepfe()->addWidget(ja);

    const int ergebnis = co_await zeigeDialog(dialog);
    // Only an explicit acceptance counts as yes; any other way of closing the dialog gives false.
    co_return ergebnis == QDialog::Accepted;
}

} // namespace quorvel::aktion
