/*
 * Builds the body of a list page: a stack that shows either a table with rows, a note and a page
 * bar, or an empty state. While the kind of columns stays the same, zeigeTabelle keeps its table
 * and swaps only the row source; zeigeLeer covers the table without discarding it. The row helpers
 * store a fingerprint on a row so that unchanged content is not filled in again. The setters for
 * pages and note act on the table built last, so they belong after zeigeTabelle.
 */
#include "listenkoerper.h"

#include "blaetterleiste.h"
#include "hinweis.h"
#include "kartentabelle.h"
#include "schrift.h"
#include "tabellenzeile.h"
#include "thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace zeilen_detail {

QWidget *baueZeile(const QList<Spalte> &spalten, const QString &schluessel, const QByteArray &abdruck,
                   const ZeilenInhalt &inhalt)
{
    auto *zeile = new TabellenZeile(spalten, inhalt.zellen, inhalt.oeffne, inhalt.gedimmt);
    zeile->setObjectName(schluessel);
    // Remembers which content the row was built with; fuelleZeile compares against it.
    zeile->setProperty("abdruck", abdruck);
    if (!inhalt.name.isEmpty())
        zeile->setAccessibleName(inhalt.name);
    return zeile;
}

void fuelleZeile(QWidget *w, const QByteArray &abdruck, const std::function<ZeilenInhalt()> &inhalt)
{
    // An equal fingerprint returns before inhalt() is called, so cells are built only for a row
    // that changed.
    if (w->property("abdruck").toByteArray() == abdruck)
        return;
    w->setProperty("abdruck", abdruck);
    setzeInhalt(w, inhalt());
}

void setzeInhalt(QWidget *w, const ZeilenInhalt &neu)
{
    // The cast is unchecked: w must be a TabellenZeile, as baueZeile makes it.
    auto *zeile = static_cast<TabellenZeile *>(w);
    zeile->setzeZellen(neu.zellen);
    zeile->setzeOnTap(neu.oeffne);
    zeile->setzeGedimmt(neu.gedimmt);
    if (!neu.name.isEmpty())
        zeile->setAccessibleName(neu.name);
}

} // namespace zeilen_detail

QWidget *leerZustand(const QString &text, QWidget *knopf, const QString &erklaerung)
{
    auto *spalte = new QWidget;
    auto *layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *leer = new LeerHinweis(text);
    leer->setObjectName(QStringLiteral("leer-hinweis"));
    layout->addWidget(leer);
    if (knopf)
        layout->addWidget(knopf, 0, Qt::AlignHCenter);
    if (!erklaerung.isEmpty()) {
        auto *erklaert = textLabel(erklaerung, Schrift::klein());
        erklaert->setWordWrap(true);
        erklaert->setAlignment(Qt::AlignHCenter);
        erklaert->setObjectName(QStringLiteral("leer-erklaerung"));
        layout->addWidget(erklaert);
    }
    // Takes the spare height, so that the texts stay at the top of a tall page.
    layout->addStretch(1);
    auto *roll = new QScrollArea;
    roll->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the view, which lets the explanation wrap; when the height
    // is too small, it scrolls.
    roll->setWidgetResizable(true);
    roll->setWidget(spalte);
    roll->setObjectName(QStringLiteral("leer-zustand"));
    return roll;
}

namespace {

class BreitenRahmen final : public QWidget
{
public:
    BreitenRahmen(QWidget *kind, int schmal, int breit) : m_kind(kind), m_breit(breit)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(kind);
        setMinimumWidth(schmal);
        setMaximumWidth(breit);
    }
    // Asks for the upper width, so a layout with room grants it and a tight one can shrink the
    // frame down to the minimum; the height is the child's own wish.
    QSize sizeHint() const override { return {m_breit, m_kind->sizeHint().height()}; }

private:
    QWidget *m_kind;
    int m_breit;
};

} // namespace

void legeListenSeiteAn(QWidget *seite, QWidget *kopf, QWidget *filter, QWidget *liste)
{
    auto *oben = new QWidget;
    auto *obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(listenRand, 20, listenRand, 12);
    obenLayout->setSpacing(14);
    obenLayout->addWidget(kopf);
    obenLayout->addWidget(filter);
    // The page must not have a layout yet, since a widget takes only one.
    auto *spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(oben);
    // Only the list stretches; the part with header and filters gets no share of the extra height.
    spalte->addWidget(liste, 1);
}

QWidget *breiteZwischen(QWidget *kind, int schmal, int breit)
{
    return new BreitenRahmen(kind, schmal, breit);
}

QWidget *hakenKasten(QWidget *haken)
{
    auto *kasten = new QWidget;
    kasten->setFixedHeight(thema::eingabeHoehe);
    auto *l = new QHBoxLayout(kasten);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(haken);
    return kasten;
}

ListenKoerper::ListenKoerper(std::function<void(int)> onSeite, QWidget *parent)
    : QWidget(parent), m_onSeite(std::move(onSeite))
{
    m_stapel = new QStackedLayout(this);
}

ZeilenStapel *ListenKoerper::zeilen() const
{
    return m_zeilen;
}

TabellenBereich *ListenKoerper::bereich() const
{
    return m_bereich;
}

Blaetterleiste *ListenKoerper::blaetterleiste() const
{
    return m_blaetter;
}

bool ListenKoerper::zeigtLeer() const
{
    return m_leer && m_stapel->currentWidget() == m_leer;
}

void ListenKoerper::zeigeTabelle(int spaltenArt, const QList<Spalte> &spalten, ZeilenStapel::Quelle zeilen)
{
    // spaltenArt alone decides about a rebuild: different columns need a different number to take
    // effect.
    if (!m_bereich || spaltenArt != m_spaltenArt) {
        // Deletion is deferred because a click in the old table's own page bar may have led here
        // through m_onSeite.
        if (m_bereich)
            m_bereich->deleteLater();
        m_spaltenArt = spaltenArt;
        m_zeilen = new ZeilenStapel;
        m_blaetter = new Blaetterleiste(1, 1, [this](int seite) {
            if (m_onSeite)
                m_onSeite(seite);
        });
        // A new bar knows nothing of the setting made on the body, so it is applied again after
        // each rebuild.
        m_blaetter->setzeNurMoegliche(m_blaetternNurMoegliche);
        auto *nachsatz = textLabel(QString(), Schrift::klein());
        nachsatz->setWordWrap(true);
        nachsatz->setContentsMargins(12, 10, 12, 0);
        nachsatz->setObjectName(QStringLiteral("tabelle-nachsatz"));
        nachsatz->hide();
        m_nachsatz = nachsatz;
        m_bereich = new TabellenBereich(spalten, {new TabellenKopf(spalten), m_zeilen, nachsatz, m_blaetter});
        // The view takes the focus for scrolling with the keys; it is named by the page.
        m_bereich->rollbereich()->setAccessibleName(m_name);
        m_stapel->addWidget(m_bereich);
    }
    m_zeilen->setzeQuelle(std::move(zeilen));
    m_stapel->setCurrentWidget(m_bereich);
    // The table is already current here, so the empty state can go; clearing the pointer makes
    // zeigtLeer answer false.
    if (m_leer) {
        m_leer->deleteLater();
        m_leer = nullptr;
    }
}

void ListenKoerper::zeigeLeer(QWidget *leer)
{
    // leer must be a fresh widget, because the one shown so far is scheduled for deletion here.
    if (m_leer)
        m_leer->deleteLater();
    m_leer = leer;
    leer->setAccessibleName(m_name);
    m_stapel->addWidget(leer);
    m_stapel->setCurrentWidget(leer);
}

void ListenKoerper::setzeSeiten(qint64 seite, qint64 seiten)
{
    // Before the first table there is no page bar, and the numbers are dropped.
    if (m_blaetter)
        m_blaetter->setze(int(seite), int(seiten));
}

void ListenKoerper::setzeNachsatz(const QString &text)
{
    if (!m_nachsatz)
        return;
    static_cast<QLabel *>(m_nachsatz.data())->setText(text);
    // Hidden when empty, so that the label's top margin of 10 leaves no gap above the page bar.
    m_nachsatz->setVisible(!text.isEmpty());
}

} // namespace quorvel
