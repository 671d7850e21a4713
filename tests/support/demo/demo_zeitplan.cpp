// The schedule of P-2026-043 "Stadtfest Kassel" around the demo server's today, kept in memory
// and changed by the schedule writes: preparation in the store, set-up with the load-in at
// 07:00, the show, the strike, and the acceptance; the project's calendar of 90 days derived
// from it (articles free, scarce, missing and sub-hired, a service, crew staffed and
// requested, positions following a phase, with their own period or the project's) and its
// tasks, whose due dates follow their reference points. Every other project with positions has
// a schedule derived from its dates (set-up, event, strike; the gala also its acceptance), and a
// confirmed or picked one three tasks around its set-up; its calendar shows the same phases and
// milestones. The project page's side column and tab count read the same tasks.
//
// The demo's switch (not a route of the firm's server): POST "/api/v1/demo/zeitplan/betroffen"
// with {"an":true} makes every write that touches the phase "Show" answer that two confirmed
// crew places moved.
#include "demo_zeitplan.h"
#include "demo_zeit.h"

#include "demo_projekte.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace quorvel::test {

namespace {

// The one project whose schedule is stored and can be edited. The others are worked out again for
// each request.
constexpr qint64 demoZeitplanProjekt = 1043;

// Counts from the real today, so the result must not go through demoVerlegt as well. ISO text
// sorts in date order, and the string comparisons of dates further down rely on that.
QString demoZeitplanTag(int tage)
{
    return demoHeute().addDays(tage).toString(Qt::ISODate);
}

// Both dates are ISO text and both days belong to the phase, so a phase of one day has the same
// date twice. The lists below fill this type by field order.
struct DemoZpPhase
{
    qint64 id;
    QString name;
    QString von;
    QString bis;
    QString kind;
    QString note;
};

// An empty time means the milestone has only a day. The calendar then leaves the time out, while
// the plan sends it as empty text.
struct DemoZpMeilenstein
{
    qint64 id;
    QString name;
    QString tag;
    QString zeit;
    bool wichtig = false;
    QString note;
};

// A position gets its period from a phase, from its own dates or from the reservation, in that
// order. demoZeitraumVon makes the choice, so readers should ask it and not take the two date
// fields directly.
struct DemoZpPosition
{
    qint64 id;
    QString name;
    int menge;
    int zumiete;
    qint64 phase = 0; // 0: not bound to a phase
    bool eigen = false;
    QString von;
    QString bis;
};

// The due date is not stored as such. demoAufgabenJson works it out from the reference point and
// the offset, and uses the fixed date only when the reference leads nowhere.
struct DemoZpAufgabe
{
    qint64 id;
    QString titel;
    bool erledigt = false;
    QString bezug; // a reference key, or empty
    // No value and 0 give the same due date, but only a set offset is sent as "due_offset".
    std::optional<int> versatz;
    QString datum;
    QString owner;
};

// One object of this type is shared by the routes and holds their changes. Others are short-lived
// frames that demoStandVon fills for a project with a derived schedule.
struct DemoZpStand
{
    QList<DemoZpPhase> phasen;
    QList<DemoZpMeilenstein> meilensteine;
    QList<DemoZpPosition> positionen;
    QList<DemoZpAufgabe> aufgaben;
    // One counter for new phases, milestones and tasks. It is raised before use, so the first new
    // id is 501, above the 101 to 405 given out below.
    qint64 naechsteId = 500;
    bool betroffen = false;
    // Derived tasks are rebuilt on each read, so their ticks have to be kept outside them.
    QSet<QString> andereErledigt; // "<project>:<task>" of other projects' ticked tasks

    // An empty tag type whose only use is to pick the constructor that leaves the lists empty.
    struct Leer
    {
    };
    // Without the Stadtfest's data: the frame of another project's derived schedule.
    explicit DemoZpStand(Leer) {}

    // The ids tie the lists together: positions name a phase by id, and tasks name a phase or
    // milestone in their reference key. Changing an id here means changing each place that points
    // to it, including the fixed ids in demoKalenderJson.
    DemoZpStand()
    {
        phasen = {{101, "Prep", demoZeitplanTag(-3), demoZeitplanTag(-2), "prep", "Halle 2, Tor 4"},
                  {102, "Aufbau", demoZeitplanTag(-1), demoZeitplanTag(-1), "aufbau", ""},
                  {103, "Show", demoZeitplanTag(0), demoZeitplanTag(1), "durch", "Zwei Bühnen, Einlass 16 Uhr"},
                  {104, "Abbau", demoZeitplanTag(2), demoZeitplanTag(2), "abbau", ""}};
        meilensteine = {{201, "Load-in", demoZeitplanTag(-1), "07:00", true, "Anlieferung über die Treppenstraße"},
                        {202, "Abnahme", demoZeitplanTag(0), "", false, ""},
                        {203, "Soundcheck", demoZeitplanTag(0), "14:00", false, ""},
                        {204, "Einlass", demoZeitplanTag(0), "16:00", true, "Zwei Eingänge, Taschenkontrolle"}};
        // These show the three kinds of period: 301 and 304 follow a phase, 302 has its own dates,
        // and 303 has neither and so takes the whole reservation, from three days ago to two days
        // ahead.
        positionen = {{301, "Mischpult 48 Kanäle", 1, 0, 102, false, {}, {}},
                      {302, "Moving Head Spot", 24, 4, 0, true, demoZeitplanTag(-1), demoZeitplanTag(1)},
                      {303, "Traverse 3 m", 40, 0, 0, false, {}, {}},
                      {304, "Line-Array L-Acoustics K2", 12, 0, 103, false, {}, {}}};
        // Three of these are late from the start. Task 401 is due three days before the
        // acceptance, which is today, 403 was due two days ago, and 405 is due two days before
        // yesterday's load-in. Task 404 is also past its date but is ticked, so it does not count
        // as late.
        aufgaben = {{401, "Funkfrequenzen anmelden", false, "milestone:202", -3, {}, "Jonas Berg"},
                    {402, "Hotelzimmer für die Crew buchen", false, {}, {}, demoZeitplanTag(5), "Katrin Lehmann"},
                    {403, "Rigging-Plan an die Halle schicken", false, {}, {}, demoZeitplanTag(-2), "Tom Weber"},
                    {404, "Strom beim Veranstalter bestätigen", true, "phase:102", -1, {}, "Katrin Lehmann"},
                    {405, "Load-in mit der Stadt abstimmen", false, "milestone:201", -2, {}, {}}};
    }

    // The pointer leads into the list itself, so use it before phases are added or removed. Null
    // means that no phase has this id.
    const DemoZpPhase *phase(qint64 id) const
    {
        for (const DemoZpPhase &p : phasen) {
            if (p.id == id)
                return &p;
        }
        return nullptr;
    }
    // Names need not be unique, and the first match in list order wins.
    const DemoZpPhase *phaseNamens(const QString &name) const
    {
        for (const DemoZpPhase &p : phasen) {
            if (p.name == name)
                return &p;
        }
        return nullptr;
    }

    // The reservation: from the first phase's start to the last phase's end.
    QString reserveVon() const
    {
        // The search starts at today, so the reservation includes today even when all phases lie
        // later. Without phases it is today alone. With the starting data it begins three days
        // ago.
        QString von = demoZeitplanTag(0);
        for (const DemoZpPhase &p : phasen)
            von = qMin(von, p.von);
        return von;
    }
    QString reserveBis() const
    {
        // The counterpart for the end: the latest phase end, but not before today.
        QString bis = demoZeitplanTag(0);
        for (const DemoZpPhase &p : phasen)
            bis = qMax(bis, p.bis);
        return bis;
    }

    // The start of a reference point; empty for none.
    QString punktVon(const QString &schluessel) const
    {
        // Keys have the form "phase:102" or "milestone:202". An empty key, or one whose phase or
        // milestone was removed, matches nothing and gives empty text, which demoAufgabenJson
        // takes as no reference.
        for (const DemoZpPhase &p : phasen) {
            if (schluessel == QStringLiteral("phase:%1").arg(p.id))
                return p.von;
        }
        for (const DemoZpMeilenstein &m : meilensteine) {
            if (schluessel == QStringLiteral("milestone:%1").arg(m.id))
                return m.tag;
        }
        return {};
    }
    QString punktName(const QString &schluessel) const
    {
        for (const DemoZpPhase &p : phasen) {
            if (schluessel == QStringLiteral("phase:%1").arg(p.id))
                return p.name;
        }
        for (const DemoZpMeilenstein &m : meilensteine) {
            if (schluessel == QStringLiteral("milestone:%1").arg(m.id))
                return m.name;
        }
        return {};
    }
};

// The schedule of another project, derived from its dates: set-up on the first day of the
// reservation, the event, the strike on its last day; none for a project without positions.
struct DemoAbgeleitet
{
    // Both lists stay empty when the project is unknown or has no positions.
    QList<DemoZpPhase> phasen;
    QList<DemoZpMeilenstein> meilensteine;
};

DemoAbgeleitet demoAbgeleitet(qint64 projektId)
{
    DemoAbgeleitet plan;
    const std::optional<JsonObjekt> p = demoLaufendesProjekt(projektId);
    // A count that is missing or not a number is treated as zero and gives an empty plan.
    if (!p || parse::asInt((*p)["positionen_anzahl"]).value_or(0) <= 0)
        return plan;
    const QString von = (*p)["reserve_start"].toText();
    const QString bis = (*p)["reserve_end"].toText();
    // Ten times the project id leaves the last digit free, so ids of different projects cannot
    // clash: project 1014 gets the phases 10141 to 10143 and the milestone 10149.
    const qint64 basis = projektId * 10;
    plan.phasen = {{basis + 1, "Aufbau", von, von, "aufbau", ""},
                   {basis + 2, "Veranstaltung", (*p)["usage_start"].toText(), (*p)["usage_end"].toText(), "durch", ""},
                   {basis + 3, "Abbau", bis, bis, "abbau", ""}};
    if (projektId == 1014)
        plan.meilensteine = {{basis + 9, "Abnahme", (*p)["usage_start"].toText(), "12:00", true, ""}};
    return plan;
}

// The tasks of another project: a confirmed or picked one has three around its set-up, one of
// them long due, one shortly before, one without a date.
QList<DemoZpAufgabe> demoAbgeleiteteAufgaben(qint64 projektId)
{
    const std::optional<JsonObjekt> p = demoLaufendesProjekt(projektId);
    const DemoAbgeleitet plan = demoAbgeleitet(projektId);
    // The check for an empty plan also protects the call of first() below.
    if (!p || plan.phasen.isEmpty())
        return {};
    const QString status = (*p)["status"].toText();
    if (status != u"bestaetigt" && status != u"kommissioniert")
        return {};
    const QString aufbau = QStringLiteral("phase:%1").arg(plan.phasen.first().id);
    // Offsets count from the first day of the set-up. With a set-up ten days ahead, the first task
    // was due eleven days ago and is late, and the second is due in seven days. The third has
    // neither reference nor date, so it can never be late.
    return {{1, "Funkfrequenzen anmelden", false, aufbau, -21, {}, "Jonas Berg"},
            {2, "Ablaufplan an die Crew", false, aufbau, -3, {}, "Katrin Lehmann"},
            {3, "Catering für den Abbau klären", false, {}, {}, {}, {}}};
}

// The plan and the calendar describe the same phases with different keys: "date_from" and "kind"
// here, "von" and "art" in demoKalenderProjekt. The important flag is a number here and a boolean
// there, so a new field has to be added to both in its own form.
JsonWert demoZeitplanPlanJson(const DemoZpStand &z)
{
    JsonListe phasen;
    for (const DemoZpPhase &p : z.phasen)
        phasen.append(JsonWert::objekt({{"id", p.id}, {"name", p.name}, {"date_from", p.von}, {"date_to", p.bis},
                                        {"kind", p.kind}, {"note", p.note}}));
    JsonListe meilensteine;
    for (const DemoZpMeilenstein &m : z.meilensteine)
        meilensteine.append(JsonWert::objekt({{"id", m.id}, {"name", m.name}, {"day", m.tag}, {"at_time", m.zeit},
                                              {"important", m.wichtig ? 1 : 0}, {"note", m.note}}));
    return JsonWert::objekt({{"phasen", phasen}, {"meilensteine", meilensteine}});
}

// Builds one bar of a calendar row. The caller passes what differs by row: amounts for material,
// status and a caption for crew.
JsonWert demoEinsatz(const QString &von, const QString &bis, JsonObjekt mehr)
{
    JsonObjekt e{{"von", von}, {"bis", bis}};
    for (const JsonMitglied &m : mehr)
        e.setze(m.schluessel, m.wert);
    return JsonWert(std::move(e));
}

// The period a position is in use: its phase's, its own or the reservation.
std::pair<QString, QString> demoZeitraumVon(const DemoZpStand &z, const DemoZpPosition &p)
{
    // An id whose phase cannot be found does not end the search. The position then falls back on
    // its own dates, and without those on the reservation.
    if (p.phase) {
        if (const DemoZpPhase *phase = z.phase(p.phase))
            return {phase->von, phase->bis};
    }
    if (p.eigen)
        return {p.von, p.bis};
    return {z.reserveVon(), z.reserveBis()};
}

// The calendar's frame of a project: 90 days from a month before `anfang`, with the phases and
// milestones of its schedule.
JsonWert demoKalenderProjekt(const DemoZpStand &z, const QDate &anfang)
{
    JsonListe phasen;
    for (const DemoZpPhase &p : z.phasen)
        phasen.append(JsonWert::objekt({{"id", p.id}, {"name", p.name}, {"von", p.von}, {"bis", p.bis}, {"art", p.kind}}));
    JsonListe meilensteine;
    for (const DemoZpMeilenstein &m : z.meilensteine) {
        JsonObjekt ms{{"name", m.name}, {"tag", m.tag}, {"wichtig", m.wichtig}};
        if (!m.zeit.isEmpty())
            ms.setze(QStringLiteral("zeit"), m.zeit);
        meilensteine.append(JsonWert(std::move(ms)));
    }
    // Both ends count: 30 days before, the day itself and 59 days after make 90. "heute" is the
    // real today even when the frame starts from another project's date.
    return JsonWert::objekt({{"von", anfang.addDays(-30).toString(Qt::ISODate)},
                             {"bis", anfang.addDays(59).toString(Qt::ISODate)},
                             {"heute", demoZeitplanTag(0)},
                             {"phasen", phasen},
                             {"meilensteine", meilensteine}});
}

// The rows and their amounts are fixed, and only their periods are read from the schedule. A write
// therefore moves bars but does not change how much is free. The positions further down are built
// wholly from the kept state.
JsonWert demoKalenderJson(const DemoZpStand &z)
{

    // An id that is not in the list gets the reservation, so each row still has a period to show.
    const auto periode = [&z](qint64 positionId) {
        for (const DemoZpPosition &p : z.positionen) {
            if (p.id == positionId)
                return demoZeitraumVon(z, p);
        }
        return std::pair<QString, QString>(z.reserveVon(), z.reserveBis());
    };
    const auto [pultVon, pultBis] = periode(301);
    const auto [spotVon, spotBis] = periode(302);
    const auto [traverseVon, traverseBis] = periode(303);
    const auto [k2Von, k2Bis] = periode(304);
    // The phase is looked up by name here, so the crew bars also follow a "Show" that was removed
    // and entered again under a new id. Once no phase has that name, they span the reservation.
    const DemoZpPhase *show = z.phaseNamens(QStringLiteral("Show"));
    const QString showVon = show ? show->von : z.reserveVon();
    const QString showBis = show ? show->bis : z.reserveBis();
    // The set-up is looked up by id, so it is still found after a rename. Only its first day is
    // used.
    const QString aufbauVon = z.phase(102) ? z.phase(102)->von : z.reserveVon();

    // The free amount is the stock less own and sub-hired use: 24 - 12 - 8 leaves 4 of the K2, and
    // 18 - 20 gives -2 for the spots, which is the shortage. Keep the three numbers in step when
    // changing one, as nothing here computes them.
    JsonListe zeilen{
        JsonWert::objekt({{"typ", "material"}, {"name", "Line-Array L-Acoustics K2"}, {"unter", "Ton"}, {"bestand", 24},
                          {"einsaetze", JsonListe{demoEinsatz(k2Von, k2Bis, {{"frei", 4}, {"eigen", 12}, {"fremd", 8}})}}}),
        JsonWert::objekt({{"typ", "material"}, {"name", "Mischpult 48 Kanäle"}, {"unter", "Ton"}, {"bestand", 2},
                          {"einsaetze", JsonListe{demoEinsatz(pultVon, pultBis, {{"frei", 1}, {"eigen", 1}})}}}),
        JsonWert::objekt({{"typ", "material"}, {"name", "Traverse 3 m"}, {"unter", "Rigging"}, {"bestand", 40},
                          {"einsaetze", JsonListe{demoEinsatz(traverseVon, traverseBis, {{"frei", 0}, {"eigen", 40},
                                                                                      {"was", "Alles im Einsatz"}})}}}),
        JsonWert::objekt({{"typ", "material"}, {"name", "Moving Head Spot"}, {"unter", "Licht"}, {"bestand", 18},
                          {"einsaetze", JsonListe{demoEinsatz(spotVon, spotBis, {{"frei", -2}, {"eigen", 20}, {"fremd", 0}})}}}),
        JsonWert::objekt({{"typ", "material"}, {"name", "Bühnenpodest 2 × 1 m"}, {"unter", "Bühne"}, {"bestand", 0},
                          {"miete", "Zumietung bei Bühnen Schröder"},
                          {"einsaetze", JsonListe{demoEinsatz(z.reserveVon(), z.reserveBis(), {{"miete", true}, {"eigen", 20}})}}}),
        JsonWert::objekt({{"typ", "material"}, {"name", "Transport 7,5 t"}, {"unter", "Logistik"},
                          {"wort", "Dienstleistung"}, {"miete", "Spedition Nordhessen"},
                          {"einsaetze", JsonListe{demoEinsatz(z.reserveVon(), z.reserveVon(), {{"miete", true}, {"eigen", 1}})}}}),
        JsonWert::objekt({{"typ", "personal"}, {"name", "Ton"}, {"unter", "FOH"},
                          {"einsaetze", JsonListe{demoEinsatz(showVon, showBis, {{"status", "fest"}, {"was", "Tobias Reuter"}})}}}),
        JsonWert::objekt({{"typ", "personal"}, {"name", "Rigging"}, {"unter", "Rigger"},
                          {"einsaetze", JsonListe{demoEinsatz(aufbauVon, aufbauVon, {{"status", "fest"}, {"was", "Mara Lindner"}}),
                                                  demoEinsatz(showVon, showBis, {{"status", "angefragt"}, {"was", "2 angefragt"}})}}}),
    };

    JsonListe positionen;
    for (const DemoZpPosition &p : z.positionen) {
        const auto [von, bis] = demoZeitraumVon(z, p);
        JsonObjekt pos{{"id", p.id}, {"name", p.name}, {"menge", p.menge}, {"zumiete", p.zumiete},
                       {"von", von}, {"bis", bis}};
        // The phase is sent only while it exists, so an answer does not name an id that is absent
        // from its own phase list.
        if (p.phase && z.phase(p.phase))
            pos.setze(QStringLiteral("phase"), p.phase);
        pos.setze(QStringLiteral("eigen"), p.eigen);
        positionen.append(JsonWert(std::move(pos)));
    }

    return JsonWert::objekt({{"projekt", demoKalenderProjekt(z, demoHeute())},
                             {"zeilen", zeilen},
                             {"positionen", positionen}});
}

JsonWert demoAufgabenJson(const DemoZpStand &z)
{
    const QString heute = demoZeitplanTag(0);
    JsonListe aufgaben;
    for (const DemoZpAufgabe &a : z.aufgaben) {
        // The fixed date is the starting value, and a reference that can be resolved replaces it.
        // A phase starting on 18 March with an offset of -3 gives 15 March, whatever fixed date is
        // stored. A missing offset counts as 0, the day of the reference itself.
        QString faellig = a.datum;
        const QString punkt = z.punktVon(a.bezug);
        if (!punkt.isEmpty())
            faellig = QDate::fromString(punkt, Qt::ISODate).addDays(a.versatz.value_or(0)).toString(Qt::ISODate);
        JsonObjekt o{{"id", a.id}, {"title", a.titel}, {"done", a.erledigt}};
        const QString name = z.punktName(a.bezug);
        // The answer carries the name, such as "Abnahme", and not the key "milestone:202".
        o.setze(QStringLiteral("bezug"), name.isEmpty() ? QString() : name);
        if (a.versatz)
            o.setze(QStringLiteral("due_offset"), *a.versatz);
        if (!faellig.isEmpty())
            o.setze(QStringLiteral("faellig"), faellig);
        // A task due today is not late yet, and a ticked or undated one never is. The comparison
        // works on text because both sides are ISO dates.
        o.setze(QStringLiteral("spaet"), !a.erledigt && !faellig.isEmpty() && faellig < heute);
        if (!a.owner.isEmpty())
            o.setze(QStringLiteral("owner"), a.owner);
        aufgaben.append(JsonWert(std::move(o)));
    }
    // The points a task can refer to. Type and id joined by a colon give the key that punktVon and
    // punktName look for.
    JsonListe punkte;
    for (const DemoZpPhase &p : z.phasen)
        punkte.append(JsonWert::objekt({{"typ", "phase"}, {"id", p.id}, {"name", p.name}, {"von", p.von}}));
    for (const DemoZpMeilenstein &m : z.meilensteine)
        punkte.append(JsonWert::objekt({{"typ", "milestone"}, {"id", m.id}, {"name", m.name}, {"von", m.tag}}));
    return JsonWert::objekt({{"aufgaben", aufgaben}, {"punkte", punkte}});
}

// The schedule of a project as its tab shows it: the Stadtfest's kept one, else the one derived
// from its dates with the ticks made in this run.
DemoZpStand demoStandVon(const DemoZpStand &z, qint64 projektId)
{
    // The result is a copy, so changes made to it are lost. Writes have to go to the shared
    // object.
    if (projektId == demoZeitplanProjekt)
        return z;
    DemoZpStand anderer{DemoZpStand::Leer{}};
    const DemoAbgeleitet plan = demoAbgeleitet(projektId);
    anderer.phasen = plan.phasen;
    anderer.meilensteine = plan.meilensteine;
    for (DemoZpAufgabe a : demoAbgeleiteteAufgaben(projektId)) {
        // The project belongs in the key because each project's derived tasks are numbered 1 to 3.
        // Task 2 of project 1014 is kept as "1014:2", and the tick route must build the same text.
        a.erledigt = z.andereErledigt.contains(QStringLiteral("%1:%2").arg(projektId).arg(a.id));
        anderer.aufgaben.append(a);
    }
    return anderer;
}

// Gives code outside the routes a way to the state without keeping it alive. The pointer is weak,
// so lock() returns null before any routes are set up and after the last owner is gone. It is
// returned by reference so that demoZeitplanRouten can set it.
std::weak_ptr<DemoZpStand> &laufenderZeitplan()
{
    static std::weak_ptr<DemoZpStand> stand;
    return stand;
}

FakeServer::Antwort demoZeitplanJson(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

// The common answer to refused input: status 422 with one message. Handlers return it before they
// change anything, so a refused write leaves the schedule as it was.
FakeServer::Antwort demoZeitplanAbsage(const QString &meldung)
{
    return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {meldung});
}

FakeServer::Antwort demoNurP1043()
{
    return demoZeitplanAbsage(QStringLiteral("In der Demo lässt sich nur der Zeitplan von P-2026-043 ändern."));
}

// An empty body is read as an empty object, so the handlers meet missing fields and answer with
// their usual messages.
JsonWert demoZeitplanKoerper(const FakeServer::Anfrage &a)
{
    return a.body.isEmpty() ? JsonWert(JsonObjekt()) : JsonWert::ausJson(a.body);
}

// A missing field becomes empty text, and so does one of spaces only. The checks for a required
// field therefore need just isEmpty().
QString demoZeitplanText(const JsonWert &koerper, const char *schluessel)
{
    return parse::asText(koerper[QLatin1String(schluessel)]).value_or(QString()).trimmed();
}

// Use it only in routes whose first placeholder is the project. Text that is not a number converts
// to 0, which does not match.
bool demoIstP1043(const FakeServer::Anfrage &a)
{
    return a.platzhalter.at(0).toLongLong() == demoZeitplanProjekt;
}

void demoZeitplanRouten(FakeServer &server)
{
    // Each call starts again from the initial data. The handlers share this one object, so a write
    // by one shows in the next answer of the others, and their copies of the pointer keep it alive
    // after this function returns.
    auto z = std::make_shared<DemoZpStand>();
    laufenderZeitplan() = z;

    // The answer of a write; the moved crew places only when the switch is on and "Show" moved.
    const auto geschrieben = [z](bool showBetroffen) {
        // The list is sent in either case, empty when no crew place moved. The two names are fixed
        // text and no crew data changes.
        JsonListe plaetze;
        if (z->betroffen && showBetroffen)
            plaetze = JsonListe{"Tobias Reuter (Ton)", "Mara Lindner (Rigging)"};
        return demoZeitplanJson(JsonWert::objekt({{"ok", true}, {"betroffene_plaetze", plaetze}}));
    };
    // An unknown id, or 0 for no phase, gives false.
    const auto istShow = [z](qint64 phaseId) {
        const DemoZpPhase *p = z->phase(phaseId);
        return p && p->name == u"Show";
    };

    server.route("GET", "/api/v1/projekte/{id}/zeitplan", [z](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // A known project without positions is not an error and gets a plan with empty lists.
        if (!demoIstP1043(a) && !demoLaufendesProjekt(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return demoZeitplanJson(demoZeitplanPlanJson(demoStandVon(*z, id)));
    });

    // The other projects' calendars show their schedule's phases and milestones, no rows.
    server.route("GET", "/api/v1/projekte/{id}/zeitplan/kalender", [z](const FakeServer::Anfrage &a) {
        if (demoIstP1043(a))
            return demoZeitplanJson(demoKalenderJson(*z));
        const qint64 id = a.platzhalter.at(0).toLongLong();
        const std::optional<JsonObjekt> p = demoLaufendesProjekt(id);
        // The frame is placed around the start of the reservation. If the project is unknown or
        // its date cannot be read, it is placed around today, and the answer has no phases or
        // milestones in the first case.
        const QDate anfang = p ? QDate::fromString((*p)["reserve_start"].toText(), Qt::ISODate) : QDate();
        return demoZeitplanJson(JsonWert::objekt({{"projekt", demoKalenderProjekt(demoStandVon(*z, id),
                                                                                   anfang.isValid() ? anfang : demoHeute())},
                                                  {"zeilen", JsonListe{}}, {"positionen", JsonListe{}}}));
    });

    // Creates or replaces a phase: with an "id" in the body the phase of that id is overwritten,
    // without one a new phase is appended.
    server.route("POST", "/api/v1/projekte/{id}/zeitplan/phase", [z, geschrieben, istShow](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const JsonWert k = demoZeitplanKoerper(a);
        const QString name = demoZeitplanText(k, "name");
        const QString von = demoZeitplanText(k, "date_from");
        const QString bis = demoZeitplanText(k, "date_to");
        if (name.isEmpty())
            return demoZeitplanAbsage(QStringLiteral("Bitte einen Namen angeben."));
        // Equal dates pass, as a phase may last a single day.
        if (von.isEmpty() || bis.isEmpty() || bis < von)
            return demoZeitplanAbsage(QStringLiteral("Der Zeitraum der Phase ist nicht gültig."));
        const std::optional<qint64> id = parse::asInt(k["id"]);
        // Asked before the phase is overwritten. Renaming "Show" would otherwise hide that it was
        // touched, since the name check at the end sees only the new name.
        const bool warShow = id && istShow(*id);
        // The body stands for the whole phase, so a note left out of an edit is cleared and a
        // missing kind becomes "eigen".
        DemoZpPhase neu{id.value_or(0), name, von, bis, demoZeitplanText(k, "kind"), demoZeitplanText(k, "note")};
        if (neu.kind.isEmpty())
            neu.kind = QStringLiteral("eigen");
        if (id) {
            bool gefunden = false;
            // The id stays the same, so positions and tasks tied to the phase follow its new dates
            // at the next read without being changed themselves.
            for (DemoZpPhase &p : z->phasen) {
                if (p.id == *id) {
                    p = neu;
                    gefunden = true;
                }
            }
            if (!gefunden)
                return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        } else {
            neu.id = ++z->naechsteId;
            z->phasen.append(neu);
        }
        return geschrieben(warShow || name == u"Show");
    });

    server.route("POST", "/api/v1/projekte/{id}/zeitplan/meilenstein", [z, geschrieben](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const JsonWert k = demoZeitplanKoerper(a);
        const QString name = demoZeitplanText(k, "name");
        const QString tag = demoZeitplanText(k, "day");
        if (name.isEmpty())
            return demoZeitplanAbsage(QStringLiteral("Bitte einen Namen angeben."));
        // Only name and day are required. A milestone may do without a time.
        if (tag.isEmpty())
            return demoZeitplanAbsage(QStringLiteral("Bitte einen Tag angeben."));
        const std::optional<qint64> id = parse::asInt(k["id"]);
        DemoZpMeilenstein neu{id.value_or(0), name, tag, demoZeitplanText(k, "at_time"), parse::asBool(k["important"]),
                            demoZeitplanText(k, "note")};
        // As with phases, the id decides between replacing and appending, and an unknown id gives
        // 404. Tasks tied to a replaced milestone take their due date from its new day.
        if (id) {
            bool gefunden = false;
            for (DemoZpMeilenstein &m : z->meilensteine) {
                if (m.id == *id) {
                    m = neu;
                    gefunden = true;
                }
            }
            if (!gefunden)
                return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        } else {
            neu.id = ++z->naechsteId;
            z->meilensteine.append(neu);
        }
        // Milestones do not move the phase "Show", so this answer never lists crew places.
        return geschrieben(false);
    });

    server.route("POST", "/api/v1/projekte/{id}/zeitplan/phase/{pid}/weg", [z, geschrieben, istShow](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const qint64 id = a.platzhalter.at(1).toLongLong();
        // Must be read before the removal, because afterwards the id no longer leads to a name.
        const bool warShow = istShow(id);
        // Positions that followed it keep its dates as their own.
        if (const DemoZpPhase *weg = z->phase(id)) {
            // This has to run before removeIf, as the pointer leads into the list that is about to
            // shrink. Removing phase 103, for example, leaves position 304 with no phase and that
            // phase's two dates as its own period.
            for (DemoZpPosition &p : z->positionen) {
                if (p.phase == id)
                    p = {p.id, p.name, p.menge, p.zumiete, 0, true, weg->von, weg->bis};
            }
        }
        // An unknown id removes nothing and is still answered with ok. Tasks that referred to the
        // phase keep their key, but it finds nothing now, so they fall back on their fixed date,
        // if they have one.
        z->phasen.removeIf([id](const DemoZpPhase &p) { return p.id == id; });
        return geschrieben(warShow);
    });

    server.route("POST", "/api/v1/projekte/{id}/zeitplan/meilenstein/{mid}/weg", [z, geschrieben](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const qint64 id = a.platzhalter.at(1).toLongLong();
        // Removing milestone 202 leaves task 401 without a reference name and without a due date,
        // since it has no fixed date. Its offset stays stored and is still sent.
        z->meilensteine.removeIf([id](const DemoZpMeilenstein &m) { return m.id == id; });
        return geschrieben(false);
    });

    server.route("POST", "/api/v1/projekte/{id}/position/{pos}/zeitraum", [z, geschrieben, istShow](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const qint64 posId = a.platzhalter.at(1).toLongLong();
        const JsonWert k = demoZeitplanKoerper(a);
        // A missing phase and 0 mean the same: the position is not bound to one.
        const qint64 phase = parse::asInt(k["phase_id"]).value_or(0);
        const QString von = demoZeitplanText(k, "date_from");
        const QString bis = demoZeitplanText(k, "date_to");
        if (phase && !z->phase(phase))
            return demoZeitplanAbsage(QStringLiteral("Diese Phase gibt es nicht mehr."));
        // Two empty dates are allowed and put the position back on the project's reservation. One
        // date alone is refused. When a phase is given, the dates are not checked, because the
        // phase decides the period.
        if (!phase && (von.isEmpty() != bis.isEmpty() || bis < von))
            return demoZeitplanAbsage(QStringLiteral("Bitte Von und Bis angeben, Bis nicht vor Von."));
        for (DemoZpPosition &p : z->positionen) {
            if (p.id != posId)
                continue;
            p.phase = phase;
            // Own dates count only without a phase. This keeps the two apart: a position bound to
            // a phase is never marked as having its own period, even if the body carried dates.
            p.eigen = !phase && !von.isEmpty();
            p.von = von;
            p.bis = bis;
            return geschrieben(istShow(phase));
        }
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });

    server.route("GET", "/api/v1/projekte/{id}/aufgaben", [z](const FakeServer::Anfrage &a) {
        // There is no 404 here: an unknown project gets empty lists.
        return demoZeitplanJson(demoAufgabenJson(demoStandVon(*z, a.platzhalter.at(0).toLongLong())));
    });

    server.route("POST", "/api/v1/projekte/{id}/aufgabe", [z](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const JsonWert k = demoZeitplanKoerper(a);
        const QString titel = demoZeitplanText(k, "title");
        if (titel.isEmpty())
            return demoZeitplanAbsage(QStringLiteral("Bitte einen Titel angeben."));
        // Empty text also fails toInt, so the check below has to tell a missing offset, which is
        // fine, from text that is not a whole number. "-3" is accepted and "2,5" is refused.
        const QString versatz = demoZeitplanText(k, "due_offset");
        bool zahl = false;
        const int tage = versatz.toInt(&zahl);
        if (!versatz.isEmpty() && !zahl)
            return demoZeitplanAbsage(QStringLiteral("Der Versatz muss eine ganze Zahl von Tagen sein."));
        // The reference key is stored as it came. If it matches no phase or milestone, the task is
        // shown with its fixed date and no reference name.
        z->aufgaben.append({++z->naechsteId, titel, false, demoZeitplanText(k, "bezug"),
                            zahl ? std::optional<int>(tage) : std::nullopt, demoZeitplanText(k, "due_date"), demoZeitplanText(k, "owner")});
        return demoZeitplanJson(demoAufgabenJson(*z));
    });

    server.route("POST", "/api/v1/projekte/{id}/aufgabe/{aid}/weg", [z](const FakeServer::Anfrage &a) {
        if (!demoIstP1043(a))
            return demoNurP1043();
        const qint64 id = a.platzhalter.at(1).toLongLong();
        // An unknown id changes nothing. The answer is the full task list either way, so the
        // caller need not ask for it again.
        z->aufgaben.removeIf([id](const DemoZpAufgabe &t) { return t.id == id; });
        return demoZeitplanJson(demoAufgabenJson(*z));
    });

    // Switches the tick over and takes no wanted state from the body, so a second call undoes the
    // first. The answer is the task list with the new state added as "erledigt".
    server.route("POST", "/api/v1/projekte/{id}/aufgabe/{aid}/haken", [z](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(1).toLongLong();
        // The derived tasks of other projects can be ticked too.
        if (!demoIstP1043(a)) {
            const QString schluessel = a.platzhalter.at(0) + QLatin1Char(':') + a.platzhalter.at(1);
            const bool erledigt = !z->andereErledigt.contains(schluessel);
            if (erledigt)
                z->andereErledigt.insert(schluessel);
            else
                z->andereErledigt.remove(schluessel);
            // Built after the set has changed, because demoStandVon reads the ticks from it.
            JsonObjekt antwort = demoAufgabenJson(demoStandVon(*z, a.platzhalter.at(0).toLongLong())).toMap();
            antwort.setze(QStringLiteral("erledigt"), erledigt);
            return demoZeitplanJson(JsonWert(std::move(antwort)));
        }
        // Stays false when no task has this id, and the list is then returned unchanged.
        bool erledigt = false;
        for (DemoZpAufgabe &t : z->aufgaben) {
            if (t.id == id) {
                t.erledigt = !t.erledigt;
                erledigt = t.erledigt;
            }
        }
        JsonObjekt antwort = demoAufgabenJson(*z).toMap();
        antwort.setze(QStringLiteral("erledigt"), erledigt);
        return demoZeitplanJson(JsonWert(std::move(antwort)));
    });

    server.route("POST", "/api/v1/demo/zeitplan/betroffen", [z](const FakeServer::Anfrage &a) {
        // The switch stays as set for the writes that follow, until another call changes it.
        z->betroffen = parse::asBool(demoZeitplanKoerper(a)["an"]);
        return demoZeitplanJson(JsonWert::objekt({{"an", z->betroffen}}));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoZeitplanRouten)

DemoAufgabenStand demoAufgabenStand(qint64 projektId)
{
    DemoAufgabenStand stand;
    // Without a running schedule the result keeps its default values. Holding the locked pointer
    // keeps the state alive while it is read.
    const std::shared_ptr<DemoZpStand> z = laufenderZeitplan().lock();
    if (!z)
        return stand;
    QList<JsonWert> offen;
    // Reads the finished answer instead of the stored tasks, so due dates and lateness follow the
    // same rules as on the tab and need no second calculation.
    for (const JsonWert &aufgabe : demoAufgabenJson(demoStandVon(*z, projektId))["aufgaben"].toList()) {
        if (parse::asBool(aufgabe["done"]))
            continue;
        offen.append(aufgabe);
        // One late task among the open ones is enough, even if it is not among those passed on
        // below.
        stand.spaet = stand.spaet || parse::asBool(aufgabe["spaet"]);
    }
    // Soonest first; tasks without a date last.
    std::stable_sort(offen.begin(), offen.end(), [](const JsonWert &a, const JsonWert &b) {
        // A missing date reads as empty text, which would sort before any real date, so the
        // comparison treats it apart. Two undated tasks count as equal, and the stable sort keeps
        // them in list order.
        const QString x = a["faellig"].toText();
        const QString y = b["faellig"].toText();
        return !x.isEmpty() && (y.isEmpty() || x < y);
    });
    // Counts all open tasks, while at most the first three are passed on. With five open tasks the
    // count is 5 and the list holds 3.
    stand.offen = offen.size();
    for (const JsonWert &aufgabe : offen.mid(0, 3))
        stand.naechste.append(aufgabe);
    return stand;
}

} // namespace quorvel::test
