/*
 * Shows one demand of a project as a page: a breadcrumb row above a body that is built once and
 * then refilled. BedarfDetailScreen observes the demand's provider through an AsyncView, whose
 * builder creates a BedarfInhalt when there is none yet and otherwise calls zeige on the existing
 * one. BedarfInhalt makes its head, columns and scroll areas in the constructor, but ordne places
 * head and columns and later moves those same widgets between the wide and the narrow arrangement.
 * Demand and edit permission arrive separately, so both are stored and zeigeKarten derives the
 * visible cards from the two together.
 */
#include "bedarf_detail_screen.h"

#include "anfragen_karte.h"
#include "karten/bedarf_karte.h"
#include "karten/besetzung_karten.h"
#include "karten/extern_karte.h"
#include "karten/kandidaten_karte.h"
#include "karten/zeitbezug_karte.h"
#include "karten/zeiten_karte.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/personal/presentation/personal_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// "Projekte › P-1043 › Personal" over a rule.
class BedarfKrumen final : public QWidget
{
public:
    BedarfKrumen(qint64 projektId, ProviderContainer &container) : m_container(container)
    {
        setObjectName(QStringLiteral("bedarf-krumen"));
        auto *zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(20, 12, 20, 12);
        zeile->setSpacing(0);
        const TextStil stil = Schrift::klein();
        auto *projekte = new Verweis(QStringLiteral("Projekte"), [this] {
            m_container.read(navigationProvider.notifier()).geheZu(Bereich::projekte);
        }, KnopfEnde::ohne, 12.5);
        projekte->setObjectName(QStringLiteral("bedarf-krumen-projekte"));
        zeile->addWidget(projekte);
        zeile->addWidget(textLabel(QStringLiteral(" › "), stil));
        m_projekt = new Verweis(QStringLiteral("Projekt"), [this, projektId] {
            m_container.read(navigationProvider.notifier()).zeigeProjekt(projektId, Reiter::personal);
        }, KnopfEnde::ohne, 12.5);
        m_projekt->setObjectName(QStringLiteral("bedarf-krumen-projekt"));
        zeile->addWidget(m_projekt);
        zeile->addWidget(textLabel(QStringLiteral(" › "), stil));
        zeile->addWidget(textLabel(QStringLiteral("Personal"), stil));
        zeile->addStretch(1);
        // The link text follows the list of open projects: it is the number of the entry with this
        // id, or the word Projekt when no entry matches or its number is empty, so the link never
        // goes blank.
        beobachte(this, navigationProvider, [this, projektId](const NavigationsStand &stand) {
            QString nummer;
            for (const OffenesProjekt &p : stand.offene) {
                if (p.projektId == projektId) {
                    nummer = p.nummer;
                    break;
                }
            }
            m_projekt->setzeText(nummer.isEmpty() ? QStringLiteral("Projekt") : nummer);
        }, m_container);
    }

    QString projektText() const { return m_projekt->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The rule is the bottom pixel row of the widget: at a height of 40 it fills y = 39. It
        // lies within the 12 px bottom margin and so stays clear of the links.
        p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::rand));
    }

private:
    ProviderContainer &m_container;
    Verweis *m_projekt;
};

// Hands the new layout back through the reference so that the caller can fill the column. The
// column has no parent yet; ordne gives it one.
QWidget *bedarfSpalte(QVBoxLayout *&layout)
{
    auto *w = new QWidget;
    layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return w;
}

QScrollArea *bedarfRollbereich()
{
    auto *roll = new RollSeite;
    return roll;
}

} // namespace

// The head: title, status and trade on the left, "Zum Projekt" on the right.
class BedarfKopf final : public QWidget
{
public:
    BedarfKopf(qint64 projektId, ProviderContainer &container)
    {
        setObjectName(QStringLiteral("bedarf-kopf"));
        auto *zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(0, 0, 0, 14);
        zeile->setSpacing(10);
        auto *gruppe = new QWidget;
        auto *fluss = new FliessLayout(10, 6, gruppe);
        m_titel = textLabel(QString(), Schrift::titelGross());
        m_titel->setObjectName(QStringLiteral("bedarf-titel"));
        m_titel->setWordWrap(true);
        fluss->addWidget(m_titel);
        m_status = new StatusMarke(QString(), MarkenArt::neutral);
        m_status->setObjectName(QStringLiteral("bedarf-status"));
        fluss->addWidget(m_status);
        m_gewerk = textLabel(QString(), Schrift::klein());
        m_gewerk->setObjectName(QStringLiteral("bedarf-gewerk-name"));
        fluss->addWidget(m_gewerk);
        zeile->addWidget(gruppe, 1);
        // The head keeps no container of its own; the click handler holds a reference, so the
        // container has to outlive this widget.
        auto *zumProjekt = new Knopf({.text = QStringLiteral("Zum Projekt"), .onPressed = [&container, projektId] {
            container.read(navigationProvider.notifier()).zeigeProjekt(projektId, Reiter::personal);
        }});
        zumProjekt->setObjectName(QStringLiteral("bedarf-zum-projekt"));
        zeile->addWidget(zumProjekt, 0, Qt::AlignTop);
    }

    void zeige(const Bedarf &b)
    {
        m_titel->setText(bedarfTitel(b));
        m_status->setze(bedarfStatusText(b.status), MarkenArt::neutral);
        m_gewerk->setText(b.tradeName.value_or(QString()));
        // Visibility goes by whether a trade name exists, not by its text: a name that is present
        // but empty leaves the label visible.
        m_gewerk->setVisible(b.tradeName.has_value());
    }

private:
    QLabel *m_titel;
    StatusMarke *m_status;
    QLabel *m_gewerk;
};

// Head and columns are only created here and get their place with the first ordne call, which
// comes from zeige or from a resize. The permission observer is registered last because its
// callback reaches zeigeKarten, which works on the cards made above it.
BedarfInhalt::BedarfInhalt(qint64 projektId, qint64 bedarfId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_bedarfId(bedarfId)
{
    setObjectName(QStringLiteral("bedarf-spalten"));
    m_kopf = new BedarfKopf(projektId, container);
    QVBoxLayout *links = nullptr;
    QVBoxLayout *rechts = nullptr;
    m_links = bedarfSpalte(links);
    m_rechts = bedarfSpalte(rechts);
    m_links->setObjectName(QStringLiteral("bedarf-links"));
    m_rechts->setObjectName(QStringLiteral("bedarf-rechts"));
    m_linksSpalte = links;
    // This card gets only the two ids and is not kept in a member, so zeige does not hand it newer
    // demands.
    links->addWidget(new AnfragenKarte(projektId, bedarfId, nullptr, container));
    m_zeitbezug = new ZeitbezugKarte(projektId, nullptr, container);
    links->addWidget(m_zeitbezug);
    m_zeiten = new ZeitenKarte(projektId, nullptr, container);
    links->addWidget(m_zeiten);
    m_extern = new ExternKarte(projektId, nullptr, container);
    links->addWidget(m_extern);
    links->addStretch(1);
    m_bedarfKarte = new BedarfKarte(projektId, nullptr, container);
    rechts->addWidget(m_bedarfKarte);
    m_besetztMit = new besetzung::BesetztMitKarte;
    rechts->addWidget(m_besetztMit);
    m_einsatzort = new besetzung::EinsatzortKarte;
    rechts->addWidget(m_einsatzort);
    rechts->addStretch(1);

    // Two arrangements of the same widgets: side by side, each column scrolling on its own, or
    // one scrolling list.
    m_seiten = new QStackedLayout(this);
    auto *breit = new QWidget;
    auto *breitSpalte = new QVBoxLayout(breit);
    breitSpalte->setContentsMargins(0, 0, 0, 0);
    breitSpalte->setSpacing(0);
    m_breitKopf = new QVBoxLayout;
    m_breitKopf->setContentsMargins(20, 16, 20, 0);
    breitSpalte->addLayout(m_breitKopf);
    auto *nebeneinander = new QHBoxLayout;
    nebeneinander->setContentsMargins(0, 0, 0, 0);
    nebeneinander->setSpacing(0);
    m_rollLinks = bedarfRollbereich();
    m_rollRechts = bedarfRollbereich();
    // The right side is fixed at 340 px and the left takes the rest. A body of 1000 px gives the
    // left scroll area 660, and the side margins of 20 and 10 set in ordne leave at most 630 for
    // its cards.
    m_rollRechts->setFixedWidth(rechteSpalte);
    nebeneinander->addWidget(m_rollLinks, 1);
    nebeneinander->addWidget(m_rollRechts);
    breitSpalte->addLayout(nebeneinander, 1);
    // The order of adding fixes the stack index: this wide page is 0 and the narrow one below is
    // 1. ordne selects the pages by these numbers.
    m_seiten->addWidget(breit);

    m_rollSchmal = bedarfRollbereich();
    auto *schmalInnen = new QWidget;
    m_schmal = new QVBoxLayout(schmalInnen);
    m_schmal->setContentsMargins(20, 16, 20, 28);
    m_schmal->setSpacing(0);
    m_rollSchmal->setWidget(schmalInnen);
    m_seiten->addWidget(m_rollSchmal);

    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darfBearbeiten = darf;
        zeigeKarten();
    }, m_container);
}

void BedarfInhalt::zeige(const Bedarf &bedarf)
{
    // Stored before zeigeKarten runs, since that method reads the demand from the member.
    m_bedarf = bedarf;
    m_kopf->zeige(bedarf);
    m_zeitbezug->zeige(bedarf);
    m_zeiten->zeige(bedarf);
    m_bedarfKarte->zeige(bedarf);
    m_extern->zeige(bedarf);
    m_besetztMit->zeige(bedarf);
    m_einsatzort->zeige(bedarf);
    zeigeKarten();
    // The cards need a place even if no resize event has come yet. The width may still be
    // provisional at this point; resizeEvent arranges again if the final width falls on the other
    // side of the threshold.
    if (!m_geordnet)
        ordne(width() >= zweiSpaltenAb);
}

// Runs after every new demand and after every permission change. It works from stored state alone,
// so repeated calls with the same state change nothing and do not create a second candidate card.
void BedarfInhalt::zeigeKarten()
{
    // The permission can be reported before the first demand is there; zeige calls this method
    // again once it is.
    if (!m_bedarf)
        return;
    m_extern->setVisible(m_darfBearbeiten);
    m_besetztMit->setVisible(m_bedarf->crewId.has_value());
    const bool kandidaten = m_darfBearbeiten && !m_bedarf->istExternBesetzt();
    if (kandidaten && !m_kandidaten) {
        m_kandidaten = new KandidatenKarte(m_projektId, m_bedarfId, nullptr, m_container);
        // The left column holds requests, time binding, times and external card at 0 to 3 and the
        // stretch at 4. Inserting at 3 + 1 puts the card directly below the external one and still
        // above the stretch.
        m_linksSpalte->insertWidget(m_linksSpalte->indexOf(m_extern) + 1, m_kandidaten);
        m_kandidaten->show();
    } else if (!kandidaten && m_kandidaten) {
        // deleteLater destroys the card only once control is back in the event loop, so it is
        // hidden right away. The pointer is cleared by hand because otherwise a call before the
        // deletion would still find the old card and not build a new one.
        m_kandidaten->hide();
        m_kandidaten->deleteLater();
        m_kandidaten = nullptr;
    }
}

void BedarfInhalt::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const bool breit = width() >= zweiSpaltenAb;
    // Rearranging happens only when the threshold is crossed: going from 1200 to 1000 px changes
    // nothing, 999 switches to the single list. The m_geordnet test covers the first layout at a
    // narrow width, where m_nebeneinander is already false and the comparison alone would skip it.
    if (!m_geordnet || breit != m_nebeneinander)
        ordne(breit);
}

void BedarfInhalt::ordne(bool nebeneinander)
{
    m_geordnet = true;
    m_nebeneinander = nebeneinander;
    // Taking the columns out of their scroll views keeps them (and the cards' input) alive.
    for (QScrollArea *roll : {m_rollLinks, m_rollRechts}) {
        if (roll->widget())
            roll->takeWidget()->setParent(nullptr);
    }
    if (nebeneinander) {
        // A widget lives in one layout at a time, so adding the head here also takes it out of the
        // narrow list, and the other way round below.
        m_breitKopf->addWidget(m_kopf);
        m_links->setContentsMargins(20, 0, 10, 28);
        m_rechts->setContentsMargins(10, 0, 20, 28);
        m_rollLinks->setWidget(m_links);
        m_rollRechts->setWidget(m_rechts);
        m_seiten->setCurrentIndex(0);
    } else {
        // The narrow list has its own outer margins of 20, 16, 20 and 28, so the columns drop
        // theirs; keeping them would indent the cards twice.
        m_links->setContentsMargins(0, 0, 0, 0);
        m_rechts->setContentsMargins(0, 0, 0, 0);
        m_schmal->addWidget(m_kopf);
        m_schmal->addWidget(m_links);
        m_schmal->addWidget(m_rechts);
        m_seiten->setCurrentIndex(1);
    }
    // Qt hides a widget when its parent changes, so the moved widgets have to be shown again
    // explicitly.
    m_kopf->show();
    m_links->show();
    m_rechts->show();
}

BedarfDetailScreen::BedarfDetailScreen(qint64 projektId, qint64 bedarfId, QWidget *parent,
                                       ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_bedarfId(bedarfId)
{
    setObjectName(QStringLiteral("bedarf-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new BedarfKrumen(projektId, m_container));
    auto *ansicht = new AsyncView<Bedarf>(
        [this](const Bedarf &bedarf, QWidget *bisher) -> QWidget * {
            // Reusing the earlier body keeps half-typed input and scroll positions across reloads.
            // The cast relies on this builder returning nothing but BedarfInhalt.
            auto *inhalt = bisher ? static_cast<BedarfInhalt *>(bisher) : new BedarfInhalt(m_projektId, m_bedarfId, nullptr, m_container);
            inhalt->zeige(bedarf);
            return inhalt;
        },
        QStringLiteral("Der Bedarf konnte nicht geladen werden."),
        [this] { m_container.invalidate(bedarfDetailProvider(m_bedarfId)); });
    ansicht->beobachte(bedarfDetailProvider(bedarfId), m_container);
    layout->addWidget(ansicht, 1);
}

} // namespace quorvel
