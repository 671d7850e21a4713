/*
 * Shows the open projects as tabs and sends clicks on them back to the navigation. Each navigation
 * state goes through zeige, which updates the tabs by project id, rebuilds the keyboard order,
 * sets the strip's height and scrolls the active tab into view. A click does not touch the tabs
 * directly: waehle and schliesse start a task that may first ask the leave guard and then calls
 * the navigation's notifier, whose new state comes back through the subscription. A tab measures,
 * draws and cuts its own text.
 */
#include "projektleiste.h"

#include "tastenkuerzel.h"

#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"

#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/querstreifen.h"
#include "core/ui/thema.h"
#include "features/projekte/presentation/projekt_waehler.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace quorvel {

namespace {
// These measures are shared by sizeHint, nameRaum, paintEvent and resizeEvent, which must agree on
// the order inset, number, gap, name, gap, close mark, inset. Without the texts a tab needs 12 + 6
// + 6 + 18 + 5 = 47, which leaves 213 for number and name at the full width of 260.
constexpr int karteLinks = 12;
constexpr int karteOben = 7;
constexpr int karteUnten = 7;
constexpr int nummerAbstand = 6;
constexpr int schliessenAbstand = 6;
constexpr int schliessenGroesse = 18;
constexpr int karteRechts = 5;
} // namespace

// The close mark "×" of a tab.
class ProjektKarte::Schliessen final : public Klickflaeche
{
public:
    Schliessen(std::function<void()> onKlick, QWidget *parent)
        : Klickflaeche(std::move(onKlick), QAccessible::Button, parent)
    {
        setFixedSize(schliessenGroesse, schliessenGroesse);
        setFont(thema::schrift(15));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        malHoverGrund(p, farbe::schliessenHover);
        p.setPen(farbe::c(hervorgehoben() ? farbe::text : farbe::textSekundaer));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("×"));
    }
};

ProjektKarte::ProjektKarte(std::function<void()> onWaehlen, std::function<void()> onSchliessen, QWidget *parent)
    : Klickflaeche(std::move(onWaehlen), QAccessible::PageTab, parent)
{
    setCursor(Qt::PointingHandCursor);
    // The layout may neither stretch nor squeeze a tab; its width comes from sizeHint alone.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setzeFokusRadius(8);
    m_schliessen = new Schliessen(std::move(onSchliessen), this);
}

// Returned as the base type, because Schliessen is private to the tab.
Klickflaeche *ProjektKarte::schliessen() const
{
    return m_schliessen;
}

// Overwrites everything that depends on the project, so it can be called again on an existing tab
// when the number, the name or the active state changes.
void ProjektKarte::setze(const OffenesProjekt &projekt, bool aktiv)
{
    setObjectName(QStringLiteral("projektleiste-%1").arg(projekt.projektId));
    // Built from the tab's own object name, so that one has to be set first.
    m_schliessen->setObjectName(objectName() + QStringLiteral("-schliessen"));
    m_nummer = projekt.nummer;
    m_name = projekt.name;
    setzeAktuell(aktiv);
    QStringList teile{projekt.nummer, projekt.name};
    // A missing or empty customer is left out, so no separator dangles: "7 · Messe" without one,
    // "7 · Messe · Nord" with one.
    if (projekt.kunde && !projekt.kunde->isEmpty())
        teile.append(*projekt.kunde);
    setToolTip(teile.join(QStringLiteral(" · ")));
    m_schliessen->setToolTip(projekt.name + QStringLiteral(" schliessen"));
    m_schliessen->setAccessibleName(m_schliessen->toolTip());
    setAccessibleName(projekt.nummer + u' ' + projekt.name);
    setAccessibleDescription(toolTip());
    // The size hint depends on the texts just set; without this call the layout would keep the old
    // width.
    updateGeometry();
    update();
}

// With a number 40 wide and a name 100 wide the sum is 47 + 140 = 187, and the hint is 188 with
// one spare pixel for rounding. Beyond maxBreite the width stays at 260 and the name is cut when
// drawn.
QSize ProjektKarte::sizeHint() const
{
    const QFontMetrics nummer(thema::schrift(12.5));
    const QFontMetrics name(thema::schrift(12.5, 600));
    const int breite = karteLinks + nummer.horizontalAdvance(m_nummer) + nummerAbstand + name.horizontalAdvance(m_name)
        + schliessenAbstand + schliessenGroesse + karteRechts;
    const int hoehe = karteOben + std::max(name.height(), schliessenGroesse) + karteUnten;
    return {std::min(breite + 1, maxBreite), hoehe};
}

// The reverse of sizeHint: what the current width leaves for the name, for example 188 - 47 - 40 =
// 101. The result is negative when the number alone is wider than the room, so callers clamp it to
// 0 before using it as a width.
int ProjektKarte::nameRaum() const
{
    const QFontMetrics nummer(thema::schrift(12.5));
    return width() - karteLinks - nummer.horizontalAdvance(m_nummer) - nummerAbstand - schliessenAbstand
        - schliessenGroesse - karteRechts;
}

QString ProjektKarte::sichtbarerName() const
{
    const QFont schrift = thema::schrift(12.5, 600);
    // The width is measured in fractions while the room is whole pixels; the tolerance of 1 keeps
    // a name that fits from being cut by rounding.
    if (QFontMetricsF(schrift).horizontalAdvance(m_name) <= nameRaum() + 1)
        return m_name;
    return QFontMetrics(schrift).elidedText(m_name, Qt::ElideRight, std::max(0, nameRaum()));
}

void ProjektKarte::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 wide outline on pixel centres, so it stays sharp.
    const QRectF kasten = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath form;
    const qreal r = 8;
    // The path runs from the lower left corner clockwise to the lower right and is not closed.
    // Filling closes it implicitly, but the outline gets no bottom edge, so the tab is open
    // downwards.
    form.moveTo(kasten.left(), kasten.bottom() + 1);
    form.lineTo(kasten.left(), kasten.top() + r);
    // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -90 goes from
    // the left side up to the top.
    form.arcTo(QRectF(kasten.left(), kasten.top(), 2 * r, 2 * r), 180, -90);
    form.lineTo(kasten.right() - r, kasten.top());
    form.arcTo(QRectF(kasten.right() - 2 * r, kasten.top(), 2 * r, 2 * r), 90, -90);
    form.lineTo(kasten.right(), kasten.bottom() + 1);

    const QRgb grund = aktiv() ? farbe::flaeche : hervorgehoben() ? farbe::projektKarteHover : farbe::projektKarte;
    p.fillPath(form, farbe::c(grund));
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.drawPath(form);
    if (aktiv()) {
        p.save();
        // The clip makes the accent line follow the rounded corners; restore drops it again before
        // the texts are drawn.
        p.setClipPath(form);
        p.fillRect(QRectF(0, 0, width(), 1.5), farbe::c(farbe::primaer));
        p.restore();
    }

    const QFont nummerSchrift = thema::schrift(12.5);
    const QFont nameSchrift = thema::schrift(12.5, 600);
    const QFontMetrics nm(nummerSchrift);
    // The middle between the paddings, for example 7 + (32 - 14) / 2 = 16 at a height of 32.
    // resizeEvent uses the same formula, so the texts and the close mark line up.
    const int mitteY = karteOben + (height() - karteOben - karteUnten) / 2;
    const int nummerBreite = nm.horizontalAdvance(m_nummer);
    p.setFont(nummerSchrift);
    p.setPen(farbe::c(aktiv() ? farbe::aufPrimaerContainer : farbe::textSekundaer));
    p.drawText(QRect(karteLinks, mitteY - nm.height() / 2, nummerBreite + 1, nm.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_nummer);
    const QFontMetrics am(nameSchrift);
    p.setFont(nameSchrift);
    p.setPen(farbe::c(aktiv() ? farbe::text : farbe::textSekundaer));
    p.drawText(QRect(karteLinks + nummerBreite + nummerAbstand, mitteY - am.height() / 2, std::max(0, nameRaum()) + 1,
                     am.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, sichtbarerName());
}

void ProjektKarte::resizeEvent(QResizeEvent *)
{
    const int mitteY = karteOben + (height() - karteOben - karteUnten) / 2;
    // At a width of 260 the mark starts at 260 - 5 - 18 = 237.
    m_schliessen->move(width() - karteRechts - schliessenGroesse, mitteY - schliessenGroesse / 2);
}

ProjektLeiste::ProjektLeiste(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("projektleiste"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // 3 of the band's inset lie inside the scrolling row, so that a tab's focus halo is not cut.
    auto *aussen = new QHBoxLayout(this);
    aussen->setContentsMargins(14 - thema::haloBreite, 6 - thema::haloBreite, 14 - thema::haloBreite, 1);
    aussen->setSpacing(0);
    auto *inhalt = new QWidget;
    m_zeile = new QHBoxLayout(inhalt);
    m_zeile->setContentsMargins(thema::haloBreite, thema::haloBreite, thema::haloBreite, 0);
    m_zeile->setSpacing(2);
    m_zeile->addStretch(1);
    m_streifen = new QuerStreifen(inhalt, QStringLiteral("projektleiste-blaettern"));
    aussen->addWidget(m_streifen, 0, Qt::AlignBottom);
    // The picker follows the last tab; when the tabs do not fit, it stays in view beside the
    // strip's arrows.
    m_waehler = new ProjektOeffnenKnopf(false, Tastenkuerzel::hinweisProjektOeffnen(), nullptr, m_container);
    auto *waehlerRand = new QWidget;
    auto *waehlerZeile = new QHBoxLayout(waehlerRand);
    waehlerZeile->setContentsMargins(thema::haloBreite, thema::haloBreite, thema::haloBreite, 0);
    waehlerZeile->addWidget(m_waehler, 0, Qt::AlignBottom);
    aussen->addWidget(waehlerRand, 0, Qt::AlignBottom);
    // Takes the spare width, so the picker stays next to the tabs and does not move to the far
    // end.
    aussen->addStretch(1);

    // The click handlers capture only the id, which is the key of the tab, so they stay right when
    // the project's number or name changes. The last function reads m_aktiv while the tabs are
    // being updated.
    m_karten = std::make_unique<GeschluesselteKinder<OffenesProjekt, ProjektKarte, qint64>>(
        m_zeile, [](const OffenesProjekt &o) { return o.projektId; },
        [this](const OffenesProjekt &o) {
            const qint64 id = o.projektId;
            return new ProjektKarte([this, id] { waehle(id); }, [this, id] { schliesse(id); });
        },
        [this](ProjektKarte *karte, const OffenesProjekt &o) { karte->setze(o, o.projektId == m_aktiv); });

    // Subscribed last, because zeige uses the strip, the picker and m_karten.
    beobachte(this, navigationProvider, [this](const NavigationsStand &stand) { zeige(stand); }, m_container);
}

ProjektLeiste::~ProjektLeiste() = default;

void ProjektLeiste::zeige(const NavigationsStand &stand)
{
    // Has to come before the tabs are updated, since their update compares each id with m_aktiv.
    m_aktiv = stand.aktivesProjekt();
    m_karten->setze(stand.offene);
    // The keyboard goes through the tabs in strip order, each tab before its close mark, and
    // ends at the picker.
    QWidget *vorher = nullptr;
    for (ProjektKarte *karte : m_karten->kinder()) {
        if (vorher)
            setTabOrder(vorher, karte);
        setTabOrder(karte, karte->schliessen());
        vorher = karte->schliessen();
    }
    if (vorher)
        setTabOrder(vorher, m_waehler);
    // The empty check also protects constFirst, which needs at least one element. One tab stands
    // for all, as their height depends only on fonts and fixed measures.
    const int hoehe =
        stand.offene.isEmpty() ? 0 : m_karten->kinder().constFirst()->sizeHint().height() + thema::haloBreite;
    m_streifen->setFixedHeight(hoehe);
    if (m_aktiv) {
        // Once the row has its new widths.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Looked up again, because the active project may have changed or its tab may be
                // gone by the time the queued call runs. A project shown without a tab gives
                // nullptr and nothing scrolls.
                if (auto *aktive = m_aktiv ? m_karten->kind(*m_aktiv) : nullptr)
                    m_streifen->halteImBlick(aktive);
            },
            Qt::QueuedConnection);
    }
}

ProjektKarte *ProjektLeiste::karte(qint64 projektId) const
{
    return m_karten->kind(projektId);
}

int ProjektLeiste::anzahl() const
{
    return m_karten->anzahl();
}

// Asks the guard for a click on any tab, the active one included; a refusal leaves the navigation
// as it is.
void ProjektLeiste::waehle(qint64 projektId)
{
    m_scope.starte([this, projektId]() -> QCoro::Task<> {
        const bool darf = co_await navigation::darfVerlassen(m_container);
        if (!darf)
            co_return;
        m_container.read(navigationProvider.notifier()).zeigeProjekt(projektId);
    });
}

void ProjektLeiste::schliesse(qint64 projektId)
{
    // Only the page shown can hold unsaved input; whether it is this project's is read now.
    const bool gezeigt = m_container.read(navigationProvider).aktivesProjekt() == projektId;
    m_scope.starte([this, projektId, gezeigt]() -> QCoro::Task<> {
        // The guard is evaluated only for the project shown; a tab in the background closes
        // without a question.
        if (gezeigt && !co_await navigation::darfVerlassen(m_container))
            co_return;
        m_container.read(navigationProvider.notifier()).schliesseProjekt(projektId);
    });
}

void ProjektLeiste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::projektleiste));
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::rand));
}

} // namespace quorvel
