/*
 * Shows one venue assigned to a project as a card, with a live view of the venue's own data
 * underneath when it may be shown. VenueBlock builds its widgets once, and zeige then refills them
 * from a VenueBlockDaten, so one block can take repeated reloads. Two ids run side by side: pv.id
 * names the assignment and goes out through the callbacks in m_aktionen, while pv.venueId names
 * the venue and serves the name link and the live view. Address and phone come from the project's
 * copy, and the drift box lists where that copy differs from the venue.
 */
#include "projekt_venue_block.h"

#include "venue_aktionen.h"
#include "venue_bausteine.h"
#include "venue_marke.h"
#include "venue_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/kasten.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/venues/models/venue_pruefung.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

// Shared by m_link and m_name, so the name keeps its size when one takes the other's place.
constexpr qreal nameSchrift = 14.5;
constexpr qreal sternSchrift = 17;
// ARGB with full opacity, for the hollow star of a venue that is not the main place.
constexpr QRgb sternAus = 0xFFC3CBD6;
constexpr int liveEinzug = 0;

TextStil fettStil(qreal px, QRgb farbe = farbe::text)
{
    return {thema::schrift(px, 600), QColor::fromRgba(farbe)};
}

// The label has no parent until the caller adds it to a layout. Its top margin of 6 comes on top
// of the layout's spacing of 4, so a new section stands 10 below the previous one.
QLabel *ueberschrift(const QString &text)
{
    auto *label = textLabel(text, fettStil(13));
    label->setContentsMargins(0, 6, 0, 0);
    return label;
}

} // namespace

// ---- the labels of the drift box

QString venue_block::feldBezeichnung(const KopieUnterschied &u)
{
    // A label sent with the difference wins, so a field missing from the table below can still get
    // a readable name.
    if (!u.bezeichnung.isEmpty())
        return u.bezeichnung;
    // The keys are plain ASCII and can be compared as Latin-1, but labels such as "Straße" are
    // not, hence fromUtf8 on the way out.
    static const std::pair<const char *, const char *> bezeichnungen[] = {
        {"name", "Name"},   {"street", "Straße"},  {"zip", "PLZ"},
        {"city", "Ort"},    {"country", "Land"},   {"phone", "Telefon"},
        {"access_info", "Zufahrt / Anlieferung"},
    };
    for (const auto &[feld, text] : bezeichnungen) {
        if (u.feld == QLatin1String(feld))
            return QString::fromUtf8(text);
    }
    // Without any label the raw key is shown, so the difference still appears in the box.
    return u.feld;
}

QString venue_block::unterschiedTitel(const QString &kopiertAm)
{
    QString titel = QStringLiteral("Die Venue hat sich geändert. Im Projekt gilt noch die Kopie");
    // A date such as 2024-05-03 has ten characters, and left(10) cuts off a time behind it. A
    // shorter or empty value leaves the date out, and the title ends "die Kopie:".
    if (kopiertAm.size() >= 10)
        titel += QStringLiteral(" vom ") + format::datum(kopiertAm.left(10));
    return titel + u':';
}

// ---- LiveAusVenue

LiveAusVenue::LiveAusVenue(qint64 venueId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_venueId(venueId)
{
    // Starts closed and without a subscription: m_unten stays empty until schalte opens the view.
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(liveEinzug, 0, 0, 0);
    spalte->setSpacing(6);
    m_knopf = new TextKnopf(QStringLiteral("Live aus der Venue zeigen"), [this] { schalte(); });
    m_knopf->setObjectName(QStringLiteral("pv-live-%1").arg(venueId));
    spalte->addWidget(m_knopf, 0, Qt::AlignLeft);
    m_unten = new QVBoxLayout;
    m_unten->setSpacing(0);
    spalte->addLayout(m_unten);
}

// Each call flips the state and starts from nothing: the old subscription and its widgets go
// first, and only an opening call subscribes again.
void LiveAusVenue::schalte()
{
    m_gezeigt = !m_gezeigt;
    m_knopf->setText(m_gezeigt ? QStringLiteral("Live aus der Venue ausblenden") : QStringLiteral("Live aus der Venue zeigen"));
    // On the first call m_abo is null, which delete allows. It is set back to null because a
    // closing call returns early and the next call would otherwise delete the same object twice.
    delete m_abo;
    m_abo = nullptr;
    // Removes what the last showing left, be it content, an error or the loading line.
    leereLayout(m_unten);
    if (!m_gezeigt)
        return;
    // Watched only while shown: hidden, the detail is let go and the next showing loads it anew.
    m_abo = new QObject(this);
    // The watch hangs on m_abo and not on this, so it can be ended alone while the widget lives
    // on. As a child of this, m_abo also goes when the widget does.
    beobachte(m_abo, venueDetailProvider(m_venueId), [this](const AsyncValue<VenueDetail> &wert) { zeige(wert); },
              m_container);
}

// Runs for each state the provider reports and replaces the whole content instead of patching it.
void LiveAusVenue::zeige(const AsyncValue<VenueDetail> &wert)
{
    leereLayout(m_unten);
    // The value is asked for first, so an error is shown only when there is no value to show. With
    // neither, the answer is still on its way.
    if (!wert.hasValue()) {
        if (wert.hasError()) {
            const QString text = venue_aktionen::fehlerSaetze(wert.error()).join(u' ');
            m_unten->addWidget(absatz(text, TextStil{thema::schrift(13), QColor::fromRgba(markenFarben(MarkenArt::fehler).text)},
                                      QStringLiteral("pv-live-fehler-%1").arg(m_venueId)));
        } else {
            m_unten->addWidget(textLabel(QStringLiteral("Lädt …"), Schrift::klein()));
        }
        return;
    }
    const VenueDetail &d = wert.value();
    // Gets no parent here; it is filled first and handed to the Kasten at the end.
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(absatz(QStringLiteral("Intern. Im Crew-Portal sehen die auf dem Projekt gebuchten Crew-Mitglieder nur, "
                                            "was mit «Für die Crew» freigegeben ist (der Haken steht in der Venue, nicht hier)."),
                             Schrift::klein()));
    if (!d.kontakte.isEmpty()) {
        spalte->addWidget(ueberschrift(QStringLiteral("Kontakte")));
        for (const VenueKontakt &k : d.kontakte) {
            // The name leads, and empty parts are skipped so that no separator stands alone: name
            // "Haustechnik", no role and phone "123" give "Haustechnik · 123".
            QStringList teile{k.name};
            for (const QString &t : {k.rolle, k.telefon, k.email}) {
                if (!t.isEmpty())
                    teile.append(t);
            }
            auto *zeile = new QHBoxLayout;
            zeile->setSpacing(8);
            // Stretch 1 gives the text the free width, so a long contact wraps while the badge
            // keeps its size at the top.
            zeile->addWidget(absatz(teile.join(QStringLiteral(" · ")), Schrift::text()), 1);
            if (k.crew)
                zeile->addWidget(new VenueMarke(QStringLiteral("Für die Crew")), 0, Qt::AlignTop);
            spalte->addLayout(zeile);
        }
    }
    if (!d.eigenschaften.isEmpty()) {
        spalte->addWidget(ueberschrift(QStringLiteral("Eigenschaften")));
        for (const VenueEigenschaft &e : d.eigenschaften)
            spalte->addWidget(absatz(e.name + QStringLiteral(": ") + e.wert, Schrift::text()));
    }
    // Trimming serves the test only: notes made of blanks count as none, but real notes are shown
    // with their own spacing.
    if (!d.venue.siteInfo.trimmed().isEmpty()) {
        spalte->addWidget(ueberschrift(QStringLiteral("Hinweise vor Ort")));
        spalte->addWidget(absatz(d.venue.siteInfo, Schrift::text()));
    }
    const QList<VenueDatei> plaene = d.plaene();
    if (!plaene.isEmpty()) {
        spalte->addWidget(ueberschrift(QStringLiteral("Pläne")));
        for (const VenueDatei &p : plaene) {
            QString zeile = p.anzeige() + QStringLiteral(" · ") + venue_pruefung::dateiArtLabel(p.art) + QStringLiteral(" · ")
                            + venue_pruefung::groesseText(p.bytes);
            if (p.crew)
                zeile += QStringLiteral(" · Für die Crew");
            spalte->addWidget(absatz(zeile, Schrift::text()));
        }
    }
    // Photos are only counted here, not drawn: 1 gives "1 Foto", 3 gives "3 Fotos", and 0 leaves
    // the section out.
    const qsizetype fotos = d.fotos().size();
    if (fotos > 0) {
        auto *zahl = textLabel(fotos == 1 ? QStringLiteral("1 Foto") : QString::number(fotos) + QStringLiteral(" Fotos"),
                               fettStil(13));
        zahl->setObjectName(QStringLiteral("pv-live-fotos-%1").arg(m_venueId));
        zahl->setContentsMargins(0, 6, 0, 0);
        spalte->addWidget(zahl);
        spalte->addWidget(absatz(QStringLiteral("Die Fotos stehen auf der Seite der Venue."), Schrift::klein()));
    }
    // The test takes the whole file list, so a single file of any kind is enough to drop this
    // sentence. Site notes are trimmed as above, so blanks alone do not count as content.
    if (d.kontakte.isEmpty() && d.eigenschaften.isEmpty() && d.dateien.isEmpty() && d.venue.siteInfo.trimmed().isEmpty())
        spalte->addWidget(absatz(QStringLiteral("Zu dieser Venue ist noch nichts hinterlegt."), Schrift::klein()));
    auto *kasten = new Kasten({.kind = inhalt, .grund = farbe::flaecheNiedrig, .rand = farbe::rand, .innen = {12, 10, 12, 10}});
    kasten->setObjectName(QStringLiteral("pv-live-inhalt-%1").arg(m_venueId));
    m_unten->addWidget(kasten);
}

// ---- VenueBlock

VenueBlock::VenueBlock(VenueBlockAktionen aktionen, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_aktionen(std::move(aktionen))
{
    // Builds the fixed frame without data. Texts, object names, visibility and button actions
    // follow in zeige, which must run before the block means anything.
    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(14, 12, 14, 12);
    m_spalte->setSpacing(8);

    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    m_stern = new QLabel;
    m_stern->setTextFormat(Qt::PlainText);
    m_stern->setFont(thema::schrift(sternSchrift));
    m_stern->setAccessibleName(QStringLiteral("Hauptort"));
    kopf->addWidget(m_stern);
    // The handler reads m_venueId when clicked, not when built: here it is still 0, and a later
    // zeige may change it.
    m_link = new Verweis(QString(), [this] {
        m_container.read(navigationProvider.notifier()).zeigeVenue(m_venueId);
    }, KnopfEnde::ohne, nameSchrift);
    // Gives the link the same size and weight as m_name, which stands in for it when the venue
    // cannot be opened.
    TextStil{thema::schrift(nameSchrift, 600), QColor::fromRgba(farbe::primaer)}.wendeAn(m_link);
    kopf->addWidget(m_link);
    m_name = textLabel(QString(), fettStil(nameSchrift));
    kopf->addWidget(m_name);
    m_marke = new VenueMarke(QString());
    kopf->addWidget(m_marke);
    m_status = new VenueMarke(QString(), true);
    kopf->addWidget(m_status);
    kopf->addStretch(1);
    m_spalte->addLayout(kopf);

    // A widget of its own around the buttons lets zeigeKnoepfe hide the whole row at once when the
    // user may not change the project.
    m_knopfZeile = new QWidget;
    auto *knoepfe = new QHBoxLayout(m_knopfZeile);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    knoepfe->setSpacing(8);
    m_haupt = new Knopf({.text = QStringLiteral("Zum Hauptort machen"),
                         .klein = true,
                         .tooltip = QStringLiteral("Name und Anschrift im Projekt werden die dieser Venue")});
    m_aktualisieren = new Knopf({.text = QStringLiteral("Aus Venue aktualisieren"), .art = KnopfArt::primaer, .klein = true});
    m_weg = new Knopf({.text = QStringLiteral("Entfernen"), .art = KnopfArt::gefahr, .ende = KnopfEnde::dialog, .klein = true});
    knoepfe->addWidget(m_haupt);
    knoepfe->addWidget(m_aktualisieren);
    knoepfe->addWidget(m_weg);
    knoepfe->addStretch(1);
    m_spalte->addWidget(m_knopfZeile);
    // Says in the open what the tooltip of the remove button says on hover; zeigeKnoepfe shows
    // both under the same rule.
    m_pflicht = absatz(QStringLiteral("Der Hauptort lässt sich erst entfernen, wenn eine andere Venue Hauptort ist – es rückt "
                                      "nichts von selbst nach."),
                       Schrift::klein());
    m_spalte->addWidget(m_pflicht);

    m_werte = new Beschreibungsliste;
    m_spalte->addWidget(m_werte);

    const MarkenFarben warn = markenFarben(MarkenArt::warn);
    // Only the layout inside is emptied and refilled; the coloured box around it stays and is
    // shown or hidden as a whole.
    auto *unterschied = new QWidget;
    m_unterschiedZeilen = new QVBoxLayout(unterschied);
    m_unterschiedZeilen->setContentsMargins(0, 0, 0, 0);
    m_unterschiedZeilen->setSpacing(3);
    m_unterschied = new Kasten({.kind = unterschied, .grund = warn.hintergrund, .rand = warn.rand, .innen = {12, 10, 12, 10}});
    m_spalte->addWidget(m_unterschied);

    m_immerDispo = absatz(QStringLiteral("Der Hauptort steht immer im Dispoblatt."), Schrift::klein());
    m_spalte->addWidget(m_immerDispo);
    // Like the link, this uses the id current at the time of the click. An unset callback makes
    // the click do nothing here.
    m_dispo = new Haken(QStringLiteral("In Dispo anzeigen"), false, [this](bool an) {
        if (m_aktionen.dispo)
            m_aktionen.dispo(m_id, an);
    });
    // The lock wraps the checkbox, so zeige shows, hides and locks it through m_dispoSperre and
    // sets its state through m_dispo.
    m_dispoSperre = new Sperre(false, m_dispo);
    m_spalte->addWidget(m_dispoSperre, 0, Qt::AlignLeft);
}

// Stores the two ids and the main place flag, because the click handlers and paintEvent need them
// long after d is gone, then refreshes each part.
void VenueBlock::zeige(const VenueBlockDaten &d)
{
    const ProjektVenue &pv = d.pv;
    // Must be computed before the fields below are overwritten, or it would compare the new values
    // with themselves.
    const bool neu = pv.id != m_id || pv.hauptort != m_hauptort;
    m_id = pv.id;
    m_venueId = pv.venueId;
    m_hauptort = pv.hauptort;
    setObjectName(QStringLiteral("pv-%1").arg(pv.id));
    zeigeKopf(d);
    zeigeKnoepfe(d);

    QList<BeschreibungsEintrag> zeilen;
    // Address and phone keep their rows and show a dash when empty; the access row appears only
    // when the copy has a text for it.
    const QString anschrift = pv.kopie.anschriftMitLand();
    zeilen.append({QStringLiteral("Anschrift"), Beschreibungsliste::text(anschrift.isEmpty() ? QStringLiteral("–") : anschrift)});
    zeilen.append({QStringLiteral("Telefon"),
                   Beschreibungsliste::text(pv.kopie.phone.isEmpty() ? QStringLiteral("–") : pv.kopie.phone)});
    if (!pv.kopie.accessInfo.isEmpty())
        zeilen.append({QStringLiteral("Zufahrt / Anlieferung"), Beschreibungsliste::text(pv.kopie.accessInfo)});
    m_werte->setzeEintraege(zeilen);

    zeigeUnterschiede(pv);

    // Exactly one of the two is visible: the sentence for the main place, the checkbox for any
    // other venue.
    m_immerDispo->setVisible(pv.hauptort);
    m_dispoSperre->setVisible(!pv.hauptort);
    m_dispo->setObjectName(QStringLiteral("pv-dispo-%1").arg(pv.id));
    m_dispo->setzeAn(pv.inDispo);
    // Locked both for users without the right to change and while a change is running.
    m_dispoSperre->setzeGesperrt(!d.darfAendern || d.beschaeftigt);

    // The live view belongs to one venue: it survives a reload of the same venue only.
    const bool mitLive = d.darfVenuesSehen && pv.venueId > 0 && pv.venueAktiv;
    // If the block showed venue 12 and now gets 15, the view of 12 is deleted and a closed one for
    // 15 is made below. The same happens without a successor when the user may no longer see
    // venues or the venue is inactive.
    if (m_live && (!mitLive || m_live->venueId() != pv.venueId)) {
        delete m_live;
        m_live = nullptr;
    }
    if (mitLive && !m_live) {
        // Created without a parent; adding it to m_spalte gives it one and puts it at the bottom
        // of the card.
        m_live = new LiveAusVenue(pv.venueId, nullptr, m_container);
        m_spalte->addWidget(m_live);
    }
    // paintEvent depends on m_hauptort, so the frame needs repainting when that changes; the child
    // widgets refresh themselves.
    if (neu)
        update();
}

void VenueBlock::zeigeKopf(const VenueBlockDaten &d)
{
    const ProjektVenue &pv = d.pv;
    m_stern->setText(pv.hauptort ? QStringLiteral("★") : QStringLiteral("☆"));
    // The name tells the states apart: assignment 5 has "pv-stern-an-5" as main place and
    // "pv-stern-5" otherwise.
    m_stern->setObjectName(pv.hauptort ? QStringLiteral("pv-stern-an-%1").arg(pv.id) : QStringLiteral("pv-stern-%1").arg(pv.id));
    // QLabel draws its text in the WindowText role. Starting from the label's own palette leaves
    // the other roles as they are.
    QPalette palette = m_stern->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(pv.hauptort ? markenFarben(MarkenArt::ok).text : sternAus));
    m_stern->setPalette(palette);

    // The same condition as mitLive in zeige: the link and the live view appear together, so
    // change both or neither.
    const bool verlinkt = d.darfVenuesSehen && pv.venueId > 0 && pv.venueAktiv;
    m_link->setzeText(pv.kopie.name);
    m_link->setObjectName(QStringLiteral("pv-name-%1").arg(pv.id));
    m_link->setVisible(verlinkt);
    m_name->setText(pv.kopie.name);
    m_name->setVisible(!verlinkt);

    // The main place badge wins over the dispatch one. With neither, the old text stays in place
    // but the badge is hidden.
    if (pv.hauptort)
        m_marke->setze(QStringLiteral("Hauptort"), MarkenArt::neutral);
    else if (pv.inDispo)
        m_marke->setze(QStringLiteral("In Dispo"), MarkenArt::neutral);
    m_marke->setVisible(pv.hauptort || pv.inDispo);

    // Either the status or the inactive flag is enough to warn. An inactive venue with some other
    // status gets the combined wording, since it is not known which of the two applies.
    const bool warnung = pv.status == u"geloescht" || pv.status == u"stillgelegt" || !pv.venueAktiv;
    m_status->setObjectName(QStringLiteral("pv-status-%1").arg(pv.id));
    m_status->setze(pv.status == u"geloescht"     ? QStringLiteral("Venue gelöscht")
                    : pv.status == u"stillgelegt" ? QStringLiteral("Venue stillgelegt")
                                                  : QStringLiteral("Venue stillgelegt oder gelöscht"),
                    MarkenArt::warn);
    m_status->setVisible(warnung);
}

// Actions are set anew on each call, because both the busy flag and the callbacks' id come from
// the data just received.
void VenueBlock::zeigeKnoepfe(const VenueBlockDaten &d)
{
    const ProjektVenue &pv = d.pv;
    m_knopfZeile->setVisible(d.darfAendern);
    const qint64 id = pv.id;
    // Holds d by reference and so is for use within this call only. The function it returns
    // carries copies of f and id and may outlive d. While busy, or without a callback, the result
    // is empty.
    const auto aktion = [&d, id](const std::function<void(qint64)> &f) -> std::function<void()> {
        if (d.beschaeftigt || !f)
            return {};
        return [f, id] { f(id); };
    };
    m_haupt->setObjectName(QStringLiteral("pv-haupt-%1").arg(id));
    m_haupt->setVisible(!pv.hauptort);
    m_haupt->setzeAktion(aktion(m_aktionen.zumHauptort));
    m_aktualisieren->setObjectName(QStringLiteral("pv-aktualisieren-%1").arg(id));
    // Same condition as the drift box: the button shows only where the box lists something to take
    // over.
    m_aktualisieren->setVisible(pv.hatUnterschied() && pv.venueAktiv);
    m_aktualisieren->setzeAktion(aktion(m_aktionen.aktualisieren));
    // Nothing moves up by itself: the main place goes only once another one is main place.
    const bool hauptortPflicht = pv.hauptort && d.anzahl > 1;
    m_weg->setObjectName(QStringLiteral("pv-weg-%1").arg(id));
    m_weg->setzeAktion(hauptortPflicht ? std::function<void()>() : aktion(m_aktionen.entfernen));
    m_weg->setToolTip(hauptortPflicht ? QStringLiteral("Zuerst eine andere Venue zum Hauptort machen – es rückt nichts von "
                                                       "selbst nach.")
                                      : QString());
    // The name carries no id, so it is cleared on the other blocks; a search by name then does not
    // find their hidden labels.
    m_pflicht->setObjectName(hauptortPflicht ? QStringLiteral("pv-haupt-pflicht") : QString());
    m_pflicht->setVisible(d.darfAendern && hauptortPflicht);
}

void VenueBlock::zeigeUnterschiede(const ProjektVenue &pv)
{
    const bool zeigen = pv.hatUnterschied() && pv.venueAktiv;
    m_unterschied->setObjectName(QStringLiteral("pv-unterschied-%1").arg(pv.id));
    m_unterschied->setVisible(zeigen);
    // Comes before the early return, so lines of an earlier drift do not linger in the hidden box.
    leereLayout(m_unterschiedZeilen);
    if (!zeigen)
        return;
    const MarkenFarben warn = markenFarben(MarkenArt::warn);
    const TextStil text{thema::schrift(13), QColor::fromRgba(warn.text)};
    m_unterschiedZeilen->addWidget(absatz(venue_block::unterschiedTitel(pv.kopiertAm), fettStil(13, warn.text)));
    // Shows an empty side as a dash, so that a value present on one side only can be told from a
    // missing text.
    const auto wert = [](const QString &w) { return w.isEmpty() ? QStringLiteral("–") : w; };
    for (const KopieUnterschied &u : pv.unterschiede)
        m_unterschiedZeilen->addWidget(absatz(venue_block::feldBezeichnung(u) + QStringLiteral(": im Projekt «") + wert(u.kopie)
                                                  + QStringLiteral("», in der Venue «") + wert(u.venue) + u'\xBB',
                                              text));
}

// Paints only the card behind the children, green-toned or neutral according to the markings for
// the main place.
void VenueBlock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben ok = markenFarben(MarkenArt::ok);
    p.setPen(QPen(QColor::fromRgba(m_hauptort ? ok.rand : farbe::rand), 1));
    p.setBrush(QColor::fromRgba(m_hauptort ? ok.hintergrund : farbe::flaeche));
    // A pen 1 wide is centred on its path. Moving the edge in by half a pixel, for a width of 100
    // from 0.5 to 99.5, keeps the line on whole pixels and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radiusKarte, thema::radiusKarte);
}

} // namespace quorvel::venues
