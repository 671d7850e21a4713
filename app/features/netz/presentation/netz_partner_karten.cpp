/*
 * Turns the partner state, the matched suppliers and the directory hits into tables whose buttons
 * and menus report back through the `handeln` callback. The card functions declare their columns,
 * build one row per firm and wrap the rows with gruppenKarte(); trefferTeil() puts its table
 * beside hints instead. Buttons pass an action name and a body with the firm id, while a menu
 * entry carries a text value that menueAktion() turns back into action and body. A click changes
 * nothing in the rows themselves, so a new state needs newly built cards.
 */
#include "netz_partner_karten.h"

#include "core/ui/etikett.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::netz_partner {

namespace {

constexpr qreal tagGroesse = 11.5;
const QString strich = QStringLiteral("—");

// Body for actions that address the firm by its id in the network. The card actions use partner()
// instead, which takes the id of the partner row: z.netzFirmaId belongs here, z.id there. Both are
// plain qint64, so the compiler does not notice a mix-up.
JsonWert firma(qint64 id)
{
    return JsonWert::objekt({{QStringLiteral("firma_id"), id}});
}

JsonWert partner(qint64 id)
{
    return JsonWert::objekt({{QStringLiteral("partner_id"), id}});
}

Zelle *name(const QString &text)
{
    return new Zelle({.text = text, .fett = true, .einzeilig = true});
}

Zelle *text(const QString &t)
{
    return new Zelle({.text = t});
}

Zelle *grau(const QString &t)
{
    return new Zelle({.text = t, .klein = true});
}

// Fills the action column with a dash when the user may not manage partners, so that the row still
// has one cell per column.
Zelle *ohneAktion()
{
    return new Zelle({.text = strich, .rechts = true, .klein = true});
}

// A small button that runs `aktion` for the firm.
Knopf *aktionsKnopf(const QString &beschriftung, const QString &schluessel, std::function<void()> onPressed,
                    bool primaer = false)
{
    auto *k = new Knopf({.text = beschriftung, .onPressed = std::move(onPressed),
                         .art = primaer ? KnopfArt::primaer : KnopfArt::standard, .klein = true});
    k->setObjectName(schluessel);
    // Marked here for all buttons of these cards; a control built in another way, such as the menu
    // in verbundenKarte(), has to call alsAktion() itself.
    alsAktion(k);
    return k;
}

// Controls side by side at the right end of their cell.
QWidget *rechtsbuendig(const QList<QWidget *> &teile)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(8);
    // The stretch comes first and takes up the spare width, which pushes the controls to the
    // right.
    zeile->addStretch(1);
    for (QWidget *t : teile)
        zeile->addWidget(t);
    return w;
}

// A widget followed by a small tag, on one line.
QWidget *mitTag(QWidget *vorne, const QString &tag)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(6);
    // The front widget gets the spare width, so the tag keeps its own size beside a long name.
    zeile->addWidget(vorne, 1);
    zeile->addWidget(new Etikett(tag, tagGroesse), 0, Qt::AlignVCenter);
    return w;
}

// "Muster" and "1042" become "Muster (Nr. 1042)".
QString kundenkarte(const QString &kundeName, const QString &nummer)
{
    return kundeName + QStringLiteral(" (Nr. ") + nummer + u')';
}

// Names the table with the key itself and the card around it with a suffix:
// "netz-partner-verbunden" lies inside "netz-partner-verbunden-karte".
QWidget *gruppenKarte(const QString &titel, const QString &schluessel, const QList<Spalte> &spalten,
                      const QList<QWidget *> &zeilen, const QString &untertitel = {})
{
    auto *tabelle = new KartenTabelle(spalten, zeilen);
    tabelle->setObjectName(schluessel);
    auto *karte = new Karte({.titel = titel, .untertitel = untertitel, .kind = tabelle});
    karte->setObjectName(schluessel + QStringLiteral("-karte"));
    return karte;
}

// The callers pass the same column list to the rows and to the table around them, with the cells
// in column order. A new column therefore needs a new cell at the same position.
QWidget *zeile(const QList<Spalte> &spalten, const QList<QWidget *> &zellen, const QString &schluessel)
{
    auto *z = new TabellenZeile(spalten, zellen);
    z->setObjectName(schluessel);
    return z;
}

// The name depends on the firm alone: firm 42 is "netz-firma-42" in whichever card it stands. A
// lookup by this name should start from the card's table, since the same firm may be listed in
// more than one.
QString zeilenSchluessel(qint64 firmaId)
{
    return QStringLiteral("netz-firma-") + QString::number(firmaId);
}

} // namespace

// A property on the widget works for Knopf and MenueKnopf alike. Its name is a contract with the
// tab that looks for it, so it can't be changed here alone.
void alsAktion(QWidget *w)
{
    w->setProperty("netzAktion", true);
}

// Builds the menu in three blocks: visibility level, customer card, then block and release. The
// values written here are parsed by menueAktion(), so a new or renamed entry needs a matching
// branch there, or choosing it does nothing.
QList<MenueEintrag> menueEintraege(const NetzPartnerZeile &z, const NetzPartnerStand &stand)
{
    QList<MenueEintrag> eintraege;
    for (const auto &[stufe, label] : stand.sichtstufen) {
        // The current level stays in the list and is just ticked; choosing it again yields the
        // same action as the other levels.
        eintraege.append({.wert = QStringLiteral("sichtstufe:") + stufe,
                          .text = stufe == z.sichtstufe ? label + QStringLiteral(" ✓") : label});
    }
    eintraege.append(MenueEintrag::trenner());
    // A partner without a linked card gets one entry per suggestion plus the one for a new card.
    // With no suggestions under z.id, value() gives an empty list and only the new card remains. A
    // linked partner can just be unlinked, so changing the card takes two steps.
    if (!z.kundeId) {
        for (const KartenVorschlag &v : stand.karten.value(z.id)) {
            eintraege.append({.wert = QStringLiteral("karte-verknuepfen:") + QString::number(v.id),
                              .text = QStringLiteral("Mit Kundenkarte «") + v.company + QStringLiteral("» verknüpfen")});
        }
        eintraege.append({.wert = QStringLiteral("karte-anlegen"), .text = QStringLiteral("Kundenkarte anlegen …")});
    } else {
        eintraege.append({.wert = QStringLiteral("karte-loesen"), .text = QStringLiteral("Kundenkarte lösen")});
    }
    eintraege.append(MenueEintrag::trenner());
    if (z.gesperrt)
        eintraege.append({.wert = QStringLiteral("entsperren"), .text = QStringLiteral("Sperre zurücknehmen")});
    else
        eintraege.append({.wert = QStringLiteral("sperren"), .text = QStringLiteral("Sperren …")});
    eintraege.append({.wert = QStringLiteral("loesen"), .text = QStringLiteral("Partnerschaft lösen …")});
    return eintraege;
}

// Splits the value at the first colon into action and argument and picks the id the action needs.
// For z.id 7, "karte-verknuepfen:15" gives the action "karte-verknuepfen" with partner_id 7 and
// kunde_id 15; "sperren" has no colon and is the action as a whole.
std::optional<std::pair<QString, JsonWert>> menueAktion(const QString &wert, const NetzPartnerZeile &z)
{
    const qsizetype trenner = wert.indexOf(u':');
    const QString aktion = trenner < 0 ? wert : wert.left(trenner);
    const QString rest = trenner < 0 ? QString() : wert.mid(trenner + 1);
    // Without a colon there is no level to set, so a bare "sichtstufe" falls through to the empty
    // result. An argument that itself contains a colon stays whole, because the split is at the
    // first one.
    if (aktion == u"sichtstufe" && trenner >= 0) {
        return std::pair{aktion, JsonWert::objekt({{QStringLiteral("firma_id"), z.netzFirmaId},
                                                   {QStringLiteral("sichtstufe"), rest}})};
    }
    if (aktion == u"karte-verknuepfen" && trenner >= 0) {
        return std::pair{aktion, JsonWert::objekt({{QStringLiteral("partner_id"), z.id},
                                                   {QStringLiteral("kunde_id"), rest.toLongLong()}})};
    }
    // Creating and unlinking a card go by the partner row, the three actions after them by the
    // firm.
    if (aktion == u"karte-anlegen" || aktion == u"karte-loesen")
        return std::pair{aktion, partner(z.id)};
    if (aktion == u"sperren" || aktion == u"entsperren" || aktion == u"loesen")
        return std::pair{aktion, firma(z.netzFirmaId)};
    return std::nullopt;
}

QWidget *anUnsKarte(const NetzPartnerStand &stand, const Handeln &handeln)
{
    const QList<Spalte> spalten{{.titel = QStringLiteral("Unternehmen"), .flex = 3},
                                {.titel = QStringLiteral("Ort"), .flex = 2},
                                {.breite = 260, .rechts = true}};
    QList<QWidget *> zeilen;
    for (const NetzPartnerZeile &z : stand.anUns) {
        // Copied out of the row because the buttons outlive this call: their handlers hold the id
        // and `handeln` by value and need neither `stand` nor the loop variable later.
        const qint64 fid = z.netzFirmaId;
        const QString id = QString::number(fid);
        QWidget *aktionen = nullptr;
        if (stand.darfManage) {
            aktionen = rechtsbuendig(
                {aktionsKnopf(QStringLiteral("Annehmen"), QStringLiteral("netz-partner-annehmen-") + id,
                              [handeln, fid] { handeln(QStringLiteral("annehmen"), firma(fid)); }, true),
                 aktionsKnopf(QStringLiteral("Ablehnen"), QStringLiteral("netz-partner-ablehnen-") + id,
                              [handeln, fid] { handeln(QStringLiteral("ablehnen"), firma(fid)); })});
        } else {
            aktionen = ohneAktion();
        }
        zeilen.append(zeile(spalten, {name(z.name), text(z.ort), aktionen}, zeilenSchluessel(fid)));
    }
    return gruppenKarte(QStringLiteral("Einladungen an uns"), QStringLiteral("netz-partner-an-uns"), spalten, zeilen);
}

QWidget *verbundenKarte(const NetzPartnerStand &stand, const Handeln &handeln)
{
    const QList<Spalte> spalten{{.titel = QStringLiteral("Unternehmen"), .flex = 3},
                                {.titel = QStringLiteral("Kundenkarte"), .flex = 3},
                                {.titel = QStringLiteral("Sichtstufe"), .flex = 2},
                                {.breite = 60, .rechts = true}};
    QList<QWidget *> zeilen;
    for (const NetzPartnerZeile &z : stand.verbunden) {
        QWidget *kopf = z.gesperrt ? mitTag(name(z.name), QStringLiteral("gesperrt")) : name(z.name);
        // The second line is added just when there is a text for it, so that rows without one stay
        // a single line high.
        QWidget *unternehmen = z.ustId.isEmpty() ? kopf : untereinander({kopf, grau(z.ustId)}, 2);
        // kundeId alone decides whether a card counts as linked. A missing name or number then
        // becomes empty text, as reading an empty optional would be undefined or throw.
        QWidget *karte = z.kundeId ? grau(kundenkarte(z.kundeName.value_or(QString()), z.kundeNummer.value_or(QString())))
                                   : grau(QStringLiteral("keine"));
        // A level the state has no label for is shown by its raw key instead of an empty cell.
        QWidget *stufe = text(stand.stufeText(z.sichtstufe).value_or(z.sichtstufe));
        QWidget *aktionen = nullptr;
        if (stand.darfManage) {
            // The menu may ask for its entries long after this function has returned, when the
            // reference to `stand` may no longer be valid. Both lambdas therefore work on copies,
            // which show the state as it was when the row was built.
            const NetzPartnerStand kopie = stand;
            const NetzPartnerZeile diese = z;
            auto *menue = new MenueKnopf(
                MenueKnopf::Art::punkte, QStringLiteral("Weitere Aktionen"),
                [kopie, diese] { return menueEintraege(diese, kopie); },
                [handeln, diese](const QString &wert) {
                    // A value that menueAktion() does not know runs no action.
                    if (const auto gewaehlt = menueAktion(wert, diese))
                        handeln(gewaehlt->first, gewaehlt->second);
                });
            menue->setObjectName(QStringLiteral("netz-partner-menue-") + QString::number(z.netzFirmaId));
            alsAktion(menue);
            aktionen = rechtsbuendig({menue});
        } else {
            aktionen = ohneAktion();
        }
        zeilen.append(zeile(spalten, {unternehmen, karte, stufe, aktionen}, zeilenSchluessel(z.netzFirmaId)));
    }
    return gruppenKarte(QStringLiteral("Verbundene Partner"), QStringLiteral("netz-partner-verbunden"), spalten, zeilen);
}

QWidget *vonUnsKarte(const NetzPartnerStand &stand, const Handeln &handeln)
{
    const QList<Spalte> spalten{{.titel = QStringLiteral("Unternehmen"), .flex = 3},
                                {.titel = QStringLiteral("Ort"), .flex = 2},
                                {.breite = 180, .rechts = true}};
    QList<QWidget *> zeilen;
    for (const NetzPartnerZeile &z : stand.vonUns) {
        const qint64 fid = z.netzFirmaId;
        QWidget *aktionen = nullptr;
        if (stand.darfManage) {
            // Taking back an invitation sends "loesen", the same action that ends a partnership in
            // the menu of a connected partner. A change to that action affects both places.
            aktionen = rechtsbuendig({aktionsKnopf(
                QStringLiteral("Zurücknehmen"), QStringLiteral("netz-partner-zuruecknehmen-") + QString::number(fid),
                [handeln, fid] { handeln(QStringLiteral("loesen"), firma(fid)); })});
        } else {
            aktionen = ohneAktion();
        }
        zeilen.append(zeile(spalten, {name(z.name), text(z.ort), aktionen}, zeilenSchluessel(fid)));
    }
    return gruppenKarte(QStringLiteral("Von uns eingeladen"), QStringLiteral("netz-partner-von-uns"), spalten, zeilen);
}

// Lists the blocked firms with the relation from z.status beside the block, as the two are
// separate fields. The button sends the same "entsperren" with the same body as the menu entry of
// a connected partner.
QWidget *gesperrtKarte(const NetzPartnerStand &stand, const Handeln &handeln)
{
    const QList<Spalte> spalten{{.titel = QStringLiteral("Unternehmen"), .flex = 3},
                                {.titel = QStringLiteral("Ort"), .flex = 2},
                                {.titel = QStringLiteral("Verbindung"), .flex = 2},
                                {.breite = 200, .rechts = true}};
    QList<QWidget *> zeilen;
    for (const NetzPartnerZeile &z : stand.gesperrt) {
        const qint64 fid = z.netzFirmaId;
        QWidget *aktionen = nullptr;
        if (stand.darfManage) {
            aktionen = rechtsbuendig({aktionsKnopf(
                QStringLiteral("Sperre zurücknehmen"), QStringLiteral("netz-partner-entsperren-") + QString::number(fid),
                [handeln, fid] { handeln(QStringLiteral("entsperren"), firma(fid)); })});
        } else {
            aktionen = ohneAktion();
        }
        zeilen.append(
            zeile(spalten, {name(z.name), text(z.ortMitPlz()), text(netzBeziehungText(z.status)), aktionen}, zeilenSchluessel(fid)));
    }
    return gruppenKarte(QStringLiteral("Gesperrt"), QStringLiteral("netz-partner-gesperrt"), spalten, zeilen,
                        QStringLiteral("Diese Unternehmen sehen nichts von eurer Technik – auch nicht, was für alle "
                                       "freigegeben ist – und finden euch nicht im Verzeichnis. Von der Sperre erfahren "
                                       "sie nichts."));
}

// Takes no partner state and so no `darfManage`: each row gets the invite button, and whether the
// user may invite is not decided here.
QWidget *lieferantenKarte(const QList<LieferantImNetz> &lieferanten, const Handeln &handeln)
{
    const QList<Spalte> spalten{{.titel = QStringLiteral("Unternehmen"), .flex = 3},
                                {.titel = QStringLiteral("Ort"), .flex = 2},
                                {.titel = QStringLiteral("Eure Kundenkarte"), .flex = 3},
                                {.breite = 130, .rechts = true}};
    QList<QWidget *> zeilen;
    for (const LieferantImNetz &l : lieferanten) {
        const qint64 fid = l.firmaId;
        // The prefix differs from the one in trefferTeil(), so that the two invite buttons for the
        // same firm can be told apart.
        auto *einladen = aktionsKnopf(QStringLiteral("Einladen"), QStringLiteral("netz-lieferant-einladen-") + QString::number(fid),
                                      [handeln, fid] { handeln(QStringLiteral("einladen"), firma(fid)); }, true);
        zeilen.append(zeile(spalten, {name(l.name), text(l.ort), grau(kundenkarte(l.kundeName, l.kundeNummer)),
                                      rechtsbuendig({einladen})},
                            zeilenSchluessel(fid)));
    }
    return gruppenKarte(QStringLiteral("Diese Lieferanten sind im Netz"), QStringLiteral("netz-partner-lieferanten-treffer"),
                        spalten, zeilen);
}

QWidget *trefferTeil(const SuchErgebnis &ergebnis, const Handeln &handeln)
{
    QList<QWidget *> teile;
    if (ergebnis.treffer.isEmpty()) {
        teile.append(new LeerHinweis(
            QStringLiteral("Kein Unternehmen gefunden. Das Verzeichnis zeigt nur, wer selbst am Netz teilnimmt.")));
    } else {
        const QList<Spalte> spalten{{.titel = QStringLiteral("Unternehmen"), .flex = 3},
                                    {.titel = QStringLiteral("Ort"), .flex = 2},
                                    {.breite = 150, .rechts = true}};
        QList<QWidget *> zeilen;
        for (const VerzeichnisTreffer &t : ergebnis.treffer) {
            const qint64 fid = t.firmaId;
            // The block is tested first and hides the relation: a firm that is both blocked and
            // connected shows "gesperrt". An empty tag means that none of the cases applied, and
            // the row then offers the invitation instead of a tag.
            QString tag;
            if (t.gesperrt)
                tag = QStringLiteral("gesperrt");
            else if (t.status == u"verbunden")
                tag = QStringLiteral("verbunden");
            else if (t.status == u"eingeladen_von_uns")
                tag = QStringLiteral("eingeladen");
            else if (t.status == u"eingeladen_von_ihnen")
                tag = QStringLiteral("Einladung an uns");
            // The cast gives both branches a common type; Knopf and Etikett pointers do not
            // convert to each other.
            QWidget *rechts = tag.isEmpty()
                ? aktionsKnopf(QStringLiteral("Einladen"), QStringLiteral("netz-partner-einladen-") + QString::number(fid),
                               [handeln, fid] { handeln(QStringLiteral("einladen"), firma(fid)); }, true)
                : static_cast<QWidget *>(new Etikett(tag, tagGroesse));
            zeilen.append(zeile(spalten, {name(t.name), text(t.ort), rechtsbuendig({rechts})}, zeilenSchluessel(fid)));
        }
        auto *tabelle = new KartenTabelle(spalten, zeilen);
        tabelle->setObjectName(QStringLiteral("netz-partner-treffer"));
        teile.append(tabelle);
    }
    // Tested apart from the hits, so the note can follow the table as well as the empty text.
    if (ergebnis.mehr) {
        teile.append(absatz(QStringLiteral("Es gibt möglicherweise weitere Treffer. Das Verzeichnis gibt höchstens zwanzig "
                                           "auf einmal heraus – bitte den Namen genauer eingeben."),
                            Schrift::klein(), QStringLiteral("netz-partner-mehr")));
    }
    return untereinander(teile, 8);
}

} // namespace quorvel::netz_partner
