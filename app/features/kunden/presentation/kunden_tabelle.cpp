/*
 * Turns customer records into the columns and rows of the list table. zeilen() gives the row
 * source the records along with three functions: one for the id, one for the fingerprint of what
 * is shown (abdruck) and one that builds the cells. The cells follow the order of spalten(), so a
 * new column needs a change in both places, and in abdruck() as well if it shows another value.
 */
#include "kunden_tabelle.h"

#include "core/format.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/tabellenzeile.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel::kunden_tabelle {

namespace {

constexpr int markenAbstand = 6;

QWidget *grau(const QString &text)
{
    return new Zelle({.text = text, .klein = true, .einzeilig = true});
}

// Puts the e-mail above the phone number and leaves out whichever is empty. A record with neither
// gets an empty cell, not the dash used for a missing place.
QWidget *kontaktZelle(const Kunde &k)
{
    auto *zelle = new QWidget;
    auto *spalte = new QVBoxLayout(zelle);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    for (const QString &zeile : {k.t("email"), k.t("phone")}) {
        if (!zeile.isEmpty())
            spalte->addWidget(grau(zeile));
    }
    return zelle;
}

// Everything a row shows, so that a record that changed is shown anew.
QByteArray abdruck(const Kunde &k)
{
    // The separator 0x1f keeps neighbouring fields apart: without it "ab" and "c" would give the
    // same print as "a" and "bc". The discount goes in as its displayed text, so a change that one
    // decimal doesn't show leaves the print as it was. A value that a cell shows but this list
    // lacks would stay outdated on screen.
    return QStringList{k.nummer(), k.firma(), k.ortZeile(), k.t("email"), k.t("phone"), rabattText(k.rabatt()),
                       QString::number(k.projekte()), QString::number(k.aktiv()), QString::number(k.lieferant())}
        .join(QChar(0x1f))
        .toUtf8();
}

} // namespace

// Built on the first call and kept for the run, so callers may hold on to the reference.
const QList<Spalte> &spalten()
{
    static const QList<Spalte> liste{
        {.titel = QStringLiteral("Nr."), .breite = 90},
        {.titel = QStringLiteral("Firma"), .flex = 4},
        {.titel = QStringLiteral("Ort"), .flex = 2},
        {.titel = QStringLiteral("Kontakt"), .flex = 3},
        {.titel = QStringLiteral("Rabatt"), .breite = 80, .rechts = true},
        {.titel = QStringLiteral("Projekte"), .breite = 80, .rechts = true},
    };
    return liste;
}

// Zero and negative discounts both give the dash.
QString rabattText(double rabatt)
{
    return rabatt > 0 ? format::zahl(rabatt, 1) + QStringLiteral(" %") : format::strich.toString();
}

QWidget *firmaZelle(const Kunde &k, std::function<void()> oeffne)
{
    auto *zelle = new QWidget;
    auto *zeile = new QHBoxLayout(zelle);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(markenAbstand);
    auto *name = new Zelle({.text = k.firma(), .fett = true, .einzeilig = true, .onTap = std::move(oeffne)});
    name->setObjectName(QStringLiteral("kunde-firma"));
    // A record without a company still has a link that assistive technology can name.
    if (k.firma().isEmpty())
        name->setAccessibleName(QStringLiteral("Ohne Firmenname"));
    zeile->addWidget(name);
    if (!k.aktiv())
        zeile->addWidget(new ListenMarke(QStringLiteral("stillgelegt")));
    if (k.lieferant())
        zeile->addWidget(new ListenMarke(QStringLiteral("Lieferant")));
    // The stretch takes up the spare width, so that name and tags stay together at the left. Both
    // tags can appear on one record.
    zeile->addStretch(1);
    return zelle;
}

ZeilenStapel::Quelle zeilen(QList<Kunde> kunden, std::function<void(qint64)> oeffne)
{
    return zeilenQuelle<Kunde>(
        std::move(kunden), QStringLiteral("kunde-"), spalten(), [](const Kunde &k) { return k.id; }, abdruck,
        [oeffne](const Kunde &k) {
            const qint64 id = k.id;
            // Holds the id and the callback by value, since a click comes long after the reference
            // `k` has ended. Company link and row share it, so both open the same customer.
            const auto oeffneDiesen = [oeffne, id] { oeffne(id); };
            const QString ort = k.ortZeile();
            const QList<QWidget *> zellen{
                grau(k.nummer()),
                firmaZelle(k, oeffneDiesen),
                grau(ort.isEmpty() ? format::strich.toString() : ort),
                kontaktZelle(k),
                new Zelle({.zahl = true, .text = rabattText(k.rabatt()), .rechts = true, .einzeilig = true}),
                new Zelle({.zahl = true, .text = QString::number(k.projekte()), .rechts = true, .einzeilig = true}),
            };
            // The last value marks the row of a deactivated record, which is shown dimmed.
            return ZeilenInhalt{zellen, oeffneDiesen, !k.aktiv()};
        });
}

} // namespace quorvel::kunden_tabelle
