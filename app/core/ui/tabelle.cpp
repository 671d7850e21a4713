#include "tabelle.h"

#include "farben.h"
#include "thema.h"
#include "verweis.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPainter>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace tabelle {

double mindestTabellenBreite(const QList<Spalte> &spalten, int innenH)
{
    double summe = 0;
    for (const Spalte &s : spalten)
        summe += s.breite.value_or(std::max(120.0, s.mindest.value_or(0))) + 2 * innenH + s.abstand;
    return summe;
}

namespace {

// The least width of a share column's cell, spacing and `abstand` included.
double kleinsteAnteilZelle(const Spalte &s, int innenH)
{
    return std::max(kleinsterAnteil, s.mindest.value_or(0)) + 2 * innenH + s.abstand;
}

// The least width of a fixed column's cell: its content, where the table measured it (its
// `abstand` lies inside its width).
double kleinsteFesteZelle(const Spalte &s, int innenH)
{
    return std::min(*s.breite, s.inhalt.value_or(*s.breite)) + 2 * innenH;
}

double kleinsteZelle(const Spalte &s, int innenH)
{
    return s.breite ? kleinsteFesteZelle(s, innenH) : kleinsteAnteilZelle(s, innenH);
}

double kleinsteNebeneinander(const QList<Spalte> &spalten, int innenH)
{
    double summe = 0;
    for (const Spalte &s : spalten)
        summe += kleinsteZelle(s, innenH);
    return summe;
}

bool mitDarunter(const QList<Spalte> &spalten)
{
    return std::any_of(spalten.begin(), spalten.end(), [](const Spalte &s) { return s.darunter; });
}

// What the content of a column needs at least, without its spacing and `abstand`.
double inhaltsBedarf(const Spalte &s)
{
    if (s.breite)
        return s.inhalt.value_or(*s.breite) - s.abstand;
    return std::max(kleinsterAnteil, s.mindest.value_or(0));
}

// The columns with those that stand under the column before them joined to it: one column per
// group, wide enough for the content of each of its members.
// `gruppe` gets, per column, the index of its group.
QList<Spalte> gefalteteSpalten(const QList<Spalte> &spalten, QList<int> &gruppe)
{
    QList<Spalte> gefaltet;
    gruppe.clear();
    for (const Spalte &s : spalten) {
        if (!s.darunter || gefaltet.isEmpty()) {
            gefaltet.append(s);
            gruppe.append(int(gefaltet.size()) - 1);
            continue;
        }
        gruppe.append(int(gefaltet.size()) - 1);
        Spalte &g = gefaltet.last();
        const double bedarf = inhaltsBedarf(s);
        if (g.breite) {
            const double eigenerInhalt = g.inhalt.value_or(*g.breite);
            const double gegeben = s.breite ? *s.breite - s.abstand : bedarf;
            g.inhalt = std::max(eigenerInhalt, bedarf + g.abstand);
            g.breite = std::max({*g.breite, gegeben + g.abstand, *g.inhalt});
        } else {
            if (bedarf > g.mindest.value_or(0))
                g.mindest = bedarf;
            if (!s.breite)
                g.flex = std::max(1, g.flex.value_or(1)) + std::max(1, s.flex.value_or(1));
        }
    }
    return gefaltet;
}

// The places of columns side by side (see zellenPlaetze).
QList<ZellenPlatz> plaetzeNebeneinander(const QList<Spalte> &spalten, int breite, int innenH)
{
    QList<double> breiten(spalten.size(), 0);
    QList<bool> offen(spalten.size(), false);
    double fest = 0;
    double anteileKleinst = 0;
    for (int i = 0; i < spalten.size(); ++i) {
        const Spalte &s = spalten[i];
        Q_ASSERT_X(s.breite || s.flex, "zellenPlaetze", "Spalte ohne Breite und ohne Anteil");
        if (s.breite) {
            breiten[i] = *s.breite + 2 * innenH;
            fest += breiten[i];
        } else {
            offen[i] = true;
            anteileKleinst += kleinsteAnteilZelle(s, innenH);
        }
    }
    double rest = breite - fest;
    if (rest < anteileKleinst) {
        // Narrower than the columns ask: the share columns keep their least width, and the
        // fixed ones give up what they have beyond their content, each in proportion to it.
        double ueberschuss = 0;
        for (int i = 0; i < spalten.size(); ++i) {
            if (spalten[i].breite)
                ueberschuss += breiten[i] - kleinsteFesteZelle(spalten[i], innenH);
        }
        const double teil = ueberschuss > 0 ? std::min(1.0, (anteileKleinst - rest) / ueberschuss) : 0;
        for (int i = 0; i < spalten.size(); ++i) {
            if (spalten[i].breite)
                breiten[i] -= (breiten[i] - kleinsteFesteZelle(spalten[i], innenH)) * teil;
            else
                breiten[i] = kleinsteAnteilZelle(spalten[i], innenH);
        }
    } else {
        // The share columns divide what is left by their shares; one whose share would be
        // narrower than its least width keeps that, and the others divide the rest.
        for (bool nochmal = true; nochmal;) {
            nochmal = false;
            int anteile = 0;
            for (int i = 0; i < spalten.size(); ++i) {
                if (offen[i])
                    anteile += std::max(1, spalten[i].flex.value_or(1));
            }
            if (anteile == 0)
                break;
            for (int i = 0; i < spalten.size(); ++i) {
                if (!offen[i])
                    continue;
                breiten[i] = rest * std::max(1, spalten[i].flex.value_or(1)) / anteile;
                const double kleinst = kleinsteAnteilZelle(spalten[i], innenH);
                if (breiten[i] < kleinst) {
                    breiten[i] = kleinst;
                    offen[i] = false;
                    rest = std::max(0.0, rest - kleinst);
                    nochmal = true;
                }
            }
        }
    }
    QList<ZellenPlatz> plaetze;
    plaetze.reserve(spalten.size());
    double x = 0;
    for (int i = 0; i < spalten.size(); ++i) {
        const int links = int(std::lround(x));
        x += breiten[i];
        plaetze.append({links, int(std::lround(x)) - links, int(std::lround(spalten[i].abstand))});
    }
    return plaetze;
}

} // namespace

double kleinsteTabellenBreite(const QList<Spalte> &spalten, int innenH)
{
    if (!mitDarunter(spalten))
        return kleinsteNebeneinander(spalten, innenH);
    QList<int> gruppe;
    return kleinsteNebeneinander(gefalteteSpalten(spalten, gruppe), innenH);
}

bool gefaltet(const QList<Spalte> &spalten, int breite, int innenH)
{
    return mitDarunter(spalten) && breite < kleinsteNebeneinander(spalten, innenH) - 0.5;
}

QList<ZellenPlatz> zellenPlaetze(const QList<Spalte> &spalten, int breite, int innenH)
{
    if (!gefaltet(spalten, breite, innenH))
        return plaetzeNebeneinander(spalten, breite, innenH);
    // Too narrow for the columns side by side: a column marked so stands under the one before.
    QList<int> gruppe;
    const QList<ZellenPlatz> gruppen = plaetzeNebeneinander(gefalteteSpalten(spalten, gruppe), breite, innenH);
    QList<ZellenPlatz> plaetze;
    plaetze.reserve(spalten.size());
    for (int i = 0; i < spalten.size(); ++i) {
        ZellenPlatz p = gruppen[gruppe[i]];
        if (i > 0 && gruppe[i] == gruppe[i - 1])
            p.unter = i - 1;
        plaetze.append(p);
    }
    return plaetze;
}

int stapelTiefe(const QList<Spalte> &spalten, int breite, int innenH)
{
    if (!gefaltet(spalten, breite, innenH))
        return 1;
    int tiefe = 1;
    int hier = 1;
    for (int i = 1; i < spalten.size(); ++i) {
        hier = spalten[i].darunter ? hier + 1 : 1;
        tiefe = std::max(tiefe, hier);
    }
    return tiefe;
}

QAbstractScrollArea *vertikalerRollbereich(const QWidget *w)
{
    for (QWidget *v = w ? w->parentWidget() : nullptr; v; v = v->parentWidget()) {
        auto *roll = qobject_cast<QAbstractScrollArea *>(v);
        if (roll && roll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && roll->viewport()->isAncestorOf(w))
            return roll;
    }
    return nullptr;
}

int inhaltsBreite(const QWidget *zelle)
{
    if (!zelle || zelle->isHidden())
        return 0;
    // A button shows its whole label; a label that does not wrap its whole text.
    if (qobject_cast<const QAbstractButton *>(zelle))
        return zelle->sizeHint().width();
    if (auto *label = qobject_cast<const QLabel *>(zelle); label && !label->wordWrap())
        return label->sizeHint().width();
    // A link is one line that has no ellipsis to offer.
    if (qobject_cast<const Verweis *>(zelle))
        return zelle->sizeHint().width();
    // The actions of a row side by side: each button with its whole label.
    if (zelle->layout() && !zelle->findChildren<QAbstractButton *>().isEmpty())
        return std::max(zelle->minimumSizeHint().width(), zelle->sizeHint().width());
    return zelle->minimumSizeHint().width();
}

const QList<Spalte> &wirksameSpalten(const QWidget *w, const QList<Spalte> &spalten)
{
    for (const QWidget *v = w; v; v = v->parentWidget()) {
        if (auto *traeger = dynamic_cast<const SpaltenTraeger *>(v)) {
            if (traeger->spaltenMass().gehoertZu(spalten))
                return traeger->spaltenMass().wirksam();
        }
        if (v->isWindow())
            break;
    }
    return spalten;
}

} // namespace tabelle

SpaltenMass::SpaltenMass(QList<Spalte> spalten, int kopfInnenH)
    : m_deklariert(std::move(spalten)), m_wirksam(m_deklariert), m_kopfInnenH(kopfInnenH)
{
}

bool SpaltenMass::gehoertZu(const QList<Spalte> &spalten) const
{
    if (&spalten == &m_deklariert || &spalten == &m_wirksam)
        return true;
    if (spalten.size() != m_deklariert.size())
        return false;
    for (int i = 0; i < spalten.size(); ++i) {
        const Spalte &a = spalten[i];
        const Spalte &b = m_deklariert[i];
        if (a.titel != b.titel || a.breite != b.breite || a.flex != b.flex || a.mindest != b.mindest
            || a.darunter != b.darunter)
            return false;
    }
    return true;
}

void SpaltenMass::setzeBedarf(int spalte, int bedarf)
{
    Spalte &s = m_wirksam[spalte];
    // A share column never gets less than its content needs, also where its share of the width
    // would be smaller (a narrow share beside wide ones); the table's minimum width still counts
    // it as 120 unless it needs more. A fixed column grows to its content where its given width
    // is too small, and remembers what its content needs to give way no further than that.
    if (s.breite) {
        const double inhalt = bedarf + s.abstand;
        s.inhalt = std::max(s.inhalt.value_or(0), inhalt);
        s.breite = std::max(*s.breite, inhalt);
    } else if (bedarf > s.mindest.value_or(0)) {
        s.mindest = bedarf;
    }
}

bool SpaltenMass::messe(const QList<QWidget *> &zeilen, const QFont &kopfSchrift)
{
    const QList<Spalte> vorher = m_wirksam;
    if (m_titelSchrift != kopfSchrift) {
        m_titelSchrift = kopfSchrift;
        m_titelBedarf.clear();
        const QFontMetrics titel(kopfSchrift);
        for (const Spalte &s : std::as_const(m_deklariert)) {
            // A title may use the cell's inner spacing on one side.
            m_titelBedarf.append(s.titel.isEmpty() ? std::nullopt
                                                   : std::optional(titel.horizontalAdvance(s.titel.toUpper()) + 1 - m_kopfInnenH));
        }
    }
    for (int i = 0; i < m_titelBedarf.size(); ++i) {
        if (m_titelBedarf[i])
            setzeBedarf(i, *m_titelBedarf[i]);
    }
    for (QWidget *zeile : zeilen) {
        if (!zeile)
            continue;
        for (QLayout *l : zeile->findChildren<QLayout *>()) {
            auto *zellen = dynamic_cast<ZellenLayout *>(l);
            if (!zellen || !gehoertZu(zellen->spalten()))
                continue;
            const QList<int> bedarf = zellen->inhaltsBreiten();
            for (int i = 0; i < bedarf.size() && i < m_wirksam.size(); ++i)
                setzeBedarf(i, bedarf[i]);
        }
    }
    for (int i = 0; i < m_wirksam.size(); ++i) {
        if (m_wirksam[i].breite != vorher[i].breite || m_wirksam[i].mindest != vorher[i].mindest
            || m_wirksam[i].inhalt != vorher[i].inhalt)
            return true;
    }
    return false;
}

double SpaltenMass::zuwachs() const
{
    double mehr = 0;
    for (int i = 0; i < m_deklariert.size(); ++i) {
        const Spalte &d = m_deklariert[i];
        const Spalte &w = m_wirksam[i];
        const double vorher = d.breite ? *d.breite : std::max(120.0, d.mindest.value_or(0));
        const double jetzt = w.breite ? *w.breite : std::max(120.0, w.mindest.value_or(0));
        mehr += std::max(0.0, jetzt - vorher);
    }
    return mehr;
}

double SpaltenMass::kleinsteBreite() const
{
    return tabelle::kleinsteTabellenBreite(m_wirksam, m_kopfInnenH);
}

namespace {

// Whether a cell's widget grows with its column or wraps its text: asked of the widget, as its
// layout item answers nothing while the widget is not shown yet (a row built before it is on
// screen), and the row would then measure its height at another width than it lays it out.
bool fuelltSpalte(const QWidget *w)
{
    if (w->hasHeightForWidth())
        return true;
    const QSizePolicy politik = w->sizePolicy();
    if (politik.expandingDirections() & Qt::Horizontal)
        return true;
    return w->layout() && (politik.horizontalPolicy() & QSizePolicy::GrowFlag)
        && (w->layout()->expandingDirections() & Qt::Horizontal);
}

// A cell whose widget grows in height takes the row's whole height, as in a box layout (its
// content then stands where the widget puts it, at the top of a high row, say); the others are
// centred in the row.
bool fuelltHoehe(const QLayoutItem *item)
{
    const QWidget *w = item->widget();
    return w && (w->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
}

} // namespace

ZellenLayout::ZellenLayout(QList<Spalte> spalten, QMargins innen, QWidget *parent)
    : QLayout(parent), m_spalten(std::move(spalten)), m_innen(innen)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ZellenLayout::~ZellenLayout()
{
    for (const Zelle &z : std::as_const(m_zellen))
        delete z.item;
}

void ZellenLayout::fuegeZelleHinzu(QWidget *w, int spanne)
{
    // A cell added to a row on screen is shown now, not later as QLayout would: while hidden it
    // counts as empty, and would neither fill its column nor give the row its height.
    QWidget *zeile = parentWidget();
    const bool verborgen = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (zeile && w->parentWidget() != zeile)
        w->setParent(zeile);
    if (zeile && zeile->isVisible() && !verborgen)
        w->show();
    addChildWidget(w);
    // The item keeps the widget's sizes until the widget says they changed, as the items of Qt's
    // own layouts do: a row asks its cells for them many times in one pass. How the cell stands
    // in its column is decided when the row is measured or laid out (richteAus), not here: a row
    // built only for another row to take over its data is never laid out.
    auto *item = new QWidgetItemV2(w);
    spanne = std::max(1, std::min<int>(spanne, int(m_spalten.size()) - m_naechsteSpalte));
    m_zellen.append({item, m_naechsteSpalte, spanne});
    m_naechsteSpalte += spanne;
    invalidate();
}

// A cell that can grow fills its column (a right-aligned number then stands at the column's
// right edge, a text wraps only at the column's width); so does one whose height follows its
// width (wrapping text in a box of its own), as the row's height is measured at the column's
// width. The others keep their own width and stand at the side their column aligns to.
void ZellenLayout::richteAus(const Zelle &z) const
{
    if (z.linksFest)
        return;
    // Asked anew at each layout: a label's text, set after the cell was added, decides whether
    // it wraps.
    const bool fuellt = z.item->widget() ? fuelltSpalte(z.item->widget()) : bool(z.item->expandingDirections() & Qt::Horizontal);
    const int letzte = std::min<int>(z.spalte + z.spanne, int(m_spalten.size())) - 1;
    const bool rechts = letzte >= 0 && m_spalten[letzte].rechts;
    const Qt::Alignment seite = fuellt ? Qt::Alignment() : rechts ? Qt::AlignRight : Qt::AlignLeft;
    z.item->setAlignment(seite | (fuelltHoehe(z.item) ? Qt::Alignment() : Qt::AlignVCenter));
}

void ZellenLayout::leere()
{
    while (QLayoutItem *item = takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_naechsteSpalte = 0;
}

QList<int> ZellenLayout::inhaltsBreiten() const
{
    QList<int> breiten(m_spalten.size(), 0);
    for (const Zelle &z : m_zellen) {
        if (z.spanne == 1 && z.spalte < breiten.size() && z.item->widget())
            breiten[z.spalte] = std::max(breiten[z.spalte], tabelle::inhaltsBreite(z.item->widget()));
    }
    return breiten;
}

void ZellenLayout::addItem(QLayoutItem *item)
{
    // Items added by QLayout's generic calls take the next column.
    item->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_zellen.append({item, m_naechsteSpalte, 1, true});
    ++m_naechsteSpalte;
}

int ZellenLayout::count() const
{
    return int(m_zellen.size());
}

QLayoutItem *ZellenLayout::itemAt(int i) const
{
    return i >= 0 && i < m_zellen.size() ? m_zellen[i].item : nullptr;
}

QLayoutItem *ZellenLayout::takeAt(int i)
{
    if (i < 0 || i >= m_zellen.size())
        return nullptr;
    QLayoutItem *item = m_zellen.takeAt(i).item;
    invalidate();
    return item;
}

QRect ZellenLayout::inhalt(const QList<tabelle::ZellenPlatz> &plaetze, const Zelle &z, int y, int hoehe) const
{
    if (z.spalte >= plaetze.size())
        return {};
    const int letzte = std::min<int>(z.spalte + z.spanne, int(plaetze.size())) - 1;
    const int links = plaetze[z.spalte].x;
    const int rechts = plaetze[letzte].x + plaetze[letzte].breite;
    const int breite = std::max(0, rechts - links - m_innen.left() - m_innen.right() - plaetze[letzte].abstand);
    return QRect(links + m_innen.left(), y, breite, hoehe);
}

namespace {

// The column whose place a cell shares, standing under it (or its own).
int obersteSpalte(const QList<tabelle::ZellenPlatz> &plaetze, int spalte)
{
    while (spalte >= 0 && spalte < plaetze.size() && plaetze[spalte].unter >= 0)
        spalte = plaetze[spalte].unter;
    return spalte;
}

} // namespace

int ZellenLayout::zellenHoehe(const Zelle &z, int breite) const
{
    const int h = z.item->hasHeightForWidth() ? z.item->heightForWidth(breite) : z.item->sizeHint().height();
    return std::max(h, z.item->minimumSize().height());
}

int ZellenLayout::hoehe(int breite, QList<tabelle::ZellenPlatz> *plaetzeAus) const
{
    const QMargins rand = contentsMargins();
    const QList<tabelle::ZellenPlatz> plaetze = tabelle::zellenPlaetze(
        tabelle::wirksameSpalten(parentWidget(), m_spalten), breite - rand.left() - rand.right(), m_innen.left());
    // Cells that share a place stand one under the other.
    QList<int> stapel(plaetze.size(), 0);
    int hoechste = 0;
    for (const Zelle &z : m_zellen) {
        if (z.item->isEmpty() || z.spalte >= plaetze.size())
            continue;
        richteAus(z);
        const int oben = obersteSpalte(plaetze, z.spalte);
        stapel[oben] += zellenHoehe(z, inhalt(plaetze, z, 0, 0).width());
        hoechste = std::max(hoechste, stapel[oben]);
    }
    if (plaetzeAus)
        *plaetzeAus = plaetze;
    return hoechste + m_innen.top() + m_innen.bottom() + rand.top() + rand.bottom();
}

int ZellenLayout::heightForWidth(int breite) const
{
    return hoehe(breite);
}

QSize ZellenLayout::sizeHint() const
{
    const int breite = int(std::ceil(tabelle::mindestTabellenBreite(tabelle::wirksameSpalten(parentWidget(), m_spalten))));
    return {breite, hoehe(breite)};
}

QSize ZellenLayout::minimumSize() const
{
    return {0, 0};
}

void ZellenLayout::setGeometry(const QRect &r)
{
    QLayout::setGeometry(r);
    const QRect innen = r.marginsRemoved(contentsMargins());
    const QList<tabelle::ZellenPlatz> plaetze =
        tabelle::zellenPlaetze(tabelle::wirksameSpalten(parentWidget(), m_spalten), innen.width(), m_innen.left());
    const int y = innen.y() + m_innen.top();
    const int h = std::max(0, innen.height() - m_innen.top() - m_innen.bottom());
    // Cells that share a place stand one under the other, together centred in the row; a cell
    // alone in its place has the row's height and centres itself.
    QList<int> stapel(plaetze.size(), 0);
    QList<int> anzahl(plaetze.size(), 0);
    QList<bool> amKopf(plaetze.size(), false);
    for (const Zelle &z : std::as_const(m_zellen)) {
        if (z.item->isEmpty() || z.spalte >= plaetze.size())
            continue;
        richteAus(z);
        const int oben = obersteSpalte(plaetze, z.spalte);
        stapel[oben] += zellenHoehe(z, inhalt(plaetze, z, 0, 0).width());
        ++anzahl[oben];
        amKopf[oben] = amKopf[oben] || fuelltHoehe(z.item);
    }
    QList<int> naechstesY(plaetze.size(), 0);
    for (int i = 0; i < plaetze.size(); ++i)
        naechstesY[i] = y + (amKopf[i] ? 0 : std::max(0, (h - stapel[i]) / 2));
    for (const Zelle &z : std::as_const(m_zellen)) {
        richteAus(z);
        const int oben = obersteSpalte(plaetze, z.spalte);
        QRect platz = inhalt(plaetze, z, y, h);
        if (oben >= 0 && oben < plaetze.size() && anzahl[oben] > 1 && !z.item->isEmpty()) {
            const int zh = zellenHoehe(z, platz.width());
            platz = QRect(platz.x(), naechstesY[oben], platz.width(), zh);
            naechstesY[oben] += zh;
        }
        z.item->setGeometry(platz.translated(innen.x(), 0));
    }
}

TabellenKopf::TabellenKopf(QList<Spalte> spalten, bool kompakt, QWidget *parent)
    : QWidget(parent), m_spalten(std::move(spalten)), m_kompakt(kompakt)
{
    m_schrift = thema::schrift(kompakt ? 11 : 11.5, 600);
    m_schrift.setLetterSpacing(QFont::AbsoluteSpacing, kompakt ? 0.55 : 0.575);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QStringList titel;
    for (const Spalte &s : std::as_const(m_spalten)) {
        if (!s.titel.isEmpty())
            titel.append(s.titel);
    }
    setAccessibleName(titel.join(QStringLiteral(", ")));
    const QFontMetrics mass(m_schrift);
    for (const Spalte &s : std::as_const(m_spalten)) {
        const QString gross = s.titel.toUpper();
        m_titel.append({gross, mass.horizontalAdvance(gross)});
    }
}

int TabellenKopf::zeilenHoehe() const
{
    return int(std::lround((m_kompakt ? 11 : 11.5) * 1.5)); // line height 1.5
}

QSize TabellenKopf::sizeHint() const
{
    return {int(std::ceil(tabelle::mindestTabellenBreite(tabelle::wirksameSpalten(this, m_spalten)))), 2 * innenV() + zeilenHoehe() + 1};
}

QSize TabellenKopf::minimumSizeHint() const
{
    return {0, heightForWidth(width())};
}

int TabellenKopf::heightForWidth(int breite) const
{
    const int tiefe = tabelle::stapelTiefe(tabelle::wirksameSpalten(this, m_spalten), breite, m_kompakt ? 5 : 12);
    return 2 * innenV() + tiefe * zeilenHoehe() + 1;
}

void TabellenKopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::kopf));
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
    const int innenH = m_kompakt ? 5 : 12;
    const QList<tabelle::ZellenPlatz> plaetze = tabelle::zellenPlaetze(tabelle::wirksameSpalten(this, m_spalten), width(), innenH);
    // Where columns stand under others, so do their titles, a line each.
    const bool gestapelt = std::any_of(plaetze.begin(), plaetze.end(), [](const tabelle::ZellenPlatz &z) { return z.unter >= 0; });
    const int zeile = gestapelt ? zeilenHoehe() : height() - 1 - 2 * innenV();
    p.setFont(m_schrift);
    p.setPen(farbe::c(farbe::textSekundaer));
    int ebene = 0;
    for (int i = 0; i < m_spalten.size(); ++i) {
        const Spalte &s = m_spalten[i];
        ebene = plaetze[i].unter >= 0 ? ebene + 1 : 0;
        if (s.titel.isEmpty())
            continue;
        QRect zelle(plaetze[i].x + innenH, innenV() + ebene * zeile, plaetze[i].breite - 2 * innenH - plaetze[i].abstand, zeile);
        // A title wider than a narrow column may use the cell's inner spacing on its open side; one
        // wider still keeps its beginning, also in a right-aligned column.
        const auto &[titel, breite] = m_titel[i];
        const int ueber = std::min(innenH, breite - zelle.width());
        if (ueber > 0)
            zelle.adjust(s.rechts ? -ueber : 0, 0, s.rechts ? 0 : ueber, 0);
        const bool rechts = s.rechts && breite <= zelle.width();
        p.save();
        p.setClipRect(zelle);
        const Qt::Alignment waagrecht = s.mitte ? Qt::AlignHCenter : rechts ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(zelle, waagrecht | Qt::AlignVCenter | Qt::TextSingleLine, titel);
        p.restore();
    }
}

} // namespace quorvel
