/*
 * Builds the dashboard's equipment card: a heading over a box with up to four lists of clickable
 * entries. KnappeTechnik::zeige() compares the lists it is given with those shown last and, on a
 * difference, throws the whole content away and lets baueInhalt() build it anew. Each entry is a
 * TechnikEintrag, which lays out a name, a figure and an optional widget below. The clicks go
 * through m_wege by way of the captured this, which holds because the entries are children of the
 * card and end with it.
 */
#include "uebersicht_technik.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/kasten.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"
#include "features/uebersicht/presentation/uebersicht_bausteine.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::uebersicht {

namespace {

constexpr int technikEintragAbstand = 6;
constexpr int technikUntenAbstand = 4;
constexpr int technikBalkenHoehe = 6;
constexpr int technikTrennerHoehe = 24;
constexpr int technikUeberschriftUnten = 8;
constexpr int technikInnen = 14;
constexpr qreal technikRechtsPx = 12;
constexpr qreal technikAllePx = 12;

// A section heading in small grey capitals, with "alle ›" at the right when it has a way on.
QWidget *technikUeberschrift(const QString &text, std::function<void()> onAlle = {}, const QString &schluessel = {})
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, technikUeberschriftUnten);
    zeile->setSpacing(8);
    zeile->addWidget(kapitaelchen(text), 1);
    if (onAlle) {
        auto *alle = new Verweis(QStringLiteral("alle"), std::move(onAlle), KnopfEnde::weiter, technikAllePx);
        alle->setObjectName(schluessel);
        // More than one heading can carry a link that reads "alle", so the accessible name puts
        // the heading first, as in "PRÜFUNG FÄLLIG: alle".
        alle->setAccessibleName(text + QStringLiteral(": alle"));
        zeile->addWidget(alle);
    }
    return w;
}

QWidget *technikSeriennummer(const QString &serial)
{
    auto *nummer = textLabel(serial, Schrift::nummer());
    nummer->setObjectName(QStringLiteral("technik-serial"));
    return nummer;
}

} // namespace

// ---- TechnikEintrag

TechnikEintrag::TechnikEintrag(Parameter p, QWidget *parent)
    : Eintrag(p.onKlick, parent), m_name(p.name), m_rechts(p.rechts),
      m_rechtsFarbe(p.rechtsFarbe.value_or(farbe::c(farbe::text)))
{
    // Name and figure are joined into one phrase, such as "Stativ, 2/8", so the entry makes sense
    // without its layout.
    setAccessibleName(m_name + QStringLiteral(", ") + m_rechts);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, technikEintragAbstand, 0, technikEintragAbstand);
    spalte->setSpacing(technikUntenAbstand);
    auto *zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    auto *name = new ZeilenText(halbfett());
    name->setText(m_name);
    // The name gets the spare width and the figure just what it needs, so a long name is cut
    // before the figure suffers.
    zeile->addWidget(name, 1);
    auto *rechts = textLabel(m_rechts, {thema::schrift(technikRechtsPx, 600), m_rechtsFarbe});
    rechts->setObjectName(QStringLiteral("technik-rechts"));
    zeile->addWidget(rechts);
    spalte->addLayout(zeile);
    // Adding the widget to the layout makes it a child of this entry, which then deletes it. The
    // caller therefore passes one without an owner, or nullptr for an entry of a single line.
    if (p.unten)
        spalte->addWidget(p.unten);
}

// ---- KnappeTechnik

KnappeTechnik::KnappeTechnik(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_wege(container)
{
    setObjectName(QStringLiteral("uebersicht-technik"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The list as the user left it: only the hint links start it afresh.
    m_abschnitt = new Abschnitt(QStringLiteral("Knappe Technik"), QStringLiteral("Technik ›"),
                                [this] { m_wege.geheZu(Bereich::material); });
    m_abschnitt->link()->setObjectName(QStringLiteral("uebersicht-technik-link"));
    spalte->addWidget(m_abschnitt);
    auto *kasten = new QWidget;
    // The member is the layout inside the box, not the box itself: zeige() exchanges the content
    // in it while the frame and the heading stay.
    m_kasten = new QVBoxLayout(kasten);
    m_kasten->setContentsMargins(0, 0, 0, 0);
    m_kasten->setSpacing(0);
    spalte->addWidget(new Kasten({.kind = kasten,
                                  .rand = farbe::rand,
                                  .innen = {technikInnen, technikInnen, technikInnen, technikInnen}}));
}

// Red is decided by the count and amber by the share: an article with one piece free is not red,
// however small its share. A share of 49 is amber, 50 already has the text colour.
QColor KnappeTechnik::knappFarbe(const KnapperArtikel &a)
{
    if (a.frei == 0)
        return farbe::c(rot);
    return farbe::c(a.anteil < 50 ? bernstein : farbe::text);
}

// The limits are those of knappFarbe(), so that bar and figure warn together, and a change has to
// be made in both. They differ from 50 up, where the bar is green.
QColor KnappeTechnik::balkenFarbe(const KnapperArtikel &a)
{
    if (a.frei == 0)
        return farbe::c(rot);
    return farbe::c(a.anteil < 50 ? bernstein : gruen);
}

void KnappeTechnik::zeige(const Uebersicht &u)
{
    // Just the four lists that baueInhalt() uses are compared, so a change elsewhere in the answer
    // leaves the widgets alone. A further list shown there has to join this condition, or its
    // changes would not appear. On the first call m_gezeigt is empty and the content is built in
    // any case.
    if (m_gezeigt && m_gezeigt->materialKnapp == u.materialKnapp && m_gezeigt->defekte == u.defekte
        && m_gezeigt->lagerKnapp == u.lagerKnapp && m_gezeigt->lagerPruefung == u.lagerPruefung)
        return;
    m_gezeigt = u;
    // Deleting the widget also takes it out of the layout, and on the first call m_inhalt is
    // nullptr, which delete ignores. A pointer taken from inhalt() earlier is invalid from here
    // on.
    delete m_inhalt;
    m_inhalt = baueInhalt(u);
    m_kasten->addWidget(m_inhalt);
}

QWidget *KnappeTechnik::baueInhalt(const Uebersicht &u)
{
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The helper refers to local variables and is used only during this call. The click callbacks
    // given to it outlive the call, so they copy the id instead of referring to the list.
    const auto eintrag = [&](const QString &schluessel, TechnikEintrag::Parameter p) {
        auto *e = new TechnikEintrag(std::move(p));
        e->setObjectName(schluessel);
        spalte->addWidget(e);
    };

    // This depends on the scarce articles alone; the sections further down can still follow it.
    if (u.materialKnapp.isEmpty()) {
        auto *nichts = textLabel(QStringLiteral("Nichts knapp – alles voll verfügbar."), Schrift::klein());
        nichts->setObjectName(QStringLiteral("uebersicht-nichts-knapp"));
        spalte->addWidget(nichts);
    }
    for (qsizetype i = 0; i < u.materialKnapp.size(); ++i) {
        const KnapperArtikel &a = u.materialKnapp.at(i);
        auto *balken = new Balken(technikBalkenHoehe);
        balken->setze(a.anteil, balkenFarbe(a));
        // With 2 of 8 free and a share of 25 the entry reads "2/8" in amber above an amber bar
        // filled to a quarter. The object name counts the position in the list, not the article's
        // id.
        eintrag(QStringLiteral("uebersicht-knapp-%1").arg(i),
                {.name = a.name,
                 .rechts = QString::number(a.frei) + u'/' + QString::number(a.bestand),
                 .rechtsFarbe = knappFarbe(a),
                 .onKlick = [this, id = a.id] { m_wege.zeigeArtikel(id); },
                 .unten = balken});
    }

    // Divider and heading are made inside the condition, so an empty list leaves no gap. This
    // heading gets no callback and therefore no "alle" link.
    if (!u.defekte.isEmpty()) {
        spalte->addWidget(new Trenner(technikTrennerHoehe));
        spalte->addWidget(technikUeberschrift(QStringLiteral("IN WARTUNG ODER DEFEKT")));
        for (qsizetype i = 0; i < u.defekte.size(); ++i) {
            const DefektesGeraet &d = u.defekte.at(i);
            // The click opens the article through itemId, and the serial number below tells two
            // units with the same label apart.
            eintrag(QStringLiteral("uebersicht-defekt-%1").arg(i),
                    {.name = d.label,
                     .rechts = d.status,
                     .rechtsFarbe = farbe::c(bernstein),
                     .onKlick = [this, id = d.itemId] { m_wege.zeigeArtikel(id); },
                     .unten = d.serial.isEmpty() ? nullptr : technikSeriennummer(d.serial)});
        }
    }

    if (!u.lagerKnapp.isEmpty()) {
        spalte->addWidget(new Trenner(technikTrennerHoehe));
        spalte->addWidget(technikUeberschrift(QStringLiteral("UNTER MINDESTBESTAND"),
                                              [this] { m_wege.zurListe(QStringLiteral("knapp")); },
                                              QStringLiteral("uebersicht-knapp-alle")));
        for (qsizetype i = 0; i < u.lagerKnapp.size(); ++i) {
            const MindestbestandZeile &m = u.lagerKnapp.at(i);
            // There is no neutral colour here: 3 of at least 5 reads "3/5" in amber, and 0 turns
            // it red.
            eintrag(QStringLiteral("uebersicht-mindestbestand-%1").arg(i),
                    {.name = m.name,
                     .rechts = QString::number(m.ist) + u'/' + QString::number(m.min),
                     .rechtsFarbe = farbe::c(m.ist == 0 ? rot : bernstein),
                     .onKlick = [this, id = m.id] { m_wege.zeigeArtikel(id); }});
        }
    }

    if (!u.lagerPruefung.isEmpty()) {
        spalte->addWidget(new Trenner(technikTrennerHoehe));
        spalte->addWidget(technikUeberschrift(QStringLiteral("PRÜFUNG FÄLLIG"),
                                              [this] { m_wege.zurListe(QStringLiteral("pruefung")); },
                                              QStringLiteral("uebersicht-pruefung-alle")));
        for (qsizetype i = 0; i < u.lagerPruefung.size(); ++i) {
            const PruefZeile &p = u.lagerPruefung.at(i);
            // An overdue inspection has its date in red, one that is still to come in amber.
            eintrag(QStringLiteral("uebersicht-pruefung-%1").arg(i),
                    {.name = p.name,
                     .rechts = format::datum(p.datum),
                     .rechtsFarbe = farbe::c(p.ueberfaellig ? rot : bernstein),
                     .onKlick = [this, id = p.itemId] { m_wege.zeigeArtikel(id); },
                     .unten = p.serial.isEmpty() ? nullptr : technikSeriennummer(p.serial)});
        }
    }
    return inhalt;
}

} // namespace quorvel::uebersicht
