/*
 * Builds the entry view of the import: a card for a file, a card for fetching from Rentman, and
 * the list of past runs. The widgets keep no import state of their own; they report through the
 * callbacks in ImportAktionen, and the page answers by calling zeige() with its new state.
 * beobachte() creates or deletes the view of the runs, which reads the start data and hands it to
 * a LaufListe, which in turn keeps one LaufZeile per run. The same start data supplies the targets
 * of both selection boxes. Whether an import is running is passed down from zeige() to the rows,
 * which drop their button actions meanwhile.
 */
#include "import_einstieg.h"

#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zeilentext.h"
#include "core/format.h"
#include "features/datenimport/presentation/import_providers.h"
#include "import_teile.h"
#include "import_texte.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Each run lays out its own row, so fixed widths are what makes time, target and name line up from
// row to row.
constexpr int laufWannBreite = 120;
constexpr int laufZielBreite = 150;
constexpr int laufNameBreite = 260;

// Keeps the order of the map; the code is the value reported back on a choice, the label is what
// the user reads.
QList<AuswahlOption> alsOptionen(const ImportTextMap &ziele)
{
    QList<AuswahlOption> optionen;
    for (const auto &[code, label] : ziele)
        optionen.append({code, label});
    return optionen;
}

QLabel *laufText(const QString &text)
{
    return textLabel(text, Schrift::klein());
}

} // namespace

namespace import_inhalt {

// One past run: when, what, how much, who; its image and undo buttons while it stands, the
// badge once it was undone. Updated in place when the list is read again.
class LaufZeile final : public QWidget
{
public:
    // Only builds the widgets; texts, visibility and button actions come with zeige(), which must
    // follow. The actions are kept by reference and belong to ImportEinstieg, which therefore has
    // to outlive its rows.
    LaufZeile(const ImportAktionen &aktionen, QWidget *parent = nullptr) : QWidget(parent), m_aktionen(aktionen)
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        auto *zeile = new QWidget;
        m_fluss = new FliessLayout(12, 4, zeile);
        m_fluss->setContentsMargins(0, 6, 0, 6);
        m_wann = laufText(QString());
        m_wann->setFixedWidth(laufWannBreite);
        m_ziel = new ZeilenText(Schrift::text());
        m_ziel->setFixedWidth(laufZielBreite);
        m_name = new ZeilenText(Schrift::klein());
        m_name->setFixedWidth(laufNameBreite);
        // A line of text takes the width its layout gives; in a flowing row it is its own.
        for (ZeilenText *spalte : {m_ziel, m_name})
            spalte->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_zahlen = laufText(QString());
        m_benutzer = laufText(QString());
        // Has no text yet, because the label carries the number of open images and changes with
        // each update.
        m_bilder = new Knopf({.klein = true});
        m_zurueck = new Knopf({.text = QStringLiteral("Rückgängig"), .klein = true});
        for (QWidget *w : {static_cast<QWidget *>(m_wann), static_cast<QWidget *>(m_ziel), static_cast<QWidget *>(m_name),
                           static_cast<QWidget *>(m_zahlen), static_cast<QWidget *>(m_benutzer),
                           static_cast<QWidget *>(m_bilder), static_cast<QWidget *>(m_zurueck)})
            m_fluss->addWidget(w);
        spalte->addWidget(zeile);
        spalte->addWidget(new Trenner(1));
    }

    // Serves a new row and an existing one alike, so it sets or resets everything that depends on
    // the run, including what an earlier state left behind.
    void zeige(const ImportLauf &lauf, bool laeuft)
    {
        // Stored first, because setzeLaeuft() at the end takes the id and the open count from
        // m_lauf.
        m_lauf = lauf;
        setObjectName(QStringLiteral("import-lauf-%1").arg(lauf.id));
        m_wann->setText(wann(lauf.createdAt));
        m_ziel->setText(lauf.zielLabel);
        m_name->setText(lauf.name);
        m_zahlen->setText(QString::number(lauf.angelegt) + QStringLiteral(" neu · ") + QString::number(lauf.geaendert)
                          + QStringLiteral(" geändert"));
        m_benutzer->setText(lauf.benutzer.value_or(QString()));
        // A run without a user hides the label, so that no empty item takes up room in the row.
        m_benutzer->setVisible(lauf.benutzer.has_value());

        // A run stands until it has an undo date. An undone run with 5 open images shows neither
        // button, only the badge.
        const bool steht = !lauf.undoneAt.has_value();
        m_bilder->setObjectName(QStringLiteral("import-bilder-%1").arg(lauf.id));
        m_bilder->setzeText(QStringLiteral("Bilder laden (") + QString::number(lauf.bilderOffen) + u')');
        m_bilder->setVisible(steht && lauf.bilderOffen > 0);
        m_zurueck->setObjectName(QStringLiteral("import-zurueck-%1").arg(lauf.id));
        m_zurueck->setVisible(steht && lauf.zuruecknehmbar);
        // The old badge goes before a new one may be added, or a repeated update would put two in
        // the row. Deleting it also clears the QPointer, so a standing run is left with null.
        delete m_marke;
        if (!steht) {
            m_marke = new ArtMarke(QStringLiteral("zurückgenommen ") + format::datum(lauf.undoneAt));
            m_marke->setObjectName(QStringLiteral("import-zurueckgenommen-%1").arg(lauf.id));
            m_marke->setToolTip(lauf.undoNote.value_or(QString()));
            m_fluss->addWidget(m_marke);
        }
        setzeLaeuft(laeuft);
    }

    // Called by zeige() for new data and by the list when an import starts or ends. The actions
    // copy the id and open count, so they must be set anew whenever m_lauf changes.
    void setzeLaeuft(bool laeuft)
    {
        const qint64 id = m_lauf.id;
        const qint64 offen = m_lauf.bilderOffen;
        const ImportAktionen *a = &m_aktionen;
        // An empty function takes the button's action away while an import is running; afterwards
        // the same call puts it back.
        m_bilder->setzeAktion(laeuft ? std::function<void()>() : [a, id, offen] { a->bilderLaden(id, offen); });
        m_zurueck->setzeAktion(laeuft ? std::function<void()>() : [a, id] { a->zuruecknehmen(id); });
    }

private:
    // Refers to the copy held by ImportEinstieg; the button actions keep a pointer to it.
    const ImportAktionen &m_aktionen;
    // The run last shown, kept so that setzeLaeuft() can rebuild the actions without being given
    // the data again.
    ImportLauf m_lauf;
    FliessLayout *m_fluss;
    QLabel *m_wann;
    ZeilenText *m_ziel;
    ZeilenText *m_name;
    QLabel *m_zahlen;
    QLabel *m_benutzer;
    Knopf *m_bilder;
    Knopf *m_zurueck;
    // Null while the run stands.
    QPointer<QWidget> m_marke;
};

// The runs of the start data, or "Noch keine Importe.".
class LaufListe final : public QWidget
{
public:
    // The notice for an empty list and the stack of rows both exist from the start; zeige() only
    // switches the notice on or off.
    LaufListe(const ImportAktionen &aktionen, QWidget *parent = nullptr) : QWidget(parent), m_aktionen(aktionen)
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_leer = laufText(QStringLiteral("Noch keine Importe."));
        m_leer->setObjectName(QStringLiteral("import-keine-laeufe"));
        spalte->addWidget(m_leer);
        m_stapel = new ZeilenStapel;
        spalte->addWidget(m_stapel);
        // The view around may be higher (its error page is): the lines stay at the top.
        spalte->addStretch(1);
    }

    void zeige(const QList<ImportLauf> &laeufe)
    {
        m_leer->setVisible(laeufe.isEmpty());
        const ImportAktionen &a = m_aktionen;
        LaufListe *liste = this;
        // Rows are matched by run id: one function builds the row for an id, the other refreshes
        // an existing row. Both read m_laeuft through the list when they are called, so a row gets
        // the current state and not the one at the time of this call.
        m_stapel->setzeDaten<ImportLauf>(
            laeufe, [](const ImportLauf &l) { return QString::number(l.id); },
            [&a, liste](const ImportLauf &l) -> QWidget * {
                auto *zeile = new LaufZeile(a);
                zeile->zeige(l, liste->m_laeuft);
                return zeile;
            },
            [liste](QWidget *w, const ImportLauf &l) { static_cast<LaufZeile *>(w)->zeige(l, liste->m_laeuft); });
    }

    // Stores the state for rows built later and passes it to those already there; either half
    // alone would leave some rows with the wrong actions.
    void setzeLaeuft(bool laeuft)
    {
        m_laeuft = laeuft;
        // The cast holds because the builder in zeige() puts nothing but LaufZeile into the stack.
        for (QWidget *w : m_stapel->gebauteZeilen())
            static_cast<LaufZeile *>(w)->setzeLaeuft(laeuft);
    }

private:
    const ImportAktionen &m_aktionen;
    QLabel *m_leer;
    ZeilenStapel *m_stapel;
    bool m_laeuft = false;
};

} // namespace import_inhalt

// The actions are moved into the member before any child is built, since the callbacks and the
// list of runs use that member. The card of runs stays empty until beobachte(true).
ImportEinstieg::ImportEinstieg(ImportAktionen aktionen, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_aktionen(std::move(aktionen)), m_container(container)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(new Hinweis(QStringLiteral(
        "Technik, Kunden und Freelancer aus einem anderen Programm übernehmen – aus einer CSV- oder Excel-Datei "
        "(Rentman, easyjob oder eine eigene Liste) oder direkt aus Rentman. Vor dem Import zeigt Quorvel, was neu "
        "angelegt und was geändert würde. Jeder Import lässt sich danach zurücknehmen, solange die Daten noch nicht "
        "verwendet wurden.")));
    spalte->addWidget(new Reihe({baueDateiKarte(), baueRentmanKarte()}));

    auto *laeufe = new Karte({.titel = QStringLiteral("Letzte Importe")});
    laeufe->setObjectName(QStringLiteral("import-laeufe"));
    m_laeufeKarte = laeufe;
    spalte->addWidget(laeufe);
    // Has to follow the two card builders, which create the boxes it fills. The built-in targets
    // make a choice possible before the server has answered.
    zeigeZiele(import_inhalt::eingebauteZiele());
}

// Builds the file card and stores the box and button that zeige() updates later. The button has no
// action until then.
QWidget *ImportEinstieg::baueDateiKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Aus einer Datei")});
    QVBoxLayout *inhalt = karte->inhalt();
    // A choice goes to the page, which stores it and calls zeige(); that writes the stored value
    // back into the box.
    m_zielDatei = new AuswahlFeld({.label = QStringLiteral("Was soll importiert werden?"),
                                   .onChanged = [this](const QString &ziel) { m_aktionen.zielDatei(ziel); },
                                   .mitAbstand = true});
    m_zielDatei->box()->setObjectName(QStringLiteral("import-ziel-datei"));
    inhalt->addWidget(m_zielDatei);
    m_datei = new Knopf({.text = QStringLiteral("Datei auswählen …"), .symbol = Symbol::hochladen});
    m_datei->setObjectName(QStringLiteral("import-datei"));
    inhalt->addWidget(m_datei, 0, Qt::AlignLeft);
    inhalt->addSpacing(6);
    inhalt->addWidget(new FeldHinweis(QStringLiteral("Excel (.xlsx) oder CSV, höchstens 15 MB.")));
    auto *rentman = new ImportAnleitung(
        QStringLiteral("So kommen die Daten aus Rentman"),
        QStringLiteral("In Rentman die Liste öffnen (Materialien, Kontakte oder Mitarbeiter), oben links alle Zeilen "
                       "anhaken, dann ⋮ → Export. Bei «Welche Spalten» «Füge alle … Spalten hinzu» wählen, als Format "
                       "Excel (.xlsx). Für Technik mit Einzelgeräten zusätzlich «Seriennummern exportieren: Ja, alle "
                       "Seriennummernspalten», für Kunden mit Ansprechpartnern «Kontaktperson(en) exportieren: Ja, "
                       "alle»."));
    rentman->setObjectName(QStringLiteral("import-anleitung-rentman"));
    inhalt->addWidget(rentman);
    auto *easyjob = new ImportAnleitung(
        QStringLiteral("So kommen die Daten aus easyjob"),
        QStringLiteral("In easyjob die Artikel-, Adress- bzw. Personalliste mit den gewünschten Spalten anzeigen und als "
                       "Excel- oder CSV-Datei speichern. Die Spaltennamen sind in easyjob frei wählbar – was Quorvel "
                       "nicht von selbst erkennt, ordnet ihr im nächsten Schritt zu."));
    easyjob->setObjectName(QStringLiteral("import-anleitung-easyjob"));
    inhalt->addWidget(easyjob);
    // Takes up the spare height, so that the contents stay at the top when the neighbouring card
    // is taller.
    inhalt->addStretch(1);
    return karte;
}

// Builds the Rentman card. The target box works as in the file card but reports to its own
// callback, so the two targets are chosen independently.
QWidget *ImportEinstieg::baueRentmanKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Direkt aus Rentman")});
    QVBoxLayout *inhalt = karte->inhalt();
    m_zielRentman = new AuswahlFeld({.label = QStringLiteral("Was soll importiert werden?"),
                                     .onChanged = [this](const QString &ziel) { m_aktionen.zielRentman(ziel); },
                                     .mitAbstand = true});
    m_zielRentman->box()->setObjectName(QStringLiteral("import-ziel-rentman"));
    inhalt->addWidget(m_zielRentman);
    // Enter calls the fetch directly and not through the button, so the button's missing action
    // does not hold it back during an import; the page's mitLauf() turns such a call away.
    m_token = new GeheimFeld(
        {.label = QStringLiteral("Rentman-API-Token"),
         .hinweis = QStringLiteral("In Rentman unter Konfiguration → Integrationen → API → «Token anzeigen». Der Token "
                                   "wird nur für diesen Abruf benutzt und nicht gespeichert."),
         .onSubmitted = [this](const QString &) { m_aktionen.rentmanHolen(); }},
        GeheimAuge{.zeigen = QStringLiteral("Anzeigen"), .verbergen = QStringLiteral("Verbergen"),
                   .solangeVerborgen = Symbol::auge});
    m_token->einzeilig()->setObjectName(QStringLiteral("import-token"));
    m_token->auge()->setObjectName(QStringLiteral("import-token-auge"));
    // The eye changes the field by itself; the page only notes the state, so that the next zeige()
    // does not turn it back.
    connect(m_token, &GeheimFeld::zeigtTextGeaendert, this, [this](bool zeigt) { m_aktionen.tokenZeigen(zeigt); });
    inhalt->addWidget(m_token);
    m_holen = new Knopf({.text = QStringLiteral("Daten holen"), .art = KnopfArt::primaer});
    m_holen->setObjectName(QStringLiteral("import-rentman-holen"));
    inhalt->addWidget(m_holen, 0, Qt::AlignLeft);
    inhalt->addSpacing(6);
    inhalt->addWidget(new FeldHinweis(QStringLiteral("Rentman erlaubt nur eine begrenzte Zahl von Abfragen pro Sekunde. "
                                                     "Bei grossen Beständen dauert das Holen deshalb bis zu einigen "
                                                     "Minuten.")));
    inhalt->addStretch(1);
    return karte;
}

// Brings the view into line with the page's state. It may be called at any time after
// construction, whether or not the runs are being watched.
void ImportEinstieg::zeige(const ImportInhaltZustand &z)
{
    // Kept for a list that is built later, when the start data arrives during an import.
    m_laeuft = z.laeuft;
    m_zielDatei->setzeWert(z.zielDatei);
    m_zielRentman->setzeWert(z.zielRentman);
    // Applied only on a difference; after a press on the eye both sides already agree.
    if (m_token->zeigtText() != z.tokenZeigen)
        m_token->zeigeText(z.tokenZeigen);
    const ImportAktionen &a = m_aktionen;
    m_datei->setzeAktion(z.laeuft ? std::function<void()>() : a.dateiWaehlen);
    m_holen->setzeAktion(z.laeuft ? std::function<void()>() : a.rentmanHolen);
    // m_laeufe is set in beobachte() alone and always to this type, so the cast holds. It is null
    // while not watching, and the view may have no list yet, hence both checks.
    if (auto *ansicht = static_cast<AsyncView<ImportStart> *>(m_laeufe.data())) {
        if (auto *liste = static_cast<import_inhalt::LaufListe *>(ansicht->inhalt()))
            liste->setzeLaeuft(z.laeuft);
    }
}

// The page calls this with every zeige(), so repeating the same value must do no harm: a second
// true leaves the existing view and its rows alone, a second false deletes a null pointer.
void ImportEinstieg::beobachte(bool an)
{
    if (!an) {
        // Clears the QPointer as well, which is how the next beobachte(true) knows that it has to
        // build a new view.
        delete m_laeufe;
        zeigeZiele(import_inhalt::eingebauteZiele());
        return;
    }
    if (m_laeufe)
        return;
    auto *ansicht = new AsyncView<ImportStart>(
        [this](const ImportStart &start, QWidget *bisher) -> QWidget * {
            // On new data the previous list comes back and is reused, so its rows can be updated
            // in place instead of being rebuilt.
            auto *liste = bisher ? static_cast<import_inhalt::LaufListe *>(bisher) : new import_inhalt::LaufListe(m_aktionen);
            // Before zeige(), so that rows built there start with the right state.
            liste->setzeLaeuft(m_laeuft);
            liste->zeige(start.laeufe);
            return liste;
        },
        QStringLiteral("Die Importe konnten nicht geladen werden."), [this] { m_aktionen.laeufeNochmal(); });
    // The targets follow the same start data, for as long as the view of the runs watches it;
    // until the server offers its own, the built-in ones.
    quorvel::beobachte(
        ansicht, importStartProvider,
        [this](const AsyncValue<ImportStart> &start) {
            const ImportStart *daten = start.valueOrNull();
            // No data yet, a failed load and an empty list of targets all lead to the built-in
            // ones, so the boxes are not left without a choice.
            zeigeZiele(daten && !daten->ziele.isEmpty() ? daten->ziele : import_inhalt::eingebauteZiele());
        },
        m_container);
    ansicht->beobachte(importStartProvider, m_container);
    m_laeufeKarte->inhalt()->addWidget(ansicht);
    m_laeufe = ansicht;
}

// Both boxes offer the same targets, though each keeps its own selection.
void ImportEinstieg::zeigeZiele(const ImportTextMap &ziele)
{
    const QList<AuswahlOption> optionen = alsOptionen(ziele);
    m_zielDatei->setzeOptionen(optionen);
    m_zielRentman->setzeOptionen(optionen);
}

// Returns the text as typed; the page trims it before use.
QString ImportEinstieg::token() const
{
    return m_token->text();
}

// Called by the page once a fetch has succeeded and it has kept the token itself; after a failure
// the text stays for another try.
void ImportEinstieg::leereToken()
{
    m_token->setzeText(QString());
}

} // namespace quorvel
