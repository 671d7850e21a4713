/*
 * Chooses the one offer of a project worth a notice and shows it as a coloured box with a link.
 * The choice and the wording are free functions that turn documents and positions into a plain
 * AngebotAnzeige; an accepted offer takes precedence over an open one. The widget watches both
 * sources, recomputes that value on every report and rebuilds its box when the value differs from
 * the one on display. Either source may still be absent, and the functions take that as a null
 * pointer.
 */
#include "angebot_banner.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/kasten.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/belege/presentation/beleg_providers.h"
#include "navigation/navigationcontroller.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace projekt_seite {

namespace {

// A missing text and an empty one mean the same for the dates and notes tested here.
bool leer(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

} // namespace

// Whatever is returned has both acceptedAt and totalNet set; angebotAnzeige() relies on that and
// dereferences the total without a check.
std::optional<BelegZeile> angenommenesAngebot(const QList<BelegZeile> &belege)
{
    std::optional<BelegZeile> gewaehlt;
    for (const BelegZeile &b : belege) {
        if (b.type != u"angebot" || b.status != u"angenommen" || leer(b.acceptedAt) || !b.totalNet)
            continue;
        // The dates are compared as strings, which follows time as long as they share one format
        // with the year first. If offers 4 and 9 carry the same text, 9 wins in whatever order
        // they come.
        if (!gewaehlt || *b.acceptedAt > *gewaehlt->acceptedAt || (*b.acceptedAt == *gewaehlt->acceptedAt && b.id > gewaehlt->id))
            gewaehlt = b;
    }
    return gewaehlt;
}

std::optional<BelegZeile> offenesAngebot(const QList<BelegZeile> &belege)
{
    std::optional<BelegZeile> gewaehlt;
    for (const BelegZeile &b : belege) {
        // A date of acceptance rules an offer out here even if its status is still `final` or
        // `versendet`.
        if (b.type != u"angebot" || b.nachtragNr || !leer(b.vermerk) || !leer(b.acceptedAt)
            || (b.status != u"final" && b.status != u"versendet"))
            continue;
        if (!gewaehlt || b.id > gewaehlt->id)
            gewaehlt = b;
    }
    return gewaehlt;
}

// Joins the parts without their weights, giving the paragraph as plain text.
QString AngebotAnzeige::text() const
{
    QString ganz;
    for (const AbsatzTeil &t : teile)
        ganz += t.text;
    return ganz;
}

// Returns the default value, with Art::keine, wherever there is nothing to say. Missing positions
// do not suppress the banner; it then appears without a comparison.
AngebotAnzeige angebotAnzeige(const ProjektBelege *belege, const PositionenStand *positionen)
{
    AngebotAnzeige a;
    if (!belege)
        return a;
    if (const std::optional<BelegZeile> angebot = angenommenesAngebot(belege->belege)) {
        // Locked positions end the search here: the function does not go on to look for an open
        // offer.
        if (positionen && positionen->gesperrt)
            return a;
        const double netto = *angebot->totalNet;
        a.art = AngebotAnzeige::Art::banner;
        a.belegId = angebot->id;
        a.teile = {{QStringLiteral("Angebot %1 angenommen").arg(angebot->number), 600},
                   {QStringLiteral(" am %1, über %2 netto. ").arg(format::datum(angebot->acceptedAt), format::euro(netto))}};
        // Positive when the project has grown beyond the offer: 1250 against 1200 gives 50. The
        // small slack in the condition below lets a difference of one cent count even when doubles
        // bring it out just under, as 0.06 − 0.05 does.
        const double abweichung = positionen ? positionen->summen.net - netto : 0;
        // Cents decide; what is left of binary fractions below them does not.
        if (positionen && std::abs(abweichung) >= 0.01 - 1e-9) {
            // The sign is put in front separately because the amount is formatted from its
            // absolute value: −50 becomes "−" followed by the formatted 50.
            const QString vorzeichen = abweichung > 0 ? QStringLiteral("+") : QStringLiteral("−");
            a.teile.append({QStringLiteral("Die Positionen im Projekt ergeben inzwischen %1 netto (%2%3). Das ist in "
                                           "Ordnung, wenn ihr bewusst ergänzt habt – die Rechnung nimmt den Projektstand. ")
                                .arg(format::euro(positionen->summen.net), vorzeichen, format::euro(std::abs(abweichung)))});
            a.farben = MarkenArt::warn;
        } else {
            a.teile.append({QStringLiteral("Die Rechnung nimmt die Positionen aus dem Projekt und trägt den Bezug auf "
                                           "dieses Angebot. ")});
            a.farben = MarkenArt::ok;
        }
        return a;
    }
    const std::optional<BelegZeile> offen = offenesAngebot(belege->belege);
    // The stripe is about the deadline, so an open offer without one shows nothing; an older offer
    // that has a deadline does not step in for it.
    if (!offen || leer(offen->validUntil))
        return a;
    a.art = AngebotAnzeige::Art::frist;
    a.belegId = offen->id;
    a.teile = {{QStringLiteral("Angebot %1").arg(offen->number), 600}};
    // Whether the deadline has passed is read from the document, not worked out from validUntil
    // here.
    if (offen->abgelaufen) {
        a.teile.append({QStringLiteral(" ist abgelaufen: gültig war es bis %1. Über den Link kann der Kunde es nicht "
                                       "mehr annehmen. ")
                            .arg(format::datum(offen->validUntil))});
        a.farben = MarkenArt::warn;
    } else {
        a.teile.append({QStringLiteral(" ist offen, gültig bis einschließlich %1. ").arg(format::datum(offen->validUntil))});
        a.farben = MarkenArt::info;
    }
    return a;
}

} // namespace projekt_seite

// Both values start as loading, and each watcher stores its own before recomputing, so the display
// can be built in whichever order the two arrive.
AngebotBanner::AngebotBanner(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    beobachte(this, projektBelegeProvider(projektId), [this](const AsyncValue<ProjektBelege> &wert) {
        m_belege = wert;
        aktualisiere();
    }, m_container);
    beobachte(this, positionenProvider(projektId), [this](const AsyncValue<PositionenStand> &wert) {
        m_positionen = wert;
        aktualisiere();
    }, m_container);
}

// Replaces the whole box instead of altering it, since text, colours and object names all depend
// on the new value.
void AngebotBanner::aktualisiere()
{
    projekt_seite::AngebotAnzeige neu = projekt_seite::angebotAnzeige(m_belege.valueOrNull(), m_positionen.valueOrNull());
    // An equal value needs no work if its box already stands or if it calls for none. This keeps
    // the link widget alive when a source reports again without a visible change.
    if (neu == m_anzeige && (m_kasten || neu.art == projekt_seite::AngebotAnzeige::Art::keine))
        return;
    m_anzeige = std::move(neu);
    // Deleting the box also takes it out of the layout and deletes its contents. The pointer is
    // cleared at once because the function may return below without making a new one.
    delete m_kasten;
    m_kasten = nullptr;
    setVisible(m_anzeige.art != projekt_seite::AngebotAnzeige::Art::keine);
    if (m_anzeige.art == projekt_seite::AngebotAnzeige::Art::keine)
        return;

    const bool banner = m_anzeige.art == projekt_seite::AngebotAnzeige::Art::banner;
    // Text, background and border come from the same set of colours, so the kind of notice is
    // decided in angebotAnzeige() alone.
    const MarkenFarben farben = markenFarben(m_anzeige.farben);
    const TextStil stil{thema::schrift(13), farbe::c(farben.text)};
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    auto *absatz = new Absatz(stil, m_anzeige.teile);
    absatz->setObjectName(QStringLiteral("angebot-text"));
    spalte->addWidget(absatz);
    // The link handler captures this id by value and so needs nothing from m_anzeige when it is
    // clicked.
    const qint64 belegId = m_anzeige.belegId;
    auto *ansehen = new Verweis(QStringLiteral("Angebot ansehen"), [this, belegId] {
        m_container.read(navigationProvider.notifier()).zeigeBeleg(belegId, m_projektId);
    }, KnopfEnde::ohne, 13);
    TextStil{thema::schrift(13, 600), farbe::c(farben.text)}.wendeAn(ansehen);
    ansehen->setzeImmerUnterstrichen(true);
    ansehen->setObjectName(banner ? QStringLiteral("angebot-banner-ansehen") : QStringLiteral("angebot-frist-ansehen"));
    spalte->addWidget(ansehen, 0, Qt::AlignLeft);
    m_kasten = new Kasten({.kind = inhalt, .grund = farben.hintergrund, .rand = farben.rand, .innen = {14, 10, 14, 10}});
    m_kasten->setObjectName(banner ? QStringLiteral("angebot-banner") : QStringLiteral("angebot-frist"));
    layout()->addWidget(m_kasten);
}

} // namespace quorvel
