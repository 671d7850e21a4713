#include "bedarf_karten.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/karte.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

struct KartenArt
{
    const char *schluessel;
    const char *titel;
};

KartenArt kartenArt(BedarfKarte::Art art)
{
    switch (art) {
    case BedarfKarte::Art::zeitbezug:
        return {"ZeitbezugKarte", "Wann wird der Bedarf gebraucht?"};
    case BedarfKarte::Art::zeiten:
        return {"ZeitenKarte", "Arbeitszeiten"};
    case BedarfKarte::Art::extern_:
        return {"ExternKarte", "Ohne Portalzugang besetzen"};
    case BedarfKarte::Art::kandidaten:
        return {"KandidatenKarte", "Wen fragen?"};
    case BedarfKarte::Art::bedarf:
        return {"BedarfKarte", "Der Bedarf"};
    case BedarfKarte::Art::besetztMit:
        return {"BesetztMitKarte", "Besetzt mit"};
    case BedarfKarte::Art::einsatzort:
        return {"EinsatzortKarte", "Einsatzort"};
    }
    return {"", ""};
}

QString bedarfOderStrich(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty() ? *text : format::strich.toString();
}

// The postcode of the place of work, else of the project.
std::optional<QString> bedarfPostleitzahl(const Bedarf &b)
{
    for (const char *schluessel : {"zip", "project_zip"}) {
        const std::optional<QString> zip = parse::asText(b.roh[QLatin1String(schluessel)]);
        if (zip && !zip->trimmed().isEmpty())
            return zip;
    }
    return std::nullopt;
}

QList<std::pair<QString, QString>> kartenWerte(BedarfKarte::Art art, const Bedarf &b)
{
    using Art = BedarfKarte::Art;
    switch (art) {
    case Art::zeitbezug:
        return {{QStringLiteral("Gebunden an"),
                 b.bezug.isEmpty() ? QStringLiteral("nichts") : b.bezug.join(QStringLiteral(", "))}};
    case Art::zeiten: {
        if (b.zeiten.isEmpty())
            return {{QStringLiteral("Tage"), QStringLiteral("noch keine Arbeitszeiten")}};
        QList<std::pair<QString, QString>> tage;
        for (const auto &[tag, zeit] : b.zeiten) {
            QString text = zeit.start + QStringLiteral("–") + zeit.end;
            if (zeit.note && !zeit.note->isEmpty())
                text += QStringLiteral(" · ") + *zeit.note;
            tage.append({format::datum(tag), text});
        }
        return tage;
    }
    case Art::extern_:
        return {{QStringLiteral("Name"), b.externName().isEmpty() ? format::strich.toString() : b.externName()},
                {QStringLiteral("Firma"), bedarfOderStrich(b.extCompany)},
                {QStringLiteral("E-Mail"), bedarfOderStrich(b.extEmail)},
                {QStringLiteral("Telefon"), bedarfOderStrich(b.extPhone)}};
    case Art::kandidaten:
        return {{QStringLiteral("Gewerk"), bedarfOderStrich(b.tradeName)}};
    case Art::bedarf:
        return {{QStringLiteral("Aufgabe"), bedarfTitel(b)},
                {QStringLiteral("Gewerk"), bedarfOderStrich(b.tradeName)},
                {QStringLiteral("Zeitraum"), format::zeitraum(b.dateFrom, b.dateTo)},
                {QStringLiteral("Tage"), format::tage(b.days)},
                {QStringLiteral("Notiz"), bedarfOderStrich(b.notes)}};
    case Art::besetztMit:
        return {{QStringLiteral("Freelancer"), b.crewName.value_or(QStringLiteral("Freelancer #%1").arg(b.crewId.value_or(0)))},
                {QStringLiteral("E-Mail"), bedarfOderStrich(b.crewEmail)},
                {QStringLiteral("Tagessatz"), b.agreedRate ? format::euro(b.agreedRate) : format::strich.toString()}};
    case Art::einsatzort:
        return {{QStringLiteral("Projekt"),
                 b.projectNumber.value_or(QString()) + QStringLiteral(" · ") + bedarfOderStrich(b.projectName)},
                {QStringLiteral("Ort"), bedarfOderStrich(b.location)},
                {QStringLiteral("PLZ"), bedarfOderStrich(bedarfPostleitzahl(b))}};
    }
    return {};
}

} // namespace

BedarfKarte::BedarfKarte(Art art, QWidget *parent) : QWidget(parent), m_art(art)
{
    const KartenArt a = kartenArt(art);
    setObjectName(QString::fromLatin1(a.schluessel));
    m_werte = new Beschreibungsliste;
    m_karte = new Karte({.titel = QString::fromUtf8(a.titel), .kind = m_werte});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_karte);
}

void BedarfKarte::zeige(const Bedarf &bedarf)
{
    QList<BeschreibungsEintrag> eintraege;
    for (const auto &[was, wert] : kartenWerte(m_art, bedarf))
        eintraege.append({was, Beschreibungsliste::text(wert)});
    m_werte->setzeEintraege(eintraege);
}

} // namespace quorvel
