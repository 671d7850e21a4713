/*
 * Holds the built-in roles in two constant tables, one with labels and one with descriptions, both
 * keyed by role code. Callers get fresh lists of pairs or look up a single label. The tables are
 * linked only by their codes, so a new role needs an entry in both.
 */
#include "rollen.h"

#include <QStringView>

#include <array>
#include <utility>

namespace quorvel {

namespace {

using Tabelle = std::array<std::pair<QStringView, QStringView>, 5>;

// The size is fixed in Tabelle: too many entries do not compile, but too few do, and leave empty
// pairs at the end.
constexpr Tabelle rollenTabelle{{
    {u"admin", u"Administrator"},
    {u"disposition", u"Disposition"},
    {u"buchhaltung", u"Buchhaltung"},
    {u"lager", u"Lager"},
    {u"readonly", u"Nur Lesen"},
}};

constexpr Tabelle rollenTexte{{
    {u"admin", u"Alles, zusätzlich Benutzer, Einstellungen, Protokoll und Löschrechte."},
    {u"disposition", u"Projekte, Angebote und Lieferscheine anlegen und versenden, Technik und Kunden pflegen. Sieht die "
                     u"offenen Posten, bucht und mahnt nicht."},
    {u"buchhaltung", u"Finanzen: offene Posten, Kontoauszug einlesen, Zahlungen buchen, mahnen. Dazu Kunden, Projekte und "
                     u"Dokumente ansehen und Dokumente versenden. Keine Technik, keine Benutzer, keine Einstellungen."},
    {u"lager", u"Technik und Projekte ansehen, Ausgabe und Rücknahme abhaken, Bestand, Seriennummern und Defekte pflegen."},
    {u"readonly", u"Alles ansehen, nichts ändern."},
}};

TextPaare alsPaare(const Tabelle &tabelle)
{
    TextPaare paare;
    for (const auto &[code, text] : tabelle)
        paare.append({code.toString(), text.toString()});
    return paare;
}

} // namespace

QString rollenLabel(const QString &rolle)
{
    // The match is case-sensitive. An unknown code is returned unchanged, so "gast" shows as
    // "gast".
    for (const auto &[code, label] : rollenTabelle) {
        if (code == rolle)
            return label.toString();
    }
    return rolle;
}

TextPaare eingebauteRollen()
{
    return alsPaare(rollenTabelle);
}

TextPaare eingebauteRollenTexte()
{
    return alsPaare(rollenTexte);
}

} // namespace quorvel
