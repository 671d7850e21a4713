#include "zeilenstapel.h"

#include "lesefolge.h"
#include "nachfuellen.h"

#include "tabelle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {
constexpr int ohneMessungHoehe = 40;
ZeilenStapel::Zaehlung zaehlungBisher;
} // namespace

ZeilenStapel::Zaehlung ZeilenStapel::zaehlung()
{
    return zaehlungBisher;
}

namespace {
// Counts the layout passes asked for while it lives.
class LayoutZaehler final : public QObject
{
public:
    LayoutZaehler() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutZaehler() override { QCoreApplication::instance()->removeEventFilter(this); }
    int anzahl = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            ++anzahl;
        return false;
    }
};

// Runs the layout passes that wait, and those that these ask for in turn: a page laid out anew
// sets one level after another (a child's new height reaches its parent a turn later) and may
// move a stack far away for a moment. Afterwards the page stands as it will be painted.
void setzeLayouts()
{
    LayoutZaehler zaehler;
    for (int runde = 0; runde < 20; ++runde) {
        zaehler.anzahl = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (zaehler.anzahl == 0)
            break;
    }
}
} // namespace

// The stack's own layout holds no items: the stack places its rows itself. It is there so that
// a row whose size changes reaches the stack as it reaches any widget with a layout. When a row
// shows or hides a part, Qt activates the layouts of the row's ancestors at once: the stack
// measures the row anew within that pass, and the layouts above it take its new height in the
// same pass, so no frame shows a row squeezed into its old height.
//
// Rows the stack builds, shows or hides itself tell it nothing it does not know: those leave the
// layout as it is, so that scrolling asks no layout above the stack for a pass.
class ZeilenStapelLayout final : public QLayout
{
public:
    explicit ZeilenStapelLayout(ZeilenStapel *stapel) : QLayout(stapel), m_stapel(stapel)
    {
        setContentsMargins(0, 0, 0, 0);
        setSizeConstraint(QLayout::SetNoConstraint);
    }

    void addItem(QLayoutItem *item) override { delete item; }
    int count() const override { return 0; }
    QLayoutItem *itemAt(int) const override { return nullptr; }
    QLayoutItem *takeAt(int) override { return nullptr; }
    QSize sizeHint() const override { return m_stapel->sizeHint(); }

    // A row's size changed. Qt calls this once more when it activates the layout after such a
    // change; only the first call since the last pass is news.
    void invalidate() override
    {
        if (m_stapel->m_selbst)
            return;
        if (!m_ungueltig) {
            m_ungueltig = true;
            m_stapel->m_fremd = true;
        }
        QLayout::invalidate();
    }

    void setGeometry(const QRect &rechteck) override
    {
        m_ungueltig = false;
        QLayout::setGeometry(rechteck);
        m_stapel->ordne();
    }

private:
    ZeilenStapel *m_stapel;
    bool m_ungueltig = false;
};

ZeilenStapel::ZeilenStapel(QWidget *parent) : QWidget(parent)
{
    new ZeilenStapelLayout(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *vorher, QWidget *) {
        // A row kept only for its focus may go now.
        if (vorher && isAncestorOf(vorher)) {
            m_abraeumenOffen = true;
            planeOrdnen();
        }
    });
}

ZeilenStapel::~ZeilenStapel() = default;

void ZeilenStapel::setzeQuelle(Quelle quelle)
{
    const int n = std::max(0, quelle.anzahl);
    QStringList schluessel;
    schluessel.reserve(n);
    QHash<QString, int> index;
    index.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString s = quelle.schluessel(i);
        if (index.contains(s)) {
            qWarning("Zeilenschlüssel doppelt: %s", qPrintable(s));
            s += QStringLiteral("#") + QString::number(i);
        }
        index.insert(s, i);
        schluessel.append(s);
    }

    // Every array takes the new rows before a row is hidden or shown new data: a row that shows
    // or hides a part lays the stack out at once, and that pass must find them all of one length.
    QList<QPointer<QWidget>> weg;
    if (m_alleBehalten) {
        // From widgets handed over to rows built on demand: the old ones go.
        for (QWidget *w : std::as_const(m_vorgebaut))
            weg.append(w);
        m_vorgebaut.clear();
        m_gebaut.clear();
        m_alleBehalten = false;
    } else {
        // Built rows whose key stays are kept and shown the new data; the others go.
        const QStringList bisher = m_gebaut.keys();
        for (const QString &s : bisher) {
            if (!index.contains(s))
                weg.append(m_gebaut.take(s));
        }
    }
    for (const QPointer<QWidget> &w : std::as_const(weg))
        m_schluesselVon.remove(w.data());
    m_quelle = std::move(quelle);
    m_schluessel = schluessel;
    m_index = index;
    m_hoehe.assign(n, 0);
    m_gemessen.assign(n, 0);
    m_klasse.assign(n, 0);
    if (m_quelle.hoehenKlasse) {
        for (int i = 0; i < n; ++i)
            m_klasse[i] = m_quelle.hoehenKlasse(i);
    }
    m_letzteSchaetzungen.clear();
    setzeSchaetzungen();

    {
        const QScopedValueRollback selbst(m_selbst, true);
        for (const QPointer<QWidget> &w : std::as_const(weg)) {
            // Not deleted at once: the row may be in the middle of handling the event that led here.
            if (w) {
                w->hide();
                w->deleteLater();
            }
        }
    }
    if (m_quelle.zeige) {
        // A kept row whose content changes asks its layout for a pass, at once or later; the
        // next pass looks which did and measures those.
        for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
            if (it.value())
                m_quelle.zeige(it.value(), m_index.value(it.key()));
        }
        m_pruefen = true;
    }
    messeVorDemZeigen();
    setzeSchaetzungen();
    m_datenNeu = true;
    // Kept rows may stand in another order now.
    m_tabfolgeOffen = true;
    m_yGueltig = false;
    ordne();
    // A hidden stack arranges nothing; the layouts above still take its new total.
    if (gesamtHoehe() != m_gemeldeteHoehe)
        updateGeometry();
}

void ZeilenStapel::messeVorDemZeigen()
{
    // A hidden stack builds no rows, yet its layout asks for its height before it is shown. A
    // class with neither a measured row nor an estimate would count with a guess then, and a
    // table in a card would cut off its last rows until the measured height came up through
    // the layouts some passes later: the first row of such a class is built and measured now.
    if (isVisible() || m_quelle.geschaetzteHoehe > 0)
        return;
    QSet<int> gemessen;
    for (auto it = m_messungen.cbegin(); it != m_messungen.cend(); ++it)
        gemessen.insert(it.key());
    for (int i = 0; i < anzahl(); ++i) {
        const int klasse = m_klasse[i];
        if (gemessen.contains(klasse))
            continue;
        gemessen.insert(klasse);
        if (!zeile(i)) {
            baue(i);
            m_tabfolgeOffen = true;
        }
        const int h = messe(zeile(i));
        m_hoehe[i] = h;
        m_gemessen[i] = 1;
        m_gemesseneHoehen.insert(m_schluessel[i], h);
        auto &messung = m_messungen[klasse];
        messung.first += h;
        ++messung.second;
    }
}

void ZeilenStapel::setzeZeilen(const QList<QWidget *> &zeilen)
{
    const QScopedValueRollback selbst(m_selbst, true);
    for (QWidget *w : std::as_const(m_vorgebaut)) {
        if (w && !zeilen.contains(w)) {
            w->hide();
            w->deleteLater();
        }
    }
    for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
        if (it.value() && !m_vorgebaut.contains(it.value().data()) && !zeilen.contains(it.value().data())) {
            it.value()->hide();
            it.value()->deleteLater();
        }
    }
    m_gebaut.clear();
    m_schluesselVon.clear();
    m_alleBehalten = true;
    m_vorgebaut = zeilen;
    m_quelle = Quelle{};
    const int n = int(zeilen.size());
    m_schluessel.clear();
    m_index.clear();
    m_hoehe.assign(n, 0);
    m_gemessen.assign(n, 0);
    m_klasse.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        const QString s = QStringLiteral("w%1").arg(quintptr(zeilen[i]), 0, 16);
        m_schluessel.append(s);
        m_index.insert(s, i);
        QWidget *w = zeilen[i];
        if (w->parentWidget() != this)
            w->setParent(this);
        w->show();
        m_gebaut.insert(s, w);
        m_neuGebaut.append(w);
    }
    m_neuMessen = true;
    m_datenNeu = true;
    m_yGueltig = false;
    // Handed-over rows count for the layouts above through heightForWidth, not through the
    // total that the stack reports.
    updateGeometry();
    ordne();
}

QWidget *ZeilenStapel::zeile(int i) const
{
    if (i < 0 || i >= m_schluessel.size())
        return nullptr;
    return m_gebaut.value(m_schluessel[i]).data();
}

int ZeilenStapel::indexVon(const QWidget *zeile) const
{
    for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
        if (it.value() == zeile)
            return m_index.value(it.key(), -1);
    }
    return -1;
}

QList<QWidget *> ZeilenStapel::gebauteZeilen() const
{
    QList<std::pair<int, QWidget *>> liste;
    for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
        if (it.value())
            liste.append({m_index.value(it.key()), it.value().data()});
    }
    std::sort(liste.begin(), liste.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> zeilen;
    for (const auto &[i, w] : liste)
        zeilen.append(w);
    return zeilen;
}

QRect ZeilenStapel::zeilenRechteck(int i) const
{
    if (i < 0 || i >= anzahl())
        return {};
    const_cast<ZeilenStapel *>(this)->berechneY();
    return QRect(0, m_y[i], width(), m_hoehe[i]);
}

int ZeilenStapel::zeileBei(int y) const
{
    const_cast<ZeilenStapel *>(this)->berechneY();
    if (anzahl() == 0 || y < 0 || y >= m_y.back())
        return -1;
    return int(std::upper_bound(m_y.begin(), m_y.end(), y) - m_y.begin()) - 1;
}

int ZeilenStapel::gesamtHoehe() const
{
    const_cast<ZeilenStapel *>(this)->berechneY();
    return m_y.empty() ? 0 : m_y.back();
}

QSize ZeilenStapel::sizeHint() const
{
    m_gemeldeteHoehe = gesamtHoehe();
    return {0, m_gemeldeteHoehe};
}

QSize ZeilenStapel::minimumSizeHint() const
{
    return {0, 0};
}

int ZeilenStapel::heightForWidth(int breite) const
{
    if (!m_alleBehalten)
        return gesamtHoehe();
    int summe = 0;
    for (QWidget *w : m_vorgebaut) {
        if (!w || w->isHidden())
            continue;
        const int h = w->hasHeightForWidth() ? w->heightForWidth(breite) : w->sizeHint().height();
        summe += std::max(h, w->minimumHeight());
    }
    return summe;
}

int ZeilenStapel::messe(QWidget *w) const
{
    ++zaehlungBisher.messungen;
    if (w->isHidden() && m_alleBehalten)
        return 0;
    // Before the layout gave the stack its width, a row counts with its preferred height.
    const bool mitBreite = w->hasHeightForWidth() && testAttribute(Qt::WA_Resized);
    const int h = mitBreite ? w->heightForWidth(width()) : w->sizeHint().height();
    return std::max(h, w->minimumHeight());
}

int ZeilenStapel::schaetzung(int klasse) const
{
    const auto runde = [](const std::pair<qint64, int> &m) { return int((m.first + m.second / 2) / m.second); };
    const auto it = m_messungen.constFind(klasse);
    if (it != m_messungen.cend() && it->second > 0)
        return runde(*it);
    if (m_quelle.geschaetzteHoehe > 0)
        return m_quelle.geschaetzteHoehe;
    std::pair<qint64, int> alle{0, 0};
    for (const auto &m : m_messungen) {
        alle.first += m.first;
        alle.second += m.second;
    }
    return alle.second > 0 ? runde(alle) : ohneMessungHoehe;
}

void ZeilenStapel::setzeSchaetzungen()
{
    QHash<int, int> schaetzungen;
    for (const int k : m_klasse) {
        if (!schaetzungen.contains(k))
            schaetzungen.insert(k, schaetzung(k));
    }
    if (schaetzungen == m_letzteSchaetzungen)
        return;
    m_letzteSchaetzungen = schaetzungen;
    for (int i = 0; i < anzahl(); ++i) {
        if (m_gemessen[i])
            continue;
        const auto it = m_gemesseneHoehen.constFind(m_schluessel[i]);
        if (it != m_gemesseneHoehen.cend()) {
            m_hoehe[i] = *it;
            m_gemessen[i] = 1;
        } else {
            m_hoehe[i] = schaetzungen.value(m_klasse[i]);
        }
    }
    m_yGueltig = false;
}

void ZeilenStapel::berechneY()
{
    if (m_yGueltig && m_y.size() == m_hoehe.size() + 1)
        return;
    m_y.resize(m_hoehe.size() + 1);
    m_y[0] = 0;
    for (size_t i = 0; i < m_hoehe.size(); ++i)
        m_y[i + 1] = m_y[i] + m_hoehe[i];
    m_yGueltig = true;
}

void ZeilenStapel::baue(int i, QList<Frei> *frei, int erste, int letzte)
{
    ++zaehlungBisher.gebaut;
    QWidget *w = frei && m_quelle.binde ? bindeFrei(i, *frei, erste, letzte) : nullptr;
    if (w) {
        ++zaehlungBisher.umgefuellt;
    } else {
        w = m_quelle.baue(i);
        if (!w)
            w = new QWidget;
        const QScopedValueRollback selbst(m_selbst, true);
        if (QWidget *alt = frei ? nimmFrei(i, w, *frei, erste, letzte) : nullptr) {
            // The old row shows the new one's data; the new one goes without ever having been shown.
            ++zaehlungBisher.umgefuellt;
            vergiss(m_schluesselVon.value(alt));
            nachfuellen::uebernimm(alt, w);
            delete w;
            w = alt;
        } else {
            w->setParent(this);
            // Where it will stand, before it is shown: showing lays the row out, and a row laid
            // out at no width yet would be laid out once more when it is placed.
            if (testAttribute(Qt::WA_Resized) && i < anzahl()) {
                berechneY();
                w->setGeometry(0, m_y[i], width(), m_hoehe[i]);
            }
            w->show();
        }
    }
    const QScopedValueRollback selbst(m_selbst, true);
    const QString &schluessel = m_schluessel[i];
    m_gebaut.insert(schluessel, w);
    m_schluesselVon.insert(w, schluessel);
    m_zuMessen.insert(schluessel);
    m_neuGebaut.append(w);
    // Showing or refilling asked the row's layouts for a pass; those requests, the row's and its
    // parts', are no news. The parts' first, as each tells its parent.
    const QList<QWidget *> teile = w->findChildren<QWidget *>();
    for (auto it = teile.crbegin(); it != teile.crend(); ++it)
        QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    m_angefragt.remove(schluessel);
    w->installEventFilter(this);
}

QWidget *ZeilenStapel::nimmFrei(int i, const QWidget *neu, QList<Frei> &frei, int erste, int letzte)
{
    // A row of the same height class first: it is the likeliest to be made of the same parts.
    for (const bool gleicheKlasse : {true, false}) {
        for (qsizetype k = frei.size() - 1; k >= 0; --k) {
            const Frei &f = frei[k];
            if (!f.zeile || (m_klasse[f.index] == m_klasse[i]) != gleicheKlasse)
                continue;
            // Still far away (heights measured meanwhile may have moved the rows), and unheld.
            if ((f.index >= erste && f.index <= letzte) || behalten(f.zeile) || !nachfuellen::passt(f.zeile, neu))
                continue;
            QWidget *w = f.zeile;
            frei.removeAt(k);
            return w;
        }
    }
    return nullptr;
}

QWidget *ZeilenStapel::bindeFrei(int i, QList<Frei> &frei, int erste, int letzte)
{
    const QScopedValueRollback selbst(m_selbst, true);
    // A row of the same height class first: it is the likeliest to be of the same kind.
    for (const bool gleicheKlasse : {true, false}) {
        for (qsizetype k = frei.size() - 1; k >= 0; --k) {
            const Frei &f = frei[k];
            if (!f.zeile || (m_klasse[f.index] == m_klasse[i]) != gleicheKlasse)
                continue;
            // Still far away (heights measured meanwhile may have moved the rows), and unheld: a
            // row under the pointer may be hovered or pressed.
            if ((f.index >= erste && f.index <= letzte) || behalten(f.zeile) || f.zeile->underMouse())
                continue;
            QWidget *w = f.zeile;
            const QString alt = m_schluesselVon.value(w);
            if (!m_quelle.binde(w, i))
                continue;
            frei.removeAt(k);
            vergiss(alt);
            return w;
        }
    }
    return nullptr;
}

void ZeilenStapel::vergiss(const QString &schluessel)
{
    if (QWidget *w = m_gebaut.take(schluessel))
        m_schluesselVon.remove(w);
    m_zuMessen.remove(schluessel);
    m_angefragt.remove(schluessel);
    m_verborgen.remove(schluessel);
}

void ZeilenStapel::entferne(const QString &schluessel)
{
    QPointer<QWidget> w = m_gebaut.value(schluessel);
    vergiss(schluessel);
    if (!w)
        return;
    // Not deleted at once: the row may be in the middle of handling the event that led here.
    const QScopedValueRollback selbst(m_selbst, true);
    w->hide();
    w->deleteLater();
}

bool ZeilenStapel::behalten(QWidget *w) const
{
    if (m_alleBehalten)
        return true;
    const auto enthaelt = [w](const QWidget *x) { return x && (x == w || w->isAncestorOf(x)); };
    return enthaelt(QApplication::focusWidget()) || enthaelt(QWidget::mouseGrabber())
           || enthaelt(QWidget::keyboardGrabber());
}

void ZeilenStapel::findeRollbereich()
{
    QAbstractScrollArea *gefunden = tabelle::vertikalerRollbereich(this);
    for (const auto &w : std::as_const(m_beobachtet)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_beobachtet.clear();
    if (m_roll && m_roll != gefunden)
        disconnect(m_roll->verticalScrollBar(), nullptr, this, nullptr);
    if (gefunden && m_roll != gefunden) {
        connect(gefunden->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // The user scrolls before the first screen is painted: the margin comes along now.
            // (The stack moving the view itself, to keep what is on screen still, is no scroll.)
            if (!m_imOrdnen)
                m_ersterSchirm = false;
            ordne();
        });
    }
    m_roll = gefunden;
    m_gesetzt = {};
    // Whatever moves this stack within the view or changes the view's size asks for a look.
    QWidget *bis = gefunden ? gefunden->viewport() : window();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_beobachtet.append(w);
        if (w == bis)
            break;
    }
}

QRect ZeilenStapel::sichtbereich() const
{
    QWidget *sicht = m_roll ? m_roll->viewport() : window();
    if (!sicht || (sicht != this && !sicht->isAncestorOf(this)))
        return rect();
    return QRect(mapFrom(sicht, QPoint(0, 0)), sicht->size());
}

void ZeilenStapel::planeOrdnen()
{
    if (m_geplant)
        return;
    m_geplant = true;
    QMetaObject::invokeMethod(this, [this] {
        m_geplant = false;
        setzeLayouts();
        ordne(true);
    }, Qt::QueuedConnection);
}

void ZeilenStapel::vorratFrei()
{
    if (m_vorratGeplant)
        return;
    m_vorratGeplant = true;
    // After the paint that is under way: the rows of the margin are not part of the first screen.
    QMetaObject::invokeMethod(this, [this] {
        m_vorratGeplant = false;
        if (!m_ersterSchirm)
            return;
        m_ersterSchirm = false;
        m_letzteSicht = {}; // the next pass builds the margin though the view stands still
        ordne();
    }, Qt::QueuedConnection);
}

void ZeilenStapel::ordne(bool gesetzt)
{
    if (m_imOrdnen) {
        m_nochmal = true;
        return;
    }
    m_imOrdnen = true;
    for (int runde = 0; runde < 3; ++runde) {
        m_nochmal = false;
        ordneJetzt(gesetzt);
        if (!m_nochmal)
            break;
    }
    m_imOrdnen = false;
    if (!m_neuGebaut.isEmpty()) {
        QList<QWidget *> neue;
        for (const QPointer<QWidget> &w : std::exchange(m_neuGebaut, {})) {
            if (w)
                neue.append(w);
        }
        if (!neue.isEmpty())
            Q_EMIT zeilenGebaut(neue);
    }
}

void ZeilenStapel::findeGeaenderte()
{
    // A row whose content changed asked its own layout for a pass; one whose part showed at once
    // still has that request waiting. Hand those over now, so that the rows that asked are known.
    m_pruefen = false;
    const QList<QPointer<QWidget>> gebaut = m_gebaut.values();
    for (const QPointer<QWidget> &w : gebaut) {
        if (w)
            QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    }
    if (!m_fremd) {
        m_angefragt.clear();
        return;
    }
    m_fremd = false;
    if (!m_alleBehalten) {
        // Rows without a layout of their own and rows shown or hidden say nothing beforehand.
        for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
            QWidget *w = it.value();
            if (w && (!w->layout() || w->isHidden() != m_verborgen.contains(it.key())))
                m_angefragt.insert(it.key());
        }
    }
    // Nothing to tell which row changed: measure them all.
    if (m_alleBehalten || m_angefragt.isEmpty())
        m_neuMessen = true;
    else
        m_zuMessen.unite(m_angefragt);
    m_angefragt.clear();
}

void ZeilenStapel::messeZeile(const QString &schluessel, QWidget *w, bool &geaendert)
{
    const int i = m_index.value(schluessel, -1);
    if (!w || i < 0)
        return;
    const int h = messe(w);
    if (w->isHidden())
        m_verborgen.insert(schluessel);
    else
        m_verborgen.remove(schluessel);
    if (!m_gemessen[i]) {
        m_gemessen[i] = 1;
        auto &messung = m_messungen[m_klasse[i]];
        messung.first += h;
        ++messung.second;
    }
    m_gemesseneHoehen.insert(schluessel, h);
    if (m_hoehe[i] != h) {
        m_hoehe[i] = h;
        geaendert = true;
    }
}

void ZeilenStapel::ordneJetzt(bool gesetzt)
{
    if (!isVisible())
        return;
    const int n = anzahl();
    const QRect sicht = sichtbereich();
    // Where the stack lies within what the view scrolls: unchanged while only the view scrolls.
    const int versatz = (m_roll ? m_roll->verticalScrollBar()->value() : 0) - sicht.top();
    const Gesetzt jetzt{true, sicht.size(), versatz, width()};
    if (gesetzt)
        m_gesetzt = jetzt;
    // As settled but for the scroll position: the rows beyond the margin may go.
    const bool abraeumen = !m_alleBehalten && jetzt == m_gesetzt;
    const bool etwasNeu = m_fremd || m_pruefen || m_neuMessen || m_datenNeu || !m_zuMessen.isEmpty();
    if (!etwasNeu && sicht == m_letzteSicht && width() == m_messBreite && !(abraeumen && m_abraeumenOffen))
        return;
    ++zaehlungBisher.ordnungen;
    m_letzteSicht = sicht;
    m_datenNeu = false;
    bool geaendert = false;

    // A new width changes heights: measure anew.
    if (width() != m_messBreite) {
        m_messBreite = width();
        m_gemesseneHoehen.clear();
        m_messungen.clear();
        std::fill(m_gemessen.begin(), m_gemessen.end(), 0);
        m_letzteSchaetzungen.clear();
        m_neuMessen = true;
    }
    if (m_fremd || m_pruefen)
        findeGeaenderte();
    berechneY();

    const int vorrat = m_alleBehalten ? 0 : std::max(vorratMindestens, sicht.height() / 2);
    const int oben = sicht.top() - vorrat;
    const int unten = sicht.bottom() + vorrat;
    // A stack out of view paints no row that would let the margin come.
    if (m_ersterSchirm && n > 0 && (sicht.bottom() < 0 || sicht.top() >= m_y[n]))
        m_ersterSchirm = false;
    // Until the first screen is painted, only the rows in view are built.
    const int bauOben = m_ersterSchirm ? sicht.top() : oben;
    const int bauUnten = m_ersterSchirm ? sicht.bottom() + 1 : unten; // a row's first line in view counts

    // The first built row in view is the anchor that must stay where it is on screen.
    int anker = -1;
    int ankerY = 0;
    if (!m_alleBehalten) {
        for (int i = m_erste; i <= m_letzte && i < n; ++i) {
            if (m_y[i + 1] > sicht.top() && zeile(i)) {
                anker = i;
                ankerY = m_y[i];
                break;
            }
        }
    }

    // Measures the rows that need it: all of them, or those built or changed since.
    const auto messeNoetige = [&] {
        if (m_neuMessen) {
            m_neuMessen = false;
            m_zuMessen.clear();
            for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it)
                messeZeile(it.key(), it.value(), geaendert);
            return;
        }
        const QSet<QString> zuMessen = std::exchange(m_zuMessen, {});
        for (const QString &s : zuMessen)
            messeZeile(s, m_gebaut.value(s), geaendert);
    };
    messeNoetige();

    // Rows outside the part to be built that coming rows may take over, the farthest last (they
    // are taken first). Those beyond the further margin would go anyway (below).
    const int wegOben = oben - vorrat;
    const int wegUnten = unten + vorrat;
    QList<Frei> frei;
    if (abraeumen) {
        for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
            const int i = m_index.value(it.key(), -1);
            if (i >= 0 && it.value() && (m_y[i + 1] <= oben || m_y[i] >= unten))
                frei.append({it.value(), i});
        }
        const auto abstand = [&](const Frei &f) { return m_y[f.index + 1] <= oben ? oben - m_y[f.index + 1] : m_y[f.index] - unten; };
        std::sort(frei.begin(), frei.end(), [&](const Frei &a, const Frei &b) { return abstand(a) < abstand(b); });
    }

    int erste = 0;
    int letzte = n - 1;
    QList<QPointer<QWidget>> neueZeilen;
    for (int runde = 0; runde < 4; ++runde) {
        if (geaendert) {
            setzeSchaetzungen();
            m_yGueltig = false;
        }
        berechneY();
        geaendert = false;
        if (m_alleBehalten)
            break;
        // Rows touching [bauOben, bauUnten).
        erste = int(std::upper_bound(m_y.begin() + 1, m_y.end(), bauOben) - (m_y.begin() + 1));
        letzte = int(std::lower_bound(m_y.begin(), m_y.begin() + n, bauUnten) - m_y.begin()) - 1;
        erste = std::clamp(erste, 0, n);
        letzte = std::clamp(letzte, -1, n - 1);
        bool gebaut = false;
        for (int i = erste; i <= letzte; ++i) {
            if (zeile(i))
                continue;
            baue(i, &frei, erste, letzte);
            neueZeilen.append(zeile(i));
            gebaut = true;
        }
        if (!gebaut)
            break;
        messeNoetige();
        if (!geaendert)
            break;
    }

    if (!m_alleBehalten) {
        // Rows go only beyond a further margin, and only when the view's place over the stack is
        // settled: a page laid out anew may move the stack far for a moment.
        bool uebrig = false;
        const QList<QString> gebaut = m_gebaut.keys();
        for (const QString &s : gebaut) {
            const int i = m_index.value(s, -1);
            QWidget *w = m_gebaut.value(s);
            if (i >= erste && i <= letzte)
                continue;
            if (i >= 0 && m_y[i + 1] > wegOben && m_y[i] < wegUnten)
                continue;
            if (!abraeumen) {
                uebrig = true;
                continue;
            }
            if (w && behalten(w))
                continue;
            entferne(s);
        }
        m_abraeumenOffen = uebrig;
        if (uebrig)
            planeOrdnen();
        m_erste = erste;
        m_letzte = letzte;
    }

    for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
        QWidget *w = it.value();
        const int i = m_index.value(it.key(), -1);
        if (!w || i < 0)
            continue;
        const QRect platz(0, m_y[i], width(), m_hoehe[i]);
        if (w->geometry() != platz)
            w->setGeometry(platz);
    }

    // The layouts above hear of a new total; a settled pass also makes sure the stack got it.
    if (m_y[n] != m_gemeldeteHoehe || (gesetzt && height() != m_y[n] && !m_alleBehalten))
        updateGeometry();

    if (anker >= 0 && m_roll && m_y[anker] != ankerY) {
        // Rows above the view turned out higher or lower than counted: move the view along, so
        // that what is on screen stays still. The view's range follows our new height first.
        const int d = m_y[anker] - ankerY;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar *leiste = m_roll->verticalScrollBar();
        leiste->setValue(leiste->value() + d);
    }

    if (m_tabfolgeOffen) {
        m_tabfolgeOffen = false;
        ordneTabfolge();
    } else if (!neueZeilen.isEmpty()) {
        ordneTabfolge(neueZeilen);
    }
}

void ZeilenStapel::ordneTabfolge()
{
    // Rows built later (scrolling, a new row in the middle) join the focus chain at its end;
    // put the fields of all built rows back in the rows' order, where the table stands.
    QList<QWidget *> felder;
    for (QWidget *zeile : gebauteZeilen())
        felder += tabFelderIn(zeile);
    stelleInLesefolge(this, felder);
}

void ZeilenStapel::ordneTabfolge(const QList<QPointer<QWidget>> &neue)
{
    // The other rows stand in order already: only the new ones (built at the end of the chain,
    // or refilled where the row they were stood) go to their place, each right after the fields
    // of the row before it, or, above all others, right before those of the row after it.
    const QList<QWidget *> zeilen = gebauteZeilen();
    QSet<QWidget *> offen;
    for (const QPointer<QWidget> &w : neue) {
        if (w)
            offen.insert(w);
    }
    QList<qsizetype> oben; // new rows without a row before them in place, from the top
    QWidget *letztes = nullptr; // the last Tab field of the rows in place so far
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        QWidget *zeile = zeilen.at(k);
        if (!offen.contains(zeile)) {
            if (QWidget *f = letztesTabFeldIn(zeile))
                letztes = f;
            continue;
        }
        if (!letztes) {
            oben.append(k);
            continue;
        }
        const QList<QWidget *> felder = tabFelderIn(zeile);
        stelleNach(letztes, felder);
        if (!felder.isEmpty())
            letztes = felder.last();
    }
    QWidget *erstes = nullptr; // the first Tab field of the rows in place below
    qsizetype unten = oben.isEmpty() ? 0 : oben.last() + 1;
    for (auto it = oben.crbegin(); it != oben.crend(); ++it) {
        for (; !erstes && unten < zeilen.size(); ++unten)
            erstes = erstesTabFeldIn(zeilen.at(unten));
        QWidget *zeile = zeilen.at(*it);
        const QList<QWidget *> felder = tabFelderIn(zeile);
        if (felder.isEmpty())
            continue;
        if (!erstes) {
            // No row in place has a field: all of them, where the table stands.
            ordneTabfolge();
            return;
        }
        stelleVor(erstes, zeile, felder);
        erstes = felder.first();
    }
}

bool ZeilenStapel::event(QEvent *e)
{
    if (e->type() == QEvent::LayoutRequest) {
        // A row's size hint changed (the layout has handled it already when the stack is shown).
        ordne();
    } else if (e->type() == QEvent::ParentChange) {
        findeRollbereich();
        planeOrdnen();
    }
    return QWidget::event(e);
}

bool ZeilenStapel::eventFilter(QObject *o, QEvent *e)
{
    if (o->parent() == this) {
        // A row painted: the first screen is under way, the margin may follow.
        if (e->type() == QEvent::Paint && m_ersterSchirm)
            vorratFrei();
        // A built row's layout asks for a pass: its size may change.
        if (e->type() == QEvent::LayoutRequest) {
            const auto it = m_schluesselVon.constFind(o);
            if (it != m_schluesselVon.cend())
                m_angefragt.insert(*it);
        }
        return QWidget::eventFilter(o, e);
    }
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        planeOrdnen();
        break;
    case QEvent::ParentChange:
        findeRollbereich();
        planeOrdnen();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void ZeilenStapel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ordne();
    planeOrdnen();
}

void ZeilenStapel::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    planeOrdnen();
}

void ZeilenStapel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    findeRollbereich();
    // Shown afresh: the first screen first.
    if (m_gebaut.isEmpty())
        m_ersterSchirm = true;
    // A hidden stack hears nothing of its rows' changes.
    m_neuMessen = true;
    ordne();
}

} // namespace quorvel
