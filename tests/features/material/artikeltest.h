#pragma once

#include "materialtest.h"

#include "core/platform/dienste.h"
#include "features/material/presentation/artikel_screen.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QUrl>

namespace quorvel::test {

// A user who holds every right on articles, inspections included.
inline const QByteArray artikelNutzer =
    R"({"id":1,"name":"Katrin Berg","role":"lager","rechte":["items.view","items.edit","items.stock","items.delete","items.pruefen"]})";

// Remembers what the app asked the system to open.
class MerkOeffner final : public Oeffner
{
public:
    bool oeffne(const QUrl &adresse) override
    {
        geoeffnet << adresse;
        return true;
    }
    QList<QUrl> geoeffnet;
};

// Answers the open panel with the next prepared path (none: cancelled).
class MerkWaehler final : public DateiWaehler
{
public:
    QCoro::Task<QStringList> waehle(QString bezeichnung, QStringList endungen, bool mehrere) override;
    QStringList gefragt; // "label|extensions"
    QList<QStringList> antworten;
};

// A full article as the server sends it: the article 7 with `artikel` added to its fields,
// all rights, and `rest` added to the record (",\"key\":…" pieces).
QByteArray artikelVoll(const QByteArray &artikel = {}, const QByteArray &rest = {},
                    const QByteArray &rechte = R"({"bearbeiten":1,"bestand":1,"loeschen":1,"pruefen":1})");

// A serialized radio set with something on every tab: units in every status, proofs overdue
// and due soon, documents, technical data, parts, blocked periods, bookings and a network block.
QByteArray reichesVoll();

// The texts shown below `wurzel`, in the order the widgets were made: labels, links, badges,
// buttons (hidden ones left out).
QStringList sichtbareTexte(QWidget *wurzel);

// Types `text` into the labelled single-line field `schluessel` below `wurzel`, replacing its text.
void tippeIn(QWidget *wurzel, const QString &schluessel, const QString &text);

// The text of the window's snack bar, empty when none shows.
QString meldung();

// The catalogue session with the article page: the article 7 served from `voll`, files opened
// and chosen through the remembering fakes.
struct ArtikelUmgebung : KatalogUmgebung
{
    ArtikelUmgebung();
    ~ArtikelUmgebung();

    // Serves `voll` for article 7 (any period) from now on.
    void dient(const QByteArray &voll);
    // Shows the page of article 7 with `voll` and waits for its first record.
    material::ArtikelScreen *zeigeArtikel(const QByteArray &voll, QSize groesse = {1200, 800});
    // Clicks the tab and waits for its card.
    QWidget *waehleReiter(const QString &name);
    // The page's card of the active tab.
    QWidget *karte() const;
    // Answers a question dialog ("frage") with its confirm button or with "Abbrechen".
    static void beantworte(bool ja);

    MerkOeffner oeffner;
    MerkWaehler waehler;
    material::ArtikelScreen *seite = nullptr;
};

} // namespace quorvel::test
