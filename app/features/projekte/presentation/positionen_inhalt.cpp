#include "positionen_inhalt.h"

#include "positionen_gesperrt_hinweis.h"
#include "positionen_kopf.h"
#include "positionen_liste_state.h"
#include "positionen_tabelle.h"
#include "schnelleingabe.h"

#include "core/api/apiexception.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/marke.h"
#include "core/ui/zeichnen.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/presentation/projekt_kalender.h"
#include "navigation/navigationcontroller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace positionen_inhalt {

namespace {

constexpr int abstand = 10;

// A failed reload of a list that stays on the page with its last data.
QString ladefehlerText(std::exception_ptr fehler)
{
    const QString text = QStringLiteral("Die Positionen liessen sich nicht neu laden.");
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        return text + u' ' + e.displayMessage();
    } catch (...) {
        return text;
    }
}

} // namespace

Liste::Liste(PositionenQuelle quelle, PositionenStand stand, ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent), m_container(container)
{
    setObjectName(QStringLiteral("positionen-liste"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_state = std::make_unique<ListeState>(std::move(quelle), std::move(stand), this, m_container);
    const PositionenQuelle &q = m_state->quelle();

    // The page goes into the scroll view first and each part is made in its place: a part
    // moved under another parent afterwards would take the style anew, with all its children.
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(18, 10, 18, 24);
    spalte->setSpacing(0);
    setWidget(innen);

    std::function<void()> zuNachberechnen;
    if (!q.nachtrag) {
        ProviderContainer *c = &m_container;
        zuNachberechnen = [c] { c->read(navigationProvider.notifier()).waehleReiter(Reiter::nachberechnen); };
    }
    // The hint and the calendar each keep 10 px free below them, and take no room when not shown.
    const auto platz = [innen, spalte] {
        auto *p = new QWidget(innen);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, abstand);
        spalte->addWidget(p);
        return p;
    };
    m_gesperrtPlatz = platz();
    m_gesperrt = new PositionenGesperrtHinweis(std::nullopt, std::move(zuNachberechnen), m_gesperrtPlatz);
    m_gesperrtPlatz->layout()->addWidget(m_gesperrt);
    m_ladefehlerPlatz = platz();
    m_ladefehlerPlatz->hide();
    m_ladefehler = new Meldung(QString(), MarkenArt::warn, nullptr, m_ladefehlerPlatz);
    m_ladefehler->setObjectName(QStringLiteral("positionen-ladefehler"));
    m_ladefehlerPlatz->layout()->addWidget(m_ladefehler);
    if (!q.nachtrag) {
        ProviderContainer *c = &m_container;
        QWidget *p = platz();
        m_kalender = new ProjektKalender(
            q.projekt, false, [c] { c->read(navigationProvider.notifier()).waehleReiter(Reiter::zeitplan); }, p,
            m_container);
        p->layout()->addWidget(m_kalender);
    }

    m_karte = new Karte({.ohneInnenabstand = true}, innen);
    spalte->addWidget(m_karte);
    spalte->addStretch(1);
    QVBoxLayout *kSpalte = m_karte->inhalt();
    QWidget *koerper = kSpalte->parentWidget();
    m_schnellPlatz = new QVBoxLayout;
    m_schnellPlatz->setContentsMargins(0, 0, 0, 0);
    kSpalte->addWidget(new KartenKopf(*m_state, [this] { zurSchnelleingabe(); }, koerper));
    if (!q.nachtrag)
        kSpalte->addLayout(m_schnellPlatz);
    m_leer = new LeerHinweis(QString(), koerper);
    m_leer->setObjectName(QStringLiteral("positionen-leer"));
    kSpalte->addWidget(m_leer);
    m_mitZeilen = new QWidget(koerper);
    auto *mit = new QVBoxLayout(m_mitZeilen);
    mit->setContentsMargins(0, 0, 0, 0);
    mit->setSpacing(0);
    m_tabelle = new Tabelle(*m_state, m_mitZeilen);
    mit->addWidget(m_tabelle);
    m_summen = new SummenBlock(m_mitZeilen);
    mit->addWidget(m_summen);
    kSpalte->addWidget(m_mitZeilen);
    if (q.nachtrag)
        kSpalte->addLayout(m_schnellPlatz);
    // The page paints the colour of what lies behind it (set once it is shown there): an opaque
    // page is moved on screen as it is when it scrolls, and only the strip that comes into view
    // is painted, not every row on screen.
    innen->setAutoFillBackground(true);
    m_innen = innen;

    // The right is known before the page is filled: the lines are shown once, editable or not.
    ListeState *state = m_state.get();
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [state](bool darf) { state->setzeDarf(darf); },
              m_container);
    connect(m_state.get(), &ListeState::geaendert, this, [this] { aktualisiere(); });
    connect(m_state.get(), &ListeState::zeileGeaendert, m_tabelle, &Tabelle::zeigeZeile);
    aktualisiere();
}

Liste::~Liste()
{
    // The editor ends before its rows: what it does on the way (saving the lines that wait for
    // their timer) reaches no row any more.
    disconnect(m_state.get(), nullptr, nullptr, nullptr);
    m_state.reset();
}

bool Liste::event(QEvent *e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange)
        nimmHintergrund();
    return QScrollArea::event(e);
}

void Liste::nimmHintergrund()
{
    if (!m_innen)
        return;
    const QColor grund = zeichnen::hintergrundHinter(this);
    if (m_innen->palette().color(QPalette::Window) == grund)
        return;
    QPalette palette = m_innen->palette();
    palette.setColor(QPalette::Window, grund);
    m_innen->setPalette(palette);
}

const PositionenQuelle &Liste::quelle() const
{
    return m_state->quelle();
}

void Liste::zeige(PositionenStand stand)
{
    m_state->abgleich(std::move(stand));
}

QString Liste::leerText() const
{
    return m_leer->isHidden() ? QString() : m_leer->text();
}

void Liste::zeigeLadefehler(const QString &text)
{
    if (!text.isEmpty())
        m_ladefehler->setze(text, MarkenArt::warn);
    m_ladefehlerPlatz->setVisible(!text.isEmpty());
}

void Liste::zurSchnelleingabe()
{
    if (m_schnell)
        m_schnell->fokussiere();
}

void Liste::aktualisiere()
{
    const PositionenStand &stand = m_state->stand();
    // The quick entry only where lines may be added.
    if (m_state->bearbeitbar() && !m_schnell) {
        m_schnell = new Schnelleingabe(*m_state, !m_state->istNachtrag(), m_container, m_karte->inhalt()->parentWidget());
        m_schnellPlatz->addWidget(m_schnell);
    } else if (!m_state->bearbeitbar() && m_schnell) {
        delete std::exchange(m_schnell, nullptr);
    }
    setzeSichtbar(m_gesperrtPlatz, stand.gesperrt);
    m_gesperrt->setzeText(stand.grund);

    QString leer;
    if (stand.istLeer()) {
        leer = m_state->istNachtrag()
            ? QStringLiteral("Noch keine Positionen. Fügt unten Artikel, Dienstleistungen oder einen Freitext hinzu, "
                             "etwa die Mehrstunden oder die nachgebuchte Technik.")
            : QStringLiteral("Noch keine Positionen. Oben im Feld «Hinzufügen» den ersten Artikel suchen.");
    } else {
        m_tabelle->zeige();
        if (m_tabelle->gezeigt().isEmpty())
            leer = m_state->nurEngpaesse() ? QStringLiteral("Keine knappen Positionen.")
                                           : QStringLiteral("Keine Position zu dieser Suche.");
    }
    m_leer->setText(leer);
    m_leer->setVisible(!leer.isEmpty());
    setzeSichtbar(m_mitZeilen, leer.isEmpty());
    setzeSichtbar(m_summen, !m_state->filtertEtwas());
    m_summen->zeige(stand.summen);
}

} // namespace positionen_inhalt

PositionenInhalt::PositionenInhalt(qint64 projekt, std::optional<qint64> nachtrag, QWidget *parent,
                                   ProviderContainer &container)
    : QWidget(parent), m_quelle{projekt, nachtrag}
{
    setObjectName(QStringLiteral("positionen-inhalt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    const PositionenQuelle quelle = m_quelle;
    const auto daten = [c, quelle](const PositionenStand &stand, QWidget *bisher) -> QWidget * {
        if (auto *liste = qobject_cast<positionen_inhalt::Liste *>(bisher); liste && liste->quelle() == quelle) {
            liste->zeige(stand);
            return liste;
        }
        return new positionen_inhalt::Liste(quelle, stand, *c);
    };
    auto *ansicht = new AsyncView<PositionenStand>(daten, QStringLiteral("Die Positionen liessen sich nicht laden."),
                                                   [c, quelle] { c->invalidate(positionenVon(quelle)); });
    // While a reload runs the provider hands out its last data once more: the editor has merged
    // it already. A failed reload keeps the data, and the editor says so.
    const auto zeige = [ansicht](const AsyncValue<PositionenStand> &wert) {
        if (wert.isLoading() && ansicht->inhalt())
            return;
        ansicht->setzeWert(wert);
        if (auto *liste = qobject_cast<positionen_inhalt::Liste *>(ansicht->inhalt()))
            liste->zeigeLadefehler(wert.hasError() ? positionen_inhalt::ladefehlerText(wert.error()) : QString());
    };
    beobachte(ansicht, positionenVon(m_quelle), zeige, container);
    m_ansicht = ansicht;
    layout->addWidget(ansicht);
}

positionen_inhalt::Liste *PositionenInhalt::liste() const
{
    return qobject_cast<positionen_inhalt::Liste *>(static_cast<AsyncViewBasis *>(m_ansicht)->inhalt());
}

} // namespace quorvel
