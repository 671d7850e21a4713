/*
 * Shows the positions of the list state as a table whose rows can be dragged to another place, and
 * their net totals in a block of its own. zeige() takes a snapshot of the visible positions; the
 * row stack then asks for rows by index into it, and sichtFuer() gathers afresh what a row needs
 * to draw itself. A drag runs from start() through bewegt() and the scroll tick, which work on one
 * shared pointer height and target, to ende() or abbruch(). Rows are not moved here: ende() passes
 * the move to the list state as a number of steps, and the snapshot stays as it is until the next
 * zeige().
 */
#include "positionen_tabelle.h"

#include "positionen_liste_state.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/thema.h"
#include "core/ui/zeilenstapel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvel::positionen_inhalt {

namespace {

constexpr int geschaetzteZeilenHoehe = 39;
constexpr int linienHoehe = 3;

// Where a dragged line would go: a blue bar with rounded ends across the table.
class EinfuegeLinie final : public QWidget
{
public:
    explicit EinfuegeLinie(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("einfuegelinie"));
        // The bar lies over the rows, so mouse events have to pass through it to the row beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(farbe::primaer));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

} // namespace

Tabelle::Tabelle(ListeState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("positionen-tabelle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The rows keep 5 px free at either side of a cell, as the compact header does: the width
    // below which the table scrolls sideways counts that, not the 12 of other tables.
    m_tabelle = new KartenTabelle(spaltenAusVorgabe(), true,
                                  tabelle::mindestTabellenBreite(spaltenAusVorgabe(), zellenAbstand().left()));
    layout->addWidget(m_tabelle);
    // A child of the row stack, so the bar shares its coordinates with the row rectangles and
    // scrolls along with them.
    m_linie = new EinfuegeLinie(m_tabelle->zeilen());
}

Tabelle::~Tabelle()
{
    // The override cursor belongs to the whole application: a table destroyed in mid-drag has to
    // give it back, or the closed hand would stay. The tick goes first, as it calls into this
    // object.
    m_rollTakt.reset();
    if (m_gezogen)
        QGuiApplication::restoreOverrideCursor();
}

ZeilenStapel *Tabelle::stapel() const
{
    return m_tabelle->zeilen();
}

ZeilenSicht Tabelle::sichtFuer(const Position &p) const
{
    ZeilenSicht s;
    s.position = p;
    if (const auto it = m_nummern.constFind(p.id); it != m_nummern.cend())
        s.nummer = *it;
    s.nummernStellen = m_nummernStellen;
    // The position comes from the snapshot, so the list state may no longer have a line with this
    // id.
    s.hatZeile = m_state.position(p.id) != nullptr;
    s.bearbeitbar = m_state.bearbeitbar();
    s.ziehbar = m_state.ziehbar();
    s.markierbar = m_state.markierbar();
    s.markiert = m_state.wirksameMarke() == p.id;
    s.frisch = m_state.frisch() == p.id;
    s.gezogen = wirdGezogen(p.id);
    s.ungueltig = m_state.ungueltigeFelder(p.id);
    if (const auto it = m_state.konflikte().constFind(p.id); it != m_state.konflikte().cend())
        s.konflikt = *it;
    if (!m_state.istNachtrag())
        s.projektId = m_state.quelle().projekt;
    // Points into the list state and is not a copy, so a view must not be kept longer than that
    // state.
    s.stand = &m_state.stand();
    return s;
}

void Tabelle::zeige()
{
    // Snapshot and index are replaced together, and before the stack gets its new source, because
    // the callbacks below look rows up in them by index.
    m_gezeigt = m_state.sichtbare();
    m_gezeigtIndex.clear();
    m_gezeigtIndex.reserve(m_gezeigt.size());
    for (int i = 0; i < m_gezeigt.size(); ++i)
        m_gezeigtIndex.insert(m_gezeigt.at(i).id, i);
    m_nummern = m_state.stand().nummern();
    int hoechste = 0;
    for (const int n : std::as_const(m_nummern))
        hoechste = std::max(hoechste, n);
    // The digits of the highest number, the same for every row: 120 gives 3, and a list without
    // numbers gives 1, from the "0".
    m_nummernStellen = int(QString::number(hoechste).size());

    ZeilenStapel::Quelle quelle;
    quelle.anzahl = int(m_gezeigt.size());
    quelle.schluessel = [this](int i) { return QString::number(m_gezeigt.at(i).id); };
    quelle.baue = [this](int i) {
        // Made in the stack itself: a row moved into it afterwards would take the style anew.
        auto *huelle = new ZeilenHuelle(m_state, *this, m_gezeigt.at(i).id, stapel());
        huelle->zeige(sichtFuer(m_gezeigt.at(i)));
        return huelle;
    };
    quelle.zeige = [this](QWidget *w, int i) { static_cast<ZeilenHuelle *>(w)->zeige(sichtFuer(m_gezeigt.at(i))); };
    // Puts another position into a row widget that exists already; the result of zeigeAndere()
    // tells the stack how that went.
    quelle.binde = [this](QWidget *w, int i) {
        return static_cast<ZeilenHuelle *>(w)->zeigeAndere(sichtFuer(m_gezeigt.at(i)));
    };
    quelle.hoehenKlasse = [this](int i) {
        const Position &p = m_gezeigt.at(i);
        return ZeilenHuelle::hoehenKlasse(p, m_state.konflikte().contains(p.id));
    };
    quelle.geschaetzteHoehe = geschaetzteZeilenHoehe;
    stapel()->setzeQuelle(std::move(quelle));
    // Rows built by the new source are siblings of the bar and would otherwise lie above it.
    m_linie->raise();
}

ZeilenHuelle *Tabelle::huelle(qint64 id) const
{
    const auto it = m_gezeigtIndex.constFind(id);
    return it == m_gezeigtIndex.cend() ? nullptr : static_cast<ZeilenHuelle *>(stapel()->zeile(*it));
}

void Tabelle::zeigeZeile(qint64 id)
{
    if (ZeilenHuelle *h = huelle(id))
        h->zeige(sichtFuer(m_gezeigt.at(m_gezeigtIndex.value(id))));
}

// ---------------------------------------------------------------- drag

QList<Tabelle::Einheit> Tabelle::einheiten() const
{
    // Parts belong to the nearest head above them: the rows A, a1, a2, B become A with a1 and a2,
    // and B with none. A part at the very top has no head and starts a unit itself.
    QList<Einheit> liste;
    for (const Position &p : m_gezeigt) {
        if (istTeil(p) && !liste.isEmpty())
            liste.last().teile.append(p);
        else
            liste.append({p, {}});
    }
    return liste;
}

bool Tabelle::wirdGezogen(qint64 id) const
{
    if (!m_gezogen)
        return false;
    if (id == m_gezogen->id)
        return true;
    // A dragged part goes alone, while a dragged head takes its parts along, so these count as
    // dragged too.
    if (istTeil(*m_gezogen))
        return false;
    for (const Einheit &e : einheiten()) {
        if (e.kopf.id != m_gezogen->id)
            continue;
        return std::any_of(e.teile.cbegin(), e.teile.cend(), [id](const Position &t) { return t.id == id; });
    }
    return false;
}

void Tabelle::start(const Position &position, int y)
{
    const QList<Einheit> einheitenListe = einheiten();
    QList<Position> block;
    // The block holds the places the dragged row may take: a part moves among the parts of its own
    // head, a head among the heads. A part that starts a unit itself is not in that unit's list of
    // parts, so the search below fails and no drag begins.
    if (istTeil(position)) {
        for (const Einheit &e : einheitenListe) {
            const bool drin = e.kopf.id == position.id
                || std::any_of(e.teile.cbegin(), e.teile.cend(), [&](const Position &t) { return t.id == position.id; });
            if (drin) {
                block = e.teile;
                break;
            }
        }
    } else {
        for (const Einheit &e : einheitenListe)
            block.append(e.kopf);
    }
    const auto it = std::find_if(block.cbegin(), block.cend(), [&](const Position &p) { return p.id == position.id; });
    if (it == block.cend())
        return;
    // Override cursors stack up. A start() during a running drag must not push a second one, since
    // aufraeumen() takes back just one.
    if (!m_gezogen)
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    m_gezogen = position;
    m_block = block;
    m_startIndex = int(it - block.cbegin());
    m_zielIndex.reset();
    m_linienY.reset();
    m_zeigerY = y;
    // Scrolling hangs on the clock and not on bewegt(), so it does not depend on the pointer
    // moving while it is held at the edge.
    m_rollTakt = Uhr::aktuell().wecke(rollTakt, [this] { rolle(); }, true);
    zeigeGezogene();
    zeigeLinie();
    ziel();
}

void Tabelle::bewegt(int y)
{
    if (!m_gezogen)
        return;
    m_zeigerY = y;
    ziel();
}

std::optional<QRect> Tabelle::einheitRect(const Position &position) const
{
    const auto it = m_gezeigtIndex.constFind(position.id);
    if (it == m_gezeigtIndex.cend() || !stapel()->isVisible() || stapel()->width() <= 0)
        return std::nullopt;
    QRect rechteck = stapel()->zeilenRechteck(*it);
    // A head's rectangle reaches down over its parts, so that a line can't be dropped between a
    // head and its parts.
    if (!istTeil(position)) {
        for (int i = *it + 1; i < m_gezeigt.size() && istTeil(m_gezeigt.at(i)); ++i)
            rechteck = rechteck.united(stapel()->zeilenRechteck(i));
    }
    return rechteck;
}

void Tabelle::ziel()
{
    if (!m_gezogen || m_block.isEmpty())
        return;
    QList<QRect> rechtecke;
    for (const Position &p : std::as_const(m_block)) {
        const std::optional<QRect> r = einheitRect(p);
        // Without a rectangle for every member of the block the positions can't be compared; the
        // earlier target stays.
        if (!r)
            return;
        rechtecke.append(*r);
    }
    // The pointer height is kept in global coordinates and converted anew each time, because
    // scrolling moves the stack under a pointer that stands still.
    const double zeiger = stapel()->mapFromGlobal(QPoint(0, m_zeigerY)).y();
    // The target is a gap, from 0 before the first member to the block's size after the last. The
    // first member whose middle lies below the pointer decides. With members at 0 to 39 and 40 to
    // 119 the middles are 20 and 80: a pointer at 50 gives gap 1 with the line at 40, one at 90
    // gives gap 2 with the line at 120.
    int index = int(rechtecke.size());
    for (int i = 0; i < rechtecke.size(); ++i) {
        const QRect &r = rechtecke.at(i);
        if (zeiger < r.top() + r.height() / 2.0) {
            index = i;
            break;
        }
    }
    const int linie = index < rechtecke.size() ? rechtecke.at(index).top() : rechtecke.last().bottom() + 1;
    if (index == m_zielIndex && linie == m_linienY)
        return;
    m_zielIndex = index;
    m_linienY = linie;
    zeigeLinie();
}

void Tabelle::rolle()
{
    if (!m_gezogen)
        return;
    QAbstractScrollArea *roll = tabelle::vertikalerRollbereich(m_tabelle);
    if (!roll)
        return;
    const int oben = roll->viewport()->mapToGlobal(QPoint(0, 0)).y();
    const int unten = oben + roll->viewport()->height();
    // The step grows evenly with the depth of the pointer in the edge zone: half of rollSchritt
    // halfway in, all of it at the edge of the viewport and beyond. Negative scrolls up.
    double schritt = 0;
    if (m_zeigerY < oben + rollZone)
        schritt = -rollSchritt * std::clamp(double(oben + rollZone - m_zeigerY) / rollZone, 0.0, 1.0);
    else if (m_zeigerY > unten - rollZone)
        schritt = rollSchritt * std::clamp(double(m_zeigerY - (unten - rollZone)) / rollZone, 0.0, 1.0);
    else
        return;
    QScrollBar *leiste = roll->verticalScrollBar();
    const int vorher = leiste->value();
    const int neu = std::clamp(vorher + int(std::lround(schritt)), leiste->minimum(), leiste->maximum());
    // At the end of the range, or when the step rounds to 0, nothing moves and the target still
    // holds.
    if (neu == vorher)
        return;
    leiste->setValue(neu);
    // The rows stand at their new place once the frame is laid out.
    const QPointer<Tabelle> selbst(this);
    // The call waits in the event queue, so by then the drag may have ended or the table may be
    // gone; both are checked.
    QMetaObject::invokeMethod(this, [selbst] {
        if (selbst && selbst->m_gezogen)
            selbst->ziel();
    }, Qt::QueuedConnection);
}

void Tabelle::ende()
{
    // Copied first, since aufraeumen() clears the target. The list state is told last, when
    // cursor, tick and bar are already put back.
    const std::optional<Position> gezogen = m_gezogen;
    const std::optional<int> ziel = m_zielIndex;
    const int start = m_startIndex;
    aufraeumen();
    if (!gezogen || !ziel)
        return;
    // The gaps just before and just after the dragged line both leave it where it is.
    if (*ziel == start || *ziel == start + 1)
        return;
    // Going down, the gap counts the line's own old place, which falls away. From index 1, gap 3
    // gives 3 - 1 - 1 = 1 step down, and gap 0 gives -1, one step up.
    const int schritte = (*ziel > start ? *ziel - 1 : *ziel) - start;
    m_state.umsortieren(*gezogen, schritte);
}

void Tabelle::abbruch()
{
    aufraeumen();
}

void Tabelle::aufraeumen()
{
    m_rollTakt.reset();
    if (!m_gezogen)
        return;
    QGuiApplication::restoreOverrideCursor();
    // Has to be cleared before zeigeGezogene(), which reads it through sichtFuer() to decide which
    // rows look dragged.
    m_gezogen.reset();
    m_zielIndex.reset();
    m_linienY.reset();
    m_block.clear();
    zeigeGezogene();
    zeigeLinie();
}

void Tabelle::zeigeGezogene()
{
    // Only rows that have a widget need redrawing; the others get their state from sichtFuer()
    // when they are built.
    for (QWidget *w : stapel()->gebauteZeilen()) {
        auto *h = static_cast<ZeilenHuelle *>(w);
        const auto it = m_gezeigtIndex.constFind(h->id());
        if (it != m_gezeigtIndex.cend())
            h->zeige(sichtFuer(m_gezeigt.at(*it)));
    }
}

void Tabelle::zeigeLinie()
{
    if (!m_zielIndex || !m_linienY) {
        m_linie->hide();
        return;
    }
    // Centres the bar on the boundary: for a line at 40 and a height of 3, 38.5 rounds to 39, so
    // it covers 39 to 41.
    m_linie->setGeometry(0, int(std::lround(*m_linienY - linienHoehe / 2.0)), stapel()->width(), linienHoehe);
    m_linie->show();
    m_linie->raise();
}

// ---------------------------------------------------------------- totals

SummenBlock::SummenBlock(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("positionen-summen"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(12, 10, 12, 12);
    spalte->setSpacing(4);
    // Adds one right-aligned row of title and amount. The amount label comes back through
    // `betrag`, and the row itself is returned so that it can be hidden as a whole.
    const auto zeile = [spalte](const QString &titel, const TextStil &stil, const QString &schluessel, QLabel **betrag) {
        auto *w = new QWidget;
        auto *reihe = new QHBoxLayout(w);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(18);
        reihe->addStretch(1);
        reihe->addWidget(textLabel(titel, stil));
        *betrag = textLabel(QString(), stil);
        (*betrag)->setObjectName(schluessel);
        (*betrag)->setFixedWidth(120);
        (*betrag)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reihe->addWidget(*betrag);
        spalte->addWidget(w);
        return w;
    };
    const TextStil grau{thema::schrift(13), farbe::c(farbe::textSekundaer)};
    m_technikZeile = zeile(QStringLiteral("Technik netto"), grau, QStringLiteral("summe-technik"), &m_technik);
    m_dienstZeile = zeile(QStringLiteral("Dienstleistung netto"), grau, QStringLiteral("summe-dienstleistung"), &m_dienst);
    zeile(QStringLiteral("Netto"), TextStil{thema::schrift(14, 600), farbe::c(farbe::text)}, QStringLiteral("summe-netto"),
          &m_netto);
}

void SummenBlock::zeige(const Summen &summen)
{
    const double technik = summen.nettoTechnik.value_or(0);
    const double dienst = summen.nettoDienstleistung.value_or(0);
    // The split is shown only when both parts are above zero. With 500 for one and nothing for the
    // other, the net row stands alone; a missing part counts as 0.
    const bool geteilt = technik > 0 && dienst > 0;
    m_technikZeile->setVisible(geteilt);
    m_dienstZeile->setVisible(geteilt);
    m_technik->setText(format::euro(technik));
    m_dienst->setText(format::euro(dienst));
    m_netto->setText(format::euro(summen.net));
}

void SummenBlock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The separating line takes the top pixel row, which the layout's upper margin of 10 keeps
    // free.
    p.fillRect(QRect(0, 0, width(), 1), farbe::c(farbe::trennlinie));
}

} // namespace quorvel::positionen_inhalt
