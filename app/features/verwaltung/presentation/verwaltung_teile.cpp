#include "verwaltung_teile.h"

#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/thema.h"

#include <QVBoxLayout>

namespace quorvel::verwaltung_teile {

namespace {

constexpr qreal schriftGroesse = 11.5;
constexpr int innenH = 6;
constexpr int innenV = 1;
constexpr qreal radius = 8;
constexpr int zellenAbstand = 6;

} // namespace

Marke::Marke(const QString &text, std::optional<QColor> grund, QWidget *parent)
    : FlaechenMarke(text,
                    {.schrift = thema::schrift(schriftGroesse),
                     .innenH = innenH,
                     .innenV = innenV,
                     .radius = radius,
                     .fuellung = grund.value_or(farbe::c(farbe::flaecheHoch)),
                     .textFarbe = farbe::c(farbe::textSekundaer)},
                    parent)
{
}

QWidget *seitenkopf(const QString &titel, QWidget *knopf)
{
    auto *rand = new QWidget;
    auto *layout = new QVBoxLayout(rand);
    layout->setContentsMargins(20, 16, 20, 0);
    auto *kopf = new Seitenkopf(titel, knopf ? QList<QWidget *>{knopf} : QList<QWidget *>{});
    kopf->setObjectName(QStringLiteral("seitenkopf"));
    layout->addWidget(kopf);
    return rand;
}

QWidget *nebeneinander(const QList<QWidget *> &teile, bool rechts, int abstandUnten)
{
    auto *w = new QWidget;
    auto *fluss = new FliessLayout(zellenAbstand, abstandUnten, w);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setzeRechtsBuendig(rechts);
    for (QWidget *t : teile)
        fluss->addWidget(t);
    return w;
}

} // namespace quorvel::verwaltung_teile
