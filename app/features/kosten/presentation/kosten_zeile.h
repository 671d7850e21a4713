#pragma once

#include "core/providers/provider.h"
#include "core/ui/kompaktfelder.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"
#include "features/kosten/presentation/kosten_felder.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quorvel {
class Trenner;
}

namespace quorvel::kosten {

// The words that tell a row's inputs from those of the form for a new line.
struct KostenEingabenTexte
{
    QString vonWem;
    QString gesamt;
    QString titelPlatzhalter = {};
};

// The inputs of a further cost line over its form values: kind, title and supplier in a grid of
// 170, quantity, days, rate and total in one of 110. Every change lands in the values and is
// reported (`artGewaehlt` when the kind was chosen). `schluessel` turns "art", "titel",
// "vonwem", "menge", "tage", "satz" and "gesamt" into the inputs' keys.
class KostenEingaben final : public QWidget
{
    Q_OBJECT
public:
    KostenEingaben(const KostenSeite &seite, KostenFelder &felder, const KostenEingabenTexte &texte, bool bearbeitbar,
                   std::function<void(bool artGewaehlt)> geaendert, std::function<QString(const char *)> schluessel,
                   QWidget *parent = nullptr);

    // Shows the values anew (after the form was reset).
    void zeigeWerte();

private:
    KostenFelder &m_felder;
    KleineAuswahl<QString> *m_art;
    KleineAuswahl<qint64> *m_vonWem;
    QList<std::pair<KleinesFeld *, QString KostenFelder::*>> m_texte;
    QList<AuswahlEintrag<QString>> m_arten;
    QList<AuswahlEintrag<qint64>> m_lieferanten;
};

// One further cost line ("kosten-zeile-<id>"): its inputs, the amount the server worked out,
// the receipt (a link, "Beleg wählen …" or "–"), "Speichern" and "×" (delete). The card keeps a
// row while the line's stored values stay the same, so typed input survives a reload.
class KostenZeileAnsicht final : public QWidget
{
    Q_OBJECT
public:
    KostenZeileAnsicht(const KostenSeite &seite, const KostenZeile &zeile, Melde melde, ProviderContainer &container,
                       QWidget *parent = nullptr);
    // Gone with the screen or made anew: the row reports itself clean.
    ~KostenZeileAnsicht() override;

    // The same line read anew: the amount follows, the input stays.
    void zeige(const KostenSeite &seite, const KostenZeile &zeile);
    void setzeTrennlinie(bool an);

    bool speichert() const { return m_speichert; }
    const KostenFelder &felder() const { return m_felder; }

    void _pruefe();
    void _speichern();
    void _loeschen();
    void _belegWaehlen();

private:
    void zeigeUnten();

    Melde m_melde;
    ProviderContainer &m_container;
    KostenSeite m_seite;
    KostenZeile m_zeile;
    KostenFelder m_felder;
    bool m_speichert = false;
    Trenner *m_linie;
    QVBoxLayout *m_unten;
};

namespace kosten_zeile {

// The entries of "Von wem": none as "–", then the page's suppliers.
QList<AuswahlEintrag<qint64>> _vonWem(const KostenSeite &seite);

// The page's cost kinds as entries.
QList<AuswahlEintrag<QString>> arten(const KostenSeite &seite);

// Runs a write of a cost line: without a receipt under aktion::mitFehleranzeige, with one behind
// the busy dialog with `sperre`.
QCoro::Task<std::optional<KostenAntwort>> schreibe(QWidget *kontext, QCoro::Task<KostenAntwort> schreiben, bool mitBeleg,
                                                   QString sperre);

} // namespace kosten_zeile

} // namespace quorvel::kosten
