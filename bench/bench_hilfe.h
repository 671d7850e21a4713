#pragma once

#include "core/ui/zeilenstapel.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include <time.h>

namespace quorvel::bench {

// Lets the event loop do what a change left for it: posted events, deferred deletes, layout
// and painting.
inline void beruhige()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The processor time of this process so far, all threads, in nanoseconds.
inline qint64 prozessZeit()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Scrolls from the top to the bottom in steps of `schritt` px (120: a wheel turn), each step
// laid out and painted as the window system would, as often as the benchmark runs. Counts:
// "msJeSchirm", the processor time of the steps (all threads) per screen scrolled (the view's
// height), so that pages and their floors with other row heights compare and a busy machine
// does not count; "neueZeilenJeSchritt",
// "messungenJeSchritt" and "ordnungenJeSchritt", how many rows the row stacks built and
// measured and how often they arranged themselves per step (a step should measure only its
// new rows); "hoechstensGebaut", the most rows (or blocks) that `gebaut` reported built at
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
    state.counters["messungenJeSchritt"] = double(zaehlung.messungen) / std::max<qint64>(1, alleSchritte);
    state.counters["ordnungenJeSchritt"] = double(zaehlung.ordnungen) / std::max<qint64>(1, alleSchritte);
    if (gebaut)
        state.counters["hoechstensGebaut"] = hoechstens;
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
