/*
 * Sets up the import page for tests: a fake server answers with canned JSON, and helpers read back
 * what the page shows and what it asked for. The constructor registers the start route, then
 * oeffne signs in, creates the page and waits for its first content. The helpers that read the
 * page need a successful oeffne before them. Tests vary the data through start or by appending
 * keys to the overview and check answers.
 */
#pragma once

#include "core/ui/meldungsleiste.h"
#include "features/datenimport/presentation/import_inhalt.h"
#include "support/seitentest.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace quorvel::test {

// The import page in a window, signed in against a fake server whose start data tests set.
struct ImportSeite
{
    using Antwort = FakeServer::Antwort;

    // Two targets, the modes, one standing run (3) with images and one undone (4).
    static QByteArray startJson()
    {
        // Run 4 is marked both undone and zuruecknehmbar and still has open images, so a page that
        // looks only at those two fields would offer actions on an undone run.
        return R"({"ziele":{"material":"Technik","kunden":"Kunden und Lieferanten"},
                   "modi":{"neu":"Nur neue","alle":"Neue und vorhandene"},
                   "laeufe":[{"id":3,"ziel":"material","ziel_label":"Technik","name":"liste.xlsx","angelegt":5,
                              "geaendert":2,"created_at":"2025-03-14 09:30:00","zuruecknehmbar":true,
                              "bilder_offen":4,"benutzer":"Mara"},
                             {"id":4,"ziel":"kunden","name":"kunden.csv","angelegt":1,"geaendert":0,
                              "created_at":"2025-03-10 08:00:00","undone_at":"2025-03-11","zuruecknehmbar":true,
                              "bilder_offen":9,"undo_note":"falsche Datei"}]})";
    }

    // A file with two sheets, three fields in two groups, examples and two modes.
    static QByteArray uebersichtJson(const QByteArray &mehr = {})
    {
        // The raw string stops before the closing brace, so mehr has to be empty or begin with a
        // comma. In zuordnung the numbers are column indexes from 0; preis is null, a field with
        // no column although "Preis" exists.
        return R"({"kennung":"k1","ziel":"material","ziel_label":"Technik","name":"liste.xlsx",
                   "kopf":["Nummer","Name","Preis"],"zeilen":900,"blaetter":["Artikel","Serien"],"blatt":0,
                   "zuordnung":{"nummer":0,"name":1,"preis":null},
                   "felder":[{"feld":"nummer","label":"Artikelnummer","gruppe":"Stammdaten"},
                             {"feld":"name","label":"Bezeichnung","gruppe":"Stammdaten","pflicht":true},
                             {"feld":"preis","label":"Tagesmiete","gruppe":"Preise","hilfe":"Netto je Tag"}],
                   "beispiel":[["A-1","Moving Head","12,50"]],
                   "modi":{"neu":"Nur neue","alle":"Neue und vorhandene"},
                   "hinweise":["Zwei Spalten ohne Namen"])"
            + mehr + "}";
    }

    // A check that lists `zeilen` of 900 rows: neu, geaendert, fehler in turn.
    static QByteArray ergebnisJson(int zeilen = 3, const QByteArray &mehr = {})
    {
        QStringList liste;
        const char *aktionen[] = {"neu", "geaendert", "fehler"};
        // Rows are numbered from 2 and the action follows i % 3: the default of 3 gives row 2 neu,
        // row 3 geaendert and row 4 fehler. The totals below stay the same whatever zeilen is.
        for (int i = 0; i < zeilen; ++i)
            liste.append(QStringLiteral(R"({"zeile":%1,"aktion":"%2","titel":"Artikel %1","details":["a","b"]})")
                             .arg(i + 2)
                             .arg(QLatin1String(aktionen[i % 3])));
        return R"({"ok":true,"angelegt":600,"geaendert":200,"gleich":50,"uebersprungen":40,"fehler_gesamt":0,
                   "zeilen_gesamt":900,"zeilen":[)"
            + liste.join(u',').toUtf8() + "]" + mehr + "}";
    }

    ImportSeite()
    {
        // Reads start at the time of each request, so a test can replace it before oeffne or
        // before a reload. The handler holds this, so the object must stay where it was built.
        t.server.route("GET", QStringLiteral("/api/v1/import"), [this](const FakeServer::Anfrage &) {
            return Antwort::json(start);
        });
    }

    // Signs in and shows the page; false when it did not appear.
    bool oeffne()
    {
        if (!t.sitzung.meldeAn(R"({"id":1,"role":"admin"})"))
            return false;
        seite = t.zeige<ImportInhalt>([this] { return new ImportInhalt(nullptr, t.container); });
        // Waits for the entry of run 3, so start data without that run needs another way to tell
        // that the page is ready.
        return seite && t.warteAuf(QStringLiteral("import-lauf-3"));
    }

    // The requests to `pfad` (below "/api/v1") so far.
    QList<FakeServer::Anfrage> anfragen(const QString &pfad) const
    {
        QList<FakeServer::Anfrage> treffer;
        for (const FakeServer::Anfrage &a : t.server.anfragen()) {
            // Compares the whole path, so requests to longer paths below it are not counted.
            if (a.pfad == QStringLiteral("/api/v1") + pfad)
                treffer.append(a);
        }
        return treffer;
    }

    template<class W = QWidget>
    W *finde(const QString &schluessel) const
    {
        // The member hides the free function of the same name, hence the qualified call; the
        // search is limited to this window.
        return test::finde<W>(schluessel, t.fenster.get());
    }
    QString fehler() const { return seite->zustand().fehler.join(u'\n'); }
    QString meldung() const { return Meldungsleiste::von(seite)->text(); }
    bool einstieg() const { return finde(QStringLiteral("import-ziel-datei")) != nullptr; }

    SeitenTest t;
    QByteArray start = startJson();
    // Null until oeffne has run; fehler and meldung use it without a check.
    ImportInhalt *seite = nullptr;
};

} // namespace quorvel::test
