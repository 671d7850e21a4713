#pragma once

#include "messlauf/messung.h"

#include "core/ui/zeilenstapel.h"

#include <QAbstractTableModel>
#include <QBuffer>
#include <QByteArray>
#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSize>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace quorvel::bench {

// Lets the event loop do what a change left for it: posted events, deferred deletes, layout
// and painting.
inline void beruhige()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Lets the event loop run until `fertig`, asleep while nothing is to be done, as the program
// waits for an answer that another thread (the network's) brings; then as beruhige(). A loop
// that asked again and again meanwhile would count its own spinning as the page's time.
inline void warteBis(const std::function<bool()> &fertig)
{
    beruhige();
    while (!fertig())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    beruhige();
}

// Counts, while it lives, what the widgets of the program do: widgets that get a parent (made
// anew or moved), layouts asked for, widgets painted.
class Ereignisse final : public QObject
{
public:
    Ereignisse() { QCoreApplication::instance()->installEventFilter(this); }

    int neueWidgets = 0;
    int layouts = 0;
    int gemalt = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (static_cast<QChildEvent *>(e)->child()->isWidgetType())
                ++neueWidgets;
            break;
        case QEvent::LayoutRequest:
            ++layouts;
            break;
        case QEvent::Paint:
            ++gemalt;
            break;
        default:
            break;
        }
        return false;
    }
};

// Lets the event loop run until a pass neither lays out nor paints: a page just shown settles
// over a few passes (a layout changes a size that asks its parent for one more), and what it
// leaves would be counted to the first runs measured.
inline void beruhigeGanz()
{
    for (int i = 0; i < 100; ++i) {
        const Ereignisse e;
        beruhige();
        if (e.layouts == 0 && e.gemalt == 0)
            return;
    }
}

// Scrolls from the top to the bottom in steps of `schritt` px (120: a wheel turn), each step
// laid out and painted as the window system would, as often as the benchmark runs. Counts:
// "msJeSchirm", the processor time of the steps (all threads) per screen scrolled (the view's
// height), so that pages and their floors with other row heights compare and a busy machine
// does not count; "neueZeilenJeSchritt",
// "messungenJeSchritt" and "ordnungenJeSchritt", how many rows the row stacks built and
// measured and how often they arranged themselves per step (a step should measure only its
// new rows); "umgefuelltJeSchritt", how many of the new rows took over rows that had scrolled
// away; "hoechstensGebaut", the most rows (or blocks) that `gebaut` reported built at
// once.
inline void rolleDurch(benchmark::State &state, QScrollBar *leiste, const std::function<int()> &gebaut = {},
                       int schritt = 120)
{
    int schritte = 0;
    int hoechstens = 0;
    qint64 nanosekunden = 0;
    qint64 gerollt = 0;
    qint64 alleSchritte = 0;
    ZeilenStapel::Zaehlung zaehlung;
    for (auto _ : state) {
        leiste->setValue(0);
        beruhige();
        schritte = 0;
        while (leiste->value() < leiste->maximum()) {
            const int vorher = leiste->value();
            const int weg = std::min(schritt, leiste->maximum() - vorher);
            const ZeilenStapel::Zaehlung z0 = ZeilenStapel::zaehlung();
            const qint64 start = prozessZeit();
            leiste->setValue(vorher + schritt);
            beruhige(); // lays out, builds and drops rows, paints what changed
            nanosekunden += prozessZeit() - start;
            const ZeilenStapel::Zaehlung z1 = ZeilenStapel::zaehlung();
            zaehlung.gebaut += z1.gebaut - z0.gebaut;
            zaehlung.umgefuellt += z1.umgefuellt - z0.umgefuellt;
            zaehlung.messungen += z1.messungen - z0.messungen;
            zaehlung.ordnungen += z1.ordnungen - z0.ordnungen;
            gerollt += weg;
            if (gebaut)
                hoechstens = std::max(hoechstens, gebaut());
            ++schritte;
            ++alleSchritte;
            if (leiste->value() <= vorher)
                break;
        }
    }
    const double schirme = double(gerollt) / std::max(1, leiste->pageStep());
    state.counters["schritte"] = schritte;
    state.counters["msJeSchirm"] = schirme > 0 ? nanosekunden / 1e6 / schirme : 0;
    state.counters["neueZeilenJeSchritt"] = double(zaehlung.gebaut) / std::max<qint64>(1, alleSchritte);
    state.counters["umgefuelltJeSchritt"] = double(zaehlung.umgefuellt) / std::max<qint64>(1, alleSchritte);
    state.counters["messungenJeSchritt"] = double(zaehlung.messungen) / std::max<qint64>(1, alleSchritte);
    state.counters["ordnungenJeSchritt"] = double(zaehlung.ordnungen) / std::max<qint64>(1, alleSchritte);
    if (gebaut)
        state.counters["hoechstensGebaut"] = hoechstens;
}

// The floor of a scrolling table: a plain QTableView with the same rows, columns and texts in
// a window of the same size, rows as high as the page's on average, scrolled by pixels as the
// page is.
class Tabellenboden
{
public:
    using Text = std::function<QString(int zeile, int spalte)>;

    Tabellenboden(int zeilen, QStringList titel, Text text, QSize fenster, int zeilenHoehe)
        : m_modell(zeilen, std::move(titel), std::move(text))
    {
        auto *layout = new QVBoxLayout(&m_fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        m_sicht = new QTableView;
        m_sicht->setModel(&m_modell);
        m_sicht->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_sicht->verticalHeader()->hide();
        m_sicht->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_sicht->verticalHeader()->setDefaultSectionSize(zeilenHoehe);
        m_sicht->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_sicht->setWordWrap(false);
        layout->addWidget(m_sicht);
        m_fenster.resize(fenster);
        m_fenster.show();
        beruhige();
    }

    QScrollBar *leiste() const { return m_sicht->verticalScrollBar(); }

private:
    class Modell final : public QAbstractTableModel
    {
    public:
        Modell(int zeilen, QStringList titel, Text text) : m_zeilen(zeilen), m_titel(std::move(titel)), m_text(std::move(text)) {}
        int rowCount(const QModelIndex &eltern) const override { return eltern.isValid() ? 0 : m_zeilen; }
        int columnCount(const QModelIndex &eltern) const override { return eltern.isValid() ? 0 : int(m_titel.size()); }
        QVariant data(const QModelIndex &index, int rolle) const override
        {
            if (rolle != Qt::DisplayRole)
                return {};
            return m_text(index.row(), index.column());
        }
        QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override
        {
            if (rolle != Qt::DisplayRole || richtung != Qt::Horizontal)
                return {};
            return m_titel.value(abschnitt);
        }

    private:
        int m_zeilen;
        QStringList m_titel;
        Text m_text;
    };

    Modell m_modell;
    QWidget m_fenster;
    QTableView *m_sicht;
};

// Scrolls the floor through as rolleDurch scrolls a page.
inline void rolleBoden(benchmark::State &state, int zeilen, QStringList titel, Tabellenboden::Text text, QSize fenster,
                       int zeilenHoehe)
{
    Tabellenboden boden(zeilen, std::move(titel), std::move(text), fenster, zeilenHoehe);
    rolleDurch(state, boden.leiste());
    state.counters["zeilenHoehe"] = zeilenHoehe;
}

// The built rows of every row stack under a widget with what each holds, to tell after a tick
// how many rows were built or filled anew (their cells made again) meanwhile.
class ZeilenAbdruck
{
public:
    explicit ZeilenAbdruck(const QWidget *wurzel)
    {
        for (const ZeilenStapel *stapel : wurzel->findChildren<ZeilenStapel *>()) {
            for (QWidget *zeile : stapel->gebauteZeilen()) {
                QList<QPointer<QWidget>> kinder;
                for (QWidget *k : zeile->findChildren<QWidget *>())
                    kinder.append(k);
                m_zeilen.append({zeile, kinder});
            }
        }
    }

    // Rows built since `vorher`, and rows of then whose widgets were replaced or added to.
    int erneuertSeit(const ZeilenAbdruck &vorher) const
    {
        QHash<const QWidget *, const Eintrag *> alt;
        for (const Eintrag &e : vorher.m_zeilen) {
            if (e.zeile)
                alt.insert(e.zeile.data(), &e);
        }
        int erneuert = 0;
        for (const Eintrag &e : m_zeilen) {
            const Eintrag *davor = alt.value(e.zeile.data());
            const auto lebt = [](const QPointer<QWidget> &w) { return !w.isNull(); };
            if (!davor || !std::all_of(davor->kinder.cbegin(), davor->kinder.cend(), lebt)
                || davor->kinder.size() != e.kinder.size())
                ++erneuert;
        }
        return erneuert;
    }

private:
    struct Eintrag
    {
        QPointer<QWidget> zeile;
        QList<QPointer<QWidget>> kinder;
    };
    QList<Eintrag> m_zeilen;
};

// A preview picture as a server sends it: a JPEG of `breite` × `hoehe` with a gradient.
inline QByteArray vorschauJpeg(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    QPainter p(&bild);
    QLinearGradient verlauf(0, 0, breite, hoehe);
    verlauf.setColorAt(0, QColor(0x2D, 0x6C, 0xDF));
    verlauf.setColorAt(1, QColor(0xFD, 0xF3, 0xDD));
    p.fillRect(bild.rect(), verlauf);
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPEG", 85);
    return bytes;
}

} // namespace quorvel::bench
