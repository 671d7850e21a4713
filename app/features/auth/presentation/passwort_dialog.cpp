/*
 * Holds the frame that the password dialogs share: a stack with the form on page 0 and the
 * confirmation on page 1, and one row of buttons for both. A subclass adds its fields through
 * neuesFeld() and calls sende() from its senden(); laufe() then locks the form, awaits the request
 * and unlocks it again. The request reports its own outcome through setzeFehlertext() or
 * zeigeBestaetigung().
 */
#include "passwort_dialog.h"

#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int passwortDialogBreite = 360;
} // namespace

PasswortDialog::PasswortDialog(const QString &titel, const QString &sendenText, const QString &schluessel,
                               QWidget *parent)
    : Dialogfenster(titel, parent)
{
    setObjectName(schluessel);
    // Equal minimum and maximum fix the width at 360 + 48 = 408, so only the height follows the
    // content.
    setMinimumWidth(passwortDialogBreite + 48);
    setMaximumWidth(passwortDialogBreite + 48);

    m_ansichten = new QStackedWidget(this);
    auto *formularSeite = new QWidget;
    m_formular = new QVBoxLayout(formularSeite);
    m_formular->setContentsMargins(0, 0, 0, 0);
    m_formular->setSpacing(0);
    // Not placed in the layout yet, because the subclass adds its fields only after this
    // constructor; setzeFehlertext() appends it on first use.
    m_fehler = textLabel(QString(), TextStil{thema::schrift(14), farbe::c(farbe::fehler)}, formularSeite);
    m_fehler->setObjectName(QStringLiteral("pw-fehler"));
    m_fehler->setWordWrap(true);
    m_fehler->hide();
    m_ansichten->addWidget(formularSeite);

    auto *bestaetigungSeite = new QWidget;
    auto *bestaetigungLayout = new QVBoxLayout(bestaetigungSeite);
    bestaetigungLayout->setContentsMargins(0, 0, 0, 0);
    m_bestaetigung = textLabel(QString(), Schrift::text(), bestaetigungSeite);
    m_bestaetigung->setObjectName(QStringLiteral("pw-bestaetigung"));
    m_bestaetigung->setWordWrap(true);
    bestaetigungLayout->addWidget(m_bestaetigung);
    bestaetigungLayout->addStretch(1);
    m_ansichten->addWidget(bestaetigungSeite);
    inhalt()->addWidget(m_ansichten);

    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    m_abbrechen->setObjectName(QStringLiteral("pw-abbrechen"));
    m_senden = new Knopf({.text = sendenText, .onPressed = [this] { senden(); }, .art = KnopfArt::primaer}, this);
    m_senden->setObjectName(QStringLiteral("pw-senden"));
    m_schliessen = new Knopf({.text = QStringLiteral("Schließen"), .onPressed = [this] { accept(); }, .art = KnopfArt::primaer},
                             this);
    m_schliessen->setObjectName(QStringLiteral("pw-schliessen"));
    m_schliessen->hide();
    knoepfe()->addWidget(m_abbrechen);
    knoepfe()->addWidget(m_senden);
    knoepfe()->addWidget(m_schliessen);
}

Feld *PasswortDialog::neuesFeld(const QString &label, const char *schluessel, bool verborgen, bool fokus)
{
    FeldParameter parameter{.label = label, .autofocus = fokus, .onSubmitted = {}};
    Feld *feld = verborgen ? new GeheimFeld(std::move(parameter)) : new Feld(std::move(parameter));
    feld->einzeilig()->setObjectName(QString::fromLatin1(schluessel));
    // The list is what setzeBeschaeftigt() locks, so a field created some other way would stay
    // editable during a request.
    m_felder.append(feld);
    m_formular->addWidget(feld);
    return feld;
}

void PasswortDialog::setzeFehlertext(const QString &text)
{
    // Below the fields, which keep their space below themselves.
    if (m_formular->indexOf(m_fehler) < 0)
        m_formular->addWidget(m_fehler);
    m_fehler->setText(text);
    m_fehler->setVisible(!text.isEmpty());
}

QString PasswortDialog::fehlertext() const
{
    // Asks whether the label would show if the dialog did, so the answer is also right before the
    // dialog is opened.
    return m_fehler->isVisibleTo(this) ? m_fehler->text() : QString();
}

void PasswortDialog::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    for (Feld *feld : std::as_const(m_felder))
        feld->setzeGesperrt(beschaeftigt);
    m_abbrechen->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { reject(); });
    m_senden->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { senden(); });
    m_senden->setzeLaedt(beschaeftigt ? Ladestelle::stattText : Ladestelle::keine);
}

void PasswortDialog::sende(std::function<QCoro::Task<>()> anfrage)
{
    // Enter in a field can call senden() without the button, so the missing button action alone
    // would not stop a second request.
    if (m_beschaeftigt)
        return;
    m_scope.starte([this, anfrage = std::move(anfrage)] { return laufe(anfrage); });
}

// Takes the function by value, so that it and its captures live in this coroutine's frame for as
// long as the request runs.
QCoro::Task<> PasswortDialog::laufe(std::function<QCoro::Task<>()> anfrage)
{
    // Declared first, so it is held until the coroutine ends, whichever way it is left.
    const Arbeit arbeit(this);
    setzeBeschaeftigt(true);
    setzeFehlertext(QString());
    std::exception_ptr fehler;
    try {
        QCoro::Task<> aufgabe = anfrage();
        // A cancellation is passed on at once and skips the unlocking below, so the widgets are
        // not touched again.
        co_await aufgabe;
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        // Kept rather than rethrown here, so that success and failure both pass the unlocking
        // below first.
        fehler = std::current_exception();
    }
    setzeBeschaeftigt(false);
    if (fehler)
        std::rethrow_exception(fehler); // unexpected: logged by the scope, the dialog is usable again
}

void PasswortDialog::zeigeBestaetigung(const QString &titel, const QString &text)
{
    setzeTitel(titel);
    m_bestaetigung->setText(text);
    m_ansichten->setCurrentIndex(1);
    // The dialog takes the height of the confirmation, not of the form.
    m_ansichten->widget(0)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The stack's size hint is the largest of its pages, and a page with an ignored policy counts
    // as nothing. The stack has to shrink before the dialog can fit itself around it.
    m_ansichten->adjustSize();
    adjustSize();
    m_abbrechen->hide();
    m_senden->hide();
    m_schliessen->show();
    m_schliessen->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel
