/*
 * Builds the margin form from the rule sets the letterhead carries and marks typed text that does
 * not read as a number. The constructor copies the three optional rule sets, which decide on extra
 * fields and hints, and feldMm() has the form's factory make each field and files it under its
 * key. zeige() later finds the fields by that key, sets placeholders and errors, and reveals the
 * rule messages only when lesbar() holds. The rule checks themselves are not run here; their
 * messages come in ready-made.
 */
#include "raender_karte.h"

#include "core/ui/feldhuelle.h"
#include "core/ui/karte.h"
#include "core/ui/marke.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>

namespace quorvel {

namespace {

const QString mmFehler = QStringLiteral("Bitte als Zahl in mm, z. B. 52 oder 52,5.");
// For address_left only: the check is the same as for the other millimetre fields, just the
// example numbers differ.
const QString linksFehler = QStringLiteral("Bitte als Zahl in mm, z. B. 25 oder 25,5.");
const QString prozentFehler = QStringLiteral("Bitte ganze Prozent, z. B. 95.");

// Both arrays keep the order left, right, top, bottom, and so does `vorgaben` in zeige(), because
// the loop there pairs them by index: 2 gives margin_top, margin2_top and the default `oben`.
// Reordering one alone would put defaults into the wrong fields.
const std::array<const char *, 4> seite1{"margin_left", "margin_right", "margin_top", "margin_bottom"};
const std::array<const char *, 4> folgeseiten{"margin2_left", "margin2_right", "margin2_top", "margin2_bottom"};

// Blank text, spaces included, passes without reaching the parser, since an empty field means "use
// the default". Anything else must be accepted by randWert().
bool mmLesbar(const QString &text)
{
    return text.trimmed().isEmpty() || briefkopf::randWert(text).has_value();
}

// The same rule for the percent field, which has its own parser, schriftWert().
bool prozentLesbar(const QString &text)
{
    return text.trimmed().isEmpty() || briefkopf::schriftWert(text).has_value();
}

QString mmText(double wert)
{
    return briefkopf::randText(wert);
}

// Two fields side by side at any width, 12 px apart; a missing one leaves its half empty.
QWidget *paar(QWidget *links, QWidget *rechts)
{
    auto *reihe = new Reihe({links ? links : new QWidget, rechts ? rechts : new QWidget});
    reihe->setzeUmbruch(0, Reihe::luecke);
    return reihe;
}

} // namespace

// The four margins of page 1 are always built. The other fields depend on what the letterhead
// offers: address_top and table_font_pct on m_schrift, address_left on m_links, the following
// pages on kenntFolge(). The rule sets are copied into members because zeige() needs them long
// after the constructor has returned.
RaenderKarte::RaenderKarte(const Briefkopf &b, FeldBau feld, QWidget *parent)
    : QWidget(parent), m_feld(std::move(feld)), m_raender(b.raenderVorgabe()), m_schrift(b.schriftVorgabe()), m_links(b.anschriftLinksVorgabe())
{
    setObjectName(QStringLiteral("karte-raender"));
    auto *karte = new Karte({.titel = QStringLiteral("Seitenränder")});
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(karte);
    QVBoxLayout *l = karte->inhalt();

    QString eins = QStringLiteral(
        "Wie weit der Text vom Blattrand wegbleibt, in Millimetern. Gedacht für Briefpapier mit Anschrift oder Bankverbindung "
        "am Rand: Text und Tabellen bleiben dann innerhalb. Leer lassen heisst: die Vorgabe (grau im Feld). Die Anschrift des "
        "Kunden im Fenster des Briefumschlags bleibt immer an ihrer Stelle, auch wenn ihr links einen anderen Rand wählt.");
    // Added only with m_links, since the sentence promises a setting for the distance from the
    // left.
    if (m_links)
        eins += QStringLiteral(" Höhe und Abstand von links stellt ihr unten ein; die Anschrift bleibt dabei im Fenster.");
    l->addWidget(new FeldHinweis(eins));

    l->addWidget(paar(feldMm(QStringLiteral("margin_left"), QStringLiteral("Links (mm)")),
                      feldMm(QStringLiteral("margin_right"), QStringLiteral("Rechts (mm)"))));
    l->addWidget(paar(feldMm(QStringLiteral("margin_top"), QStringLiteral("Oben (mm)")),
                      feldMm(QStringLiteral("margin_bottom"), QStringLiteral("Unten (mm)"))));
    // One of the two rule sets is enough for this row. With m_links alone, address_left stands in
    // the right half and the left half stays empty.
    if (m_schrift || m_links) {
        l->addSpacing(4);
        l->addWidget(paar(m_schrift ? feldMm(QStringLiteral("address_top"), QStringLiteral("Anschrift: Abstand von oben (mm)")) : nullptr,
                          m_links ? feldMm(QStringLiteral("address_left"), QStringLiteral("Anschrift: Abstand von links (mm)"))
                                  : nullptr));
    }
    if (b.kenntFolge()) {
        l->addSpacing(14);
        TextStil untertitel = Schrift::klein();
        untertitel.schrift.setWeight(QFont::DemiBold);
        l->addWidget(textLabel(QStringLiteral("Folgeseiten (ab Seite 2)"), untertitel));
        l->addWidget(new FeldHinweis(QStringLiteral("Leer lassen heisst: es gilt, was bei Seite 1 steht. Dieselben Grenzen.")));
        l->addWidget(new Reihe({feldMm(QStringLiteral("margin2_left"), QStringLiteral("Folgeseiten: Links (mm)")),
                                feldMm(QStringLiteral("margin2_right"), QStringLiteral("Folgeseiten: Rechts (mm)")),
                                feldMm(QStringLiteral("margin2_top"), QStringLiteral("Folgeseiten: Oben (mm)")),
                                feldMm(QStringLiteral("margin2_bottom"), QStringLiteral("Folgeseiten: Unten (mm)"))}));
    }
    if (m_schrift) {
        l->addSpacing(14);
        l->addWidget(paar(feldMm(QStringLiteral("table_font_pct"), QStringLiteral("Tabellenschrift (%)")), nullptr));
    }
    // Starts empty and hidden, between the fields and the hints; zeige() fills it and decides
    // whether it is seen.
    m_regeln = new Meldung(QString(), MarkenArt::fehler);
    m_regeln->setObjectName(QStringLiteral("raender-fehler"));
    m_regeln->setContentsMargins(0, 0, 0, 12);
    m_regeln->hide();
    l->addWidget(m_regeln);

    // The limits in this text are read from the rule set, so without one there is nothing to state
    // and the hint is left out.
    if (m_raender) {
        const RaenderVorgabe &r = *m_raender;
        l->addWidget(new FeldHinweis(
            QStringLiteral("Links und rechts zusammen höchstens ") + mmText(r.maxLinksRechts)
            + QStringLiteral(" mm: der Text braucht mindestens ") + mmText(r.minBreite)
            + QStringLiteral(" mm Breite. Oben und unten zusammen höchstens ") + mmText(r.maxObenUnten)
            + QStringLiteral(" mm. «Oben» bei Seite 1 setzt nur das Logo oder den Firmennamen; «Oben» bei den Folgeseiten setzt "
                             "deren Kopf. Unter ")
            + mmText(r.unten)
            + QStringLiteral(" mm unten kann Text in die Fusszeile laufen, wenn kein Briefpapier darunter liegt. Gespeichert wird "
                             "nur, was passt.")));
    }
    if (m_schrift) {
        const SchriftVorgabe &s = *m_schrift;
        QString text = QStringLiteral("Anschrift: wie weit unten die Anschrift des Kunden auf der ersten Seite beginnt. Erlaubt sind ")
                       + mmText(s.anschriftMin) + QStringLiteral(" bis ") + mmText(s.anschriftMax)
                       + QStringLiteral(" mm: weiter oben steht die Absenderzeile im Fenster des Briefumschlags, weiter unten ragt "
                                        "eine Anschrift mit sechs Zeilen aus dem Fenster. Hat euer Briefpapier dort schon eine "
                                        "eigene Absenderzeile, schiebt ihr die Anschrift darunter. Leer lassen heisst ")
                       + mmText(s.anschriftOben) + QStringLiteral(" mm.");
        // Holds only while address_left is not offered; with m_links the horizontal position has
        // its own field and its own hint below.
        if (!m_links)
            text += QStringLiteral(" Waagerecht bleibt sie immer an ihrer Stelle.");
        // Font sizes are whole percentages and are printed as plain integers, unlike the
        // millimetre values, which go through mmText(). The line break keeps both topics in one
        // hint.
        text += QStringLiteral("\nTabellenschrift: verkleinert alle Schriften der Positionstabelle gleichmässig (Kopfzeile, Zeilen "
                               "und Summenblock), in ganzen Prozent, zum Beispiel 95. Erlaubt sind ")
                + QString::number(s.schriftMin) + QStringLiteral(" bis ") + QString::number(s.schriftMax)
                + QStringLiteral(" %. Leer lassen heisst ") + QString::number(s.schriftVorgabe)
                + QStringLiteral(" % (Normalgröße). Die Spaltenbreiten ändern sich dabei nicht.");
        l->addSpacing(8);
        l->addWidget(new FeldHinweis(text));
    }
    if (m_links) {
        const AnschriftLinksVorgabe &a = *m_links;
        l->addSpacing(8);
        l->addWidget(new FeldHinweis(
            QStringLiteral("Anschrift von links: wie weit rechts die Anschrift des Kunden beginnt, in Millimetern vom linken "
                           "Blattrand. Erlaubt sind ")
            + mmText(a.anschriftLinksMin) + QStringLiteral(" bis ") + mmText(a.anschriftLinksMax)
            + QStringLiteral(" mm: weiter links beginnt das Fenster des Briefumschlags, weiter rechts würde die Anschrift zu "
                             "schmal. Die Anschrift endet immer am rechten Rand des Fensters; je weiter rechts sie beginnt, desto "
                             "eher bricht eine lange Zeile um. Soll sie bündig mit dem Text stehen, tragt ihr hier denselben Wert "
                             "ein wie bei «Links». Leer lassen heisst ")
            + mmText(a.anschriftLinks) + QStringLiteral(" mm.")));
    }
}

// Also makes the percent field, despite its name. A field is filed in m_felder only if the factory
// returned one, so zeige() can rely on every entry being non-null.
QWidget *RaenderKarte::feldMm(const QString &schluessel, const QString &label)
{
    Feld *feld = m_feld(schluessel, {.label = label, .zahl = true});
    if (feld)
        m_felder.insert(schluessel, feld);
    return feld;
}

// Static and independent of the rule sets: it looks at all ten keys, even those for which this
// card built no field. One unreadable value, such as letters under table_font_pct, makes the whole
// result false.
bool RaenderKarte::lesbar(const BriefkopfFelder &werte)
{
    for (const char *s : seite1) {
        if (!mmLesbar(werte[s]))
            return false;
    }
    for (const char *s : folgeseiten) {
        if (!mmLesbar(werte[s]))
            return false;
    }
    return mmLesbar(werte["address_top"]) && prozentLesbar(werte["table_font_pct"]) && mmLesbar(werte["address_left"]);
}

void RaenderKarte::zeige(const BriefkopfFelder &werte, const QStringList &regelMeldungen)
{
    // Skips a key without a field. That lets the loop below run over the margin2 keys even when
    // the letterhead has no following pages and their fields were never built.
    const auto setze = [this](const QString &schluessel, const QString &platzhalter, bool liest, const QString &fehler) {
        Feld *feld = m_felder.value(schluessel);
        if (!feld)
            return;
        feld->einzeilig()->setPlaceholderText(platzhalter);
        feld->setzeFehler(liest ? QString() : fehler);
    };
    if (m_raender) {
        const std::array<double, 4> vorgaben{m_raender->links, m_raender->rechts, m_raender->oben, m_raender->unten};
        for (int i = 0; i < 4; ++i) {
            const QString s = QString::fromLatin1(seite1.at(i));
            setze(s, mmText(vorgaben.at(i)), mmLesbar(werte[s]), mmFehler);
            const QString f = QString::fromLatin1(folgeseiten.at(i));
            // Page 1 shows fixed defaults, but this placeholder is worked out from the current
            // `werte`: it is what page 1 yields for the matching margin. It therefore goes stale
            // unless zeige() runs again after an edit on page 1.
            setze(f, mmText(werte.seite1Wirksam(f, *m_raender)), mmLesbar(werte[f]), mmFehler);
        }
    }
    if (m_schrift) {
        setze(QStringLiteral("address_top"), mmText(m_schrift->anschriftOben), mmLesbar(werte["address_top"]), mmFehler);
        setze(QStringLiteral("table_font_pct"), QString::number(m_schrift->schriftVorgabe), prozentLesbar(werte["table_font_pct"]),
              prozentFehler);
    }
    if (m_links)
        setze(QStringLiteral("address_left"), mmText(m_links->anschriftLinks), mmLesbar(werte["address_left"]), linksFehler);
    // Rule messages wait until each value reads as a number. With letters in margin_top and one
    // rule message at hand, the user sees just the error under that field.
    const bool zeigen = lesbar(werte) && !regelMeldungen.isEmpty();
    // The text is replaced even when the box stays hidden, so no message from an earlier call is
    // left in it.
    m_regeln->setze(regelMeldungen.join(u'\n'), MarkenArt::fehler);
    m_regeln->setVisible(zeigen);
}

} // namespace quorvel
