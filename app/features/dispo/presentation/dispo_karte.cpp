/*
 * Assembles the "Dispo" card: the two actions, a body fed by dispoProvider, and a subtitle that
 * counts what is open. Each loaded value passes through zeige(), which keeps using the body it
 * made first, so the grid inside can compare old and new data and keep its rows. A retry after a
 * failed load invalidates the provider for this project.
 */
#include "dispo_karte.h"

#include "blatt_knopf.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "dispo_gitter.h"
#include "dispo_versand.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/dispo/presentation/dispo_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString dispoUntertitel = QStringLiteral("wer wann auf diesem Projekt ist");

// The loaded body: the empty text or the grid.
class DispoKoerper final : public QWidget
{
public:
    // Both the hint and the grid are made once; later values only switch which of them is visible.
    DispoKoerper(qint64 projektId, ProviderContainer &container)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_leer = absatz(QStringLiteral("Noch niemand eingeplant. Positionen legt ihr im Register «Personal» an; externe "
                                       "Leute tragt ihr unten ein und gebt ihnen einen Zeitraum."),
                        Schrift::klein(), QStringLiteral("dispo-leer"));
        layout->addWidget(m_leer);
        m_gitter = new DispoGitter(projektId, nullptr, container);
        layout->addWidget(m_gitter);
    }

    void zeige(const Dispo &dispo)
    {
        m_leer->setVisible(dispo.leer());
        m_gitter->setVisible(!dispo.leer());
        // An empty dispo is not passed on. The hidden grid keeps its last rows, and if the same
        // data returns, it has nothing to rebuild.
        if (!dispo.leer())
            m_gitter->zeige(dispo);
    }

private:
    QLabel *m_leer;
    DispoGitter *m_gitter;
};

} // namespace

DispoKarte::DispoKarte(qint64 projektId, QString dateiname, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("DispoKarte"));
    auto *aktionen = new QWidget;
    auto *reihe = new QHBoxLayout(aktionen);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(6);
    m_blatt = new BlattKnopf(projektId, std::move(dateiname), nullptr, container);
    reihe->addWidget(m_blatt);
    m_versenden = new Knopf({.text = QStringLiteral("Dispo versenden"), .onPressed = [this] {
        // The dialog runs as a task of this card's scope, so the click handler returns at once.
        m_scope.starte([this] { return dispo_versand::zeige(this, m_projektId, m_container); });
    }, .art = KnopfArt::primaer, .klein = true});
    m_versenden->setObjectName(QStringLiteral("dispo-versenden"));
    reihe->addWidget(m_versenden);

    auto *ansicht = new AsyncView<Dispo>(
        [this](const Dispo &dispo, QWidget *bisher) { return zeige(dispo, bisher); },
        QStringLiteral("Die Dispo konnte nicht geladen werden."),
        [this] { m_container.invalidate(dispoProvider(m_projektId)); });
    m_karte = new Karte({.titel = QStringLiteral("Dispo"), .untertitel = dispoUntertitel, .aktion = aktionen, .kind = ansicht});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_karte);

    // The right only shows or hides the button; the sheet and the grid stay visible without it.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) { m_versenden->setVisible(darf); },
              m_container);
    // Comes last on purpose: zeige() writes the subtitle through m_karte, which has no value until
    // the card above is created.
    ansicht->beobachte(dispoProvider(projektId), m_container);
}

void DispoKarte::setzeDateiname(const QString &dateiname)
{
    m_blatt->setzeDateiname(dateiname);
}

QWidget *DispoKarte::zeige(const Dispo &dispo, QWidget *bisher)
{
    // The cast relies on bisher being a widget that this method returned before; it returns
    // nothing but a DispoKoerper, and a new type of body would break that.
    auto *koerper = bisher ? static_cast<DispoKoerper *>(bisher) : new DispoKoerper(m_projektId, m_container);
    koerper->zeige(dispo);
    // Set anew for each value, so the suffix goes away once nothing is open. With offenZahl 3 it
    // reads "wer wann auf diesem Projekt ist · 3 offen".
    m_karte->setzeUntertitel(dispo.offenZahl >= 1
                                 ? dispoUntertitel + QStringLiteral(" · ") + QString::number(dispo.offenZahl) + QStringLiteral(" offen")
                                 : dispoUntertitel);
    return koerper;
}

} // namespace quorvel
