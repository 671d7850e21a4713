#include "aufgabe_zeile.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel {

AufgabeZeile::AufgabeZeile(qint64 projektId, const Aufgabe &aufgabe, bool kompakt, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(projektId)
    Q_UNUSED(kompakt)
    setObjectName(QStringLiteral("aufgabe-%1").arg(aufgabe.id));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 7);
    spalte->setSpacing(1);
    TextStil titelStil = Schrift::text();
    titelStil.schrift = thema::schrift(13);
    spalte->addWidget(absatz(aufgabe.title, titelStil));
    TextStil klein = Schrift::klein();
    if (aufgabe.spaet)
        klein.farbe = farbe::c(farbe::fehler);
    spalte->addWidget(absatz(unterzeile(aufgabe), klein));
}

QString AufgabeZeile::unterzeile(const Aufgabe &aufgabe)
{
    QStringList teile{aufgabe.faellig ? format::datum(aufgabe.faellig) : QStringLiteral("ohne Termin")};
    if (aufgabe.spaet)
        teile.append(QStringLiteral("überfällig"));
    if (!aufgabe.bezug.isEmpty())
        teile.append(aufgabe.bezug);
    return teile.join(QStringLiteral(" · "));
}

} // namespace quorvel
