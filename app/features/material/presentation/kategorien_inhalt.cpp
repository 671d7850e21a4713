/*
 * Builds the category page: the tree of categories with an edit panel per row, and beside it the
 * form for a new one. `KategorienInhalt` watches two sources and hands the tree to
 * `KategorienKoerper::zeige` and the edit right to `zeigeRecht`. Both store what they got and then
 * call `m_zeilen->setze`, whose callbacks make or update a `BaumZeile` per category id. A row
 * opens its `KategorieFormular` on demand; saving and deleting both end in `kategorieGeschrieben`,
 * which asks for a fresh read, so rows do not change the tree themselves.
 */
#include "kategorien_inhalt.h"

#include "katalog_seite.h"
#include "kategorie_formular.h"
#include "material_providers.h"
#include "technik_bausteine.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zweispalten.h"
#include "navigation/navigationcontroller.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

constexpr int baumAnzahlBreite = 64;
constexpr int baumSortierungBreite = 80;
// Header and rows both reserve gap plus button, 8 + 72 = 80 pixels, on the right. Changing it in
// one place only would shift the number columns against their headings.
constexpr int baumKnopfLuecke = 8;
constexpr int baumKnopfBreite = 72;
constexpr int baumZeileInnen = 6; // above and below a row

// A fixed-width column of a tree line, right-aligned.
QLabel *baumSpalte(const QString &text, int breite, const TextStil &stil)
{
    auto *label = textLabel(text, stil);
    label->setFixedWidth(breite);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

TextStil baumKopfStil()
{
    QFont f = thema::schrift(10.5, 600);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return {f, farbe::c(farbe::textSekundaer)};
}

// A number column is as wide as given, or as its capital header needs in the font at hand, so
// that "ARTIKEL" and "SORTIERUNG" never run into each other.
int baumZahlBreite(int breite, const QString &kopf)
{
    // With a given width of 64, a heading measured at 70 makes the column 72 wide, while one
    // measured at 50 leaves it at 64.
    return std::max(breite, QFontMetrics(baumKopfStil().schrift).horizontalAdvance(kopf) + 2);
}

int baumAnzahlSpalte()
{
    // Measured at the first call, when the application and its fonts exist, and then kept. Header
    // and rows thus get the same width, but a later change of font is not followed.
    static const int breite = baumZahlBreite(baumAnzahlBreite, QStringLiteral("ARTIKEL"));
    return breite;
}

int baumSortierungSpalte()
{
    static const int breite = baumZahlBreite(baumSortierungBreite, QStringLiteral("SORTIERUNG"));
    return breite;
}

// "NAME", "ARTIKEL", "SORTIERUNG" over the tree's columns, with room for the buttons.
QWidget *baumKopfzeile()
{
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("kategorien-kopfzeile"));
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, baumZeileInnen);
    layout->setSpacing(0);
    // The name takes all the width left over, as the name column of a row does, which keeps the
    // fixed columns aligned.
    layout->addWidget(textLabel(QStringLiteral("NAME"), baumKopfStil()), 1);
    layout->addWidget(baumSpalte(QStringLiteral("ARTIKEL"), baumAnzahlSpalte(), baumKopfStil()));
    layout->addWidget(baumSpalte(QStringLiteral("SORTIERUNG"), baumSortierungSpalte(), baumKopfStil()));
    layout->addSpacing(baumKnopfLuecke + baumKnopfBreite);
    return zeile;
}

// A thin rule under a line of the tree.
class BaumRegel final : public QWidget
{
public:
    BaumRegel()
    {
        setFixedHeight(1);
        // A plain widget paints the palette's Window colour only with this switched on; without it
        // the rule would not show.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, farbe::c(farbe::trennlinie));
        setPalette(p);
    }
};

} // namespace

// None means that the row gets no mark: no choices on offer, no release set, or "aus". Otherwise
// the offered text for the code wins, and the fixed texts step in for "partner" and "alle" when
// they are not among the choices. Another code gives an empty string, which is not none, so
// `zeige` still adds a mark.
std::optional<QString> netzMarkeText(const KategorieZeile &eintrag, const Beschriftungen &netzWahlen)
{
    if (netzWahlen.isEmpty() || !eintrag.netzFreigabe || *eintrag.netzFreigabe == u"aus")
        return std::nullopt;
    const QString &wert = *eintrag.netzFreigabe;
    for (const auto &[code, text] : netzWahlen) {
        if (code == wert)
            return text;
    }
    if (wert == u"partner")
        return QStringLiteral("Nur für Partner");
    if (wert == u"alle")
        return QStringLiteral("Für alle im Netz");
    return QString();
}

// ---------------------------------------------------------------- row

BaumZeile::BaumZeile(const KategorieZeile &eintrag, const KategorienVerwaltung &verwaltung, bool bearbeiten,
                     ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_eintrag(eintrag), m_verwaltung(verwaltung), m_bearbeiten(bearbeiten)
{
    // Makes the row findable by its category: id 7 gives "kategorie-7".
    const qint64 id = eintrag.kategorie.id;
    setObjectName(QStringLiteral("kategorie-") + QString::number(id));
    // An empty spacer; `zeige` sets its width from the depth.
    m_einzug = new QWidget;
    m_haken = textLabel(QStringLiteral("└ "), Schrift::klein());
    m_name = new Verweis(eintrag.kategorie.name, [this] { zeigeTechnik(); }, KnopfEnde::ohne, 13);
    m_name->setObjectName(QStringLiteral("kategorie-link"));
    auto *nameSpalte = new QWidget;
    m_nameSpalte = new QVBoxLayout(nameSpalte);
    m_nameSpalte->setContentsMargins(0, 0, 0, 0);
    m_nameSpalte->setSpacing(3);
    m_nameSpalte->addWidget(m_name, 0, Qt::AlignLeft);
    m_anzahl = baumSpalte(QString(), baumAnzahlSpalte(), {thema::schrift(13), farbe::c(farbe::text)});
    m_anzahl->setObjectName(QStringLiteral("kategorie-anzahl"));
    m_sortierung = baumSpalte(QString(), baumSortierungSpalte(), Schrift::klein());
    m_sortierung->setObjectName(QStringLiteral("kategorie-sortierung-wert"));
    m_aendern = new Knopf({.text = QStringLiteral("Ändern"), .onPressed = [this] { schalteOffen(); }, .klein = true});
    m_aendern->setObjectName(QStringLiteral("kategorie-aendern"));
    // The button sits in a holder of fixed width, so the number columns stay in place when `zeige`
    // hides it.
    auto *knopfPlatz = new QWidget;
    knopfPlatz->setFixedWidth(baumKnopfBreite);
    auto *knopfLayout = new QHBoxLayout(knopfPlatz);
    knopfLayout->setContentsMargins(0, 0, 0, 0);
    knopfLayout->addWidget(m_aendern, 0, Qt::AlignRight);

    auto *linie = new QWidget;
    auto *zeile = new QHBoxLayout(linie);
    zeile->setContentsMargins(0, baumZeileInnen, 0, baumZeileInnen);
    zeile->setSpacing(0);
    zeile->addWidget(m_einzug);
    zeile->addWidget(m_haken, 0, Qt::AlignTop);
    zeile->addWidget(nameSpalte, 1);
    zeile->addWidget(m_anzahl);
    zeile->addWidget(m_sortierung);
    zeile->addSpacing(baumKnopfLuecke);
    zeile->addWidget(knopfPlatz);

    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(0);
    // The line is item 0 and the rule item 1; `schalteOffen` counts on this when it inserts the
    // panel at 1.
    m_spalte->addWidget(linie);
    m_spalte->addWidget(new BaumRegel);
    // Comes last, since `zeige` touches the widgets made above. First filling and later updates
    // share this one path.
    zeige(eintrag, verwaltung, bearbeiten);
}

void BaumZeile::zeige(const KategorieZeile &eintrag, const KategorienVerwaltung &verwaltung, bool bearbeiten)
{
    m_eintrag = eintrag;
    m_verwaltung = verwaltung;
    m_bearbeiten = bearbeiten;
    // A negative depth counts as 0, the top level, which has neither indent nor hook. Depth 3 is
    // indented by three times `einzugJeEbene`.
    const qint64 tiefe = std::max<qint64>(0, eintrag.kategorie.depth);
    m_einzug->setFixedWidth(int(tiefe) * einzugJeEbene);
    m_haken->setVisible(tiefe > 0);
    m_name->setzeText(eintrag.kategorie.name);
    const std::optional<QString> marke = netzMarkeText(eintrag, verwaltung.netzWahlen);
    // The mark is replaced only when its text changes or it is no longer wanted. Clearing the
    // pointer at once lets the next block make the new one in the same pass.
    if (m_marke && (!marke || m_marke->text() != *marke)) {
        m_marke->deleteLater();
        m_marke = nullptr;
    }
    if (marke && !m_marke) {
        m_marke = new ArtMarke(*marke, QStringLiteral("info"));
        m_marke->setObjectName(QStringLiteral("kategorie-marke"));
        m_nameSpalte->addWidget(m_marke, 0, Qt::AlignLeft);
    }
    m_anzahl->setText(QString::number(eintrag.itemCount));
    m_sortierung->setText(QString::number(eintrag.sortOrder));
    m_aendern->setVisible(bearbeiten);
    // Losing the right closes an open panel together with its unsaved input. With the right kept,
    // an open form gets the new choices only and its fields stay as typed.
    if (!bearbeiten)
        schliesse();
    else if (m_formular)
        m_formular->zeigeVerwaltung(verwaltung);
}

void BaumZeile::zeigeTechnik()
{
    // The equipment list of this category, the rest of its filter kept; no leave question.
    const MaterialFilter neu = m_container.read(materialFilterProvider).mit({.kategorie = m_eintrag.kategorie.id});
    // The filter is set before the change of area, so the equipment list opens with this category
    // already chosen.
    m_container.read(materialFilterProvider.notifier()).setze(neu);
    m_container.read(navigationProvider.notifier()).geheZu(Bereich::material);
}

int BaumZeile::einzug() const
{
    return m_einzug->width();
}

void BaumZeile::schalteOffen()
{
    // The same button opens and closes the panel.
    if (m_panel) {
        schliesse();
        return;
    }
    // Hiding the button does not stop a direct call, so the right is checked here as well.
    if (!m_bearbeiten)
        return;
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    // The form takes the entry as it stands now; opening the panel again starts from the latest
    // one. After a successful save it closes the panel through the callback.
    m_formular = new KategorieFormular(m_eintrag, m_verwaltung, [this] { schliesse(); }, nullptr, m_container);
    spalte->addWidget(m_formular);
    m_loeschen = new Knopf({.text = QStringLiteral("Löschen"), .onPressed = [this] { loeschen(); }, .art = KnopfArt::gefahr});
    m_loeschen->setObjectName(QStringLiteral("kategorie-loeschen"));
    spalte->addWidget(m_loeschen, 0, Qt::AlignLeft);
    // A deletion started from an earlier panel may still be running. The new button then takes
    // over that state and starts without an action.
    setzeLoeschtGerade(m_loeschtGerade);
    m_panel = new Kasten({.kind = inhalt, .grund = farbe::flaecheNiedrig, .innen = {12, 12, 12, 12}});
    m_panel->setObjectName(QStringLiteral("kategorie-panel"));
    // Under the row, above its rule.
    m_spalte->insertWidget(1, m_panel);
}

void BaumZeile::schliesse()
{
    if (!m_panel)
        return;
    // Later: the form may be the one whose save ends here.
    m_panel->hide();
    m_panel->deleteLater();
    // The widgets live on until the event loop deletes them, but other methods test these
    // pointers. They are cleared at once so that `zeige`, `schalteOffen` and `setzeLoeschtGerade`
    // do not reach into a closed panel.
    m_panel = nullptr;
    m_formular = nullptr;
    m_loeschen = nullptr;
}

void BaumZeile::loeschen()
{
    m_scope.starte([this] { return loesche(); });
}

QCoro::Task<> BaumZeile::loesche()
{
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Löschen"), QStringLiteral("Kategorie wirklich löschen?"),
                                               QStringLiteral("Kategorie löschen"), true);
    // Checked after the wait, not before: the button keeps its action while the question is open,
    // so another deletion may have begun in the meantime.
    if (!ja || m_loeschtGerade)
        co_return;
    setzeLoeschtGerade(true);
    const auto repository = m_container.read(technikRepositoryProvider);
    QCoro::Task<QString> aufgabe = repository->kategorieLoeschen(m_eintrag.kategorie.id);
    ProviderContainer &container = m_container;
    const std::optional<QString> meldung =
        co_await aktion::mitFehleranzeige(this, std::move(aufgabe), [&container] { technikNeuLaden(container); });
    // Given back after success and failure alike, so that a failed deletion can be tried again.
    setzeLoeschtGerade(false);
    // The row does not remove itself; that is left to the tree read anew. The result is not
    // needed, as no step depends on it.
    kategorieGeschrieben(this, m_container, meldung);
}

void BaumZeile::setzeLoeschtGerade(bool loescht)
{
    m_loeschtGerade = loescht;
    // The panel may have been closed while the deletion ran. The flag is kept in the row either
    // way, for the next panel.
    if (m_loeschen)
        m_loeschen->setzeAktion(loescht ? std::function<void()>() : [this] { loeschen(); });
}

// ---------------------------------------------------------------- body

KategorienKoerper::KategorienKoerper(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("kategorien-koerper"));
    auto *baum = new QWidget;
    // Within this constructor the name hides the function `baumSpalte` that makes the number
    // columns.
    auto *baumSpalte = new QVBoxLayout(baum);
    baumSpalte->setContentsMargins(0, 0, 0, 0);
    baumSpalte->setSpacing(0);
    m_leer = textLabel(QStringLiteral("Noch keine Kategorien angelegt."), Schrift::klein());
    m_leer->setObjectName(QStringLiteral("kategorien-leer"));
    baumSpalte->addWidget(m_leer);
    m_kopfzeile = baumKopfzeile();
    baumSpalte->addWidget(m_kopfzeile);
    auto *zeilen = new QWidget;
    m_zeilenLayout = new QVBoxLayout(zeilen);
    m_zeilenLayout->setContentsMargins(0, 0, 0, 0);
    m_zeilenLayout->setSpacing(0);
    baumSpalte->addWidget(zeilen);
    // The callbacks give the key, make a row and update one. The last two read `m_verwaltung` and
    // `m_bearbeiten` at the time of the call, so both members have to be up to date before
    // `setze`.
    m_zeilen = std::make_unique<GeschluesselteKinder<KategorieZeile, BaumZeile, qint64>>(
        m_zeilenLayout, [](const KategorieZeile &e) { return e.kategorie.id; },
        [this](const KategorieZeile &e) { return new BaumZeile(e, m_verwaltung, m_bearbeiten, m_container); },
        [this](BaumZeile *zeile, const KategorieZeile &e) { zeile->zeige(e, m_verwaltung, m_bearbeiten); });

    m_baumKarte = new Karte({.titel = QStringLiteral("Kategoriebaum"), .kind = baum});
    m_baumKarte->setObjectName(QStringLiteral("kategorien-baum"));
    // Empty and hidden until the edit right arrives and `baueNeuFormular` fills it.
    m_neuKarte = new Karte({.titel = QStringLiteral("Neue Kategorie")});
    m_neuKarte->setObjectName(QStringLiteral("kategorien-neu"));
    m_neuKarte->hide();
    m_spalten = new ZweiSpalten(m_baumKarte, m_neuKarte, nebeneinanderAb, formularBreite);

    auto *seite = new QWidget;
    auto *spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(20, 16, 20, 28);
    spalte->setSpacing(14);
    spalte->addWidget(new TechnikKrumen(QStringLiteral("Kategorien"), false, false, nullptr, container));
    spalte->addWidget(m_spalten);
    spalte->addStretch(1);
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new RollSeite(seite));
}

void KategorienKoerper::zeige(const KategorienVerwaltung &verwaltung)
{
    // Stored before `setze`, because the row callbacks read it from here and not from the
    // argument.
    m_verwaltung = verwaltung;
    const bool leer = verwaltung.kategorien.isEmpty();
    m_leer->setVisible(leer);
    m_kopfzeile->setVisible(!leer);
    m_zeilen->setze(verwaltung.kategorien);
    // Null as long as the edit right has not been given.
    if (m_neu)
        m_neu->zeigeVerwaltung(verwaltung);
}

void KategorienKoerper::zeigeRecht(bool bearbeiten)
{
    // An unchanged right needs no work, except when it is given and the form is still missing.
    if (bearbeiten == m_bearbeiten && (m_neu || !bearbeiten))
        return;
    m_bearbeiten = bearbeiten;
    // Made once and kept. When the right goes, the card is only hidden, so input typed there is
    // still present if the right returns.
    if (bearbeiten && !m_neu)
        baueNeuFormular();
    m_neuKarte->setVisible(bearbeiten);
    // The categories are the same; they are handed over again so that the rows learn the new
    // right.
    m_zeilen->setze(m_verwaltung.kategorien);
}

void KategorienKoerper::baueNeuFormular()
{
    // No callback is needed, since the form empties itself after a save. Made before the first
    // tree, it offers only the top level until `zeige` passes the categories on.
    m_neu = new KategorieFormular(std::nullopt, m_verwaltung, {}, nullptr, m_container);
    m_neuKarte->inhalt()->addWidget(m_neu);
}

BaumZeile *KategorienKoerper::zeile(qint64 id) const
{
    return m_zeilen->kind(id);
}

// ---------------------------------------------------------------- page

KategorienInhalt::KategorienInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("kategorien-inhalt"));
    // The page's own until the first tree puts it into the view.
    m_koerper = new KategorienKoerper(container, this);
    // Made ahead of the tree because the edit right may arrive first, and its callback below uses
    // `m_koerper` without a check.
    m_koerper->hide();
    auto *ansicht = new AsyncView<KategorienVerwaltung>(
        [this](const KategorienVerwaltung &verwaltung, QWidget *) {
            // The same body is filled and returned for each tree, not built anew, so the form for
            // a new category and its input outlast a reload.
            m_koerper->zeige(verwaltung);
            m_koerper->show();
            return m_koerper;
        },
        QStringLiteral("Die Kategorien konnten nicht geladen werden."),
        [this] { m_container.invalidate(kategorienVerwaltungProvider); });
    ansicht->setObjectName(QStringLiteral("kategorien-ansicht"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ansicht);
    // While the rights load or after they failed, the page is read-only.
    beobachte(
        this, technikStandProvider,
        [this](const AsyncValue<TechnikStand> &stand) { m_koerper->zeigeRecht(katalog::darfBearbeiten(stand)); }, container);
    // Tree and right may arrive in either order: `zeige` and `zeigeRecht` each pass the rows both
    // values as they stand at that moment.
    ansicht->beobachte(kategorienVerwaltungProvider, container);
}

} // namespace quorvel::material
