/*
 * Runs a tab-shaped button and the search panel it opens over the window. auf creates the panel
 * once, clears it and sends an empty search; typing restarts a timer whose end calls suchen, and
 * the answer reaches the panel through zeigeGruppen. Requests are numbered in m_zaehler, so that
 * only the newest answer is shown. While the panel is open, eventFilter steers the keys of its
 * search field, keeps it placed by the button and watches for presses elsewhere; a chosen row
 * closes the panel and hands the id to oeffneProjektMitKarte.
 */
#include "projekt_waehler.h"

#include "navigation/navigationcontroller.h"
#include "core/ui/farben.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/thema.h"
#include "core/ui/zeichnen.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/projekte/presentation/projekt_waehler_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

constexpr int knopfSeite = 12;
constexpr int knopfOben = 8;
constexpr QRgb knopfHover = farbe::projektKarteHover;

const QString kPlus = QStringLiteral("+");
// The leading blank is the gap after the plus; sizeHint measures it along with the words.
const QString kBeschriftung = QStringLiteral(" Projekt öffnen");

// The outline of a tab that is open at the bottom, `einzug` inside the bounds.
QPainterPath reiterForm(const QRectF &r, qreal einzug, qreal radius, bool unten)
{
    // The bottom is not inset, so the sides run to the lower edge. Inset and radius add up to 8 in
    // each outline paintEvent draws (0.5 + 7.5, 1 + 7), which gives them the same corner centres
    // as the fill with 0 + 8.
    const QRectF k = r.adjusted(einzug, einzug, -einzug, 0);
    QPainterPath form;
    form.moveTo(k.left(), k.bottom());
    form.lineTo(k.left(), k.top() + radius);
    form.arcTo(QRectF(k.left(), k.top(), 2 * radius, 2 * radius), 180, -90);
    form.lineTo(k.right() - radius, k.top());
    form.arcTo(QRectF(k.right() - 2 * radius, k.top(), 2 * radius, 2 * radius), 90, -90);
    form.lineTo(k.right(), k.bottom());
    if (unten)
        form.closeSubpath();
    return form;
}

} // namespace

ProjektOeffnenKnopf::ProjektOeffnenKnopf(bool unsichtbar, QString hinweis, QWidget *parent, ProviderContainer &container)
    : Klickflaeche([this] { umschalten(); }, QAccessible::Button, parent),
      m_container(container),
      m_unsichtbar(unsichtbar)
{
    setObjectName(QStringLiteral("projekt-oeffnen-knopf"));
    setAccessibleName(QStringLiteral("Projekt öffnen"));
    if (m_unsichtbar) {
        // An anchor of no size that Tab passes by: Strg+O still finds a picker.
        setFixedSize(0, 0);
        setFocusPolicy(Qt::ClickFocus);
    } else {
        setzeAufgeklappt(false);
        setCursor(Qt::PointingHandCursor);
        setToolTip(hinweis);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

ProjektOeffnenKnopf::~ProjektOeffnenKnopf()
{
    qApp->removeEventFilter(this);
    // The panel lies in the window, not in the button. Its search field stops reporting to us
    // first: while the panel is being taken apart it is no panel any more.
    if (m_panel) {
        m_panel->suchfeld()->removeEventFilter(this);
        delete m_panel.data();
    }
}

ProjektWaehlerPanel *ProjektOeffnenKnopf::panel() const
{
    return m_panel.data();
}

bool ProjektOeffnenKnopf::offen() const
{
    return m_panel && m_panel->isVisible();
}

QSize ProjektOeffnenKnopf::sizeHint() const
{
    if (m_unsichtbar)
        return {0, 0};
    const QFontMetrics plus(thema::schrift(14, 700));
    const QFontMetrics text(thema::schrift(12.5));
    const int breite = plus.horizontalAdvance(kPlus) + text.horizontalAdvance(kBeschriftung);
    return {knopfSeite + breite + 1 + knopfSeite, knopfOben + std::max(plus.height(), text.height()) + knopfOben};
}

void ProjektOeffnenKnopf::paintEvent(QPaintEvent *)
{
    if (m_unsichtbar)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (hervorgehoben())
        p.fillPath(reiterForm(r, 0, 8, true), farbe::c(knopfHover));

    const QColor schrift = farbe::c(hervorgehoben() ? farbe::text : farbe::textSekundaer);
    const QFont plusSchrift = thema::schrift(14, 700);
    const QFont textSchrift = thema::schrift(12.5);
    const int plusBreite = QFontMetrics(plusSchrift).horizontalAdvance(kPlus);
    p.setPen(schrift);
    p.setFont(plusSchrift);
    p.drawText(QRect(knopfSeite, 0, plusBreite, height()), Qt::AlignVCenter | Qt::AlignLeft, kPlus);
    p.setFont(textSchrift);
    p.drawText(QRect(knopfSeite + plusBreite, 0, width() - knopfSeite - plusBreite, height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, kBeschriftung);

    // NeuKnopfMaler: the dashed tab outline, and the solid blue one while the keyboard is here.
    QPen gestrichelt(farbe::c(farbe::rand), 1);
    gestrichelt.setDashPattern({3, 3});
    p.setPen(gestrichelt);
    p.setBrush(Qt::NoBrush);
    p.drawPath(reiterForm(r, 0.5, 7.5, false));
    if (m_fokusSichtbar && hasFocus()) {
        p.setPen(QPen(farbe::c(farbe::primaer), 2));
        p.drawPath(reiterForm(r, 1, 7, false));
    }
}

void ProjektOeffnenKnopf::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && offen()) {
        zu(true);
        return;
    }
    // A held key would open and close the panel again and again, so repeats go to the plain widget
    // handling, as do the keys of the invisible anchor other than the Escape above.
    if (!m_unsichtbar && !e->isAutoRepeat())
        Klickflaeche::keyPressEvent(e); // Return, Enter and Space toggle the panel
    else
        QWidget::keyPressEvent(e);
}

// The button draws its own focus outline in the shape of its tab instead of the kit's halo.
void ProjektOeffnenKnopf::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    m_fokusSichtbar = e->reason() != Qt::MouseFocusReason;
    update();
}

void ProjektOeffnenKnopf::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

// The shown picker answers Strg+O; a hidden one (the anchor while tabs are open, the button
// while none are) leaves the shortcut to the other.
void ProjektOeffnenKnopf::showEvent(QShowEvent *e)
{
    Klickflaeche::showEvent(e);
    m_befehl = m_container.read(projektWaehlerBefehlProvider)->melde([this] { perKuerzel(); });
}

void ProjektOeffnenKnopf::hideEvent(QHideEvent *e)
{
    Klickflaeche::hideEvent(e);
    m_befehl.loese();
    // The panel is a child of the window and would stay on screen without its button.
    zu();
}

void ProjektOeffnenKnopf::umschalten()
{
    if (offen())
        zu();
    else
        auf();
}

void ProjektOeffnenKnopf::auf()
{
    // Created at first use with the window as parent, so it can lie over the neighbours of the
    // button; later calls reuse it and the connections made here.
    if (!m_panel) {
        m_panel = new ProjektWaehlerPanel([this](qint64 id) { oeffne(id); }, window());
        connect(m_panel->suchfeld(), &QLineEdit::textEdited, this, [this] { getippt(); });
        m_panel->suchfeld()->installEventFilter(this);
    }
    m_wecker.reset();
    m_panel->suchfeld()->clear();
    // Without this reset suchen would skip the empty search below when the last one before closing
    // was empty too, and the panel would stay without entries.
    m_letzteAnfrage.reset();
    m_gruppen.reset();
    m_gruppenQuery.clear();
    m_markiert = -1;
    m_panel->zeige(m_gruppen, m_gruppenQuery);
    folgeFenster();
    m_panel->show();
    // Application-wide, because a press that should close the panel lands on some other widget; zu
    // removes it again.
    qApp->installEventFilter(this);
    if (!m_unsichtbar)
        setzeAufgeklappt(true);
    update();
    suchen(QString());
    // Once the panel is on screen.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (offen())
                m_panel->suchfeld()->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void ProjektOeffnenKnopf::zu(bool fokusZumKnopf)
{
    if (!offen())
        return;
    // Text still waiting for the timer is not sent. A request already under way goes on, and its
    // answer is either stored in the hidden panel or outdated by the search of the next auf.
    m_wecker.reset();
    qApp->removeEventFilter(this);
    m_panel->hide();
    if (!m_unsichtbar)
        setzeAufgeklappt(false);
    // Escape gives the focus back to the button; closing by a press elsewhere or by a choice does
    // not.
    if (fokusZumKnopf)
        setFocus(Qt::OtherFocusReason);
    update();
}

void ProjektOeffnenKnopf::perKuerzel()
{
    if (!isVisible())
        return;
    if (!offen())
        auf();
    else
        m_panel->suchfeld()->setFocus(Qt::ShortcutFocusReason);
}

void ProjektOeffnenKnopf::getippt()
{
    m_wecker = Uhr::aktuell().wecke(suchVerzoegerung, [this] {
        m_wecker.reset();
        suchen(m_panel->suchfeld()->text().trimmed());
    });
}

void ProjektOeffnenKnopf::suchen(const QString &query)
{
    // Typing a letter and deleting it within the pause ends at the same text and costs no request.
    if (m_letzteAnfrage == query)
        return;
    m_letzteAnfrage = query;
    // The number is handed along with the query: if request 4 starts while 3 is waiting, the
    // answer to 3 finds m_zaehler at 4 and is dropped.
    const int anfrage = ++m_zaehler;
    m_scope.starte([this, query, anfrage] { return sucheAufDemServer(query, anfrage); });
}

// query is taken by value, since the coroutine goes on after suchen and its reference have ended.
QCoro::Task<> ProjektOeffnenKnopf::sucheAufDemServer(QString query, int anfrage)
{
    const std::shared_ptr<ProjektRepository> repository = m_container.read(projektRepositoryProvider);
    QList<projekt_waehler::Gruppe> gruppen;
    try {
        if (!query.isEmpty()) {
            QList<ProjektVorschlag> treffer = co_await repository->vorschlaege(query);
            gruppen.append({QString(), std::move(treffer)});
        } else {
            const QList<qint64> zuletzt = m_container.read(zuletztGeoeffnetProvider);
            // Both at the same time; the recent ones are not asked for when there are none.
            QCoro::Task<QList<ProjektVorschlag>> zuletztAnfrage = repository->vorschlaege(QString(), false, zuletzt);
            // A QCoro task starts running when it is called, so this request is sent before the
            // first one is awaited.
            QCoro::Task<QList<ProjektVorschlag>> laufendAnfrage = repository->vorschlaege(QString(), true);
            QList<ProjektVorschlag> zuletztTreffer = co_await zuletztAnfrage;
            QList<ProjektVorschlag> laufendTreffer = co_await laufendAnfrage;
            // Recent ids the server did not return are forgotten: 7, 9 and 12 asked for with 7 and
            // 12 answered leaves 9. An outdated answer leaves the list alone.
            if (anfrage == m_zaehler) {
                QList<qint64> fehlen = zuletzt;
                for (const ProjektVorschlag &v : zuletztTreffer)
                    fehlen.removeAll(v.id);
                if (!fehlen.isEmpty())
                    m_container.read(zuletztGeoeffnetProvider.notifier()).vergiss(fehlen);
            }
            gruppen.append({QStringLiteral("ZULETZT GEÖFFNET"), std::move(zuletztTreffer)});
            gruppen.append({QStringLiteral("LAUFEND"), std::move(laufendTreffer)});
        }
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        // No message: the same query may simply be sent again.
        if (anfrage == m_zaehler)
            m_letzteAnfrage.reset();
        co_return;
    }
    if (anfrage != m_zaehler)
        co_return; // a newer request was started meanwhile
    QList<projekt_waehler::Gruppe> mitTreffern;
    // Groups without hits are left out, headings included; when all are empty the panel gets an
    // empty list, which is an answer, unlike the unset m_gruppen of auf.
    for (projekt_waehler::Gruppe &g : gruppen) {
        if (!g.eintraege.isEmpty())
            mitTreffern.append(std::move(g));
    }
    zeigeGruppen(std::move(mitTreffern), query);
}

void ProjektOeffnenKnopf::zeigeGruppen(QList<projekt_waehler::Gruppe> gruppen, const QString &query)
{
    m_gruppen = std::move(gruppen);
    m_gruppenQuery = query;
    m_markiert = -1;
    if (m_panel)
        m_panel->zeige(m_gruppen, m_gruppenQuery);
}

// Counts the rows over all groups, the same numbering m_markiert uses; no answer yet counts as 0.
int ProjektOeffnenKnopf::zeilen() const
{
    int n = 0;
    if (m_gruppen) {
        for (const projekt_waehler::Gruppe &g : *m_gruppen)
            n += int(g.eintraege.size());
    }
    return n;
}

void ProjektOeffnenKnopf::markiere(int zeile)
{
    m_markiert = zeile;
    m_panel->markiere(zeile);
}

bool ProjektOeffnenKnopf::taste(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        if (!offen())
            return false;
        zu(true);
        return true;
    }
    const int n = zeilen();
    if (n == 0)
        return false;
    switch (e->key()) {
    case Qt::Key_Down:
        // With five rows, Down goes from no mark or row 4 to row 0, and from 1 to 2.
        markiere(m_markiert < 0 || m_markiert >= n - 1 ? 0 : m_markiert + 1);
        return true;
    case Qt::Key_Up:
        // With five rows, Up goes from no mark or row 0 to row 4.
        markiere(m_markiert <= 0 ? n - 1 : m_markiert - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Without a mark Return takes the first row. The running index is turned into a place
        // within a group: with groups of 2 and 3 rows, index 3 passes the first group, becomes 1
        // and picks the second row of the next.
        int zeile = m_markiert < 0 ? 0 : m_markiert;
        for (const projekt_waehler::Gruppe &g : *m_gruppen) {
            if (zeile < g.eintraege.size()) {
                oeffne(g.eintraege.at(zeile).id);
                break;
            }
            zeile -= int(g.eintraege.size());
        }
        return true;
    }
    default:
        return false;
    }
}

void ProjektOeffnenKnopf::oeffne(qint64 projektId)
{
    zu();
    m_scope.starte([this, projektId] { return projekt_oeffnen::oeffneProjektMitKarte(m_container, projektId); });
}

void ProjektOeffnenKnopf::folgeFenster()
{
    // Watch the button and its ancestors: a move of any of them moves the button in the window.
    for (const QPointer<QWidget> &w : std::as_const(m_kette)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_kette.clear();
    for (QWidget *w = this; w; w = w->parentWidget()) {
        m_kette.append(w);
        w->installEventFilter(this);
        if (w->isWindow())
            break;
    }
    platziere();
}

void ProjektOeffnenKnopf::platziere()
{
    if (!m_panel)
        return;
    const QRect knopf(mapTo(window(), QPoint(0, 0)), size());
    m_panel->platziere(projekt_waehler::platz(knopf, window()->size()));
}

bool ProjektOeffnenKnopf::eventFilter(QObject *o, QEvent *e)
{
    if (m_panel && o == m_panel->suchfeld() && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto *taste = static_cast<QKeyEvent *>(e);
        const bool unsere = taste->key() == Qt::Key_Escape || taste->key() == Qt::Key_Up || taste->key() == Qt::Key_Down
            || taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        // This event comes before the KeyPress; accepting it makes Qt deliver the key to the
        // field, and the filter then handles it in taste.
        if (e->type() == QEvent::ShortcutOverride) {
            // Keep Escape and the arrows from the window's shortcuts while the picker uses them.
            if (unsere && offen())
                e->accept();
            return false;
        }
        return this->taste(taste);
    }
    // The filters on the chain stay installed after zu, hence the test of offen.
    if (m_kette.contains(o)) {
        if (offen() && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
            platziere();
        return false;
    }
    if (offen() && e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        // A press outside the button and the panel closes the panel; the press goes on.
        const QPoint punkt = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
        // The button's own area is left out: closing here on a press on it would make the click
        // that follows open the panel again. Global coordinates are used because the press can
        // belong to a different widget.
        const QRect knopf(mapToGlobal(QPoint(0, 0)), size());
        const QRect panel(m_panel->mapToGlobal(QPoint(0, 0)), m_panel->size());
        if (!knopf.contains(punkt) && !panel.contains(punkt))
            zu();
    }
    return false;
}

} // namespace quorvel
