/*
 * Shows the result of one check, either as an error card or as a preview card with filter chips,
 * hints and a list of rows. The constructor builds the card from its own copy of the result but
 * leaves the list without rows and the chips off; the first setzeFilter call supplies both. A
 * click on a chip does not filter here: it calls the filter action handed in, and the view changes
 * once setzeFilter is called with the new code. Rows are built on request from the stored result,
 * by index.
 */
#include "import_vorschau.h"

#include "core/ui/fehlerkasten.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilenstapel.h"
#include "import_texte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace quorvel {

namespace {

constexpr int vorschauNummerBreite = 44;
constexpr qsizetype kategorienGezeigt = 30;

// Describes one chip. The code is compared with a row's action, except for "alle", which lets
// every row pass; the member pointer lets a single loop read a different count for each chip.
struct Filter
{
    const char *code;
    const char *text;
    qint64 ImportErgebnis::*anzahl;
};

// The chips in their order, each with its text and the count it shows.
constexpr Filter vorschauFilter[] = {
    {"alle", "Alle", &ImportErgebnis::zeilenGesamt},
    {"neu", "neu", &ImportErgebnis::angelegt},
    {"geaendert", "ändern", &ImportErgebnis::geaendert},
    {"gleich", "unverändert", &ImportErgebnis::gleich},
    {"uebersprungen", "übersprungen", &ImportErgebnis::uebersprungen},
    {"fehler", "Fehler", &ImportErgebnis::fehlerGesamt},
};

// One row of the preview: its number, the badge of what happens to it and its title; below
// them its details and its warnings. Closed by a thin rule.
QWidget *vorschauZeile(const ImportZeile &z)
{
    // Created without a parent, so whoever receives the row has to take it over.
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("import-zeile-%1").arg(z.zeile));
    auto *spalte = new QVBoxLayout(zeile);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto *reihe = new QHBoxLayout;
    reihe->setContentsMargins(0, 6, 0, 2);
    reihe->setSpacing(10);
    QLabel *nummer = textLabel(QString::number(z.zeile), Schrift::klein());
    // The fixed width makes the badges of all rows start at the same place, however many digits
    // the number has.
    nummer->setFixedWidth(vorschauNummerBreite);
    nummer->setAlignment(Qt::AlignRight | Qt::AlignTop);
    reihe->addWidget(nummer, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    kopf->addWidget(new ArtMarke(import_inhalt::aktionText(z.aktion), import_inhalt::aktionArt(z.aktion)));
    QLabel *titel = textLabel(z.titel, TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    titel->setWordWrap(true);
    kopf->addWidget(titel, 1);
    text->addLayout(kopf);
    if (!z.details.isEmpty())
        text->addWidget(absatz(z.details.join(QStringLiteral(" · ")), Schrift::klein()));
    // U+FE0E after the warning sign asks for its plain text form instead of the coloured emoji.
    for (const QString &hinweis : z.hinweise)
        text->addWidget(absatz(QStringLiteral("\u26A0\uFE0E ") + hinweis, Schrift::klein()));
    reihe->addLayout(text, 1);
    spalte->addLayout(reihe);
    spalte->addWidget(new Trenner(9));
    return zeile;
}

} // namespace

// The result is copied, but the actions are kept as a reference: the object passed in must outlive
// this widget.
ImportVorschau::ImportVorschau(const ImportErgebnis &ergebnis, const ImportAktionen &aktionen, QWidget *parent)
    : QWidget(parent), m_ergebnis(ergebnis), m_aktionen(aktionen)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // On this path m_zeilen stays null and m_chips empty; setzeFilter and gezeigteZeilen test the
    // pointer for that reason.
    if (!m_ergebnis.ok) {
        auto *karte = new Karte({.titel = QStringLiteral("Vorschau")});
        karte->setObjectName(QStringLiteral("import-vorschau-fehler"));
        auto *kasten = new Fehlerkasten({m_ergebnis.meldung.value_or(QStringLiteral("Die Prüfung ist fehlgeschlagen."))});
        kasten->setObjectName(QStringLiteral("import-vorschau-fehlerkasten"));
        karte->inhalt()->addWidget(kasten);
        spalte->addWidget(karte);
        return;
    }
    auto *karte = new Karte({.titel = QStringLiteral("Vorschau"), .untertitel = QStringLiteral("noch nichts gespeichert")});
    karte->setObjectName(QStringLiteral("import-vorschau"));
    baueVorschau(karte);
    spalte->addWidget(karte);
}

void ImportVorschau::baueVorschau(QWidget *karteWidget)
{
    // The cast is unchecked, so the argument must really be a Karte, as the one the constructor
    // passes is.
    auto *karte = static_cast<Karte *>(karteWidget);
    QVBoxLayout *inhalt = karte->inhalt();
    auto *chips = new QWidget;
    auto *fluss = new FliessLayout(6, 6, chips);
    fluss->setContentsMargins(0, 0, 0, 10);
    // The chips capture the address of the actions, not a copy, so a click runs the filter action
    // set at that moment.
    const ImportAktionen *a = &m_aktionen;
    for (const Filter &f : vorschauFilter) {
        const QString code = QString::fromLatin1(f.code);
        // The count comes from the totals of the result, not from the rows received: with 500 rows
        // in all and 200 listed, the first chip reads "Alle 500" while its filter shows 200. Chips
        // start off because no filter is set yet.
        auto *chip = new SchalterChip(QString::fromUtf8(f.text) + u' ' + QString::number(m_ergebnis.*f.anzahl), false,
                                      [a, code] { a->filter(code); });
        chip->setObjectName(QStringLiteral("import-filter-") + code);
        // setzeFilter reads this property back to find the chip that belongs to a filter.
        chip->setProperty("filter", code);
        m_chips.append(chip);
        fluss->addWidget(chip);
    }
    inhalt->addWidget(chips);

    if (m_ergebnis.fehlerGesamt > 0)
        inhalt->addWidget(new Hinweis(QStringLiteral("Zeilen mit Fehlern werden nicht übernommen – die übrigen schon. "
                                                     "Wer sie mitnehmen will, korrigiert die Datei und lädt sie neu "
                                                     "hoch.")));
    if (!m_ergebnis.kategorienNeu.isEmpty()) {
        QString text = QStringLiteral("Neue Kategorien: ")
            + m_ergebnis.kategorienNeu.mid(0, kategorienGezeigt).join(QStringLiteral(", "));
        // With exactly 30 categories all are named and no ellipsis follows; with 31 the last is
        // left out and " …" stands for it.
        if (m_ergebnis.kategorienNeu.size() > kategorienGezeigt)
            text += QStringLiteral(" …");
        auto *kategorien = new Hinweis(text);
        kategorien->setObjectName(QStringLiteral("import-kategorien"));
        inhalt->addWidget(kategorien);
    }

    m_zeilen = new ZeilenStapel;
    m_zeilen->setObjectName(QStringLiteral("import-zeilen-liste"));
    inhalt->addWidget(m_zeilen);
    const qsizetype erhalten = m_ergebnis.zeilen.size();
    // Compares against all rows received, so the note does not change with the filter.
    if (erhalten < m_ergebnis.zeilenGesamt) {
        QLabel *gezeigt = absatz(QStringLiteral("Gezeigt sind die ersten ") + QString::number(erhalten)
                                     + QStringLiteral(" von ") + QString::number(m_ergebnis.zeilenGesamt)
                                     + QStringLiteral(" Einträgen."),
                                 Schrift::klein(), QStringLiteral("import-gezeigt"));
        gezeigt->setContentsMargins(0, 8, 0, 0);
        inhalt->addWidget(gezeigt);
    }
}

void ImportVorschau::setzeFilter(const QString &filter)
{
    // A failed check has no list to filter. m_filter starts empty, so the first call with a chip's
    // code gets through and fills the list; repeating the current filter does not rebuild it.
    if (!m_zeilen || filter == m_filter)
        return;
    m_filter = filter;
    // Every chip is set, not just the new one, so the previous one goes off. A code without a chip
    // turns all of them off.
    for (SchalterChip *chip : std::as_const(m_chips))
        chip->setzeAn(chip->property("filter").toString() == filter);

    // Indexes into the rows received: a row keeps its key under every filter.
    auto auswahl = std::make_shared<QList<qsizetype>>();
    // For the actions neu, gleich, neu the filter "neu" collects 0 and 2; position 1 of the list
    // then shows row 2 under the key "2". The callbacks below share this selection and keep it
    // alive after the method returns.
    for (qsizetype i = 0; i < m_ergebnis.zeilen.size(); ++i) {
        if (filter == QLatin1String("alle") || m_ergebnis.zeilen.at(i).aktion == filter)
            auswahl->append(i);
    }
    // Points into this widget, so the callbacks may run only while it exists. The result is const,
    // which keeps the collected indexes valid.
    const ImportErgebnis *e = &m_ergebnis;
    ZeilenStapel::Quelle quelle;
    quelle.anzahl = int(auswahl->size());
    quelle.schluessel = [auswahl](int i) { return QString::number(auswahl->at(i)); };
    quelle.baue = [auswahl, e](int i) { return vorschauZeile(e->zeilen.at(auswahl->at(i))); };
    // Gives rows with the same parts the same number: twice the count of warnings, plus 1 if there
    // are details. Two warnings give 4 without details and 5 with them, so the two cases never
    // collide. Wrapped lines are not considered.
    quelle.hoehenKlasse = [auswahl, e](int i) {
        const ImportZeile &z = e->zeilen.at(auswahl->at(i));
        return int(z.hinweise.size()) * 2 + (z.details.isEmpty() ? 0 : 1);
    };
    m_zeilen->setzeQuelle(std::move(quelle));
}

int ImportVorschau::gezeigteZeilen() const
{
    // Without a list, after a failed check, the answer is 0.
    return m_zeilen ? m_zeilen->anzahl() : 0;
}

} // namespace quorvel
