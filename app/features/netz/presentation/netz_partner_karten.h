#pragma once

#include "core/json/jsonwert.h"
#include "core/ui/menueknopf.h"
#include "features/netz/models/netz_partner.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// The cards and rows of the partners tab, built from the partner state. Every control that
// runs a partner action carries the property "netzAktion", so that the tab disables them all
// while one runs.
namespace quorvel::netz_partner {

// Runs a partner action with its body.
using Handeln = std::function<void(const QString &aktion, const JsonWert &daten)>;

// The entries of a connected partner's menu, in order; the value of an entry names its action
// ("sichtstufe:<key>", "karte-verknuepfen:<customer id>", "karte-anlegen", …).
QList<MenueEintrag> menueEintraege(const NetzPartnerZeile &zeile, const NetzPartnerStand &stand);
// The action and body of a chosen menu entry; none for a value no entry has.
std::optional<std::pair<QString, JsonWert>> menueAktion(const QString &wert, const NetzPartnerZeile &zeile);

// The four group cards, each only when its list holds firms.
QWidget *anUnsKarte(const NetzPartnerStand &stand, const Handeln &handeln);
QWidget *verbundenKarte(const NetzPartnerStand &stand, const Handeln &handeln);
QWidget *vonUnsKarte(const NetzPartnerStand &stand, const Handeln &handeln);
QWidget *gesperrtKarte(const NetzPartnerStand &stand, const Handeln &handeln);

// The matched suppliers: "Diese Lieferanten sind im Netz".
QWidget *lieferantenKarte(const QList<LieferantImNetz> &lieferanten, const Handeln &handeln);
// The hits of a directory search (table "netz-partner-treffer"), or its empty text, and the note
// when the directory held hits back.
QWidget *trefferTeil(const SuchErgebnis &ergebnis, const Handeln &handeln);

// Marks a control as one that runs a partner action.
void alsAktion(QWidget *w);

} // namespace quorvel::netz_partner
