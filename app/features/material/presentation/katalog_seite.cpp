#include "katalog_seite.h"

#include "material_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "navigation/navigationcontroller.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel::material {

namespace katalog {

QList<AuswahlOption> kategorieOptionen(const QList<Kategorie> &kategorien)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("alle")}};
    for (const Kategorie &k : kategorien)
        optionen.append({QString::number(k.id), QStringLiteral("— ").repeated(int(std::max<qint64>(0, k.depth))) + k.name});
    return optionen;
}

QString kategorieWert(std::optional<qint64> kategorie, const QList<Kategorie> &kategorien)
{
    if (!kategorie)
        return {};
    for (const Kategorie &k : kategorien) {
        if (k.id == *kategorie)
            return QString::number(k.id);
    }
    return {};
}

QList<Kategorie> kategorienVon(const AsyncValue<QList<Kategorie>> &wert)
{
    return wert.hasValue() && !wert.hasError() ? wert.value() : QList<Kategorie>();
}

bool darfBearbeiten(const AsyncValue<TechnikStand> &stand)
{
    return stand.hasValue() && !stand.hasError() && stand.value().rechte.bearbeiten;
}

AuswahlFeld *kategorieFeld(std::function<void(std::optional<qint64>)> onChanged)
{
    return new AuswahlFeld({.label = QStringLiteral("Kategorie"),
                            .optionen = kategorieOptionen({}),
                            .onChanged = [onChanged = std::move(onChanged)](const QString &id) {
                                onChanged(id.isEmpty() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
                            }});
}

QWidget *bearbeitenKnopf(std::function<void()> onPressed)
{
    auto *knopf = new Knopf({.text = QStringLiteral("Bearbeiten"), .onPressed = std::move(onPressed), .klein = true});
    knopf->setObjectName(QStringLiteral("artikel-bearbeiten"));
    return knopf;
}

namespace {

class BreitenRahmen final : public QWidget
{
public:
    BreitenRahmen(QWidget *kind, int schmal, int breit) : m_kind(kind), m_breit(breit)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(kind);
        setMinimumWidth(schmal);
        setMaximumWidth(breit);
    }
    QSize sizeHint() const override { return {m_breit, m_kind->sizeHint().height()}; }

private:
    QWidget *m_kind;
    int m_breit;
};

} // namespace

QWidget *breiteZwischen(QWidget *kind, int schmal, int breit)
{
    return new BreitenRahmen(kind, schmal, breit);
}

QWidget *hakenKasten(QWidget *haken)
{
    auto *kasten = new QWidget;
    kasten->setFixedHeight(thema::eingabeHoehe);
    auto *l = new QHBoxLayout(kasten);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(haken);
    return kasten;
}

QWidget *baueZeile(const QList<Spalte> &spalten, const QString &schluessel, const QByteArray &abdruck,
                   const ZeilenInhalt &inhalt)
{
    auto *zeile = new TabellenZeile(spalten, inhalt.zellen, inhalt.oeffne, inhalt.gedimmt);
    zeile->setObjectName(schluessel);
    zeile->setProperty("abdruck", abdruck);
    return zeile;
}

void fuelleZeile(QWidget *w, const QByteArray &abdruck, const std::function<ZeilenInhalt()> &inhalt)
{
    auto *zeile = static_cast<TabellenZeile *>(w);
    if (zeile->property("abdruck").toByteArray() == abdruck)
        return;
    zeile->setProperty("abdruck", abdruck);
    const ZeilenInhalt neu = inhalt();
    zeile->setzeZellen(neu.zellen);
    zeile->setzeOnTap(neu.oeffne);
    zeile->setzeGedimmt(neu.gedimmt);
}

QWidget *leerZustand(const QString &text, QWidget *knopf, const QString &erklaerung)
{
    auto *spalte = new QWidget;
    auto *layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *leer = new LeerHinweis(text);
    leer->setObjectName(QStringLiteral("leer-hinweis"));
    layout->addWidget(leer);
    if (knopf)
        layout->addWidget(knopf, 0, Qt::AlignHCenter);
    if (!erklaerung.isEmpty()) {
        auto *erklaert = textLabel(erklaerung, Schrift::klein());
        erklaert->setWordWrap(true);
        erklaert->setAlignment(Qt::AlignHCenter);
        erklaert->setObjectName(QStringLiteral("leer-erklaerung"));
        layout->addWidget(erklaert);
    }
    layout->addStretch(1);
    auto *roll = new QScrollArea;
    roll->setFrameShape(QFrame::NoFrame);
    roll->setWidgetResizable(true);
    roll->setWidget(spalte);
    roll->setObjectName(QStringLiteral("leer-zustand"));
    return roll;
}

} // namespace katalog

KatalogSeite::KatalogSeite(const QString &schluessel, const QString &titel, ProviderContainer &container,
                           QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(schluessel);
    m_kopf = new Seitenkopf(titel);
    // Part of the page from the start, shown once the list has something to show.
    m_tabelle = new KatalogTabelle({}, this);
    m_tabelle->setzeName(titel);
    m_tabelle->hide();
}

void KatalogSeite::baue(QWidget *filter, QWidget *ansicht)
{
    auto *oben = new QWidget;
    auto *obenLayout = new QVBoxLayout(oben);
    obenLayout->setContentsMargins(katalog::seitenRand, 20, katalog::seitenRand, 12);
    obenLayout->setSpacing(14);
    obenLayout->addWidget(m_kopf);
    obenLayout->addWidget(filter);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(oben);
    spalte->addWidget(ansicht, 1);
    zeigeRecht();
    beobachte(
        this, technikStandProvider,
        [this](const AsyncValue<TechnikStand> &stand) {
            const bool darf = katalog::darfBearbeiten(stand);
            if (darf == m_bearbeiten)
                return;
            m_bearbeiten = darf;
            zeigeRecht();
        },
        m_container);
}

NavigationController &KatalogSeite::navigation() const
{
    return m_container.read(navigationProvider.notifier());
}

QWidget *KatalogSeite::bereichKnopf(const QString &text, Bereich bereich, const QString &schluessel) const
{
    NavigationController &nav = navigation();
    auto *knopf = new Knopf({.text = text, .onPressed = [&nav, bereich] { nav.geheZu(bereich); }});
    knopf->setObjectName(schluessel);
    return knopf;
}

QWidget *KatalogSeite::neuKnopf(const QString &text, const QString &schluessel, std::function<void()> onPressed) const
{
    auto *knopf = new Knopf({.text = text, .onPressed = std::move(onPressed), .art = KnopfArt::primaer});
    knopf->setObjectName(schluessel);
    return knopf;
}

KatalogTabelle::KatalogTabelle(std::function<void(int)> onSeite, QWidget *parent)
    : QWidget(parent), m_onSeite(std::move(onSeite))
{
    m_stapel = new QStackedLayout(this);
}

ZeilenStapel *KatalogTabelle::zeilen() const
{
    return m_zeilen;
}

TabellenBereich *KatalogTabelle::bereich() const
{
    return m_bereich;
}

Blaetterleiste *KatalogTabelle::blaetterleiste() const
{
    return m_blaetter;
}

bool KatalogTabelle::zeigtLeer() const
{
    return m_leer && m_stapel->currentWidget() == m_leer;
}

void KatalogTabelle::zeigeTabelle(int spaltenArt, const QList<Spalte> &spalten, ZeilenStapel::Quelle zeilen)
{
    if (!m_bereich || spaltenArt != m_spaltenArt) {
        if (m_bereich)
            m_bereich->deleteLater();
        m_spaltenArt = spaltenArt;
        m_zeilen = new ZeilenStapel;
        m_blaetter = new Blaetterleiste(1, 1, [this](int seite) {
            if (m_onSeite)
                m_onSeite(seite);
        });
        auto *nachsatz = textLabel(QString(), Schrift::klein());
        nachsatz->setWordWrap(true);
        nachsatz->setContentsMargins(12, 10, 12, 0);
        nachsatz->setObjectName(QStringLiteral("tabelle-nachsatz"));
        nachsatz->hide();
        m_nachsatz = nachsatz;
        m_bereich = new TabellenBereich(spalten, {new TabellenKopf(spalten), m_zeilen, nachsatz, m_blaetter});
        // The view takes the focus for scrolling with the keys; it is named by the page.
        m_bereich->rollbereich()->setAccessibleName(m_name);
        m_stapel->addWidget(m_bereich);
    }
    m_zeilen->setzeQuelle(std::move(zeilen));
    m_stapel->setCurrentWidget(m_bereich);
    if (m_leer) {
        m_leer->deleteLater();
        m_leer = nullptr;
    }
}

void KatalogTabelle::zeigeLeer(QWidget *leer)
{
    if (m_leer)
        m_leer->deleteLater();
    m_leer = leer;
    leer->setAccessibleName(m_name);
    m_stapel->addWidget(leer);
    m_stapel->setCurrentWidget(leer);
}

void KatalogTabelle::setzeSeiten(qint64 seite, qint64 seiten)
{
    if (m_blaetter)
        m_blaetter->setze(int(seite), int(seiten));
}

void KatalogTabelle::setzeNachsatz(const QString &text)
{
    if (!m_nachsatz)
        return;
    static_cast<QLabel *>(m_nachsatz.data())->setText(text);
    m_nachsatz->setVisible(!text.isEmpty());
}

} // namespace quorvel::material
