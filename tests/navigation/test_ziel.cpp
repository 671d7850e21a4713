/*
 * Checks the rules that derive project, required right, area and title from a navigation target,
 * and the guard that may hold the user on a page. The first class feeds a table of targets through
 * zielDaten() and zielTitel() against one open tab, then checks labels and text forms. The second
 * registers leave checks with the guard and asks navigation::darfVerlassen() for the answer. A
 * registration object owns its check there, so the order in which registrations end is what those
 * tests are about.
 */
#include "navigation/navigationsstand.h"
#include "navigation/verlassenschutz.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;

// Lets a Ziel be stored in a test data column. It stands outside the namespace, hence the
// qualified name.
Q_DECLARE_METATYPE(quorvel::Ziel)

class ZielTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabelleDerZielarten_data()
    {
        QTest::addColumn<Ziel>("ziel");
        QTest::addColumn<qint64>("projekt"); // 0: none
        QTest::addColumn<QString>("recht");  // "": the shell checks none
        QTest::addColumn<int>("bereich");
        QTest::addColumn<QString>("titel");

        // The area goes into the table as an int, so Bereich needs no metatype declaration of its
        // own.
        auto zeile = [](const char *name, Ziel z, qint64 p, const char *recht, Bereich b, const char *titel) {
            QTest::newRow(name) << z << p << QString::fromUtf8(recht) << int(b) << QString::fromUtf8(titel);
        };
        // The same document lands in different places: without a project it belongs to the
        // documents area, with project 7 it takes the title of the open tab, and with project 8,
        // which has no tab, the title falls back to the area's label.
        zeile("Beleg ohne Projekt", BelegZiel{3}, 0, "projects.view", Bereich::belege, "Dokumente");
        zeile("Beleg im Projekt", BelegZiel{3, 7}, 7, "projects.view", Bereich::projekte, "P-7 · Gala");
        zeile("Beleg in fremdem Projekt", BelegZiel{3, 8}, 8, "projects.view", Bereich::projekte, "Projekte");
        zeile("Briefkopf neu", BriefkopfFormZiel{}, 0, "", Bereich::briefkoepfe, "Briefköpfe");
        zeile("Vorlage", VorlageFormZiel{2}, 0, "", Bereich::vorlagen, "E-Mail-Vorlagen");
        zeile("Benutzer", BenutzerFormZiel{}, 0, "", Bereich::benutzer, "Benutzer");
        zeile("Venue neu", VenueFormZiel{}, 0, "venues.edit", Bereich::venues, "Venues");
        zeile("Venue", VenueZiel{4}, 0, "venues.view", Bereich::venues, "Venues");
        zeile("Lieferant neu", KundeFormZiel{std::nullopt, true}, 0, "customers.edit", Bereich::kunden, "Kunden");
        zeile("Kunde", KundeZiel{5}, 0, "customers.view", Bereich::kunden, "Kunden");
        zeile("Gewerke", GewerkeZiel{}, 0, "crew.edit", Bereich::freelancer, "Freelancer");
        zeile("Freelancer neu", FreelancerFormZiel{}, 0, "crew.edit", Bereich::freelancer, "Freelancer");
        zeile("Freelancer", FreelancerZiel{6}, 0, "crew.view", Bereich::freelancer, "Freelancer");
        // For a new article the form's fields choose the area: the flag gives services, "sale"
        // gives merchandise, neither gives material. Once an id is set, as with 9 below, "sale" no
        // longer counts and the area is material.
        zeile("Dienstleistung neu", ArtikelFormZiel{std::nullopt, true}, 0, "items.edit", Bereich::dienstleistungen,
              "Dienstleistungen");
        zeile("Verkaufsware neu", ArtikelFormZiel{std::nullopt, false, QStringLiteral("sale")}, 0, "items.edit",
              Bereich::verkaufsware, "Verkaufsware");
        zeile("Verkaufsware bearbeiten", ArtikelFormZiel{9, false, QStringLiteral("sale")}, 0, "items.edit",
              Bereich::material, "Technik");
        zeile("Technik neu", ArtikelFormZiel{}, 0, "items.edit", Bereich::material, "Technik");
        zeile("Artikel", ArtikelZiel{9}, 0, "items.view", Bereich::material, "Technik");
        // The 5 is not a project id, so the target has no project and gets a title of its own.
        // With an id, as in the next row, the title comes from the tab.
        zeile("Projekt neu", ProjektFormZiel{std::nullopt, 5}, 0, "projects.edit", Bereich::projekte, "Neues Projekt");
        zeile("Projekt bearbeiten", ProjektFormZiel{7}, 7, "projects.edit", Bereich::projekte, "P-7 · Gala");
        zeile("Kosten", KostenZiel{7}, 7, "projects.view", Bereich::projekte, "P-7 · Gala");
        zeile("Nachtrag", NachtragZiel{7, 2}, 7, "projects.view", Bereich::projekte, "P-7 · Gala");
        zeile("Bedarf", BedarfZiel{7, 3}, 7, "projects.view", Bereich::projekte, "P-7 · Gala");
        zeile("Projektseite", ProjektZiel{7, Reiter::zeitplan}, 7, "projects.view", Bereich::projekte, "P-7 · Gala");
        zeile("Bereich Kunden", BereichZiel{Bereich::kunden}, 0, "customers.view", Bereich::kunden, "Kunden");
        zeile("Bereich Übersicht", BereichZiel{Bereich::uebersicht}, 0, "dashboard.view", Bereich::uebersicht,
              "Übersicht");
        zeile("Bereich Einstellungen prüft selbst", BereichZiel{Bereich::einstellungen}, 0, "", Bereich::einstellungen,
              "Einstellungen");
        zeile("Bereich Protokoll", BereichZiel{Bereich::protokoll}, 0, "log.view", Bereich::protokoll, "Protokoll");
    }
    void tabelleDerZielarten()
    {
        QFETCH(Ziel, ziel);
        QFETCH(qint64, projekt);
        QFETCH(QString, recht);
        QFETCH(int, bereich);
        QFETCH(QString, titel);
        // Project 7 is the one open tab, so rows that expect "P-7 · Gala" depend on this entry.
        const QList<OffenesProjekt> offene{
            {7, QStringLiteral("P-7"), QStringLiteral("Gala"), QStringLiteral("Hotel Adler")},
        };
        const ZielDaten d = zielDaten(ziel);
        // A missing project or right is folded into 0 or the empty text, the markers the table
        // uses for "none".
        QCOMPARE(d.projekt.value_or(0), projekt);
        QCOMPARE(d.recht.value_or(QString()), recht);
        QCOMPARE(int(d.bereich), bereich);
        QCOMPARE(zielTitel(ziel, offene), titel);
    }

    void bereicheInIhrerReihenfolge()
    {
        // A new area changes this count.
        QCOMPARE(bereiche.size(), size_t(21));
        QCOMPARE(bereichLabel(Bereich::belege), "Dokumente");
        QVERIFY(bereichDaten(Bereich::belege).eingerueckt);
        QVERIFY(bereichDaten(Bereich::briefkoepfe).verwaltung);
        QVERIFY(!bereichDaten(Bereich::finanzen).verwaltung);
        // The area has a right of its own, although the form for a single template in the same
        // area reports none in the table above.
        QCOMPARE(bereichRecht(Bereich::vorlagen), "documents.send");
        QCOMPARE(reiterLabel(Reiter::unterlagen), "Unterlagen/Dispo");
        QCOMPARE(reiterLabel(Reiter::schaltplaene), "Schaltpläne");
    }

    void zielAlsText()
    {
        // The page was not given, so it shows the default, positionen. A document without a
        // project prints a dash in that place.
        QCOMPARE(zielText(ProjektZiel{12}), "ProjektZiel(12, positionen)");
        QCOMPARE(zielText(BelegZiel{3}), "BelegZiel(3, –)");
        QCOMPARE(zielText(BereichZiel{Bereich::projekte}), "BereichZiel(Projekte)");
    }
};

class VerlassenSchutzTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ohnePruefungDarfManSofortGehen()
    {
        ProviderContainer container;
        // With no check registered the coroutine must finish without suspending, so it is done
        // before any event loop runs.
        auto lauf = test::starte(navigation::darfVerlassen(container));
        QVERIFY(lauf.fertig()); // no wait at all
        QCOMPARE(test::warteAuf(lauf), true);
    }

    void fragtDiePruefungDerSeite()
    {
        ProviderContainer container;
        auto schutz = container.read(verlassenSchutzProvider);
        int gefragt = 0;
        // The counter lives outside the coroutine, so the test can tell that the check was asked
        // exactly once and not just that leaving was refused.
        auto anmeldung = schutz->melde([&gefragt]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return false;
        });
        QCOMPARE(test::warteAuf(navigation::darfVerlassen(container)), false);
        QCOMPARE(gefragt, 1);
        // Releasing the registration by hand removes the check while the object still exists;
        // leaving is then allowed again.
        anmeldung.loese();
        QVERIFY(!schutz->hatPruefung());
        QCOMPARE(test::warteAuf(navigation::darfVerlassen(container)), true);
    }

    void entferntNurDieEigenePruefung()
    {
        ProviderContainer container;
        auto schutz = container.read(verlassenSchutzProvider);
        auto nein = []() -> QCoro::Task<bool> { co_return false; };
        // Held in an optional so that the test can end this registration at a chosen moment,
        // before the newer one.
        std::optional<VerlassenSchutz::Anmeldung> alte(schutz->melde(nein));
        // A second registration displaces the first, which then no longer counts even though its
        // object is alive.
        auto neue = schutz->melde(nein);
        QVERIFY(!alte->gilt());
        QVERIFY(neue.gilt());
        // Ending a displaced registration must leave the current check in place; otherwise the new
        // page would lose its protection when the old one is destroyed.
        alte.reset(); // the old page ends after the new one started
        QVERIFY(schutz->hatPruefung());
        QCOMPARE(test::warteAuf(navigation::darfVerlassen(container)), false);
        {
            // Moving hands over the registration. The check therefore ends with verschoben at the
            // closing brace, not with neue at the end of the test.
            auto verschoben = std::move(neue);
            QVERIFY(verschoben.gilt());
        }
        QVERIFY(!schutz->hatPruefung());
    }
};

QUORVEL_TEST(ZielTest)
QUORVEL_TEST(VerlassenSchutzTest)
#include "test_ziel.moc"
