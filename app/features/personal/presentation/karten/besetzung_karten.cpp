/*
 * Turns a demand into the texts and cards that show who staffs it and where the work takes place.
 * Three free functions build the texts for rate, project and postcode from the demand alone, and
 * the two cards put them into labels and rows. A card builds its widgets once in its constructor;
 * zeige then only sets their contents, so it can be called again with a newer demand. Nothing here
 * stores the demand or loads data.
 */
#include "besetzung_karten.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/karte.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel::besetzung {

namespace {

constexpr int besetzungLabelBreite = 72;
constexpr qreal besetzungLabelSchrift = 12;

// Puts the card into w without margins and hands back the card's content layout for the caller to
// fill; a card that got its content as .kind can ignore the result.
QVBoxLayout *kartenHuelle(QWidget *w, const char *schluessel, Karte *karte)
{
    w->setObjectName(QString::fromLatin1(schluessel));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    return karte->inhalt();
}

} // namespace

QString vereinbart(const Bedarf &b)
{
    if (!b.agreedRate)
        return {};
    QStringList teile{QStringLiteral("Vereinbart: ") + format::euro(b.agreedRate) + QStringLiteral(" je Tag")};
    // Only an exact 1 takes the singular: 1 day gives "Tag", 0.5 gives "Tage". The total is rate
    // times days, so it is left out along with the days when they are missing.
    if (b.days) {
        teile.append(format::tage(b.days) + (*b.days == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage")));
        teile.append(format::euro(*b.agreedRate * *b.days) + QStringLiteral(" gesamt"));
    }
    return teile.join(QStringLiteral(" · "));
}

QString projektText(const Bedarf &b)
{
    QStringList teile;
    if (b.projectNumber)
        teile.append(*b.projectNumber);
    teile.append(b.projectName.value_or(format::strich.toString()));
    return teile.join(QStringLiteral(" · "));
}

QString postleitzahl(const Bedarf &b)
{
    // The first key with a non-empty text wins: an empty "zip" falls through to "project_zip" just
    // like a missing one.
    for (const char *schluessel : {"zip", "project_zip"}) {
        const std::optional<QString> zip = parse::asText(b.roh[QLatin1String(schluessel)]);
        if (zip && !zip->isEmpty())
            return *zip;
    }
    return QStringLiteral("nicht hinterlegt");
}

BesetztMitKarte::BesetztMitKarte(QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *inhalt = kartenHuelle(this, "BesetztMitKarte", new Karte({.titel = QStringLiteral("Besetzt mit")}));
    inhalt->setSpacing(2);
    TextStil fett = Schrift::text();
    fett.schrift.setBold(true);
    m_name = textLabel(QString(), fett);
    m_name->setObjectName(QStringLiteral("besetzt-name"));
    m_name->setWordWrap(true);
    inhalt->addWidget(m_name);
    m_email = textLabel(QString(), Schrift::klein());
    m_email->setObjectName(QStringLiteral("besetzt-email"));
    inhalt->addWidget(m_email);
    m_vereinbart = absatz(QString(), Schrift::klein(), QStringLiteral("besetzt-vereinbart"));
    m_vereinbart->setContentsMargins(0, 6, 0, 0);
    inhalt->addWidget(m_vereinbart);
}

void BesetztMitKarte::zeige(const Bedarf &b)
{
    // Without a name the crew id stands in, 17 giving "Freelancer #17"; with neither it reads
    // "Freelancer #0".
    m_name->setText(b.crewName.value_or(QStringLiteral("Freelancer #%1").arg(b.crewId.value_or(0))));
    const QString email = b.crewEmail.value_or(QString());
    m_email->setText(email);
    m_email->setVisible(!email.isEmpty());
    const QString satz = vereinbart(b);
    m_vereinbart->setText(satz);
    m_vereinbart->setVisible(!satz.isEmpty());
}

EinsatzortKarte::EinsatzortKarte(QWidget *parent) : QWidget(parent)
{
    m_werte = new Beschreibungsliste;
    m_werte->setzeBeschriftung(besetzungLabelBreite, besetzungLabelSchrift);
    kartenHuelle(this, "EinsatzortKarte", new Karte({.titel = QStringLiteral("Einsatzort"), .kind = m_werte}));
}

void EinsatzortKarte::zeige(const Bedarf &b)
{
    QList<BeschreibungsEintrag> zeilen{{QStringLiteral("Projekt"), Beschreibungsliste::text(projektText(b))}};
    if (b.location && !b.location->isEmpty())
        zeilen.append({QStringLiteral("Ort"), Beschreibungsliste::text(*b.location)});
    zeilen.append({QStringLiteral("PLZ"), Beschreibungsliste::text(postleitzahl(b))});
    m_werte->setzeEintraege(zeilen);
}

} // namespace quorvel::besetzung
