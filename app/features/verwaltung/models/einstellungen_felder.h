#pragma once

#include "einstellungen.h"

#include "core/json/jsonwert.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The values the settings form edits and sends: the server's text and switch settings under
// its keys, and the two secrets that are only ever written. Keys the server sends beyond these
// are neither shown nor sent back.
struct EinstellungenFelder
{
    // The 58 text keys in their fixed order: the order of the body and of every comparison.
    static const QStringList textSchluessel;
    // The 7 switch keys in their order.
    static const QStringList schalterSchluessel;

    QHash<QString, QString> texte; // for the two choice keys the chosen option value
    QHash<QString, bool> schalter;
    QString smtpPasswort; // as typed; empty keeps the stored one
    QString abholToken;   // trimmed; empty keeps the stored one
    bool tokenLoeschen = false;

    // The values of loaded settings: each text key's text ("" when missing), the two choices
    // kept inside their options by _auswahl, each switch (off when missing), no secrets.
    static EinstellungenFelder aus(const Einstellungen &einstellungen);

    QString text(const QString &schluessel) const { return texte.value(schluessel); }
    bool an(const QString &schluessel) const { return schalter.value(schluessel, false); }

    // Equal secrets and token choice, every text equal after trimming, every switch equal.
    bool gleichWie(const EinstellungenFelder &andere) const;

    // The body of a save: the 58 texts, the 7 switches as JSON booleans, "smtp_pass" when a
    // password was typed, then "photo_sync_token_aus" when the token is to go, else
    // "photo_sync_token" when one was typed.
    JsonObjekt nutzlast() const;
};

// The notices of the card "Nummernkreise" about the stored patterns as the server judged them.
struct NummernHinweise
{
    std::optional<QString> leer;        // ranges without an own pattern
    std::optional<QString> ohneZaehler; // patterns without a counter
};

NummernHinweise nummernHinweisTexte(const QList<std::pair<QString, NummernLage>> &nummern);

// "a", "a und b", "a, b und c"; "" for none.
QString aufzaehlung(const QStringList &eintraege);

} // namespace quorvel
