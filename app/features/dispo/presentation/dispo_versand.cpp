/*
 * Runs the dialog that chooses recipients and sends the dispatch sheets. It opens with a spinner
 * while the people are loaded, then shows either a list to tick or a message. Ticks change
 * m_auswahl, and sending works on a copy of it under a key that stays the same for a repeated
 * send. While m_sendet is set the dialog refuses to close; afterwards it closes with a message,
 * becomes usable again, or, after a network error, turns into a notice with a single way out.
 */
#include "dispo_versand.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "features/auth/presentation/antwort_an.h"
#include "features/dispo/presentation/dispo_providers.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int versandBreite = 560;
constexpr int versandHoehe = 460;
// The loading spinner stands in an area 80 high.
constexpr int ladeAbstand = 22;

// Any kind other than the two named ones lands under the last title, so a new kind still gets a
// heading.
QString versandGruppenTitel(const QString &art)
{
    if (art == QLatin1String("crew"))
        return QStringLiteral("Freelancer");
    if (art == QLatin1String("hand"))
        return QStringLiteral("Ohne Portalzugang");
    return QStringLiteral("Weitere vor Ort");
}

QString versandErgebnisText(const DispoVersandErgebnis &e)
{
    // Failed deliveries come before the count, so they are named even if just one mail went out: 3
    // sent and two failures read "3 verschickt. Nicht zugestellt: " and both names.
    if (!e.nichtZugestellt.isEmpty())
        return QString::number(e.verschickt) + QStringLiteral(" verschickt. Nicht zugestellt: ")
               + e.nichtZugestellt.join(QStringLiteral(", "));
    if (e.verschickt == 1)
        return QStringLiteral("Dispo ist unterwegs.");
    return QString::number(e.verschickt) + QStringLiteral(" Dispoblätter sind unterwegs.");
}

} // namespace

// A rough check of form, not of existence: no white space, exactly one @ with something before it,
// and a dot inside the domain. An empty address fails for lack of an @.
bool DispoVersand::adresseBrauchbar(const QString &adresse)
{
    for (const QChar c : adresse) {
        if (c.isSpace())
            return false;
    }
    if (adresse.count(u'@') != 1)
        return false;
    const qsizetype at = adresse.indexOf(u'@');
    if (at < 1)
        return false;
    const QString domain = adresse.mid(at + 1);
    for (qsizetype i = 1; i + 1 < domain.size(); ++i) {
        if (domain[i] == u'.')
            return true;
    }
    return false;
}

DispoVersand::DispoVersand(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Dispo versenden"), parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("dispo-versand"));
    // The reply-to choice belongs to the dialog, not to the field that shows it, so sende() can
    // read it without touching the field.
    m_antwortAn = new AntwortAnWahl(this);
    m_inhalt = rollInhalt(versandBreite, versandHoehe);
    m_laden = ladeFlaeche(ladeAbstand);
    m_inhalt->addWidget(m_laden);

    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    m_abbrechen->setObjectName(QStringLiteral("dispo-versand-abbrechen"));
    knoepfe()->addWidget(m_abbrechen);
    m_verschicken = new Knopf({.text = QStringLiteral("Dispo verschicken"), .onPressed = [this] { _senden(); },
                               .art = KnopfArt::primaer},
                              this);
    m_verschicken->setObjectName(QStringLiteral("dispo-verschicken"));
    knoepfe()->addWidget(m_verschicken);

    // Starts once the spinner and the buttons exist, because _laden() hides the one and the list
    // builds on the same layout.
    m_scope.starte([this] { return _laden(); });
}

QCoro::Task<> DispoVersand::_laden()
{
    const auto repository = m_container.read(dispoRepositoryProvider);
    // The error is kept as text, so that the spinner is hidden in one place for success and
    // failure alike.
    QString fehler;
    QList<Beteiligter> beteiligte;
    try {
        beteiligte = co_await repository->beteiligte(m_projektId);
    } catch (const ApiException &e) {
        fehler = e.displayMessage();
    } catch (const Abgebrochen &) {
        // A cancellation is passed on; the catch-all would turn it into an error text and go on to
        // change the dialog.
        throw;
    } catch (...) {
        fehler = QStringLiteral("Konnte nicht geladen werden.");
    }
    m_laden->hide();
    if (!fehler.isEmpty()) {
        m_inhalt->addWidget(absatz(fehler, Schrift::text(), QStringLiteral("dispo-versand-fehler")));
        co_return;
    }
    zeigeListe(beteiligte);
}

void DispoVersand::zeigeListe(const QList<Beteiligter> &beteiligte)
{
    const auto gruppen = dispo::versandGruppen(beteiligte);
    // No value means that nothing has been chosen yet, an empty list that everyone was unticked.
    // Only the first case preselects all people with a usable address.
    if (!m_auswahl) {
        QStringList alle;
        for (const auto &[art, mitglieder] : gruppen) {
            for (const Beteiligter &b : mitglieder) {
                if (adresseBrauchbar(b.email))
                    alle.append(b.key);
            }
        }
        m_auswahl = alle;
    }
    bool jemand = false;
    for (const auto &[art, mitglieder] : gruppen) {
        for (const Beteiligter &b : mitglieder)
            jemand = jemand || adresseBrauchbar(b.email);
    }
    // With no usable address the list is left out altogether. The selection is empty then, so a
    // click on the send button ends in the message of _senden().
    if (!jemand) {
        m_inhalt->addWidget(absatz(QStringLiteral("Niemand am Projekt hat eine E-Mail-Adresse. Tragt sie beim Freelancer "
                                                  "oder bei der Person am Projekt ein, dann geht der Versand."),
                                   Schrift::klein(), QStringLiteral("dispo-versand-niemand")));
        return;
    }
    m_antwortAnFeld = new AntwortAnFeld(m_antwortAn, true, nullptr, m_container);
    m_inhalt->addWidget(m_antwortAnFeld);
    TextStil kopf = Schrift::klein();
    kopf.schrift.setWeight(QFont::DemiBold);
    for (const auto &[art, mitglieder] : gruppen) {
        if (mitglieder.isEmpty())
            continue;
        auto *titel = textLabel(versandGruppenTitel(art), kopf);
        titel->setContentsMargins(0, 10, 0, 4);
        m_inhalt->addWidget(titel);
        for (const Beteiligter &b : mitglieder) {
            const bool brauchbar = adresseBrauchbar(b.email);
            auto *zeile = new QWidget;
            auto *reihe = new QHBoxLayout(zeile);
            reihe->setContentsMargins(0, 2, 0, 2);
            reihe->setSpacing(8);
            auto *text = new QVBoxLayout;
            text->setSpacing(0);
            // The key is copied into the handler, since b is gone once the list is built. Someone
            // without a usable address can be neither ticked nor enabled.
            auto *haken = new Haken(b.name, brauchbar && m_auswahl->contains(b.key),
                                    [this, key = b.key](bool an) { waehle(key, an); });
            haken->setObjectName(QStringLiteral("dispo-empfaenger-") + b.key);
            haken->setEnabled(brauchbar);
            m_haken.append(haken);
            text->addWidget(haken);
            QStringList teile;
            // Empty parts are left out, so no separator stands alone. An unusable address is not
            // shown; "keine Adresse" on the right takes its place.
            for (const QString &t : {b.funktion, b.firma, brauchbar ? b.email : QString()}) {
                if (!t.isEmpty())
                    teile.append(t);
            }
            if (!teile.isEmpty()) {
                auto *unten = textLabel(teile.join(QStringLiteral(" · ")), Schrift::klein());
                unten->setContentsMargins(26, 0, 0, 0);
                text->addWidget(unten);
            }
            reihe->addLayout(text, 1);
            if (!brauchbar) {
                auto *ohne = textLabel(QStringLiteral("keine Adresse"), Schrift::klein());
                ohne->setObjectName(QStringLiteral("dispo-keine-adresse-") + b.key);
                reihe->addWidget(ohne, 0, Qt::AlignTop);
            }
            m_inhalt->addWidget(zeile);
        }
    }
    auto *fuss = absatz(QStringLiteral("Jeder bekommt sein eigenes Blatt: gleiche Dispo, eigene Zeiten oben, eigene Zeile "
                                       "hervorgehoben. Die Mails stehen danach im Postfach des Projekts."),
                        Schrift::klein());
    fuss->setContentsMargins(0, 10, 0, 0);
    m_inhalt->addWidget(fuss);
}

void DispoVersand::waehle(const QString &key, bool an)
{
    if (!m_auswahl)
        m_auswahl = QStringList();
    // Removing before adding keeps each key in the list at most once, even if the same state is
    // reported twice.
    m_auswahl->removeAll(key);
    if (an)
        m_auswahl->append(key);
}

void DispoVersand::_senden()
{
    // Keeps a second send from starting while one is under way.
    if (m_sendet)
        return;
    // Also covers a click before the people have loaded or after loading failed, when there is no
    // selection yet.
    if (!m_auswahl || m_auswahl->isEmpty()) {
        aktion::melde(this, QStringLiteral("Niemanden ausgewählt."));
        return;
    }
    // The task gets its own copy, so later changes to the selection do not alter what is being
    // sent.
    m_scope.starte([this, empfaenger = *m_auswahl] { return sende(empfaenger); });
}

QCoro::Task<> DispoVersand::sende(QStringList empfaenger)
{
    const Arbeit arbeit(this);
    // The result is reported on the parent, because the dialog itself is closed by then. The
    // parent may go away while the task waits; the QPointer is null in that case and the message
    // is dropped.
    const QPointer<QWidget> fenster = parentWidget();
    setzeSendet(true);
    const auto repository = m_container.read(dispoRepositoryProvider);
    // Copied into locals so that the operation below captures plain values and does not reach back
    // into the dialog.
    const qint64 projektId = m_projektId;
    const std::optional<QString> antwortAn = m_antwortAn->wert();
    auto vorgang = [repository, projektId, empfaenger, antwortAn](QString schluessel) {
        return repository->senden(projektId, empfaenger, schluessel, antwortAn);
    };
    // The same mails again (also from the dialog opened anew after no answer) carry the same key.
    const auto pfand = einmalig::pfandFuer(QStringLiteral("dispo/%1").arg(projektId));
    // Whether a reply-to was chosen is passed separately, because value_or() alone would make no
    // choice and an empty one look the same.
    const QByteArray inhalt = einmalig::inhalt(empfaenger, antwortAn.has_value(), antwortAn.value_or(QString()));
    std::exception_ptr fehler;
    try {
        const DispoVersandErgebnis ergebnis = co_await einmalig::einmalig(this, vorgang, pfand, inhalt);
        // The dialog may no longer be open after the wait, so this is checked before it is closed.
        if (offen())
            done(QDialog::Accepted);
        if (fenster)
            aktion::melde(fenster, versandErgebnisText(ergebnis));
        co_return;
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        // Kept instead of handled here: whether the send counts as done is decided first, and only
        // then does the type of the error matter.
        fehler = std::current_exception();
    }
    // Sent, but the answer could not be read: the dialog has done its part.
    if (einmalig::lageVon(fehler) == einmalig::Lage::erledigt) {
        if (offen())
            done(QDialog::Accepted);
        if (fenster)
            aktion::melde(fenster, einmalig::erledigtOhneAntwort());
        co_return;
    }
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        if (!offen())
            co_return;
        // Without an answer it is unknown whether the mails went out, so the dialog offers no
        // second try. m_sendet stays true on this path, which keeps reject() and closeEvent()
        // blocked behind the notice.
        if (e.error() == QLatin1String("network_error")) {
            zeigeZeitUeberschritten();
            co_return;
        }
        // Any other error from the server gives the controls back, with the selection as it was.
        setzeSendet(false);
        aktion::melde(this, e.displayMessage());
    } catch (...) {
        if (!offen())
            co_return;
        setzeSendet(false);
        aktion::melde(this, QStringLiteral("Unerwarteter Fehler. Ob etwas verschickt wurde, zeigt das Postfach."));
    }
}

void DispoVersand::setzeSendet(bool sendet)
{
    m_sendet = sendet;
    m_abbrechen->setEnabled(!sendet);
    // The action is taken away as well as the label, so the button triggers nothing while it shows
    // the spinner; the end of the send puts it back.
    m_verschicken->setzeAktion(sendet ? std::function<void()>() : [this] { _senden(); });
    m_verschicken->setzeLaedt(sendet ? Ladestelle::stattText : Ladestelle::keine);
    // There is no such field before the list is built, without a usable address, or after the time
    // ran out.
    if (m_antwortAnFeld)
        m_antwortAnFeld->setzeAenderbar(!sendet);
    // The ticks ignore the mouse instead of being disabled: enabling them all afterwards would
    // also enable those without a usable address.
    for (Haken *haken : std::as_const(m_haken))
        haken->setAttribute(Qt::WA_TransparentForMouseEvents, sendet);
}

void DispoVersand::zeigeZeitUeberschritten()
{
    m_zeitUeberschritten = true;
    // The ticks and the reply-to field go with the content, so both references are dropped at
    // once; setzeSendet() would otherwise reach for widgets that are no longer there.
    leereLayout(m_inhalt);
    m_haken.clear();
    m_antwortAnFeld = nullptr;
    m_inhalt->addWidget(absatz(QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob die Dispo verschickt "
                                              "wurde, zeigt das Postfach des Projekts – bitte dort nachsehen, bevor ihr "
                                              "sie noch einmal schickt."),
                               Schrift::text(), QStringLiteral("dispo-versand-zeit")));
    m_abbrechen->hide();
    m_verschicken->hide();
    // Calls done() directly, because reject() returns early while m_sendet is set.
    auto *schliessen = new Knopf({.text = QStringLiteral("Schliessen"), .onPressed = [this] { done(QDialog::Rejected); },
                                  .art = KnopfArt::primaer},
                                 this);
    schliessen->setObjectName(QStringLiteral("dispo-versand-schliessen"));
    knoepfe()->addWidget(schliessen);
}

void DispoVersand::reject()
{
    // While the mails go out, the dialog stays; once the time ran out only "Schliessen" closes it.
    if (m_sendet)
        return;
    Dialogfenster::reject();
}

void DispoVersand::closeEvent(QCloseEvent *e)
{
    // Closing through the window frame arrives here as an event; ignoring it keeps the window
    // open, in line with reject().
    if (m_sendet) {
        e->ignore();
        return;
    }
    Dialogfenster::closeEvent(e);
}

namespace dispo_versand {

QCoro::Task<> zeige(QWidget *kontext, qint64 projektId, ProviderContainer &container)
{
    // The parent is the whole window, not the widget that asked: sende() shows its final message
    // there after the dialog has closed.
    auto *dialog = new DispoVersand(projektId, kontext->window(), container);
    (void)co_await Dialogfenster::zeigeUndEntsorge(dialog, KlickDaneben::bleibt);
}

} // namespace dispo_versand

} // namespace quorvel
