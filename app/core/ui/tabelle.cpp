#include "tabelle.h"

#include "farben.h"
#include "thema.h"
#include "verweis.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPainter>
#include <QWidgetItem>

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

QList<ZellenPlatz> zellenPlaetze(const QList<Spalte> &spalten, int breite, int innenH)
{
    double fest = 0;
    for (const Spalte &s : spalten) {
        Q_ASSERT_X(s.breite || s.flex, "zellenPlaetze", "Spalte ohne Breite und ohne Anteil");
        if (s.breite)
            fest += *s.breite + 2 * innenH;
    }
    // The share columns divide what is left by their shares; one whose share would be narrower
    // than its least width keeps that, and the others divide the rest (they give way first).
    QList<double> breiten(spalten.size(), 0);
    QList<bool> offen(spalten.size(), false);
    for (int i = 0; i < spalten.size(); ++i) {
        if (spalten[i].breite)
            breiten[i] = *spalten[i].breite + 2 * innenH;
        else
            offen[i] = true;
    }
    double rest = std::max(0.0, breite - fest);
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
            const double mindest = spalten[i].mindest ? *spalten[i].mindest + 2 * innenH : 0;
            if (breiten[i] < mindest) {
                breiten[i] = mindest;
                offen[i] = false;
                rest = std::max(0.0, rest - mindest);
                nochmal = true;
            }
        }
    }
    QList<ZellenPlatz> plaetze;
    plaetze.reserve(spalten.size());
    double x = 0;
    for (int i = 0; i < spalten.size(); ++i) {
        const int links = int(std::lround(x));
        x += breiten[i];
        plaetze.append({links, int(std::lround(x)) - links});
    }
    return plaetze;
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
        if (a.titel != b.titel || a.breite != b.breite || a.flex != b.flex || a.mindest != b.mindest)
            return false;
    }
    return true;
}

void SpaltenMass::setzeBedarf(int spalte, int bedarf)
{
    Spalte &s = m_wirksam[spalte];
    // A share column never gets less than its content needs, also where its share of the width
    // would be smaller (a narrow share beside wide ones); the table's minimum width still counts
    // it as 120 unless it needs more.
    if (s.breite)
        s.breite = std::max(*s.breite, double(bedarf));
    else if (bedarf > s.mindest.value_or(0))
        s.mindest = bedarf;
}

bool SpaltenMass::messe(const QList<QWidget *> &zeilen, const QFont &kopfSchrift)
{
    const QList<Spalte> vorher = m_wirksam;
    const QFontMetrics titel(kopfSchrift);
    for (int i = 0; i < m_deklariert.size(); ++i) {
        // A title may use the cell's inner spacing on one side.
        if (!m_deklariert[i].titel.isEmpty())
            setzeBedarf(i, titel.horizontalAdvance(m_deklariert[i].titel.toUpper()) + 1 - m_kopfInnenH);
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
        if (m_wirksam[i].breite != vorher[i].breite || m_wirksam[i].mindest != vorher[i].mindest)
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
    auto *item = new QWidgetItem(w);
    // A cell that can grow fills its column (a right-aligned number then stands at the column's
    // right edge, a text wraps only at the column's width); so does one whose height follows its
    // width (wrapping text in a box of its own), as the row's height is measured at the column's
    // width. The others keep their own width and stand at the side their column aligns to.
    spanne = std::max(1, std::min<int>(spanne, int(m_spalten.size()) - m_naechsteSpalte));
    m_zellen.append({item, m_naechsteSpalte, spanne});
    richteAus(m_zellen.last());
    m_naechsteSpalte += spanne;
    invalidate();
}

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
    z.item->setAlignment(seite | Qt::AlignVCenter);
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
    const int abstand = int(std::lround(m_spalten[letzte].abstand));
    const int breite = std::max(0, rechts - links - m_innen.left() - m_innen.right() - abstand);
    return QRect(links + m_innen.left(), y, breite, hoehe);
}

int ZellenLayout::hoehe(int breite, QList<tabelle::ZellenPlatz> *plaetzeAus) const
{
    const QMargins rand = contentsMargins();
    const QList<tabelle::ZellenPlatz> plaetze = tabelle::zellenPlaetze(
        tabelle::wirksameSpalten(parentWidget(), m_spalten), breite - rand.left() - rand.right(), m_innen.left());
    int hoechste = 0;
    for (const Zelle &z : m_zellen) {
        if (z.item->isEmpty())
            continue;
        richteAus(z);
        const int w = inhalt(plaetze, z, 0, 0).width();
        const int h = z.item->hasHeightForWidth() ? z.item->heightForWidth(w) : z.item->sizeHint().height();
        hoechste = std::max({hoechste, h, z.item->minimumSize().height()});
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
    for (const Zelle &z : std::as_const(m_zellen)) {
        richteAus(z);
        const QRect platz = inhalt(plaetze, z, y, h);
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
}

QSize TabellenKopf::sizeHint() const
{
    const int innenV = m_kompakt ? 7 : 9;
    const int zeile = int(std::lround((m_kompakt ? 11 : 11.5) * 1.5)); // line height 1.5
    return {int(std::ceil(tabelle::mindestTabellenBreite(tabelle::wirksameSpalten(this, m_spalten)))), 2 * innenV + zeile + 1};
}

QSize TabellenKopf::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void TabellenKopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::kopf));
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
    const int innenH = m_kompakt ? 5 : 12;
    const int innenV = m_kompakt ? 7 : 9;
    const QList<tabelle::ZellenPlatz> plaetze = tabelle::zellenPlaetze(tabelle::wirksameSpalten(this, m_spalten), width(), innenH);
    p.setFont(m_schrift);
    p.setPen(farbe::c(farbe::textSekundaer));
    for (int i = 0; i < m_spalten.size(); ++i) {
        const Spalte &s = m_spalten[i];
        if (s.titel.isEmpty())
            continue;
        const int abstand = int(std::lround(s.abstand));
        QRect zelle(plaetze[i].x + innenH, innenV, plaetze[i].breite - 2 * innenH - abstand, height() - 1 - 2 * innenV);
        // A title wider than a narrow column may use the cell's inner spacing on its open side; one
        // wider still keeps its beginning, also in a right-aligned column.
        const QString titel = s.titel.toUpper();
        const int breite = QFontMetrics(m_schrift).horizontalAdvance(titel);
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
