// What the quick entry searches and shows.
#include "schnelleingabe_suche.h"

#include "positionen_liste_state.h"

namespace quorvel::positionen_inhalt {

using material::Artikel;
using material::ArtikelSeite;
using material::ArtikelSuche;
using material::ArtikelSucheImZeitraum;
using material::VerkaufswareListe;
using material::VerkaufswareSuche;
using schnell::HinzuArt;

// Decides whether the state calls for a search at all. With m_oben unset the trimmed text alone
// decides: " ab " counts two characters and is too short. With it set, `technik` also searches on
// a chosen category without text, while `dienst` and `verkauf` list something as soon as the entry
// is open.
bool Schnelleingabe::sucheAktiv() const
{
    if (!m_oben)
        return m_text.trimmed().size() >= schnell::mindestLaenge;
    if (m_art == HinzuArt::neu)
        return false;
    if (m_text.trimmed().size() >= schnell::mindestLaenge)
        return true;
    if (m_art == HinzuArt::technik)
        return m_kategorie.has_value();
    return m_offen;
}

// Works on m_treffer as nimmTreffer() last left it, so one service among those hits is enough to
// drop the extra row.
bool Schnelleingabe::zeigeDienstAnlegen() const
{
    if (m_oben || m_text.trimmed().size() < schnell::mindestLaenge)
        return false;
    return std::none_of(m_treffer.cbegin(), m_treffer.cend(), [](const Artikel &a) { return a.istDienstleistung(); });
}

// Rows the list has for the current state: the hits, one further row that is there even with no
// hit, and the row for creating a service. Three hits without a service among them give 3 + 1 + 1
// = 5 when m_oben is unset, and 4 when it is set.
int Schnelleingabe::zeilen() const
{
    if (!m_offen || (m_oben && !sucheAktiv()))
        return 0;
    return int(m_treffer.size()) + 1 + (zeigeDienstAnlegen() ? 1 : 0);
}

QString Schnelleingabe::leerHinweis() const
{
    if (!m_oben)
        return {};
    if (!sucheAktiv() && m_art == HinzuArt::technik)
        return QStringLiteral("Mindestens drei Buchstaben tippen oder oben eine Kategorie wählen.");
    // daten() is null while the search loads or has failed, so the hint below waits for an answer
    // that really came back empty.
    const VerkaufswareListe *verkauf = m_suchen->verkauf.daten();
    if (m_art == HinzuArt::verkauf && verkauf && verkauf->artikel.isEmpty() && !verkauf->preisartBekannt)
        return QStringLiteral("Dieses Portal kennt die Preisart «Verkauf» noch nicht.");
    return {};
}



// Turns the current input into the parameters of the four searches. A search left at nullopt is
// dropped together with its old answer, and one whose parameters stay equal is not started again,
// so this can be called after any change of the input.
void Schnelleingabe::aktualisiere()
{
    const QString text = m_text.trimmed();
    // Text that is too short is searched as empty: "ab" with a category chosen lists the whole
    // category instead of filtering it by two letters.
    const QString wirksam = text.size() >= schnell::mindestLaenge ? text : QString();
    const auto geaendert = [this] { nimmTreffer(); };
    std::optional<ArtikelSucheImZeitraum> imZeitraum;
    std::optional<ArtikelSuche> artikel;
    std::optional<ArtikelSuche> dienste;
    std::optional<VerkaufswareSuche> verkauf;
    if (m_oben && sucheAktiv()) {
        if (m_art == HinzuArt::technik) {
            const schnell::Zeitraum z = schnell::zeitraumFuerBestand(m_phaseId, m_phasen, m_reserveStart, m_reserveEnd);
            imZeitraum = ArtikelSucheImZeitraum{.bis = z.bis, .kategorie = m_kategorie, .ohneTeile = !wirksam.isEmpty(),
                                                .suche = wirksam, .von = z.von};
        } else if (m_art == HinzuArt::dienst) {
            imZeitraum = ArtikelSucheImZeitraum{.art = QStringLiteral("dienst"), .suche = wirksam};
        } else if (m_art == HinzuArt::verkauf) {
            // The category is not among these parameters; nimmTreffer() applies it to the answer.
            // Choosing another category therefore keeps the running search.
            verkauf = VerkaufswareSuche{.suche = wirksam};
        }
    } else if (!m_oben && !wirksam.isEmpty()) {
        artikel = ArtikelSuche{.ohneTeile = true, .suche = wirksam};
        dienste = ArtikelSuche{.art = QStringLiteral("dienst"), .suche = wirksam};
        verkauf = VerkaufswareSuche{.suche = wirksam};
    }
    // All four are set on every pass. Skipping the unused ones would leave their subscriptions and
    // answers from the previous kind in place.
    m_suchen->imZeitraum.setze(m_container, material::artikelSucheImZeitraumProvider, imZeitraum, geaendert);
    m_suchen->artikel.setze(m_container, material::artikelSucheProvider, artikel, geaendert);
    m_suchen->dienste.setze(m_container, material::artikelSucheProvider, dienste, geaendert);
    m_suchen->verkauf.setze(m_container, material::verkaufswareSucheProvider, verkauf, geaendert);
    // setze() stores the value it reads without calling `geaendert`, and an unchanged or dropped
    // search reports nothing either, so the hits are taken over here once more.
    nimmTreffer();
}

// Merges whatever answers are there into the shown hits, the total and the offered categories. It
// runs after every change of the input and whenever a search reports, so it starts from empty each
// time and treats a missing answer as no hits.
void Schnelleingabe::nimmTreffer()
{
    QList<Artikel> alle;
    qint64 gesamt = 0;
    const VerkaufswareListe *verkauf = m_suchen->verkauf.daten();
    if (m_oben) {
        if (const ArtikelSeite *seite = m_suchen->imZeitraum.daten(); seite && m_art != HinzuArt::verkauf) {
            alle = seite->items;
            // The total comes from the page itself, not from the number of its items; the other
            // branches count what they collected.
            gesamt = seite->gesamt;
        } else if (verkauf && m_art == HinzuArt::verkauf) {
            for (const Artikel &a : verkauf->artikel) {
                if (!m_kategorie || schnell::liegtUnter(a.categoryId, *m_kategorie, m_kategorien))
                    alle.append(a);
            }
            gesamt = alle.size();
        }
        // The chips: every category for equipment, those of the goods found for sale.
        if (m_art == HinzuArt::technik)
            m_angeboten = m_kategorien;
        else if (m_art == HinzuArt::verkauf)
            m_angeboten = schnell::kategorienMit(verkauf ? verkauf->artikel : QList<Artikel>(), m_kategorien);
        else
            m_angeboten.clear();
    } else {
        // Sale articles are skipped here because the search for them adds its own below; otherwise
        // one could appear twice. The order is equipment, services, goods for sale.
        if (const ArtikelSeite *seite = m_suchen->artikel.daten()) {
            for (const Artikel &a : seite->items) {
                if (!a.istVerkauf())
                    alle.append(a);
            }
        }
        if (const ArtikelSeite *seite = m_suchen->dienste.daten())
            alle += seite->items;
        if (verkauf)
            alle += verkauf->artikel;
        gesamt = alle.size();
    }
    const qsizetype grenze = m_oben && m_alleZeigen ? schnell::trefferLang : schnell::trefferKurz;
    m_treffer = alle.mid(0, grenze);
    m_gesamt = gesamt;
    // The index may equal the number of hits, which is the first row after them: with index 6 and
    // three hits left it becomes 3.
    m_index = std::min(m_index, int(m_treffer.size()));
    zeigeListe();
}

} // namespace quorvel::positionen_inhalt
