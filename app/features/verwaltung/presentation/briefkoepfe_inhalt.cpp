/*
 * Builds the page that lists the letterheads, behind a check for the right settings.manage. An
 * AsyncView watches briefkoepfeProvider and hands a loaded list to zeige, which keeps one table
 * and passes the list to the row stack. That stack gets a key function, baueZeile for building a
 * row and zellen for refreshing one. The number and order of the cells have to agree with
 * briefkopfSpalten, and m_mitBogen steers both. Opening a row, editing and creating all go through
 * oeffne, which leaves the rest to the navigation.
 */
#include "briefkoepfe_inhalt.h"

#include "briefkopf_bilder.h"
#include "briefkopf_providers.h"
#include "briefkopf_teile.h"
#include "mitrecht.h"
#include "verwaltung_teile.h"

#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// The logo box has to fit the first column, which is 76 wide: a box of 60 leaves 16 over.
constexpr int logoBreite = 60;
constexpr int logoHoehe = 32;

// Gives six columns, or seven with letter paper, in the order in which zellen builds its widgets.
// A column added here needs its cell at the same place there.
QList<Spalte> briefkopfSpalten(bool mitBogen)
{
    QList<Spalte> spalten{{.breite = 76}, {.titel = QStringLiteral("Bezeichnung"), .flex = 3}};
    if (mitBogen)
        spalten.append({.titel = QStringLiteral("Briefpapier"), .breite = 112});
    // In a narrower window tax numbers and bank stand under the sender.
    spalten.append({.titel = QStringLiteral("Absender"), .flex = 3});
    spalten.append({.titel = QStringLiteral("Steuer"), .flex = 2, .darunter = true});
    spalten.append({.titel = QStringLiteral("Bank"), .flex = 2, .darunter = true});
    spalten.append({.breite = 190, .rechts = true});
    return spalten;
}

// The key by which the row stack tells rows apart: id 12 gives "12", a letterhead without an id
// gives "ohne-" and its name. The prefix keeps one that is named "12" apart from the one with that
// id.
QString zeilenSchluessel(const Briefkopf &b)
{
    return b.id ? QString::number(*b.id) : QStringLiteral("ohne-") + b.name();
}

Zelle *kleineZeile(const QString &text)
{
    return new Zelle({.text = text, .klein = true});
}

} // namespace

BriefkoepfeInhalt::BriefkoepfeInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("bereich-briefkoepfe"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder lambda keeps the container's address, so the container has to outlive this
    // widget.
    ProviderContainer *c = &container;
    layout->addWidget(new MitRecht(
        QStringLiteral("settings.manage"), [c]() -> QWidget * { return new BriefkopfListe(*c); }, nullptr, container));
}

// An empty list gives false, so the table then has no letter-paper column.
bool BriefkopfListe::_mitBogen(const QList<Briefkopf> &liste)
{
    return std::any_of(liste.begin(), liste.end(), [](const Briefkopf &b) { return b.kenntBoegen(); });
}

BriefkopfListe::BriefkopfListe(ProviderContainer &container) : m_container(container)
{
    setObjectName(QStringLiteral("briefkopf-liste"));
    auto *neu = new Knopf(
        {.text = QStringLiteral("Neuer Briefkopf"), .onPressed = [this] { oeffne(std::nullopt); }, .art = KnopfArt::primaer});
    neu->setObjectName(QStringLiteral("briefkopf-anlegen"));
    auto *erklaerung = absatz(
        QStringLiteral("Ein Briefkopf bestimmt Logo, Absender, Steuernummern und Bankverbindung auf Angebot, Lieferschein und "
                       "Rechnung. Kunden und Projekte können einen davon fest zugeordnet bekommen."),
        Schrift::klein(), QStringLiteral("briefkoepfe-erklaerung"));
    erklaerung->setContentsMargins(20, 10, 20, 12);

    // The last callback invalidates the very provider that the view watches, so a failed load can
    // be started again.
    auto *ansicht = new AsyncView<QList<Briefkopf>>(
        [this](const QList<Briefkopf> &liste, QWidget *bisher) { return zeige(liste, bisher); },
        QStringLiteral("Die Briefköpfe konnten nicht geladen werden."),
        [this] { m_container.invalidate(briefkoepfeProvider); });
    ansicht->setObjectName(QStringLiteral("briefkoepfe-ansicht"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(seitenkopfMitRand(QStringLiteral("Briefköpfe"), neu));
    layout->addWidget(erklaerung);
    layout->addWidget(ansicht, 1);
    // Watching begins once the page is laid out; from here on zeige may be called.
    ansicht->beobachte(briefkoepfeProvider, m_container);
}

// Returns the widget to show for the list. As long as the column set stays the same this is the
// existing table, whose rows are refreshed in place; the first call, with no earlier widget,
// builds it.
QWidget *BriefkopfListe::zeige(const QList<Briefkopf> &liste, QWidget *bisher)
{
    const bool mitBogen = _mitBogen(liste);
    // The columns follow the list: a table of other columns is built anew.
    if (!bisher || mitBogen != m_mitBogen) {
        // Has to be set before setzeDaten runs below, because baueZeile and zellen read it to
        // match their cells to the columns.
        m_mitBogen = mitBogen;
        m_zeilen = new ZeilenStapel;
        const QList<Spalte> spalten = briefkopfSpalten(mitBogen);
        auto *bereich = new TabellenBereich(spalten, {new TabellenKopf(spalten), m_zeilen});
        bereich->setObjectName(QStringLiteral("briefkoepfe-tabelle"));
        m_inhalt = bereich;
    }
    // The cast holds because baueZeile, the only builder given to this stack, returns a
    // TabellenZeile.
    m_zeilen->setzeDaten<Briefkopf>(
        liste, zeilenSchluessel, [this](const Briefkopf &b) { return baueZeile(b); },
        [this](QWidget *w, const Briefkopf &b) { static_cast<TabellenZeile *>(w)->setzeZellen(zellen(b)); });
    return m_inhalt;
}

// No id opens the form for a new letterhead.
void BriefkopfListe::oeffne(std::optional<qint64> id)
{
    m_container.read(navigationProvider.notifier()).zeigeBriefkopfFormular(id);
}

QWidget *BriefkopfListe::baueZeile(const Briefkopf &b)
{
    // The click handler copies the id and not the reference b, which need not live as long as the
    // row.
    const std::optional<qint64> id = b.id;
    auto *zeile = new TabellenZeile(briefkopfSpalten(m_mitBogen), zellen(b), [this, id] { oeffne(id); });
    zeile->setObjectName(QStringLiteral("briefkopf-zeile-") + zeilenSchluessel(b));
    zeile->setAccessibleName(b.name());
    return zeile;
}

// Builds the cells of one row from left to right. It serves both new rows and refreshed ones, so
// it makes new widgets each time and keeps nothing from the cells before.
QList<QWidget *> BriefkopfListe::zellen(const Briefkopf &b)
{
    QWidget *logo = nullptr;
    // The image is fetched by id, so a logo needs both the flag and an id; otherwise the mark
    // "Text" takes its place.
    if (b.hatLogo() && b.id)
        logo = new LogoBild(*b.id, logoBreite, logoHoehe, false, nullptr, m_container);
    else
        logo = verwaltung_teile::nebeneinander({new ListenMarke(QStringLiteral("Text"))});

    QList<QWidget *> name{new Zelle({.text = b.name(), .fett = true, .einzeilig = true})};
    if (b.istStandard()) {
        auto *standard = new ListenMarke(QStringLiteral("Standard"), farbe::c(farbe::primaerContainer));
        standard->setObjectName(QStringLiteral("briefkopf-standard"));
        name.append(standard);
    }
    QList<QWidget *> bezeichnung{verwaltung_teile::nebeneinander(name)};
    if (!b.t("brand_name").isEmpty())
        bezeichnung.append(kleineZeile(b.t("brand_name")));

    QList<QWidget *> absender;
    // Empty parts are left out. When both are empty the cell is still added below, so that the
    // later columns keep their place.
    for (const QString &teil : {b.t("owner_name"), b.adresszeile()}) {
        if (!teil.isEmpty())
            absender.append(kleineZeile(teil));
    }

    QList<QWidget *> steuer;
    if (!b.t("tax_number").isEmpty())
        steuer.append(new Zelle({.text = QStringLiteral("St.-Nr. ") + b.t("tax_number")}));
    // A missing tax number is simply left out, but a missing VAT id shows a mark in the error
    // colour.
    if (!b.t("vat_id").isEmpty()) {
        steuer.append(new Zelle({.text = QStringLiteral("USt-IdNr. ") + b.t("vat_id")}));
    } else {
        auto *warnung = new ListenMarke(QStringLiteral("keine USt-IdNr."), farbe::c(farbe::fehlerContainer));
        warnung->setObjectName(QStringLiteral("briefkopf-ohne-ust"));
        steuer.append(verwaltung_teile::nebeneinander({warnung}));
    }

    const std::optional<qint64> id = b.id;
    auto *bearbeiten = new Knopf({.text = QStringLiteral("Bearbeiten"), .onPressed = [this, id] { oeffne(id); }, .klein = true});
    bearbeiten->setObjectName(QStringLiteral("briefkopf-bearbeiten"));
    bearbeiten->setAccessibleName(QStringLiteral("Bearbeiten: ") + b.name());
    QList<QWidget *> knoepfe;
    // The sample is requested by id, so a row without one has just the edit button.
    if (id) {
        auto *muster = new MusterKnopf(*id, QStringLiteral("Muster"), true, nullptr, m_container);
        muster->setAccessibleName(QStringLiteral("Muster: ") + b.name());
        knoepfe.append(muster);
    }
    knoepfe.append(bearbeiten);

    QList<QWidget *> zellen{logo, untereinander(bezeichnung, 2)};
    // Depends on the same flag as the column; without this check the cells after it would stand
    // one column off.
    if (m_mitBogen)
        zellen.append(new BogenZelle(b, nullptr, m_container));
    const QString iban = b.t("iban");
    zellen << untereinander(absender, 2) << untereinander(steuer, 2)
           << new Zelle({.text = iban.isEmpty() ? QStringLiteral("–") : iban, .einzeilig = true}) << verwaltung_teile::nebeneinander(knoepfe, true);
    return zellen;
}

} // namespace quorvel
