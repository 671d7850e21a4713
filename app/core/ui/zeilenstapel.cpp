#include "zeilenstapel.h"

#include "lesefolge.h"

#include "tabelle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int ohneMessungHoehe = 40;
ZeilenStapel::Zaehlung zaehlungBisher;
} // namespace

ZeilenStapel::Zaehlung ZeilenStapel::zaehlung()
{
    return zaehlungBisher;
}

// The stack's own layout holds no items: the stack places its rows itself. It is there so that
// a row whose size changes reaches the stack as it reaches any widget with a layout. When a row
// shows or hides a part, Qt activates the layouts of the row's ancestors at once: the stack
// measures its rows anew within that pass, and the layouts above it take its new height in the
// same pass, so no frame shows a row squeezed into its old height.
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

    // A row's size changed (or the layouts are activated anew).
    void invalidate() override
    {
        m_stapel->m_neuMessen = true;
        QLayout::invalidate();
    }

    void setGeometry(const QRect &rechteck) override
    {
        QLayout::setGeometry(rechteck);
        m_stapel->ordne();
    }

private:
    ZeilenStapel *m_stapel;
};

ZeilenStapel::ZeilenStapel(QWidget *parent) : QWidget(parent)
{
    new ZeilenStapelLayout(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *vorher, QWidget *) {
        // A row kept only for its focus may go now.
        if (vorher && isAncestorOf(vorher))
            planeOrdnen();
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

    for (const QPointer<QWidget> &w : std::as_const(weg)) {
        // Not deleted at once: the row may be in the middle of handling the event that led here.
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
    if (m_quelle.zeige) {
        for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
            if (it.value())
                m_quelle.zeige(it.value(), m_index.value(it.key()));
        }
    }
    messeVorDemZeigen();
    setzeSchaetzungen();
    m_neuMessen = true;
    m_yGueltig = false;
    updateGeometry();
    ordne();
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
    }
    m_neuMessen = true;
    m_yGueltig = false;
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
    return {0, gesamtHoehe()};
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

void ZeilenStapel::baue(int i)
{
    ++zaehlungBisher.gebaut;
    QWidget *w = m_quelle.baue(i);
    if (!w)
        w = new QWidget;
    w->setParent(this);
    m_gebaut.insert(m_schluessel[i], w);
    w->show();
}

void ZeilenStapel::entferne(const QString &schluessel)
{
    QPointer<QWidget> w = m_gebaut.take(schluessel);
    if (!w)
        return;
    // Not deleted at once: the row may be in the middle of handling the event that led here.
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
        connect(gefunden->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ordne(); });
    }
    m_roll = gefunden;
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
        ordne();
    }, Qt::QueuedConnection);
}

void ZeilenStapel::ordne()
{
    if (m_imOrdnen) {
        m_nochmal = true;
        return;
    }
    m_imOrdnen = true;
    for (int runde = 0; runde < 3; ++runde) {
        m_nochmal = false;
        ordneJetzt();
        if (!m_nochmal)
            break;
    }
    m_imOrdnen = false;
}

void ZeilenStapel::ordneJetzt()
{
    if (!isVisible())
        return;
    ++zaehlungBisher.ordnungen;
    const int n = anzahl();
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
    berechneY();

    const QRect sicht = sichtbereich();
    const int vorrat = m_alleBehalten ? 0 : std::max(vorratMindestens, sicht.height() / 2);
    const int oben = sicht.top() - vorrat;
    const int unten = sicht.bottom() + vorrat;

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

    const auto messeAlle = [&] {
        for (auto it = m_gebaut.cbegin(); it != m_gebaut.cend(); ++it) {
            QWidget *w = it.value();
            const int i = m_index.value(it.key(), -1);
            if (!w || i < 0)
                continue;
            const int h = messe(w);
            if (!m_gemessen[i]) {
                m_gemessen[i] = 1;
                auto &messung = m_messungen[m_klasse[i]];
                messung.first += h;
                ++messung.second;
            }
            m_gemesseneHoehen.insert(it.key(), h);
            if (m_hoehe[i] != h) {
                m_hoehe[i] = h;
                geaendert = true;
            }
        }
    };
    if (m_neuMessen) {
        m_neuMessen = false;
        messeAlle();
    }

    int erste = 0;
    int letzte = n - 1;
    bool neueZeilen = false;
    for (int runde = 0; runde < 4; ++runde) {
        if (geaendert) {
            setzeSchaetzungen();
            m_yGueltig = false;
        }
        berechneY();
        geaendert = false;
        if (m_alleBehalten)
            break;
        // Rows touching [oben, unten].
        erste = int(std::upper_bound(m_y.begin() + 1, m_y.end(), oben) - (m_y.begin() + 1));
        letzte = int(std::lower_bound(m_y.begin(), m_y.begin() + n, unten) - m_y.begin()) - 1;
        erste = std::clamp(erste, 0, n);
        letzte = std::clamp(letzte, -1, n - 1);
        bool gebaut = false;
        for (int i = erste; i <= letzte; ++i) {
            if (zeile(i))
                continue;
            baue(i);
            gebaut = true;
        }
        if (!gebaut)
            break;
        neueZeilen = true;
        messeAlle();
        if (!geaendert)
            break;
    }

    if (!m_alleBehalten) {
        const QList<QString> gebaut = m_gebaut.keys();
        for (const QString &s : gebaut) {
            const int i = m_index.value(s, -1);
            QWidget *w = m_gebaut.value(s);
            if (i >= erste && i <= letzte)
                continue;
            if (w && behalten(w))
                continue;
            entferne(s);
        }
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

    if (height() != m_y[n])
        updateGeometry();

    if (anker >= 0 && m_roll && m_y[anker] != ankerY) {
        // Rows above the view turned out higher or lower than counted: move the view along, so
        // that what is on screen stays still. The view's range follows our new height first.
        const int d = m_y[anker] - ankerY;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar *leiste = m_roll->verticalScrollBar();
        leiste->setValue(leiste->value() + d);
    }

    if (neueZeilen || m_tabfolgeOffen) {
        m_tabfolgeOffen = false;
        ordneTabfolge();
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

bool ZeilenStapel::event(QEvent *e)
{
    if (e->type() == QEvent::LayoutRequest) {
        // A row's size hint changed.
        m_neuMessen = true;
        ordne();
    } else if (e->type() == QEvent::ParentChange) {
        findeRollbereich();
        planeOrdnen();
    }
    return QWidget::event(e);
}

bool ZeilenStapel::eventFilter(QObject *o, QEvent *e)
{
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
}

void ZeilenStapel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    findeRollbereich();
    // A hidden stack hears nothing of its rows' changes.
    m_neuMessen = true;
    ordne();
}

} // namespace quorvel
