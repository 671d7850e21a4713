#include "empfaenger_block.h"

#include <QRegularExpression>

namespace quorvel {

namespace {

bool gleich(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString empfArtText(EmpfArt art)
{
    switch (art) {
    case EmpfArt::an:
        return QStringLiteral("An");
    case EmpfArt::cc:
        return QStringLiteral("CC");
    case EmpfArt::bcc:
        return QStringLiteral("BCC");
    }
    return QString();
}

bool istAdresse(const QString &text)
{
    // Compiled once, on first use.
    static const QRegularExpression adressMuster(
        QStringLiteral(R"(\A[^\s@<>,;"]+@[^\s@<>,;"]+\.[A-Za-z]{2,}\z)"));
    return adressMuster.match(text.trimmed()).hasMatch();
}

EmpfaengerWahl::EmpfaengerWahl(int grenze, bool kannCc, const QString &an, QList<beleg::Adresse> auswahl,
                               QObject *parent)
    : QObject(parent), m_grenze(grenze), m_kannCc(kannCc), m_auswahl(std::move(auswahl))
{
    EmpfZeile zeile;
    zeile.id = m_naechsteId++;
    zeile.adresse = an.trimmed();
    if (!zeile.adresse.isEmpty()) {
        for (const beleg::Adresse &a : m_auswahl) {
            if (a.mail.compare(zeile.adresse, Qt::CaseInsensitive) == 0) {
                zeile.beschriftung = a.beschriftung();
                break;
            }
        }
    }
    m_zeilen.append(zeile);
}

std::optional<QString> EmpfaengerWahl::fehler(const EmpfZeile &zeile) const
{
    const QString text = zeile.adresse.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!istAdresse(text))
        return QStringLiteral("„") + text + QStringLiteral("“ ist keine vollständige Adresse.");
    // Only rows before this one count: of two equal rows the later one is marked.
    for (const EmpfZeile &davor : m_zeilen) {
        if (davor.id == zeile.id)
            break;
        if (gleich(davor.adresse, text))
            return QStringLiteral("Diese Adresse steht schon in ") + empfArtText(davor.art) + u'.';
    }
    return std::nullopt;
}

std::optional<QString> EmpfaengerWahl::grund() const
{
    if (anAdresse().isEmpty())
        return QStringLiteral("Tragt eine Adresse in An ein.");
    for (const EmpfZeile &zeile : m_zeilen) {
        const std::optional<QString> problem = fehler(zeile);
        if (!problem)
            continue;
        if (zeile.art == EmpfArt::an)
            return QStringLiteral("Die Adresse in An ist nicht vollständig.");
        if (problem->startsWith(QLatin1String("Diese Adresse")))
            return QStringLiteral("Eine Adresse in ") + empfArtText(zeile.art) + QStringLiteral(" steht doppelt.");
        return QStringLiteral("Eine Adresse in ") + empfArtText(zeile.art) + QStringLiteral(" ist nicht vollständig.");
    }
    return std::nullopt;
}

QStringList EmpfaengerWahl::liste(EmpfArt art) const
{
    QStringList adressen;
    for (const EmpfZeile &zeile : m_zeilen) {
        const QString text = zeile.adresse.trimmed();
        if (zeile.art == art && !text.isEmpty())
            adressen << text;
    }
    return adressen;
}

qsizetype EmpfaengerWahl::stelle(int zeile) const
{
    for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
        if (m_zeilen.at(i).id == zeile)
            return i;
    }
    return -1;
}

int EmpfaengerWahl::anzahl(EmpfArt art) const
{
    int n = 0;
    for (const EmpfZeile &zeile : m_zeilen)
        n += zeile.art == art ? 1 : 0;
    return n;
}

bool EmpfaengerWahl::darfHinzufuegen(EmpfArt art) const
{
    return m_kannCc && art != EmpfArt::an && anzahl(art) < m_grenze;
}

std::optional<EmpfZeile> EmpfaengerWahl::hinzufuegen(EmpfArt art)
{
    if (!darfHinzufuegen(art))
        return std::nullopt;
    EmpfZeile zeile;
    zeile.id = m_naechsteId++;
    zeile.art = art;
    if (art == EmpfArt::bcc) {
        m_zeilen.append(zeile);
    } else {
        // Right after the last row that is not a BCC row.
        qsizetype nach = 0;
        for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
            if (m_zeilen.at(i).art != EmpfArt::bcc)
                nach = i;
        }
        m_zeilen.insert(nach + 1, zeile);
    }
    Q_EMIT geaendert();
    return zeile;
}

void EmpfaengerWahl::entfernen(int zeile)
{
    const qsizetype i = stelle(zeile);
    if (i <= 0) // the To row stays
        return;
    m_zeilen.removeAt(i);
    Q_EMIT geaendert();
}

void EmpfaengerWahl::setze(int zeile, const QString &text, const std::optional<QString> &beschriftung)
{
    const qsizetype i = stelle(zeile);
    if (i < 0)
        return;
    m_zeilen[i].adresse = text.trimmed();
    m_zeilen[i].beschriftung = beschriftung;
    Q_EMIT geaendert();
}

void EmpfaengerWahl::leere(int zeile)
{
    setze(zeile, QString(), std::nullopt);
}

std::optional<QString> EmpfaengerWahl::ort(const QString &text, int ohneZeile) const
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    for (const EmpfZeile &zeile : m_zeilen) {
        if (zeile.id != ohneZeile && gleich(zeile.adresse, text))
            return empfArtText(zeile.art);
    }
    return std::nullopt;
}

} // namespace quorvel
