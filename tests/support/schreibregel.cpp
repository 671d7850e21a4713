/*
 * Plays one fault per table row against a write and compares the keys the route received. The row
 * sets the fault, a first press sends the request, the retry question is answered where the family
 * asks one, and a second press follows once the screen is ready. Then the first key is compared
 * with the last, and the number of changes carried out is checked. Two rows differ: the unreadable
 * answer ends after one press, and the accepted repetition takes the place of the second press.
 */
#include "schreibregel.h"

#include "core/api/einmalig.h"
#include "support/apitest.h"
#include "support/fakeuhr.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QDialog>
#include <QtTest>

namespace quorvel::test::schreibregel {

namespace {

using S = EinmalRoute::Stoerung;

struct Zeile
{
    const char *name;
    Fall fall;
};

constexpr Zeile kZeilen[] = {
    {"Zeitüberschreitung", Fall::zeitueberschreitung}, {"Verbindung weg", Fall::verbindungWeg},
    {"502 nach dem Speichern", Fall::serverfehler},    {"in_arbeit, abgelehnt", Fall::inArbeit},
    {"in_arbeit, erneut", Fall::inArbeitErneut},       {"endgültig abgelehnt", Fall::abgelehnt},
    {"geändert", Fall::geaendert},                     {"Antwort unlesbar", Fall::unlesbar},
};

// Waits for at least `anfragen` keys, not exactly that many, so that a request sent again does not
// fail the wait.
bool wartet(const Familie &f, qsizetype anfragen)
{
    return warteBis([&] { return f.route.schluessel().size() >= anfragen; }, 10000);
}

// Answers the open retry question.
bool beantworte(bool erneut)
{
    QDialog *dialog = findeDialog(QStringLiteral("nochmal-frage"), 0);
    if (!dialog)
        return false;
    klicke(finde(erneut ? QStringLiteral("nochmal-erneut") : QStringLiteral("nochmal-abbrechen"), dialog));
    return warteBis([] { return !finde<QDialog>(QStringLiteral("nochmal-frage")); });
}

} // namespace

void tabelle(bool mitFrage, bool aenderbar)
{
    QTest::addColumn<Fall>("fall");
    for (const Zeile &z : kZeilen) {
        if ((z.fall == Fall::inArbeitErneut && !mitFrage) || (z.fall == Fall::geaendert && !aenderbar))
            continue;
        QTest::newRow(z.name) << z.fall;
    }
}

void pruefe(const Familie &f)
{
    QFETCH(Fall, fall);
    // `geaendert` belongs here because it plays the same lost connection as `verbindungWeg`.
    const bool keinNetz = fall == Fall::zeitueberschreitung || fall == Fall::verbindungWeg || fall == Fall::geaendert;
    switch (fall) {
    case Fall::zeitueberschreitung:
        f.route.stoere({S::zeitueberschreitung});
        break;
    case Fall::verbindungWeg:
    case Fall::geaendert:
        f.route.stoere({S::verbindungWeg});
        break;
    case Fall::serverfehler:
        f.route.stoere({S::serverfehler});
        break;
    case Fall::inArbeit:
    case Fall::inArbeitErneut:
        f.route.stoere({S::inArbeit});
        break;
    case Fall::abgelehnt:
        f.route.stoere({S::abgelehnt});
        break;
    case Fall::unlesbar:
        f.route.stoere({S::unlesbar});
        break;
    }

    f.druecke();
    QVERIFY2(wartet(f, 1), "die erste Anfrage kam nicht an");
    if (fall == Fall::zeitueberschreitung) {
        // The clock moves only once the client has reported the request as sent.
        f.zugang.nachziehen(f.server);
        f.uhr.vorspulen(f.grenzeMs);
    }
    if (fall == Fall::unlesbar) {
        QVERIFY(warteBis([&] { return f.bereit() && f.meldung() == einmalig::erledigtOhneAntwort(); }));
        QCOMPARE(f.route.ausgefuehrt(), 1);
        return;
    }
    if (f.frage && (keinNetz || fall == Fall::inArbeit || fall == Fall::inArbeitErneut)) {
        if (!findeDialog(QStringLiteral("nochmal-frage"), 10000))
            QFAIL("die Frage nach der Wiederholung kam nicht");
        // The fault is cleared before the answer, because accepting makes the client repeat the
        // request, and that repetition must succeed.
        f.route.stoere({});
        QVERIFY(beantworte(fall == Fall::inArbeitErneut));
    }
    QVERIFY2(warteBis([&] { return f.bereit(); }, 10000), "der Bildschirm nimmt keinen zweiten Druck an");
    // Families without the question, and rows that do not bring it up, get here without the reset
    // above.
    f.route.stoere({});
    // Qt may have sent the first press more than once (a dropped connection): all under its key.
    const qsizetype erste = f.route.schluessel().size();
    // The accepted repetition was already the second request and is counted in `erste`, so the
    // loop below checks that its key equals the first.
    if (fall != Fall::inArbeitErneut) {
        if (fall == Fall::geaendert)
            f.aendere();
        f.druecke();
        QVERIFY2(wartet(f, erste + 1), "die zweite Anfrage kam nicht an");
        QVERIFY(warteBis([&] { return f.bereit(); }, 10000));
    }

    const QList<QByteArray> schluessel = f.route.schluessel();
    const QByteArray erster = schluessel.first();
    QVERIFY(!erster.isEmpty());
    for (qsizetype i = 1; i < erste; ++i)
        QCOMPARE(schluessel.at(i), erster);
    // If the first press arrived twice, `erste` is 2: the loop has compared index 1 with index 0,
    // and the second press is compared from here on.
    const QByteArray zweiter = schluessel.last();
    const bool neuerSchluessel = fall == Fall::abgelehnt || fall == Fall::geaendert;
    QCOMPARE(zweiter != erster, neuerSchluessel);
    // Each intended change once: a changed body is a second one.
    QCOMPARE(f.route.ausgefuehrt(), fall == Fall::geaendert ? 2 : 1);
}

} // namespace quorvel::test::schreibregel
