#include "bench_hilfe.h"

#include "core/ui/kleinfeld.h"
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "features/belege/presentation/empfaenger_liste.h"
#include "features/belege/presentation/empfaenger_zeile.h"

#include <benchmark/benchmark.h>

#include <QVBoxLayout>
#include <QWidget>

using namespace quorvel;

namespace {

// 500 suggestions of a large customer in the five groups, a few without mail.
QList<beleg::Adresse> fuenfhundertAdressen()
{
    static const char *gruppen[] = {"firma", "projekt", "kontakte", "personen", "ich"};
    static const char *namen[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Frank", "Greta", "Hans", "Ines", "Jonas"};
    QList<beleg::Adresse> liste;
    for (int i = 0; i < 500; ++i) {
        beleg::Adresse a;
        a.person = QString::fromLatin1(namen[i % 10]) + QStringLiteral(" Muster") + QString::number(i);
        a.name = a.person;
        a.mail = i % 25 == 7 ? QString() : QStringLiteral("person%1@kunde.example").arg(i);
        a.quelle = QStringLiteral("kontakt");
        a.gruppe = QString::fromLatin1(gruppen[(i / 100) % 5]);
        a.position = QStringLiteral("Abteilung %1").arg(i % 12);
        a.waehlbar = !a.mail.isEmpty();
        liste.append(a);
    }
    return liste;
}

// One keystroke in the open list of the To row: the search text changes, the list is
// computed and the panel shows it, laid out and painted. The texts walk from nothing over a
// word's start to a match inside words and back.
void empfaengerTaste(benchmark::State &state)
{
    QWidget fenster;
    fenster.resize(900, 800);
    auto *layout = new QVBoxLayout(&fenster);
    EmpfaengerWahl wahl(10, true, QString(), fuenfhundertAdressen());
    auto *block = new EmpfaengerBlock(&wahl, true);
    layout->addWidget(block);
    layout->addStretch(1);
    fenster.show();
    bench::beruhige();
    EmpfZeileFeld *zeile = block->zeile(0);
    zeile->oeffnen();
    bench::beruhige();
    static const char *texte[] = {"", "a", "an", "ann", "anna", "uste", "ust", "us", "u"};
    int i = 0;
    for (auto _ : state) {
        zeile->liste()->suche()->setText(QString::fromLatin1(texte[i++ % 9]));
        bench::beruhige();
        fenster.repaint();
    }
}
BENCHMARK(empfaengerTaste)->Unit(benchmark::kMillisecond);

} // namespace
