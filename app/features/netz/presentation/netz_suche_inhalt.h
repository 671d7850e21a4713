#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/netz/models/netz_suche.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel {

class AuswahlFeld;
class DatumZeile;
class Feld;
class Karte;
class Knopf;
class Meldung;
class RollSeite;

// The tab "Suche" of the network page: search words, a period, a radius and a quantity; the
// answer lists partners' released equipment with a light per day, from which the user invites
// the owning firm or asks a partner for the hit. The last search stays in the search history, so
// that the tab shows it again; a search mark's pre-fill fills the form and searches at once.
class NetzSucheInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit NetzSucheInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    bool beschaeftigt() const { return m_beschaeftigt; }
    const QString &von() const { return m_von; }
    const QString &bis() const { return m_bis; }
    const QString &umkreis() const { return m_umkreis; }

    // The radius choices: none, 25 to 500 km, and `aktuell` in numeric order when it is a number
    // that is not among them.
    static QList<std::pair<QString, QString>> umkreisOptionen(const QString &aktuell);

private:
    class Formular;

    void uebernimmAnfang();
    void zeige();
    void zeigeErgebnis();
    void setzeBeschaeftigt(bool beschaeftigt);
    void setzeZeitraum(const QString &von, const QString &bis);
    void zeigeFehler(const std::optional<QString> &wort, const std::optional<QString> &menge);

    void suchen();
    QCoro::Task<> sucheLaeuft(NetzSucheAnfrage anfrage);
    void einladen(qint64 firmaId);
    static QCoro::Task<> ladeEin(QPointer<NetzSucheInhalt> tab, qint64 firmaId);
    void anfragen(const NetzSucheTreffer &treffer);
    QCoro::Task<> frageAn(NetzSucheTreffer treffer);
    void neuBeginnen();

    QWidget *baueListe();

    ProviderContainer &m_container;

    QString m_von;
    QString m_bis;
    QString m_umkreis;
    bool m_beschaeftigt = false;
    bool m_suchBeimStart = false;
    std::optional<qint64> m_projektId;
    std::optional<qint64> m_positionId;

    bool m_demo = false;
    bool m_partnerDa = false;
    bool m_beigetreten = false;
    bool m_darfManage = false;
    std::optional<NetzSucheVerlauf> m_verlauf;

    QStackedLayout *m_stapel;
    QWidget *m_laden;
    RollSeite *m_rolle;
    Meldung *m_demoBox;
    Karte *m_beitritt;
    QLabel *m_beitrittHinweis;
    Karte *m_formKarte;
    QLabel *m_notiz;
    QWidget *m_ergebnisLaden;
    QVBoxLayout *m_ergebnisPlatz;
    QPointer<QWidget> m_ergebnis;

    Formular *m_formular;
    Feld *m_wort;
    DatumZeile *m_vonFeld;
    DatumZeile *m_bisFeld;
    AuswahlFeld *m_umkreisFeld;
    Feld *m_menge;
    Knopf *m_los;
    Knopf *m_neu;

    TaskScope m_scope{QStringLiteral("Netzsuche gescheitert")};
};

} // namespace quorvel
