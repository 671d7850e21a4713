// The settings form's writes: saving every setting (asking first when the pick-up token changes
// or goes), the test mail with the mail values as typed, and the check before typed changes are
// left.

#include "einstellungen_formular.h"
#include "verwaltung_providers.h"

#include "core/api/apiexception.h"
#include "core/ui/aktion.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace quorvel {

namespace {

// The text of the exception being handled, for the log.
QString fehlerText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unbekannter Fehler");
    }
}

} // namespace

QWidget *EinstellungenFormular::testmailZeile()
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    auto *zeile = new QWidget;
    auto *fluss = new FliessLayout(10, 8, zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    m_testKnopf = new Knopf({.text = QStringLiteral("Test-Mail senden")});
    m_testKnopf->setObjectName(QStringLiteral("testmail"));
    fluss->addWidget(m_testKnopf);
    // One line beside the button; the row puts it under the button when it does not fit.
    fluss->addWidget(textLabel(QStringLiteral("An eure Anmelde-Adresse, mit den Werten oben – speichern nicht vergessen."),
                               Schrift::klein()));
    spalte->addWidget(zeile);
    m_testErgebnis = new QWidget;
    auto *ergebnis = new QVBoxLayout(m_testErgebnis);
    ergebnis->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(m_testErgebnis);
    zeigeStand();
    return w;
}

void EinstellungenFormular::zeigeStand()
{
    for (const QPointer<Fehlerkasten> &kasten : std::as_const(m_fehlerKaesten)) {
        if (kasten)
            kasten->setzeFehler(_fehler);
    }
    for (const QPointer<Knopf> &knopf : std::as_const(m_speicherKnoepfe)) {
        if (knopf)
            knopf->setzeAktion(_speichert ? std::function<void()>() : std::function<void()>([this] { _speichern(); }));
    }
    if (!m_testKnopf)
        return;
    m_testKnopf->setzeText(_testLaeuft ? QStringLiteral("Wird gesendet …") : QStringLiteral("Test-Mail senden"));
    m_testKnopf->setzeAktion(_speichert || _testLaeuft ? std::function<void()>()
                                                       : std::function<void()>([this] { _testmail(); }));
    // The result box is made anew for every result.
    QLayout *platz = m_testErgebnis->layout();
    while (QLayoutItem *item = platz->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!_testErgebnis)
        return;
    if (_testErgebnis->ok) {
        auto *ok = new Hinweiskasten(_testErgebnis->meldung, MarkenArt::ok, m_testErgebnis);
        ok->setObjectName(QStringLiteral("testmail-ergebnis"));
        platz->addWidget(ok);
        return;
    }
    QStringList zeilen{_testErgebnis->meldung};
    for (const QString &server : std::as_const(_testErgebnis->server))
        zeilen.append(QStringLiteral("Server: ") + server);
    auto *fehler = new Fehlerkasten(zeilen, m_testErgebnis);
    fehler->setObjectName(QStringLiteral("testmail-ergebnis"));
    platz->addWidget(fehler);
}

void EinstellungenFormular::nachOben()
{
    auto *rolle = qobject_cast<RollSeite *>(m_flaeche->currentWidget());
    if (!rolle)
        return;
    rolle->verticalScrollBar()->setValue(0);
    // Once the error box has its room, the column is laid out anew.
    const QPointer<RollSeite> spaeter(rolle);
    QTimer::singleShot(0, this, [spaeter] {
        if (spaeter)
            spaeter->verticalScrollBar()->setValue(0);
    });
}

void EinstellungenFormular::_speichern()
{
    if (_speichert)
        return;
    m_scope.starte([this] { return speichereLauf(); });
}

QCoro::Task<> EinstellungenFormular::speichereLauf()
{
    const EinstellungenFelder jetzt = _jetzt();
    // Changing or removing the pick-up token cuts off the storage that fetches with the old one.
    if (jetzt.tokenLoeschen || (!jetzt.abholToken.isEmpty() && m_einstellungen.hatPhotoSyncToken)) {
        const QString text =
            jetzt.tokenLoeschen
                ? QStringLiteral("Das Abhol-Token wird gelöscht – die Abholung ist dann ausgeschaltet, die Synology bekommt "
                                 "keine Antwort mehr.")
                : QStringLiteral("Ändern entwertet den alten Token sofort. Die Synology braucht danach den neuen.");
        const bool bestaetigt =
            co_await aktion::frageNach(this, QStringLiteral("Speichern"), text, QStringLiteral("Abhol-Token ändern"), true);
        if (!bestaetigt || _speichert)
            co_return;
    }
    _speichert = true;
    _fehler.clear();
    zeigeStand();
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    QCoro::Task<Einstellungen> schreiben = repository->einstellungenSpeichern(jetzt);
    const std::function<void(const aktion::Formularfehler &)> gescheitert = [this](const aktion::Formularfehler &f) {
        // Saved, but its answer unreadable: the settings load anew as after a success.
        if (f.erledigt) {
            m_schutz.loese();
            m_wartetAufNeuLaden = true;
            m_container.invalidate(einstellungenProvider);
            return;
        }
        _speichert = false;
        _fehler = f.meldungen;
        zeigeStand();
        if (!_fehler.isEmpty())
            nachOben();
    };
    const std::optional<Einstellungen> gespeichert =
        co_await aktion::speichereFormular(this, std::move(schreiben), QStringLiteral("Einstellungen nicht gespeichert"),
                                           QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."), gescheitert);
    if (!gespeichert)
        co_return;
    // The settings load anew; the form that comes with them starts afresh. Until then the
    // button stays busy.
    m_schutz.loese();
    aktion::melde(this, QStringLiteral("Einstellungen gespeichert."));
    m_wartetAufNeuLaden = true;
    m_container.invalidate(einstellungenProvider);
}

void EinstellungenFormular::folgeNeuLaden(const AsyncValue<Einstellungen> &wert)
{
    if (!m_wartetAufNeuLaden || wert.isLoading())
        return;
    const Einstellungen *neu = wert.valueOrNull();
    if (neu && neu->kennung() != m_einstellungen.kennung() && !wert.hasError())
        return; // the page replaces this form with one for the new reading
    // The reload failed and this form stays: what is typed here may still be saved, and is not
    // left without a question.
    m_wartetAufNeuLaden = false;
    _speichert = false;
    meldeSchutz();
    zeigeStand();
}

void EinstellungenFormular::_testmail()
{
    if (_speichert || _testLaeuft)
        return;
    m_scope.starte([this] { return testmailLauf(); });
}

QCoro::Task<> EinstellungenFormular::testmailLauf()
{
    _testLaeuft = true;
    _testErgebnis.reset();
    zeigeStand();
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    try {
        TestmailErgebnis ergebnis = co_await repository->testmail(_jetzt());
        _testErgebnis = std::move(ergebnis);
    } catch (const Abgebrochen &) {
        throw;
    } catch (const ApiException &e) {
        _testErgebnis = TestmailErgebnis{.ok = false,
                                         .meldung = e.statusCode() == 404
                                                        ? QStringLiteral("Dieser Server kennt die Test-Mail noch nicht.")
                                                        : e.displayMessage(),
                                         .server = {}};
    } catch (...) {
        // Not the server's answer: written down once; the user reads that the test did not end.
        qCWarning(quorvelLog).noquote() << QStringLiteral("Test-Mail gescheitert: ") + fehlerText();
        _testErgebnis = TestmailErgebnis{.ok = false, .meldung = QStringLiteral("Unerwarteter Fehler bei der Test-Mail."),
                                         .server = {}};
    }
    _testLaeuft = false;
    zeigeStand();
}

void EinstellungenFormular::meldeSchutz()
{
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });
}

QCoro::Task<bool> EinstellungenFormular::_darfGehen()
{
    if (_jetzt().gleichWie(_vorher))
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

} // namespace quorvel
