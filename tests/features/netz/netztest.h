#pragma once

#include "support/seitentest.h"

#include <QByteArray>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <iterator>

namespace quorvel::test {

inline const QByteArray netzNutzer = R"({"id":1,"name":"Katrin","role":"admin","rechte":["netz.view","items.view","items.edit"]})";

// The texts shown below `wurzel` in the order the widgets were made: cells, pills, labels and
// buttons (hidden ones left out).
QStringList netzTexte(QWidget *wurzel);

// Whether a widget below `wurzel` reads as `text` to assistive technology (a card's title with
// its subtitle).
bool netzHatTitel(QWidget *wurzel, const QString &text);

// The text of the window's snack bar, empty when none shows.
QString netzMeldung();

// A page of the releases overview with `zeilen` (JSON objects joined by commas) and `rest`
// added to the record (",\"key\":…" pieces).
QByteArray freigabenJson(const QByteArray &zeilen, const QByteArray &rest = {}, int gesamt = -1);

// A signed-in session against a fake server with a window for one widget; the clock stands
// still, so that retries wait until the test moves it.
struct NetzUmgebung : SeitenTest
{
    bool meldeAn(const QByteArray &nutzer = netzNutzer) { return sitzung.meldeAn(nutzer); }

    template<class W>
    W *zeige(W *inhalt, QSize groesse = {1100, 760})
    {
        return SeitenTest::zeige<W>([inhalt] { return inhalt; }, groesse);
    }

    // The requests to `pfad` (the full path, without query), in order.
    QList<FakeServer::Anfrage> anfragenNach(const QString &pfad) const { return server.anfragenNach(pfad); }

    static void ruhe(int ms = 60) { QTest::qWait(ms); }
};

} // namespace quorvel::test
