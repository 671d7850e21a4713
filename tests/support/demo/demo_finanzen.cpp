// The finance area of the demo: about thirty invoices (open, part-paid, overdue, paid) with
// payments from every source, marking as paid and releasing, a bank statement reading with a
// split green, a yellow and a grey proposal whatever file comes, booking that changes the open
// amounts, and a dunning proposal whose run makes "M-" documents and skips an insolvent customer.
#include "demo_belege.h"
#include "demo_projekte.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QDate>
#include <QUrlQuery>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace quorvel::test {

namespace {


// One payment on an invoice. The z helper and the booking routes fill it by position, so a new or
// moved field has to be matched in their brace lists. None of them passes von, which is why its
// default shows up as the person who entered the payment.
struct DemoZahlung
{
    qint64 id;
    double betrag;
    // The value date as ISO text. The payment list and zahlung_zuletzt give it out as it stands,
    // without parsing it again.
    QString wertstellung;
    QString zweck;
    QString quelle;
    QString notiz = {};
    // The day of entry, answered as eingetragen_am. Seeded payments use their value date here;
    // payments booked through the routes get demoHeute(), whatever value date the request named.
    QString am = {};
    QString von = QStringLiteral("Anna Berg");
};

// An invoice that stores only its gross amount and its payments. Paid sum, open amount, days
// overdue and status are worked out on each call, so adding or removing a payment is enough to
// change them all and there is no stored status to keep in step.
struct DemoRechnung
{
    qint64 id;
    QString nummer;
    QString kunde;
    QString projekt;
    QString datum;
    double brutto;
    bool privat = false;
    QList<DemoZahlung> zahlungen = {};
    QString bisher = {}; // the last dunning step sent
    // ISO day of the step in bisher, empty while none was sent. mahnZeile counts the wait before
    // the Mahnung from it, so the two fields have to be set together.
    QString bisherAm = {};

    // Works on the already shifted date, so the due day moves with the demo calendar. An invoice
    // of 2026-01-20 falls due on 2026-02-03.
    QString faellig() const { return QDate::fromString(datum, Qt::ISODate).addDays(14).toString(Qt::ISODate); }
    double gezahlt() const
    {
        double summe = 0;
        for (const DemoZahlung &z : zahlungen)
            summe += z.betrag;
        return summe;
    }
    // Neither rounded nor clamped: sums of doubles can leave a tiny remainder, and an overpaid
    // invoice gives a negative amount. That is why callers compare with 0.004 and cut off at 0
    // where they show the value.
    double offen() const { return brutto - gezahlt(); }
    // Days past the due day, 0 on that day and before it. Payments play no part, so a paid invoice
    // can still have days here; callers check offen() as well. The template argument is needed
    // because daysTo returns qint64 and the literal 0 is an int.
    int tage() const { return std::max<qint64>(0, QDate::fromString(faellig(), Qt::ISODate).daysTo(demoHeute())); }
    QString stand() const
    {
        // The tolerance lies below one cent: a rounding remainder counts as paid, while a single
        // open cent still counts as open. The same limit is used in the routes and should stay the
        // same there.
        if (offen() <= 0.004)
            return QStringLiteral("bezahlt");
        // Tested before the part payment, so an invoice past its due day is ueberfaellig even when
        // part of it has been paid; teilweise is left for invoices that are not yet late.
        if (tage() > 0)
            return QStringLiteral("ueberfaellig");
        return gezahlt() > 0 ? QStringLiteral("teilweise") : QStringLiteral("offen");
    }
};

// The state behind all finance routes. Bookings and dunning change it in place, so a later request
// sees what an earlier one did.
struct DemoFinanzen
{
    // Keyed by the id that the paths and the document_id values carry. The map is ordered, so
    // lists come out by ascending id, the documents' invoices before those from 901 on.
    std::map<qint64, DemoRechnung> rechnungen;
    // Starts well above the seeded payments 1 to 17. The ids must be unique over all invoices,
    // because removing a payment names the payment alone.
    qint64 naechsteZahlung = 500;
    // Gives the running part of the "M-" number and also goes into the id of the new document.
    int naechsteMahnung = 1;
};

// An invoice with its payments; it falls due 14 days after its date.
void rechnung(DemoFinanzen &d, qint64 id, const char *nummer, const char *kunde, const char *projekt, const char *datum,
              double brutto, QList<DemoZahlung> zahlungen = {}, bool privat = false)
{
    // Assigning through the index replaces an invoice that already has this id. The values go in
    // by position in the order of the DemoRechnung fields; bisher and bisherAm stay empty.
    // Customer and project are read as UTF-8 because of their umlauts.
    d.rechnungen[id] = {id, QString::fromUtf8(nummer), QString::fromUtf8(kunde), QString::fromUtf8(projekt),
                        demoVerlegt(QString::fromLatin1(datum)), brutto, privat, std::move(zahlungen)};
}

// Builds a fresh set on each call: six invoices whose ids belong to documents, then 901 to 924
// made up here. Payments are given inline, and the reminders are added at the end because
// rechnung() has no parameter for them.
std::shared_ptr<DemoFinanzen> demoFinanzDaten()
{
    auto d = std::make_shared<DemoFinanzen>();
    // Short form for a seeded payment. The one day given serves as value date and as day of entry,
    // both shifted by demoVerlegt so that they keep their distance to the invoice dates.
    const auto z = [](qint64 id, double betrag, const char *tag, const char *zweck, const char *quelle, const char *notiz = "") {
        return DemoZahlung{id, betrag, demoVerlegt(QString::fromLatin1(tag)), QString::fromUtf8(zweck), QString::fromLatin1(quelle),
                           QString::fromUtf8(notiz), demoVerlegt(QString::fromLatin1(tag))};
    };
    // The invoices of the documents area first, so that a row opens its document page: their
    // customers, projects and amounts as the documents have them.
    const auto beleg = [&d](qint64 id, qint64 projekt, const char *nummer, const char *datum, QList<DemoZahlung> zahlungen = {}) {
        // A project that is not found leaves customer and project empty instead of stopping the
        // setup.
        const DemoProjektKopf p = demoProjektKopf(projekt).value_or(DemoProjektKopf{});
        // The gross amount is the net amount with 19 percent on top, rounded to whole cents: 10.05
        // net gives 1195.95, rounded 1196, so 11.96.
        d->rechnungen[id] = {id, QString::fromLatin1(nummer), p.firma, p.name, demoVerlegt(QString::fromLatin1(datum)),
                             std::round(demoBelegNettoAmAnfang(id) * 119) / 100, false, std::move(zahlungen)};
    };
    // Must stay the same formula as in beleg: a payment of brutto(153) then equals the gross
    // amount of invoice 153 exactly, and nothing remains open.
    const auto brutto = [](qint64 id) { return std::round(demoBelegNettoAmAnfang(id) * 119) / 100; };
    beleg(142, 1009, "RE-2026-028", "2026-03-01");
    beleg(151, 1004, "RE-2026-031", "2026-01-20",
          {z(1, 2000, "2026-02-10", "RE-2026-031 Abschlag", "camt"), z(2, 1500, "2026-02-24", "RE-2026-031 Teil 2", "mt940")});
    beleg(153, 1004, "RE-2026-033", "2026-02-02", {z(3, brutto(153), "2026-02-12", "RE-2026-033", "camt")});
    beleg(162, 1006, "RE-2026-030", "2026-02-27");
    beleg(182, 1010, "RE-2026-027", "2026-02-10", {z(4, brutto(182), "2026-02-20", "RE-2026-027 Lumatec", "csv")});
    beleg(183, 1010, "RE-2026-032", "2026-02-20");
    // Further invoices of the year before and of this year.
    rechnung(*d, 901, "RE-2025-201", "Stadtwerke Lindenau GmbH", "Betriebsfest Stadtwerke", "2025-11-14", 8920.00,
             {z(5, 8920.00, "2025-12-01", "RE-2025-201", "camt")});
    // A payment by hand has no purpose text from a bank; its explanation stands in the note
    // instead.
    rechnung(*d, 902, "RE-2025-214", "Brauerei Kessler KG", "Oktoberfest Kessler", "2025-10-02", 4760.00,
             {z(6, 4760.00, "2025-10-20", "", "hand", "Bar bei Abholung")});
    // Two payments from different sources that together settle the invoice: 20000 + 3205 = 23205.
    rechnung(*d, 903, "RE-2025-233", "Nordbank AG", "Weihnachtsfeier Nordbank", "2025-12-19", 23205.00,
             {z(7, 20000, "2026-01-08", "RE-2025-233 Nordbank", "mt940"), z(8, 3205, "2026-01-30", "RE-2025-233 Rest", "camt")});
    // The invoice of the customer that insolvent() recognises by name. It has to stay unpaid,
    // otherwise the dunning proposal would not list it and the skip could not be shown.
    rechnung(*d, 904, "RE-2025-240", "Velora Mobility GmbH", "Händlertag Velora", "2025-12-22", 6188.00);
    // Ids 905, 906 and 920 are fetched directly by the statement route with at(), which throws
    // when an entry is missing, so they cannot be dropped or renumbered here alone.
    rechnung(*d, 905, "RE-2026-002", "Medtec Solutions AG", "Roadshow Medtec – Station Hamburg", "2026-01-08", 4165.00);
    rechnung(*d, 906, "RE-2026-004", "Medtec Solutions AG", "Roadshow Medtec – Station Köln", "2026-01-09", 3570.00);
    rechnung(*d, 907, "RE-2026-006", "Theater am Ring gGmbH", "Premiere «Der Sturm»", "2026-01-12", 2856.00,
             {z(9, 1000, "2026-01-30", "Abschlag Sturm", "csv")});
    rechnung(*d, 908, "RE-2026-008", "Sarah Winter", "Hochzeit Winter/Roth", "2026-01-15", 1785.00,
             {z(10, 500, "2026-01-20", "", "hand", "Anzahlung bar")}, true);
    rechnung(*d, 909, "RE-2026-010", "Eventhaus Rhein GmbH", "Firmenjubiläum Eventhaus", "2026-01-16", 12376.00);
    rechnung(*d, 910, "RE-2026-011", "Kanzlei Brandt & Partner", "Sommerempfang Brandt", "2026-01-19", 2142.00,
             {z(11, 2142.00, "2026-02-02", "RE-2026-011", "mt940")});
    rechnung(*d, 911, "RE-2026-012", "Autohaus Seidel KG", "Modellpremiere Seidel", "2026-01-21", 9639.00);
    rechnung(*d, 912, "RE-2026-014", "Stadt Bamberg", "Neujahrskonzert Bamberg", "2026-01-23", 5236.00,
             {z(12, 5236.00, "2026-02-06", "Kassenzeichen 2026-014", "camt")});
    rechnung(*d, 913, "RE-2026-015", "Tanzschule Lindner", "Abschlussball Lindner", "2026-01-26", 1130.50);
    // Three part payments from three sources: 3000 + 2000 + 1000 = 6000 of 7497, so 1497 stays
    // open.
    rechnung(*d, 914, "RE-2026-017", "Gut Hohenfels Events", "Reitturnier Hohenfels", "2026-01-28", 7497.00,
             {z(13, 3000, "2026-02-09", "RE-2026-017 Teil", "camt"), z(14, 2000, "2026-02-25", "RE-2026-017 Teil 2", "csv"),
              z(15, 1000, "2026-03-06", "RE-2026-017", "mt940")});
    rechnung(*d, 915, "RE-2026-018", "Messe Nürnberg Service", "FachPack Vorabend", "2026-01-30", 15470.00);
    // The empty braces stand for no payments; they are needed to reach the private flag behind
    // them.
    rechnung(*d, 916, "RE-2026-020", "Lukas Hartmann", "Geburtstag Hartmann", "2026-02-03", 690.20, {}, true);
    rechnung(*d, 917, "RE-2026-021", "Ingenieurbüro Falk", "Richtfest Falk", "2026-02-05", 1904.00,
             {z(16, 1904.00, "2026-02-19", "Rg. 2026-021 Falk", "csv")});
    rechnung(*d, 918, "RE-2026-022", "Klinikum Süd", "Tag der offenen Tür Klinikum", "2026-02-09", 4998.00);
    rechnung(*d, 919, "RE-2026-023", "Sportverein Grün-Weiß", "Vereinsjubiläum", "2026-02-12", 2380.00,
             {z(17, 1190, "2026-02-27", "Hälfte RE-2026-023", "camt")});
    rechnung(*d, 920, "RE-2026-024", "Hotel Residenz", "Silvestergala Residenz", "2026-02-16", 18445.00);
    rechnung(*d, 921, "RE-2026-025", "Druckerei Weiß", "Kundentag Weiß", "2026-02-26", 3213.00);
    rechnung(*d, 922, "RE-2026-026", "Baumarkt Hollmann GmbH", "Filialeröffnung Hollmann", "2026-03-03", 6545.00);
    rechnung(*d, 923, "RE-2026-034", "Stadtwerke Lindenau GmbH", "Jahresempfang Stadtwerke", "2026-03-09", 27370.00);
    rechnung(*d, 924, "RE-2026-035", "Nordbank AG", "Hauptversammlung Nordbank AG", "2026-03-12", 41055.00);
    // Dunning already under way: a reminder went out for two invoices.
    d->rechnungen[909].bisher = QStringLiteral("Zahlungserinnerung");
    // mahnZeile measures the 14 days before the Mahnung from this day, so moving it decides
    // whether the invoice is offered the next step or a reason to wait.
    d->rechnungen[909].bisherAm = demoVerlegt(u"2026-02-11");
    d->rechnungen[904].bisher = QStringLiteral("Zahlungserinnerung");
    d->rechnungen[904].bisherAm = demoVerlegt(u"2026-01-20");
    return d;
}

// Customers the demo's server does not dun.
bool insolvent(const DemoRechnung &r)
{
    // Goes by the exact customer name, so the text must match the one given to invoice 904. Only
    // the dunning run asks this; the proposal still lists the invoice with its step.
    return r.kunde == u"Velora Mobility GmbH";
}

// Tells whether an ISO date lies in the named period, seen from the demo's today. The periods are
// calendar ones, so "monat" means the current month and not the last thirty days.
bool imZeitraum(const QString &zeit, const QString &datum)
{
    const QDate tag = QDate::fromString(datum, Qt::ISODate);
    const QDate h = demoHeute();
    if (zeit == u"monat")
        return tag.year() == h.year() && tag.month() == h.month();
    if (zeit == u"vormonat") {
        // addMonths takes care of the year change, January going back to December of the year
        // before. It may also shorten the day, 31 March becoming the last of February, which does
        // no harm as only year and month are compared.
        const QDate v = h.addMonths(-1);
        return tag.year() == v.year() && tag.month() == v.month();
    }
    // Integer division numbers the quarters from 0: May gives (5 - 1) / 3 = 1, the same as April
    // and June, while July gives 2.
    if (zeit == u"quartal")
        return tag.year() == h.year() && (tag.month() - 1) / 3 == (h.month() - 1) / 3;
    if (zeit == u"jahr")
        return tag.year() == h.year();
    if (zeit == u"vorjahr")
        return tag.year() == h.year() - 1;
    // An empty or unknown period does not filter, so a request without "zeit" gets the invoices of
    // all dates.
    return true;
}

JsonWert postenJson(const DemoRechnung &r)
{
    JsonObjekt o;
    o.setze(QStringLiteral("id"), r.id);
    o.setze(QStringLiteral("nummer"), r.nummer);
    o.setze(QStringLiteral("kunde"), r.kunde);
    o.setze(QStringLiteral("projekt"), r.projekt);
    o.setze(QStringLiteral("faellig"), r.faellig());
    o.setze(QStringLiteral("brutto"), r.brutto);
    o.setze(QStringLiteral("gezahlt"), r.gezahlt());
    o.setze(QStringLiteral("offen"), std::max(0.0, r.offen()));
    // tage() looks at the calendar alone, so a settled invoice has to be set to 0 here or it would
    // be shown as late.
    o.setze(QStringLiteral("tage"), r.offen() > 0.004 ? r.tage() : 0);
    o.setze(QStringLiteral("stand"), r.stand());
    o.setze(QStringLiteral("zahlungen_anzahl"), qint64(r.zahlungen.size()));
    // The key is left out when there is no payment, since constLast() needs a non-empty list. The
    // last payment is the one entered last, which need not have the latest value date.
    if (!r.zahlungen.isEmpty())
        o.setze(QStringLiteral("zahlung_zuletzt"), r.zahlungen.constLast().wertstellung);
    return o;
}

// The dunning step of an overdue invoice: what is due, or why nothing is.
JsonWert mahnZeile(const DemoRechnung &r)
{
    JsonObjekt o;
    o.setze(QStringLiteral("id"), r.id);
    o.setze(QStringLiteral("nummer"), r.nummer);
    o.setze(QStringLiteral("kunde"), r.kunde);
    o.setze(QStringLiteral("privat"), r.privat);
    o.setze(QStringLiteral("offen"), r.offen());
    o.setze(QStringLiteral("tage"), r.tage());
    o.setze(QStringLiteral("bisher"), r.bisher);
    o.setze(QStringLiteral("bisher_am"), r.bisherAm);
    QString schritt;
    QString warum;
    // Stays 0 when no step was sent. That value is not used then, because the branches reading it
    // first require a Zahlungserinnerung in bisher.
    const qint64 seitErinnerung =
        r.bisherAm.isEmpty() ? 0 : QDate::fromString(r.bisherAm, Qt::ISODate).daysTo(demoHeute());
    // The ladder has two rungs: a reminder from 7 days overdue, then a Mahnung once the reminder
    // is 14 days old. Exactly one of schritt and warum gets filled. The limits 7 and 14 are
    // repeated in the rules that the mahnlauf route answers, so change them in both places.
    if (r.bisher.isEmpty() && r.tage() >= 7)
        schritt = QStringLiteral("zahlungserinnerung");
    else if (r.bisher.isEmpty())
        warum = QStringLiteral("Erinnerung erst 7 Tage nach Fälligkeit.");
    else if (r.bisher == u"Zahlungserinnerung" && seitErinnerung >= 14)
        schritt = QStringLiteral("mahnung");
    else if (r.bisher == u"Zahlungserinnerung")
        warum = QStringLiteral("Mahnung erst 14 Tage nach der Erinnerung.");
    else
        warum = QStringLiteral("Gemahnt – weiter geht es von Hand.");
    o.setze(QStringLiteral("schritt"), schritt);
    o.setze(QStringLiteral("warum"), warum);
    // The "rechnung" block with its lines and totals exists only when a step is due; a row that
    // has to wait carries its reason instead.
    if (!schritt.isEmpty()) {
        const bool mahnung = schritt == u"mahnung";
        const double gebuehr = mahnung ? 5.0 : 0.0;
        const double zinsen = mahnung ? std::round(r.offen() * 0.0927 * r.tage() / 365 * 100) / 100 : 0.0;
        JsonWert zeilen = JsonWert::liste({JsonWert::objekt({{"was", "Offener Rechnungsbetrag"}, {"betrag", r.offen()}})});
        if (mahnung) {
            zeilen.haengeAn(JsonWert::objekt({{"was", "Mahngebühr"}, {"betrag", gebuehr}}));
            zeilen.haengeAn(JsonWert::objekt({{"was", "Verzugszinsen"}, {"betrag", zinsen}}));
        }
        // zusatz is the part of summe that comes on top of the open amount. For a reminder fee and
        // interest are 0, so summe equals the open amount and the block has a single line.
        o.setze(QStringLiteral("rechnung"),
                JsonWert::objekt({{"zeilen", zeilen},
                                  {"summe", r.offen() + gebuehr + zinsen},
                                  {"zusatz", gebuehr + zinsen},
                                  {"frist", demoHeute().addDays(14).toString(Qt::ISODate)}}));
    }
    return o;
}

FakeServer::Antwort finanzJson(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

void demoFinanzRouten(FakeServer &server)
{
    // The handlers below capture this pointer by value: they share one state, and it lives as long
    // as one of them does. Another call of this function starts again with fresh data.
    auto daten = demoFinanzDaten();

    server.route("GET", "/api/v1/finanzen/posten", [daten](const FakeServer::Anfrage &a) {
        const bool alle = a.query.queryItemValue(QStringLiteral("zeigen")) == u"alle";
        const QString zeit = a.query.queryItemValue(QStringLiteral("zeit"));
        JsonWert posten = JsonWert::liste();
        // The totals cover only the rows that pass the filter, so they change with the period. The
        // overdue amount is contained in the open one and is not to be added to it.
        double offen = 0;
        double ueberfaellig = 0;
        qint64 anzahl = 0;
        for (const auto &[_, r] : daten->rechnungen) {
            if ((!alle && r.offen() <= 0.004) || !imZeitraum(zeit, r.datum))
                continue;
            posten.haengeAn(postenJson(r));
            if (r.offen() > 0.004) {
                offen += r.offen();
                if (r.tage() > 0) {
                    ueberfaellig += r.offen();
                    ++anzahl;
                }
            }
        }
        return finanzJson(JsonWert::objekt(
            {{"posten", posten},
             {"summen", JsonWert::objekt({{"offen", offen}, {"ueberfaellig", ueberfaellig}, {"anzahl_ueberfaellig", anzahl}})}}));
    });

    server.route("GET", "/api/v1/finanzen/posten/{id}/zahlungen", [daten](const FakeServer::Anfrage &a) {
        // A path part that is not a number becomes 0, and no invoice has that id, so it ends in
        // the same 404 as an unknown one.
        const auto it = daten->rechnungen.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->rechnungen.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Rechnung nicht gefunden.")});
        const DemoRechnung &r = it->second;
        JsonWert zahlungen = JsonWert::liste();
        // Running balance in the order of entry: with 23205 gross the first payment of 20000
        // leaves 3205, the second of 3205 leaves 0. An overpayment is shown as 0.
        double rest = r.brutto;
        for (const DemoZahlung &z : r.zahlungen) {
            rest -= z.betrag;
            zahlungen.haengeAn(JsonWert::objekt({{"id", z.id},
                                                 {"betrag", z.betrag},
                                                 {"wertstellung", z.wertstellung},
                                                 {"rest_danach", std::max(0.0, rest)},
                                                 {"zweck", z.zweck},
                                                 {"quelle", z.quelle},
                                                 {"notiz", z.notiz},
                                                 {"eingetragen_am", z.am},
                                                 {"eingetragen_von", z.von}}));
        }
        return finanzJson(JsonWert::objekt({{"rechnung", JsonWert::objekt({{"nummer", r.nummer},
                                                                           {"datum", r.datum},
                                                                           {"faellig", r.faellig()},
                                                                           {"brutto", r.brutto},
                                                                           {"gezahlt", r.gezahlt()},
                                                                           {"offen", std::max(0.0, r.offen())}})},
                                            {"zahlungen", zahlungen}}));
    });

    // "bezahlt" books what is still open as a payment by hand on the given day.
    server.route("POST", "/api/v1/finanzen/posten/{id}/bezahlt", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->rechnungen.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->rechnungen.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Rechnung nicht gefunden.")});
        DemoRechnung &r = it->second;
        // Taken before the booking, because offen() drops to 0 once the payment is in the list and
        // the answer still has to name the amount booked.
        const double offen = std::max(0.0, r.offen());
        // Ticking off a paid invoice again books nothing and answers 0, so no empty payment enters
        // the list.
        if (offen > 0.004) {
            const QString tag = JsonWert::ausJson(a.body)["datum"].toText();
            r.zahlungen.append({daten->naechsteZahlung++, offen, tag, QString(), QStringLiteral("hand"),
                                QStringLiteral("als bezahlt abgehakt"), demoHeute().toString(Qt::ISODate)});
        }
        return finanzJson(JsonWert::objekt({{"gebucht", offen > 0.004 ? offen : 0.0}}));
    });

    server.route("POST", "/api/v1/finanzen/zahlung/{id}/weg", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // The path names no invoice, so all of them are searched. Taking the payment out is enough
        // to open the amount again, and the handler returns at once, before the loop could go on
        // over the shortened list.
        for (auto &[_, r] : daten->rechnungen) {
            for (qsizetype i = 0; i < r.zahlungen.size(); ++i) {
                if (r.zahlungen.at(i).id == id) {
                    r.zahlungen.removeAt(i);
                    return finanzJson(JsonWert::objekt({{"ok", true}}));
                }
            }
        }
        // An unknown payment is answered with ok false and not with a 404, unlike an unknown
        // invoice above.
        return finanzJson(JsonWert::objekt({{"ok", false}}));
    });

    // Whatever file comes: a camt.053 reading of May with a split green proposal over the two
    // Medtec invoices, a yellow one and a grey one.
    server.route("POST", "/api/v1/finanzen/auszug", [daten](const FakeServer::Anfrage &) {
        // The proposals only read the invoices; nothing is booked until zuordnen is called.
        const DemoRechnung &hamburg = daten->rechnungen.at(905);
        const DemoRechnung &koeln = daten->rechnungen.at(906);
        const DemoRechnung &residenz = daten->rechnungen.at(920);
        JsonWert vorschlaege = JsonWert::liste();
        // Amounts follow what is open now: 4165 + 3570 = 7735 at the start. The total and the two
        // parts come from the same calls, so they add up after part payments too.
        vorschlaege.haengeAn(JsonWert::objekt(
            {{"wertstellung", demoVerlegt(u"2026-03-11")},
             {"betrag", hamburg.offen() + koeln.offen()},
             {"zweck", QStringLiteral("Medtec Solutions AG %1 %2").arg(hamburg.nummer, koeln.nummer)},
             {"ampel", "gruen"},
             {"grund", "Zwei Rechnungsnummern im Zweck, die Summe passt."},
             {"teile", JsonWert::liste({JsonWert::objekt({{"document_id", hamburg.id}, {"betrag", hamburg.offen()}}),
                                        JsonWert::objekt({{"document_id", koeln.id}, {"betrag", koeln.offen()}})})}}));
        // A fixed amount below the 18445 of this invoice; booked on the untouched invoice it
        // leaves 9445 open.
        vorschlaege.haengeAn(JsonWert::objekt(
            {{"wertstellung", demoVerlegt(u"2026-03-12")},
             {"betrag", 9000.0},
             {"zweck", "Hotel Residenz Abschlag Gala"},
             {"ampel", "gelb"},
             {"grund", "Kunde passt, Betrag ist ein Teil."},
             {"teile", JsonWert::liste({JsonWert::objekt({{"document_id", residenz.id}, {"betrag", 9000.0}})})}}));
        // No parts: there is no invoice this line could be booked on.
        vorschlaege.haengeAn(JsonWert::objekt({{"wertstellung", demoVerlegt(u"2026-03-13")},
                                               {"betrag", 49.90},
                                               {"zweck", "Erstattung Porto"},
                                               {"ampel", "grau"},
                                               {"grund", "Keine Rechnung gefunden."},
                                               {"teile", JsonWert::liste()}}));
        return finanzJson(JsonWert::objekt({{"format", "camt"},
                                            {"von", demoVerlegt(u"2026-03-01")},
                                            {"bis", demoVerlegt(u"2026-03-15")},
                                            {"hinweise", JsonWert::liste({"2 Ausgänge übergangen."})},
                                            {"vorschlaege", vorschlaege}}));
    });

    // Books each line on its invoice; a line beyond what is open, or on an unknown invoice, is skipped.
    server.route("POST", "/api/v1/finanzen/zuordnen", [daten](const FakeServer::Anfrage &a) {
        const JsonWert koerper = JsonWert::ausJson(a.body);
        qint64 gebucht = 0;
        qint64 uebergangen = 0;
        double summe = 0;
        for (const JsonWert &zeile : koerper["zeilen"].toList()) {
            const auto it = daten->rechnungen.find(zeile["document_id"].toInt());
            // Read through text, so a number and a string holding one both work. Text that is no
            // number gives 0 and is then skipped by the check on the amount.
            const double betrag = zeile["betrag"].toText().toDouble();
            // The unknown invoice has to be tested first, as the last test reads it. The open
            // amount is fresh for each line: with 1285 open, two lines of 1000 book the first and
            // skip the second, for which only 285 is left. Half a cent of tolerance lets an exact
            // payment through in spite of rounding.
            if (it == daten->rechnungen.end() || betrag <= 0 || betrag > it->second.offen() + 0.005) {
                ++uebergangen;
                continue;
            }
            it->second.zahlungen.append({daten->naechsteZahlung++, betrag, zeile["wertstellung"].toText(),
                                         zeile["zweck"].toText(), zeile["quelle"].toText(), QString(),
                                         demoHeute().toString(Qt::ISODate)});
            ++gebucht;
            summe += betrag;
        }
        return finanzJson(JsonWert::objekt({{"gebucht", gebucht}, {"summe", summe}, {"uebergangen", uebergangen}}));
    });

    server.route("GET", "/api/v1/finanzen/mahnlauf", [daten](const FakeServer::Anfrage &) {
        JsonWert zeilen = JsonWert::liste();
        for (const auto &[_, r] : daten->rechnungen) {
            // Only unpaid invoices past their due day get a row; mahnZeile relies on this for a
            // positive open amount.
            if (r.offen() > 0.004 && r.tage() > 0)
                zeilen.haengeAn(mahnZeile(r));
        }
        const JsonWert regeln = JsonWert::objekt({{"erinnerung_tage", 7},
                                                  {"mahnung_tage", 14},
                                                  {"frist_tage", 14},
                                                  {"gebuehr", 5.0},
                                                  {"pauschale_an", true},
                                                  {"pauschale", 40.0},
                                                  {"zinsen_an", true},
                                                  {"basiszins", 1.27},
                                                  {"zinssatz_b2b", 10.27},
                                                  {"zinssatz_b2c", 6.27}});
        return finanzJson(JsonWert::objekt({{"regeln", regeln}, {"rechnungen", zeilen}}));
    });

    // Each ticked invoice gets its next step as a document with an "M-" number; an insolvent
    // customer is skipped.
    server.route("POST", "/api/v1/finanzen/mahnen", [daten](const FakeServer::Anfrage &a) {
        JsonWert erzeugt = JsonWert::liste();
        JsonWert fehler = JsonWert::liste();
        for (const JsonWert &id : JsonWert::ausJson(a.body)["rechnungen"].toList()) {
            const auto it = daten->rechnungen.find(id.toInt());
            // Unknown ids are passed over silently and appear in neither list of the answer.
            if (it == daten->rechnungen.end())
                continue;
            DemoRechnung &r = it->second;
            // Stands before the counter is used, so a skipped customer takes no "M-" number, and
            // the invoice keeps its last step.
            if (insolvent(r)) {
                fehler.haengeAn(JsonWert::objekt({{"nummer", r.nummer}, {"grund", "Kunde im Insolvenzverfahren"}}));
                continue;
            }
            // Decided by bisher alone: empty gives the reminder, anything else the Mahnung. It
            // must be read before bisher is overwritten below.
            const QString stufe = r.bisher.isEmpty() ? QStringLiteral("Zahlungserinnerung") : QStringLiteral("Mahnung");
            const QString nummer = QStringLiteral("M-2026-%1").arg(daten->naechsteMahnung++, 3, 10, QLatin1Char('0'));
            // The counter has already moved on in the line above, so the first document is
            // M-2026-001 with the id 7002.
            erzeugt.haengeAn(JsonWert::objekt({{"id", 7000 + daten->naechsteMahnung}, {"nummer", nummer}, {"stufe", stufe}, {"zu", r.nummer}}));
            // Recording step and day changes the next proposal: after a reminder mahnZeile answers
            // with the 14 day wait, after a Mahnung with the note that it goes on by hand.
            r.bisher = stufe;
            r.bisherAm = demoHeute().toString(Qt::ISODate);
        }
        return finanzJson(JsonWert::objekt({{"erzeugt", erzeugt}, {"fehler", fehler}}));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoFinanzRouten)

} // namespace quorvel::test
