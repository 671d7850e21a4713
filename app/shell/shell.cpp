#include "shell.h"

#include "kopfleiste.h"
#include "navigation/navigationcontroller.h"
#include "projektleiste.h"
#include "reiterwaechter.h"
#include "seiten.h"
#include "seitenleiste.h"
#include "tastenkuerzel.h"

#include "core/providers/beobachten.h"
#include "core/speichern/speicheranzeige.h"
#include "core/ui/farben.h"
#include "core/ui/fokushalter.h"
#include "core/ui/tabfolge.h"
#include "core/ui/zugangsrolle.h"
#include "features/projektseite/presentation/projekt_reiter_seiten.h"
#include "features/projekte/presentation/projekt_waehler.h"
#include "features/verwaltung/presentation/mitrecht.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

Shell::Shell(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("shell"));
    // The point that holds the keyboard focus for the shortcuts while no control has it; the
    // Tab key passes it by.
    setFocusPolicy(Qt::ClickFocus);
    // It holds the focus right after sign-in, so assistive technology says what it is (the role
    // first: naming it may already ask for its interface).
    setzeZugangsRolle(this, QAccessible::Pane);
    setAccessibleName(QStringLiteral("Quorvel"));

    auto *reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    m_seitenleiste = new Seitenleiste(nullptr, m_container);
    reihe->addWidget(m_seitenleiste);

    auto *spalte = new QVBoxLayout;
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    m_kopfleiste = new Kopfleiste(new SpeicherAnzeige(nullptr, m_container), nullptr, m_container);
    spalte->addWidget(m_kopfleiste);
    new ReiterWaechter(this, m_container);
    m_projektLeiste = new ProjektLeiste(nullptr, m_container);
    spalte->addWidget(m_projektLeiste);
    // Without a tab the strip is gone; an invisible picker keeps Strg+O working at its place.
    m_waehlerAnker = new ProjektOeffnenKnopf(true, Tastenkuerzel::hinweisProjektOeffnen(), nullptr, m_container);
    auto *ankerZeile = new QHBoxLayout;
    ankerZeile->setContentsMargins(14, 0, 0, 0);
    ankerZeile->addWidget(m_waehlerAnker);
    ankerZeile->addStretch(1);
    spalte->addLayout(ankerZeile);

    m_inhalt = new QWidget;
    m_inhalt->setObjectName(QStringLiteral("shell-inhalt"));
    setzeFokusGrenze(m_inhalt);
    m_inhalt->setAutoFillBackground(true);
    QPalette grund = m_inhalt->palette();
    grund.setColor(QPalette::Window, farbe::c(farbe::seite));
    m_inhalt->setPalette(grund);
    m_inhaltLayout = new QVBoxLayout(m_inhalt);
    m_inhaltLayout->setContentsMargins(0, 0, 0, 0);
    m_inhaltLayout->setSpacing(0);
    spalte->addWidget(m_inhalt, 1);
    reihe->addLayout(spalte, 1);

    new Tastenkuerzel(this, m_container);

    // The project page's tabs of other features are pages this shell knows.
    m_container.read(reiterSeitenProvider)->setze(reiterSeiteFuer);

    beobachte(this, navigationProvider, [this](const NavigationsStand &stand) { zeige(stand); }, m_container);
}

QWidget *Shell::inhaltFuer(const Ziel &ziel, ProviderContainer &container)
{
    const std::optional<QString> recht = zielDaten(ziel).recht;
    if (!recht)
        return seiteFuer(ziel);
    return new MitRecht(*recht, [ziel] { return seiteFuer(ziel); }, nullptr, container);
}

void Shell::zeige(const NavigationsStand &stand)
{
    m_projektLeiste->setVisible(!stand.offene.isEmpty());
    m_waehlerAnker->setVisible(stand.offene.isEmpty());

    // A state whose target is the one shown (a tab added or renamed) keeps the page.
    const QString ziel = zielText(stand.aktuell);
    if (m_seite && ziel == m_seitenZiel)
        return;
    m_seitenZiel = ziel;
    QPointer<QWidget> alt = m_seite;
    const bool fokusImAlten = alt && alt->isAncestorOf(QApplication::focusWidget());
    m_seite = inhaltFuer(stand.aktuell, m_container);
    m_inhaltLayout->addWidget(m_seite);
    m_seite->show(); // at once, not after the layout's queued show
    if (alt) {
        // Not deleted at once: the click that navigated may still be running through it.
        m_inhaltLayout->removeWidget(alt);
        alt->hide();
        alt->deleteLater();
    }
    m_inhaltLayout->activate(); // the new page in its place before anything is painted
    if (fokusImAlten)
        setFocus(Qt::OtherFocusReason);
}

QList<QWidget *> Shell::tabFolge() const
{
    return quorvel::tabFolge(
        {m_seitenleiste->liste(), m_kopfleiste, m_projektLeiste, m_inhalt, m_seitenleiste->fuss()});
}

bool Shell::focusNextPrevChild(bool vor)
{
    // A control of the page that goes away or is disabled leaves the focus in the page, never on
    // the sidebar's first entry.
    if (fokusBleibtIn(m_inhalt, this))
        return true;
    return geheTabFolge(tabFolge(), vor) || QWidget::focusNextPrevChild(vor);
}

void Shell::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_fokusGenommen) {
        m_fokusGenommen = true;
        if (!isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
    }
}

} // namespace quorvel
