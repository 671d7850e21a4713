#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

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

// Scrolls from the top to the bottom in steps of 120 px (a wheel turn), each step laid out and
// painted as the window system would, as often as the benchmark runs; counts the steps, the
// time of one step and the most rows (or blocks) that `gebaut` reported built at once.
inline void rolleDurch(benchmark::State &state, QScrollBar *leiste, const std::function<int()> &gebaut)
{
    int schritte = 0;
    int hoechstens = 0;
    for (auto _ : state) {
        leiste->setValue(0);
        beruhige();
        schritte = 0;
        while (leiste->value() < leiste->maximum()) {
            leiste->setValue(leiste->value() + 120);
            beruhige(); // lays out, builds and drops rows, paints what changed
            hoechstens = std::max(hoechstens, gebaut());
            ++schritte;
        }
    }
    state.counters["schritte"] = schritte;
    state.counters["jeSchritt"] =
        benchmark::Counter(double(schritte) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hoechstensGebaut"] = hoechstens;
}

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
