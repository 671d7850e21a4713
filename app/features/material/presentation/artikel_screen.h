#pragma once

#include "artikel_karten.h"
#include "artikel_verfuegbarkeit.h"

#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "core/ui/asyncview.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/rollseite.h"
#include "features/material/models/artikelvoll.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quorvel {
class ArtMarke;
class Karte;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

class ArtikelBild;
class StammdatenKarte;
class TechnikKrumen;

// A tab of the article page: its key, its title and its badge.
struct ArtikelReiter
{
    QString name;
    QString titel;
    std::optional<Plakette> plakette = {};
};

// The tabs an article shows, in their order: "verfuegbarkeit", "dokumente", "geraete" (units
// counted singly), "pruefungen" (kinds or proofs), "inhalt", "zubehoer" (kits), "sperrzeiten",
// "netz" (with a network block).
QList<ArtikelReiter> artikelReiter(const ArtikelVoll &voll);

// The body of the article page for a loaded record: breadcrumb, header, the tabs with the card
// of the active one, and beside them (from 900 px) or below them the picture and the master
// data. A new record updates it in place; only the active tab's card exists, and it gets the
// new record so that what the user entered stays.
class ArtikelInhalt : public RollSeite
{
    Q_OBJECT
public:
    static constexpr int zweiSpaltenAb = 900;
    static constexpr int seitenspalte = 360;

    ArtikelInhalt(std::function<void(const QString &)> onReiter, VerfuegbarkeitKarte::Zeitraum onZeitraum,
                  ProviderContainer &container, QWidget *parent = nullptr);

    // The record, and the tab the page asks for (the first tab when the article has no such tab).
    void zeige(const ArtikelVoll &voll, const QString &reiter);

    const QString &aktiverReiter() const { return m_aktiv; }
    ReiterLeiste *reiterLeiste() const { return m_reiterLeiste; }
    // The card of the active tab.
    QWidget *karte() const { return m_karte; }
    bool zweiSpaltig() const { return m_zweiSpaltig; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void zeigeKopf(const ArtikelVoll &voll);
    void zeigeKarte(const ArtikelVoll &voll, const QString &name);
    void zeigeSeite(const ArtikelVoll &voll);
    void ordne();

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_onReiter;
    VerfuegbarkeitKarte::Zeitraum m_onZeitraum;
    QList<ArtikelReiter> m_reiter;
    QString m_aktiv;

    TechnikKrumen *m_krumen = nullptr;
    QWidget *m_kopf;
    QLabel *m_titel;
    ArtMarke *m_zumietung;
    ArtMarke *m_stillgelegt;
    ArtMarke *m_netz;
    Knopf *m_bearbeiten;
    QBoxLayout *m_koerper;
    QWidget *m_links;
    QVBoxLayout *m_kartenPlatz;
    ReiterLeiste *m_reiterLeiste;
    QPointer<QWidget> m_karte;
    QWidget *m_rechts;
    Karte *m_bildKarte;
    ArtikelBild *m_bild = nullptr;
    StammdatenKarte *m_stammdaten = nullptr;
    bool m_zweiSpaltig = false;
};

// The page of one article. It reads the full article for its id and period and shows it in
// ArtikelInhalt; a new period asks the server anew, a change of tab does not. It opens on the
// tab the network's releases page asked for, once.
class ArtikelScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ArtikelScreen(qint64 id, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    qint64 id() const { return m_id; }
    const QString &reiter() const { return m_reiter; }
    const std::optional<QString> &von() const { return m_von; }
    const std::optional<QString> &bis() const { return m_bis; }
    // The body once a record is there.
    ArtikelInhalt *inhalt() const;
    AsyncView<ArtikelVoll> *ansicht() const { return m_ansicht; }

private:
    void setzeReiter(const QString &reiter);
    void setzeZeitraum(std::optional<QString> von, std::optional<QString> bis);
    void folge();
    void zeigeWert(const AsyncValue<ArtikelVoll> &wert);

    ProviderContainer &m_container;
    qint64 m_id;
    QString m_reiter = QStringLiteral("verfuegbarkeit");
    std::optional<QString> m_von;
    std::optional<QString> m_bis;
    std::optional<ArtikelVoll> m_voll;
    AsyncView<ArtikelVoll> *m_ansicht;
    Abo m_abo;
};

} // namespace quorvel::material
