/*
 * Shows the page of one freelancer. FreelancerScreen lets an AsyncView watch the detail provider;
 * a first reading builds a SeitenInhalt, and later readings go into that same widget through
 * zeige, so the cards keep their own state. Rights are watched apart from the data and only switch
 * visibility. Invalidating the detail, by a retry or through freelancerNeuLaden, leads back to
 * zeige with a fresh reading.
 */
#include "freelancer_screen.h"

#include "core/api/apiexception.h"
#include "core/datei_oeffnen.h"
#include "core/format.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/providers/beobachten.h"
#include "core/ui/absatz.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/krumen.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zweispalten.h"
#include "features/auth/presentation/auth_providers.h"
#include "freelancer_abwesend_karte.h"
#include "freelancer_karten.h"
#include "freelancer_plakette.h"
#include "freelancer_providers.h"
#include "freelancer_zugang_karte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int zweiSpaltenAb = 900;
constexpr int rechteSpalte = 520;

// The date is a part of its own, so the sentence stays whole without it: with no createdAt it
// reads "Hat sich selbst registriert und wartet auf eure Freigabe."
QList<AbsatzTeil> wartetText(const Freelancer &f)
{
    QList<AbsatzTeil> teile{{QStringLiteral("Hat sich selbst registriert"), 600}};
    if (f.createdAt)
        teile.append({QStringLiteral(" am ") + format::datum(f.createdAt)});
    teile.append({QStringLiteral(" und wartet auf eure Freigabe. Bis dahin kommt er nicht ins Portal.")});
    return teile;
}

// The loaded page: one scrolling column, updated in place when the freelancer is read again.
class SeitenInhalt final : public RollSeite
{
public:
    // Builds the widgets once and without data; zeige must follow before the page is of use, and
    // FreelancerScreen calls it right after construction. The container is kept by reference and
    // used by the callbacks, so it has to outlive the page.
    SeitenInhalt(ProviderContainer &container, qint64 id, std::function<void()> portalAnsehen) : m_container(container)
    {
        auto *innen = new QWidget;
        auto *spalteLayout = new QVBoxLayout(innen);
        spalteLayout->setContentsMargins(20, 12, 20, 28);
        spalteLayout->setSpacing(0);

        m_krumen = new Krumen(QStringLiteral("Freelancer"), [this] {
            // Whether the page may be left is only known after a wait, so the jump runs as a task
            // of m_scope; the answer false leaves everything as it is.
            m_scope.starte([this]() -> QCoro::Task<> {
                const bool darf = co_await navigation::darfVerlassen(m_container);
                if (!darf)
                    co_return;
                m_container.read(navigationProvider.notifier()).geheZu(Bereich::freelancer);
            });
        }, QString());
        spalteLayout->addWidget(m_krumen);
        spalteLayout->addSpacing(8);

        auto *kopf = new QHBoxLayout;
        kopf->setSpacing(10);
        auto *gruppe = new QWidget;
        auto *fluss = new FliessLayout(10, 10, gruppe);
        m_name = textLabel(QString(), Schrift::titelGross());
        m_name->setObjectName(QStringLiteral("freelancer-name"));
        m_name->setWordWrap(true);
        fluss->addWidget(m_name);
        m_plakette = new FreelancerStatusPlakette(QString());
        m_plakette->setObjectName(QStringLiteral("freelancer-status"));
        fluss->addWidget(m_plakette);
        // The action is handed in because the request belongs to FreelancerScreen, whose task
        // scope runs it; this class only places the button.
        m_portal = new Knopf({.text = QStringLiteral("Portal ansehen"), .onPressed = std::move(portalAnsehen)});
        m_portal->setObjectName(QStringLiteral("portal-ansehen"));
        fluss->addWidget(m_portal);
        kopf->addWidget(gruppe, 1);
        m_bearbeiten = new Knopf({.text = QStringLiteral("Bearbeiten"), .onPressed = [this, id] {
            m_container.read(navigationProvider.notifier()).zeigeFreelancerFormular(id);
        }, .art = KnopfArt::primaer});
        m_bearbeiten->setObjectName(QStringLiteral("freelancer-bearbeiten"));
        kopf->addWidget(m_bearbeiten, 0, Qt::AlignTop);
        spalteLayout->addLayout(kopf);
        spalteLayout->addSpacing(14);

        m_wartet = new Absatz(TextStil{thema::schrift(14), farbe::c(farbe::aufTertiaerContainer)});
        m_wartetKasten = new Kasten({.kind = m_wartet, .grund = farbe::tertiaerContainer, .innen = {14, 11, 14, 11}});
        m_wartetKasten->setObjectName(QStringLiteral("freelancer-wartet"));
        // The wrapper carries the 14 px gap below the hint. Hiding the wrapper takes box and gap
        // away together, whereas a spacing in the page's own layout would stay behind.
        auto *wartetRand = new QWidget;
        auto *wartetLayout = new QVBoxLayout(wartetRand);
        wartetLayout->setContentsMargins(0, 0, 0, 14);
        wartetLayout->addWidget(m_wartetKasten);
        m_wartetRand = wartetRand;
        spalteLayout->addWidget(wartetRand);

        m_gewerke = new freelancer_screen::GewerkeKarte;
        m_einstufung = new freelancer_screen::EinstufungKarte;
        m_notiz = textLabel(QString(), TextStil{thema::schrift(13), farbe::c(farbe::text)});
        m_notiz->setWordWrap(true);
        m_notiz->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_notizKarte = new Karte({.titel = QStringLiteral("Interne Notiz"), .kind = m_notiz});
        m_notizKarte->setObjectName(QStringLiteral("karte-notiz"));
        m_kontakt = new freelancer_screen::KontaktKarte;
        m_abwesend = new freelancer_screen::AbwesendKarte(m_container);
        m_zugang = new freelancer_screen::ZugangKarte(m_container);
        m_spalten = new ZweiSpalten(untereinander({m_gewerke, m_einstufung, m_notizKarte}),
                                    untereinander({m_kontakt, m_abwesend, m_zugang}), zweiSpaltenAb, rechteSpalte);
        m_spalten->setObjectName(QStringLiteral("freelancer-spalten"));
        spalteLayout->addWidget(m_spalten);
        spalteLayout->addStretch(1);
        setWidget(innen);

        // Rights are watched and not just read once, so a change shows or hides the widgets on the
        // open page. zeige leaves the visibility of these three alone; if it set them too, a new
        // reading could bring back what a missing right hides.
        beobachte(this, darfProvider(QStringLiteral("users.manage")), [this](bool darf) { m_portal->setVisible(darf); },
                  m_container);
        beobachte(this, darfProvider(QStringLiteral("crew.edit")), [this](bool darf) {
            m_bearbeiten->setVisible(darf);
            m_zugang->setVisible(darf);
        }, m_container);
    }

    // Runs for the first reading and for later ones, so whatever depends on a value has to be
    // hidden here as well as shown: when the status goes from "wartet" to "aktiv", the hint
    // disappears and the badge changes in the same call.
    void zeige(const Freelancer &f)
    {
        m_krumen->setzeTitel(f.name());
        m_name->setText(f.name());
        m_plakette->setzeStatus(f.status);
        m_wartetRand->setVisible(f.status == QLatin1String("wartet"));
        m_wartet->setzeTeile(wartetText(f));
        m_gewerke->zeige(f);
        m_einstufung->zeige(f);
        m_einstufung->setVisible(!f.skills.isEmpty());
        // Missing notes and notes of nothing but white space both hide the card; the trimming
        // serves only this test, and the label gets the text as it is stored.
        const QString notiz = f.notes.value_or(QString());
        m_notiz->setText(notiz);
        m_notizKarte->setVisible(!notiz.trimmed().isEmpty());
        m_kontakt->zeige(f);
        m_abwesend->zeige(f);
        m_zugang->zeige(f);
    }

private:
    ProviderContainer &m_container;
    Krumen *m_krumen;
    QLabel *m_name;
    FreelancerStatusPlakette *m_plakette;
    Knopf *m_portal;
    Knopf *m_bearbeiten;
    QWidget *m_wartetRand;
    Kasten *m_wartetKasten;
    Absatz *m_wartet;
    freelancer_screen::GewerkeKarte *m_gewerke;
    freelancer_screen::EinstufungKarte *m_einstufung;
    QLabel *m_notiz;
    Karte *m_notizKarte;
    freelancer_screen::KontaktKarte *m_kontakt;
    freelancer_screen::AbwesendKarte *m_abwesend;
    freelancer_screen::ZugangKarte *m_zugang;
    ZweiSpalten *m_spalten;
    TaskScope m_scope{QStringLiteral("Zurück zur Liste gescheitert")};
};

} // namespace

FreelancerScreen::FreelancerScreen(qint64 id, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_id(id)
{
    setObjectName(QStringLiteral("freelancer-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The last argument is the retry: it drops the reading held for this id, and since the view
    // watches that provider, the freelancer is loaded again.
    auto *ansicht = new AsyncView<Freelancer>(
        [this](const Freelancer &f, QWidget *bisher) -> QWidget * {
            // bisher is the widget of an earlier reading, or null if there is none to reuse. The
            // static_cast holds because this function is what makes the widget and it returns
            // nothing but a SeitenInhalt; returning another type here would break it.
            auto *inhalt = bisher ? static_cast<SeitenInhalt *>(bisher) : new SeitenInhalt(m_container, m_id, [this] {
                m_scope.starte([this] { return _portalAnsehen(); });
            });
            inhalt->zeige(f);
            return inhalt;
        },
        QStringLiteral("Der Freelancer konnte nicht geladen werden."),
        [this] { m_container.invalidate(freelancerDetailProvider(m_id)); });
    ansicht->beobachte(freelancerDetailProvider(m_id), m_container);
    layout->addWidget(ansicht);
}

QCoro::Task<> FreelancerScreen::_portalAnsehen()
{
    // The page can be closed during a wait. QPointer turns null then, so seite is tested after a
    // co_await before this is used again.
    const QPointer<QWidget> seite(this);
    // The shared pointer held in the coroutine keeps the repository alive while the request runs.
    const auto repository = m_container.read(freelancerRepositoryProvider);
    std::optional<QString> adresse;
    try {
        adresse = co_await repository->portalAnsicht(m_id);
    } catch (const ApiException &e) {
        if (!seite)
            co_return;
        // A 404 without "not_found" is a server that does not offer the view at all.
        const bool fehltAufServer = e.statusCode() == 404 && e.error() != QLatin1String("not_found");
        aktion::melde(this, fehltAufServer
                                ? QStringLiteral("Dieser Server kann das noch nicht – «Portal ansehen» gibt es dort nur im Browser.")
                                : e.displayMessage());
        co_return;
    }
    if (!seite)
        co_return;
    // A request can succeed and still bring no address; this gets its own message, and the
    // dereference below relies on the test.
    if (!adresse) {
        aktion::melde(this, QStringLiteral("Der Server hat keine Adresse geliefert."));
        co_return;
    }
    // The address is a local copy, so opening it does not depend on the page. If the page is gone
    // by the time opening fails, the failure is not reported, as there is no widget left to show
    // it on.
    const bool offen = co_await datei_oeffnen::adresseOeffnen(*adresse);
    if (!offen && seite)
        aktion::melde(this, QStringLiteral("Der Browser liess sich nicht öffnen."));
}

namespace freelancer_screen {

// Detail and list are separate readings, so invalidating one would leave the other with old
// values. It takes a container and an id instead of a page, which lets the cards call it from
// callbacks that hold no widget.
void freelancerNeuLaden(ProviderContainer &container, qint64 id)
{
    container.invalidate(freelancerDetailProvider(id));
    container.invalidate(freelancerListeProvider);
}

} // namespace freelancer_screen

} // namespace quorvel
