#pragma once

#include "positionen_spur.h"
#include "positionen_zeile.h"

#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/providers/provider.h"
#include "core/speichern/auftrag.h"
#include "features/projekte/data/positionenwege.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/speicherergebnis.h"
#include "navigation/verlassenschutz.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

namespace quorvel::positionen_inhalt {

// The state of the positions editor for one source (a project's positions or a change
// order's): the editing state of every line, the autosave, conflicts and undo, the filter, the
// marked line and the highlight after an insert. The table and the card show it and call its
// operations; it tells them what changed.
//
// Every edited line is saved on its own: 500 ms after the last change in it, or at once when
// the focus leaves one of its fields, as a job of the save queue keyed by the line. A line with
// edits the server has not confirmed keeps the user's texts through every poll; a line without
// them shows the server's values. The queue outlives the editor: jobs already queued are sent
// after it ended, and their answers are dropped.
class ListeState : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 speicherVerzoegerung = 500;
    static constexpr qint64 frischDauer = 1200;

    // `seite`: the page that shows the editor, the context of its messages and questions.
    ListeState(PositionenQuelle quelle, PositionenStand stand, QWidget *seite,
               ProviderContainer &container = ProviderContainer::aktuell());
    ~ListeState() override;

    const PositionenQuelle &quelle() const { return m_quelle; }
    ProviderContainer &container() const { return m_container; }
    bool istNachtrag() const { return m_quelle.nachtrag.has_value(); }
    const PositionenStand &stand() const { return m_stand; }
    // The stored position of a line, or nullptr.
    const Position *position(qint64 id) const;
    // The user holds "projects.edit" and the list is not locked.
    bool bearbeitbar() const { return m_darf && !m_stand.gesperrt; }

    // Takes new data of the source: lines without unsaved edits show it, the others keep the
    // user's texts.
    void abgleich(PositionenStand stand);

    // The editing states made so far: a line's is made from its stored position when something
    // first asks for it (its row is shown, it is edited), so that a long list costs only the
    // lines the user sees.
    const QHash<qint64, Zeile> &zeilen() const { return m_zeilen; }
    // A line's editing state, for its fields to write into (then report getippt), or nullptr
    // when the line is not in the list.
    Zeile *zeile(qint64 id);

    // The filter of the card header.
    const QString &suche() const { return m_suche; }
    void setzeSuche(const QString &text);
    bool nurEngpaesse() const { return m_nurEngpaesse; }
    void setzeNurEngpaesse(bool an);
    bool filtertEtwas() const { return !m_suche.isEmpty() || m_nurEngpaesse; }
    // The lines to show: all in the server's order; with a filter no headings and no kit parts.
    QList<Position> sichtbare() const;
    // How many lines lack stock or take the last pieces: counted once for each stand.
    qsizetype knappe() const;
    // Lines may be dragged: editable and no filter.
    bool ziehbar() const { return bearbeitbar() && !filtertEtwas(); }

    // The line highlighted after an insert.
    std::optional<qint64> frisch() const { return m_frisch; }
    QSet<QString> ungueltigeFelder(qint64 id) const { return m_ungueltig.value(id); }
    const QHash<qint64, SpeicherKonflikt> &konflikte() const { return m_konflikte; }
    // Whether a line waits for its save timer.
    bool wartetAufZeit(qint64 id) const;
    bool hatAenderungen() const;

    // A field of the line was changed by the user (or the row menu flipped its option flag).
    void getippt(qint64 id);
    // The focus left a field of the line.
    void verlassen(qint64 id);
    // Saves the line when it is valid and not queued in this state already.
    void sichere(qint64 id);
    // The conflict actions: send the user's texts over the other change, or take the server's.
    // While a line shows its conflict, its texts are not sent: they wait for this choice.
    void meineFassung(qint64 id);
    void konfliktNeuLaden();
    // Moves a line by `schritte` steps (negative: up), one request after the other.
    void umsortieren(const Position &position, int schritte);

    // Marking the insertion place: only a project's editable lines.
    bool markierbar() const { return !istNachtrag() && bearbeitbar(); }
    std::optional<qint64> markiert() const { return m_markiert; }
    void markiere(std::optional<qint64> id);
    // The mark when the line is still there; a change order always inserts at the end.
    std::optional<qint64> wirksameMarke() const;
    // "Wird eingefügt: …".
    QString ortText() const;

    // After an insert: reloads, then highlights the new line for 1200 ms and marks it.
    QCoro::Task<> nachEinfuegen(std::optional<qint64> id);
    // Has the source's data fetched anew; it arrives through abgleich.
    void neuLaden();
    // The same, and waits until the data is there (or its reload failed).
    QCoro::Task<> neuLadenUndWarten();

    // The actions of the card header and the row menus. Each runs in the editor's scope, asks
    // first where it destroys something, shows failures in the snack bar and reloads when it
    // changed data.
    void loeschen(const Position &position);
    // One step "hoch" or "runter"; at the edge nothing is said. Reloads also after a failure.
    void schieben(const Position &position, const QString &richtung);
    // Sets days and factor of every article line anew from the rental scale.
    void staffel();
    // Opens the PDF preview of a document kind ("angebot", "packliste", "rechnung"), saved as
    // "<wort>-Vorschau-<projekt>.pdf" or "<wort>-Vorschau-Nachtrag-<nachtrag>.pdf".
    void vorschau(const QString &art, const QString &wort);
    // Inserts a heading ("group") or a free-text line ("text") under the marked line.
    void zeileAnhaengen(const QString &art);
    // The batch request to the suppliers of the project's lines.
    void lieferantenAnfragen();
    // The page of a line's article, or the form of its service, once the leave check allows.
    void oeffneArtikel(qint64 artikelId, bool dienst);

    // The leave check: the lines waiting for their timer are saved first; then, with jobs in
    // the queue, the user is asked.
    QCoro::Task<bool> darfWeg();

    // Whether the user holds "projects.edit" (the page watches the right).
    void setzeDarf(bool darf);

Q_SIGNALS:
    // The lines to show or how many there are changed (data, filter, the right, the lock).
    void geaendert();
    // One line's texts or flags changed (unsaved, invalid fields, conflict, mark, highlight).
    void zeileGeaendert(qint64 id);
    // The marked line changed: the quick entry's insertion place reads anew.
    void markeGeaendert();

private:
    struct Zeitgeber
    {
        std::unique_ptr<Wecker> wecker;
        bool laeuft = false;
    };
    // The action of a line's save job: it holds what it sends and reaches the editor only
    // through `state`, after the answer, when the editor is still there.
    static QCoro::Task<> schicke(ProviderContainer *container, PositionenQuelle quelle, qint64 id, JsonObjekt satz,
                                 QString abdruck, std::optional<QString> aenderung,
                                 std::shared_ptr<std::weak_ptr<const Auftrag>> auftrag, QPointer<ListeState> state);
    static QCoro::Task<> nimmZurueckAuftrag(QPointer<ListeState> state, qint64 id, Vorher vorher);
    static QCoro::Task<> schiebeSchritte(std::shared_ptr<PositionenWege> wege, qint64 id, QString richtung,
                                         int anzahl);
    QCoro::Task<> umsortiereUndLade(std::shared_ptr<PositionenWege> wege, qint64 id, int schritte);
    QCoro::Task<> loescheAblauf(Position position);
    QCoro::Task<> staffelAblauf();
    QCoro::Task<> anhaengenAblauf(QString art);
    std::shared_ptr<PositionenWege> wege() const;

    void zeitUm(qint64 id);
    void speichereWartende();
    // Takes the outcome of a line's save; whether the editor shows it (a refused line that is
    // gone is not shown).
    bool beantwortet(qint64 id, const SpeicherAusgang &ausgang, const QString &abdruck,
                     const std::optional<QString> &aenderung, const AuftragPtr &auftrag);
    void nimmZurueck(qint64 id, const Vorher &vorher);
    void setzeUngueltig(qint64 id, const QSet<QString> &ungueltig);

    PositionenQuelle m_quelle;
    PositionenStand m_stand;
    QHash<qint64, qsizetype> m_index; // position id → index in m_stand
    mutable std::optional<qsizetype> m_knappe; // of m_stand, once asked for
    QPointer<QWidget> m_seite;
    ProviderContainer &m_container;
    bool m_darf = false;
    bool m_endet = false;

    QHash<qint64, Zeile> m_zeilen;
    std::optional<qint64> m_frisch;
    std::unique_ptr<Wecker> m_frischWecker;
    std::optional<qint64> m_markiert;
    VerlassenSchutz::Anmeldung m_schutz;
    QSet<qint64> m_standNachholen;
    std::map<qint64, Zeitgeber> m_zeitgeber;
    QHash<qint64, QString> m_gesendet;
    QHash<qint64, QSet<QString>> m_ungueltig;
    QHash<qint64, SpeicherKonflikt> m_konflikte;
    QString m_suche;
    bool m_nurEngpaesse = false;
    TaskScope m_scope{QStringLiteral("Positionen")};
};

} // namespace quorvel::positionen_inhalt
