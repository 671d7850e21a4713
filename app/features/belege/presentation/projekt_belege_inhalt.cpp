/*
 * Shows a project's documents in a table and, where allowed, a form that creates a new one.
 * ProjektBelegeInhalt watches projektBelegeProvider and hands its values to one lasting
 * BelegeKasten, which refills the rows and passes the data on to BelegAnlegen. The form keeps its
 * state in members, and zeigeWerte copies them into the controls after a change. When a number has
 * been requested, belegeNeuLaden invalidates the providers, and the new data arrives by the same
 * path.
 */
#include "projekt_belege_inhalt.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_teile.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Where the tab's column is too narrow for six columns side by side, number and date stand
// under the kind, and the status under the amount.
const QList<Spalte> &tabSpalten()
{
    // Built at the first call and then shared. The order has to match the six cells made in
    // BelegeKasten::zeige; the last column, without a title, holds the PDF button.
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Art"), .flex = 2},
        {.titel = QStringLiteral("Nummer"), .breite = 130, .darunter = true},
        {.titel = QStringLiteral("Datum"), .breite = 90, .darunter = true},
        {.titel = QStringLiteral("Brutto"), .breite = 110, .rechts = true, .abstand = 10},
        {.titel = QStringLiteral("Status"), .breite = 95, .darunter = true},
        {.breite = 64, .rechts = true},
    };
    return spalten;
}

// The tab's scrolling page with its box: the table, or the text that there is none, and below
// them the creation form. A refresh keeps the rows by the document's id and refills only those
// whose document changed; the form keeps its values.
class BelegeKasten final : public QWidget
{
public:
    // Builds the fixed parts once; zeige then switches them on and off. The container and `pdf`
    // are held by reference and must outlive the box. The form is added to m_inhalt later and so
    // lands under the separator, the last part added here.
    BelegeKasten(qint64 projektId, ProviderContainer &container, Laeufe &pdf)
        : m_projektId(projektId), m_container(container), m_pdf(pdf)
    {
        auto *seite = new QWidget;
        auto *rand = new QVBoxLayout(seite);
        rand->setContentsMargins(20, 16, 20, 20);
        auto *kasten = new QWidget;
        m_inhalt = new QVBoxLayout(kasten);
        m_inhalt->setContentsMargins(0, 0, 0, 0);
        m_inhalt->setSpacing(12);
        m_leer = new LeerHinweis(QStringLiteral("Noch kein Dokument erstellt."));
        m_leer->setObjectName(QStringLiteral("projekt-belege-leer"));
        m_inhalt->addWidget(m_leer);
        // The columns grow to their content (a long kind, a wide badge); narrower than they need
        // together, the table scrolls sideways.
        m_tabelle = new KartenTabelle(tabSpalten());
        m_tabelle->setObjectName(QStringLiteral("projekt-belege-tabelle"));
        m_inhalt->addWidget(m_tabelle);
        m_trenner = new Trenner;
        m_inhalt->addWidget(m_trenner);
        rand->addWidget(new Kasten({.kind = kasten, .grund = farbe::flaeche, .rand = farbe::rand}));
        // Takes up the spare height, so that a short table stays at the top of the page.
        rand->addStretch(1);
        auto *aussen = new QVBoxLayout(this);
        aussen->setContentsMargins(0, 0, 0, 0);
        aussen->addWidget(new RollSeite(seite));
    }

    void zeige(const ProjektBelege &belege, bool mitForm)
    {
        const bool leer = belege.belege.isEmpty();
        m_leer->setVisible(leer);
        m_tabelle->setVisible(!leer);
        // The row functions capture these pointers and the id instead of `this`, so a row or its
        // click does not depend on this box.
        ProviderContainer *c = &m_container;
        Laeufe *pdf = &m_pdf;
        const qint64 projektId = m_projektId;
        m_tabelle->zeilen()->setzeQuelle(zeilenQuelle<BelegZeile>(
            belege.belege, QStringLiteral("projekt-beleg-"), tabSpalten(), [](const BelegZeile &b) { return b.id; },
            [c, pdf, projektId](const BelegZeile &b) {
                // Copied because `b` is a reference for the time of the call, while the click
                // function runs much later.
                const qint64 id = b.id;
                return ZeilenInhalt{
                    {new Zelle({.text = b.typeLabel}), belege::nummerMitVermerk(b.id, b.number, b.vermerk, farbe::c(farbe::primaer)),
                     new Zelle({.text = format::datum(b.docDate), .klein = true}),
                     new Zelle({.zahl = true, .text = format::zahl(b.totalGross) + QStringLiteral(" €"), .rechts = true}),
                     new belege::StatusMarke(b.status),
                     new belege::PdfKnopf(b.id, beleg::belegDateiname(b.type, b.number), *pdf, nullptr, *c)},
                    [c, id, projektId] { c->read(navigationProvider.notifier()).zeigeBeleg(id, projektId); }, false,
                    b.typeLabel + u' ' + b.number};
            }));
        m_trenner->setVisible(mitForm);
        // Three cases: an existing form gets the new data and keeps its entries, a missing one is
        // built, and one that is no longer allowed goes away.
        if (mitForm && m_form) {
            m_form->setzeDaten(belege);
        } else if (mitForm) {
            m_form = new BelegAnlegen(m_projektId, belege, nullptr, m_container);
            m_inhalt->addWidget(m_form);
        } else if (m_form) {
            // Hidden at once, since deleteLater acts when control is back in the event loop. With
            // m_form cleared, a later zeige builds a fresh form instead of filling the dying one.
            m_form->hide();
            m_form->deleteLater();
            m_form = nullptr;
        }
    }

private:
    qint64 m_projektId;
    ProviderContainer &m_container;
    Laeufe &m_pdf;
    QVBoxLayout *m_inhalt;
    QWidget *m_leer;
    KartenTabelle *m_tabelle;
    QWidget *m_trenner;
    QPointer<BelegAnlegen> m_form;
};

// The local day by the app's own clock, in ISO form. It stands in when the data brings no `heute`;
// just after midnight local time it is already the new day, though UTC may still have the old one.
QString heute()
{
    return format::alsIso(Uhr::aktuell().jetzt().toLocalTime().date());
}

QList<AuswahlOption> artOptionen(const ProjektBelege &b)
{
    QList<AuswahlOption> o;
    for (const Belegart &a : b.arten)
        o.append({a.wert, a.text});
    return o;
}

// The two fixed entries come first, then one per BezugWahl with its id as text: id 12 has the
// value "12". festschreiben sends the chosen value as it is.
QList<AuswahlOption> bezugOptionen(const ProjektBelege &b)
{
    QList<AuswahlOption> o{{QStringLiteral("auto"), QStringLiteral("– automatisch –")},
                           {QString(), QStringLiteral("– kein Bezug –")}};
    for (const BezugWahl &w : b.bezug)
        o.append({QString::number(w.id), w.text});
    return o;
}

QList<AuswahlOption> sprachOptionen(const ProjektBelege &b)
{
    QList<AuswahlOption> o;
    for (const auto &[code, name] : b.sprachwahl())
        o.append({code, name});
    return o;
}

// Compares exactly, including case. An empty list offers nothing, which is why the constructor
// asks for that case separately.
bool bietet(const QList<AuswahlOption> &optionen, const QString &wert)
{
    for (const AuswahlOption &o : optionen) {
        if (o.wert == wert)
            return true;
    }
    return false;
}

} // namespace

// Marks what a change to a project's documents can make out of date. `belegId` is for a change to
// a known document; festschreiben leaves it out because its document is new. belegListeProvider
// takes no project, so the whole list is loaded again.
void belegeNeuLaden(ProviderContainer &container, qint64 projektId, std::optional<qint64> belegId)
{
    if (belegId)
        container.invalidate(belegDetailProvider(*belegId));
    container.invalidate(projektBelegeProvider(projektId));
    container.invalidate(projektDetailProvider(projektId));
    container.invalidate(positionenProvider(projektId));
    container.invalidate(belegListeProvider);
}

// The members get their first values before baue, which puts them into the controls, and
// zeigeWerte needs those controls to exist.
BelegAnlegen::BelegAnlegen(qint64 projektId, const ProjektBelege &belege, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_belege(belege), m_container(container),
      m_scope(QStringLiteral("Dokument festschreiben"))
{
    setObjectName(QStringLiteral("beleg-anlegen"));
    m_art = QStringLiteral("angebot");
    // Keeps "angebot" while no kinds are given. With kinds such as "rechnung" and "lieferschein"
    // the first one, "rechnung", is taken, so that the form does not hold a kind the dropdown
    // lacks.
    if (!m_belege.arten.isEmpty() && !bietet(artOptionen(m_belege), m_art))
        m_art = m_belege.arten.first().wert;
    m_datum = m_belege.heute.value_or(heute());
    m_sprache = m_belege.sprache;
    baue();
    zeigeWerte();
}

// Takes refreshed data without losing the entries; date and validity are not touched. The new data
// is stored first because the option lists are built from it: with the reference "12" gone from
// them, m_bezug becomes "auto".
void BelegAnlegen::setzeDaten(const ProjektBelege &belege)
{
    m_belege = belege;
    // The form sends what it shows: a choice the data no longer offers falls back to the entry
    // the dropdown shows.
    if (!bietet(bezugOptionen(m_belege), m_bezug))
        m_bezug = QStringLiteral("auto");
    if (!bietet(sprachOptionen(m_belege), m_sprache))
        m_sprache = QStringLiteral("de");
    zeigeWerte();
}

// Creates the controls and is run once, from the constructor. Enabling, visibility and the
// button's action are left to zeigeWerte.
void BelegAnlegen::baue()
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);

    auto *felder = new QWidget;
    auto *fluss = new FliessLayout(12, 12, felder);
    // This callback and those of the other fields store the value and call zeigeWerte, as one
    // entry can affect another field: the kind shows or hides "Gültig bis", and the date moves its
    // suggested end.
    m_artFeld = auswahlMitBreite(QStringLiteral("Dokumentart"), m_art, artOptionen(m_belege), [this](const QString &w) {
        m_art = w;
        zeigeWerte();
    }, 210);
    m_artFeld->setObjectName(QStringLiteral("beleg-art"));
    fluss->addWidget(m_artFeld);
    m_datumFeld = new DatumFeld({.label = QStringLiteral("Dokumentdatum"),
                                 .wert = m_datum,
                                 .onChanged = [this](const std::optional<QString> &w) {
                                     m_datum = w;
                                     zeigeWerte();
                                 },
                                 .platzhalter = QStringLiteral("TT.MM.JJJJ")});
    m_datumFeld->setObjectName(QStringLiteral("beleg-datum"));
    m_datumFeld->setFixedWidth(170);
    fluss->addWidget(m_datumFeld);
    m_gueltigFeld = new DatumFeld({.label = QStringLiteral("Gültig bis"),
                                   .wert = m_gueltigBis,
                                   .onChanged = [this](const std::optional<QString> &w) {
                                       m_gueltigBis = w;
                                       zeigeWerte();
                                   }});
    m_gueltigFeld->setObjectName(QStringLiteral("angebot-gueltig-bis"));
    m_gueltigFeld->setFixedWidth(200);
    fluss->addWidget(m_gueltigFeld);
    m_bezugFeld = auswahlMitBreite(QStringLiteral("Bezug"), m_bezug, bezugOptionen(m_belege), [this](const QString &w) {
        m_bezug = w;
        zeigeWerte();
    }, 210);
    m_bezugFeld->setObjectName(QStringLiteral("beleg-bezug"));
    fluss->addWidget(m_bezugFeld);
    m_spracheFeld = auswahlMitBreite(QStringLiteral("Sprache"), m_sprache, sprachOptionen(m_belege), [this](const QString &w) {
        m_sprache = w;
        zeigeWerte();
    }, 170);
    m_spracheFeld->setObjectName(QStringLiteral("beleg-sprache"));
    fluss->addWidget(m_spracheFeld);
    spalte->addWidget(felder);

    auto *knopfZeile = new QHBoxLayout;
    m_vergeben = new Knopf({.text = QStringLiteral("Rechnungs- oder Angebotsnummer vergeben"), .art = KnopfArt::primaer});
    m_vergeben->setObjectName(QStringLiteral("beleg-festschreiben"));
    knopfZeile->addWidget(m_vergeben);
    knopfZeile->addStretch(1);
    spalte->addLayout(knopfZeile);

    // The line wraps where the column is narrow; a separator stays with the link after it.
    auto *vorschauen = new QWidget;
    auto *vorschauZeile = new FliessLayout(4, 4, vorschauen);
    vorschauZeile->setContentsMargins(0, 0, 0, 0);
    vorschauZeile->addWidget(textLabel(QStringLiteral("Vorher ansehen: "), Schrift::klein()));
    const QList<std::pair<QString, QString>> arten{{QStringLiteral("angebot"), QStringLiteral("Angebot")},
                                                    {QStringLiteral("rechnung"), QStringLiteral("Rechnung")},
                                                    {QStringLiteral("lieferschein"), QStringLiteral("Lieferschein")},
                                                    {QStringLiteral("packliste"), QStringLiteral("Packliste")}};
    for (qsizetype i = 0; i < arten.size(); ++i) {
        const QString art = arten.at(i).first;
        const QString text = arten.at(i).second;
        // Captures copies of the two strings, because `arten` is gone when the link is clicked.
        auto *link = new TextKnopf(text, [this, art, text] { vorschau(art, text); });
        link->setObjectName(QStringLiteral("beleg-vorschau-") + art);
        if (i > 0) {
            auto *paar = new QWidget;
            auto *l = new QHBoxLayout(paar);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(4);
            l->addWidget(textLabel(QStringLiteral(" · "), Schrift::klein()));
            l->addWidget(link);
            vorschauZeile->addWidget(paar);
        } else {
            vorschauZeile->addWidget(link);
        }
        // Remembered with its kind, so that zeigeWerte can find the link whose preview is running.
        m_vorschauen.append({art, link});
    }
    spalte->addWidget(vorschauen);
}

// The one way from the members to the controls, to be called after a change to either.
// m_beschaeftigt locks the fields and the main button, m_vorschauArt just the preview links, so a
// preview does not block the form.
void BelegAnlegen::zeigeWerte()
{
    const bool frei = !m_beschaeftigt;
    m_artFeld->setzeOptionenUndWert(artOptionen(m_belege), m_art);
    m_artFeld->setEnabled(frei);
    m_datumFeld->setzeWert(m_datum);
    m_datumFeld->setzeAktiv(frei);
    const bool angebot = m_art == QLatin1String("angebot");
    // Hiding the field does not clear m_gueltigBis: after a switch to an invoice and back the date
    // is there again. festschreiben leaves it out for other kinds.
    m_gueltigFeld->setVisible(angebot);
    m_gueltigFeld->setzeWert(m_gueltigBis);
    m_gueltigFeld->setzeAktiv(frei);
    // Shows the end that follows from the document date and the data's number of days, so it has
    // to be worked out again when either changes.
    m_gueltigFeld->setzePlatzhalter(
        QStringLiteral("Standard: ")
        + format::datum(beleg::angebotStandardFrist(m_datum, m_belege.angebotGueltigTage)));
    m_bezugFeld->setzeOptionenUndWert(bezugOptionen(m_belege), m_bezug);
    m_bezugFeld->setEnabled(frei);
    m_spracheFeld->setzeOptionenUndWert(sprachOptionen(m_belege), m_sprache);
    m_spracheFeld->setEnabled(frei);
    // While a request runs the button gets an empty function and has nothing to start.
    m_vergeben->setzeAktion(frei ? std::function<void()>([this] { m_scope.starte([this] { return festschreiben(); }); })
                                 : std::function<void()>());
    for (const auto &[art, link] : std::as_const(m_vorschauen)) {
        const QString text = link->property("quorvelText").toString();
        // The plain text is stored at the first pass, which the constructor makes before a preview
        // can run. Building on it turns "Angebot" into "Angebot …" and back, instead of adding a
        // mark at each call.
        if (text.isEmpty())
            link->setProperty("quorvelText", link->text());
        const QString basis = link->property("quorvelText").toString();
        link->setText(m_vorschauArt == art ? basis + QStringLiteral(" …") : basis);
        link->setEnabled(!m_vorschauArt);
    }
}

// Loads a preview of the link's own kind, not of the kind chosen in the form, and opens it; date,
// reference and language do not go into it. One preview runs at a time, and a further click is
// ignored.
void BelegAnlegen::vorschau(const QString &art, const QString &text)
{
    if (m_vorschauArt)
        return;
    m_vorschauArt = art;
    zeigeWerte();
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 projektId = m_projektId;
    // The loader holds the repository and copies of its values, so it needs nothing from the form
    // while it runs.
    const belege_aktion::ByteLader laden = [repository, projektId, art] { return repository->vorschau(projektId, art); };
    // For "Angebot" in project 7 this is "Angebot-Vorschau-7.pdf".
    const QString name = text + QStringLiteral("-Vorschau-") + QString::number(projektId) + QStringLiteral(".pdf");
    m_scope.starte([this, laden, name]() -> QCoro::Task<> {
        co_await belege_aktion::dateiLadenUndOeffnen(this, laden, name);
        // Cleared after the wait, and then shown: without the second zeigeWerte the links would
        // stay disabled.
        m_vorschauArt.reset();
        zeigeWerte();
    });
}

// Checks the entries, locks the form, lets the shared helper ask and send, then unlocks and
// reloads. Further starts end at the first test while one is under way.
QCoro::Task<> BelegAnlegen::festschreiben()
{
    if (m_beschaeftigt)
        co_return;
    const bool angebot = m_art == QLatin1String("angebot");
    const std::optional<QString> bis = angebot ? m_gueltigBis : std::nullopt;
    // Checked before the form is locked, so that this early return has nothing to undo.
    if (const std::optional<QString> problem = beleg::gueltigBisProblem(m_datum, bis)) {
        aktion::melde(this, *problem);
        co_return;
    }
    m_beschaeftigt = true;
    zeigeWerte();
    const auto repository = m_container.read(belegRepositoryProvider);
    // The values are copied before the wait. The fields are locked, but a refresh can still reach
    // setzeDaten and change m_bezug or m_sprache; what is sent must be what stood there when the
    // button was pressed.
    const qint64 projektId = m_projektId;
    const QString art = m_art;
    const QString bezug = m_bezug;
    const QString datum = m_datum.value_or(QString());
    const QString sprache = m_sprache;
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = QStringLiteral("Nummer vergeben? Das Dokument bekommt eine feste Nummer. Solange es nicht per E-Mail "
                             "verschickt ist, lässt es sich bei Bedarf wieder löschen und neu erstellen.");
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob das Dokument festgeschrieben wurde, "
                                "zeigt der Reiter «Dokumente» – bitte dort nachsehen, bevor ihr es noch einmal versucht.");
    // The key comes in as a parameter and is passed on with the request, so the helper decides
    // which one an attempt carries.
    a.einmal = [repository, projektId, art, bezug, datum, bis, sprache](QString schluessel) {
        return repository->festschreiben(projektId, art, bezug, datum, bis, schluessel, sprache);
    };
    a.pfand = m_pfand;
    // Made from the same values as the request above. A field added to one has to be added to the
    // other, or the body given to the helper no longer describes what is sent.
    a.koerper = BelegRepository::festschreibenKoerper(art, bezug, datum, bis, sprache).alsJson();
    const std::optional<BelegErgebnis> ergebnis = co_await belege_aktion::unumkehrbar(this, a);
    m_beschaeftigt = false;
    zeigeWerte();
    // Done even without a result: after a timeout the document may exist all the same, and the
    // reloaded tab is where the user is told to look.
    belegeNeuLaden(m_container, m_projektId);
    if (!ergebnis)
        co_return;
    if (!ergebnis->meldung.isEmpty())
        aktion::melde(this, ergebnis->meldung);
    // Independent of the message above: a result may bring a message, a document, both or neither.
    if (ergebnis->beleg)
        m_container.read(navigationProvider.notifier()).zeigeBeleg(ergebnis->beleg->id, m_projektId);
}

ProjektBelegeInhalt::ProjektBelegeInhalt(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("projekt-belege"));
    // Made before the view, because zeige dereferences m_pdf as soon as the first value arrives.
    // It belongs to the tab and not to a row, so refilling the rows does not replace it.
    m_pdf = belege::pdfLaeufe(this);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto *ansicht = new AsyncView<ProjektBelege>(
        [this](const ProjektBelege &belege, QWidget *bisher) { return zeige(belege, bisher); },
        QStringLiteral("Die Dokumente konnten nicht geladen werden."),
        [this] { m_container.invalidate(projektBelegeProvider(m_projektId)); }, true);
    ansicht->beobachte(projektBelegeProvider(projektId), m_container);
    spalte->addWidget(ansicht, 1);
    // The right can change without new documents arriving. The current value is therefore given to
    // the view again, or the form would appear or vanish at the next refresh. m_darfAnlegen has to
    // be set before that, as zeige reads it.
    beobachte(this, darfProvider(QStringLiteral("documents.create")), [this, ansicht](bool darf) {
        if (darf == m_darfAnlegen)
            return;
        m_darfAnlegen = darf;
        ansicht->setzeWert(m_container.read(projektBelegeProvider(m_projektId)));
    }, m_container);
}

QWidget *ProjektBelegeInhalt::zeige(const ProjektBelege &belege, QWidget *bisher)
{
    // `bisher` is null at the first value and afterwards the widget returned from here, which is
    // why the cast to BelegeKasten holds. Returning the same box keeps the rows and the form's
    // entries over a refresh.
    auto *kasten = bisher ? static_cast<BelegeKasten *>(bisher) : new BelegeKasten(m_projektId, m_container, *m_pdf);
    // Both have to agree: the data for this project and the user's own right. If either says no,
    // an open form is removed.
    kasten->zeige(belege, belege.darfAnlegen && m_darfAnlegen);
    return kasten;
}

} // namespace quorvel
