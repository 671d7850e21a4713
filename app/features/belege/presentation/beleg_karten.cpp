/*
 * Builds the cards of a document's page: its data, the acceptance link, the e-invoice, its use as
 * basis for the invoice, and the status. Each builder turns values already read into a new widget
 * and keeps nothing, so a changed document shows only once the caller builds the card again. What
 * the user does goes out through the callbacks in Handlungen, which the buttons hold as copies.
 * With beschaeftigt set, the buttons that change something or fetch the XML get an empty callback,
 * while those that merely open something keep theirs.
 */
#include "beleg_karten.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "features/belege/presentation/beleg_teile.h"
#include "features/belege/presentation/belege_aktion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::beleg_karten {

namespace {

// Width of the label column in the data card, handed over together with the type size 12.5 that
// wert() uses as well.
constexpr int labelBreite = 130;

// Pairs of status code and shown label; only "final" reads differently, as "festgeschrieben". The
// status field's options and statusVorwahl() share this one table, so a preselected code is always
// among the options. It is built on the first call and lives until the program ends, which keeps
// the returned reference valid.
const QList<std::pair<QString, QString>> &statusWahl()
{
    static const QList<std::pair<QString, QString>> wahl{
        {QStringLiteral("final"), QStringLiteral("festgeschrieben")},
        {QStringLiteral("versendet"), QStringLiteral("versendet")},
        {QStringLiteral("angenommen"), QStringLiteral("angenommen")},
        {QStringLiteral("bezahlt"), QStringLiteral("bezahlt")},
        {QStringLiteral("storniert"), QStringLiteral("storniert")},
    };
    return wahl;
}

// A value of the data card: selectable, 12.5.
QLabel *wert(const QString &text, bool fett = false)
{
    TextStil stil{thema::schrift(12.5), farbe::c(farbe::text)};
    if (fett)
        stil.schrift.setWeight(QFont::DemiBold);
    auto *l = textLabel(text, stil);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A small wrapping note. It gets an object name only when a key is passed, as with
// "beleg-abgelaufen".
QLabel *klein(const QString &text, const char *schluessel = nullptr)
{
    auto *l = textLabel(text, Schrift::klein());
    l->setWordWrap(true);
    if (schluessel)
        l->setObjectName(QString::fromLatin1(schluessel));
    return l;
}

// One row of the data card: the label, the value beside it (or under it where it does not fit
// beside it), a second line below the value.
void dl(QList<BeschreibungsEintrag> &zeilen, const QString &label, QWidget *w, QWidget *zweite = nullptr)
{
    // With a second widget both are stacked with a gap of 2 and the stack takes the value's place.
    // A null pointer means there is nothing to add, so callers can pass their optional widget
    // without checking it first.
    zeilen.append({label, zweite ? untereinander({w, zweite}, 2) : w});
}

Karte *karte(const QString &titel, const char *schluessel)
{
    auto *k = new Karte({.titel = titel});
    k->setObjectName(QString::fromLatin1(schluessel));
    return k;
}

// The action is taken by value and moved on, so the button does not depend on the caller's
// Handlungen staying alive.
Knopf *knopf(const QString &text, std::function<void()> aktion, const char *schluessel, KnopfArt art = KnopfArt::standard)
{
    auto *k = new Knopf({.text = text, .onPressed = std::move(aktion), .art = art, .klein = true});
    k->setObjectName(QString::fromLatin1(schluessel));
    return k;
}

} // namespace

// Gives a code that the status field offers. The comparison is exact, so "bezahlt" comes back as
// it is, while an empty or unknown status falls back to "final".
QString statusVorwahl(const QString &status)
{
    for (const auto &[code, text] : statusWahl()) {
        if (code == status)
            return code;
    }
    return QStringLiteral("final");
}

// Collects the rows in the order they are shown. Optional facts such as the due date get a row
// only when they are present, whereas customer and letterhead keep theirs and show "–" instead.
QWidget *belegKarte(const Beleg &b, const Handlungen &h)
{
    auto *k = karte(QStringLiteral("Dokument"), "beleg-daten");
    QList<BeschreibungsEintrag> zeilen;
    dl(zeilen, QStringLiteral("Datum"), wert(format::datum(b.docDate)));
    // An empty remark counts as none, as it would leave a label with nothing beside it.
    if (b.vermerk && !b.vermerk->isEmpty())
        dl(zeilen, QStringLiteral("Nachtrag"), wert(*b.vermerk));
    if (b.dueDate)
        dl(zeilen, QStringLiteral("Fällig"), wert(format::datum(b.dueDate)));
    // A validity date on another kind of document is ignored. The note about expiry hangs on this
    // row, so an offer marked as expired but without a date shows neither.
    if (b.type == QLatin1String("angebot") && b.validUntil) {
        QLabel *abgelaufen = nullptr;
        if (b.abgelaufen) {
            abgelaufen = klein(QStringLiteral("abgelaufen – über den Link kann der Kunde das Angebot nicht mehr annehmen"),
                               "beleg-abgelaufen");
            // klein() takes no colour, so it is set afterwards. name() yields a fixed colour
            // value, which the label keeps until the card is built again.
            abgelaufen->setStyleSheet(QStringLiteral("color: %1").arg(farbe::c(farbe::fehler).name()));
        }
        dl(zeilen, QStringLiteral("Gültig bis"), wert(format::datum(b.validUntil)), abgelaufen);
    }
    dl(zeilen, QStringLiteral("Leistungszeitraum"), wert(format::zeitraum(b.serviceFrom, b.serviceTo)));
    dl(zeilen, QStringLiteral("Kunde"), wert(b.customer.value_or(QStringLiteral("–"))));
    dl(zeilen, QStringLiteral("Briefkopf"), wert(b.letterhead.value_or(QStringLiteral("–"))));
    dl(zeilen, QStringLiteral("Steuer"), wert(b.taxModeLabel));
    if (b.spracheZeigen())
        dl(zeilen, QStringLiteral("Dokumentsprache"), wert(b.sprachName()));
    dl(zeilen, QStringLiteral("Netto"), wert(format::euro(b.totalNet)));
    dl(zeilen, QStringLiteral("Umsatzsteuer"), wert(format::euro(b.totalVat)));
    dl(zeilen, QStringLiteral("Brutto"), wert(format::euro(b.totalGross), true));
    if (b.sentAt)
        dl(zeilen, QStringLiteral("Versendet"), wert(belege_aktion::datumZeit(b.sentAt)), versandVermerk(b, h.offeneVermerke));
    if (b.paidAt)
        dl(zeilen, QStringLiteral("Bezahlt"), wert(format::datum(b.paidAt)));
    if (b.reference) {
        // Stays null when the reference names no document number; the row then shows the text
        // alone.
        QWidget *oeffnen = nullptr;
        if (b.refDocId) {
            // The number is copied because the click comes after this function has returned, when
            // a reference into b could dangle. h is captured by value for the same reason.
            const qint64 ref = *b.refDocId;
            auto *link = new TextKnopf(QStringLiteral("Dokument öffnen"), [h, ref] { h.zeigeBeleg(ref); });
            link->setObjectName(QStringLiteral("beleg-bezug-oeffnen"));
            oeffnen = link;
        }
        dl(zeilen, QStringLiteral("Bezug"), wert(*b.reference), oeffnen);
    }
    if (b.acceptedAt)
        dl(zeilen, QStringLiteral("Angenommen"), wert(belege_aktion::datumZeit(b.acceptedAt)),
           klein(QStringLiteral("durch den Kunden, AGB bestätigt\n") + b.acceptedIp.value_or(QString())));
    // The rows are handed over here in one piece, so a new row belongs above this line.
    auto *liste = new Beschreibungsliste(zeilen);
    liste->setzeBeschriftung(labelBreite, 12.5);
    k->inhalt()->addWidget(liste);
    if (b.taxNote) {
        k->inhalt()->addWidget(new Trenner);
        k->inhalt()->addWidget(klein(*b.taxNote));
    }
    return k;
}

// Shows one of three states: no link yet, a locked link, or an open one with its address. Both
// states with a link share the button for a new one. The block about the order confirmation at the
// end depends on acceptedDocId alone and can follow any of the three.
QWidget *linkKarte(const Beleg &b, const AnnahmeLink &link, bool beschaeftigt, const Handlungen &h)
{
    auto *k = karte(QStringLiteral("Annahme-Link"), "beleg-link");
    if (link.vorhanden) {
        if (link.gesperrt) {
            // The mark reuses the status code "storniert" and carries "gesperrt" as its own text.
            auto *marke = new belege::StatusMarke(QStringLiteral("storniert"), QStringLiteral("gesperrt"));
            marke->setObjectName(QStringLiteral("link-gesperrt"));
            k->inhalt()->addWidget(marke, 0, Qt::AlignLeft);
            k->inhalt()->addWidget(klein(QStringLiteral("Wer den Link aufruft, sieht nur noch einen Hinweis.")));
        } else {
            auto *adresse = textLabel(link.adresse.value_or(QString()), Schrift::nummer(farbe::c(farbe::text)));
            adresse->setObjectName(QStringLiteral("link-adresse"));
            adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
            adresse->setWordWrap(true);
            k->inhalt()->addWidget(adresse);
            const QString ziel = link.adresse.value_or(QString());
            // Only a web page opens from here: another kind of address counts as none.
            std::function<void()> ansehen;
            // If the check fails, ansehen stays empty and the button is still built, just without
            // an action.
            if (belege::istWebAdresse(ziel))
                ansehen = [h, ziel] { h.oeffneAdresse(ziel); };
            k->inhalt()->addWidget(knopf(QStringLiteral("Seite ansehen"), ansehen, "link-ansehen"), 0, Qt::AlignLeft);
        }
        k->inhalt()->addWidget(new Trenner);
        auto *reihe = new QHBoxLayout;
        // The card asks nothing itself: the action code "neu" and the question for the user go to
        // h.aendereLink together.
        reihe->addWidget(knopf(QStringLiteral("Neuen Link erzeugen"),
                               beschaeftigt ? std::function<void()>() : std::function<void()>([h] {
                                   h.aendereLink(QStringLiteral("neu"),
                                                 QStringLiteral("Neuen Link erzeugen? Der bisherige funktioniert danach nicht mehr."));
                               }),
                               "link-neu"));
        // A locked link has nothing left to lock, so its row ends with the button for a new one.
        if (!link.gesperrt) {
            auto *sperren = knopf(QStringLiteral("Sperren"), beschaeftigt ? std::function<void()>() : std::function<void()>([h] {
                h.aendereLink(QStringLiteral("sperren"), QStringLiteral("Link sperren?"));
            }),
                                  "link-sperren");
            sperren->setzeFarben({farbe::flaeche, farbe::fehler, farbe::gefahrRand, farbe::hoverKnopf, farbe::fehler});
            reihe->addWidget(sperren);
        }
        reihe->addStretch(1);
        k->inhalt()->addLayout(reihe);
    } else {
        auto *reihe = new QHBoxLayout;
        // The sentence is made of three widgets: text, link, text. The blanks around the link are
        // part of the texts, so any spacing from the layout would widen the gaps.
        reihe->setSpacing(0);
        reihe->addWidget(klein(QStringLiteral("Noch kein Link vergeben. Er entsteht automatisch, sobald ihr das Dokument über ")));
        // This callback may be empty. The link is then disabled, and the lambda checks again
        // before the call, because calling an empty std::function throws.
        const std::function<void()> senden = h.versenden;
        auto *versenden = new TextKnopf(QStringLiteral("Versenden"), [senden] {
            if (senden)
                senden();
        });
        versenden->setEnabled(bool(senden));
        // The link keeps its whole word; the sentence around it wraps.
        versenden->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        versenden->setObjectName(QStringLiteral("link-versenden"));
        reihe->addWidget(versenden);
        reihe->addWidget(klein(QStringLiteral(" öffnest.")));
        reihe->addStretch(1);
        k->inhalt()->addLayout(reihe);
    }
    if (b.acceptedDocId) {
        const qint64 ab = *b.acceptedDocId;
        k->inhalt()->addWidget(new Trenner);
        k->inhalt()->addWidget(klein(QStringLiteral("AUFTRAGSBESTÄTIGUNG")));
        k->inhalt()->addWidget(knopf(QStringLiteral("aus der Annahme entstanden"), [h, ab] { h.zeigeBeleg(ab); }, "link-ab"),
                               0, Qt::AlignLeft);
    }
    return k;
}

// The cases are tried in order: a format means the e-invoice exists, otherwise the missing data is
// listed, otherwise the XML is offered on request. A format therefore wins: with "zugferd" and an
// entry in fehlt, the list is not shown.
QWidget *eRechnungKarte(const ERechnung &e, bool beschaeftigt, const Handlungen &h)
{
    auto *k = karte(QStringLiteral("E-Rechnung"), "beleg-erechnung");
    // Creates the button only when called, so the branch that lists missing data leaves no widget
    // behind without a parent. Capturing by reference works because the lambda is used only within
    // this function.
    const auto xmlKnopf = [&] {
        return knopf(QStringLiteral("XML herunterladen"), beschaeftigt ? std::function<void()>() : h.xml, "xml-herunterladen");
    };
    if (!e.format.isEmpty()) {
        // Any other format that is not empty is presented as XRechnung, even a code unknown here.
        const bool zugferd = e.format == QLatin1String("zugferd");
        auto *marke = new belege::StatusMarke(QStringLiteral("bezahlt"),
                                              zugferd ? QStringLiteral("ZUGFeRD") : QStringLiteral("XRechnung"));
        marke->setObjectName(QStringLiteral("erechnung-format"));
        k->inhalt()->addWidget(marke, 0, Qt::AlignLeft);
        k->inhalt()->addWidget(klein(
            zugferd ? QStringLiteral("Nach EN 16931 erzeugt und im PDF eingebettet. Der Kunde bekommt eine einzige Datei: "
                                     "sichtbar die Rechnung, darin die Daten als factur-x.xml. Das PDF ist dafür ein PDF/A-3 "
                                     "und damit zugleich archivfest.")
                    : QStringLiteral("Nach EN 16931 erzeugt und beim Dokument abgelegt. Beim Versand geht die XML-Datei "
                                     "als zweiter Anhang mit.")));
        auto *reihe = new QHBoxLayout;
        QWidget *xml = xmlKnopf();
        // The button keeps its label; the note beside it wraps.
        xml->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        reihe->addWidget(xml, 0, Qt::AlignVCenter);
        // The note takes the rest of the width with its stretch of 1; without a note, the empty
        // stretch takes it and keeps the button at the left.
        if (zugferd)
            reihe->addWidget(klein(QStringLiteral("zum Nachsehen – versendet wird nur das PDF")), 1);
        else
            reihe->addStretch(1);
        k->inhalt()->addLayout(reihe);
    } else if (!e.fehlt.isEmpty()) {
        k->inhalt()->addWidget(klein(QStringLiteral("Für eine E-Rechnung fehlt noch:")));
        // All these labels carry the same object name, so a search by name can find several.
        for (const QString &f : e.fehlt) {
            auto *l = klein(QStringLiteral("• ") + f, "erechnung-fehlt");
            l->setContentsMargins(12, 0, 0, 0);
            k->inhalt()->addWidget(l);
        }
        k->inhalt()->addWidget(klein(QStringLiteral("Ab 2027 wird das für größere Auftraggeber Pflicht, ab 2028 für alle.")));
    } else {
        k->inhalt()->addWidget(klein(QStringLiteral("Dieser Kunde bekommt Rechnungen als PDF. Die Daten reichen aber für eine "
                                                    "E-Rechnung – ihr könnt sie hier abrufen, ohne etwas umzustellen.")));
        k->inhalt()->addWidget(xmlKnopf(), 0, Qt::AlignLeft);
    }
    return k;
}

// Does not check whether the document may serve as a basis; that decision lies with the caller.
// Going to the project stays possible while beschaeftigt is set, but fetching the positions back
// does not.
QWidget *grundlageKarte(bool beschaeftigt, const Handlungen &h)
{
    auto *k = karte(QStringLiteral("Als Rechnungsgrundlage"), "beleg-grundlage");
    auto *text = new QLabel;
    // Set explicitly so that the bold tags in the text are read as markup without relying on Qt's
    // detection.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setText(QStringLiteral("Die Rechnung entsteht aus den Positionen des <b>Projekts</b> und trägt automatisch den "
                                 "Bezug auf das angenommene Angebot. Ergänzungen – Mehrstunden, zusätzliche Fahrtkosten – "
                                 "tragt ihr vorher im Projekt nach."));
    Schrift::klein().wendeAn(text);
    k->inhalt()->addWidget(text);
    k->inhalt()->addWidget(knopf(QStringLiteral("Zum Projekt"), h.oeffneProjekt, "grundlage-projekt", KnopfArt::primaer),
                           0, Qt::AlignLeft);
    k->inhalt()->addWidget(new Trenner);
    k->inhalt()->addWidget(klein(QStringLiteral("Falls im Projekt inzwischen etwas anderes steht, als hier festgeschrieben wurde:")));
    k->inhalt()->addWidget(knopf(QStringLiteral("Positionen ins Projekt zurückholen"),
                                 beschaeftigt ? std::function<void()>() : h.zurueckholen, "grundlage-zurueck"),
                           0, Qt::AlignLeft);
    return k;
}

// Choosing and applying are separate steps: the field reports a choice through h.waehleStatus, and
// the button calls h.uebernehmen. The field shows wahl, which may differ from b.status and should
// be one of the codes in statusWahl().
QWidget *statusKarte(const Beleg &b, const QString &wahl, bool beschaeftigt, const Handlungen &h)
{
    auto *k = karte(QStringLiteral("Status"), "beleg-status-karte");
    QList<AuswahlOption> optionen;
    for (const auto &[code, text] : statusWahl())
        optionen.append({code, text});
    auto *feld = auswahlMitBreite(QString(), wahl, optionen, h.waehleStatus, 220);
    // A minimum of 0 and Qt's largest maximum let the layout fit the field to the card, whatever
    // limits came with the 220 above. Both have to follow the creation of the field.
    feld->setMinimumWidth(0);
    feld->setMaximumWidth(QWIDGETSIZE_MAX);
    feld->setObjectName(QStringLiteral("status-wahl"));
    feld->setEnabled(!beschaeftigt);
    k->inhalt()->addWidget(feld);
    k->inhalt()->addWidget(knopf(QStringLiteral("Übernehmen"), beschaeftigt ? std::function<void()>() : h.uebernehmen,
                                 "status-uebernehmen"),
                           0, Qt::AlignLeft);
    // The note goes by the sending time and not by the status: a document set to "versendet" by
    // hand but without sentAt still reads as not yet sent.
    k->inhalt()->addWidget(klein(
        b.sentAt ? QStringLiteral("Dieses Dokument wurde per E-Mail versendet und ist damit endgültig – sein Inhalt ändert "
                                  "sich nicht mehr. Für Korrekturen ein neues Dokument erstellen und dieses hier auf "
                                  "«storniert» setzen.")
                 : QStringLiteral("Noch nicht versendet: Zeigt sich noch ein Fehler, oben einfach löschen und neu erstellen – "
                                  "die Nummer wird beim nächsten Festschreiben automatisch wieder vergeben. Endgültig wird "
                                  "das Dokument erst mit dem Versand per E-Mail.")));
    return k;
}

} // namespace quorvel::beleg_karten
