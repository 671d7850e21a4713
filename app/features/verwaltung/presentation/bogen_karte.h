#pragma once

#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/providers/provider.h"
#include "features/verwaltung/models/briefkopf.h"
#include "features/verwaltung/presentation/briefkopf_teile.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class Knopf;
class TextKnopf;

// The letter-paper card of the letterhead form (key "karte-bogen"): page 1 and the following
// pages, each with its state and preview, a PDF chosen for the next save, and the removal of a
// stored sheet. While the server still converts a sheet, the card reads the letterhead again
// every 5 seconds, so that the state and the preview appear without any action of the user.
class BogenKarte : public QWidget
{
    Q_OBJECT
public:
    BogenKarte(const Briefkopf &briefkopf, BriefkopfDateiWahl waehler, QWidget *parent = nullptr,
               ProviderContainer &container = ProviderContainer::aktuell());
    ~BogenKarte() override;

    // The sheets as last read (1 and 2), each none when absent.
    const std::array<std::optional<Briefbogen>, 2> &gehalten() const { return boegen; }
    // Sheet number → path of a PDF chosen for the save.
    const QMap<int, QString> &gewaehlt() const { return neueBoegen; }
    bool liestRegelmaessigNach() const { return nachsehenTimer != nullptr; }
    int stand() const { return vorschauStand; }
    // While the form is busy nothing is chosen or removed.
    void setzeBeschaeftigt(bool an);

Q_SIGNALS:
    // A file was chosen or dropped, or the stored sheets changed.
    void geaendert();

private:
    bool _neu() const { return !m_id.has_value(); }
    QWidget *_bogenZeile(int nummer);
    // Rebuilds the row of a sheet whose state or preview changed, then shows the chosen files
    // and which buttons work.
    void zeige();

    void _bogenWaehlen(int nummer);
    QCoro::Task<> _bogenEntfernen(int nummer);
    void _bogenUebernehmen(const Briefkopf &briefkopf);
    void _nachsehenPlanen();
    void _bogenNachsehen();
    QCoro::Task<> nachsehen();

    ProviderContainer &m_container;
    std::optional<qint64> m_id;
    BriefkopfDateiWahl m_waehler;

    std::array<std::optional<Briefbogen>, 2> boegen;
    QMap<int, QString> neueBoegen;
    QSet<int> entfernend;
    int vorschauStand = 0;
    std::unique_ptr<Wecker> nachsehenTimer;
    bool liestNach = false;
    // Counts the removals that came back: a re-read sent before one of them is stale.
    int m_entfernt = 0;
    bool m_beschaeftigt = false;

    QVBoxLayout *m_zeilen = nullptr;
    struct Zeile
    {
        QWidget *widget = nullptr;
        // What the row was built from; a change builds it anew.
        std::optional<Briefbogen> bogen;
        int stand = -1;
        QLabel *datei = nullptr;
        Knopf *waehlen = nullptr;
        Knopf *entfernen = nullptr;
        TextKnopf *verwerfen = nullptr;
    };
    std::array<Zeile, 2> m_zeile;

    TaskScope m_scope{QStringLiteral("Briefpapier")};
};

} // namespace quorvel
