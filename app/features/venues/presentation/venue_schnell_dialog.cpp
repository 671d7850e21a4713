/*
 * Asks for a venue's master data in a dialog and hands the id back to a waiting caller. frage()
 * opens the dialog and suspends; "Anlegen" checks the input, waits for VenueAnlage and stores the
 * id before it accepts, which lets frage() go on and read it. Errors that leave nothing created
 * keep the dialog open for another try.
 */
#include "venue_schnell_dialog.h"

#include "venue_stamm_felder.h"
#include "venue_stamm_steuerung.h"
#include "venue_suche_block.h"

#include "core/ui/aktion.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int schnellBreite = 560;
constexpr int schnellHoehe = 620;

} // namespace

VenueSchnellDialog::VenueSchnellDialog(QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Neue Venue anlegen"), parent), m_container(container)
{
    setObjectName(QStringLiteral("venue-schnell"));
    m_stamm = new VenueStammSteuerung(std::nullopt, this);
    QVBoxLayout *l = rollInhalt(schnellBreite, schnellHoehe);
    l->setSpacing(10);
    l->addWidget(absatz(QStringLiteral("Nur das Wichtigste – Kontakte, Pläne und Fotos trägt man danach in der Venue selbst "
                                       "ein. Die Position wird aus der Anschrift bestimmt."),
                        Schrift::klein()));
    // Created before the search block, whose callback redraws these fields after a take-over,
    // although they stand below it in the layout.
    m_felder = new VenueStammFelder(
        m_stamm,
        [this](const QString &code) {
            m_stamm->setzeCountry(code);
            m_felder->zeige();
        },
        false, nullptr, m_container);
    l->addWidget(new VenueSucheBlock(m_stamm, [this] { m_felder->zeige(); }, nullptr, m_container));
    l->addWidget(m_felder);
    m_kasten = new Fehlerkasten;
    m_kasten->setObjectName(QStringLiteral("venue-schnell-fehler"));
    l->addWidget(m_kasten);

    m_abbrechen = new Knopf({.text = QStringLiteral("Abbrechen")}, this);
    m_abbrechen->setObjectName(QStringLiteral("venue-schnell-abbrechen"));
    knoepfe()->addWidget(m_abbrechen);
    m_anlegen = new Knopf({.text = QStringLiteral("Anlegen"), .art = KnopfArt::primaer}, this);
    m_anlegen->setObjectName(QStringLiteral("venue-schnell-anlegen"));
    knoepfe()->addWidget(m_anlegen);
    // Gives the buttons their first actions, so both must exist by now.
    setzeBeschaeftigt(false);
}

// An empty action on both buttons blocks a second creation and "Abbrechen" while the request runs.
void VenueSchnellDialog::setzeBeschaeftigt(bool beschaeftigt)
{
    m_anlegen->setzeText(beschaeftigt ? QStringLiteral("Legt an …") : QStringLiteral("Anlegen"));
    m_anlegen->setzeAktion(beschaeftigt ? std::function<void()>()
                                        : std::function<void()>([this] { m_scope.starte([this] { return _anlegen(); }); }));
    m_abbrechen->setzeAktion(beschaeftigt ? std::function<void()>() : std::function<void()>([this] { reject(); }));
}

QCoro::Task<> VenueSchnellDialog::_anlegen()
{
    // The dialog never checks the position: it has no fields for it.
    const QStringList saetze = m_stamm->pruefe(false);
    if (!saetze.isEmpty()) {
        m_kasten->setzeFehler(saetze);
        co_return;
    }
    setzeBeschaeftigt(true);
    m_kasten->setzeFehler({});
    const JsonWert koerper = m_stamm->nutzlast();
    const QPointer<VenueSchnellDialog> selbst(this);
    const AnlegeAusgang ausgang = co_await m_anlage.anlegen(this, m_container, koerper, QStringLiteral("Diese nehmen"));
    // The dialog may have been destroyed or closed during the wait. The pointer is tested first,
    // since offen() is itself a call on the dialog; a closed one must not be accepted or rejected
    // again.
    if (!selbst || !offen())
        co_return;
    if (ausgang.id) {
        // Stored before accept(), because frage() reads it once the dialog has ended.
        m_venueId = ausgang.id;
        accept();
        co_return;
    }
    // Created, but unnamed: nothing to take, and nothing to create twice.
    if (ausgang.erledigt) {
        aktion::melde(this, ausgang.fehler.join(u' '));
        reject();
        co_return;
    }
    m_kasten->setzeFehler(ausgang.fehler);
    setzeBeschaeftigt(false);
}

// Any end other than accepting gives no id. The dialog is also checked for being gone, for
// instance together with its parent window, before venueId() is read from it.
QCoro::Task<std::optional<qint64>> VenueSchnellDialog::frage(QWidget *kontext, ProviderContainer &container)
{
    auto *dialog = new VenueSchnellDialog(kontext ? kontext->window() : nullptr, container);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog);
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    co_return dialog->venueId();
}

} // namespace quorvel::venues
