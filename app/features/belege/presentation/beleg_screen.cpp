#include "beleg_screen.h"

#include "core/datei_oeffnen.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "core/ui/zweispalten.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/belege/presentation/beleg_karten.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_teile.h"
#include "features/belege/presentation/beleg_versand.h"
#include "features/belege/presentation/belege_aktion.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int zweiSpaltenAb = 900;
constexpr int seitenSpalte = 380;

bool darf(ProviderContainer &c, const char *recht)
{
    return c.read(darfProvider(QString::fromLatin1(recht)));
}

Knopf *aktionsKnopf(const QString &text, std::function<void()> aktion, const char *schluessel,
                    KnopfArt art = KnopfArt::standard)
{
    auto *k = new Knopf({.text = text, .onPressed = std::move(aktion), .art = art});
    k->setObjectName(QString::fromLatin1(schluessel));
    return k;
}

} // namespace

namespace beleg_screen {

std::optional<qint64> herkunft(ProviderContainer &container)
{
    const Ziel ziel = container.read(navigationProvider).aktuell;
    if (const auto *b = std::get_if<BelegZiel>(&ziel))
        return b->projektId;
    return std::nullopt;
}

} // namespace beleg_screen

BelegScreen::BelegScreen(qint64 id, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_id(id), m_container(container), m_scope(QStringLiteral("Dokumentaktion"))
{
    setObjectName(QStringLiteral("beleg-seite"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    m_ansicht = new AsyncView<Beleg>([this](const Beleg &b, QWidget *) { return belegAnsicht(b); },
                                     QStringLiteral("Das Dokument konnte nicht geladen werden."),
                                     [this] { m_container.invalidate(belegDetailProvider(m_id)); }, true);
    m_ansicht->beobachte(belegDetailProvider(id), m_container);
    spalte->addWidget(m_ansicht, 1);
    for (const char *recht : {"documents.send", "documents.create", "projects.edit"})
        beobachte(this, darfProvider(QString::fromLatin1(recht)), [this](bool) { neuZeigen(); }, m_container);
}

void BelegScreen::neuZeigen()
{
    m_ansicht->setzeWert(m_container.read(belegDetailProvider(m_id)));
}

QWidget *BelegScreen::belegAnsicht(const Beleg &b)
{
    if (m_statusVon != b.status) {
        m_statusVon = b.status;
        m_statusWahl = beleg_karten::statusVorwahl(b.status);
    }
    ProviderContainer *c = &m_container;
    auto *seite = new QWidget;
    auto *spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(24, 16, 24, 24);
    spalte->setSpacing(12);

    // The path line.
    auto *pfad = new QHBoxLayout;
    pfad->setSpacing(0);
    auto *bereich = new Verweis(QStringLiteral("Dokumente"), [c] { c->read(navigationProvider.notifier()).geheZu(Bereich::belege); },
                                KnopfEnde::ohne, 12.5);
    bereich->setObjectName(QStringLiteral("beleg-pfad-bereich"));
    pfad->addWidget(bereich);
    pfad->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
    if (b.projektNummer) {
        const qint64 projekt = b.projectId;
        auto *p = new Verweis(*b.projektNummer, [this, c, projekt] {
            m_scope.starte([c, projekt] { return projekt_oeffnen::oeffneProjektMitKarte(*c, projekt); });
        }, KnopfEnde::ohne, 12.5);
        p->setObjectName(QStringLiteral("beleg-pfad-projekt"));
        pfad->addWidget(p);
        pfad->addWidget(textLabel(QStringLiteral(" › "), Schrift::klein()));
    }
    pfad->addWidget(textLabel(b.number, Schrift::klein()));
    pfad->addStretch(1);
    spalte->addLayout(pfad);

    // The title line.
    auto *titel = new QHBoxLayout;
    titel->setSpacing(10);
    auto *art = textLabel(b.typeLabel, Schrift::titelGross());
    art->setObjectName(QStringLiteral("beleg-titel"));
    titel->addWidget(art);
    TextStil nummer = Schrift::nummer(farbe::c(farbe::text));
    nummer.schrift.setPointSizeF(Schrift::titelGross().schrift.pointSizeF());
    auto *nr = textLabel(b.number, nummer);
    nr->setObjectName(QStringLiteral("beleg-nummer"));
    titel->addWidget(nr);
    titel->addWidget(new belege::StatusMarke(b.status));
    titel->addStretch(1);
    spalte->addLayout(titel);

    spalte->addWidget(aktionen(b));

    // The side cards, each under its condition.
    beleg_karten::Handlungen h;
    const qint64 projekt = b.projectId;
    h.oeffneProjekt = [this, c, projekt] {
        m_scope.starte([c, projekt] { return projekt_oeffnen::oeffneProjektMitKarte(*c, projekt); });
    };
    h.zeigeBeleg = [c](qint64 id) { c->read(navigationProvider.notifier()).zeigeBeleg(id, beleg_screen::herkunft(*c)); };
    h.aendereLink = [this, b](QString was, QString frage) {
        m_scope.starte([this, b, was, frage] { return aendereLink(b, was, frage); });
    };
    h.xml = [this, b] { m_scope.starte([this, b] { return xml(b); }); };
    h.zurueckholen = [this, b] { m_scope.starte([this, b] { return zurueckholen(b); }); };
    h.waehleStatus = [this](const QString &wahl) { m_statusWahl = wahl; };
    h.uebernehmen = [this, b] { m_scope.starte([this, b] { return uebernehmen(b); }); };
    if (darf(m_container, "documents.send"))
        h.versenden = [this, b] { versenden(b, false); };
    h.oeffneAdresse = [this](QString adresse) {
        m_scope.starte([adresse]() -> QCoro::Task<> { co_await datei_oeffnen::adresseOeffnen(adresse); });
    };
    auto *seitenkarten = new QWidget;
    auto *karten = new QVBoxLayout(seitenkarten);
    karten->setContentsMargins(0, 0, 0, 0);
    karten->setSpacing(0);
    karten->addWidget(beleg_karten::belegKarte(b, h));
    if (b.link && darf(m_container, "documents.send"))
        karten->addWidget(beleg_karten::linkKarte(b, *b.link, m_link, h));
    if (b.eRechnung)
        karten->addWidget(beleg_karten::eRechnungKarte(*b.eRechnung, m_xml, h));
    if (b.alsGrundlage() && darf(m_container, "projects.edit"))
        karten->addWidget(beleg_karten::grundlageKarte(m_grundlage, h));
    if (b.darfAnlegen && darf(m_container, "documents.create"))
        karten->addWidget(beleg_karten::statusKarte(b, m_statusWahl, m_status, h));
    karten->addStretch(1);

    auto *inhalt = new ZweiSpalten(beleg_karten::positionenKarte(b), seitenkarten, zweiSpaltenAb, seitenSpalte);
    inhalt->setObjectName(QStringLiteral("beleg-inhalt"));
    spalte->addWidget(inhalt);
    spalte->addStretch(1);
    // The page scrolls: its cards keep their height however long the document is.
    return new RollSeite(seite);
}

QWidget *BelegScreen::aktionen(const Beleg &b)
{
    auto *reihe = new QWidget;
    reihe->setObjectName(QStringLiteral("beleg-aktionen"));
    auto *fluss = new FliessLayout(8, 8, reihe);
    const auto pdfAktion = [this, b](bool speichern) {
        return m_pdf ? std::function<void()>() : std::function<void()>([this, b, speichern] {
            m_scope.starte([this, b, speichern] { return pdf(b, speichern); });
        });
    };
    // Reading the document comes first, then sending it, and the step that cannot be undone last.
    fluss->addWidget(aktionsKnopf(QStringLiteral("PDF ansehen"), pdfAktion(false), "beleg-pdf-ansehen"));
    fluss->addWidget(aktionsKnopf(QStringLiteral("Herunterladen"), pdfAktion(true), "beleg-herunterladen"));
    const bool senden = darf(m_container, "documents.send");
    if (b.darfSenden && senden)
        fluss->addWidget(aktionsKnopf(QStringLiteral("Per E-Mail senden"), [this, b] { versenden(b, false); }, "beleg-senden",
                                      KnopfArt::primaer));
    if (b.stornoSendbar() && senden)
        fluss->addWidget(aktionsKnopf(QStringLiteral("Stornorechnung senden"), [this, b] { versenden(b, true); },
                                      "beleg-storno-senden", KnopfArt::gefahrGefuellt));
    if (b.loeschbar() && darf(m_container, "documents.create")) {
        auto *weg = aktionsKnopf(QStringLiteral("Dokument löschen"),
                                 m_loeschen ? std::function<void()>() : std::function<void()>([this, b] {
                                     m_scope.starte([this, b] { return loeschen(b); });
                                 }),
                                 "beleg-loeschen", KnopfArt::gefahrGefuellt);
        fluss->addWidget(weg);
    }
    return reihe;
}

void BelegScreen::versenden(const Beleg &b, bool storno)
{
    m_scope.starte([this, b, storno] { return beleg_versand::zeigeVersand(this, b, storno, m_container); });
}

QCoro::Task<> BelegScreen::pdf(Beleg b, bool speichern)
{
    m_pdf = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    const belege_aktion::ByteLader laden = [repository, id] { return repository->pdf(id); };
    if (speichern)
        co_await belege_aktion::dateiLadenUndSpeichern(this, laden, b.pdfDatei());
    else
        co_await belege_aktion::dateiLadenUndOeffnen(this, laden, b.pdfDatei());
    m_pdf = false;
    neuZeigen();
}

QCoro::Task<> BelegScreen::xml(Beleg b)
{
    m_xml = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    const belege_aktion::ByteLader laden = [repository, id] { return repository->xml(id); };
    co_await belege_aktion::dateiLadenUndSpeichern(this, laden, b.xmlDatei());
    m_xml = false;
    neuZeigen();
}

QCoro::Task<> BelegScreen::loeschen(Beleg b)
{
    if (m_loeschen)
        co_return;
    m_loeschen = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = belege_aktion::Rueckfrage::loeschen(b.typeLabel, b.number);
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob das Dokument gelöscht wurde, zeigt der "
                                "Reiter «Dokumente» des Projekts.");
    a.aktion = [repository, id] { return repository->loeschen(id); };
    a.gefaehrlich = true;
    const std::optional<BelegErgebnis> e = co_await belege_aktion::unumkehrbar(this, a);
    m_loeschen = false;
    belegeNeuLaden(m_container, b.projectId);
    if (!e) {
        m_container.invalidate(belegDetailProvider(id));
        neuZeigen();
        co_return;
    }
    if (!e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
    co_await projekt_oeffnen::oeffneProjektMitKarte(m_container, e->projektId.value_or(b.projectId));
}

QCoro::Task<> BelegScreen::aendereLink(Beleg b, QString was, QString frage)
{
    if (m_link)
        co_return;
    m_link = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = frage;
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Den Stand zeigt die Karte «Annahme-Link», "
                                "sobald die Seite neu geladen ist.");
    a.aktion = [repository, id, was] { return repository->link(id, was); };
    a.gefaehrlich = was == QLatin1String("sperren");
    const std::optional<BelegErgebnis> e = co_await belege_aktion::unumkehrbar(this, a);
    m_link = false;
    m_container.invalidate(belegDetailProvider(id));
    neuZeigen();
    if (e && !e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
}

QCoro::Task<> BelegScreen::zurueckholen(Beleg b)
{
    if (m_grundlage)
        co_return;
    m_grundlage = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = QStringLiteral("Die Positionen dieses Dokuments ersetzen alle Positionen im Projekt. Fortfahren?");
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob die Positionen ersetzt wurden, zeigt der "
                                "Reiter «Positionen» des Projekts.");
    a.aktion = [repository, id] { return repository->positionenZurueck(id); };
    a.gefaehrlich = true;
    const std::optional<BelegErgebnis> e = co_await belege_aktion::unumkehrbar(this, a);
    m_grundlage = false;
    belegeNeuLaden(m_container, b.projectId);
    neuZeigen();
    if (!e)
        co_return;
    if (!e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
    co_await projekt_oeffnen::oeffneProjektMitKarte(m_container, e->projektId.value_or(b.projectId));
}

QCoro::Task<> BelegScreen::uebernehmen(Beleg b)
{
    if (m_status)
        co_return;
    m_status = true;
    neuZeigen();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = b.id;
    const QString wahl = m_statusWahl;
    std::optional<BelegErgebnis> e;
    if (wahl == QLatin1String("storniert")) {
        belege_aktion::Unumkehrbar<BelegErgebnis> a;
        a.frage = QStringLiteral("Dokument auf «storniert» setzen? Das PDF wird als storniert gekennzeichnet und neu erzeugt.");
        a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Den Status zeigt die Dokumentseite, "
                                    "sobald sie neu geladen ist.");
        a.aktion = [repository, id] { return repository->statusSetzen(id, QStringLiteral("storniert")); };
        a.gefaehrlich = true;
        e = co_await belege_aktion::unumkehrbar(this, a);
    } else {
        QCoro::Task<BelegErgebnis> setzen = repository->statusSetzen(id, wahl);
        // Set, but its answer unreadable: the page is read again below as after any ending.
        e = co_await aktion::mitFehleranzeige(this, std::move(setzen), [] {});
    }
    m_status = false;
    belegeNeuLaden(m_container, b.projectId, id);
    neuZeigen();
    if (e && !e->meldung.isEmpty())
        aktion::melde(this, e->meldung);
}

} // namespace quorvel
