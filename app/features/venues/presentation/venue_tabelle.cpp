/*
 * Builds the columns and rows for a table of venues. zeilen() hands zeilenQuelle() the venues, the
 * id as key, a fingerprint and a builder that turns one venue into five cells. Those cells follow
 * the order of spalten(), and the fingerprint covers the values they show. A new column therefore
 * has to be added in three places: spalten(), the builder and abdruck().
 */
#include "venue_tabelle.h"

#include "venue_marke.h"

#include "core/format.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/tabellenzeile.h"

#include <QHBoxLayout>
#include <QStringList>

namespace quorvel::venues::venue_tabelle {

namespace {

constexpr int venueMarkenAbstand = 6;
constexpr double zahlSpalte = 84;

QWidget *nameZelle(const Venue &v, std::function<void()> oeffne)
{
    auto *zelle = new QWidget;
    auto *zeile = new QHBoxLayout(zelle);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(venueMarkenAbstand);
    auto *name = new Zelle({.text = v.name, .fett = true, .einzeilig = true, .onTap = std::move(oeffne)});
    name->setObjectName(QStringLiteral("venue-name"));
    // An empty name leaves nothing to read out, so the link gets a spoken name instead.
    if (v.name.isEmpty())
        name->setAccessibleName(QStringLiteral("Venue ohne Namen"));
    zeile->addWidget(name);
    if (!v.isActive)
        zeile->addWidget(new VenueMarke(QStringLiteral("stillgelegt")));
    if (!v.hatPosition())
        zeile->addWidget(new VenueMarke(QStringLiteral("Position fehlt"), true));
    zeile->addStretch(1);
    return zelle;
}

QWidget *zahlZelle(qint64 zahl)
{
    return new Zelle({.zahl = true, .text = QString::number(zahl), .rechts = true, .einzeilig = true});
}

// Everything a row shows, so that a venue that changed is shown anew.
QByteArray abdruck(const Venue &v)
{
    // The separator keeps neighbouring values apart: without it 1 contact and 23 projects would
    // give the same "123" as 12 and 3. Photos and plans go in as their sum, as in the cell, so a
    // change from 2 + 1 to 1 + 2 does not count as one.
    return QStringList{v.name,
                       v.anschrift(),
                       QString::number(v.kontakte),
                       QString::number(v.projekte),
                       QString::number(v.fotos + v.plaene),
                       QString::number(v.isActive),
                       QString::number(v.hatPosition())}
        .join(QChar(0x1f))
        .toUtf8();
}

} // namespace

const QList<Spalte> &spalten()
{
    static const QList<Spalte> liste{
        {.titel = QStringLiteral("Name"), .flex = 4},
        {.titel = QStringLiteral("Anschrift"), .flex = 4},
        {.titel = QStringLiteral("Kontakte"), .breite = zahlSpalte, .rechts = true},
        {.titel = QStringLiteral("Projekte"), .breite = zahlSpalte, .rechts = true},
        {.titel = QStringLiteral("Dateien"), .breite = zahlSpalte, .rechts = true},
    };
    return liste;
}

ZeilenStapel::Quelle zeilen(QList<Venue> venues, std::function<void(qint64)> oeffne)
{
    return zeilenQuelle<Venue>(
        std::move(venues), QStringLiteral("venue-zeile-"), spalten(), [](const Venue &v) { return v.id; }, abdruck,
        [oeffne](const Venue &v) {
            // The click handler outlives this call, so it keeps the id and not a reference to the
            // venue.
            const qint64 id = v.id;
            const auto oeffneDiese = [oeffne, id] { oeffne(id); };
            const QString anschrift = v.anschrift();
            const QList<QWidget *> zellen{
                nameZelle(v, oeffneDiese),
                new Zelle({.text = anschrift.isEmpty() ? format::strich.toString() : anschrift, .klein = true,
                           .einzeilig = true}),
                zahlZelle(v.kontakte),
                zahlZelle(v.projekte),
                zahlZelle(v.fotos + v.plaene),
            };
            return ZeilenInhalt{zellen, oeffneDiese, !v.isActive};
        });
}

} // namespace quorvel::venues::venue_tabelle
