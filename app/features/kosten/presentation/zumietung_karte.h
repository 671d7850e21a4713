#pragma once

#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/zeilenstapel.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Knopf;
}

namespace quorvel::kosten {

// The sub-hire card "Zumietung" ("karte-zumietung"): per article position how many pieces are
// hired, from whom, at which day rate or total, and the lessor's offer file. The page makes it
// anew whenever the stored sub-hire of a position changes (zumietAbdruck); otherwise it keeps
// the card, typed input included, and hands it the new page. "Zumietung speichern" saves every
// position at once.
class ZumietungKarte final : public Karte
{
    Q_OBJECT
public:
    // The inputs of one position; `abdruck` holds the values it started with.
    struct Eingabe
    {
        QString menge;
        QString satz;
        QString gesamt;
        qint64 lieferant = 0; // 0: none
        QString abdruck;

        static Eingabe aus(const ZumietPosition &position);
        QString jetzt() const;
        // Typing a value and typing the old one back makes the position unchanged again.
        bool geaendert() const { return jetzt() != abdruck; }
    };

    ZumietungKarte(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent = nullptr);
    // Leaving the screen or made anew: the card reports itself clean.
    ~ZumietungKarte() override;

    // The same stored sub-hire read anew: names, figures and the sum follow, the inputs stay.
    void zeige(const KostenSeite &seite);

    bool speichert() const { return m_speichert; }
    const KostenSeite &seite() const { return m_seite; }

    // Reports to the page whether any position differs from what it started with.
    void _pruefe();
    void _speichern();
    void _angebotAblegen(qint64 posId);
    void _angebotEntfernen(qint64 posId);
    void _angebotAnsehen(qint64 posId, QString name);

private:
    void zeigeFuss();
    // The rows of the positions, read from the page shown and the inputs.
    ZeilenStapel::Quelle quelle();

    Melde m_melde;
    ProviderContainer &m_container;
    KostenSeite m_seite;
    // The inputs by position id, in the page's order; made once, so the rows may hold on to them.
    std::vector<std::pair<qint64, Eingabe>> m_e;
    ZeilenStapel *m_zeilen = nullptr;
    bool m_speichert = false;
    QWidget *m_fuss = nullptr;
    Knopf *m_speichern = nullptr;
    QLabel *m_summe = nullptr;
};

namespace zumietung_karte {

// The text a number field of the cost cards starts with: "" for none, else two decimals in
// German form (1234.5 → "1.234,50").
QString feldZahl(std::optional<double> wert);

// A fingerprint of the sub-hire values of all positions: two pages give the same text exactly
// when their positions agree in order, id, sub-hire quantity, prices, supplier and offer.
QString zumietAbdruck(const KostenSeite &seite);

// The entries of "Von wem": none ("– offen –"), the page's suppliers, and a stored supplier that
// is no longer one (its stored name, else "Lieferant <id>").
QList<AuswahlEintrag<qint64>> vonWem(const KostenSeite &seite, const ZumietPosition &position);

} // namespace zumietung_karte

} // namespace quorvel::kosten
