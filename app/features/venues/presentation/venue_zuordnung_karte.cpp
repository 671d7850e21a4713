/*
 * Shows which venue applies to customs, to e-mails and to the entries of the schedule, and passes
 * a choice on to the callback without storing it. The constructor builds the fixed parts once;
 * zeige then fills in texts, options and locks, as often as new data comes. In the drop-downs the
 * value 0 stands for following the main place, and an assignment that is not set is shown as 0.
 * The entry rows read their options and lock from members, so zeige has to set these before it
 * hands over the entries.
 */
#include "venue_zuordnung_karte.h"

#include "venue_bausteine.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/karte.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int auswahlBreite = 340;
constexpr double zeitSpalte = 130;

// Table head and rows take the same list, which keeps their columns in line. The time column has a
// fixed width, the other two share the rest equally.
const QList<Spalte> &eintragSpalten()
{
    static const QList<Spalte> spalten{{.titel = QStringLiteral("Eintrag"), .flex = 4},
                                       {.titel = QStringLiteral("Zeit"), .breite = zeitSpalte},
                                       {.titel = QStringLiteral("Venue"), .flex = 4}};
    return spalten;
}

// The type is part of the key because a phase and a milestone may have the same id:
// "meilenstein-7" is not the phase with id 7. The key identifies the row when data is shown again
// and also ends its object names.
QString eintragSchluessel(const VenueEintrag &e)
{
    return e.typ + u'-' + QString::number(e.id);
}

QString eintragText(const VenueEintrag &e)
{
    // Any type other than "meilenstein" is labelled as a phase.
    return e.name + QStringLiteral(" · ")
           + (e.typ == u"meilenstein" ? QStringLiteral("Meilenstein") : QStringLiteral("Phase"));
}

} // namespace

// One entry of the schedule with its venue (key "pv-eintrag-<typ>-<id>").
class VenueZuordnungKarte::EintragZeile final : public TabellenZeile
{
public:
    EintragZeile(const VenueEintrag &e, std::function<void(ZuordnungWahl)> waehle)
        : TabellenZeile(eintragSpalten(), {})
    {
        setObjectName(QStringLiteral("pv-eintrag-") + eintragSchluessel(e));
        m_name = absatz(QString(), Schrift::text());
        m_zeit = textLabel(QString(), Schrift::klein());
        // Type and id are copied for the callback, which runs long after the reference `e` may be
        // gone. They stay right for the life of the row, since both are part of its key.
        const QString typ = e.typ;
        const qint64 id = e.id;
        m_auswahl = new KleinAuswahl({.onChanged = [waehle, typ, id](int pv) {
            waehle({.art = QStringLiteral("eintrag"), .typ = typ, .id = id, .pv = pv});
        }});
        m_auswahl->setObjectName(QStringLiteral("pv-eintrag-wahl-") + eintragSchluessel(e));
        m_auswahl->setAccessibleName(QStringLiteral("Venue von ") + e.name);
        m_sperre = new Sperre(false, m_auswahl);
        setzeZellen({m_name, m_zeit, m_sperre});
    }

    void zeige(const VenueEintrag &e, const QList<KleinOption> &optionen, bool gesperrt)
    {
        m_name->setText(eintragText(e));
        m_zeit->setText(format::zeitraum(e.von, e.bis));
        // The options are set before the current value, which has to be found among them. An entry
        // without a venue gives 0 and so selects "Hauptort folgen".
        m_auswahl->setzeOptionen(optionen);
        m_auswahl->setzeAktuell(int(e.venueId.value_or(0)));
        m_sperre->setzeGesperrt(gesperrt);
    }

private:
    QLabel *m_name;
    QLabel *m_zeit;
    KleinAuswahl *m_auswahl;
    Sperre *m_sperre;
};

QList<KleinOption> VenueZuordnungKarte::ortOptionen(const ProjektVenuen &stand)
{
    // The main place is offered only as the first option, with the value 0, and is skipped in the
    // loop. With main place 5 and further venues 8 and 9 the values are 0, 8 and 9. Without a main
    // place the first option remains, just without a name in brackets.
    const std::optional<ProjektVenue> haupt = stand.hauptort();
    QList<KleinOption> optionen{
        {0, haupt ? QStringLiteral("Hauptort (") + haupt->kopie.name + u')' : QStringLiteral("Hauptort")}};
    for (const ProjektVenue &pv : stand.venues) {
        if (!pv.hauptort)
            optionen.append({int(pv.id), pv.kopie.name});
    }
    return optionen;
}

QList<KleinOption> VenueZuordnungKarte::eintragOptionen(const ProjektVenuen &stand)
{
    QList<KleinOption> optionen = ortOptionen(stand);
    // first() needs a list that is not empty, and ortOptionen puts in the option with the value 0
    // in any case. Only its text changes here; the values stay the same as for customs and mails.
    optionen.first().text = QStringLiteral("Hauptort folgen");
    return optionen;
}

VenueZuordnungKarte::VenueZuordnungKarte(std::function<void(ZuordnungWahl)> waehle, QWidget *parent)
    : QWidget(parent), m_waehle(std::move(waehle))
{
    setObjectName(QStringLiteral("pv-wo"));
    auto *koerper = new QWidget;
    auto *spalte = new QVBoxLayout(koerper);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    m_standard = absatz(QString(), Schrift::klein(), QStringLiteral("pv-standard"));
    spalte->addWidget(m_standard);

    // Builds one labelled drop-down with its lock and hint. `box` and `sperre` are references to
    // the member pointers, which are filled this way; this helper is used only inside the
    // constructor.
    const auto wahl = [this, spalte](const QString &art, const QString &label, const QString &hinweis, KleinAuswahl *&box,
                                     Sperre *&sperre) {
        auto *beschriftung = new Beschriftung(label, false);
        beschriftung->setContentsMargins(0, 8, 0, 0);
        spalte->addWidget(beschriftung);
        // This callback outlives the helper, so it takes its own copy of `art`. It leaves `typ`
        // and `id` at their defaults, as they matter only for an entry of the schedule.
        box = new KleinAuswahl({.onChanged = [this, art](int pv) { m_waehle({.art = art, .pv = pv}); },
                                .breite = auswahlBreite});
        box->setObjectName(QStringLiteral("pv-wahl-") + art);
        box->setAccessibleName(label);
        sperre = new Sperre(false, box);
        spalte->addWidget(sperre, 0, Qt::AlignLeft);
        spalte->addWidget(absatz(hinweis, Schrift::klein()));
    };
    wahl(QStringLiteral("zoll"), QStringLiteral("Zoll-Register"), QStringLiteral("Das Land dieser Venue gilt für die Zoll-Lage (Carnet)."),
         m_zoll, m_zollSperre);
    wahl(QStringLiteral("mail"), QStringLiteral("E-Mails"),
         QStringLiteral("Die Platzhalter {venue}, {venue_anschrift}, {venue_telefon} und {venue_zufahrt} in E-Mail-Vorlagen."),
         m_mail, m_mailSperre);

    // Heading, hint and table sit in one widget of their own, so that zeige can hide the whole
    // section at once.
    m_zeitplan = new QWidget;
    auto *zeitplan = new QVBoxLayout(m_zeitplan);
    zeitplan->setContentsMargins(0, 12, 0, 0);
    zeitplan->setSpacing(6);
    zeitplan->addWidget(textLabel(QStringLiteral("Zeitplan-Einträge"), Schrift::titel()));
    zeitplan->addWidget(absatz(QStringLiteral("Jeder Eintrag folgt genau einer Venue. Ohne Auswahl folgt er dem Hauptort."),
                               Schrift::klein()));
    auto *tabelle = new QWidget;
    auto *tabellenSpalte = new QVBoxLayout(tabelle);
    tabellenSpalte->setContentsMargins(0, 0, 0, 0);
    tabellenSpalte->setSpacing(0);
    tabellenSpalte->addWidget(new TabellenKopf(eintragSpalten(), true));
    // The functions give an entry's key, build its row and refresh it. The refreshing one reads
    // m_eintragOptionen and m_gesperrt when it runs, not when it is set up here.
    m_eintraege = std::make_unique<GeschluesselteKinder<VenueEintrag, EintragZeile>>(
        tabellenSpalte, eintragSchluessel,
        [this](const VenueEintrag &e) { return new EintragZeile(e, m_waehle); },
        [this](EintragZeile *z, const VenueEintrag &e) { z->zeige(e, m_eintragOptionen, m_gesperrt); }, 1);
    zeitplan->addWidget(tabelle);
    spalte->addWidget(m_zeitplan);

    auto *karte = new Karte({.titel = QStringLiteral("Welche Venue gilt wo"), .kind = koerper});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
}

// Defined here because EintragZeile is complete only in this file, while the header merely
// declares it; destroying m_eintraege may need the whole type.
VenueZuordnungKarte::~VenueZuordnungKarte() = default;

void VenueZuordnungKarte::zeige(const ProjektVenuen &stand, bool gesperrt)
{
    const std::optional<ProjektVenue> haupt = stand.hauptort();
    m_standard->setText(QStringLiteral("Standard ist überall der Hauptort")
                        + (haupt ? QStringLiteral(" («") + haupt->kopie.name + QStringLiteral("»)") : QString())
                        + QStringLiteral(" – und folgt ihm, wenn er wechselt."));
    // One list serves both drop-downs, since customs and mails choose among the same venues.
    const QList<KleinOption> orte = ortOptionen(stand);
    m_zoll->setzeOptionen(orte);
    m_zoll->setzeAktuell(int(stand.zollId.value_or(0)));
    m_zollSperre->setzeGesperrt(gesperrt);
    m_mail->setzeOptionen(orte);
    m_mail->setzeAktuell(int(stand.mailId.value_or(0)));
    m_mailSperre->setzeGesperrt(gesperrt);

    m_zeitplan->setVisible(!stand.eintraege.isEmpty());
    // Options and lock must be stored before setze, whose row updates read them; the other way
    // round the rows would show the previous state.
    m_eintragOptionen = eintragOptionen(stand);
    m_gesperrt = gesperrt;
    m_eintraege->setze(stand.eintraege);
}

} // namespace quorvel::venues
