#include "einstellungen_formular.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/karte.h"
#include "core/ui/reihe.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "features/datenimport/presentation/import_inhalt.h"

#include <QLabel>
#include <QStackedLayout>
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
constexpr int emailReiter = 3;

QList<AuswahlOption> alsOptionen(const TextPaare &paare)
{
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : paare)
        optionen.append({.wert = wert, .text = text});
    return optionen;
}

} // namespace

EinstellungenFormular::EinstellungenFormular(Einstellungen einstellungen, QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_einstellungen(std::move(einstellungen)),
      _versandweg(_auswahl(m_einstellungen.w(QStringLiteral("mail_method")), versandwegOptionen)),
      _verschluesselung(_auswahl(m_einstellungen.w(QStringLiteral("smtp_secure")), verschluesselungOptionen))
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
    m_flaeche = new QStackedLayout;
    spalte->addLayout(m_flaeche, 1);
    for (qsizetype i = 0; i < eigeneReiter.size(); ++i)
        m_eigene.append(nullptr);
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
    return std::clamp(_reiter, 0, import);
}

void EinstellungenFormular::waehle(int index)
{
    const int import = int(titel().size()) - 1;
    const int neu = index == import ? importReiter : index;
    if (neu == _reiter)
        return;
    _reiter = neu;
    zeigeReiter();
}

void EinstellungenFormular::zeigeReiter()
{
    const int index = gezeigt();
    m_leiste->setzeAktiv(index);
    const bool import = index == int(titel().size()) - 1;
    if (import) {
        if (!m_import) {
            m_import = new ImportInhalt(nullptr, m_container);
            m_flaeche->addWidget(m_import);
        }
        m_flaeche->setCurrentWidget(m_import);
        return;
    }
    m_flaeche->setCurrentWidget(eigenerReiter(index));
    // The import page goes with everything it held (the click came from the tab bar, not from it).
    delete m_import;
}

QWidget *EinstellungenFormular::eigenerReiter(int index)
{
    if (m_eigene.at(index))
        return m_eigene.at(index);
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(20, 16, 20, 32);
    spalte->setSpacing(0);
    if (index == emailReiter)
        spalte->addWidget(emailKarte());
    else
        spalte->addWidget(absatz(QStringLiteral("«") + eigeneReiter.at(index)
                                     + QStringLiteral("» lässt sich in dieser Fassung von Quorvel noch nicht einstellen."),
                                 Schrift::klein(), QStringLiteral("einstellungen-hinweis")));
    spalte->addStretch(1);
    auto *seite = new RollSeite(inhalt);
    seite->setObjectName(QStringLiteral("einstellungen-reiter-%1").arg(index));
    m_eigene[index] = seite;
    m_flaeche->addWidget(seite);
    return seite;
}

QWidget *EinstellungenFormular::emailKarte()
{
    auto *versandweg = new AuswahlFeld({.label = QStringLiteral("Versandweg"),
                                        .wert = _versandweg,
                                        .optionen = alsOptionen(versandwegOptionen),
                                        .onChanged = [this](const QString &wert) { _versandweg = wert; }});
    versandweg->box()->setObjectName(QStringLiteral("einstellungen-versandweg"));
    auto *verschluesselung = new AuswahlFeld({.label = QStringLiteral("Verschlüsselung"),
                                              .wert = _verschluesselung,
                                              .optionen = alsOptionen(verschluesselungOptionen),
                                              .onChanged = [this](const QString &wert) { _verschluesselung = wert; }});
    verschluesselung->box()->setObjectName(QStringLiteral("einstellungen-verschluesselung"));
    auto *karte = new Karte({.titel = QStringLiteral("E-Mail-Versand")});
    karte->inhalt()->addWidget(new Reihe({versandweg, verschluesselung}));
    return karte;
}

} // namespace quorvel
