#include "freelancer_inhalt.h"

#include "navigation/navigationcontroller.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/etikett.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/telefontext.h"
#include "core/ui/thema.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/auth_providers.h"
#include "freelancer_filterzeile.h"
#include "freelancer_plakette.h"
#include "freelancer_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QList<Spalte> &freelancerSpalten()
{
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Name"), .flex = 3},
        {.titel = QStringLiteral("Gewerke"), .flex = 4},
        {.titel = QStringLiteral("Kontakt"), .flex = 3},
        {.titel = QStringLiteral("Status"), .breite = 150},
    };
    return spalten;
}

QList<QWidget *> freelancerZellen(const Freelancer &f, const std::function<void()> &oeffnen)
{
    QList<QWidget *> name{new Zelle({.text = f.listenName(), .fett = true, .onTap = oeffnen})};
    if (f.company)
        name.append(new Zelle({.text = *f.company, .klein = true}));

    QWidget *gewerke = nullptr;
    const QStringList saetze = f.gewerkMitSatz();
    if (saetze.isEmpty()) {
        gewerke = new Zelle({.text = QStringLiteral("–"), .klein = true});
    } else {
        gewerke = new QWidget;
        auto *fluss = new FliessLayout(4, 4, gewerke);
        for (const QString &satz : saetze)
            fluss->addWidget(new Etikett(satz));
    }

    QList<QWidget *> kontakt{new Zelle({.text = f.email.value_or(QStringLiteral("–")), .klein = true})};
    if (f.phone)
        kontakt.append(new TelefonText(*f.phone, TextStil{thema::schrift(13), farbe::c(farbe::text)}));

    return {untereinander(name, 2), gewerke, untereinander(kontakt, 2), new FreelancerStatusPlakette(f.status)};
}

// The table of the list, or the empty-state text when nobody matches. Rows are kept by the
// freelancer's id and built as they come into view.
class FreelancerTabelle final : public QWidget
{
public:
    explicit FreelancerTabelle(ProviderContainer &container) : m_container(container)
    {
        auto *seiten = new QStackedLayout(this);
        m_leer = new QWidget;
        auto *leerSpalte = new QVBoxLayout(m_leer);
        leerSpalte->setContentsMargins(0, 0, 0, 0);
        auto *leer = new LeerHinweis(QStringLiteral("Keine Freelancer gefunden."));
        leer->setObjectName(QStringLiteral("freelancer-leer"));
        leerSpalte->addWidget(leer);
        leerSpalte->addStretch(1);
        seiten->addWidget(m_leer);
        m_stapel = new ZeilenStapel;
        m_bereich = new TabellenBereich(freelancerSpalten(), {new TabellenKopf(freelancerSpalten()), m_stapel});
        m_bereich->setObjectName(QStringLiteral("freelancer-tabelle"));
        seiten->addWidget(m_bereich);
        m_seiten = seiten;
    }

    void zeige(const FreelancerListe &liste)
    {
        if (liste.freelancer.isEmpty()) {
            m_seiten->setCurrentWidget(m_leer);
            m_stapel->setzeDaten<Freelancer>({}, {}, {});
            return;
        }
        m_seiten->setCurrentWidget(m_bereich);
        ProviderContainer *container = &m_container;
        const auto oeffner = [container](qint64 id) {
            return [container, id] { container->read(navigationProvider.notifier()).zeigeFreelancer(id); };
        };
        m_stapel->setzeDaten<Freelancer>(
            liste.freelancer, [](const Freelancer &f) { return QString::number(f.id); },
            [oeffner](const Freelancer &f) -> QWidget * {
                auto *zeile = new TabellenZeile(freelancerSpalten(), freelancerZellen(f, oeffner(f.id)), oeffner(f.id));
                zeile->setObjectName(QStringLiteral("freelancer-zeile-%1").arg(f.id));
                return zeile;
            },
            [oeffner](QWidget *w, const Freelancer &f) {
                static_cast<TabellenZeile *>(w)->setzeZellen(freelancerZellen(f, oeffner(f.id)));
            },
            [](const Freelancer &f) { return (f.company ? 1 : 0) + (f.phone ? 2 : 0); });
    }

private:
    ProviderContainer &m_container;
    QStackedLayout *m_seiten;
    QWidget *m_leer;
    TabellenBereich *m_bereich;
    ZeilenStapel *m_stapel;
};

QString wartendText(qint64 n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" Anmeldung wartet") : QStringLiteral(" Anmeldungen warten"))
        + QStringLiteral(" auf eure Freigabe.");
}

} // namespace

FreelancerInhalt::FreelancerInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto *kopf = new QHBoxLayout;
    kopf->setContentsMargins(20, 16, 20, 0);
    kopf->setSpacing(0);
    kopf->addWidget(textLabel(QStringLiteral("Freelancer"), Schrift::titelGross()), 1);
    m_gewerke = new Knopf({.text = QStringLiteral("Gewerke"), .onPressed = [this] {
        m_container.read(navigationProvider.notifier()).zeigeGewerke();
    }});
    m_gewerke->setObjectName(QStringLiteral("freelancer-gewerke"));
    kopf->addWidget(m_gewerke);
    kopf->addSpacing(8);
    m_anlegen = new Knopf({.text = QStringLiteral("Anlegen"), .onPressed = [this] {
        m_container.read(navigationProvider.notifier()).zeigeFreelancerFormular();
    }, .art = KnopfArt::primaer});
    m_anlegen->setObjectName(QStringLiteral("freelancer-anlegen"));
    kopf->addWidget(m_anlegen);
    spalte->addLayout(kopf);

    m_hinweis = new QWidget;
    auto *hinweisRand = new QVBoxLayout(m_hinweis);
    hinweisRand->setContentsMargins(20, 14, 20, 0);
    auto *ansehen = new TextKnopf(QStringLiteral("Ansehen"), [this] {
        const FreelancerFilter jetzt = m_container.read(freelancerFilterProvider);
        m_container.read(freelancerFilterProvider.notifier()).setze(jetzt.mit({.status = QStringLiteral("wartet")}));
    });
    ansehen->setObjectName(QStringLiteral("freelancer-ansehen"));
    m_hinweisText = new Meldung(QString(), MarkenArt::warn, ansehen);
    m_hinweisText->setObjectName(QStringLiteral("freelancer-wartend"));
    hinweisRand->addWidget(m_hinweisText);
    m_hinweis->hide();
    spalte->addWidget(m_hinweis);

    m_filter = new freelancer_inhalt::Filterzeile(nullptr, m_container);
    spalte->addWidget(m_filter);

    auto *ansicht = new AsyncView<FreelancerListe>(
        [this](const FreelancerListe &liste, QWidget *bisher) -> QWidget * {
            auto *tabelle = bisher ? static_cast<FreelancerTabelle *>(bisher) : new FreelancerTabelle(m_container);
            tabelle->zeige(liste);
            return tabelle;
        },
        QStringLiteral("Die Freelancer konnten nicht geladen werden."),
        [this] { m_container.invalidate(freelancerListeProvider); }, true);
    ansicht->beobachte(freelancerListeProvider, m_container);
    spalte->addWidget(ansicht, 1);

    beobachte(this, darfProvider(QStringLiteral("crew.edit")), [this](bool darf) {
        m_gewerke->setVisible(darf);
        m_anlegen->setVisible(darf);
    }, m_container);
    beobachte(this, freelancerListeProvider, [this](const AsyncValue<FreelancerListe> &wert) {
        const FreelancerListe *liste = wert.valueOrNull();
        const qint64 wartend = liste ? liste->wartend : 0;
        m_hinweis->setVisible(wartend > 0);
        if (wartend > 0)
            m_hinweisText->setze(wartendText(wartend), MarkenArt::warn);
        m_filter->setzeGewerke(liste ? liste->gewerke : QList<JsonObjekt>());
    }, m_container);
}

} // namespace quorvel
