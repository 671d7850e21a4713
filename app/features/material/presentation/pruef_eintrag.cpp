/*
 * Holds the form with which a test of an article is recorded. The choices, dates and file live in
 * members that the field callbacks keep up to date, while the plain text fields are read straight
 * from their widgets. zeige() fills the option lists from the article and may run again with newer
 * data, keeping what is already chosen. eintrag() gathers members and texts into one
 * PruefungsEintrag, and leereNachEintrag() clears the parts that belong to a single test.
 */
#include "pruef_eintrag.h"

#include "artikel_karten.h"

#include "core/async/uhr.h"
#include "core/datei_waehlen.h"
#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/knopf.h"

#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// Takes the day from the app's own clock and in ISO form, the form in which m_datum is kept and
// handed to the date field.
QString heute()
{
    return format::alsIso(Uhr::aktuell().heute());
}

// Returns the pointer with its own type, so a field can be built, sized and assigned in one
// expression; setFixedWidth() itself returns nothing.
template<class W>
W *breit(W *w, int breite)
{
    w->setFixedWidth(breite);
    return w;
}

} // namespace

PruefEintrag::PruefEintrag(const QString &pruefer, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pruef-eintrag"));
    m_artFeld = breit(new AuswahlFeld({.label = QStringLiteral("Prüfart"), .onChanged = [this](const QString &wert) {
                                           // An empty choice means no test type. Other values were
                                           // written with QString::number() in zeige(), so "12"
                                           // turns back into the id 12.
                                           m_art = wert.isEmpty() ? std::nullopt : std::optional<qint64>(wert.toLongLong());
                                       }}),
                      220);
    m_artFeld->setObjectName(QStringLiteral("pruefart"));
    m_geraetFeld = breit(new AuswahlFeld({.label = QStringLiteral("Gerät"), .onChanged = [this](const QString &wert) {
                                              // The empty value belongs to the entry for no single
                                              // device and becomes nullopt.
                                              m_geraet = wert.isEmpty() ? std::nullopt : std::optional<qint64>(wert.toLongLong());
                                          }}),
                         240);
    m_geraetFeld->setObjectName(QStringLiteral("prueflingsgeraet"));
    m_prueflingNr = breit(new Feld({.label = QStringLiteral("Prüflingsnummer"),
                                    .platzhalter = QStringLiteral("z.B. von der Plakette"),
                                    .max = 80,
                                    .mitAbstand = false}),
                          180);
    m_prueflingNr->setObjectName(QStringLiteral("prueflingsnummer"));
    m_datumFeld = breit(new DatumFeld({.label = QStringLiteral("Geprüft am"),
                                       .onChanged =
                                           [this](const std::optional<QString> &tag) {
                                               // Without a date the entry is for today.
                                               m_datum = tag && !tag->isEmpty() ? tag : std::optional<QString>(heute());
                                               // Writes the date back, so that a cleared field
                                               // shows the day that will really be recorded.
                                               m_datumFeld->setzeWert(m_datum);
                                           },
                                       .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                                       .jahreZurueck = 5}),
                        160);
    m_datumFeld->setObjectName(QStringLiteral("geprueft-am"));
    m_ergebnisFeld = breit(new AuswahlFeld({.label = QStringLiteral("Ergebnis"),
                                            .wert = m_ergebnis,
                                            .onChanged =
                                                [this](const QString &wert) {
                                                    // The result is never left empty: clearing the
                                                    // choice falls back to "bestanden".
                                                    m_ergebnis = wert.isEmpty() ? QStringLiteral("bestanden") : wert;
                                                }}),
                           200);
    m_ergebnisFeld->setObjectName(QStringLiteral("pruefergebnis"));
    m_naechsteFeld = breit(new DatumFeld({.label = QStringLiteral("Nächste Prüfung"),
                                          .onChanged =
                                              [this](const std::optional<QString> &tag) {
                                                  // Unlike the test date, this one may stay empty. No
                                                  // day is put in its place, and eintrag() then passes
                                                  // an empty text.
                                                  m_naechste = tag;
                                                  m_naechsteFeld->setzeWert(m_naechste);
                                              },
                                          .platzhalter = QStringLiteral("aus dem Intervall"),
                                          .jahreZurueck = 1}),
                           160);
    m_naechsteFeld->setObjectName(QStringLiteral("naechste-pruefung"));
    m_dateiKnopf = new Knopf({.text = QStringLiteral("Nachweis wählen …"), .onPressed = [this] { waehleDatei(); },
                              .symbol = Symbol::klammer});
    m_dateiKnopf->setObjectName(QStringLiteral("pruefnachweis-waehlen"));
    // Only an upper limit, not a fixed width as for the fields, because the text changes between
    // the prompt and a file name.
    m_dateiKnopf->setMaximumWidth(260);
    m_seite = breit(new Feld({.label = QStringLiteral("Seite"), .platzhalter = QStringLiteral("leer = ganze Datei"), .zahl = true,
                              .mitAbstand = false}),
                    170);
    m_seite->setObjectName(QStringLiteral("pruef-seite"));
    // Prefilled with the name passed in, but open to change. zeige() does not touch it, so a typed
    // name survives new data.
    m_pruefer = breit(new Feld({.text = pruefer, .label = QStringLiteral("Prüfer"), .max = 190, .mitAbstand = false}), 200);
    m_pruefer->setObjectName(QStringLiteral("pruefer"));
    m_notiz = breit(new Feld({.label = QStringLiteral("Notiz"),
                              .platzhalter = QStringLiteral("z.B. festgestellter Mangel"),
                              .max = 255,
                              .mitAbstand = false}),
                    280);
    m_notiz->setObjectName(QStringLiteral("pruef-notiz"));
    m_eintragen = new Knopf({.text = QStringLiteral("Prüfung eintragen"), .art = KnopfArt::primaer});
    m_eintragen->setObjectName(QStringLiteral("pruefung-eintragen"));

    auto *felder = new QWidget;
    auto *fl = new FliessLayout(12, 10, felder);
    // The file button has no label above it as the fields do; aligning at the bottom puts it level
    // with their inputs.
    fl->setzeUntenBuendig(true);
    // The order of this list is the order on screen. The element type is spelled out because the
    // pointers have different classes and a bare braced list could not be deduced.
    for (QWidget *w : QList<QWidget *>{m_artFeld, m_geraetFeld, m_prueflingNr, m_datumFeld, m_ergebnisFeld, m_naechsteFeld,
                                       m_dateiKnopf, m_seite, m_pruefer, m_notiz})
        fl->addWidget(w);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(artikel_karten::ueberschrift(QStringLiteral("Prüfung eintragen")));
    l->addWidget(felder);
    l->addWidget(new Hinweis(QStringLiteral("Bleibt «Nächste Prüfung» leer, wird sie aus dem Intervall der Prüfart gerechnet. "
                                            "Ohne Gerät und ohne Prüflingsnummer gilt der Nachweis für den Artikel als Ganzes.")));
    // The alignment keeps the button at its own width; without it the layout would stretch it
    // across the form.
    l->addWidget(m_eintragen, 0, Qt::AlignLeft);
}

// Loads the choices the article offers and puts the current values back. Options are set before
// the value in each field, since the value names one of them.
void PruefEintrag::zeige(const ArtikelVoll &voll)
{
    QList<AuswahlOption> arten;
    for (const Pruefart &a : voll.pruefarten)
        arten.append({QString::number(a.id), a.name});
    // Preselects the first type only while none is chosen: with the types 4 and 7 the first call
    // picks 4, and once the user has taken 7 a later call leaves it.
    if (!m_art && !voll.pruefarten.isEmpty())
        m_art = voll.pruefarten.constFirst().id;
    m_artFeld->setzeOptionen(arten);
    m_artFeld->setzeWert(m_art ? QString::number(*m_art) : QString());

    // This entry is present even when no devices follow, so that a test can be recorded for the
    // article as a whole.
    QList<AuswahlOption> geraete{{QString(), QStringLiteral("– kein einzelnes Gerät –")}};
    if (voll.fuehrtGeraete()) {
        for (const Geraet &g : voll.einzelgeraete) {
            // Retired devices are not offered for a new test.
            if (g.status == u"ausgemustert")
                continue;
            // The inventory number is optional: serial "S1" with number "A7" reads "S1 · A7",
            // without one just "S1".
            geraete.append({QString::number(g.id), g.inventoryNo ? g.serial + QStringLiteral(" · ") + *g.inventoryNo : g.serial});
        }
    }
    m_geraetFeld->setzeOptionen(geraete);
    m_geraetFeld->setzeWert(m_geraet ? QString::number(*m_geraet) : QString());
    // The first entry is always there, so a size of 1 means no device to choose, for instance when
    // all are retired, and the field is hidden.
    m_geraetFeld->setVisible(geraete.size() > 1);

    // Fills in today only when no day is set, so a day picked earlier is not lost when the article
    // is read again.
    if (!m_datum || m_datum->isEmpty())
        m_datum = heute();
    m_datumFeld->setzeWert(m_datum);

    QList<AuswahlOption> ergebnisse;
    for (const auto &[code, text] : voll.pruefErgebnisse)
        ergebnisse.append({code, text});
    m_ergebnisFeld->setzeOptionen(ergebnisse);
    m_ergebnisFeld->setzeWert(m_ergebnis);
    m_naechsteFeld->setzeWert(m_naechste);
}

// Collects the form without changing it, so it can be called repeatedly. Texts are trimmed, unset
// dates become empty texts, while device, test type and file stay optional and can be missing.
PruefungsEintrag PruefEintrag::eintrag() const
{
    return {.ergebnis = m_ergebnis,
            .geprueftAm = m_datum.value_or(QString()),
            .unitId = m_geraet,
            .datei = m_datei,
            .naechstePruefung = m_naechste.value_or(QString()),
            .notiz = m_notiz->text().trimmed(),
            .pruefartId = m_art,
            .pruefer = m_pruefer->text().trimmed(),
            .prueflingNr = m_prueflingNr->text().trimmed(),
            .seite = m_seite->text().trimmed()};
}

// Clears device, next date, file, test number, page and note. Test type, test date, result and
// tester stay, so a series of devices can be entered one after another. Member and field are
// cleared together, because eintrag() reads the member while the user sees the field.
void PruefEintrag::leereNachEintrag()
{
    m_geraet.reset();
    m_geraetFeld->setzeWert(QString());
    m_naechste.reset();
    m_naechsteFeld->setzeWert(m_naechste);
    m_datei.reset();
    zeigeDatei();
    m_prueflingNr->setzeText(QString());
    m_seite->setzeText(QString());
    m_notiz->setzeText(QString());
}

// Brings the button in line with m_datei and has to follow each change of it. The button shows the
// bare file name and the tooltip the full path; without a file the prompt returns and the tooltip
// is empty.
void PruefEintrag::zeigeDatei()
{
    m_dateiKnopf->setzeText(m_datei ? artikel_karten::dateiname(*m_datei) : QStringLiteral("Nachweis wählen …"));
    m_dateiKnopf->setToolTip(m_datei ? *m_datei : QString());
}

void PruefEintrag::waehleDatei()
{
    // The choice is awaited, so the rest runs only after the dialog has ended, and the form stays
    // usable by the event loop meanwhile.
    m_scope.starte([this]() -> QCoro::Task<> {
        // Limits the choice to PDF and image files.
        const QStringList endungen{QStringLiteral("pdf"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                   QStringLiteral("png"),  QStringLiteral("webp"), QStringLiteral("heic")};
        const std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen(QStringLiteral("Prüfprotokoll"), endungen);
        // A cancelled choice keeps the file chosen before.
        if (!pfad)
            co_return;
        m_datei = pfad;
        zeigeDatei();
    });
}

} // namespace quorvel::material
