/*
 * Shows the articles released to the partner network page by page, together with who sees what,
 * the state of the transfer and a button to transfer at once. folge subscribes to the provider for
 * m_seite, and each value goes through zeigeWert, which chooses between the loading circle, a
 * message card and the list. The list's widgets are built once in baueListe and refilled by
 * zeigeListe; only the table rows are made anew. Paging subscribes again, and a transfer
 * invalidates the provider, so new data arrives by the same path. m_zeigtListe records whether the
 * list is on show, m_beschaeftigt whether a transfer is running.
 */
#include "netz_freigaben_inhalt.h"

#include "netz_anzeigen.h"
#include "netz_freigaben_providers.h"

#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/farben.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/material/presentation/artikel_nahtstellen.h"
#include "navigation/navigationcontroller.h"

#include <QDateTime>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString fehlertext = QStringLiteral("Die Freigaben liessen sich nicht laden.");

// Used for both the table and its rows; the cells in baueZeile must follow the same order.
const QList<Spalte> spalten{
    {.titel = QStringLiteral("Artikel"), .flex = 3},
    {.titel = QStringLiteral("Freigabe"), .flex = 2},
    {.titel = QStringLiteral("Netz-Preis"), .breite = 110, .rechts = true},
    {.titel = QStringLiteral("Reserve"), .breite = 80, .rechts = true},
    {.titel = QStringLiteral("Heute"), .flex = 2},
    {.titel = QStringLiteral("Übertragung"), .flex = 3},
};

// A cell of stacked parts: a main line and, when given, a small grey line below.
QWidget *zweiZeilen(QWidget *oben, QWidget *unten = nullptr)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // The main part keeps its own width at the left, so a status pill is not stretched across the
    // column.
    l->addWidget(oben, 0, Qt::AlignLeft);
    if (unten)
        l->addWidget(unten);
    return w;
}

Zelle *grau(const QString &text, bool rechts = false)
{
    return new Zelle({.text = text, .rechts = rechts, .klein = true});
}

} // namespace

NetzFreigabenInhalt::NetzFreigabenInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("netz-freigaben"));
    m_stapel = new QStackedLayout(this);

    m_laden = new QWidget;
    auto *laden = new QVBoxLayout(m_laden);
    laden->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    m_stapel->addWidget(m_laden);

    // Must be added second: zeigeKarte selects this page by its index 1.
    auto *karteSeite = new QWidget;
    auto *karteSpalte = new QVBoxLayout(karteSeite);
    karteSpalte->setContentsMargins(20, 16, 20, 16);
    m_meldungText = absatz(QString(), Schrift::text(), QStringLiteral("netz-freigaben-meldung"));
    m_meldungKarte = new Karte({.titel = QStringLiteral("Freigaben"), .kind = m_meldungText});
    karteSpalte->addWidget(m_meldungKarte);
    karteSpalte->addStretch(1);
    m_stapel->addWidget(karteSeite);

    m_liste = new RollSeite(baueListe());
    m_liste->setObjectName(QStringLiteral("netz-freigaben-liste"));
    m_stapel->addWidget(m_liste);

    m_stapel->setCurrentWidget(m_laden);
    // Comes last, because the listener writes into the widgets created above.
    folge();
}

QWidget *NetzFreigabenInhalt::baueListe()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(6);

    m_box = new Meldung(QString(), MarkenArt::info);
    m_box->setObjectName(QStringLiteral("netz-freigaben-hinweis"));
    spalte->addWidget(m_box);

    // Starts empty; zeigeListe fills in the partners with each overview.
    m_saetze = new PartnerSaetze({});
    m_stufenHinweis = absatz(QStringLiteral("Die Sichtstufe stellt ihr je Partner im Reiter «Partner» ein."),
                             Schrift::klein(), QStringLiteral("netz-freigaben-sichtstufe"));
    auto *wer = new Karte({.titel = QStringLiteral("Wer sieht was")});
    wer->setObjectName(QStringLiteral("netz-freigaben-wer"));
    wer->inhalt()->setSpacing(8);
    wer->inhalt()->addWidget(m_saetze);
    wer->inhalt()->addWidget(m_stufenHinweis);
    spalte->addWidget(wer);

    m_artikelKarte = new Karte({.titel = QStringLiteral("0 Artikel im Netz")});
    m_artikelKarte->setObjectName(QStringLiteral("netz-freigaben-artikel"));
    m_tabelle = new KartenTabelle(spalten);
    m_tabelle->setObjectName(QStringLiteral("netz-freigaben-tabelle"));
    m_blaettern = new Blaetterleiste(1, 1, [this](int seite) { waehleSeite(seite); });
    m_blaettern->setObjectName(QStringLiteral("netz-freigaben-blaettern"));

    m_leer = new QWidget;
    auto *leer = new QVBoxLayout(m_leer);
    leer->setContentsMargins(0, 16, 0, 16);
    leer->setSpacing(10);
    leer->addWidget(new LeerHinweis(QStringLiteral("Noch nichts freigegeben.")));
    auto *erklaerung = absatz(QStringLiteral("Einen Artikel gebt ihr an der Artikelseite im Reiter «Netz» frei, eine "
                                             "ganze Kategorie in der Kategorienliste."),
                              Schrift::klein());
    erklaerung->setAlignment(Qt::AlignHCenter);
    leer->addWidget(erklaerung);
    auto *zurTechnik = new Knopf({.text = QStringLiteral("Zur Technik"),
                                  .onPressed = [this] {
                                      ProviderContainer &container = m_container;
                                      // The task captures the container alone and not the widget,
                                      // so the navigation does not depend on this page's members.
                                      m_scope.starte([&container] {
                                          return navigation::geheZuNachFrage(Bereich::material, container);
                                      });
                                  },
                                  .art = KnopfArt::primaer,
                                  .ende = KnopfEnde::weiter});
    zurTechnik->setObjectName(QStringLiteral("netz-freigaben-zur-technik"));
    leer->addWidget(zurTechnik, 0, Qt::AlignHCenter);

    m_artikelKarte->inhalt()->addWidget(m_tabelle);
    m_artikelKarte->inhalt()->addWidget(m_blaettern);
    m_artikelKarte->inhalt()->addWidget(m_leer);
    spalte->addWidget(m_artikelKarte);

    auto *fuss = new QWidget;
    fuss->setObjectName(QStringLiteral("netz-freigaben-fuss"));
    auto *fussSpalte = new QVBoxLayout(fuss);
    fussSpalte->setContentsMargins(0, 4, 0, 0);
    fussSpalte->setSpacing(10);
    m_fussText = absatz(QString(), Schrift::klein(), QStringLiteral("netz-freigaben-fuss-text"));
    fussSpalte->addWidget(m_fussText);
    // Created without an action; setzeBeschaeftigt(false) at the end of this method supplies it
    // and therefore needs the button to exist.
    m_uebertragen = new Knopf({.text = QStringLiteral("Jetzt übertragen")});
    m_uebertragen->setObjectName(QStringLiteral("netz-freigaben-uebertragen"));
    fussSpalte->addWidget(m_uebertragen, 0, Qt::AlignLeft);
    spalte->addWidget(fuss);
    spalte->addStretch(1);
    setzeBeschaeftigt(false);
    return innen;
}

void NetzFreigabenInhalt::folge()
{
    // Each page number is its own provider entry. m_abo holds the subscription of the current
    // page, and assigning it replaces the one of the page before.
    m_abo = m_container.listen(
        netzFreigabenProvider(qint64(m_seite)),
        [this](const AsyncValue<std::optional<FreigabenUebersicht>> &wert) { zeigeWert(wert); }, true);
}

void NetzFreigabenInhalt::zeigeWert(const AsyncValue<std::optional<FreigabenUebersicht>> &wert)
{
    // A value is looked at before an error, so it wins when both are present. A value that is
    // itself empty means that the server does not offer the releases, which gets a message of its
    // own.
    if (wert.hasValue()) {
        if (wert.value())
            zeigeListe(*wert.value());
        else
            zeigeKarte(QStringLiteral("Dieser Server kennt die Freigaben noch nicht."));
        return;
    }
    // Another page is a new request: the page shown stays until the new one has come.
    if (m_zeigtListe && !wert.hasError())
        return;
    // Unlike a pending request, an error does replace a list on show.
    if (wert.hasError()) {
        zeigeKarte(AsyncViewBasis::fehlerText(wert.error(), fehlertext));
        return;
    }
    m_zeigtListe = false;
    // Reached only while no list is on show: on the first load, or when loading again after a
    // message card.
    m_stapel->setCurrentWidget(m_laden);
}

void NetzFreigabenInhalt::zeigeKarte(const QString &text)
{
    m_zeigtListe = false;
    m_meldungText->setText(text);
    // Index 1 is the card page, the second one added in the constructor.
    m_stapel->setCurrentIndex(1);
}

void NetzFreigabenInhalt::zeigeListe(const FreigabenUebersicht &u)
{
    m_zeigtListe = true;
    // Demo mode goes before a missing membership, so its text is shown when both apply. For a
    // member outside demo mode the box keeps its old text but is hidden below.
    if (u.demo) {
        m_box->setze(QStringLiteral("Vorführung: Freigaben lassen sich hier ausprobieren, es wird aber nichts an das "
                                    "Netz übertragen."),
                     MarkenArt::info);
    } else if (!u.beigetreten) {
        QString text = QStringLiteral("Dieses Unternehmen nimmt am Netz noch nicht teil. Freigaben lassen sich schon "
                                      "vorbereiten; übertragen wird ab dem Beitritt.");
        if (u.darfManage)
            text += QStringLiteral(" Der Beitritt steht in den Einstellungen unter «Netz».");
        m_box->setze(text, MarkenArt::info);
    }
    m_box->setVisible(u.demo || !u.beigetreten);

    m_saetze->setze(u.partner);
    // The hint tells how to set the level per partner, so it needs a manager and at least one
    // partner.
    m_stufenHinweis->setVisible(u.darfManage && u.partner.gesamt > 0);

    m_artikelKarte->setzeTitel(QString::number(u.gesamt) + QStringLiteral(" Artikel im Netz"));
    zeigeTabelle(u);

    m_fussText->setText(fussText(u));
    // The button appears only where a transfer can take place: for a manager, in a company that
    // has joined, outside demo mode.
    m_uebertragen->setVisible(u.darfManage && u.beigetreten && !u.demo);
    // The page is switched last, after all its parts have been filled.
    m_stapel->setCurrentWidget(m_liste);
}

void NetzFreigabenInhalt::zeigeTabelle(const FreigabenUebersicht &u)
{
    const bool leer = u.zeilen.isEmpty();
    // Table and empty hint share the card, and exactly one of them is visible. The paging bar is
    // set in both cases.
    m_tabelle->setVisible(!leer);
    m_leer->setVisible(leer);
    QList<QWidget *> zeilen;
    // The rows are built anew for every overview, so nothing in a row has to be updated in place.
    for (const FreigabeZeile &z : u.zeilen)
        zeilen.append(baueZeile(z, u.wahlen));
    m_tabelle->zeilen()->setzeZeilen(zeilen);
    m_blaettern->setze(int(u.seite), int(u.seiten));
}

QWidget *NetzFreigabenInhalt::baueZeile(const FreigabeZeile &z, const NetzWahlen &wahlen)
{
    // The id is copied because the row's data is only a reference, while the tap handler runs long
    // after this call.
    const qint64 id = z.id;
    auto oeffnen = [this, id] { oeffne(id); };

    auto *name = new Zelle({.text = z.name, .fett = true, .einzeilig = true, .onTap = oeffnen});
    name->setObjectName(QStringLiteral("freigabe-name-") + QString::number(id));
    QWidget *artikel = zweiZeilen(name, grau(z.kategorie.isEmpty() ? QStringLiteral("ohne Kategorie") : z.kategorie));

    // A key without a label among the choices is shown as it is, so the cell does not stay blank.
    // The grey line appears only when the release comes from the category.
    QWidget *freigabe = zweiZeilen(new Zelle({.text = netzWahlText(wahlen, z.wirksam).value_or(z.wirksam)}),
                                   z.herkunft == u"kategorie" ? grau(QStringLiteral("von der Kategorie")) : nullptr);

    QWidget *preis = z.preis.isEmpty()
        ? new Zelle({.text = QStringLiteral("kein Preis"), .rechts = true, .farbe = farbe::c(farbe::textSekundaer)})
        : new Zelle({.zahl = true, .text = z.preis + QStringLiteral(" €"), .rechts = true, .einzeilig = true});

    auto *reserve = new Zelle({.zahl = true, .text = QString::number(z.reserve), .rechts = true});

    QWidget *heute = nullptr;
    // Without a state for today there is neither a pill nor an outlook, only a dash.
    if (z.heute.isEmpty()) {
        heute = new Zelle({.text = QStringLiteral("–"), .farbe = farbe::c(farbe::textSekundaer)});
    } else {
        // A missing count of free pieces is shown as 0.
        auto *pille = new StatusMarke(ampelWort(z.heute) + QStringLiteral(", ") + QString::number(z.heuteFrei.value_or(0))
                                          + QStringLiteral(" frei"),
                                      ampelArt(z.heute));
        pille->setObjectName(QStringLiteral("freigabe-heute"));
        Zelle *tage = nullptr;
        // The outlook appears as soon as one of the counts is above zero, and then names both: 3
        // red and 0 yellow days give "in 180 Tagen: 3 rot, 0 gelb".
        if (z.tageRot > 0 || z.tageGelb > 0)
            tage = grau(QStringLiteral("in 180 Tagen: ") + QString::number(z.tageRot) + QStringLiteral(" rot, ")
                        + QString::number(z.tageGelb) + QStringLiteral(" gelb"));
        heute = zweiZeilen(pille, tage);
    }

    // Six cells for the six entries of `spalten`. The row opens the article with the same handler
    // as the name cell.
    auto *zeile = new TabellenZeile(spalten, {artikel, freigabe, preis, reserve, heute, new UebertragungsAnzeige(z.stand)},
                                    oeffnen);
    zeile->setObjectName(QStringLiteral("freigabe-") + QString::number(id));
    return zeile;
}

void NetzFreigabenInhalt::oeffne(qint64 artikelId)
{
    // The start tab is set before the navigation, so that the article page finds it when it opens.
    m_container.read(artikelStartReiterProvider.notifier()).setze(QStringLiteral("netz"));
    m_container.read(navigationProvider.notifier()).zeigeArtikel(artikelId);
}

void NetzFreigabenInhalt::waehleSeite(int seite)
{
    // Choosing the current page again would only renew the same subscription.
    if (seite == m_seite)
        return;
    m_seite = seite;
    folge();
}

void NetzFreigabenInhalt::setzeBeschaeftigt(bool beschaeftigt)
{
    // While a transfer runs, the button has no action. The handler checks the flag as well, so a
    // press that still reaches it starts no second run.
    m_beschaeftigt = beschaeftigt;
    if (beschaeftigt)
        m_uebertragen->setzeAktion({});
    else
        m_uebertragen->setzeAktion([this] {
            if (!m_beschaeftigt)
                m_scope.starte([this] { return uebertrage(); });
        });
}

QCoro::Task<> NetzFreigabenInhalt::uebertrage()
{
    setzeBeschaeftigt(true);
    // The shared pointer keeps the repository alive through the wait, even if its provider lets go
    // of it meanwhile.
    const std::shared_ptr<NetzFreigabenRepository> repository = m_container.read(netzFreigabenRepositoryProvider);
    QCoro::Task<QString> lauf = repository->uebertragen();
    // A local reference lets the callback reach the container without going through the widget.
    ProviderContainer &container = m_container;
    const std::optional<QString> meldung = co_await aktion::mitFehleranzeige(
        this, std::move(lauf), [&container] { container.invalidateAll(netzFreigabenProvider); });
    // Comes before the check of the result, so that the button works again after a failed run too.
    setzeBeschaeftigt(false);
    if (!meldung)
        co_return;
    // All pages are invalidated, not only the one shown, since a transfer can change the state of
    // articles on any page.
    m_container.invalidateAll(netzFreigabenProvider);
    // The server's message is shown if it has one; an empty one still counts as success and
    // becomes "Erledigt."
    aktion::melde(this, meldung->isEmpty() ? QStringLiteral("Erledigt.") : *meldung);
}

// Formats the server's time for display. The first blank is replaced by the "T" of the ISO form; a
// time of 14:05:30 ends up as "14:05 Uhr", without seconds and without conversion to another time
// zone. Text that cannot be read as a time is returned unchanged.
QString NetzFreigabenInhalt::laufZeit(const QString &letzterLauf)
{
    QString iso = letzterLauf;
    const qsizetype leer = iso.indexOf(u' ');
    if (leer >= 0)
        iso[leer] = u'T';
    const QDateTime zeit = QDateTime::fromString(iso, Qt::ISODate);
    if (!zeit.isValid())
        return letzterLauf;
    return zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(" Uhr");
}

// Checks demo mode before membership, in the same order as the box in zeigeListe, so that both
// texts agree. With no run so far, 4 open and 1 failed, the text begins "Letzter Durchgang: noch
// keiner. 4 warten auf die Übertragung, 1 mit Fehler."; without failures the last part is left
// out.
QString NetzFreigabenInhalt::fussText(const FreigabenUebersicht &u)
{
    if (u.demo)
        return QStringLiteral("Vorführung: Es wird nichts an das Netz übertragen.");
    if (!u.beigetreten)
        return QStringLiteral("Es wird nichts übertragen, solange das Unternehmen nicht beigetreten ist.");
    QString text = QStringLiteral("Letzter Durchgang: ")
        + (u.lauf.letzterLauf.isEmpty() ? QStringLiteral("noch keiner") : laufZeit(u.lauf.letzterLauf))
        + QStringLiteral(". ") + QString::number(u.lauf.offen) + QStringLiteral(" warten auf die Übertragung");
    if (u.lauf.fehler >= 1)
        text += QStringLiteral(", ") + QString::number(u.lauf.fehler) + QStringLiteral(" mit Fehler");
    return text + QStringLiteral(". Änderungen gehen innerhalb weniger Minuten hinaus, die Ampel wird täglich aufgefrischt.");
}

} // namespace quorvel
