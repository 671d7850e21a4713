/*
 * Supplies article replies for the fake server and drives the article page in tests. The usual
 * path is artikelVoll or reichesVoll for the JSON, zeigeArtikel to serve it and wait for the page,
 * waehleReiter to change tabs, and sichtbareTexte or karte to look at the result. The page is kept
 * in seite, which the tab helpers use, so zeigeArtikel has to run before them. As long as an
 * ArtikelUmgebung lives, the platform's opener and file chooser are its own two fakes.
 */
#include "artikeltest.h"

#include "core/ui/feld.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/knopf.h"
#include "core/ui/verweis.h"
#include "features/material/presentation/bestandteile_karte.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_bausteine.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

namespace quorvel::test {

// Each call uses up one prepared answer, so a test lines them up in the order it expects the
// questions. The last parameter is ignored: a prepared list with several paths is handed out even
// when one file was asked for.
QCoro::Task<QStringList> MerkWaehler::waehle(QString bezeichnung, QStringList endungen, bool)
{
    gefragt << bezeichnung + u'|' + endungen.join(u',');
    co_return antworten.isEmpty() ? QStringList() : antworten.takeFirst();
}

// The extra article fields follow the fixed ones, so a repeated key stands in the object twice.
// reichesVoll repeats name and kind this way and counts on the later value winning.
QByteArray artikelVoll(const QByteArray &artikel, const QByteArray &rest, const QByteArray &rechte)
{
    QByteArray felder = R"("id":7,"name":"Funkstrecke EW-D","kind":"bulk","is_active":1)";
    // The comma is added here, so artikel comes without one, while rest is appended as it is and
    // has to start with its own. Empty arguments therefore still give valid JSON.
    if (!artikel.isEmpty())
        felder += ',' + artikel;
    return R"({"artikel":{)" + felder + R"(},"rechte":)" + rechte + rest + '}';
}

QByteArray reichesVoll()
{
    // The summaries are plain literals and not derived from the lists: whoever adds an inspection
    // must also adjust pruef_stand, and the availability figures likewise stand for themselves.
    // Some titles, notes and reasons contain HTML tags, so a label that treats them as rich text
    // shows something other than the raw string.
    return artikelVoll(
        R"("name":"EW-DX Set","manufacturer":"Sennheiser","kind":"serialized","sku":"T-2022","category_name":"Funkstrecken",)"
        R"("price_day":35,"vat_percent":19,"weight_kg":4.2,"power_watt":18,"location":"Regal B3","barcode":"4006","web_visible":1,)"
        R"("short_desc":"Handsender mit Empfänger im Koffer","notes":"Akkus vor Ausgabe laden","min_stock":4,"stock_qty":6,)"
        R"("supplier_id":3,"supplier_name":"Verleih Nord","purchase_day_rate":18,"hat_angebot":1,"offer_name":"Angebot Verleih Nord.pdf")",
        R"(,"verfuegbarkeit":{"stock":6,"free":1,"free_hard":3,"worst_day":"2026-03-12"},"von":"2026-03-10","bis":"2026-03-14",)"
        R"("einzelgeraete":[{"id":1,"serial":"EWDX-0001","status":"ok","inventory_no":"INV-11","last_inspection":"2025-03-01","next_inspection":"2026-02-23"},)"
        R"({"id":2,"serial":"EWDX-0002","status":"wartung","next_inspection":"2026-03-07","notes":"<b>Antenne</b> locker"},)"
        R"({"id":3,"serial":"EWDX-0003","status":"defekt","next_inspection":"2026-06-01"},)"
        R"({"id":4,"serial":"EWDX-0004","status":"verloren"},{"id":5,"serial":"EWDX-0005","status":"ausgemustert"}],)"
        R"("pruefarten":[{"id":1,"name":"DGUV V3"},{"id":2,"name":"Sichtprüfung"}],)"
        R"("pruefungen":[{"id":31,"pruefart":"DGUV V3","geprueft_am":"2025-02-20","ergebnis":"bestanden","ergebnis_text":"bestanden","unit_id":1,"pruefling":"EWDX-0001","pruefer":"Prüfdienst Süd","naechste_pruefung":"2026-02-20","hat_datei":1,"dateiname":"Protokoll-0001.pdf","seite":2,"regelwerk":"DIN VDE 0701-0702"},)"
        R"({"id":32,"pruefart":"Sichtprüfung","geprueft_am":"2025-03-10","ergebnis":"mangel","ergebnis_text":"bestanden mit Mangel","pruefling_nr":"P-7","naechste_pruefung":"2026-03-20","notiz":"Kabel erneuert"},)"
        R"({"id":33,"pruefart":"DGUV V3","geprueft_am":"2024-01-10","ergebnis":"durchgefallen","ergebnis_text":"nicht bestanden","hat_datei":1}],)"
        R"("pruef_stand":{"gesamt":3,"faellig":1,"ueberfaellig":1},)"
        R"("dokumente":[{"id":41,"kind":"datenblatt","kind_label":"Datenblatt","title":"Datenblatt EW-DX","file_name":"ewdx.pdf","file_bytes":1572864,"show_projects":1,"ist_pdf":1},)"
        R"({"id":42,"kind":"intern","kind_label":"Intern","title":"<i>Einkauf</i>","file_name":"einkauf.pdf","file_bytes":2000,"show_projects":1,"ist_pdf":1},)"
        R"({"id":43,"kind":"manual","kind_label":"Manual","title":"Bedienung","file_name":"manual.docx","file_bytes":900}],)"
        R"("technische_daten":[{"id":51,"label":"Frequenzbereich","value":"470 – 526 MHz"},{"id":52,"label":"Reichweite","value":"100 m"}],)"
        R"("set_teile":[{"id":61,"quantity":2,"free_text":"Akkus BA 70"},{"id":62,"quantity":1,"child_item_id":2030,"name":"Antennensplitter","sku":"T-2030"}],)"
        R"("set_auswahl":[{"id":2030,"name":"Antennensplitter","sku":"T-2030"}],)"
        R"("sperrzeiten":[{"id":71,"quantity":2,"start_date":"2026-03-10","end_date":"2026-03-12","reason":"<u>Reparatur</u>"}],)"
        R"("belegt":[{"project_id":5,"number":"P-2026-005","name":"Gala im Kurhaus","status":"bestaetigt","qty":4,"subhire_qty":1,"customer":"Kurhaus AG","from":"2026-03-10","to":"2026-03-12"},)"
        R"({"project_id":6,"number":"P-2026-006","name":"Firmenfeier","status":"option","qty":1,"from":"2026-03-13","to":"2026-03-13"}],)"
        R"("netz":{"id":7,"wirksam":"alle"})");
}

QStringList sichtbareTexte(QWidget *wurzel)
{
    QStringList texte;
    for (QWidget *w : wurzel->findChildren<QWidget *>()) {
        // isVisibleTo asks whether the widget would show if wurzel did, so this also works while
        // the page itself is not on screen.
        if (!w->isVisibleTo(wurzel))
            continue;
        // The first matching type wins, so a widget adds its text once. The project's own types
        // are asked before the general QLabel and QAbstractButton.
        const qsizetype vorher = texte.size();
        if (auto *m = qobject_cast<ArtMarke *>(w))
            texte << m->text();
        else if (auto *wirkung = qobject_cast<material::Wirkung *>(w))
            texte << wirkung->text();
        else if (auto *v = qobject_cast<Verweis *>(w))
            texte << v->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            texte << label->text();
        else if (auto *knopf = qobject_cast<QAbstractButton *>(w))
            texte << knopf->text();
        // Takes an empty text back out, for example from a button that has only an icon. The size
        // check comes first because constLast must not be called on an empty list.
        if (texte.size() > vorher && texte.constLast().isEmpty())
            texte.removeLast();
    }
    return texte;
}


void tippeIn(QWidget *wurzel, const QString &schluessel, const QString &text)
{
    // The key has to name an existing single-line field, since the result is used at once.
    auto *zeile = finde<Feld>(schluessel, wurzel)->einzeilig();
    zeile->setFocus();
    zeile->selectAll();
    // With everything selected, the first typed character replaces the old text. An empty text has
    // no character to type, so Backspace removes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(zeile, Qt::Key_Backspace);
    else
        tippe(zeile, text);
}

QString meldung()
{
    auto *text = finde<QLabel>(QStringLiteral("meldungsleiste-text"));
    return text ? text->text() : QString();
}

ArtikelUmgebung::ArtikelUmgebung()
{
    // The platform gets the addresses of members of this object, so they must be taken back before
    // it goes away.
    plattform::setzeOeffner(&oeffner);
    plattform::setzeDateiWaehler(&waehler);
}

ArtikelUmgebung::~ArtikelUmgebung()
{
    // The window goes first, so its widgets are destroyed while the fakes are still registered and
    // the server still exists. The hooks are cleared next, before the members they point to are
    // destroyed.
    fenster.reset();
    plattform::setzeOeffner(nullptr);
    plattform::setzeDateiWaehler(nullptr);
}

void ArtikelUmgebung::dient(const QByteArray &voll)
{
    server.route("GET", "/api/v1/material/7/voll", FakeServer::Antwort::json(voll));
}

material::ArtikelScreen *ArtikelUmgebung::zeigeArtikel(const QByteArray &voll, QSize groesse)
{
    // The route has to stand before the page is created, so that its first load finds it.
    dient(voll);
    seite = zeige(new material::ArtikelScreen(7, nullptr, container), groesse);
    // A shown error also ends the wait, which lets a test look at a failed load; inhalt() can then
    // be null.
    if (!warteBis([&] { return seite->inhalt() != nullptr || seite->ansicht()->zeigt() == AsyncViewBasis::Zeigt::fehler; }))
        haengt("Artikel");
    ruhe();
    return seite;
}

QWidget *ArtikelUmgebung::waehleReiter(const QString &name)
{
    QWidget *reiter = finde(QStringLiteral("reiter-") + name, seite);
    if (!reiter)
        return nullptr;
    klicke(reiter);
    // Until the page reports the new tab as active, karte() could still return the card of the
    // previous one.
    warteBis([&] { return seite->inhalt()->aktiverReiter() == name; });
    ruhe(20);
    return karte();
}

QWidget *ArtikelUmgebung::karte() const
{
    // Null before a page is shown and while it has no record yet.
    return seite && seite->inhalt() ? seite->inhalt()->karte() : nullptr;
}

void ArtikelUmgebung::beantworte(bool ja)
{
    QDialog *frage = findeDialog(QStringLiteral("frage"));
    // When the dialog is missing, QVERIFY marks the test as failed but leaves only this helper;
    // the calling test function carries on.
    QVERIFY(frage);
    klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), frage));
}

} // namespace quorvel::test
