/*
 * Turns a demand into a read-only card of label and value rows. The Art given to the constructor
 * is the only thing that tells the cards apart: kartenArt picks object name and title from it
 * once, and kartenWerte picks the rows on each zeige call. Every call replaces the complete list,
 * so no row of an earlier demand stays behind.
 */
#include "bedarf_karten.h"

#include "core/format.h"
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
    case BedarfKarte::Art::bedarf:
        return {"BedarfKarte", "Der Bedarf"};
    }
    // Reached only by a value outside the enumerators; the card then has an empty name and title.
    return {"", ""};
}

// A text of blanks alone counts as missing and becomes the dash. Any other text is returned as it
// is, including blanks at its ends.
QString bedarfOderStrich(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty() ? *text : format::strich.toString();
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
            // Start 08:00, end 17:00 and the note Aufbau give "08:00–17:00 · Aufbau"; without a
            // note, or with an empty one, the text ends after 17:00.
            QString text = zeit.start + QStringLiteral("–") + zeit.end;
            if (zeit.note && !zeit.note->isEmpty())
                text += QStringLiteral(" · ") + *zeit.note;
            tage.append({format::datum(tag), text});
        }
        return tage;
    }
    case Art::bedarf:
        return {{QStringLiteral("Aufgabe"), bedarfTitel(b)},
                {QStringLiteral("Gewerk"), bedarfOderStrich(b.tradeName)},
                {QStringLiteral("Zeitraum"), format::zeitraum(b.dateFrom, b.dateTo)},
                {QStringLiteral("Tage"), format::tage(b.days)},
                {QStringLiteral("Notiz"), bedarfOderStrich(b.notes)}};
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
