/*
 * Lists the devices signed in to the account and signs them off on request. Loads and sign-offs
 * change a few shared fields (the list, the error text, the count of loads, the ids being signed
 * off), and zeige derives the view from them, so a change to these fields shows only after a call
 * to zeige. A sign-off ends with the same load that the reload button starts. Errors reported as
 * ApiException become text in the dialog; others go on to the task scope once the view is up to
 * date.
 */
#include "geraete_dialog.h"

#include "auth_providers.h"
#include "core/api/apiexception.h"
#include "core/einstellungen.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"
#include "features/auth/data/authrepository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int geraeteBreite = 520;
constexpr int geraeteHoehe = 420;

const QString kNichtVorhanden = QStringLiteral(
    "Dieser Server kann das noch nicht. Die Liste der angemeldeten Geräte gibt es ab der Server-Fassung vom 24.09.2026.");

QString hinweisText()
{
    return QStringLiteral("Hier stehen die Anmeldungen der Quorvel-App und der Handy-Seite ") + einstellungen::handySeite
        + QStringLiteral(". Jede läuft 90 Tage nach der letzten Benutzung von selbst ab; wird das Gerät benutzt, "
                         "verlängert sich die Frist. Das Portal im Browser steht nicht in der Liste – es meldet sich "
                         "mit einer Sitzung an, nicht mit einem Geräteschlüssel.");
}

QString zeitenText(const Geraet &g)
{
    return QStringLiteral("zuletzt benutzt ") + Geraet::wann(g.lastUsedAt) + QStringLiteral(" · angemeldet ")
        + Geraet::wann(g.createdAt) + QStringLiteral(" · läuft ab ") + g.abText();
}

} // namespace

// One device: its label and times on the left; "dieses Gerät" or "Abmelden" on the right.
class GeraetZeile final : public QWidget
{
public:
    // Builds the parts without any device data; zeige fills them in.
    explicit GeraetZeile(std::function<void(const Geraet &)> abmelden) : m_onAbmelden(std::move(abmelden))
    {
        auto *zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(0, 8, 0, 8);
        zeile->setSpacing(12);
        auto *links = new QVBoxLayout;
        links->setSpacing(3);
        m_label = new GekuerzterText(TextStil{thema::schrift(14, 600), farbe::c(farbe::text)}, 2);
        m_label->setObjectName(QStringLiteral("geraet-label"));
        links->addWidget(m_label);
        m_zeiten = absatz(QString(), Schrift::klein(), QStringLiteral("geraet-zeiten"));
        links->addWidget(m_zeiten);
        zeile->addLayout(links, 1);

        m_aktuell = textLabel(QStringLiteral("dieses Gerät"), Schrift::klein());
        m_aktuell->setObjectName(QStringLiteral("geraet-aktuell"));
        zeile->addWidget(m_aktuell, 0, Qt::AlignVCenter);
        m_kreis = new Ladekreis(16);
        m_kreis->setObjectName(QStringLiteral("geraet-laedt"));
        zeile->addWidget(m_kreis, 0, Qt::AlignVCenter);
        m_abmelden = new TextKnopf(QStringLiteral("Abmelden"), {});
        zeile->addWidget(m_abmelden, 0, Qt::AlignVCenter);
    }

    // Can run again on the same row: whatever depends on the device or on a running sign-off is
    // set in both directions, shown or hidden, with an action or without.
    void zeige(const Geraet &g, bool meldetAb)
    {
        m_label->setText(g.label);
        m_zeiten->setText(zeitenText(g));
        m_aktuell->setVisible(g.aktuell);
        m_abmelden->setVisible(!g.aktuell);
        m_abmelden->setObjectName(QStringLiteral("geraet-abmelden-%1").arg(g.id));
        m_abmelden->setAccessibleName(QStringLiteral("Abmelden: ") + g.label);
        m_kreis->setVisible(!g.aktuell && meldetAb);
        // Without an action, a second click during the sign-off sends no second request. Otherwise
        // the lambda keeps its own copy of the device, since the reference need not outlive this
        // call.
        if (meldetAb)
            m_abmelden->setzeAktion({});
        else
            m_abmelden->setzeAktion([this, g] { m_onAbmelden(g); });
    }

private:
    std::function<void(const Geraet &)> m_onAbmelden;
    GekuerzterText *m_label;
    QLabel *m_zeiten;
    QLabel *m_aktuell;
    Ladekreis *m_kreis;
    TextKnopf *m_abmelden;
};

GeraeteDialog::GeraeteDialog(QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QStringLiteral("Angemeldete Geräte"), parent), m_container(container)
{
    setObjectName(QStringLiteral("geraete-dialog"));

    QVBoxLayout *spalte = rollInhalt(geraeteBreite, geraeteHoehe);

    m_ladeBereich = ladeFlaeche(24);
    m_ladeBereich->setObjectName(QStringLiteral("geraete-laden"));
    spalte->addWidget(m_ladeBereich);

    m_zeilenBereich = new QWidget;
    auto *zeilen = new QVBoxLayout(m_zeilenBereich);
    zeilen->setContentsMargins(0, 0, 0, 0);
    zeilen->setSpacing(0);
    spalte->addWidget(m_zeilenBereich);
    // The three functions give a device's key, make its row and fill the row. The last one looks
    // the id up in m_abmelden, so a running sign-off still shows after the list has been read
    // anew.
    m_zeilen = std::make_unique<GeschluesselteKinder<Geraet, GeraetZeile, qint64>>(
        zeilen, [](const Geraet &g) { return g.id; },
        [this](const Geraet &) { return new GeraetZeile([this](const Geraet &g) { abmelden(g); }); },
        [this](GeraetZeile *zeile, const Geraet &g) { zeile->zeige(g, m_abmelden.contains(g.id)); });

    m_leer = textLabel(QStringLiteral("Zurzeit ist kein Gerät angemeldet."), Schrift::text());
    m_leer->setObjectName(QStringLiteral("geraete-leer"));
    m_leer->setContentsMargins(0, 12, 0, 12);
    spalte->addWidget(m_leer);

    m_fehlerText = absatz(QString(), TextStil{thema::schrift(14), farbe::c(farbe::fehler)}, QStringLiteral("geraete-fehler"));
    m_fehlerText->setContentsMargins(0, 12, 0, 0);
    spalte->addWidget(m_fehlerText);

    spalte->addSpacing(14);
    spalte->addWidget(absatz(hinweisText(), Schrift::klein(), QStringLiteral("geraete-hinweis")));

    m_neuLaden = new TextKnopf(QStringLiteral("Neu laden"), {}, this);
    m_neuLaden->setObjectName(QStringLiteral("geraete-neu-laden"));
    knoepfe()->addWidget(m_neuLaden);
    auto *schliessen = new Knopf({.text = QStringLiteral("Schließen"), .onPressed = [this] { accept(); },
                                  .art = KnopfArt::primaer},
                                 this);
    schliessen->setObjectName(QStringLiteral("geraete-schliessen"));
    knoepfe()->addWidget(schliessen);

    // Must come last: ladeListe calls zeige, which uses the widgets and the row keeper made above.
    laden();
}

void GeraeteDialog::laden()
{
    m_scope.starte([this] { return ladeListe(); }, QStringLiteral("Geräteliste nicht geladen"));
}

QCoro::Task<> GeraeteDialog::ladeListe()
{
    // A count and not a flag, because the reload after a sign-off can overlap with one from the
    // button. With two under way the count goes from 2 to 1 when the first ends, and the button
    // gets its action back only at 0.
    ++m_laedt;
    m_fehler.clear();
    zeige();
    const auto repository = m_container.read(authRepositoryProvider);
    std::exception_ptr fehler;
    try {
        QList<Geraet> liste = co_await repository->geraete();
        // Replaced only once the whole answer is there, so a failed load leaves the old list on
        // display.
        m_liste = std::move(liste);
    } catch (const ApiException &e) {
        // On this call a 404 is read as a server that does not offer the list, which gets a text
        // of its own.
        m_fehler = e.statusCode() == 404 ? kNichtVorhanden : e.displayMessage();
    } catch (const Abgebrochen &) {
        // Needs its own clause ahead of the general one, which would hold the exception back and
        // go on to touch the widgets.
        throw;
    } catch (...) {
        fehler = std::current_exception(); // an unreadable answer: logged once by the scope
    }
    --m_laedt;
    zeige();
    // Thrown on only after the count and the view are settled; otherwise the reload button would
    // stay without an action.
    if (fehler)
        std::rethrow_exception(fehler);
}

void GeraeteDialog::abmelden(const Geraet &geraet)
{
    // The device is copied into the task, because the row that passed the reference can be
    // refilled or removed while the task waits.
    m_scope.starte([this, geraet] { return meldeAb(geraet); }, QStringLiteral("Gerät nicht abgemeldet"));
}

// Asks the user, marks the device as being signed off, sends the request and reads the list again.
// The mark stays for the whole time, the reload included.
QCoro::Task<> GeraeteDialog::meldeAb(Geraet geraet)
{
    const QString frage = QStringLiteral("«") + geraet.label + QStringLiteral("» wird abgemeldet und muss sich neu anmelden.");
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Abmelden"), frage, QStringLiteral("Gerät abmelden?"));
    // The dialog can be closed while the question is open, so a yes alone is not enough.
    if (!ja || !offen())
        co_return;

    // The sign-off reaches the server also when the list is closed meanwhile.
    const Arbeit arbeit(this);
    // With the id in the set, the next zeige turns on the row's circle and takes the action off
    // its button.
    m_abmelden.insert(geraet.id);
    m_fehler.clear();
    zeige();
    const auto repository = m_container.read(authRepositoryProvider);
    std::exception_ptr fehler;
    bool unlesbar = false;
    try {
        co_await repository->geraetAbmelden(geraet.id);
        if (offen())
            co_await ladeListe();
    } catch (const ApiException &e) {
        // ladeListe deals with its own ApiException, so one caught here comes from the sign-off
        // itself. A 404 then means that the device was no longer signed in.
        m_fehler = e.statusCode() == 404 ? QStringLiteral("Dieses Gerät ist nicht (mehr) angemeldet.") : e.displayMessage();
        // C++ allows no co_await inside a catch block, so the flag carries this case out to the
        // reload below.
        unlesbar = e.antwortUnlesbar();
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        fehler = std::current_exception();
    }
    // Signed off, but its answer unreadable: the list is read again as after a success.
    if (unlesbar && offen()) {
        m_fehler.clear();
        co_await ladeListe();
    }
    // Removed after the reload, so that the row of a device just signed off does not offer its
    // button again for a moment.
    m_abmelden.remove(geraet.id);
    zeige();
    if (fehler)
        std::rethrow_exception(fehler);
}

// Before the first success either the loading area or the error text is seen; afterwards the rows
// or the text for an empty list, with an error below if there is one.
void GeraeteDialog::zeige()
{
    // A reload over an existing list does not bring the loading area back: with a count of 1 and a
    // list present, the condition is false.
    m_ladeBereich->setVisible(m_laedt > 0 && !m_liste);
    m_zeilen->setze(m_liste.value_or(QList<Geraet>()));
    m_zeilenBereich->setVisible(m_liste && !m_liste->isEmpty());
    m_leer->setVisible(m_liste && m_liste->isEmpty());
    m_fehlerText->setText(m_fehler);
    m_fehlerText->setVisible(!m_fehler.isEmpty());
    // The empty std::function is spelled out because both branches of the conditional need a
    // common type.
    m_neuLaden->setzeAktion(m_laedt > 0 ? std::function<void()>() : [this] { laden(); });
}

namespace geraete_dialog {

QCoro::Task<> zeigeGeraete(QWidget *kontext)
{
    // The parent is the top-level window and not `kontext` itself; without a context the dialog
    // has no parent.
    auto *dialog = new GeraeteDialog(kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

} // namespace geraete_dialog

} // namespace quorvel
