#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractScrollArea;

namespace quorvel {

// The rows of a table, built as they come near the visible part of the enclosing vertical
// scroll view and dropped again when they are far from it, so that a list of thousands of
// rows costs only the rows on screen.
//
// Rows are kept by their key: when new data arrives, a built row whose key is still there
// stays (with its focus and typed input) and is handed the new data; a row with a new key is
// built afresh; rows of vanished keys go. A row that holds the focus or the mouse (a drag) is
// never dropped. Rows may differ in height: a row not built yet counts with the height of its
// class (`hoehenKlasse`: rows of one class are equally high, such as project rows with and
// without a location line), measured on the first built row of that class, else with the
// estimate given or the average of all measured rows. Heights once measured are kept by key.
// When a row above the visible part turns out higher or lower than counted, the view is moved
// by the difference, so that what is on screen stays still. With the classes right, scrolling
// changes no heights: a step measures only the rows it builds and lays out nothing above the
// stack. A built row whose height changes (details that open or close, text that wraps anew at
// another width) is measured anew, alone, and the rows below it move; a row that shows or hides
// a part does so at once, within the same pass of the layouts above the stack, before anything
// is painted. Rows are dropped only once the geometry has settled and only beyond a further
// margin, so that a page laid out anew for a moment (a wider window, a tick's new data) neither
// drops nor rebuilds the rows it shows.
//
// While the view scrolls, a row that comes into view takes over a row far beyond the other edge
// instead of being added: the source builds it as always, and where the old row is made of the
// same parts (see Nachfuellbar) the old row shows the new one's texts, actions, keys and names
// and the new one goes unshown. Focus, hover and a press belong to the row's data: a row that
// holds the focus or the mouse is never taken over. A source whose rows are of a class of their
// own can do better (`binde`): it shows the new row's data in a row far beyond the other edge
// itself, and nothing is built at all.
//
// A stack shown afresh builds only the rows in view before its first screen is painted; the rows
// of the margin follow right after that paint, or at once when the view scrolls first, so that
// the first screen of a long list waits for no row it does not show.
//
// Short lists can hand over their row widgets at once (`setzeZeilen`); all of them stay.
class ZeilenStapel : public QWidget
{
    Q_OBJECT
public:
    struct Quelle
    {
        int anzahl = 0;
        std::function<QString(int)> schluessel; // stable identity of row i
        std::function<QWidget *(int)> baue; // a new row widget for row i
        std::function<void(QWidget *, int)> zeige = {}; // hands row i's data to a kept row
        // Shows row i in a row of other data that scrolled far away, as a row built for it would
        // be (keys and accessible names included); false, with the row left as it was, when it
        // cannot. The row holds neither the focus nor the mouse.
        std::function<bool(QWidget *, int)> binde = {};
        std::function<int(int)> hoehenKlasse = {}; // rows of one class are equally high; none: one class
        int geschaetzteHoehe = 0; // for rows of a class not measured yet; 0: the average of all
    };

    // Rows built beyond the visible part, above and below: at least this, or half the view.
    static constexpr int vorratMindestens = 200;

    explicit ZeilenStapel(QWidget *parent = nullptr);
    ~ZeilenStapel() override;

    void setzeQuelle(Quelle quelle);

    // The same for a list of values.
    template<class T>
    void setzeDaten(QList<T> daten, std::function<QString(const T &)> schluessel,
                    std::function<QWidget *(const T &)> baue, std::function<void(QWidget *, const T &)> zeige = {},
                    std::function<int(const T &)> hoehenKlasse = {}, int geschaetzteHoehe = 0)
    {
        auto liste = std::make_shared<QList<T>>(std::move(daten));
        Quelle q;
        q.anzahl = int(liste->size());
        q.schluessel = [liste, schluessel](int i) { return schluessel(liste->at(i)); };
        q.baue = [liste, baue](int i) { return baue(liste->at(i)); };
        if (zeige)
            q.zeige = [liste, zeige](QWidget *w, int i) { zeige(w, liste->at(i)); };
        if (hoehenKlasse)
            q.hoehenKlasse = [liste, hoehenKlasse](int i) { return hoehenKlasse(liste->at(i)); };
        q.geschaetzteHoehe = geschaetzteHoehe;
        setzeQuelle(std::move(q));
    }

    // Rows built beforehand (short tables); all of them are kept.
    void setzeZeilen(const QList<QWidget *> &zeilen);

    int anzahl() const { return int(m_schluessel.size()); }
    // The widget of row i, or nullptr while it is not built.
    QWidget *zeile(int i) const;
    int indexVon(const QWidget *zeile) const;
    // The built rows in their order.
    QList<QWidget *> gebauteZeilen() const;
    // Where row i lies (or would lie), in the stack's coordinates.
    QRect zeilenRechteck(int i) const;
    // The row at height y, or -1.
    int zeileBei(int y) const;
    int gesamtHoehe() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_alleBehalten; }
    int heightForWidth(int breite) const override;

    // The vertical scroll view whose visible part decides which rows are built; nullptr when
    // there is none (then the window's area counts).
    QAbstractScrollArea *rollbereich() const { return m_roll; }

    // How many rows were built and measured and how often stacks arranged their rows in this
    // run, over all stacks: what a benchmark counts per scroll step.
    struct Zaehlung
    {
        quint64 gebaut = 0; // rows that came into view, built or refilled
        quint64 umgefuellt = 0; // of those, rows that took over a row far beyond the view
        quint64 messungen = 0;
        quint64 ordnungen = 0;
    };
    static Zaehlung zaehlung();

Q_SIGNALS:
    // Rows were built as they came into view, or handed over: a table fits its columns to them.
    // (Built rows lay out nothing above the stack, so no layout pass tells of them.)
    void zeilenGebaut(const QList<QWidget *> &zeilen);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    friend class ZeilenStapelLayout;

    void planeOrdnen();
    // The first screen is painted (or the view scrolled): the margin rows may come.
    void vorratFrei();
    void ordneJetzt(bool gesetzt);
    void ordne(bool gesetzt = false);
    void findeGeaenderte();
    void messeZeile(const QString &schluessel, QWidget *w, bool &geaendert);
    void findeRollbereich();
    QRect sichtbereich() const;
    int messe(QWidget *w) const;
    void messeVorDemZeigen();
    int schaetzung(int klasse) const;
    void setzeSchaetzungen();
    void berechneY();
    // A row far beyond the view that a coming row may take over.
    struct Frei
    {
        QPointer<QWidget> zeile;
        int index;
    };
    // Row i, taking over one of `frei` where one fits, none within [erste, letzte].
    void baue(int i, QList<Frei> *frei = nullptr, int erste = 0, int letzte = -1);
    QWidget *nimmFrei(int i, const QWidget *neu, QList<Frei> &frei, int erste, int letzte);
    // One of `frei` that the source showed row i in, or nullptr.
    QWidget *bindeFrei(int i, QList<Frei> &frei, int erste, int letzte);
    void vergiss(const QString &schluessel);
    void entferne(const QString &schluessel);
    bool behalten(QWidget *w) const;
    void ordneTabfolge();
    // The same for rows just built or refilled, the others standing in order.
    void ordneTabfolge(const QList<QPointer<QWidget>> &neue);

    Quelle m_quelle;
    bool m_alleBehalten = false;
    QList<QWidget *> m_vorgebaut;

    QStringList m_schluessel;
    QHash<QString, int> m_index;
    std::vector<int> m_hoehe;
    std::vector<char> m_gemessen;
    std::vector<int> m_y; // m_y[i] is the top of row i, m_y[n] the total
    bool m_yGueltig = false;
    QHash<QString, QPointer<QWidget>> m_gebaut;
    QHash<QString, int> m_gemesseneHoehen; // by key, at m_messBreite
    int m_messBreite = -1;
    std::vector<int> m_klasse;
    QHash<int, std::pair<qint64, int>> m_messungen; // per class: sum and number of heights
    QHash<int, int> m_letzteSchaetzungen;

    QHash<const QObject *, QString> m_schluesselVon; // built rows: their key
    QSet<QString> m_angefragt; // rows whose layout asked for a pass since the last one
    QSet<QString> m_zuMessen; // rows known to need measuring
    QSet<QString> m_verborgen; // rows hidden when last measured
    QList<QPointer<QWidget>> m_neuGebaut; // not told of yet

    // Where the view stands over the stack (its size, the stack's place within what the view
    // scrolls, the stack's width), as settled: a pass that finds the same but for the scroll
    // position may drop rows at once.
    struct Gesetzt
    {
        bool gueltig = false;
        QSize sicht;
        int versatz = 0;
        int breite = -1;
        bool operator==(const Gesetzt &) const = default;
    };
    Gesetzt m_gesetzt;
    QRect m_letzteSicht;
    mutable int m_gemeldeteHoehe = -1; // the height the layouts above were last told

    QPointer<QAbstractScrollArea> m_roll;
    QList<QPointer<QWidget>> m_beobachtet;
    bool m_geplant = false;
    bool m_imOrdnen = false;
    bool m_nochmal = false;
    bool m_neuMessen = false; // every built row
    bool m_fremd = false; // something other than the stack itself asked its layout for a pass
    bool m_pruefen = false; // rows were handed new data: look which asked for a pass
    bool m_datenNeu = false;
    bool m_abraeumenOffen = false; // rows outside the margin wait for a settled pass
    bool m_selbst = false; // the stack itself builds, shows or hides rows
    bool m_tabfolgeOffen = false; // rows built while hidden or new data: the Tab chain needs a look at all rows
    bool m_ersterSchirm = true; // only rows in view are built until the first screen is painted
    bool m_vorratGeplant = false;
    int m_erste = 0;
    int m_letzte = -1;
};

} // namespace quorvel
