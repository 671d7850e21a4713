/*
 * Builds the frame shared by the catalogue's list pages, with helpers for the category choice and
 * the edit right. The constructor only makes head and table; a derived page then makes its own
 * parts and calls `baue`, which lays everything out and watches `technikStandProvider`. A changed
 * right lands in `m_bearbeiten` and reaches the page through `zeigeRecht`.
 */
#include "katalog_seite.h"

#include "material_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/knopf.h"
#include "core/ui/seitenkopf.h"
#include "navigation/navigationcontroller.h"


namespace quorvel::material {

namespace katalog {

QList<AuswahlOption> kategorieOptionen(const QList<Kategorie> &kategorien)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("alle")}};
    // A negative depth counts as 0. A category "Kabel" of depth 2 becomes "— — Kabel".
    for (const Kategorie &k : kategorien)
        optionen.append({QString::number(k.id), QStringLiteral("— ").repeated(int(std::max<qint64>(0, k.depth))) + k.name});
    return optionen;
}

QString kategorieWert(std::optional<qint64> kategorie, const QList<Kategorie> &kategorien)
{
    if (!kategorie)
        return {};
    for (const Kategorie &k : kategorien) {
        if (k.id == *kategorie)
            return QString::number(k.id);
    }
    return {};
}

QList<Kategorie> kategorienVon(const AsyncValue<QList<Kategorie>> &wert)
{
    // A value that comes along with an error is not used either.
    return wert.hasValue() && !wert.hasError() ? wert.value() : QList<Kategorie>();
}

bool darfBearbeiten(const AsyncValue<TechnikStand> &stand)
{
    return stand.hasValue() && !stand.hasError() && stand.value().rechte.bearbeiten;
}

AuswahlFeld *kategorieFeld(std::function<void(std::optional<qint64>)> onChanged)
{
    // Starts with "alle" alone; the categories have to be set on the field once they are loaded.
    return new AuswahlFeld({.label = QStringLiteral("Kategorie"),
                            .optionen = kategorieOptionen({}),
                            .onChanged = [onChanged = std::move(onChanged)](const QString &id) {
                                onChanged(id.isEmpty() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
                            }});
}

QWidget *bearbeitenKnopf(std::function<void()> onPressed)
{
    auto *knopf = new Knopf({.text = QStringLiteral("Bearbeiten"), .onPressed = std::move(onPressed), .klein = true});
    knopf->setObjectName(QStringLiteral("artikel-bearbeiten"));
    return knopf;
}

} // namespace katalog

KatalogSeite::KatalogSeite(const QString &schluessel, const QString &titel, ProviderContainer &container,
                           QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(schluessel);
    m_kopf = new Seitenkopf(titel);
    // Part of the page from the start, shown once the list has something to show.
    m_tabelle = new ListenKoerper({}, this);
    m_tabelle->setzeName(titel);
    m_tabelle->hide();
}

void KatalogSeite::baue(QWidget *filter, QWidget *ansicht)
{
    legeListenSeiteAn(this, m_kopf, filter, ansicht);
    // Pure virtual, so the constructor cannot call it. Here the derived page's buttons exist, and
    // this first call shows the read-only state, as `m_bearbeiten` starts false.
    zeigeRecht();
    beobachte(
        this, technikStandProvider,
        [this](const AsyncValue<TechnikStand> &stand) {
            const bool darf = katalog::darfBearbeiten(stand);
            // New states that leave the right as it was stop here, so `zeigeRecht` runs for real
            // changes only.
            if (darf == m_bearbeiten)
                return;
            m_bearbeiten = darf;
            zeigeRecht();
        },
        m_container);
}

NavigationController &KatalogSeite::navigation() const
{
    return m_container.read(navigationProvider.notifier());
}

QWidget *KatalogSeite::bereichKnopf(const QString &text, Bereich bereich, const QString &schluessel) const
{
    // The button's action keeps this reference, so the controller has to outlive the button.
    NavigationController &nav = navigation();
    auto *knopf = new Knopf({.text = text, .onPressed = [&nav, bereich] { nav.geheZu(bereich); }});
    knopf->setObjectName(schluessel);
    return knopf;
}

QWidget *KatalogSeite::neuKnopf(const QString &text, const QString &schluessel, std::function<void()> onPressed) const
{
    auto *knopf = new Knopf({.text = text, .onPressed = std::move(onPressed), .art = KnopfArt::primaer});
    knopf->setObjectName(schluessel);
    return knopf;
}

} // namespace quorvel::material
