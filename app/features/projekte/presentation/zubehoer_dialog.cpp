/*
 * Shows the accessories suggested for an article as rows with a tick box and returns the ids left
 * ticked. The ticks are kept per id, not per row, so rows that share an id switch together, and
 * both the insert button and the result are derived from that one map. The coroutine at the end
 * creates the dialog, waits for its answer and reads the ids before the dialog goes out of use.
 */
#include "zubehoer_dialog.h"

#include "core/ui/dialog.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QMap>
#include <QVBoxLayout>

namespace quorvel::zubehoer_dialog {

namespace {

constexpr int breite = 460;
constexpr int maxHoehe = 420;
constexpr int einzug = 28;

// The order in the constructor matters: the ticks are filled before zeile() reads them for its
// boxes, and zeigeKnopf() runs last because it needs m_einfuegen.
class ZubehoerDialog final : public Dialogfenster
{
public:
    ZubehoerDialog(QWidget *parent, const QString &artikelName, const QList<ZubehoerVorschlag> &vorschlaege)
        : Dialogfenster(QStringLiteral("Zubehör mitnehmen?"), parent), m_vorschlaege(vorschlaege)
    {
        setObjectName(QStringLiteral("zubehoer-dialog"));
        // One tick per id, in the order of the suggestions: a later one with the same id decides.
        for (const ZubehoerVorschlag &v : vorschlaege)
            m_gewaehlt.insert(v.id, vorgewaehlt(v));

        QVBoxLayout *spalte = rollInhalt(breite, maxHoehe);
        spalte->addWidget(absatz(QStringLiteral("Zu «%1» ist Zubehör hinterlegt. Es steckt nicht in der Kombination "
                                                "und blockiert nichts – wer es mitnimmt, bekommt eine eigene Position.")
                                     .arg(artikelName),
                                 Schrift::klein(), QStringLiteral("zubehoer-text")));
        spalte->addSpacing(12);
        for (const ZubehoerVorschlag &v : vorschlaege)
            spalte->addWidget(zeile(v));

        auto *nichts = new TextKnopf(QStringLiteral("Nichts, danke"), [this] { reject(); }, this);
        nichts->setObjectName(QStringLiteral("zubehoer-nichts"));
        knoepfe()->addWidget(nichts);
        m_einfuegen = new Knopf({.text = QStringLiteral("Angehaktes einfügen"), .art = KnopfArt::primaer}, this);
        m_einfuegen->setObjectName(QStringLiteral("zubehoer-einfuegen"));
        knoepfe()->addWidget(m_einfuegen);
        zeigeKnopf();
    }

    // Walks the suggestions instead of the map, because a QMap iterates by ascending id and would
    // lose their order. Ticked suggestions 7, 3, 7 give 7, 3.
    QList<qint64> angehakt() const
    {
        QList<qint64> ids;
        for (const ZubehoerVorschlag &v : m_vorschlaege) {
            if (m_gewaehlt.value(v.id) && !ids.contains(v.id))
                ids.append(v.id);
        }
        return ids;
    }

private:
    QWidget *zeile(const ZubehoerVorschlag &v)
    {
        auto *w = new QWidget;
        auto *spalte = new QVBoxLayout(w);
        spalte->setContentsMargins(0, 0, 0, 10);
        spalte->setSpacing(2);
        // The handler below outlives the reference `v`, so it captures a copy of the id.
        const qint64 id = v.id;
        auto *haken = new Haken(QStringLiteral("%1 × %2").arg(v.menge).arg(v.name), m_gewaehlt.value(id),
                                [this, id](bool an) {
                                    // Writes the new state first, then brings every box of this id
                                    // in line with it, and last lets the button follow the changed
                                    // selection.
                                    m_gewaehlt.insert(id, an);
                                    for (Haken *h : m_haken.values(id))
                                        h->setzeAn(an);
                                    zeigeKnopf();
                                });
        haken->setObjectName(QStringLiteral("zubehoer-%1").arg(id));
        haken->setFont(thema::schrift(14, 600));
        // A multimap, since an id suggested twice has two boxes and both must be reachable from
        // the handler.
        m_haken.insert(id, haken);
        spalte->addWidget(haken);
        QString text;
        QColor farbe = farbe::c(farbe::textSekundaer);
        // An empty `frei` means there is no count to compare, not zero. With 2 free and 3 needed
        // the line reads "nur 2 frei" in the error colour; with 3 free it reads "3 im Zeitraum
        // frei". The row can be ticked in either case.
        if (!v.frei) {
            text = QStringLiteral("ohne eigenen Bestand");
        } else if (*v.frei < v.menge) {
            text = QStringLiteral("nur %1 frei").arg(*v.frei);
            farbe = farbe::c(farbe::fehler);
        } else {
            text = QStringLiteral("%1 im Zeitraum frei").arg(*v.frei);
        }
        auto *stand = textLabel(text, TextStil{thema::schrift(12.5), farbe});
        stand->setObjectName(QStringLiteral("zubehoer-frei-%1").arg(id));
        stand->setContentsMargins(einzug, 0, 0, 0);
        spalte->addWidget(stand);
        return w;
    }

    void zeigeKnopf()
    {
        // With nothing ticked the button gets an empty function, so it has no way to accept() an
        // empty choice.
        m_einfuegen->setzeAktion(angehakt().isEmpty() ? std::function<void()>() : [this] { accept(); });
    }

    // Kept as a copy for angehakt(), which needs the order of the suggestions after the
    // constructor is done.
    QList<ZubehoerVorschlag> m_vorschlaege;
    QMap<qint64, bool> m_gewaehlt;
    QMultiMap<qint64, Haken *> m_haken;
    Knopf *m_einfuegen;
};

} // namespace

// An unknown count does not stand in the way, and exactly enough is enough: 3 free for 3 needed
// starts ticked, 2 free does not.
bool vorgewaehlt(const ZubehoerVorschlag &v)
{
    return !v.frei || *v.frei >= v.menge;
}

// The name and the suggestions are taken by value, because references could dangle once the
// coroutine is suspended. `kontext` is used before the wait and not after it.
QCoro::Task<std::optional<QList<qint64>>> zeigeZubehoerDialog(QWidget *kontext, QString artikelName,
                                                             QList<ZubehoerVorschlag> vorschlaege)
{
    auto *dialog = new ZubehoerDialog(kontext ? kontext->window() : nullptr, artikelName, vorschlaege);
    DialogWeg weg{dialog};
    const int antwort = co_await zeigeDialog(dialog);
    // The dialog can disappear during the wait, so weg.dialog is checked before angehakt() is
    // called on it. Any answer other than Accepted gives nullopt, which is not the same as an
    // empty list.
    if (antwort != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    QList<qint64> ids = dialog->angehakt();
    co_return ids;
}

} // namespace quorvel::zubehoer_dialog
