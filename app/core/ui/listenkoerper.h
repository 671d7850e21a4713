#pragma once

#include "tabelle.h"
#include "zeilenstapel.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <memory>

class QStackedLayout;

namespace quorvel {

class Blaetterleiste;
class TabellenBereich;

// What the paged list pages share (catalogue, customers): the room at the sides, the body with
// its table or empty state, rows kept by their id, and the parts of a filter line.

// Room at the sides of a list page's head and filters, in line with the table below.
inline constexpr int listenRand = 18;

// What a row of a list shows: its cells, what a click does, whether it is dimmed, and the name
// assistive technology gives the row (none: its cells speak for it).
struct ZeilenInhalt
{
    QList<QWidget *> zellen;
    std::function<void()> oeffne;
    bool gedimmt = false;
    QString name = {};
};

// The rows of a list of records, kept by their id: a row (key `schluesselVorsatz` + id) is built
// when it comes into view and, when kept across a reload, filled anew only if its fingerprint
// (everything it shows) changed.
template<class T>
ZeilenStapel::Quelle zeilenQuelle(QList<T> daten, QString schluesselVorsatz, QList<Spalte> spalten,
                                  std::function<qint64(const T &)> id, std::function<QByteArray(const T &)> abdruck,
                                  std::function<ZeilenInhalt(const T &)> inhalt);

// The same for records that compare with ==: a kept row is filled anew only when its record
// differs from the one it shows.
template<class T>
    requires std::equality_comparable<T>
ZeilenStapel::Quelle zeilenQuelle(QList<T> daten, QString schluesselVorsatz, QList<Spalte> spalten,
                                  std::function<qint64(const T &)> id, std::function<ZeilenInhalt(const T &)> inhalt);

namespace zeilen_detail {
// The untyped work of zeilenQuelle.
QWidget *baueZeile(const QList<Spalte> &spalten, const QString &schluessel, const QByteArray &abdruck,
                   const ZeilenInhalt &inhalt);
void fuelleZeile(QWidget *zeile, const QByteArray &abdruck, const std::function<ZeilenInhalt()> &inhalt);
void setzeInhalt(QWidget *zeile, const ZeilenInhalt &inhalt);

// The record a row shows, kept at the row.
template<class T>
class Gezeigt final : public QObject
{
public:
    Gezeigt(T wert, QObject *zeile) : QObject(zeile), wert(std::move(wert)) {}
    T wert;

    static Gezeigt *von(const QWidget *zeile)
    {
        for (QObject *kind : zeile->children()) {
            if (auto *g = dynamic_cast<Gezeigt *>(kind))
                return g;
        }
        return nullptr;
    }
};
} // namespace zeilen_detail

// The empty state: the text, an optional button below it and a small explanation, centred in a
// column that scrolls, with 20 px around.
QWidget *leerZustand(const QString &text, QWidget *knopf = nullptr, const QString &erklaerung = {});

// Lays out a list page: its head and filter line with room at the sides, below them the list
// (an AsyncView over the body) taking the rest of the height.
void legeListenSeiteAn(QWidget *seite, QWidget *kopf, QWidget *filter, QWidget *liste);

// A control of a wrapping filter line: as wide as `breit` allows, not below `schmal`.
QWidget *breiteZwischen(QWidget *kind, int schmal, int breit);
// The check box of a filter line, as high as the input boxes beside it.
QWidget *hakenKasten(QWidget *haken);

// The body of a paged list: the table (its header pinned, its rows built as they scroll into
// view, an optional note after the rows, then the pager) or, without rows, the empty state.
// Rows are kept by their key across reloads.
class ListenKoerper : public QWidget
{
    Q_OBJECT
public:
    explicit ListenKoerper(std::function<void(int)> onSeite = {}, QWidget *parent = nullptr);

    // The table with these columns; `spaltenArt` tells column sets apart, and a new one builds
    // the table anew.
    void zeigeTabelle(int spaltenArt, const QList<Spalte> &spalten, ZeilenStapel::Quelle zeilen);
    void zeigeLeer(QWidget *leer);
    void setzeSeiten(qint64 seite, qint64 seiten);
    // The pager shows only the buttons that lead somewhere.
    void setzeBlaetternNurMoegliche(bool nurMoegliche) { m_blaetternNurMoegliche = nurMoegliche; }
    void setzeOnSeite(std::function<void(int)> onSeite) { m_onSeite = std::move(onSeite); }
    // The name assistive technology gives the scrolling list.
    void setzeName(const QString &name) { m_name = name; }
    void setzeNachsatz(const QString &text);

    ZeilenStapel *zeilen() const;
    TabellenBereich *bereich() const;
    Blaetterleiste *blaetterleiste() const;
    bool zeigtLeer() const;

private:
    std::function<void(int)> m_onSeite;
    QString m_name;
    QStackedLayout *m_stapel;
    QPointer<TabellenBereich> m_bereich;
    QPointer<ZeilenStapel> m_zeilen;
    QPointer<Blaetterleiste> m_blaetter;
    QPointer<QWidget> m_nachsatz;
    QPointer<QWidget> m_leer;
    int m_spaltenArt = -1;
    bool m_blaetternNurMoegliche = false;
};

template<class T>
ZeilenStapel::Quelle zeilenQuelle(QList<T> daten, QString schluesselVorsatz, QList<Spalte> spalten,
                                  std::function<qint64(const T &)> id, std::function<QByteArray(const T &)> abdruck,
                                  std::function<ZeilenInhalt(const T &)> inhalt)
{
    auto liste = std::make_shared<QList<T>>(std::move(daten));
    ZeilenStapel::Quelle quelle;
    quelle.anzahl = int(liste->size());
    quelle.schluessel = [liste, id](int i) { return QString::number(id(liste->at(i))); };
    quelle.baue = [liste, schluesselVorsatz, spalten, id, abdruck, inhalt](int i) {
        const T &eintrag = liste->at(i);
        return zeilen_detail::baueZeile(spalten, schluesselVorsatz + QString::number(id(eintrag)), abdruck(eintrag),
                                        inhalt(eintrag));
    };
    quelle.zeige = [liste, abdruck, inhalt](QWidget *zeile, int i) {
        const T &eintrag = liste->at(i);
        zeilen_detail::fuelleZeile(zeile, abdruck(eintrag), [&] { return inhalt(eintrag); });
    };
    return quelle;
}

template<class T>
    requires std::equality_comparable<T>
ZeilenStapel::Quelle zeilenQuelle(QList<T> daten, QString schluesselVorsatz, QList<Spalte> spalten,
                                  std::function<qint64(const T &)> id, std::function<ZeilenInhalt(const T &)> inhalt)
{
    auto liste = std::make_shared<QList<T>>(std::move(daten));
    ZeilenStapel::Quelle quelle;
    quelle.anzahl = int(liste->size());
    quelle.schluessel = [liste, id](int i) { return QString::number(id(liste->at(i))); };
    quelle.baue = [liste, schluesselVorsatz, spalten, id, inhalt](int i) {
        const T &eintrag = liste->at(i);
        QWidget *zeile = zeilen_detail::baueZeile(spalten, schluesselVorsatz + QString::number(id(eintrag)), QByteArray(),
                                                  inhalt(eintrag));
        new zeilen_detail::Gezeigt<T>(eintrag, zeile);
        return zeile;
    };
    quelle.zeige = [liste, inhalt](QWidget *zeile, int i) {
        const T &eintrag = liste->at(i);
        auto *gezeigt = zeilen_detail::Gezeigt<T>::von(zeile);
        if (gezeigt && gezeigt->wert == eintrag)
            return;
        zeilen_detail::setzeInhalt(zeile, inhalt(eintrag));
        if (gezeigt)
            gezeigt->wert = eintrag;
        else
            new zeilen_detail::Gezeigt<T>(eintrag, zeile);
    };
    return quelle;
}

} // namespace quorvel
