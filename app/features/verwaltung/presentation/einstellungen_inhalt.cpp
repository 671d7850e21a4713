#include "einstellungen_inhalt.h"

#include "core/ui/reiterleiste.h"
#include "core/ui/schrift.h"
#include "features/datenimport/presentation/import_inhalt.h"
#include "mitrecht.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// The firm's own tabs, before the hosted ones.
const QStringList eigeneReiter{
    QStringLiteral("Firma"),
    QStringLiteral("Preise und Nummern"),
    QStringLiteral("Angebote und Dokumente"),
    QStringLiteral("E-Mail"),
    QStringLiteral("Verfügbarkeit und Webseite"),
    QStringLiteral("Dateien"),
};

QWidget *eigenerReiter(const QString &titel)
{
    auto *seite = new QWidget;
    seite->setObjectName(QStringLiteral("einstellungen-reiter"));
    auto *spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(20, 16, 20, 32);
    spalte->addWidget(absatz(QStringLiteral("«") + titel
                                 + QStringLiteral("» lässt sich in dieser Fassung von Quorvel noch nicht einstellen."),
                             Schrift::klein(), QStringLiteral("einstellungen-hinweis")));
    spalte->addStretch(1);
    return seite;
}

} // namespace

EinstellungenInhalt::EinstellungenInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("einstellungen-inhalt"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    spalte->addWidget(new MitRecht(
        QStringLiteral("settings.manage"), [c]() -> QWidget * { return new EinstellungenFormular(nullptr, *c); }, nullptr,
        container));
}

EinstellungenFormular::EinstellungenFormular(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("einstellungen"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    QLabel *titel = textLabel(QStringLiteral("Einstellungen"), Schrift::titelGross());
    titel->setContentsMargins(20, 16, 20, 8);
    spalte->addWidget(titel);
    m_leiste = new ReiterLeiste(this->titel(), {}, gezeigt(), [this](int index) { waehle(index); });
    auto *leistenRand = new QVBoxLayout;
    leistenRand->setContentsMargins(12, 0, 12, 0);
    leistenRand->addWidget(m_leiste);
    spalte->addLayout(leistenRand);
    m_flaeche = new QVBoxLayout;
    m_flaeche->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_flaeche, 1);
    zeigeReiter();
}

QStringList EinstellungenFormular::titel() const
{
    // "Netz" comes before "Import" once the partner network is there.
    return eigeneReiter + QStringList{QStringLiteral("Import")};
}

int EinstellungenFormular::gezeigt() const
{
    const int import = int(titel().size()) - 1;
    return std::clamp(m_reiter, 0, import);
}

void EinstellungenFormular::waehle(int index)
{
    const int import = int(titel().size()) - 1;
    const int neu = index == import ? importReiter : index;
    if (neu == m_reiter)
        return;
    m_reiter = neu;
    zeigeReiter();
}

void EinstellungenFormular::zeigeReiter()
{
    const int index = gezeigt();
    m_leiste->setzeAktiv(index);
    // The old tab goes with everything it held (the click came from the tab bar, not from it).
    delete m_inhalt;
    const QStringList alle = titel();
    if (index == alle.size() - 1)
        m_inhalt = new ImportInhalt(nullptr, m_container);
    else
        m_inhalt = eigenerReiter(alle.at(index));
    m_flaeche->addWidget(m_inhalt);
}

} // namespace quorvel
