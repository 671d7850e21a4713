/*
 * Shows an article's documents and technical data and, with the edit right, lets the user upload,
 * release, remove and evaluate them. The constructor builds the fixed parts once, and zeige
 * refills them from voll(). Changes run as coroutines through starte and lauf, each wrapped in a
 * TechnikAenderung that is handed the repository. A reading takes its own path: auslesen keeps its
 * state in m_lesung and the ticks in m_auswahl, zeigeLesung shows both, and uebernehmen passes the
 * ticked lines to the table, from where technikSpeichern sends them to the server.
 */
#include "dokumente_karte.h"

#include "datenblatt_lesung.h"
#include "material_providers.h"
#include "technik_tabelle.h"

#include "core/datei_waehlen.h"
#include "core/parse.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/verweis.h"
#include "features/material/data/technikrepository.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

DokumenteKarte::DokumenteKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : ArtikelKarte(voll, container, parent)
{
    setObjectName(QStringLiteral("dokumente-karte"));
    auto *karte = new Karte({});
    m_hinweis = new Hinweis(QString());
    m_hinweis->setObjectName(QStringLiteral("dokumente-hinweis"));
    karte->inhalt()->addWidget(m_hinweis);
    m_zeilen = artikel_karten::zeilenIn(karte->inhalt());
    m_hochladen = artikel_karten::fuss(baueHochladen());
    karte->inhalt()->addWidget(m_hochladen);

    m_tabelle = new TechnikTabelle([this] { technikSpeichern(); });
    sperrbar(m_tabelle->speichernKnopf());
    karte->inhalt()->addWidget(artikel_karten::fuss(m_tabelle));

    m_lesungAnzeige = new DatenblattLesung({.onHaken =
                                                [this](int i, bool an) {
                                                    // The ticks live here because the display is rebuilt
                                                    // by each zeige; a tick not written back would be
                                                    // lost at the next rebuild. The range check drops an
                                                    // index that m_auswahl no longer covers.
                                                    if (i >= 0 && i < m_auswahl.size())
                                                        m_auswahl[i] = an;
                                                },
                                            .onUebernehmen = [this] { uebernehmen(); },
                                            .onSchliessen =
                                                [this] {
                                                    // With m_lesung empty, zeigeLesung merely hides the
                                                    // part and does not rebuild it, so the clicked
                                                    // button is not removed inside its own handler.
                                                    m_lesung.reset();
                                                    zeigeLesung();
                                                }});
    m_lesungTeil = artikel_karten::fuss(m_lesungAnzeige);
    karte->inhalt()->addWidget(m_lesungTeil);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    // Has to come last, since it uses the widgets created above. A virtual call in a constructor
    // runs this class's version, not that of a derived class.
    zeige();
}

QWidget *DokumenteKarte::baueHochladen()
{
    m_art = new AuswahlFeld({.label = QStringLiteral("Art"), .onChanged = [this](const QString &art) {
                                 // An empty choice falls back to "sonstiges", so the remembered
                                 // kind is not emptied by the field.
                                 m_dokumentArt = art.isEmpty() ? QStringLiteral("sonstiges") : art;
                             }});
    m_art->setObjectName(QStringLiteral("dokument-art"));
    m_art->setFixedWidth(200);
    m_titel = new Feld({.label = QStringLiteral("Titel"), .platzhalter = QStringLiteral("leer lassen = Dateiname"), .mitAbstand = false});
    m_titel->setObjectName(QStringLiteral("dokument-titel"));
    m_titel->setFixedWidth(240);
    m_dateiKnopf = sperrbar(new Knopf({.text = QStringLiteral("Datei wählen …"), .onPressed = [this] { waehleDatei(); },
                                       .symbol = Symbol::klammer}));
    m_dateiKnopf->setObjectName(QStringLiteral("dokument-datei"));
    m_dateiKnopf->setMaximumWidth(260);
    auto *reihe = new QWidget;
    auto *fl = new FliessLayout(12, 12, reihe);
    fl->setzeUntenBuendig(true);
    for (QWidget *w : QList<QWidget *>{m_art, m_titel, m_dateiKnopf})
        fl->addWidget(w);

    // The checkbox starts from m_zeigen and writes back to it; hochladen reads the member and not
    // the widget.
    m_inProjekten = new Haken(QStringLiteral("in Projekten und im Freelancer-Portal zeigen"), m_zeigen, [this](bool an) { m_zeigen = an; });
    m_inProjekten->setObjectName(QStringLiteral("dokument-in-projekten"));
    auto *senden = sperrbar(
        new Knopf({.text = QStringLiteral("Hochladen"), .onPressed = [this] { hochladen(); }, .art = KnopfArt::primaer}));
    senden->setObjectName(QStringLiteral("dokument-hochladen"));

    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(reihe);
    l->addWidget(m_inProjekten, 0, Qt::AlignLeft);
    l->addWidget(new Hinweis(QStringLiteral("Das Dokument erscheint dann von selbst bei jedem Projekt, in dem dieser Artikel "
                                            "gebucht ist. «Intern» bleibt immer im Haus, egal was hier steht.")));
    l->addWidget(senden, 0, Qt::AlignLeft);
    return w;
}

// Gives the remembered kind if this article offers it, else the first one offered, and the
// remembered one again if the list is empty. With "sonstiges" remembered and only "a" and "b"
// offered, the result is "a". m_dokumentArt itself stays unchanged. The field and hochladen both
// use this method, so the kind sent follows the same rule as the kind shown.
QString DokumenteKarte::gezeigteArt() const
{
    const Beschriftungen &arten = voll().dokumentArten;
    for (const auto &[art, text] : arten) {
        if (art == m_dokumentArt)
            return art;
    }
    return arten.isEmpty() ? m_dokumentArt : arten.constFirst().first;
}

void DokumenteKarte::zeige()
{
    const ArtikelVoll &v = voll();
    const bool bearbeiten = v.rechte.bearbeiten;

    QString hinweis = QStringLiteral("Datenblatt und Bedienungsanleitung gehören hierher. ");
    if (v.kiAuslesen)
        hinweis += QStringLiteral("Aus einem Datenblatt kann die Anwendung anschliessend Kurzbeschreibung, Gewicht, Leistung und "
                                  "die technischen Daten vorschlagen – der Knopf «Auslesen» erscheint, sobald ein PDF hier liegt. ");
    hinweis += QStringLiteral("Was ihr für Projekte freigebt, steht später von selbst bei jedem Job, auf dem dieser Artikel "
                              "gebucht ist, und im Freelancer-Portal.");
    m_hinweis->setText(hinweis);
    // The introduction is meant for someone who can act on it: it goes away with the first
    // document and is not shown without the edit right.
    m_hinweis->setVisible(v.dokumente.isEmpty() && bearbeiten);

    leereLayout(m_zeilen);
    if (v.dokumente.isEmpty())
        m_zeilen->addWidget(artikel_karten::leer(QStringLiteral("Noch kein Datenblatt, kein Manual.")));
    for (const ArtikelDokument &d : v.dokumente)
        m_zeilen->addWidget(dokumentZeile(d, bearbeiten));

    m_hochladen->setVisible(bearbeiten);
    QList<AuswahlOption> arten;
    for (const auto &[art, text] : v.dokumentArten)
        arten.append({art, text});
    // The options go in before the value, because gezeigteArt picks its value from this same list.
    m_art->setzeOptionen(arten);
    m_art->setzeWert(gezeigteArt());
    // The chosen file is kept in m_datei and not in the button, so it survives a refresh of the
    // card.
    zeigeDatei();

    m_tabelle->zeige(v.technischeDaten, bearbeiten);
    zeigeLesung();
}

QWidget *DokumenteKarte::dokumentZeile(const ArtikelDokument &d, bool bearbeiten)
{
    const QString nummer = QString::number(d.id);
    // The handler keeps its own copy of the document, since d refers into voll() and the click
    // comes much later. A document without a title is listed under its file name.
    auto *link = new Verweis(d.title.isEmpty() ? d.fileName : d.title, [this, d] { oeffnen(d); }, KnopfEnde::ohne, 13);
    link->setObjectName(QStringLiteral("dokument-oeffnen-") + nummer);
    QList<QWidget *> teile{new ArtMarke(d.kindLabel), link, artikel_karten::klein(bytesLesbar(d.fileBytes))};
    if (bearbeiten) {
        // An internal document gets a fixed mark in place of the switch, so its visibility cannot
        // be changed from this row.
        if (d.intern()) {
            teile.append(new ArtMarke(QStringLiteral("nur intern")));
        } else {
            // The label names the present state, not the effect of the click: "in Projekten" means
            // that it is shown now, and a click turns that off. The tooltip spells out both.
            auto *sicht = sperrbar(new Knopf(
                {.text = d.showProjects ? QStringLiteral("in Projekten") : QStringLiteral("nur hier"),
                 .onPressed = [this, d] { umschalten(d); },
                 .art = d.showProjects ? KnopfArt::tonal : KnopfArt::standard,
                 .klein = true,
                 .tooltip = d.showProjects ? QStringLiteral("Erscheint in Projekten und im Portal – klicken, um das abzustellen")
                                           : QStringLiteral("Erscheint nirgends – klicken, um es in Projekten zu zeigen")}));
            sicht->setObjectName(QStringLiteral("dokument-sicht-") + nummer);
            teile.append(sicht);
        }
        if (d.istPdf && voll().kiAuslesen) {
            // A reading runs beside changes; a second one waits until the first is done.
            auto *lesen = new Knopf({.text = m_liest == d.id ? QStringLiteral("liest …") : QStringLiteral("Auslesen"),
                                     .onPressed = [this, d] { auslesen(d); },
                                     .klein = true});
            lesen->setObjectName(QStringLiteral("auslesen-") + nummer);
            // While m_liest is set, the read buttons of all rows are disabled, but only the row
            // being read changes its label. With m_liest at 7, row 7 says "liest …" and row 8
            // still says "Auslesen". An empty m_liest equals no id.
            lesen->setEnabled(!m_liest);
            teile.append(lesen);
        }
        QWidget *weg = sperrbar(artikel_karten::entfernenKnopf(QStringLiteral("Dokument entfernen"), [this, d] { entfernen(d); }));
        weg->setObjectName(QStringLiteral("dokument-entfernen-") + nummer);
        teile.append(weg);
    }
    QWidget *zeile = artikel_karten::fliesszeile(teile, 8, 6);
    zeile->setObjectName(QStringLiteral("dokument-") + nummer);
    zeile->setContentsMargins(0, 4, 0, 4);
    return zeile;
}

void DokumenteKarte::zeigeDatei()
{
    m_dateiKnopf->setzeText(m_datei ? artikel_karten::dateiname(*m_datei) : QStringLiteral("Datei wählen …"));
    // The button has room for the bare file name only, so the full path goes into the tooltip.
    m_dateiKnopf->setToolTip(m_datei ? *m_datei : QString());
}

void DokumenteKarte::zeigeLesung()
{
    m_lesungTeil->setVisible(m_lesung.has_value());
    if (m_lesung)
        m_lesungAnzeige->zeige(*m_lesung, m_auswahl);
}

void DokumenteKarte::oeffnen(const ArtikelDokument &d)
{
    // The coroutine holds a share in the repository, which keeps it alive until the document has
    // been loaded.
    const std::shared_ptr<TechnikRepository> repository = m_container.read(technikRepositoryProvider);
    // d belongs to the click handler of a row, and zeige can remove that row while the coroutine
    // waits; the values needed are therefore copied before it starts.
    const qint64 artikel = id();
    const qint64 dokument = d.id;
    const QString name = d.fileName;
    // A lambda coroutine finds its captures in the lambda object and not in its own frame, so that
    // object has to live until the task ends. The same holds for the other calls of starte here.
    starte([this, repository, artikel, dokument, name]() -> QCoro::Task<> {
        QCoro::Task<QByteArray> laden = repository->dokument(artikel, dokument);
        co_await artikel_karten::dateiZeigen(this, std::move(laden), name);
    });
}

void DokumenteKarte::entfernen(const ArtikelDokument &d)
{
    const qint64 artikel = id();
    const qint64 dokument = d.id;
    starte([this, artikel, dokument]() -> QCoro::Task<> {
        // Nothing is sent before the answer; a "no" ends the coroutine without touching the
        // server.
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), QStringLiteral("Dokument wirklich entfernen?"),
                                                   QStringLiteral("Dokument entfernen"), true);
        if (!ja)
            co_return;
        // The change captures only the two ids and gets the repository as an argument, so it does
        // not depend on the card.
        TechnikAenderung aenderung = [artikel, dokument](TechnikRepository &r) { return r.dokumentEntfernen(artikel, dokument); };
        co_await lauf(std::move(aenderung));
    });
}

void DokumenteKarte::umschalten(const ArtikelDokument &d)
{
    const qint64 artikel = id();
    const qint64 dokument = d.id;
    starte([this, artikel, dokument]() -> QCoro::Task<> {
        // The request carries no target state, just the two ids, so what the new visibility will
        // be is not decided here.
        TechnikAenderung aenderung = [artikel, dokument](TechnikRepository &r) { return r.dokumentSicht(artikel, dokument); };
        co_await lauf(std::move(aenderung));
    });
}

void DokumenteKarte::waehleDatei()
{
    starte([this]() -> QCoro::Task<> {
        const std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen();
        // A cancelled choice keeps the file chosen before.
        if (!pfad)
            co_return;
        m_datei = pfad;
        zeigeDatei();
    });
}

void DokumenteKarte::hochladen()
{
    // The file is checked first, so that a missing one is reported; a change already running makes
    // the click end without a message.
    if (!m_datei) {
        aktion::melde(this, QStringLiteral("Keine Datei gewählt."));
        return;
    }
    if (laeuft())
        return;
    // The form is read before the coroutine starts, so that edits made during the upload do not
    // alter what is sent.
    const qint64 artikel = id();
    const QString art = gezeigteArt();
    const QString datei = *m_datei;
    const bool zeigen = m_zeigen;
    // A title of spaces alone becomes empty and so counts as left blank, the case for which the
    // placeholder announces the file name.
    const QString titel = m_titel->text().trimmed();
    starte([this, artikel, art, datei, zeigen, titel]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, art, datei, zeigen, titel](TechnikRepository &r) {
            return r.dokumentHochladen(artikel, art, datei, zeigen, titel);
        };
        const bool ok = co_await lauf(std::move(aenderung));
        // After a failure the file and the title stay in the form, so the upload can be repeated.
        // After a success only these two are cleared; the kind and the checkbox keep their setting
        // for the next document.
        if (!ok)
            co_return;
        m_datei.reset();
        zeigeDatei();
        m_titel->setzeText(QString());
    });
}

void DokumenteKarte::technikSpeichern()
{
    const qint64 artikel = id();
    // Takes the rows as they are at the click; later typing in the table does not change a save
    // that is under way.
    const QList<TechnischeZeile> zeilen = m_tabelle->zeilen();
    starte([this, artikel, zeilen]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, zeilen](TechnikRepository &r) { return r.technikSpeichern(artikel, zeilen); };
        co_await lauf(std::move(aenderung));
    });
}

void DokumenteKarte::auslesen(const ArtikelDokument &d)
{
    // Guards against a second start beside the disabled buttons, as m_liest has room for one
    // document only.
    if (m_liest)
        return;
    // Both members are set before zeige, which draws the disabled buttons from m_liest and the
    // spinner from m_lesung.
    m_liest = d.id;
    m_lesung = JsonWert::objekt({{"_wartet", true}}).toMap();
    zeige();
    const std::shared_ptr<TechnikRepository> repository = m_container.read(technikRepositoryProvider);
    const qint64 artikel = id();
    const qint64 dokument = d.id;
    starte([this, repository, artikel, dokument]() -> QCoro::Task<> {
        QCoro::Task<JsonObjekt> lesen = repository->auslesen(artikel, dokument);
        // Awaited directly and not through lauf, unlike the changes to the article. An empty
        // result means that the reading failed.
        const std::optional<JsonObjekt> antwort = co_await aktion::mitFehleranzeige(this, std::move(lesen));
        // Reset on both outcomes and before zeige, or the read buttons would be drawn disabled
        // again and stay so.
        m_liest.reset();
        if (!antwort) {
            // Builds a failure in the form of a server answer, so that DatenblattLesung shows it
            // through its usual error branch.
            m_lesung = JsonWert::objekt({{"ok", false}, {"fehler", "Das hat nicht geklappt."}}).toMap();
            m_auswahl.clear();
        } else {
            m_lesung = *antwort;
            // Each line starts out ticked: three lines give {true, true, true}. The round brackets
            // matter, as they ask for a size and a fill value, where braces would mean a list of
            // elements.
            m_auswahl = QList<bool>(gelesenerDaten(*antwort).size(), true);
        }
        // Created before zeige because the rebuild removes the document rows and the content of
        // the reading, and with them a widget that may hold the focus.
        const artikel_karten::FokusMerker fokus(this);
        zeige();
        fokus.zurueck();
    });
}

void DokumenteKarte::uebernehmen()
{
    if (!m_lesung)
        return;
    QList<std::pair<QString, QString>> werte;
    // Derived from the same m_lesung as the display, so index i means the same line here as at its
    // checkbox.
    const QList<JsonObjekt> gelesen = gelesenerDaten(*m_lesung);
    for (qsizetype i = 0; i < gelesen.size(); ++i) {
        // A missing tick counts as not ticked, just as in the display. The ticks {true, false,
        // true} on three lines pass on the first and the third.
        if (i >= m_auswahl.size() || !m_auswahl.at(i))
            continue;
        const JsonWert &label = gelesen.at(i)["label"];
        const JsonWert &wert = gelesen.at(i)["value"];
        werte.append({label.isNull() ? QString() : label.alsText(), wert.isNull() ? QString() : wert.alsText()});
    }
    // Fills the table on screen only; the values reach the server when the table's save button
    // calls technikSpeichern.
    m_tabelle->uebernehmen(werte);
    // The reading is used up at this point, and the empty m_lesung makes zeigeLesung hide it.
    // werte holds its own strings and does not depend on it.
    m_lesung.reset();
    zeigeLesung();
}

} // namespace quorvel::material
