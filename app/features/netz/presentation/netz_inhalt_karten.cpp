// The cards of the tab "Netz": what the network is, the terms, the participation and the
// connection to the index, and the buttons under them.
#include "netz_bedingungen.h"
#include "netz_inhalt.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The box starts without text; its text comes later through setze, which takes the kind once more.
Meldung *meldung(MarkenArt art, const QString &schluessel)
{
    auto *m = new Meldung(QString(), art);
    m->setObjectName(schluessel);
    return m;
}

// A message box with room below it inside a card; the room goes when the box is hidden
// (through the returned holder).
QWidget *mitAbstand(QWidget *w)
{
    // The layout makes the holder the parent of w. That is why zeigeTeilnahme hides parentWidget()
    // and not the box: hiding the box alone would leave the ten pixels of margin standing.
    auto *halter = new QWidget;
    auto *layout = new QVBoxLayout(halter);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(w);
    return halter;
}

} // namespace

// Builds the one card that stays visible whether or not the firm is set up. It holds both variants
// of its lower part, and zeigeStand shows one of them depending on eingerichtet.
Karte *NetzInhalt::baueWasKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Was das Netz ist")});
    karte->setObjectName(QStringLiteral("netz-karte-was"));
    auto *spalte = karte->inhalt();
    spalte->addWidget(new Hinweis(QStringLiteral(
        "Das Quorvel-Netz verbindet Quorvel-Unternehmen untereinander als Marktplatz für Zumietungen: Wer "
        "teilnimmt, kann später bei anderen Teilnehmern anfragen, was im eigenen Haus fehlt, und Anfragen anderer "
        "beantworten. Die Teilnahme ist freiwillig; beitreten und austreten lässt sich weiter unten.")));

    // Warning and explanation share a holder, so they appear and vanish together.
    m_nichtEingerichtet = new QWidget;
    auto *nicht = new QVBoxLayout(m_nichtEingerichtet);
    nicht->setContentsMargins(0, 0, 0, 0);
    nicht->setSpacing(0);
    Meldung *warnung = meldung(MarkenArt::warn, QStringLiteral("netz-nicht-eingerichtet"));
    warnung->setze(QStringLiteral("Netz ist für dieses Unternehmen noch nicht eingerichtet."), MarkenArt::warn);
    nicht->addWidget(mitAbstand(warnung));
    nicht->addWidget(new Hinweis(
        QStringLiteral("Der Betreiber muss die Instanz erst eintragen. Bis dahin gibt es hier nichts einzustellen.")));
    spalte->addWidget(m_nichtEingerichtet);

    m_eingerichtetHinweis = new Hinweis(QStringLiteral(
        "Dies ist der erste Bauabschnitt: Beitreten und Austreten gehen schon. Verzeichnis, Partner, Freigaben, Suche "
        "und Anfragen kommen später."));
    spalte->addWidget(m_eingerichtetHinweis);
    return karte;
}

// Builds the terms card from scratch on each redraw, which includes the start and the end of a
// save or check. Anything that must outlive a redraw therefore belongs in a member, not in a
// widget of this card. The caller must have made sure that m_stand holds a state.
void NetzInhalt::zeigeBedingungen()
{
    // The terms card follows the state as a whole; the tick of the form stays.
    delete m_bedingungenKarte;
    // Deleting the old card above also took it out of its layout. On the first call the QPointer
    // was still null, and deleting null does nothing.
    auto *karte = new Karte({.titel = QStringLiteral("Die Bedingungen")});
    karte->setObjectName(QStringLiteral("netz-karte-bedingungen"));
    auto *spalte = karte->inhalt();
    const std::optional<NetzBedingungen> &b = m_stand->bedingungen;
    // Without terms the card holds only this error; zeigeTeilnahme likewise keeps a firm that is
    // not taking part from ticking participation.
    if (!b) {
        Meldung *fehlt = meldung(MarkenArt::fehler, QStringLiteral("netz-bedingungen-fehlen"));
        fehlt->setze(QStringLiteral("Der Text der Netz-Bedingungen fehlt auf dem Server. Ohne ihn ist kein Beitritt möglich."),
                     MarkenArt::fehler);
        spalte->addWidget(fehlt);
    } else {
        // The draft notice does not replace the text or the confirmation: terms that are still
        // unchecked can be read and confirmed below it.
        if (!b->geprueft) {
            Meldung *entwurf = meldung(MarkenArt::warn, QStringLiteral("netz-bedingungen-entwurf"));
            entwurf->setze(QStringLiteral("Dieser Text ist ein Entwurf und anwaltlich noch nicht geprüft. Sobald die "
                                          "geprüfte Fassung vorliegt, müsst ihr sie erneut bestätigen."),
                           MarkenArt::warn);
            spalte->addWidget(mitAbstand(entwurf));
        }
        if (!b->titel.isEmpty()) {
            spalte->addWidget(absatz(b->titel, {thema::schrift(14, 600), farbe::c(farbe::text)},
                                       QStringLiteral("netz-bedingungen-titel")));
            spalte->addSpacing(8);
        }
        spalte->addWidget(new NetzBedingungenText(b->text));
        spalte->addSpacing(6);
        // A missing version shows as "Fassung –", so the line is there in any case.
        spalte->addWidget(absatz(QStringLiteral("Fassung ") + (b->fassung.isEmpty() ? QStringLiteral("–") : b->fassung),
                                   Schrift::klein(), QStringLiteral("netz-bedingungen-fassung")));
        spalte->addSpacing(10);
        // Terms that are not open show who confirmed them and when; open ones get the tick box
        // instead.
        if (!b->offen) {
            spalte->addWidget(absatz(bestaetigtText(*b), Schrift::text(), QStringLiteral("netz-bedingungen-bestaetigt")));
        } else {
            // The box starts from _bestaetigt and writes each change back there, so a tick
            // survives the next rebuild of the card. _speichern reads the member, and _uebernehmen
            // resets it.
            Haken *bestaetigen =
                _schalter(QStringLiteral("Ich habe die Netz-Bedingungen gelesen und bestätige sie für diese Firma."),
                          _bestaetigt, [this](bool an) { _bestaetigt = an; });
            bestaetigen->setObjectName(QStringLiteral("netz-bedingungen-bestaetigen"));
            spalte->addWidget(bestaetigen);
        }
    }
    m_bedingungenKarte = karte;
    // Adding the card to the layout gives it a parent. It has to come before show(), because a
    // widget without a parent would open as a window of its own.
    m_bedingungenPlatz->addWidget(karte);
    // At once, not with the next turn of the event loop, so that the card never stands empty.
    karte->show();
}

// Builds the participation form with neutral start values; zeigeTeilnahme puts in the real ones.
// The handlers only write to the form members, so nothing reaches the server before _speichern.
Karte *NetzInhalt::baueTeilnahmeKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Teilnahme")});
    karte->setObjectName(QStringLiteral("netz-karte-teilnahme"));
    auto *spalte = karte->inhalt();
    m_abweichung = meldung(MarkenArt::warn, QStringLiteral("netz-abweichung"));
    spalte->addWidget(mitAbstand(m_abweichung));
    m_fehlt = meldung(MarkenArt::warn, QStringLiteral("netz-fehlt"));
    spalte->addWidget(mitAbstand(m_fehlt));

    // The handler has to be passed here, since _schalter disables a box without one. Whether the
    // box may be used is decided anew on each redraw in zeigeTeilnahme.
    m_teilnahme = _schalter(QStringLiteral("Am Quorvel-Netz teilnehmen"), false, [this](bool an) { _dabei = an; });
    m_teilnahme->setObjectName(QStringLiteral("netz-teilnahme"));
    spalte->addWidget(m_teilnahme);
    spalte->addSpacing(12);

    // The options carry user ids as text, and "0" stands for no contact person, matching the start
    // value of _ansprechpartner.
    m_kontakt = new AuswahlFeld({.label = QStringLiteral("Ansprechpartner für das Netz"),
                                 .wert = QStringLiteral("0"),
                                 .optionen = {{QStringLiteral("0"), QStringLiteral("– keiner –")}},
                                 .onChanged = [this](const QString &wert) {
                                     // "17" becomes 17; text that is not a whole number counts as
                                     // no contact person.
                                     bool ganz = false;
                                     const qint64 id = wert.toLongLong(&ganz);
                                     _ansprechpartner = ganz ? id : 0;
                                 }});
    m_kontakt->setObjectName(QStringLiteral("netz-ansprechpartner"));
    // This field has no handler and no member behind it. The typed text lives in the field alone:
    // _uebernehmen fills it, _speichern reads it, and a redraw must not touch it or an unsaved
    // entry would be lost.
    m_stunden = new Feld({.label = QStringLiteral("Anfragen verfallen nach (Stunden)"),
                          .hinweis = QStringLiteral(
                              "1 bis 720. Greift, sobald es Anfragen gibt – heute wird der Wert nur gespeichert."),
                          .zahl = true});
    m_stunden->eingabe()->setObjectName(QStringLiteral("netz-verfall-stunden"));
    spalte->addWidget(new Reihe({m_kontakt, m_stunden}));

    m_mail = _schalter(QStringLiteral("Mail an den Ansprechpartner bei Anfragen, Zusagen, Zuschlägen, Änderungen und Stornos"),
                       false, [this](bool an) { _mail = an; });
    m_mail->setObjectName(QStringLiteral("netz-mail-bei-anfrage"));
    spalte->addWidget(m_mail);
    spalte->addSpacing(8);
    spalte->addWidget(new Hinweis(QStringLiteral(
        "Eine Mail je Ereignis, nie für eure eigenen Handlungen. Bei einer Änderung oder einem Storno der Gegenseite "
        "steht darin, was ihr tun müsst. Die Vorführung verschickt nie etwas.")));
    return karte;
}

// Mixes two sources: the messages and what is allowed come from the state m_stand, while the ticks
// and the chosen contact come from the form members.
void NetzInhalt::zeigeTeilnahme()
{
    const NetzStand &s = *m_stand;
    // The text is set even when there is no deviation; the holder is then hidden, so the
    // unfinished sentence is not seen.
    m_abweichung->setze(QStringLiteral("Der Index führt die Firma als «") + s.abweichung +
                            QStringLiteral("», hier steht etwas anderes. Das löst sich nicht von selbst: Haken richtig "
                                           "setzen und speichern."),
                        MarkenArt::warn);
    m_abweichung->parentWidget()->setVisible(!s.abweichung.isEmpty());
    // The heading is always the first entry, so visibility has to depend on s.fehlt and not on
    // this list. An entry with a place reads "• field – einzutragen unter place", one without ends
    // after the field.
    QStringList fehlt{QStringLiteral("Zum Beitritt fehlt noch:")};
    for (const NetzFehlt &f : s.fehlt)
        fehlt.append(QStringLiteral("• ") + f.feld + (f.wo.isEmpty() ? QString() : QStringLiteral(" – einzutragen unter ") + f.wo));
    m_fehlt->setze(fehlt.join(u'\n'), MarkenArt::warn);
    // A firm already taking part does not see the list, even if something is missing, because it
    // speaks of joining.
    m_fehlt->parentWidget()->setVisible(!s.dabei && !s.fehlt.isEmpty());

    // A firm that takes part can always leave; joining needs terms and nothing missing.
    m_teilnahme->setzeAn(_dabei);
    // This asks s.dabei, the stored state, and not the tick in the form. Otherwise a member with
    // missing details who unticks the box could not tick it again after a redraw. For a firm
    // outside, a single missing entry or absent terms is enough to lock the box.
    m_teilnahme->setEnabled(s.dabei || (s.fehlt.isEmpty() && s.bedingungen));

    // The list is rebuilt from the state's users, with "0" in front so that having no contact
    // person can always be chosen.
    QList<AuswahlOption> optionen{{QStringLiteral("0"), QStringLiteral("– keiner –")}};
    for (const NetzBenutzer &b : s.benutzer)
        optionen.append({QString::number(b.id), b.email.isEmpty() ? b.name : b.name + QStringLiteral(" (") + b.email + u')'});
    m_kontakt->setzeOptionen(optionen);
    // Covers a stored contact who is not among the users: id 12 gives "Benutzer Nr. 12 (nicht in
    // der Liste)". The id stays in _ansprechpartner and is sent again on saving unless another is
    // chosen.
    m_kontakt->setzeUnbekanntText(QStringLiteral("Benutzer Nr. %1 (nicht in der Liste)").arg(_ansprechpartner));
    m_kontakt->setzeWert(QString::number(_ansprechpartner));
    m_mail->setzeAn(_mail);
}

// The list is created empty here and gets its rows from zeigeIndex.
Karte *NetzInhalt::baueIndexKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Verbindung zum Index")});
    karte->setObjectName(QStringLiteral("netz-karte-index"));
    m_index = new Beschreibungsliste;
    m_index->setObjectName(QStringLiteral("netz-index"));
    karte->inhalt()->addWidget(m_index);
    karte->inhalt()->addSpacing(8);
    karte->inhalt()->addWidget(
        absatz(QStringLiteral("Quorvel meldet sich jede Minute beim Index und holt dabei ab, was dort bereitliegt."),
               Schrift::klein()));
    return karte;
}

// Makes new value widgets on each redraw instead of changing the text of the old ones.
void NetzInhalt::zeigeIndex()
{
    const NetzStand &s = *m_stand;
    // Picks the kind of widget by the flag and names it in one place; identifier and index address
    // take the list's own text widget, the other two rows a plain paragraph.
    const auto wert = [](const QString &text, const QString &schluessel, bool waehlbar) {
        QWidget *w = waehlbar ? Beschreibungsliste::text(text) : absatz(text, Schrift::text(), QString());
        w->setObjectName(schluessel);
        return w;
    };
    const QList<BeschreibungsEintrag> eintraege{
        {QStringLiteral("Kennung"), wert(s.kennung, QStringLiteral("netz-index-kennung"), true)},
        {QStringLiteral("Index"), wert(s.index, QStringLiteral("netz-index-index"), true)},
        {QStringLiteral("Der Index führt uns als"), wert(indexText(s.indexStand), QStringLiteral("netz-index-stand"), false)},
        {QStringLiteral("Stand vom"),
         wert(s.indexZeit.isEmpty() ? QStringLiteral("–") : _zeitText(s.indexZeit), QStringLiteral("netz-index-zeit"), false)},
    };
    // The rows are handed to the list before the loop below shows them; shown without a parent,
    // each would become a window of its own.
    m_index->setzeEintraege(eintraege);
    // At once, not with the next turn of the event loop, so that the card never stands empty.
    for (const BeschreibungsEintrag &eintrag : eintraege)
        eintrag.wert->show();
}

// Builds the buttons without actions; zeigeLauf attaches them and swaps the captions during a run.
// Results of a check appear right under the buttons, whereas errors of a save stand at the top of
// the column, which is why only a save scrolls up.
QWidget *NetzInhalt::baueKnoepfe()
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 6, 0, 0);
    spalte->setSpacing(10);
    auto *zeile = new QWidget;
    auto *fluss = new FliessLayout(10, 8, zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    m_speichern = new Knopf({.text = QStringLiteral("Netz-Einstellungen speichern"), .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("netz-speichern"));
    m_pruefen = new Knopf({.text = QStringLiteral("Verbindung prüfen")});
    m_pruefen->setObjectName(QStringLiteral("netz-pruefen"));
    fluss->addWidget(m_speichern);
    fluss->addWidget(m_pruefen);
    spalte->addWidget(zeile);
    m_pruefFehler = new Fehlerkasten;
    m_pruefFehler->setObjectName(QStringLiteral("netz-pruef-fehler"));
    spalte->addWidget(m_pruefFehler);
    m_saetze = meldung(MarkenArt::neutral, QStringLiteral("netz-pruef-saetze"));
    // Hidden until zeigePruefung has sentences to show. This box sits in the column without a
    // holder, so it is hidden and shown directly.
    m_saetze->hide();
    spalte->addWidget(m_saetze);
    return w;
}

} // namespace quorvel
