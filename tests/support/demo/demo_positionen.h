#pragma once

#include "core/json/jsonwert.h"
#include "support/fakeserver.h"

#include <QList>

#include <map>
#include <optional>
#include <utility>

namespace quorvel::test {

// The positions of the demo projects, kept in memory for the run. A project that has positions
// gets one plan of sound, light and crew on first use (a heading per trade, a kit with its
// parts, a service charged by the half day, goods for sale, an optional line and a note), with
// the availability over its reservation letting one line run short and another use up exactly
// what is free; the gala also has rigging and a LED wall. Saves and moves change it from then on,
// and every saved line gets a new stamp. The totals' margin counts the costs the cost page keeps
// for the project.
class DemoPositionen
{
public:
    // GET "/projekte/{id}/positionen" of the project (its map as the project routes keep it).
    JsonWert antwort(const JsonObjekt &projekt);
    // POST "/projekte/{id}/positionen": the lines whose stamp is still the stored one are saved;
    // the others come back as conflicts.
    FakeServer::Antwort speichere(const JsonObjekt &projekt, const JsonWert &koerper);
    // POST "/projekte/{id}/position/{pos}/schieben": one step up or down among its siblings (a
    // kit with its parts); at the edge the code "am_rand".
    FakeServer::Antwort schiebe(const JsonObjekt &projekt, qint64 positionId, const QString &richtung);
    // The demo's switch for a conflict: someone else raises the line's quantity meanwhile.
    FakeServer::Antwort aendereFremd(const JsonObjekt &projekt, qint64 positionId);
    // The cost page's sub-hire of an article line: how many pieces come from a supplier; whether
    // the line is there.
    bool setzeZumietung(const JsonObjekt &projekt, qint64 positionId, qint64 menge);
    // POST "/projekte/{id}/position": a heading, a free-text line or an article of the
    // catalogue under "nach_id" (at the end without it); the moving head "MegaPointe" brings
    // three accessory suggestions, one of them short.
    FakeServer::Antwort fuegeEin(const JsonObjekt &projekt, const JsonWert &koerper);
    // POST "/projekte/{id}/zubehoer": the ticked accessories of an inserted article as lines of
    // their own under "nach_id".
    FakeServer::Antwort fuegeZubehoerEin(const JsonObjekt &projekt, const JsonWert &koerper);
    // POST "/projekte/{id}/position/{pos}/weg": the line goes; a kit's parts stay as lines of
    // their own.
    FakeServer::Antwort entferne(const JsonObjekt &projekt, qint64 positionId);
    // POST "/projekte/{id}/faktoren": days and factor of every rented article line anew from
    // the rental scale over the project's days.
    FakeServer::Antwort setzeFaktoren(const JsonObjekt &projekt);
    // GET "/projekte/{id}/vorschau/{art}": a one-page PDF of the document kind with the lines.
    FakeServer::Antwort vorschau(const JsonObjekt &projekt, const QString &art);

    // How many lines a project with positions starts with.
    static int anzahlAmAnfang(qint64 projektId);

private:
    QList<JsonObjekt> &zeilen(const JsonObjekt &projekt);
    QString neuerStand();
    // The index of a line, or -1.
    static int indexVon(const QList<JsonObjekt> &liste, qint64 positionId);
    // Where a line inserted under `nachId` goes: after that line's unit, at the end without one;
    // a line that is gone puts it at the end and says so in the answer.
    static qsizetype stelleUnter(const QList<JsonObjekt> &liste, const JsonWert &nachId, JsonWert &antwort);
    // A new line of a catalogue article: days and factor of the project, a service's days as
    // sent (1 without), no days for goods for sale.
    JsonObjekt artikelZeile(const JsonObjekt &projekt, const JsonObjekt &artikel, qint64 menge, double tage);
    // The accessories the demo suggests for an article over the project's reservation.
    static JsonListe demoZubehoerVon(const JsonObjekt &projekt, const JsonObjekt &artikel, qint64 menge);

    // The rental scale: the first day counts 1, each further one 0.7.
    static double demoStaffel(qint64 tage);
    static double demoRund(double wert);
    // The project's days of use, at least 1.
    static qint64 demoTage(const JsonObjekt &projekt);
    static bool demoGesperrt(const JsonObjekt &projekt);
    static bool demoIstTeil(const JsonObjekt &zeile);
    // A number as the editor sends it: German text ("12,50", "-3", "1.250") or a JSON number.
    static std::optional<double> demoZahl(const JsonWert &wert);
    // The units of a list: a top-level line with the parts that follow it, as index ranges.
    static QList<std::pair<int, int>> demoEinheiten(const QList<JsonObjekt> &zeilen);
    static double demoNetto(const JsonObjekt &z);
    static FakeServer::Antwort demoJsonAntwort(const JsonWert &wert, int status = 200);

    std::map<qint64, QList<JsonObjekt>> m_zeilen;
    qint64 m_staende = 0;
    qint64 m_naechsteId = 900001; // of inserted lines
};

} // namespace quorvel::test
