/*
 * Draws one network request as a column of widgets and runs the actions that come with it. The
 * column is rebuilt as a whole from the stored row, at construction and whenever a row with other
 * content is set. A pressed button leads through tun into the coroutine tue, which gathers field
 * values or a confirmation, writes, reports and calls the follow-up. Because the card may vanish
 * during each wait, tue works on copies and checks its guarded pointer before touching the card.
 * The busy flag outlives a rebuild and is applied again to the new buttons.
 */
#include "netz_anfrage_karte.h"

#include "core/async/taskscope.h"
#include "core/platform/dienste.h"
#include "core/ui/absatz.h"
#include "core/ui/aktion.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"
#include "features/netz/presentation/netz_anfragen_providers.h"
#include "features/netz/presentation/netz_anzeigen.h"
#include "features/netz/presentation/netz_felder_dialog.h"
#include "features/projekte/presentation/projekt_oeffnen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal netzKleinGroesse = 12.5;

// Only web addresses open: the address comes from another firm, and any other scheme would hand
// a file, a share or another program to the desktop.
std::optional<QUrl> webAdresse(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString schema = url.scheme().toLower();
    if (schema != u"http" && schema != u"https")
        return std::nullopt;
    return url;
}

// A draft comes first, so it is named as a draft even if a number is set. Otherwise a number such
// as "A-12" gives "Angebot A-12", and no number gives the plain wording.
QString angebotText(const NetzAngebotRef &angebot)
{
    if (angebot.entwurf)
        return QStringLiteral("Angebot ansehen (Entwurf, ohne Nummer)");
    if (!angebot.nr)
        return QStringLiteral("Angebot ansehen");
    return QStringLiteral("Angebot ") + *angebot.nr;
}

QLabel *klein(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

// The stretch in front takes the spare width and pushes `w` to the right edge. The layout makes
// `w` a child of the wrapper, so whoever deletes the wrapper deletes both.
QWidget *rechtsBuendig(QWidget *w)
{
    auto *huelle = new QWidget;
    auto *zeile = new QHBoxLayout(huelle);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->addStretch(1);
    zeile->addWidget(w);
    return huelle;
}

// The stretch behind `w` takes the spare width, so a status pill keeps its own size instead of
// being drawn across the whole card.
QWidget *linksBuendig(QWidget *w)
{
    auto *huelle = new QWidget;
    auto *zeile = new QHBoxLayout(huelle);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->addWidget(w);
    zeile->addStretch(1);
    return huelle;
}

} // namespace

// The column layout must exist before baue runs, since baue only empties and refills it.
NetzAnfrageKarte::NetzAnfrageKarte(const NetzAnfrageZeile &zeile, std::function<void()> nachAktion, bool mitLinks,
                                   QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_zeile(zeile), m_nachAktion(std::move(nachAktion)), m_mitLinks(mitLinks)
{
    setObjectName(QStringLiteral("netz-anfrage"));
    m_spalte = new QVBoxLayout(this);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(6);
    baue();
}

void NetzAnfrageKarte::setzeZeile(const NetzAnfrageZeile &zeile)
{
    // An equal row leaves the widgets standing, so reloading the list does not rebuild cards whose
    // content stayed the same.
    if (zeile == m_zeile)
        return;
    m_zeile = zeile;
    baue();
}

// Builds the whole card from `m_zeile`, top to bottom; a part without content adds no widget. Call
// it after each change of the row, as no widget is updated singly.
void NetzAnfrageKarte::baue()
{
    leereLayout(m_spalte);
    // The list points at buttons of the previous build. It is emptied together with the layout, or
    // setzeLaeuft would reach for controls that no longer belong to the card.
    m_knoepfe.clear();
    const NetzAnfrageZeile &z = m_zeile;
    QVBoxLayout *spalte = m_spalte;
    spalte->addWidget(new Trenner(9));
    spalte->addWidget(kopf());
    if (!z.satz.isEmpty())
        spalte->addWidget(absatz(z.satz, Schrift::text(), schluessel(QStringLiteral("netz-satz-"), z)));
    if (z.rein() && !z.bemerkung.isEmpty())
        spalte->addWidget(klein(QStringLiteral("Bemerkung des Nachfragers: «") + z.bemerkung + QStringLiteral("»")));
    // The wish is put together as one sentence: a quantity of 4 gives "Gewünschter neuer Stand: 4
    // Stück, " and the period, followed by the remark if there is one. The wording of the remark
    // depends on which side of the request the row shows.
    if (z.aenderung) {
        const NetzAenderung &a = *z.aenderung;
        QString text = QStringLiteral("Gewünschter neuer Stand: ") + QString::number(a.menge) + QStringLiteral(" Stück, ")
                       + a.zeitraum;
        if (!a.bemerkung.isEmpty())
            text += QStringLiteral(" · ") + (z.rein() ? QStringLiteral("Bemerkung") : QStringLiteral("Eure Bemerkung"))
                    + QStringLiteral(": «") + a.bemerkung + QStringLiteral("»");
        spalte->addWidget(absatz(text, Schrift::text(), schluessel(QStringLiteral("netz-aenderung-"), z)));
        // Several conflicts share one warning, joined by commas; an empty list shows none.
        if (!a.konflikt.isEmpty()) {
            auto *konflikt = new Meldung(QStringLiteral("Der neue Zeitraum berührt ") + a.konflikt.join(QStringLiteral(", "))
                                             + QStringLiteral(": Das Stück ist dort schon einem anderen zugeschlagen."),
                                         MarkenArt::warn);
            konflikt->setObjectName(schluessel(QStringLiteral("netz-konflikt-"), z));
            spalte->addWidget(konflikt);
        }
    }
    if (z.verfuegbar) {
        auto *pille = new StatusMarke(z.verfuegbar->text, netzAnfrageArt(z.verfuegbar->farbe));
        pille->setObjectName(schluessel(QStringLiteral("netz-verfuegbar-"), z));
        spalte->addWidget(linksBuendig(pille));
    }
    // Both conditions count: without `mitLinks` the row's project and offer stay unmentioned, and
    // with it an empty link line is avoided when the row has neither.
    if (m_mitLinks && (z.projekt || z.angebot))
        spalte->addWidget(verweise());
    if (!z.hinweis.isEmpty())
        spalte->addWidget(klein(z.hinweis));
    if (z.rein() && !z.fehler.isEmpty()) {
        auto *fehler = new Meldung(z.fehler + QStringLiteral(" Das Netz versucht es in einer Minute noch einmal."), MarkenArt::warn);
        fehler->setObjectName(schluessel(QStringLiteral("netz-fehler-"), z));
        spalte->addWidget(fehler);
    }
    if (!z.aktionen.isEmpty()) {
        auto *reihe = new QWidget;
        auto *fluss = new FliessLayout(8, 8, reihe);
        for (const NetzAktion &aktion : z.aktionen) {
            // The handler holds its own copy of the action, because setzeZeile can replace the
            // row, and with it the list this loop walks, while the action still runs.
            auto *knopf = new Knopf({.text = aktion.label,
                                     .onPressed = [this, aktion] { tun(aktion); },
                                     .art = aktion.primaer ? KnopfArt::primaer : KnopfArt::standard,
                                     .klein = true});
            // The action's id is appended because one row can carry several buttons; the row's key
            // alone would give them all the same name.
            knopf->setObjectName(schluessel(QStringLiteral("netz-aktion-"), z) + u'-' + aktion.id);
            knopf->setAccessibleName(aktion.label);
            fluss->addWidget(knopf);
            m_knoepfe.append(knopf);
        }
        spalte->addWidget(reihe);
    }
    spalte->addStretch(1);
    // The new buttons start enabled, so the busy state is applied again here. Without this, a
    // reload during a running action would let a second one start looking available.
    setzeLaeuft(m_laeuft);
}

QString NetzAnfrageKarte::schluessel(const QString &praefix, const NetzAnfrageZeile &zeile)
{
    return praefix + zeile.rolle + u'-' + QString::number(zeile.id);
}

bool NetzAnfrageKarte::gefaehrlich(const QString &aktion)
{
    // Whole ids are compared, which is why "stornieren" and "stornieren_rein" each need an entry.
    // An id that is not listed gets the ordinary confirmation.
    static const QStringList gefaehrliche{QStringLiteral("absagen"),         QStringLiteral("vergeben"),
                                          QStringLiteral("stornieren"),      QStringLiteral("stornieren_rein"),
                                          QStringLiteral("aenderung_trotzdem"), QStringLiteral("loesen")};
    return gefaehrliche.contains(aktion);
}

QWidget *NetzAnfrageKarte::kopf()
{
    const NetzAnfrageZeile &z = m_zeile;
    auto *kopf = new QWidget;
    auto *zeile = new QHBoxLayout(kopf);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(12);

    auto *links = new QVBoxLayout;
    links->setSpacing(2);
    auto *titel = new Absatz(Schrift::text(), {{QString::number(z.menge) + QStringLiteral(" × ") + z.name, 600}});
    titel->setObjectName(schluessel(QStringLiteral("netz-titel-"), z));
    links->addWidget(titel);
    QStringList teile;
    const QString partner = z.partnerName + (z.partnerOrt.isEmpty() ? QString() : QStringLiteral(" (") + z.partnerOrt + u')');
    // Empty parts are dropped before joining, so no separator stands alone. With partner "A" in
    // "B" and no reference the line reads: number · A (B) · period.
    for (const QString &teil : {z.nr, partner, z.zeitraum,
                                z.referenz.isEmpty() ? QString() : QStringLiteral("Referenz: ") + z.referenz}) {
        if (!teil.isEmpty())
            teile.append(teil);
    }
    if (!teile.isEmpty())
        links->addWidget(klein(teile.join(QStringLiteral(" · ")), schluessel(QStringLiteral("netz-zeile-"), z)));
    zeile->addLayout(links, 1);
    // The alignment can only be set once the layout is part of the row, so this follows addLayout.
    // It keeps the title at the top when the right column is taller.
    zeile->setAlignment(links, Qt::AlignTop);

    auto *rechts = new QVBoxLayout;
    rechts->setSpacing(2);
    auto *marke = new StatusMarke(z.marke, netzAnfrageArt(z.farbe));
    marke->setObjectName(schluessel(QStringLiteral("netz-marke-"), z));
    rechts->addWidget(rechtsBuendig(marke));
    const auto rechtsKlein = [rechts](const QString &text) {
        QLabel *label = klein(text);
        label->setAlignment(Qt::AlignRight);
        rechts->addWidget(label);
    };
    // The promised quantity appears only where it differs: 3 of 5 gives "3 von 5 zugesagt", while
    // 5 of 5 adds no line.
    if (z.zugesagtMenge && *z.zugesagtMenge != z.menge)
        rechtsKlein(QString::number(*z.zugesagtMenge) + QStringLiteral(" von ") + QString::number(z.menge)
                    + QStringLiteral(" zugesagt"));
    if (z.preis)
        rechtsKlein(QStringLiteral("Preis: ") + *z.preis + QStringLiteral(" je Tag"));
    if (z.summe)
        rechtsKlein(QStringLiteral("Summe: ") + *z.summe + QStringLiteral(" netto"));
    zeile->addLayout(rechts);
    zeile->setAlignment(rechts, Qt::AlignTop);
    return kopf;
}

QWidget *NetzAnfrageKarte::verweise()
{
    const NetzAnfrageZeile &z = m_zeile;
    auto *reihe = new QWidget;
    auto *zeile = new QHBoxLayout(reihe);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(18);
    if (z.projekt) {
        // The handler takes the id and the container's address rather than the card, so opening
        // the project does not depend on the card still being there.
        const qint64 projektId = z.projekt->id;
        ProviderContainer *container = &m_container;
        auto *projekt = new Verweis(
            (z.rein() ? QStringLiteral("Projekt") : QStringLiteral("Zumietung in")) + u' ' + z.projekt->nummer,
            [container, projektId] {
                laufScope().starte([container, projektId] { return projekt_oeffnen::oeffneProjektMitKarte(*container, projektId); });
            },
            KnopfEnde::weiter, netzKleinGroesse);
        projekt->setObjectName(schluessel(QStringLiteral("netz-projekt-"), z));
        zeile->addWidget(projekt);
    }
    if (z.angebot) {
        const QString text = angebotText(*z.angebot);
        const QString name = schluessel(QStringLiteral("netz-angebot-"), z);
        // An address that webAdresse refuses still shows the offer, as a plain label with the same
        // text and object name but nothing to click.
        if (const auto url = webAdresse(z.angebot->url)) {
            const QUrl adresse = *url;
            auto *angebot = new Verweis(text, [adresse] { plattform::oeffner().oeffne(adresse); }, KnopfEnde::weiter,
                                        netzKleinGroesse);
            angebot->setObjectName(name);
            zeile->addWidget(angebot);
        } else {
            QLabel *angebot = textLabel(text + endeText(KnopfEnde::weiter), Schrift::klein());
            angebot->setObjectName(name);
            zeile->addWidget(angebot);
        }
    }
    zeile->addStretch(1);
    return reihe;
}

void NetzAnfrageKarte::setzeLaeuft(bool laeuft)
{
    // The state is stored as well as shown, because baue reads it back for buttons that are
    // created later.
    m_laeuft = laeuft;
    for (Knopf *knopf : std::as_const(m_knoepfe))
        knopf->setEnabled(!laeuft);
}

void NetzAnfrageKarte::tun(const NetzAktion &aktion)
{
    if (m_laeuft)
        return;
    const QPointer<NetzAnfrageKarte> karte(this);
    laufScope().starte([karte, aktion] { return tue(karte, aktion); }, QStringLiteral("Netzaktion gescheitert"));
}

QCoro::Task<> NetzAnfrageKarte::tue(QPointer<NetzAnfrageKarte> karte, NetzAktion aktion)
{
    // Everything needed after a wait is copied while the card is certain to exist. The row's copy
    // also keeps the write on the request the user acted on, even if setzeZeile sets another row
    // meanwhile.
    const NetzAnfrageZeile zeile = karte->m_zeile;
    const std::function<void()> nachAktion = karte->m_nachAktion;
    ProviderContainer &container = karte->m_container;
    const QPointer<QWidget> fenster = karte->window();
    NetzTexte werte;
    // Fields take precedence over a question: an action with both opens only the field dialog.
    // With neither it goes straight to the write, with `werte` empty.
    if (!aktion.felder.isEmpty()) {
        QCoro::Task<std::optional<NetzTexte>> dialog = NetzFelderDialog::frage(karte, aktion, zeile);
        std::optional<NetzTexte> antwort = co_await std::move(dialog);
        // A cancelled dialog and a vanished card both end the run before anything is written; the
        // buttons were not locked yet, so there is nothing to undo.
        if (!antwort || !karte)
            co_return;
        werte = std::move(*antwort);
    } else if (!aktion.bestaetigung.isEmpty()) {
        QCoro::Task<bool> frage =
            aktion::frageNach(karte, aktion.label, aktion.bestaetigung, aktion.label, gefaehrlich(aktion.id));
        const bool ja = co_await std::move(frage);
        if (!ja || !karte)
            co_return;
    }
    karte->setzeLaeuft(true);
    QCoro::Task<QString> handeln = netzAnfrageHandeln(container, zeile.id, aktion.id, std::move(werte));
    QCoro::Task<std::optional<QString>> angezeigt = aktion::mitFehleranzeige(karte.data(), std::move(handeln));
    const std::optional<QString> meldung = co_await std::move(angezeigt);
    // From here on the write is done, so a missing card no longer ends the run; only its buttons
    // are skipped.
    if (karte)
        karte->setzeLaeuft(false);
    // No message means the action did not succeed: the buttons are free again, and neither the
    // message nor the follow-up runs.
    if (!meldung)
        co_return;
    if (fenster)
        aktion::melde(fenster, *meldung);
    // Runs even if the card is gone, because the list around it still has to learn of the change.
    if (nachAktion)
        nachAktion();
}

} // namespace quorvel
