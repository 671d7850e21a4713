#pragma once

#include "technik_bausteine.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/material/models/artikelvoll.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;

// The pieces the cards of the article page share, and the frame every such card is built on.
namespace quorvel::material {

namespace artikel_karten {

// A control of a card's form under its label, never marked as required, without space below.
QWidget *mitLabel(const QString &label, QWidget *feld);
// A lower section of a card: a thin rule 12 px below what stands above, 12 px above `inhalt`.
QWidget *fuss(QWidget *inhalt);
// The line of an empty list: the small text with 6 px above and below.
QLabel *leer(const QString &text);
// A text in the body style and the muted colour.
QLabel *grau(const QString &text);
// Small grey text.
QLabel *klein(const QString &text);
// The small heading of a section inside a card.
QLabel *ueberschrift(const QString &text);
// The quiet cross that removes a row: in the error colour, with its tooltip (also its name for
// assistive technology).
QWidget *entfernenKnopf(const QString &tooltip, std::function<void()> onTap);
// Downloads a stored file under the standard error display of writes and, when bytes came,
// hands them to the system's viewer under `name` (made safe there).
QCoro::Task<> dateiZeigen(QWidget *kontext, QCoro::Task<QByteArray> laden, QString name);
// An article of the catalogue in a row: its name as a link to its page, then " · " and its
// article number in small grey text when it has one.
QWidget *artikelVerweis(const QString &name, const std::optional<QString> &sku, qint64 artikelId,
                        ProviderContainer &container);
// An entry of a list of catalogue articles: the name, or "name (sku)".
QString katalogText(const KatalogEintrag &eintrag);
// A column of rows (no margins, no spacing) added at the end of `ziel`: the layout a card fills
// anew with `leereLayout` for every record.
QVBoxLayout *zeilenIn(QBoxLayout *ziel);
// A row of controls that wraps when narrow, each centred in its line unless aligned otherwise.
QWidget *fliesszeile(const QList<QWidget *> &teile, int waagrecht = 10, int senkrecht = 6,
                     Qt::Alignment ausrichtung = {});
// A whole number from a typed quantity: trimmed, and 1 for anything that is none.
qint64 menge(const QString &text);
// The file name at the end of a path (after the last "/" or "\").
QString dateiname(const QString &pfad);

// Remembers which control below `wurzel` has the keyboard focus, by its name, so that the focus
// can go back to the control of that name once the controls were built anew or enabled again.
class FokusMerker
{
public:
    explicit FokusMerker(QWidget *wurzel);
    void zurueck() const;

private:
    QPointer<QWidget> m_wurzel;
    QString m_name;
};

} // namespace artikel_karten

// A card of the article page for one full article. It never patches its own list: each change
// is one write through technikAendern, which reloads the article, and the page hands the new
// record to `zeige`, while what the user entered and has not sent stays. One change at a time:
// while it runs, `laeuft` is set and the controls that start changes are disabled.
class ArtikelKarte : public QWidget
{
    Q_OBJECT
public:
    // The record after a reload of the same article: the rows follow it, input stays.
    void nimm(const ArtikelVoll &voll);
    const ArtikelVoll &voll() const { return m_voll; }
    bool laeuft() const { return m_laeuft; }

protected:
    ArtikelKarte(ArtikelVoll voll, ProviderContainer &container, QWidget *parent);

    // Shows `voll()` (called by nimm and once the card is built).
    virtual void zeige() = 0;
    // Called when `laeuft` changes: enables or disables the controls that start changes (those
    // made with `sperrbar`; a card with further rules adds them).
    virtual void zeigeLauf();
    // A control that starts a change: disabled while one runs.
    template<class W>
    W *sperrbar(W *w)
    {
        m_sperrbar.append(w);
        w->setEnabled(!m_laeuft);
        return w;
    }

    // Runs one change: nothing (false) while another runs; true when the write brought back an
    // article. Failures are shown by technikAendern.
    QCoro::Task<bool> lauf(TechnikAenderung aenderung);
    // Starts a coroutine that ends with the card.
    template<class F>
    void starte(F erzeuge)
    {
        m_scope.starte(std::move(erzeuge));
    }
    qint64 id() const { return m_voll.artikel.id; }

    ProviderContainer &m_container;

private:
    ArtikelVoll m_voll;
    bool m_laeuft = false;
    QList<QPointer<QWidget>> m_sperrbar;
    TaskScope m_scope{QStringLiteral("Änderung am Artikel gescheitert")};
};

} // namespace quorvel::material
