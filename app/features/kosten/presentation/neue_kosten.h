#pragma once

#include "core/providers/provider.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"
#include "features/kosten/presentation/kosten_felder.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace quorvel {
class Fehlerkasten;
class Knopf;
} // namespace quorvel

namespace quorvel::kosten {

class KostenEingaben;

// The form for a new further cost line ("neue-kosten") under the card's rows: its error box, the
// inputs, an optional receipt, the upload limit and "Kostenzeile anlegen". A refusal of the
// server lands in the error box and keeps every input; a created line empties the form.
class NeueKosten final : public QWidget
{
    Q_OBJECT
public:
    NeueKosten(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent = nullptr);
    // Gone with the screen: the form reports itself clean.
    ~NeueKosten() override;

    // The page read anew: the upload limit follows, the input stays.
    void zeige(const KostenSeite &seite);

    bool laeuft() const { return m_laeuft; }
    const KostenFelder &felder() const { return m_felder; }
    const QStringList &fehler() const { return m_fehler; }

    void _pruefe();
    void _anlegen();
    void _dateiWaehlen();
    void _dateiAbwaehlen();

private:
    void zeigeBeleg();
    void zeigeKnopf();

    Melde m_melde;
    ProviderContainer &m_container;
    KostenSeite m_seite;
    QString m_startArt;
    KostenFelder m_felder;
    QStringList m_fehler;
    bool m_laeuft = false;
    Fehlerkasten *m_fehlerkasten;
    KostenEingaben *m_eingaben;
    QHBoxLayout *m_beleg;
    QLabel *m_max;
    Knopf *m_anlegen;
};

} // namespace quorvel::kosten
