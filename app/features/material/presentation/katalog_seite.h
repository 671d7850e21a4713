#pragma once

#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/tabelle.h"
#include "core/ui/zeilenstapel.h"
#include "features/material/models/artikel.h"
#include "features/material/models/verwaltungsdaten.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace quorvel {
class Blaetterleiste;
class NavigationController;
class Seitenkopf;
class TabellenBereich;
enum class Bereich;
} // namespace quorvel

// What the catalogue's three list pages share: the frame of the page, the category choice, the
// edit right, the "Bearbeiten" button and the body with its table or empty state.
namespace quorvel::material {

namespace katalog {

// Room at the sides of the head and the filters, in line with the table below.
inline constexpr int seitenRand = 18;

// "alle" (the empty value), then each category as "— " repeated by its depth and its name.
QList<AuswahlOption> kategorieOptionen(const QList<Kategorie> &kategorien);
// The value the category choice shows: the filter's category when it is among the loaded ones,
// else "alle" (while the filter keeps its category).
QString kategorieWert(std::optional<qint64> kategorie, const QList<Kategorie> &kategorien);
// The loaded categories; none while they load or after a failure.
QList<Kategorie> kategorienVon(const AsyncValue<QList<Kategorie>> &wert);

// The edit right: false while the rights load and after a failure.
bool darfBearbeiten(const AsyncValue<TechnikStand> &stand);

// The category choice of a filter: "alle" clears the category (none), any other sets it.
AuswahlFeld *kategorieFeld(std::function<void(std::optional<qint64>)> onChanged);

// The compact outlined "Bearbeiten" of a row.
QWidget *bearbeitenKnopf(std::function<void()> onPressed);

// A control of a wrapping filter line: as wide as `breit` allows, not below `schmal`.
QWidget *breiteZwischen(QWidget *kind, int schmal, int breit);
// The check box of a filter line, as high as the input boxes beside it.
QWidget *hakenKasten(QWidget *haken);

// What a row of a catalogue list shows: its cells, what a click does, whether it is dimmed.
struct ZeilenInhalt
{
    QList<QWidget *> zellen;
    std::function<void()> oeffne;
    bool gedimmt = false;
};

// The rows of a list of records, kept by their id: a row is built when it comes into view and,
// when kept across a reload, filled anew only if its fingerprint changed.
template<class T>
ZeilenStapel::Quelle zeilenQuelle(QList<T> daten, QString schluesselVorsatz, QList<Spalte> spalten,
                                  std::function<qint64(const T &)> id, std::function<QByteArray(const T &)> abdruck,
                                  std::function<ZeilenInhalt(const T &)> inhalt);
// The untyped work of zeilenQuelle.
QWidget *baueZeile(const QList<Spalte> &spalten, const QString &schluessel, const QByteArray &abdruck,
                   const ZeilenInhalt &inhalt);
void fuelleZeile(QWidget *zeile, const QByteArray &abdruck, const std::function<ZeilenInhalt()> &inhalt);

// The empty state: the text, an optional button below it and a small explanation, centred in a
// column that scrolls, with 20 px around.
QWidget *leerZustand(const QString &text, QWidget *knopf = nullptr, const QString &erklaerung = {});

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
        return baueZeile(spalten, schluesselVorsatz + QString::number(id(eintrag)), abdruck(eintrag), inhalt(eintrag));
    };
    quelle.zeige = [liste, abdruck, inhalt](QWidget *zeile, int i) {
        const T &eintrag = liste->at(i);
        fuelleZeile(zeile, abdruck(eintrag), [&] { return inhalt(eintrag); });
    };
    return quelle;
}

} // namespace katalog

class KatalogTabelle;

// The frame of a catalogue list page: the head with title and buttons and the filters above,
// the list below, all in line with the table's sides. It follows the edit right; a page built
// on it calls `baue` once its parts are made, and shows the right in `zeigeRecht`.
class KatalogSeite : public QWidget
{
    Q_OBJECT
public:
    Seitenkopf *kopf() const { return m_kopf; }
    KatalogTabelle *tabelle() const { return m_tabelle; }

protected:
    KatalogSeite(const QString &schluessel, const QString &titel, ProviderContainer &container, QWidget *parent);

    // Puts the filters and the list's view in place and starts following the edit right.
    void baue(QWidget *filter, QWidget *ansicht);
    // Called with every change of the edit right, and once at the start.
    virtual void zeigeRecht() = 0;
    bool bearbeiten() const { return m_bearbeiten; }
    NavigationController &navigation() const;
    // An outlined button to another area, a filled one for something new (only with the edit
    // right), in the head.
    QWidget *bereichKnopf(const QString &text, Bereich bereich, const QString &schluessel) const;
    QWidget *neuKnopf(const QString &text, const QString &schluessel, std::function<void()> onPressed) const;

    ProviderContainer &m_container;
    Seitenkopf *m_kopf;
    KatalogTabelle *m_tabelle;

private:
    bool m_bearbeiten = false;
};

// The body of a catalogue list: the table (its header pinned, its rows built as they scroll
// into view, an optional note after the rows, then the pager) or, without rows, the empty
// state. Rows are kept by their key across reloads.
class KatalogTabelle : public QWidget
{
    Q_OBJECT
public:
    explicit KatalogTabelle(std::function<void(int)> onSeite = {}, QWidget *parent = nullptr);

    // The table with these columns; `spaltenArt` tells column sets apart, and a new one builds
    // the table anew.
    void zeigeTabelle(int spaltenArt, const QList<Spalte> &spalten, ZeilenStapel::Quelle zeilen);
    void zeigeLeer(QWidget *leer);
    void setzeSeiten(qint64 seite, qint64 seiten);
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
};

} // namespace quorvel::material
