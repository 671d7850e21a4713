/*
 * Provides two cards of the customer page, one listing the projects and one showing the master
 * data with the notes. Each constructor builds only the frame; the content arrives through zeige,
 * which can be called again after a reload and replaces what was shown before. A click on a
 * project row goes out through the callback given to ProjekteKarte, with the project's id.
 */
#include "kunde_karten.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/farben.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/trenner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kunde_screen {

namespace {

constexpr int stammdatenBeschriftung = 120;

// Four columns for the four cells that ProjekteKarte::zeige builds, in the same order; the second,
// the name, is the flexible one between fixed widths.
const QList<Spalte> &projektSpalten()
{
    static const QList<Spalte> spalten{{.breite = 80}, {.flex = 1}, {.breite = 170}, {.breite = 110}};
    return spalten;
}

QWidget *stammWert(const QString &text, bool nummer = false)
{
    // The cast holds only while Beschreibungsliste::text really returns a QLabel, as static_cast
    // does not check it.
    auto *label = static_cast<QLabel *>(Beschreibungsliste::text(text));
    if (nummer)
        Schrift::nummer(farbe::c(farbe::text)).wendeAn(label);
    return label;
}

// Tests for empty, not for blank: a text of spaces is returned as it is.
QString oderStrich(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("–") : text;
}

} // namespace

ProjekteKarte::ProjekteKarte(std::function<void(qint64)> oeffnen, QWidget *parent)
    : QWidget(parent), m_oeffnen(std::move(oeffnen))
{
    setObjectName(QStringLiteral("karte-projekte"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *inhalt = new QWidget;
    m_zeilen = new QVBoxLayout(inhalt);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(0);
    layout->addWidget(new Karte({.titel = QStringLiteral("Projekte"), .kind = inhalt}));
}

void ProjekteKarte::zeige(const QList<KundenProjekt> &projekte)
{
    // Without this the rows of an earlier call would stay above the new ones.
    leereLayout(m_zeilen);
    if (projekte.isEmpty()) {
        auto *leer = absatz(QStringLiteral("Noch keine Projekte für diesen Kunden."), Schrift::klein());
        leer->setObjectName(QStringLiteral("projekte-leer"));
        m_zeilen->addWidget(leer);
        return;
    }
    for (const KundenProjekt &p : projekte) {
        // A copy for the click callback, because p refers to a list that may be gone by then.
        const qint64 id = p.id;
        auto *zeile = new TabellenZeile(projektSpalten(),
                                        {textLabel(p.number, Schrift::nummer(farbe::c(farbe::text))),
                                         new Zelle({.text = p.name}),
                                         new Zelle({.text = format::zeitraum(p.reserveStart, p.reserveEnd), .klein = true}),
                                         new Zelle({.text = format::statusText(p.status)})},
                                        [oeffnen = m_oeffnen, id] { oeffnen(id); });
        zeile->setObjectName(QStringLiteral("kunden-projekt-%1").arg(id));
        m_zeilen->addWidget(zeile);
    }
}

StammdatenKarte::StammdatenKarte(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("karte-stammdaten"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *karte = new Karte({.titel = QStringLiteral("Stammdaten")});
    m_liste = new Beschreibungsliste;
    m_liste->setzeBeschriftung(stammdatenBeschriftung, 13);
    karte->inhalt()->addWidget(m_liste);

    m_notizText = absatz(QString(), Schrift::klein(), QStringLiteral("kunde-notizen"));
    m_notizText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *titel = textLabel(QStringLiteral("NOTIZEN"), Schrift::klein());
    // The label's own font cannot be changed in place, so the spacing is set on a copy that is
    // then handed back.
    QFont schrift = titel->font();
    schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    titel->setFont(schrift);
    // Line, heading and text sit in one widget so that zeige can hide them together.
    m_notizen = untereinander({new Trenner(18), titel, m_notizText}, 4);
    karte->inhalt()->addWidget(m_notizen);
    layout->addWidget(karte);
}

// Rebuilds the whole list on each call, since the number of lines varies: eight, or nine when
// there is a separate address for invoices. Values passed through oderStrich show a dash when
// empty, so their lines keep their place.
void StammdatenKarte::zeige(const Kunde &k)
{
    QList<BeschreibungsEintrag> zeilen{
        {QStringLiteral("Kundennummer"), stammWert(oderStrich(k.nummer()), true)},
        {QStringLiteral("Anschrift"), stammWert(k.anschrift())},
        {QStringLiteral("E-Mail"), stammWert(oderStrich(k.t("email")))},
    };
    if (const QString rechnungen = k.t("billing_email"); !rechnungen.isEmpty())
        zeilen.append({QStringLiteral("Rechnungen"), stammWert(rechnungen)});
    zeilen.append({QStringLiteral("Telefon"), stammWert(oderStrich(k.t("phone")))});
    zeilen.append({QStringLiteral("Webseite"), stammWert(oderStrich(k.t("website")))});
    zeilen.append({QStringLiteral("USt-IdNr."), stammWert(oderStrich(k.t("vat_id")), true)});
    zeilen.append({QStringLiteral("Standardrabatt"), stammWert(format::zahl(k.rabatt(), 2) + QStringLiteral(" %"))});
    zeilen.append({QStringLiteral("Zahlung"), stammWert(oderStrich(k.t("payment_terms")))});
    m_liste->setzeEintraege(zeilen);

    // The notes as stored, line breaks and all; blanks alone are no notes.
    const QString notizen = parse::asText(k.roh["notes"]).value_or(QString());
    // Set even when empty, so that the notes of an earlier call do not linger.
    m_notizText->setText(notizen);
    m_notizen->setVisible(!notizen.trimmed().isEmpty());
}

} // namespace quorvel::kunde_screen
