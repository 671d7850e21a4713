/*
 * Builds the frames of the table's rows: article and free-text lines, kit parts and headings,
 * along with the drag handle and the conflict message. A constructor adds the cells column by
 * column, and zeige() then only updates them from the stored position and the editing state. What
 * is typed goes the other way: a field's callback writes its text into the state's Zeile, reports
 * getippt(), and on leaving verlassen(). The frame's id can change, so fields and keys follow it
 * when a row takes over another line. The handle turns mouse moves into the table's start, bewegt,
 * ende and abbruch.
 */
#include "positionen_zeilenarten.h"

#include "positionen_kopf.h"
#include "positionen_liste_state.h"
#include "positionen_tabelle.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/lesefolge.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeichnen.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::positionen_inhalt {

namespace {

constexpr QRgb hervorgehobenGrund = 0xFFE8F0FE;
constexpr QRgb gruppenGrund = 0xFFFAFBFD;
constexpr QRgb regel = 0xFFEDF0F5;
constexpr QRgb ungespeichertBalken = 0xFFA26A00;
constexpr QRgb griffPunkte = 0xFFB4BFCD;
constexpr int balkenBreite = 3;
constexpr int nummerBreite = 22;
// Number width 22 plus the gap of 6 after it, so that the additional text starts under the name.
constexpr int zusatzEinzug = 28;
constexpr int teilEinzug = 29;

void setzeText(Zelle *zelle, const QString &text)
{
    // Most updates bring the same text again; those leave the cell alone.
    if (zelle->text() != text)
        zelle->setzeText(text);
}

// A cell that holds other widgets or nothing: it takes nothing from the style sheet, so it
// skips the sheet's polish, as the row around it does.
class Platz final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent *e) override { return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e); }
};

QWidget *leereZelle(QWidget *zeile)
{
    return new Platz(zeile);
}

// What assistive technology calls a field of a line: its column's title.
QString feldName(const QString &schluessel)
{
    static const QHash<QString, QString> namen{
        {QStringLiteral("name"), QStringLiteral("Bezeichnung")}, {QStringLiteral("zusatz"), QStringLiteral("Zusatztext")},
        {QStringLiteral("menge"), QStringLiteral("Menge")},      {QStringLiteral("einheit"), QStringLiteral("Einheit")},
        {QStringLiteral("tage"), QStringLiteral("Tage")},        {QStringLiteral("faktor"), QStringLiteral("Faktor")},
        {QStringLiteral("einzel"), QStringLiteral("Einzel")},    {QStringLiteral("rabatt"), QStringLiteral("Rab. %")},
    };
    // A key without an entry is returned as it is, so a field always gets some name.
    return namen.value(schluessel, schluessel);
}

// A cell of several widgets that fills its column.
QWidget *breiteZelle(QWidget *zeile)
{
    auto *w = new Platz(zeile);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

} // namespace

// ---------------------------------------------------------------- handle

Griff::Griff(Tabelle &tabelle, QWidget *parent) : QWidget(parent), m_tabelle(tabelle)
{
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::OpenHandCursor);
    // A press on the handle must not pull the focus out of a field being edited.
    setFocusPolicy(Qt::NoFocus);
}

void Griff::setzePosition(const Position &position)
{
    // Kept for the start of a drag, when the table is told which line moves.
    m_position = position;
    setObjectName(QStringLiteral("griff-%1").arg(position.id));
}

bool Griff::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void Griff::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(griffPunkte));
    const QPointF mitte = QRectF(rect()).center();
    // Two columns of three dots around the centre, 5 px apart across and 4 px down.
    for (const qreal dx : {-2.5, 2.5}) {
        for (const qreal dy : {-4.0, 0.0, 4.0})
            p.drawEllipse(mitte + QPointF(dx, dy), 1.3, 1.3);
    }
}

void Griff::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        // Ignored, the press of another button goes on to the parent widget.
        e->ignore();
        return;
    }
    // A press only remembers its place. Whether it becomes a drag is decided by the distance
    // moved.
    m_druckY = int(e->globalPosition().y());
    m_zieht = false;
    e->accept();
}

void Griff::mouseMoveEvent(QMouseEvent *e)
{
    // Without a remembered press, or after Escape, moves do nothing.
    if (!m_druckY)
        return;
    const int y = int(e->globalPosition().y());
    // With a start distance of 10, a press at 200 stays a press at 206 and becomes a drag at 210.
    // The table gets the 200 as the start, and the current place follows right away through
    // bewegt().
    if (!m_zieht && std::abs(y - *m_druckY) >= QApplication::startDragDistance()) {
        m_zieht = true;
        m_tabelle.start(m_position, *m_druckY);
    }
    if (m_zieht)
        m_tabelle.bewegt(y);
}

void Griff::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The handle's own state is reset before ende() runs, so it is at rest whatever the table does
    // in response. A press that never became a drag ends nothing.
    const bool zog = m_zieht;
    m_druckY.reset();
    m_zieht = false;
    if (zog)
        m_tabelle.ende();
}

void Griff::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && m_zieht) {
        // With the press forgotten, further moves of the still held button start no new drag, and
        // the later release does not call ende().
        m_druckY.reset();
        m_zieht = false;
        m_tabelle.abbruch();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- conflict line

KonfliktMeldung::KonfliktMeldung(ListeState &state, const SpeicherKonflikt &konflikt, QWidget *parent)
    : QWidget(parent), m_konflikt(konflikt)
{
    setObjectName(QStringLiteral("konflikt-%1").arg(konflikt.id));
    auto *knoepfe = new QWidget;
    auto *reihe = new QHBoxLayout(knoepfe);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(6);
    // The callbacks hold copies of the id and the state's address and nothing of this message. The
    // state has to outlive the buttons.
    const qint64 id = konflikt.id;
    ListeState *s = &state;
    // A deleted line has nothing left to save over, so only reloading is offered.
    if (!konflikt.geloescht) {
        auto *meine = new Knopf({.text = QStringLiteral("Meine Fassung speichern"),
                                 .onPressed = [s, id] { s->meineFassung(id); },
                                 .klein = true});
        meine->setObjectName(QStringLiteral("konflikt-meine-fassung-%1").arg(id));
        reihe->addWidget(meine);
    }
    auto *neu = new Knopf({.text = QStringLiteral("Neu laden"),
                           .onPressed = [s] { s->konfliktNeuLaden(); },
                           .art = KnopfArt::primaer,
                           .klein = true});
    neu->setObjectName(QStringLiteral("konflikt-neu-laden-%1").arg(id));
    reihe->addWidget(neu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addWidget(new Meldung(konfliktText(konflikt), MarkenArt::warn, knoepfe));
}

QString konfliktText(const SpeicherKonflikt &konflikt)
{
    return konflikt.geloescht ? QStringLiteral("«%1» gibt es nicht mehr.").arg(konflikt.name)
                              : QStringLiteral("«%1» wurde inzwischen von jemand anderem geändert.").arg(konflikt.name);
}

// ---------------------------------------------------------------- frame

ZeilenRahmen::ZeilenRahmen(ListeState &state, Tabelle &tabelle, qint64 id, bool gruppe, QWidget *parent)
    : QWidget(parent), m_state(state), m_tabelle(tabelle), m_id(std::make_shared<qint64>(id)), m_gruppe(gruppe)
{
    // All frames share the same columns and padding, which is what lines up the cells of different
    // rows.
    m_zellen = new ZellenLayout(spaltenAusVorgabe(), zellenAbstand(), this);
    m_zellen->setContentsMargins(0, 0, 0, 1); // the rule below
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

QWidget *ZeilenRahmen::griffZelle()
{
    // The pointer is kept so that zeigeRahmen() can update the handle; it stays null in a frame
    // that never asks for one.
    m_griff = new Griff(m_tabelle, this);
    return m_griff;
}

QWidget *ZeilenRahmen::menueZelle()
{
    m_menue = new ZeilenMenue(m_state, *m_id, this);
    return m_menue;
}

void ZeilenRahmen::zeigeAndere(qint64 id)
{
    // Every key in a line's row ends with the line's id ("menge-12", "netto-12", "markiert-12").
    const QString alt = u'-' + QString::number(*m_id);
    const QString neu = u'-' + QString::number(id);
    *m_id = id;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (const QString name = w->objectName(); name.endsWith(alt))
            w->setObjectName(name.chopped(alt.size()) + neu);
    }
    // The menu holds an id of its own and has to be told separately.
    if (m_menue)
        m_menue->setzeId(id);
}

void ZeilenRahmen::zeigeRahmen(const ZeilenSicht &sicht, bool ungespeichert)
{
    if (m_griff) {
        m_griff->setzePosition(sicht.position);
        setzeSichtbar(m_griff, sicht.ziehbar);
    }
    if (m_menue) {
        setzeSichtbar(m_menue, sicht.bearbeitbar);
        m_menue->setzeName(sicht.position.name);
    }
    // Only these two flags change what paintEvent draws, so other updates cause no repaint of the
    // frame.
    if (ungespeichert != m_ungespeichert || sicht.frisch != m_frisch) {
        m_ungespeichert = ungespeichert;
        m_frisch = sicht.frisch;
        update();
    }
}

bool ZeilenRahmen::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void ZeilenRahmen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The last pixel row is left to the rule, matching the bottom margin of the cell layout.
    const QRect flaeche = rect().adjusted(0, 0, 0, -1);
    // The highlight goes before the heading's ground, so a fresh heading shows as fresh.
    if (m_frisch)
        p.fillRect(flaeche, farbe::c(hervorgehobenGrund));
    else if (m_gruppe)
        p.fillRect(flaeche, farbe::c(gruppenGrund));
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(regel));
    if (zeigtBalken())
        p.fillRect(QRect(0, 0, balkenBreite, flaeche.height()), farbe::c(ungespeichertBalken));
}

// ---------------------------------------------------------------- article and other lines

int PositionsZeile::bauart(const Position &p)
{
    // Each number stands for one set of cells the constructor builds. A new distinction there
    // needs a number of its own here, or a row would be reused with the wrong cells.
    if (!p.istArtikel())
        return p.istFreitext() ? 10 : 11;
    const std::optional<QString> preisart = p.preisart();
    if (preisart == u"sale")
        return 1;
    if (preisart == u"flat")
        return 2;
    // Tested before the general service case, which would otherwise hide it: the two differ in
    // what the factor cell shows.
    if (p.istDienstAltzeile())
        return 4;
    if (p.istDienstleistung())
        return 3;
    return 0;
}

PositionsZeile::PositionsZeile(ListeState &state, Tabelle &tabelle, const ZeilenSicht &sicht, QWidget *parent)
    : ZeilenRahmen(state, tabelle, sicht.position.id, false, parent)
{
    const Position &p = sicht.position;
    // The cells must fill the ten columns in order. An article line adds ten single cells; another
    // line adds four, one of them spanning six.
    m_zellen->fuegeZelleHinzu(griffZelle());

    auto *bezeichnung = breiteZelle(this);
    auto *spalte = new QVBoxLayout(bezeichnung);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto *oben = new QHBoxLayout;
    oben->setContentsMargins(0, 0, 0, 0);
    oben->setSpacing(0);
    spalte->addLayout(oben);
    // Number and amount are painted texts: a label would take the style sheet's time in every row.
    m_nummer = new ZeilenText(Schrift::zahl(), bezeichnung);
    m_nummer->setzeGanzRechts();
    m_nummer->setFixedWidth(nummerBreite);
    oben->addWidget(m_nummer);
    oben->addSpacing(6);
    // The name takes the width that number and badges leave.
    m_name = feld(bezeichnung, QStringLiteral("name"), TabellenFeldArt::bezeichnung, &Zeile::name);
    oben->addWidget(m_name, 1);
    m_marken = new QHBoxLayout;
    m_marken->setContentsMargins(0, 0, 0, 0);
    m_marken->setSpacing(0);
    oben->addLayout(m_marken);
    // The additional text line; its field is made when it is first shown.
    m_zusatzReihe = new QHBoxLayout;
    m_zusatzReihe->setContentsMargins(zusatzEinzug, 0, 0, 0);
    spalte->addLayout(m_zusatzReihe);
    m_bezeichnung = bezeichnung;
    m_zellen->fuegeZelleHinzu(bezeichnung);

    if (p.istArtikel()) {
        const bool dienst = p.istDienstleistung();
        // A service may have a fractional quantity, other articles only whole pieces. The
        // placeholder "1" shows what satzVon sends for a service whose quantity is left empty.
        m_zellen->fuegeZelleHinzu(feld(this, QStringLiteral("menge"), TabellenFeldArt::zahl, &Zeile::menge,
                                       dienst ? QStringLiteral("1") : QString(), !dienst));
        m_zellen->fuegeZelleHinzu(feld(this, QStringLiteral("einheit"), TabellenFeldArt::einheit, &Zeile::einheit));
        // The order follows bauart(): sale, then flat price, then service, and last the line with
        // editable days and factor.
        if (p.istVerkauf()) {
            m_zellen->fuegeZelleHinzu(nurLesen(QStringLiteral("tage"), format::strich.toString(),
                                               QStringLiteral("Verkaufsware: Menge × Verkaufspreis – ohne Tage")));
            m_zellen->fuegeZelleHinzu(nurLesen(QStringLiteral("faktor"), format::strich.toString(),
                                               QStringLiteral("Verkaufsware: ohne Faktor und Zeitraum")));
        } else if (p.istPauschal()) {
            m_zellen->fuegeZelleHinzu(nurLesen(QStringLiteral("tage"), format::strich.toString(),
                                               QStringLiteral("Pauschal: Menge × Pauschalpreis – ohne Tage")));
            m_zellen->fuegeZelleHinzu(nurLesen(QStringLiteral("faktor"), format::strich.toString(),
                                               QStringLiteral("Pauschal: ohne Faktor")));
        } else if (dienst) {
            m_zellen->fuegeZelleHinzu(
                feld(this, QStringLiteral("tage"), TabellenFeldArt::zahl, &Zeile::tage, QStringLiteral("1")));
            // Only services keep this cell. For the older kind it starts empty, and zeige() fills
            // in the stored factor.
            m_faktorText = p.istDienstAltzeile()
                ? nurLesen(QStringLiteral("faktor"), QString(),
                           QStringLiteral("Alter Faktor dieser Zeile (nur lesbar). Die Summe ist weiter Menge × Tage × "
                                          "Einzel × Faktor."))
                : nurLesen(QStringLiteral("faktor"), format::strich.toString(),
                           QStringLiteral("Dienstleistung: Menge × Tage × Tagessatz – ohne Faktor"));
            m_zellen->fuegeZelleHinzu(m_faktorText);
        } else {
            m_zellen->fuegeZelleHinzu(feld(this, QStringLiteral("tage"), TabellenFeldArt::zahl, &Zeile::tage));
            m_zellen->fuegeZelleHinzu(feld(this, QStringLiteral("faktor"), TabellenFeldArt::zahl, &Zeile::faktor));
        }
        m_zellen->fuegeZelleHinzu(feld(this, QStringLiteral("einzel"), TabellenFeldArt::zahl, &Zeile::einzel));
        m_zellen->fuegeZelleHinzu(feld(this, QStringLiteral("rabatt"), TabellenFeldArt::zahl, &Zeile::rabatt));
    } else {
        // One cell spans quantity to discount, so that net amount and menu stay in their columns.
        m_zellen->fuegeZelleHinzu(
            new Zelle({.text = p.istFreitext() ? QStringLiteral("Freitext") : QString(), .klein = true, .einzeilig = true},
                      this),
            6);
    }
    m_netto = new ZeilenText(TextStil{thema::schrift(13, 500), farbe::c(farbe::text)}, this);
    m_netto->setzeGanzRechts();
    m_netto->setObjectName(QStringLiteral("netto-%1").arg(*m_id));
    m_zellen->fuegeZelleHinzu(m_netto);
    m_zellen->fuegeZelleHinzu(menueZelle());
}

TabellenFeld *PositionsZeile::feld(QWidget *eltern, const QString &schluessel, TabellenFeldArt art,
                                   QString Zeile::*text, QString platzhalter, bool ganzzahl)
{
    // The callback needs the field, which does not exist while its options are put together. The
    // shared holder is filled afterwards; a change reported before that finds it empty and is
    // dropped.
    auto halter = std::make_shared<QPointer<TabellenFeld>>();
    ListeState *state = &m_state;
    const std::shared_ptr<const qint64> id = m_id;
    auto *f = new TabellenFeld({.art = art,
                                .onChanged = [state, id, halter, text] {
                                    Zeile *z = state->zeile(*id);
                                    // The line may have left the state while its field still
                                    // exists; its text then goes nowhere.
                                    if (!z || !*halter)
                                        return;
                                    // `text` names the member this field edits. It is written
                                    // before getippt(), so the state already holds the new text
                                    // when it is told.
                                    z->*text = (*halter)->text();
                                    state->getippt(*id);
                                },
                                .onVerlassen = [state, id] { state->verlassen(*id); },
                                .platzhalter = std::move(platzhalter),
                                .ganzzahl = ganzzahl},
                               eltern);
    *halter = f;
    f->setObjectName(schluessel + u'-' + QString::number(*id));
    f->setAccessibleName(feldName(schluessel));
    // zeige() goes through this list, so a field missing from it would never be updated.
    m_felder.append({f, text});
    return f;
}

void PositionsZeile::macheZusatz()
{
    m_zusatz = feld(m_bezeichnung, QStringLiteral("zusatz"), TabellenFeldArt::zusatz, &Zeile::zusatz,
                    QStringLiteral("Zusatztext"));
    // Right after the name, before the badges, in the tree as in the Tab chain.
    const QObjectList &kinder = m_bezeichnung->children();
    // The new field is last among the children and moves below the first widget after the name:
    // number, name, badge, field becomes number, name, field, badge. Layouts are children too and
    // are skipped. With no badge the field is already in place. The move changes the list being
    // walked, hence the break.
    for (qsizetype i = kinder.indexOf(m_name) + 1; i < kinder.size(); ++i) {
        if (auto *w = qobject_cast<QWidget *>(kinder.at(i)); w && w != m_zusatz) {
            m_zusatz->stackUnder(w);
            break;
        }
    }
    m_zusatzReihe->addWidget(m_zusatz);
    // A row on screen has its place in the Tab chain already; a row being built takes it when
    // the table puts its rows in order.
    if (isVisible())
        stelleInLesefolge(m_zusatz, {m_zusatz});
}

Zelle *PositionsZeile::nurLesen(const QString &schluessel, const QString &text, const QString &tooltip)
{
    // A field's look without editing, for columns that do not apply to this kind of line or may
    // only be read.
    auto *zelle = new Zelle({.zahl = true, .text = text, .rechts = true, .klein = true, .einzeilig = true}, this);
    zelle->setObjectName(QStringLiteral("dienst-%1-%2").arg(schluessel).arg(*m_id));
    zelle->setToolTip(tooltip);
    return zelle;
}

void PositionsZeile::zeige(const ZeilenSicht &sicht, const Zeile &zeile)
{
    const Position &p = sicht.position;
    // A line without a number keeps the empty space, so that its name stays in line with the
    // others.
    m_nummer->setText(sicht.nummer ? QString::number(*sicht.nummer) + u'.' : QString());
    // From "100." on a number needs more than its 22 px: the numbers of the whole list take the
    // width of the widest, so that they stand whole and the names still line up.
    const QString breitester = QString(sicht.nummernStellen, u'0') + u'.';
    // Measured with zeros in place of the digits: three digits give the width of "000.". The usual
    // 22 px remain the minimum.
    const int breite = std::max(nummerBreite, int(std::ceil(QFontMetricsF(m_nummer->font()).horizontalAdvance(breitester))));
    if (m_nummer->minimumWidth() != breite) {
        m_nummer->setFixedWidth(breite);
        // The additional text moves along with the name: a number 30 px wide gives an indent of 28
        // - 22 + 30 = 36.
        m_zusatzReihe->setContentsMargins(zusatzEinzug - nummerBreite + breite, 0, 0, 0);
    }
    // An empty additional text shows only while the focus is in the row, which is when it can be
    // filled in.
    const bool zusatzZeigen = !zeile.zusatz.isEmpty() || sicht.fokusDrin;
    if (zusatzZeigen && !m_zusatz)
        macheZusatz();
    // Comes after macheZusatz(), so that a field made just now gets its text and state in the same
    // pass.
    for (const auto &[f, text] : std::as_const(m_felder)) {
        f->setzeText(zeile.*text);
        f->setzeBearbeitbar(sicht.bearbeitbar);
        // The part before the hyphen, "menge" of "menge-12", is the key under which satzVon
        // reports an invalid field.
        const QString schluessel = f->objectName().section(u'-', 0, 0);
        // Name and additional text are never checked as numbers and so never show an error.
        f->setzeFehler(f != m_name && f != m_zusatz && sicht.ungueltig.contains(schluessel));
    }
    if (m_zusatz)
        setzeSichtbar(m_zusatz, zusatzZeigen);
    if (m_faktorText && p.istDienstAltzeile()) {
        // Read before the text changes and set again afterwards, so that the explanation stays
        // with the cell.
        const QString tooltip = m_faktorText->toolTip();
        const QString text = QStringLiteral("× ") + format::zahl(p.factor);
        if (m_faktorText->text() != text) {
            m_faktorText->setzeText(text);
            m_faktorText->setToolTip(tooltip);
        }
    }
    // The amount comes from the stored position and not from the typed texts, so it follows only
    // when a new position arrives.
    m_netto->setText(format::euro(p.net));
    zeigeMarken(sicht);
    zeigeRahmen(sicht, zeile.ungespeichert);
}

void PositionsZeile::zeigeAndere(qint64 id)
{
    // A network search badge is made for its line.
    if (std::any_of(m_markenDaten.cbegin(), m_markenDaten.cend(), [](const MarkenDaten &m) { return m.netzMenge.has_value(); }))
        entferneMarken();
    // Runs after the badges are gone, so that no network search made for the old line is renamed
    // to the new one.
    ZeilenRahmen::zeigeAndere(id);
}

void PositionsZeile::zeigeMarken(const ZeilenSicht &sicht)
{
    // `stand` is dereferenced without a check: a view shown here must carry one.
    QList<MarkenDaten> daten = markenDaten(sicht.position, *sicht.stand, sicht.projektId);
    if (daten == m_markenDaten)
        return;
    // The status badges there are take the new texts, as many as are needed, and only the rest
    // are made or go: a row that takes over another line mostly shows as many. A network search
    // badge is made anew, with all others.
    const auto nurStatus = [](const QList<MarkenDaten> &liste) {
        return std::none_of(liste.cbegin(), liste.cend(), [](const MarkenDaten &m) { return m.netzMenge.has_value(); });
    };
    // Removing them empties both lists, so that the steps below build every badge from the start.
    if (!nurStatus(daten) || !nurStatus(m_markenDaten))
        entferneMarken();
    // Each badge takes two layout items, a space and the widget, removed from the end. Deleting an
    // item does not delete its widget, which is hidden and deleted separately.
    while (m_markenWidgets.size() > daten.size()) {
        // The badge and the space before it.
        delete m_marken->takeAt(m_marken->count() - 1);
        delete m_marken->takeAt(m_marken->count() - 1);
        QWidget *w = m_markenWidgets.takeLast();
        w->hide();
        w->deleteLater();
    }
    for (qsizetype i = 0; i < m_markenWidgets.size(); ++i) {
        // The cast holds because lists with a network search were emptied above, and all other
        // badges are made as StatusMarke.
        auto *marke = static_cast<StatusMarke *>(m_markenWidgets.at(i));
        marke->setze(daten.at(i).text, daten.at(i).art);
        marke->setToolTip(daten.at(i).tooltip);
    }
    QList<QWidget *> neue;
    // With nothing to reuse, marken() builds the whole list, network search included. Otherwise
    // only status badges are missing: with two there and three needed, two are rewritten and one
    // is made.
    if (m_markenWidgets.isEmpty()) {
        neue = marken(sicht.position, *sicht.stand, sicht.projektId);
    } else {
        for (qsizetype i = m_markenWidgets.size(); i < daten.size(); ++i)
            neue.append(new StatusMarke(daten.at(i).text, daten.at(i).art, daten.at(i).tooltip));
    }
    for (QWidget *w : std::as_const(neue)) {
        m_marken->addSpacing(6);
        m_marken->addWidget(w, 0, Qt::AlignVCenter);
        // A row on screen (one that took over another line) shows them at once, not a turn
        // later, which would lay the row out once more.
        if (m_bezeichnung->isVisible())
            w->show();
    }
    m_markenWidgets += neue;
    // Remembered last, as the measure of whether the next view changes anything.
    m_markenDaten = std::move(daten);
}

void PositionsZeile::entferneMarken()
{
    // Spaces have no widget, only an item. A widget is deleted by the event loop, so that an event
    // still running in it can finish.
    while (QLayoutItem *item = m_marken->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The data goes with the widgets; left behind, it would make the next equal view return early
    // and show no badges.
    m_markenDaten.clear();
    m_markenWidgets.clear();
}

// ---------------------------------------------------------------- kit parts

TeilZeile::TeilZeile(ListeState &state, Tabelle &tabelle, qint64 id, QWidget *parent)
    : ZeilenRahmen(state, tabelle, id, false, parent)
{
    // A part has no fields to type in, so it has no bar for unsaved edits either.
    m_mitBalken = false;
    m_zellen->fuegeZelleHinzu(griffZelle());
    auto *bezeichnung = breiteZelle(this);
    auto *reihe = new QHBoxLayout(bezeichnung);
    // The margin is what remains of the indent before the 16 px arrow and the gap of 4: 29 - 16 -
    // 4 = 9, which puts the name at 29.
    reihe->setContentsMargins(teilEinzug - 16 - 4, 0, 0, 0);
    reihe->setSpacing(4);
    auto *pfeil = new QLabel(bezeichnung);
    pfeil->setPixmap(symbolIcon(Symbol::unterPfeil).pixmap(16, 16));
    reihe->addWidget(pfeil);
    m_name = new Zelle({.text = QString(), .klein = true, .einzeilig = true}, bezeichnung);
    reihe->addWidget(m_name, 1);
    m_zellen->fuegeZelleHinzu(bezeichnung);
    m_menge = new Zelle({.zahl = true, .rechts = true, .klein = true, .einzeilig = true}, this);
    m_zellen->fuegeZelleHinzu(m_menge);
    m_einheit = new Zelle({.klein = true, .einzeilig = true}, this);
    m_zellen->fuegeZelleHinzu(m_einheit);
    // Spans days, factor, unit price and discount; the empty cell after it stands in the amount's
    // column.
    m_zellen->fuegeZelleHinzu(new Zelle({.text = QStringLiteral("im Set enthalten"), .klein = true, .einzeilig = true}, this),
                              4);
    m_zellen->fuegeZelleHinzu(leereZelle(this));
    m_zellen->fuegeZelleHinzu(menueZelle());
}

void TeilZeile::zeige(const ZeilenSicht &sicht, const Zeile &)
{
    // The texts come straight from the stored position. The editing state is left unnamed because
    // a part is not edited here.
    const Position &p = sicht.position;
    setzeText(m_name, p.name);
    setzeText(m_menge, p.mengeZahlText());
    setzeText(m_einheit, p.unit.value_or(QString()));
    zeigeRahmen(sicht, false);
}

// ---------------------------------------------------------------- headings

UeberschriftText::UeberschriftText(std::function<void()> onKlick, QWidget *parent)
    : Klickflaeche(std::move(onKlick), QAccessible::Button, parent)
{
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UeberschriftText::setzeText(const QString &text, bool klickbar)
{
    m_text = text;
    // Disabled, the heading takes no clicks, so a list that is read only cannot open the field.
    setEnabled(klickbar);
    setCursor(klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(klickbar ? QStringLiteral("Klicken, um die Überschrift zu ändern") : QString());
    // The text is painted and no label carries it, so assistive technology has to be given it
    // here.
    setAccessibleName(text);
    update();
}

void UeberschriftText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont schrift = thema::schrift(12, 600);
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.48);
    p.setFont(schrift);
    p.setPen(farbe::c(farbe::textSekundaer));
    // Shortened anew at each painting, so that a change of width needs no further handling.
    const QString text = QFontMetrics(schrift).elidedText(m_text, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
}

GruppenZeile::GruppenZeile(ListeState &state, Tabelle &tabelle, qint64 id, QWidget *parent)
    : ZeilenRahmen(state, tabelle, id, true, parent)
{
    m_zellen->fuegeZelleHinzu(griffZelle());
    m_platz = breiteZelle(this);
    auto *layout = new QVBoxLayout(m_platz);
    layout->setContentsMargins(8, 7, 8, 7);
    m_text = new UeberschriftText([this] { bearbeite(); }, m_platz);
    m_text->setObjectName(QStringLiteral("ueberschrift-%1").arg(id));
    layout->addWidget(m_text);
    // Spans the eight columns between handle and menu.
    m_zellen->fuegeZelleHinzu(m_platz, 8);
    m_zellen->fuegeZelleHinzu(menueZelle());
}

void GruppenZeile::zeige(const ZeilenSicht &sicht, const Zeile &zeile)
{
    m_bearbeitbar = sicht.bearbeitbar;
    // Capitals are for display only. The field edits the name as stored, since "ß" turned into
    // "SS" could not be turned back.
    m_text->setzeText(zeile.name.toUpper(), m_bearbeitbar);
    if (m_feld) {
        m_feld->setzeText(zeile.name);
        // Editing may end while the field is open; the field then closes even if it has the focus.
        if (!m_bearbeitbar)
            zurueckZumText();
    }
    zeigeRahmen(sicht, zeile.ungespeichert);
}

void GruppenZeile::bearbeite()
{
    const Zeile *zeile = m_state.zeile(*m_id);
    // A second click while the field is open must not make another one over it.
    if (!m_bearbeitbar || m_feld || !zeile)
        return;
    ListeState *state = &m_state;
    // The id is copied here, unlike in PositionsZeile::feld, because this field lasts for one edit
    // and not as long as the row.
    const qint64 id = *m_id;
    auto halter = std::make_shared<QPointer<TabellenFeld>>();
    // The queued call below may run after the row is gone.
    const QPointer<GruppenZeile> selbst(this);
    m_feld = new TabellenFeld({.text = zeile->name,
                               .art = TabellenFeldArt::bezeichnung,
                               .onChanged = [state, id, halter] {
                                   Zeile *z = state->zeile(id);
                                   if (!z || !*halter)
                                       return;
                                   z->name = (*halter)->text();
                                   state->getippt(id);
                               },
                               .onVerlassen = [state, id, selbst] {
                                   // The state hears of the leaving first, while the field still
                                   // exists; the heading's text returns a turn later.
                                   state->verlassen(id);
                                   // Not removed inside its own focus change.
                                   QMetaObject::invokeMethod(selbst, [selbst] {
                                       if (selbst)
                                           selbst->zurueckZumText();
                                   }, Qt::QueuedConnection);
                               },
                               .fett = true,
                               .autofocus = true});
    *halter = m_feld;
    m_feld->setObjectName(QStringLiteral("ueberschrift-feld-%1").arg(id));
    m_feld->setAccessibleName(QStringLiteral("Überschrift"));
    // Text and field take turns in the same layout, so the row never shows both.
    m_text->hide();
    m_platz->layout()->addWidget(m_feld);
    m_feld->show();
    m_feld->setFocus(Qt::MouseFocusReason);
}

void GruppenZeile::zurueckZumText()
{
    // Can be asked twice for one field, by a queued call after zeige() has already closed it. The
    // second call finds nothing to do.
    if (!m_feld)
        return;
    if (m_feld->hasFocus() && m_bearbeitbar)
        return; // the focus came back meanwhile
    m_feld->hide();
    m_feld->deleteLater();
    // Cleared at once although the widget lives on until the event loop deletes it, so that the
    // next click can open a new field.
    m_feld = nullptr;
    m_text->show();
}

} // namespace quorvel::positionen_inhalt
