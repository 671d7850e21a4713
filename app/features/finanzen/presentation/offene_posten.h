#pragma once

#include "core/providers/provider.h"
#include "core/ui/tabellenzeile.h"
#include "features/finanzen/models/finanzen.h"

#include <QWidget>

class QHBoxLayout;
class QStackedLayout;

namespace quorvel {

class AuswahlFeld;
class LeerHinweis;
class TabellenBereich;
class TextKnopf;
class ZeilenStapel;

namespace finanzen {

class KleinesDatum;

// The columns of the open-items table.
const QList<Spalte> &postenSpalten();

// One open item. It keeps the payment date offered for "bezahlt" (today when first used) and
// its busy flag while the table hands it new data on every reload.
class PostenZeile final : public TabellenZeile
{
    Q_OBJECT
public:
    PostenZeile(const OffenerPosten &posten, bool darf, ProviderContainer &container);

    void zeige(const OffenerPosten &posten, bool darf);
    // The payment date of "bezahlt", made from the clock at its first use.
    QString datum();

private:
    QList<QWidget *> zellen();
    void bezahlt();
    void zeigeBeschaeftigt();

    OffenerPosten m_posten;
    bool m_darf;
    ProviderContainer &m_container;
    QString m_datum;
    bool m_beschaeftigt = false;
    TextKnopf *m_bezahlt = nullptr;
};

// The row "Summe offen" under the items, and its cells for new totals.
TabellenZeile *summenZeile(const FinanzSummen &summen);
QList<QWidget *> summenZellen(const FinanzSummen &summen);

// The tab "Offene Posten": the filter row, the unpaged list of items with its totals, or the
// empty text that fits the filter.
class OffenePosten final : public QWidget
{
    Q_OBJECT
public:
    explicit OffenePosten(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void zeigeFilter();
    QWidget *zeigeListe(const PostenListe &liste, QWidget *bisher);

    ProviderContainer &m_container;
    AuswahlFeld *m_zeigen;
    AuswahlFeld *m_zeit;
    TextKnopf *m_zuruecksetzen;
    // The periods of the last list, the built-in ones before.
    Beschriftungen m_zeitraeume = PostenListe::standardZeitraeume();
};

} // namespace finanzen
} // namespace quorvel
