/*
 * Shows one position of the Zumietung card: a head line, four inputs and a row for the lessor's
 * offer. The constructor builds the widgets and ends with zeige, which also takes later readings
 * of the position. Edits go into m_eingabe, followed by the card's _pruefe, and the offer buttons
 * call the card too, so the row itself writes nothing to the server. zeige refreshes the head
 * texts on each call, but locks the inputs and rebuilds the offer just when the right to edit has
 * changed.
 */
#include "zumiet_zeile.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feldraster.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int zumietFeldBreite = 130;
constexpr qreal zumietNameSchrift = 13.5;
constexpr qreal zumietVerweisSchrift = 12.5;

// A position with nothing hired in shows a dash instead of an amount: quantity 5 and subhireQty 0
// read "Menge 5 · Kosten –".
QString zumietRechts(const ZumietPosition &p)
{
    const QString kosten = p.subhireQty < 1 ? QStringLiteral("–") : format::euro(p.kosten);
    return QStringLiteral("Menge ") + QString::number(p.quantity) + QStringLiteral(" · Kosten ") + kosten;
}

// Object names share one pattern: "menge" and 12 give "zumiet-menge-12".
QString zumietSchluessel(const char *was, qint64 id)
{
    return QStringLiteral("zumiet-%1-%2").arg(QLatin1String(was)).arg(id);
}

} // namespace

// The row keeps a reference to karte and its handlers call it later, so the card has to outlive
// the row.
ZumietZeile::ZumietZeile(ZumietungKarte &karte, const ZumietPosition &position, ZumietungKarte::Eingabe &eingabe,
                         QWidget *parent)
    : QWidget(parent), m_karte(karte), m_position(position), m_eingabe(eingabe)
{
    const qint64 id = position.id;
    const KostenSeite &seite = karte.seite();
    setObjectName(QStringLiteral("zumiet-%1").arg(id));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(8);

    auto *kopf = new QHBoxLayout;
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->setSpacing(8);
    m_name = textLabel(position.name, TextStil{thema::schrift(zumietNameSchrift), farbe::c(farbe::text)});
    m_name->setObjectName(zumietSchluessel("name", id));
    m_name->setWordWrap(true);
    kopf->addWidget(m_name, 0, Qt::AlignVCenter);
    // Decided once here; zeige does not add or remove the mark.
    if (position.subhireQty > 0) {
        auto *marke = new KleineMarke(QStringLiteral("Zumietung"), MarkenArt::warn);
        marke->setObjectName(zumietSchluessel("marke", id));
        kopf->addWidget(marke, 0, Qt::AlignVCenter);
    }
    m_faktor = textLabel(QString(), Schrift::klein());
    m_faktor->setObjectName(zumietSchluessel("faktor", id));
    kopf->addWidget(m_faktor, 0, Qt::AlignVCenter);
    kopf->addStretch(1);
    m_rechts = textLabel(QString(), Schrift::klein());
    m_rechts->setObjectName(zumietSchluessel("kosten", id));
    kopf->addWidget(m_rechts, 0, Qt::AlignVCenter);
    layout->addLayout(kopf);

    const bool darf = seite.darfBearbeiten;
    // Makes the change handler for one text input. The member pointer picks the field of Eingabe
    // to write, so quantity, rate and total share this code. The text is stored before _pruefe
    // runs, so that the check meets the new value.
    const auto geaendert = [this](QString ZumietungKarte::Eingabe::*feld) {
        return [this, feld](const QString &text) {
            m_eingabe.*feld = text;
            m_karte._pruefe();
        };
    };
    auto *menge = new KleinesFeld({.text = eingabe.menge, .label = QStringLiteral("davon zu"), .zahl = true,
                                   .bearbeitbar = darf, .beiAenderung = geaendert(&ZumietungKarte::Eingabe::menge)});
    menge->setObjectName(zumietSchluessel("menge", id));
    // The supplier is an id and not a text, so it has its own handler with the same order: store,
    // then check.
    m_lieferant = new KleineAuswahl<qint64>(QStringLiteral("Von wem"), eingabe.lieferant,
                                            zumietung_karte::vonWem(seite, position),
                                            [this](qint64 lieferant) {
                                                m_eingabe.lieferant = lieferant;
                                                m_karte._pruefe();
                                            },
                                            darf);
    m_lieferant->setObjectName(zumietSchluessel("lieferant", id));
    auto *satz = new KleinesFeld({.text = eingabe.satz, .label = QStringLiteral("EK je Tag"), .zahl = true,
                                  .bearbeitbar = darf, .beiAenderung = geaendert(&ZumietungKarte::Eingabe::satz)});
    satz->setObjectName(zumietSchluessel("satz", id));
    auto *gesamt = new KleinesFeld({.text = eingabe.gesamt, .label = QStringLiteral("Gesamt"),
                                    .platzhalter = QStringLiteral("gerechnet"), .zahl = true, .bearbeitbar = darf,
                                    .beiAenderung = geaendert(&ZumietungKarte::Eingabe::gesamt)});
    gesamt->setObjectName(zumietSchluessel("gesamt", id));
    // Holds the three text inputs for locking in zeige; the supplier choice has another type and
    // is locked separately.
    m_felder = {menge, satz, gesamt};
    layout->addWidget(new FeldRaster({menge, m_lieferant, satz, gesamt}, zumietFeldBreite));

    auto *angebot = new QWidget;
    m_angebot = new QVBoxLayout(angebot);
    m_angebot->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(angebot);
    // Fills the factor and cost labels, which were created empty. The constructor has not set
    // m_darf, so this first call gets past the comparison in zeige and builds the offer row.
    zeige(seite, position);
}

void ZumietZeile::zeige(const KostenSeite &seite, const ZumietPosition &position)
{
    // Stored first because zeigeAngebot reads m_position and gets no parameter.
    m_position = position;
    m_name->setText(position.name);
    m_faktor->setText(QStringLiteral("Faktor ") + format::zahl(position.factor, 2));
    m_rechts->setText(zumietRechts(position));
    // The offer and the editability are part of the card's identity except for the right to
    // edit, which a reload may change.
    if (m_darf == seite.darfBearbeiten)
        return;
    // Set before zeigeAngebot, which reads it to choose the buttons.
    m_darf = seite.darfBearbeiten;
    for (KleinesFeld *feld : std::as_const(m_felder))
        feld->setzeGesperrt(!seite.darfBearbeiten);
    m_lieferant->feld()->setEnabled(seite.darfBearbeiten);
    zeigeAngebot();
}

// Clears the area and builds the offer row anew. Without a hired-in quantity it stays empty. With
// an offer there is a link to view it, plus a remove button on an editable page; without an offer
// an editable page gets the button to file one and a locked page a plain note.
void ZumietZeile::zeigeAngebot()
{
    leereLayout(m_angebot);
    const ZumietPosition &p = m_position;
    if (p.subhireQty <= 0)
        return;
    const bool darf = m_darf.value_or(false);
    const qint64 id = p.id;
    auto *zeile = new QWidget;
    zeile->setObjectName(zumietSchluessel("angebotszeile", id));
    auto *fluss = new FliessLayout(8, 4, zeile);
    fluss->setContentsMargins(0, 0, 0, 0);
    if (p.hatAngebot) {
        fluss->addWidget(textLabel(QStringLiteral("Angebot:"), Schrift::klein()));
        const QString name = p.offerName.value_or(QStringLiteral("Angebot.pdf"));
        auto *ansehen = new Verweis(p.offerName.value_or(QStringLiteral("ansehen")),
                                    [this, id, name] { m_karte._angebotAnsehen(id, name); }, KnopfEnde::ohne,
                                    zumietVerweisSchrift);
        ansehen->setObjectName(zumietSchluessel("angebot", id));
        fluss->addWidget(ansehen);
        if (darf) {
            auto *entfernen = new Knopf({.text = QStringLiteral("entfernen"),
                                         .onPressed = [this, id] { m_karte._angebotEntfernen(id); }, .klein = true});
            entfernen->setObjectName(zumietSchluessel("entfernen", id));
            entfernen->setAccessibleName(QStringLiteral("Angebot entfernen"));
            fluss->addWidget(entfernen);
        }
    } else if (darf) {
        fluss->addWidget(textLabel(QStringLiteral("Angebot des Vermieters:"), Schrift::klein()));
        auto *ablegen = new Knopf({.text = QStringLiteral("Ablegen"), .onPressed = [this, id] { m_karte._angebotAblegen(id); },
                                   .ende = KnopfEnde::dialog, .klein = true});
        ablegen->setObjectName(zumietSchluessel("ablegen", id));
        ablegen->setAccessibleName(QStringLiteral("Angebot des Vermieters ablegen"));
        fluss->addWidget(ablegen);
    } else {
        auto *kein = textLabel(QStringLiteral("Kein Angebot hinterlegt."), Schrift::klein());
        kein->setObjectName(zumietSchluessel("kein-angebot", id));
        fluss->addWidget(kein);
    }
    m_angebot->addWidget(zeile);
}

} // namespace quorvel::kosten
