#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quorvel::material {

// What the server read from a data sheet, for checking: a spinner while it reads; then the
// master data values it found (shown only) and the technical values with a tick each, to take
// over into the table; or what went wrong.
class DatenblattLesung : public QWidget
{
    Q_OBJECT
public:
    struct Aktionen
    {
        std::function<void(int, bool)> onHaken; // a tick changed
        std::function<void()> onUebernehmen;
        std::function<void()> onSchliessen;
    };

    explicit DatenblattLesung(Aktionen aktionen, QWidget *parent = nullptr);

    // `lesung`: {"_wartet": true} while the server reads, else its answer; `auswahl` one tick per
    // data line it read.
    void zeige(const JsonObjekt &lesung, const QList<bool> &auswahl);

    // The label of a master data key the server found: "kurz", "gewicht", "watt", "nummer".
    static QString feldLabel(const QString &schluessel);

private:
    QWidget *knoepfe(bool mitUebernehmen);

    Aktionen m_aktionen;
    QVBoxLayout *m_inhalt;
};

} // namespace quorvel::material
