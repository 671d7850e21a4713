/*
 * Sets the table's columns, works out a line's badges, and runs the row that holds one line. The
 * table hands a row a ZeilenSicht; zeige() fetches the editing texts from the state by id and
 * brings conflict line, frame, mark bar and drag opacity into agreement with both. The frame is
 * replaced only when the kind of line changes. An event filter on the row's widgets reports
 * presses and focus to the state and draws the row again when the focus enters or leaves it.
 */
#include "positionen_zeilen.h"

#include "positionen_liste_state.h"
#include "positionen_nahtstellen.h"
#include "positionen_tabelle.h"
#include "positionen_zeilenarten.h"

#include "core/ui/farben.h"
#include "core/ui/kinder.h"
#include "core/ui/marke.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/zeichnen.h"

#include <QApplication>
#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvel::positionen_inhalt {

namespace {

// A column whose cell is `breite` wide in all: the cell keeps 5 px free at either side.
Spalte spalte(const char *titel, std::optional<double> breite, bool rechts = false)
{
    Spalte s{.titel = QString::fromUtf8(titel), .rechts = rechts};
    // The column's own width leaves out the padding: a cell of 56 px has a column of 46. Without a
    // width the column takes the remaining space.
    if (breite)
        s.breite = *breite - 2 * 5;
    else
        s.flex = 1;
    return s;
}

constexpr double gezogenDeckkraft = 0.45;
constexpr int markierungBreite = 3;

// Other lines start at 10 because PositionsZeile::bauart is added to it: its 0 to 4, 10 and 11
// become 10 to 14, 20 and 21, clear of heading and part.
enum Bauart { gruppe = 0, teil = 1, zeile = 10 };

// Heading, kit part or another line: what a row's height depends on besides its texts.
int grobeArt(const Position &p)
{
    // The heading is tested first, so a heading with a parent still counts as a heading.
    if (p.lineType == u"group")
        return gruppe;
    return istTeil(p) ? teil : zeile;
}

int bauartVon(const Position &p)
{
    const int art = grobeArt(p);
    return art == zeile ? zeile + PositionsZeile::bauart(p) : art;
}

} // namespace

const QList<Spalte> &spaltenAusVorgabe()
{
    // The frames add their cells in this order and by span, so a column added or moved here has to
    // be followed in each frame's constructor.
    static const QList<Spalte> spalten = {
        spalte("", 22),
        spalte("Bezeichnung", std::nullopt),
        spalte("Menge", 56, true),
        spalte("Einheit", 62),
        spalte("Tage", 52, true),
        spalte("Faktor", 62, true),
        spalte("Einzel", 80, true),
        spalte("Rab. %", 60, true),
        spalte("Gesamt", 88, true),
        spalte("", 32),
    };
    return spalten;
}

QMargins zellenAbstand()
{
    return {5, 4, 5, 4};
}

QList<MarkenDaten> markenDaten(const Position &p, const PositionenStand &stand, std::optional<qint64> projektId)
{
    // A status badge: its text, its kind and what it explains on hover.
    const auto status = [](QString text, MarkenArt art, QString tooltip) {
        return MarkenDaten{.text = std::move(text), .art = art, .tooltip = std::move(tooltip), .netzMenge = std::nullopt};
    };
    QList<MarkenDaten> liste;
    if (const std::optional<Engpass> engpass = stand.engpass(p)) {
        liste.append(status(QStringLiteral("fehlt %1").arg(engpass->fehlt), MarkenArt::fehler,
                            engpass->ausZumietung ? QStringLiteral("Der Lieferant hat im Reservierungszeitraum nicht genug")
                                                  : QStringLiteral("Im Reservierungszeitraum sind nicht genug eigene frei")));
        // Only a shortage of own stock in a known project offers the search. marken() relies on
        // this when it dereferences the project's id.
        if (!engpass->ausZumietung && projektId)
            liste.append(MarkenDaten{.text = QString(), .art = MarkenArt::neutral, .tooltip = QString(),
                                     .netzMenge = engpass->fehlt});
    } else if (stand.knapp(p)) {
        liste.append(status(QStringLiteral("knapp"), MarkenArt::warn, QStringLiteral("Im Reservierungszeitraum genau aufgebraucht")));
    }
    if (p.istVerkauf())
        liste.append(status(QStringLiteral("Verkauf"), MarkenArt::info, QStringLiteral("Verkaufsware: ohne Tage, Faktor und Zeitraum")));
    else if (p.istPauschal())
        liste.append(status(QStringLiteral("Pauschal"), MarkenArt::info, QStringLiteral("Pauschalpreis: ohne Tage und Faktor")));
    if (p.istSet())
        liste.append(status(QStringLiteral("Set"), MarkenArt::info, QStringLiteral("Zusammenstellung, unten aufgelöst")));
    if (p.isOption) {
        if (p.optionState == u"angenommen")
            liste.append(status(QStringLiteral("Option beauftragt"), MarkenArt::ok, QStringLiteral("vom Kunden beauftragt")));
        else if (p.optionState == u"abgelehnt")
            liste.append(status(QStringLiteral("Option abgelehnt"), MarkenArt::warn, QStringLiteral("vom Kunden nicht gewählt")));
        else
            liste.append(status(QStringLiteral("Option"), MarkenArt::neutral,
                                QStringLiteral("zählt weder in die Summe noch ins Lager, bis der Kunde sie bestätigt")));
    }
    if (p.subhireQty > 0)
        liste.append(status(QStringLiteral("Zumietung %1").arg(p.subhireQty), MarkenArt::warn,
                            QStringLiteral("%1 von %2 zugemietet – auf der Kostenseite änderbar").arg(p.subhireQty).arg(p.quantity)));
    return liste;
}

QList<QWidget *> marken(const Position &p, const PositionenStand &stand, std::optional<qint64> projektId)
{
    QList<QWidget *> liste;
    for (const MarkenDaten &m : markenDaten(p, stand, projektId)) {
        // Without a registered maker this entry yields no widget, so the result can be shorter
        // than markenDaten().
        if (m.netzMenge) {
            if (const auto &marke = positionen_nahtstellen::engpassMarke())
                liste.append(marke(*projektId, p.id, p.name, *m.netzMenge));
        } else
            liste.append(new StatusMarke(m.text, m.art, m.tooltip));
    }
    return liste;
}

ZeilenHuelle::ZeilenHuelle(ListeState &state, Tabelle &tabelle, qint64 id, QWidget *parent)
    : QWidget(parent), m_state(state), m_tabelle(tabelle), m_id(id)
{
    setObjectName(QStringLiteral("position-%1").arg(id));
    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(0);
    // Installed before any child exists, so that the ChildAdded events of later children arrive
    // here.
    beobachte(this);
}

void ZeilenHuelle::zeigeMarkierung(bool markiert)
{
    // Few lines of a long list are ever marked: the bar is made for the first mark.
    if (markiert && !m_markierung) {
        // The bar is a child of the frame but in no layout: it lies over the cells and takes no
        // room from them. Presses go through it to what is below.
        m_markierung = new QWidget(m_rahmen);
        m_markierung->setObjectName(QStringLiteral("markiert-%1").arg(m_id));
        m_markierung->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_markierung->setAutoFillBackground(true);
        QPalette blau = m_markierung->palette();
        blau.setColor(QPalette::Window, farbe::c(farbe::primaer));
        m_markierung->setPalette(blau);
    }
    if (!m_markierung)
        return;
    m_markierung->setGeometry(0, 0, markierungBreite, m_rahmen->height());
    m_markierung->setVisible(markiert);
    m_markierung->raise();
}

int ZeilenHuelle::hoehenKlasse(const Position &position, bool konflikt)
{
    // Asked of every line of the list: the kind of line only as far as the height goes.
    const int art = grobeArt(position);
    const int zusatz = art >= zeile && position.description && !position.description->isEmpty() ? 1 : 0;
    return (art >= zeile ? 2 + zusatz : art) * 2 + (konflikt ? 1 : 0);
}

bool ZeilenHuelle::zeigeAndere(const ZeilenSicht &sicht)
{
    // A different kind would need a new frame, which gains nothing over a new row. A drag anywhere
    // in the table also holds the row back.
    if (!m_rahmen || bauartVon(sicht.position) != m_bauart || m_tabelle.ziehtGerade())
        return false;
    const QList<TabellenFeld *> felder = m_rahmen->findChildren<TabellenFeld *>();
    if (std::any_of(felder.cbegin(), felder.cend(), [](const TabellenFeld *f) { return f->hatEingabe(); }))
        return false;
    // The id has to change before zeige(), which looks up the editing state by it.
    m_id = sicht.position.id;
    setObjectName(QStringLiteral("position-%1").arg(m_id));
    // The focus left the row before it scrolled away, whatever the queue has yet to tell.
    m_fokusDrin = false;
    // The frame passes the new id on to its keys and callbacks before the new texts are shown.
    m_rahmen->zeigeAndere(m_id);
    zeige(sicht);
    return true;
}

void ZeilenHuelle::zeige(const ZeilenSicht &sicht)
{
    // Kept so that a change of focus can draw the row again without the table.
    m_sicht = sicht;
    m_markierbar = sicht.markierbar;
    const Zeile *zeile = m_state.zeile(m_id);
    const bool zeichnen = zeile && sicht.hatZeile;

    // An unchanged conflict keeps its widget, and with it the focus on one of its buttons.
    if (sicht.konflikt && (!m_konflikt || m_konflikt->konflikt().id != sicht.konflikt->id
                           || m_konflikt->konflikt().name != sicht.konflikt->name
                           || m_konflikt->konflikt().geloescht != sicht.konflikt->geloescht)) {
        delete m_konflikt;
        m_konflikt = new KonfliktMeldung(m_state, *sicht.konflikt);
        // Index 0 keeps the message above the frame, whichever of the two was made first.
        m_spalte->insertWidget(0, m_konflikt);
    } else if (!sicht.konflikt && m_konflikt) {
        // Hiding it may move the focus out of its buttons, which draws this row again on the way:
        // the member is cleared first.
        KonfliktMeldung *weg = std::exchange(m_konflikt, nullptr);
        weg->hide();
        weg->deleteLater();
    }

    const int art = bauartVon(sicht.position);
    if (art != m_bauart || !m_rahmen) {
        // Asked before the old frame is hidden, since hiding it takes the focus away.
        const bool fokusWar = m_rahmen && m_rahmen->isAncestorOf(QApplication::focusWidget());
        if (m_rahmen) {
            m_rahmen->hide();
            m_rahmen->deleteLater(); // the mark bar goes with it and comes back with the next mark
            m_markierung = nullptr;
        }
        m_bauart = art;
        // Made inside this row, so that each of its widgets takes the style once.
        if (art == gruppe)
            m_rahmen = new GruppenZeile(m_state, m_tabelle, m_id, this);
        else if (art == teil)
            m_rahmen = new TeilZeile(m_state, m_tabelle, m_id, this);
        else
            m_rahmen = new PositionsZeile(m_state, m_tabelle, sicht, this);
        m_spalte->addWidget(m_rahmen);
        // The frame is usually watched already through ChildAdded. Installing the same filter
        // again does not deliver events twice.
        m_rahmen->installEventFilter(this);
        if (fokusWar)
            m_rahmen->setFocus(Qt::OtherFocusReason);
    }
    setzeSichtbar(m_rahmen, zeichnen);
    if (zeichnen) {
        // The table's view does not decide about the focus; the row puts in what it has tracked
        // itself.
        ZeilenSicht mitFokus = sicht;
        mitFokus.fokusDrin = m_fokusDrin;
        m_rahmen->zeige(mitFokus, *zeile);
    }
    // Comes after the frame, because the bar is its child and takes its height.
    zeigeMarkierung(sicht.markiert && zeichnen);

    if (sicht.gezogen && !graphicsEffect()) {
        auto *effekt = new QGraphicsOpacityEffect(this);
        effekt->setOpacity(gezogenDeckkraft);
        setGraphicsEffect(effekt);
    } else if (!sicht.gezogen && graphicsEffect()) {
        // Setting no effect also deletes the old one.
        setGraphicsEffect(nullptr);
    }
}

bool ZeilenHuelle::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void ZeilenHuelle::beobachte(QObject *o)
{
    // An event filter sees only the object it is installed on, so the whole tree below is walked.
    o->installEventFilter(this);
    for (QObject *kind : o->children()) {
        if (kind->isWidgetType())
            beobachte(kind);
    }
}

bool ZeilenHuelle::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ChildAdded: {
        QObject *kind = static_cast<QChildEvent *>(e)->child();
        if (kind->isWidgetType())
            beobachte(kind);
        break;
    }
    case QEvent::MouseButtonPress:
        // The press is only noted, not consumed; the widget under the pointer still gets it.
        if (m_markierbar)
            m_state.markiere(m_id);
        break;
    case QEvent::FocusIn:
        if (m_markierbar)
            m_state.markiere(m_id);
        fokusGeaendert();
        break;
    case QEvent::FocusOut: {
        // The focus has moved on by the time the queue runs this.
        const QPointer<ZeilenHuelle> selbst(this);
        QMetaObject::invokeMethod(this, [selbst] {
            if (selbst)
                selbst->fokusGeaendert();
        }, Qt::QueuedConnection);
        break;
    }
    case QEvent::Resize:
        // Every watched widget reports its resizes here, but only the frame's height concerns the
        // bar.
        if (o == m_rahmen && m_markierung)
            m_markierung->setGeometry(0, 0, markierungBreite, m_rahmen->height());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void ZeilenHuelle::fokusGeaendert()
{
    // With no focus widget at all this is false. A move from one field to another within the row
    // ends with the same value and draws nothing.
    const bool drin = isAncestorOf(QApplication::focusWidget());
    if (drin == m_fokusDrin)
        return;
    m_fokusDrin = drin;
    // Drawing again lets the empty additional text field appear with the focus and go with it.
    if (m_rahmen && m_rahmen->isVisible())
        zeige(m_sicht);
}

} // namespace quorvel::positionen_inhalt
