/*
 * Shows the dialog that fetches a run's article images portion by portion and reports progress. A
 * token handed in starts loading after the first drawing; otherwise the user types one and presses
 * the button or Enter. Each of these ways leads to laden(), which starts the coroutine
 * ladeSchleife(). The loop asks the repository for one portion at a time and passes each answer to
 * uebernimm(), which stores it in the members. zeige() then draws the whole dialog from those
 * members. m_laedt keeps a second loop from starting, and m_gestoppt ends the running one after
 * the dialog is closed.
 */
#include "import_inhalt.h"

#include "core/api/apiexception.h"
#include "core/providers/provider.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "features/datenimport/presentation/import_providers.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace quorvel {

namespace {

constexpr int bilderDialogBreite = 480;
// Beyond this the content scrolls: twenty failures and the rest still fit.
constexpr int bilderDialogHoehe = 540;
// Failures shown one per line; the rest are counted.
constexpr int bilderFehlerZeilen = 20;
// Answers in a row that leave as many images open as before end the loop: a server that cannot
// fetch some images would otherwise be asked again and again without pause.
constexpr int bilderOhneFortschritt = 2;
// Resolution of the progress bar: the share done is scaled to it, so 1 of 3 images gives the value
// 333.
constexpr int bilderSchritte = 1000;

// Stands beside the count until the first answer arrives; uebernimm() then replaces it with the
// server's message, or with none.
const QString kBilderLaden = QStringLiteral("Bilder werden geladen …");

// Starts empty because zeige() fills the text; it wraps since status and failure lines can be
// longer than the dialog is wide.
QLabel *kleinerText(QWidget *parent)
{
    QLabel *label = textLabel(QString(), Schrift::klein(), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// `offen` serves twice, as the open count and as the provisional total, so the dialog begins at "0
// von offen". A token of blanks counts as not given.
BilderDialog::BilderDialog(qint64 lauf, qint64 offen, std::optional<QString> token, QWidget *parent)
    : Dialogfenster(QStringLiteral("Bilder aus Rentman laden"), parent),
      m_lauf(lauf),
      m_offenAnfangs(offen),
      m_tokenGegeben(token && !token->trimmed().isEmpty()),
      m_offen(offen)
{
    setObjectName(QStringLiteral("bilder-dialog"));
    QVBoxLayout *spalte = rollInhalt(bilderDialogBreite, bilderDialogHoehe);
    spalte->setSpacing(10);
    m_text = textLabel(QString(), Schrift::text(), this);
    m_text->setObjectName(QStringLiteral("bilder-text"));
    m_text->setWordWrap(true);
    spalte->addWidget(m_text);

    // The field is built even when a given token keeps it hidden, because laden() reads the token
    // from here in both cases.
    m_tokenEingabe = new GeheimFeld({.text = m_tokenGegeben ? *token : QString(),
                                     .label = QStringLiteral("Rentman-API-Token"),
                                     .hinweis = QStringLiteral("Derselbe Token wie beim Holen der Daten. Er wird nicht "
                                                               "gespeichert."),
                                     .onSubmitted = [this](const QString &) { laden(); }});
    m_tokenEingabe->einzeilig()->setObjectName(QStringLiteral("bilder-token"));
    spalte->addWidget(m_tokenEingabe);

    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setObjectName(QStringLiteral("bilder-fortschritt"));
    m_fortschritt->setRange(0, bilderSchritte);
    m_fortschritt->setTextVisible(false);
    spalte->addWidget(m_fortschritt);

    m_stand = kleinerText(this);
    m_stand->setObjectName(QStringLiteral("bilder-stand"));
    spalte->addWidget(m_stand);
    m_fehlerListe = kleinerText(this);
    m_fehlerListe->setObjectName(QStringLiteral("bilder-fehler"));
    spalte->addWidget(m_fehlerListe);

    m_schliessen = new TextKnopf(QString(), [this] { reject(); }, this);
    m_schliessen->setObjectName(QStringLiteral("bilder-schliessen"));
    m_starten = new Knopf({.text = QStringLiteral("Bilder laden"), .art = KnopfArt::primaer}, this);
    m_starten->setObjectName(QStringLiteral("bilder-starten"));
    knoepfe()->addWidget(m_schliessen);
    knoepfe()->addWidget(m_starten);
    // Comes last: zeige() writes to all the widgets created above, and the close button has no
    // text before it.
    zeige();
}

BilderDialog::~BilderDialog()
{
    // A loop still waiting for its answer ends with the dialog's scope.
    m_gestoppt = true;
}

void BilderDialog::done(int ergebnis)
{
    // Set before the base class closes the dialog, so that the loop asks for no further portion.
    // Nothing here sets it back, so laden() does nothing from now on.
    m_gestoppt = true;
    Dialogfenster::done(ergebnis);
}

void BilderDialog::showEvent(QShowEvent *e)
{
    Dialogfenster::showEvent(e);
    // Being shown again must not take the focus away from where the user left it, hence the first
    // time only.
    if (!m_ersteAnzeige)
        return;
    m_ersteAnzeige = false;
    if (!m_tokenGegeben)
        m_tokenEingabe->einzeilig()->setFocus(Qt::OtherFocusReason);
}

void BilderDialog::paintEvent(QPaintEvent *e)
{
    Dialogfenster::paintEvent(e);
    // Painting happens many times; without this flag each repaint would queue another laden().
    if (m_gezeichnet)
        return;
    m_gezeichnet = true;
    // Right after the first drawing, so that the dialog stands before the first call.
    if (m_tokenGegeben)
        QMetaObject::invokeMethod(this, &BilderDialog::laden, Qt::QueuedConnection);
}

// Decides on the token field and the start button together. With a given token they stay hidden
// until a failure or a standstill sets m_tokenNochmal; once everything is loaded they are hidden
// in any case.
bool BilderDialog::tokenFeld() const
{
    if (m_fertig)
        return false;
    return !m_tokenGegeben || m_tokenNochmal;
}

// The server's total wins as soon as it is above zero; until then the count the dialog was opened
// with stands in.
qint64 BilderDialog::gesamtZahl() const
{
    return m_gesamt > 0 ? m_gesamt : m_offenAnfangs;
}

void BilderDialog::laden()
{
    const QString token = m_tokenEingabe->text().trimmed();
    // Enter in the field, the button and the queued call after drawing all arrive here, so a blank
    // token, a loop under way and a closed dialog are turned away at this one place.
    if (token.isEmpty() || m_laedt || m_gestoppt)
        return;
    // Set before the coroutine starts, so that zeige() takes the button's action away and a second
    // press finds the loop already running.
    m_laedt = true;
    m_tokenNochmal = false;
    m_meldung = kBilderLaden;
    zeige();
    m_scope.starte([this, token] { return ladeSchleife(token); });
}

// The token is taken by value: the coroutine keeps its own copy across the waits, whatever happens
// to the field meanwhile.
QCoro::Task<> BilderDialog::ladeSchleife(QString token)
{
    // A dialog closed meanwhile lives on until the call under way has answered.
    const Arbeit arbeit(this);
    const auto repository = ProviderContainer::aktuell().read(importRepositoryProvider);
    int ohneFortschritt = 0;
    try {
        while (!m_gestoppt) {
            // Must be read before the answer, since uebernimm() overwrites m_offen and the
            // comparison below would then see no progress at all.
            const qint64 vorher = m_offen;
            const BilderPortion portion = co_await repository->bilder(m_lauf, token);
            if (m_gestoppt)
                break;
            uebernimm(portion.offen, portion.gesamt, portion.fehler, portion.meldung);
            if (portion.offen < 1) {
                m_fertig = true;
                break;
            }
            // Counts answers without progress in a row; one that lowers the count starts again at
            // 0. With 40 open and answers of 30, 30 and 30 the counter goes 0, 1, 2 and the loop
            // ends, offering the token field and button for another try.
            ohneFortschritt = portion.offen < vorher ? 0 : ohneFortschritt + 1;
            if (ohneFortschritt >= bilderOhneFortschritt) {
                m_tokenNochmal = true;
                break;
            }
        }
    } catch (const ApiException &e) {
        // After closing, a late failure changes nothing in the dialog. Otherwise the message takes
        // the place of the loading text and the token can be corrected.
        if (!m_gestoppt) {
            m_meldung = e.displayMessage();
            m_tokenNochmal = true;
        }
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Bilder laden: ") + QString::fromUtf8(e.what());
        if (!m_gestoppt) {
            m_meldung = QStringLiteral("Unerwarteter Fehler beim Laden der Bilder.");
            m_tokenNochmal = true;
        }
    }
    // Reset before the last zeige(), which gives the button its action back; done after it, the
    // button would stay without one.
    m_laedt = false;
    if (!m_gestoppt)
        zeige();
}

// The counts and the message are replaced with each portion, while failures are appended, so the
// list covers all portions of this dialog.
void BilderDialog::uebernimm(qint64 offen, qint64 gesamt, const QStringList &fehler, std::optional<QString> meldung)
{
    m_offen = offen;
    m_gesamt = gesamt;
    m_fehler.append(fehler);
    m_meldung = std::move(meldung);
    zeige();
}

void BilderDialog::zeige()
{
    const qint64 gesamt = gesamtZahl();
    // With a total of 120 and 45 open, 75 are done: the bar stands at 625 and the text reads "75
    // von 120".
    const qint64 erledigt = gesamt - m_offen;
    m_text->setText(QString::number(gesamt)
                    + (gesamt == 1 ? QStringLiteral(" Artikel hat in Rentman ein Bild. Quorvel lädt es in kleinen Portionen "
                                                    "nach, damit Rentman nicht bremst.")
                                   : QStringLiteral(" Artikel haben in Rentman ein Bild. Quorvel lädt sie in kleinen Portionen "
                                                    "nach, damit Rentman nicht bremst.")));

    const bool feld = tokenFeld();
    m_tokenEingabe->setVisible(feld);
    m_tokenEingabe->setzeGesperrt(m_laedt);
    m_starten->setVisible(feld);
    // While loading the button has an empty action, so a press cannot start anything.
    m_starten->setzeAktion(m_laedt ? std::function<void()>() : [this] { laden(); });
    m_schliessen->setText(m_fertig ? QStringLiteral("Schliessen") : QStringLiteral("Später"));

    // A total of 0 gives a share of 0 instead of a division by zero. The clamp keeps the bar in
    // range even if the open count exceeds the total.
    const double anteil = gesamt >= 1 ? double(erledigt) / double(gesamt) : 0.0;
    m_fortschritt->setValue(int(std::lround(std::clamp(anteil, 0.0, 1.0) * bilderSchritte)));
    QString stand = QString::number(erledigt) + QStringLiteral(" von ") + QString::number(gesamt)
                    + QStringLiteral(" Bildern erledigt");
    if (m_meldung)
        stand += QStringLiteral(" – ") + *m_meldung;
    m_stand->setText(stand);

    QStringList zeilen;
    // With 23 failures the first 20 get a line each and one more line reads "… und 3 weitere"; a
    // shorter list is taken whole.
    for (const QString &fehler : m_fehler.mid(0, bilderFehlerZeilen))
        zeilen.append(QStringLiteral("\u26A0\uFE0E ") + fehler);
    if (m_fehler.size() > bilderFehlerZeilen)
        zeilen.append(QStringLiteral("… und ") + QString::number(m_fehler.size() - bilderFehlerZeilen)
                      + QStringLiteral(" weitere"));
    m_fehlerListe->setText(zeilen.join(u'\n'));
    m_fehlerListe->setVisible(!zeilen.isEmpty());
}

namespace import_inhalt {

// ImportInhalt::bilderLaden() awaits this and refreshes the list of runs afterwards.
QCoro::Task<> zeigeBilderDialog(QWidget *kontext, qint64 lauf, qint64 offen, std::optional<QString> token)
{
    auto *dialog = new BilderDialog(lauf, offen, std::move(token), kontext);
    co_await Dialogfenster::zeigeUndEntsorge(dialog, KlickDaneben::bleibt);
}

} // namespace import_inhalt

} // namespace quorvel
