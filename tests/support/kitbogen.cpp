#include "kitbogen.h"

#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::test {

Kitbogen::Kitbogen(int spalten) : m_spalten(spalten)
{
    setObjectName(QStringLiteral("kitbogen"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, farbe::c(farbe::seite));
    setPalette(p);
    m_raster = new QGridLayout(this);
    m_raster->setContentsMargins(28, 24, 28, 24);
    m_raster->setHorizontalSpacing(28);
    m_raster->setVerticalSpacing(18);
    m_raster->setAlignment(Qt::AlignTop);
    for (int i = 0; i < spalten; ++i)
        m_raster->setColumnStretch(i, 1);
}

QVBoxLayout *Kitbogen::abschnitt(const QString &titel, int breite)
{
    breite = std::min(breite, m_spalten);
    if (m_spalte + breite > m_spalten) {
        ++m_zeile;
        m_spalte = 0;
    }
    auto *kasten = new QWidget(this);
    auto *layout = new QVBoxLayout(kasten);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *ueberschrift = textLabel(titel.toUpper(), TextStil{Schrift::klein().schrift, farbe::c(farbe::textSekundaer)}, kasten);
    QFont f = ueberschrift->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    f.setWeight(QFont::DemiBold);
    ueberschrift->setFont(f);
    layout->addWidget(ueberschrift);
    m_raster->addWidget(kasten, m_zeile, m_spalte, 1, breite, Qt::AlignTop);
    m_spalte += breite;
    return layout;
}

std::unique_ptr<Kitbogen> baueKitbogen()
{
    auto bogen = std::make_unique<Kitbogen>();
    fuelleKitbogenTeil1(*bogen);
    return bogen;
}

namespace {

QWidget *reihe(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    for (QWidget *k : widgets)
        l->addWidget(k);
    l->addStretch(1);
    return w;
}

} // namespace

void fuelleKitbogenTeil1(Kitbogen &bogen)
{
    const auto nichts = [] {};

    auto *knoepfe = bogen.abschnitt(QStringLiteral("Knöpfe"));
    knoepfe->addWidget(reihe({
        new Knopf({.text = QStringLiteral("Speichern"), .onPressed = nichts, .art = KnopfArt::primaer}),
        new Knopf({.text = QStringLiteral("Bearbeiten"), .onPressed = nichts, .ende = KnopfEnde::dialog}),
        new Knopf({.text = QStringLiteral("Löschen"), .onPressed = nichts, .art = KnopfArt::gefahr, .ende = KnopfEnde::dialog}),
    }));
    knoepfe->addWidget(reihe({
        new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer}),
        new Knopf({.text = QStringLiteral("Zum Projekt"), .onPressed = nichts, .ende = KnopfEnde::weiter}),
        new Knopf({.text = QStringLiteral("Nicht möglich"), .tooltip = QStringLiteral("Dafür fehlt das Recht.")}),
    }));
    knoepfe->addWidget(reihe({
        new Knopf({.text = QStringLiteral("Klein"), .onPressed = nichts, .klein = true}),
        new Knopf({.text = QStringLiteral("Neuer Artikel"), .onPressed = nichts, .art = KnopfArt::primaer, .ende = KnopfEnde::dialog, .klein = true}),
        new Knopf({.text = QStringLiteral("Entfernen"), .onPressed = nichts, .art = KnopfArt::gefahr, .klein = true}),
    }));

    auto *karten = bogen.abschnitt(QStringLiteral("Karten"));
    auto *mitTitel = new Karte({.titel = QStringLiteral("Ansprechpartner"),
                                .untertitel = QStringLiteral("3 Einträge"),
                                .aktion = new Knopf({.text = QStringLiteral("Hinzufügen"), .onPressed = nichts, .ende = KnopfEnde::dialog, .klein = true}),
                                .kind = textLabel(QStringLiteral("Inhalt einer Karte mit Titel, Untertitel und Aktion."), Schrift::text())});
    karten->addWidget(mitTitel);
    auto *kompakt = new Karte({.kompakt = true,
                               .titel = QStringLiteral("Kompakte Karte"),
                               .kind = textLabel(QStringLiteral("Weniger Innenabstand."), Schrift::text())});
    karten->addWidget(kompakt);
    auto *ohne = new Karte({.untertitel = QStringLiteral("Untertitel ohne Titel steht über dem Inhalt."),
                            .kind = textLabel(QStringLiteral("Karte ohne Kopf."), Schrift::text())});
    karten->addWidget(ohne);
}

} // namespace quorvel::test
