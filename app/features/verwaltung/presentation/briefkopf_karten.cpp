// The cards of the letterhead form and how they show the form's state.

#include "bogen_karte.h"
#include "briefkopf_bilder.h"
#include "briefkopf_formular.h"
#include "briefkopf_teile.h"
#include "raender_karte.h"

#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int logoBoxBreite = 260;
constexpr int logoBoxHoehe = 120;
constexpr int logoInnen = 8;
constexpr int reihenAbstand = 10;
constexpr int sigHtmlZeilen = 12;

// Neither the container nor its children are given a parent here. The layout sits on w, so adding
// each part makes w its Qt parent, and w itself is owned by whatever layout the caller puts it
// into. Each pointer in teile must be a live widget that may be moved to a new parent.
QWidget *fluss(const QList<QWidget *> &teile)
{
    auto *w = new QWidget;
    auto *l = new FliessLayout(reihenAbstand, reihenAbstand, w);
    for (QWidget *t : teile)
        l->addWidget(t);
    return w;
}

// The object name is set only when a key is passed; a plain hint stays unnamed. The returned label
// has no parent yet, so the caller has to add it to a layout or it is never freed.
QLabel *hinweis(const QString &text, const QString &schluessel = {})
{
    auto *h = new FeldHinweis(text);
    if (!schluessel.isEmpty())
        h->setObjectName(schluessel);
    return h;
}

// onChanged is moved into the Haken and lives as long as it does. The callers' lambdas capture the
// form's this, so these check boxes must stay inside the form and not outlive it.
Haken *haken(const QString &schluessel, const QString &label, bool an, std::function<void(bool)> onChanged)
{
    auto *h = new Haken(label, an, std::move(onChanged));
    h->setObjectName(schluessel);
    return h;
}

} // namespace

// Cards build their text fields through this method, because it does more than create a widget: it
// decides whether the key exists, fills in the loaded text, names the input and registers it in
// eingaben. A Feld created directly in a card would be missing from that map. The result may be
// nullptr, so a caller that uses the field itself has to test it first, as _signaturHtmlFelder
// does; QVBoxLayout::addWidget skips a null widget with a warning.
Feld *BriefkopfFormular::_f(const QString &schluessel, FeldParameter p)
{
    if (!_vorher.enthaelt(schluessel))
        return nullptr;
    // The loaded value replaces any text the caller put into p, so setting .text at a call site
    // has no effect.
    p.text = _vorher[schluessel];
    // The label is copied before p is moved into the Feld. Reading p.label afterwards for the
    // accessible name would read a moved-from string.
    const QString label = p.label;
    auto *feld = new Feld(std::move(p));
    // The right column is narrow: a long label wraps rather than widening the column.
    if (auto *beschriftung = feld->findChild<Beschriftung *>())
        beschriftung->setWordWrap(true);
    // Only the object name of sig_html is spelled with a hyphen. The map below still uses the form
    // key with the underscore, so look the field up in eingaben as "sig_html" but by object name
    // as "sig-html".
    feld->eingabe()->setObjectName(schluessel == QLatin1String("sig_html") ? QStringLiteral("sig-html") : schluessel);
    feld->eingabe()->setAccessibleName(label);
    // The map holds one field per key. A second _f call with the same key would replace the
    // pointer, and the first field would stay visible but no longer be reachable through eingaben.
    eingaben.insert(schluessel, feld);
    // Margins, address, font and signature are checked as a whole: an edit there makes the
    // messages of the last save stale.
    if (!BriefkopfFelder::textSchluessel().contains(schluessel))
        connect(feld, &Feld::textGeaendert, this, [this] { _randGeaendert(); });
    return feld;
}

// Builds all three explanatory sentences at once and leaves it to zeigeZustand to pick the visible
// ones. That method tests only m_satzAn before it uses all three, so the three pointers must be
// set together.
QWidget *BriefkopfFormular::_schalterKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Briefpapier")});
    karte->setObjectName(QStringLiteral("karte-briefpapier"));
    karte->inhalt()->addWidget(haken(QStringLiteral("own_letterhead"), QStringLiteral("Eigenes Briefpapier benutzen"), _eigenes,
                                     [this](bool an) {
                                         // The member has to change before zeigeZustand runs,
                                         // since that method reads _eigenes and not the check box.
                                         // In the other order the sentences would show the
                                         // previous position of the switch.
                                         _eigenes = an;
                                         zeigeZustand();
                                     }));
    karte->inhalt()->addSpacing(6);
    karte->inhalt()->addWidget(hinweis(QStringLiteral("Euer Briefpapier als PDF hinterlegen und die Lage von Text und Anschrift "
                                                      "darauf abstimmen.")));
    m_satzAn = hinweis(QStringLiteral("Mit Haken liegt euer Bogen unter Angeboten, Rechnungen und Lieferscheinen. Ränder und Lage "
                                      "der Anschrift stimmt ihr darauf ab."),
                       QStringLiteral("satz-an"));
    m_satzAus = hinweis(QStringLiteral("Ohne Haken druckt Quorvel den Briefkopf selbst: Logo, Absenderzeile und Fusszeile kommen "
                                       "aus den Angaben dieses Briefkopfs."),
                        QStringLiteral("satz-aus"));
    m_satzBogenBleibt = hinweis(QStringLiteral("Euer hochgeladener Bogen bleibt gespeichert, wird aber nicht verwendet. Wer den "
                                               "Haken wieder setzt, hat ihn wieder."),
                                QStringLiteral("satz-bogen-bleibt"));
    karte->inhalt()->addWidget(m_satzAn);
    karte->inhalt()->addWidget(m_satzAus);
    karte->inhalt()->addWidget(m_satzBogenBleibt);
    return karte;
}

QWidget *BriefkopfFormular::absenderKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Absender")});
    karte->setObjectName(QStringLiteral("karte-absender"));
    QVBoxLayout *l = karte->inhalt();
    // Each entry comes from _f, so a key the letterhead does not offer reaches the Reihe as a
    // nullptr entry, not as an empty field.
    l->addWidget(new Reihe({_f(QStringLiteral("name"), {.label = QStringLiteral("Interne Bezeichnung *"),
                                                        .platzhalter = QStringLiteral("z. B. nordlicht-events.de"),
                                                        .hinweis = QStringLiteral("Nur zur Auswahl in der Anwendung."),
                                                        .autofocus = true}),
                            _f(QStringLiteral("brand_name"),
                               {.label = QStringLiteral("Markenname auf dem Dokument"),
                                .hinweis = QStringLiteral("Erscheint oben rechts, solange kein Logo hinterlegt ist.")})}));
    l->addWidget(_f(QStringLiteral("owner_name"),
                    {.label = QStringLiteral("Rechnungssteller *"),
                     .hinweis = QStringLiteral("Der rechtlich verantwortliche Name oder die Firmierung.")}));
    l->addWidget(_f(QStringLiteral("street"), {.label = QStringLiteral("Strasse und Hausnummer")}));
    auto *ort = new Reihe({_f(QStringLiteral("zip"), {.label = QStringLiteral("PLZ")}),
                           _f(QStringLiteral("city"), {.label = QStringLiteral("Ort")})});
    ort->setzeAnteile({1, 2});
    ort->setzeUmbruch(0, Reihe::luecke);
    l->addWidget(ort);
    l->addWidget(new Reihe({_f(QStringLiteral("phone"), {.label = QStringLiteral("Telefon")}),
                            _f(QStringLiteral("email"), {.label = QStringLiteral("E-Mail")}),
                            _f(QStringLiteral("website"), {.label = QStringLiteral("Webseite")})}));
    return karte;
}

QWidget *BriefkopfFormular::steuerKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Steuer und Bank")});
    karte->setObjectName(QStringLiteral("karte-steuer"));
    QVBoxLayout *l = karte->inhalt();
    l->addWidget(new Reihe(
        {_f(QStringLiteral("tax_number"), {.label = QStringLiteral("Steuernummer")}),
         _f(QStringLiteral("vat_id"), {.label = QStringLiteral("USt-IdNr."),
                                        .platzhalter = QStringLiteral("DE123456789"),
                                        .hinweis = QStringLiteral("Pflicht für Rechnungen ohne Umsatzsteuer an EU-Unternehmen.")})}));
    l->addWidget(new Reihe({_f(QStringLiteral("bank_name"), {.label = QStringLiteral("Bank")}),
                            _f(QStringLiteral("iban"), {.label = QStringLiteral("IBAN")}),
                            _f(QStringLiteral("bic"), {.label = QStringLiteral("BIC")})}));
    return karte;
}

// The part for the stored logo is built only if a logo exists now; zeigeZustand can hide it later
// but cannot create it. The title, file name, choose and discard widgets are created in every
// case, and zeigeZustand uses them without a null test, so this card must be built before the
// first call of that method.
QWidget *BriefkopfFormular::logoKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Logo")});
    karte->setObjectName(QStringLiteral("karte-logo"));
    QVBoxLayout *l = karte->inhalt();
    // Both conditions are needed: the picture is loaded by id, and the dereference of
    // m_briefkopf.id below would be undefined for a letterhead that has none yet.
    if (_hatLogo && m_briefkopf.id) {
        m_logoGespeichert = new QWidget;
        auto *gespeichert = new QVBoxLayout(m_logoGespeichert);
        gespeichert->setContentsMargins(0, 0, 0, 12);
        gespeichert->setSpacing(8);
        auto *logo = new LogoBild(*m_briefkopf.id, logoBoxBreite, logoBoxHoehe, true, nullptr, m_container);
        logo->setzeRahmen(logoInnen);
        logo->setAccessibleName(QStringLiteral("Gespeichertes Logo"));
        gespeichert->addWidget(logo, 0, Qt::AlignLeft);
        // The button gets no action here. zeigeZustand sets it, because the action depends on
        // whether the form is busy; the same goes for the choose button below.
        m_logoEntfernen = new Knopf({.text = QStringLiteral("Logo entfernen"), .art = KnopfArt::gefahr});
        m_logoEntfernen->setObjectName(QStringLiteral("logo-entfernen"));
        gespeichert->addWidget(m_logoEntfernen, 0, Qt::AlignLeft);
        l->addWidget(m_logoGespeichert);
    }
    // The text stays empty until zeigeZustand sets it to replace or upload, depending on _hatLogo.
    m_logoTitel = new Beschriftung(QString(), false);
    l->addWidget(m_logoTitel);
    m_logoWaehlen = new Knopf({.text = QStringLiteral("Datei wählen"), .ende = KnopfEnde::dialog});
    m_logoWaehlen->setObjectName(QStringLiteral("logo-waehlen"));
    auto *name = textLabel(QString(), Schrift::klein());
    name->setObjectName(QStringLiteral("logo-datei"));
    m_logoName = name;
    // Discarding drops only the file chosen in this form. _hatLogo is untouched, so a logo already
    // stored stays in place and stays visible.
    m_logoVerwerfen = new TextKnopf(QStringLiteral("Auswahl verwerfen"), [this] {
        logoDatei.reset();
        zeigeZustand();
    });
    m_logoVerwerfen->setObjectName(QStringLiteral("logo-verwerfen"));
    l->addWidget(fluss({m_logoWaehlen, name, m_logoVerwerfen}));
    l->addSpacing(8);
    QString text = QStringLiteral("JPG, PNG oder WEBP. SVG geht nicht – bitte als PNG mit weissem oder hellem Hintergrund.");
    if (m_briefkopf.kenntSchalter())
        text += QStringLiteral(" Mit eigenem Briefpapier wird das Logo nicht gedruckt: es steht schon auf dem Bogen.");
    l->addWidget(hinweis(text, QStringLiteral("logo-hinweis")));
    l->addWidget(_f(QStringLiteral("logo_height"), {.label = QStringLiteral("Höhe auf dem Dokument (mm)"), .zahl = true}));
    return karte;
}

// The card keeps its own chosen files and only reports that something changed. The refresh is
// needed because zeigeZustand asks for those files when it decides whether to show the sentence
// about the kept sheet.
QWidget *BriefkopfFormular::bogenKarte()
{
    m_bogenKarte = new BogenKarte(m_briefkopf, m_waehler, nullptr, m_container);
    connect(m_bogenKarte, &BogenKarte::geaendert, this, [this] { zeigeZustand(); });
    return m_bogenKarte;
}

// The card receives _f as a factory instead of creating fields itself. Margin fields thus land in
// eingaben like those of the other cards, and edits to keys outside textSchluessel() reach
// _randGeaendert. The lambda holds this, so the card must not outlive the form.
QWidget *BriefkopfFormular::raenderKarte()
{
    m_raender = new RaenderKarte(m_briefkopf, [this](const QString &schluessel, FeldParameter p) { return _f(schluessel, std::move(p)); });
    return m_raender;
}

QWidget *BriefkopfFormular::versandKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("Versand und Reihenfolge")});
    karte->setObjectName(QStringLiteral("karte-versand"));
    QVBoxLayout *l = karte->inhalt();
    l->addWidget(_f(QStringLiteral("reply_email"),
                    {.label = QStringLiteral("Absenderadresse für E-Mails"),
                     .hinweis = QStringLiteral("Leer lassen, dann gilt die Adresse aus den Einstellungen.")}));
    l->addWidget(_f(QStringLiteral("sort_order"), {.label = QStringLiteral("Sortierung"), .zahl = true}));
    l->addWidget(haken(QStringLiteral("is_default"), QStringLiteral("Standardbriefkopf"), _standard, [this](bool an) {
        _standard = an;
        zeigeZustand();
    }));
    return karte;
}

// The choice of the signature kind and the HTML fields hang on the same kenntSignaturHtml() test.
// Without it m_sigArtPunkte stays empty and m_sigBericht stays null; zeigeZustand and
// zeigeHinweise both cope with that.
QWidget *BriefkopfFormular::_signaturKarte()
{
    auto *karte = new Karte({.titel = QStringLiteral("E-Mail-Signatur")});
    karte->setObjectName(QStringLiteral("karte-signatur"));
    QVBoxLayout *l = karte->inhalt();
    // This callback only stores the value. zeigeZustand reads neither _sigAn nor _sigLogo, so no
    // refresh is needed; if a widget is ever made to follow one of them, its callback has to call
    // zeigeZustand as the other switches do.
    l->addWidget(haken(QStringLiteral("sig_aktiv"), QStringLiteral("Signatur an Belegmails anhängen"), _sigAn,
                       [this](bool an) { _sigAn = an; }));
    l->addSpacing(6);
    l->addWidget(hinweis(
        QStringLiteral("Gilt für Angebot, Auftragsbestätigung, Rechnung, Lieferschein, Packliste, Zahlungserinnerung und Mahnung "
                       "mit diesem Briefkopf. Name, Anschrift, E-Mail und Webseite kommen aus den Angaben dieses Briefkopfs, das "
                       "Logo aus dem Feld «Logo». Ist die Signatur an, entfallen die Schlusszeilen mit Name und Marke am Ende der "
                       "Mailvorlagen.")));
    if (m_briefkopf.kenntSignaturHtml())
        l->addWidget(_signaturArtWahl());
    l->addWidget(_f(QStringLiteral("sig_funktion"),
                    {.label = QStringLiteral("Zeile unter dem Namen"), .platzhalter = QStringLiteral("z. B. Selvaro & Broadcast")}));
    l->addWidget(_f(QStringLiteral("sig_telefon_label"),
                    {.label = QStringLiteral("Beschriftung der Telefonnummer"), .platzhalter = QStringLiteral("z. B. Mobil")}));
    l->addWidget(_f(QStringLiteral("sig_telefon"),
                    {.label = QStringLiteral("Telefonnummer"),
                     .platzhalter = QStringLiteral("z. B. +49 171 2345678"),
                     .hinweis = QStringLiteral("Leer lassen, dann steht keine Telefonzeile in der Signatur. Das Telefon der "
                                               "Absenderangaben wird dafür nicht benutzt.")}));
    l->addWidget(_f(QStringLiteral("sig_farbe"),
                    {.label = QStringLiteral("Farbe (#RRGGBB)"),
                     .platzhalter = QStringLiteral("#1F6FEB"),
                     .hinweis = QStringLiteral("Strich neben dem Logo, Zeile unter dem Namen und Webadresse. Leer lassen für "
                                               "#1F6FEB.")}));
    // The right column is narrow: the long label wraps rather than widening the column.
    auto *sigLogo = haken(QStringLiteral("sig_logo"), QStringLiteral("Logo dieses Briefkopfs in der Signatur zeigen"), _sigLogo,
                          [this](bool an) { _sigLogo = an; });
    sigLogo->setzeUmbruch(true);
    l->addWidget(sigLogo);
    l->addSpacing(6);
    l->addWidget(hinweis(QStringLiteral("Das Logo wird in die Mail eingebettet (kein Abruf von einem fremden Server) und auf "
                                        "höchstens 180 × 48 Punkte angezeigt. Hat der Briefkopf kein Logo, steht die Signatur "
                                        "ohne Bild.")));
    if (m_briefkopf.kenntSignaturHtml())
        l->addWidget(_signaturHtmlFelder());
    return karte;
}

// The options do not exclude each other by themselves. Choosing one stores its value in _sigArt,
// and zeigeZustand then marks each option by comparing. Choosing the second, for example, sets
// _sigArt to "html", so the "felder" option compares unequal and is cleared while the "html"
// option is marked.
QWidget *BriefkopfFormular::_signaturArtWahl()
{
    auto *wahl = new QWidget;
    wahl->setObjectName(QStringLiteral("sig-art"));
    auto *l = new QVBoxLayout(wahl);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(new Beschriftung(QStringLiteral("Art der Signatur"), false));
    const QList<std::pair<QString, QString>> arten{
        {QStringLiteral("felder"),
         QStringLiteral("Aus den Feldern bauen (Zeile, Telefon, Farbe und Logo wie unten; bei allen Briefköpfen gleich aufgebaut)")},
        {QStringLiteral("html"), QStringLiteral("Eigenes HTML (unten einfügen; wird beim Speichern bereinigt)")}};
    for (const auto &[art, text] : arten) {
        // The callback runs long after the local list arten is gone, so it captures its own copy
        // of the value.
        const QString wert = art;
        auto *punkt = new Optionspunkt(text, _sigArt == art, [this, wert] {
            _sigArt = wert.isEmpty() ? QStringLiteral("felder") : wert;
            zeigeZustand();
        });
        punkt->setzeUmbruch(true);
        punkt->setObjectName(QStringLiteral("sig-art-") + art);
        punkt->setAccessibleName(text);
        // zeigeZustand compares this property with _sigArt, so it must hold the raw value
        // ("felder" or "html"), not the displayed text.
        punkt->setProperty("art", art);
        m_sigArtPunkte.append(punkt);
        l->addWidget(punkt);
    }
    l->addSpacing(4);
    l->addWidget(hinweis(
        QStringLiteral("Die Felder von «Zeile unter dem Namen» bis «Logo» gelten für die Art «Aus den Feldern», das Textfeld «Eigenes "
                       "HTML» für die Art «Eigenes HTML». Beides bleibt gespeichert; welche Art in die Mail kommt, bestimmt diese "
                       "Auswahl (und der Haken «Signatur an Belegmails anhängen»).")));
    return wahl;
}

QWidget *BriefkopfFormular::_signaturHtmlFelder()
{
    auto *teil = new QWidget;
    auto *l = new QVBoxLayout(teil);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    Feld *html = _f(
        QStringLiteral("sig_html"),
        {.label = QStringLiteral("Eigenes HTML (für die Art «Eigenes HTML»)"),
         .hinweis = QStringLiteral(
             "Erlaubt sind die Tags table, tr, td, a, img, br, b, strong, span, div und p mit Stilen für Farbe, Schrift, Abstand, "
             "Rahmen, Breite und Höhe. Links nur mit https, mailto oder tel; Bilder nur mit https von der Webseite dieses "
             "Briefkopfs oder von den erlaubten Bildquellen (unten). Das Logo dieses Briefkopfs steht als Bild mit der Quelle "
             "{logo}, zum Beispiel <img src=\"{logo}\" width=\"180\" height=\"48\" alt=\"Name\"> (eingebettet, kein Abruf von "
             "außen). Skripte, Formulare, Ereignisattribute, Stilblöcke, Kommentare, Fremdbilder und Zählpixel (Bilder, deren "
             "Breite oder Höhe unter 3 Pixel liegt, auch von erlaubten Rechnern) werden entfernt; was entfiel, steht hier. "
             "Höchstens 20000 Zeichen. Die Nur-Text-Fassung wird aus dem HTML abgeleitet."),
         .zeilen = sigHtmlZeilen});
    // _f returns nullptr when the loaded values have no sig_html, so the font may only be set on a
    // field that exists.
    if (html)
        html->mehrzeilig()->setFont(Schrift::nummer().schrift);
    l->addWidget(html);
    // The report starts empty and hidden; zeigeHinweise fills it and shows it only when there is
    // something to report.
    m_sigBericht = new Meldung(QString(), MarkenArt::warn);
    m_sigBericht->setObjectName(QStringLiteral("sig-html-bericht"));
    m_sigBericht->hide();
    l->addWidget(m_sigBericht);
    l->addSpacing(12);
    l->addWidget(_f(QStringLiteral("sig_bild_hosts"),
                    {.label = QStringLiteral("Erlaubte Bildquellen (zusätzlich zur Webseite dieses Briefkopfs)"),
                     .platzhalter = QStringLiteral("z. B. bilder.nordlicht.example, cdn.nordlicht.example"),
                     .hinweis = QStringLiteral(
                         "Rechnernamen, durch Komma getrennt, ohne https:// (ein Eintrag erlaubt auch seine Unterdomänen). Bilder "
                         "von anderen Adressen werden aus dem HTML entfernt, damit kein Fremdbild in die Mails gelangt. Sehr "
                         "kleine Bilder (Zählpixel, Breite oder Höhe unter 3 Pixel) werden auch von erlaubten Rechnern entfernt. "
                         "Die Webseite des Briefkopfs ist immer erlaubt.")}));
    l->addWidget(hinweis(QStringLiteral("Die Vorschau der fertigen Signatur zeigt das Portal (Briefköpfe › Bearbeiten, Karte "
                                        "«E-Mail-Signatur»): Vorschau im Portal.")));
    return teil;
}

// The sample button needs an id, so it exists only for a saved letterhead, and m_muster stays null
// for a new one. m_knoepfe is always created, and zeigeZustand uses it without a null test, so
// this bar has to be built before that method is called.
QWidget *BriefkopfFormular::knopfLeiste()
{
    auto *leiste = new QWidget;
    auto *l = new QVBoxLayout(leiste);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(18);
    QList<QWidget *> mitte;
    if (!_neu()) {
        m_muster = new MusterKnopf(*m_briefkopf.id, QStringLiteral("Musterbeleg"), false, nullptr, m_container);
        mitte.append(m_muster);
    }
    // The callbacks run the coroutines through m_scope. The lambdas are not coroutines themselves:
    // they return the task of a member function, which refers to the form and not to the lambda's
    // captures, so the lambda may be destroyed while the task is still suspended.
    m_knoepfe = new FormularKnoepfe({.onSpeichern = [this] { m_scope.starte([this] { return _speichern(); }); },
                                     .onAbbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); },
                                     .speichernText = _neu() ? QStringLiteral("Anlegen") : QStringLiteral("Speichern"),
                                     .mitte = mitte});
    l->addWidget(m_knoepfe);
    return leiste;
}

// Derives the whole display from the members, without regard to what changed, so it can be called
// after any change and as often as needed. Null tests guard the widgets that some letterheads
// lack; the logo widgets without a test and m_knoepfe must exist, which means logoKarte and
// knopfLeiste have run. Change the members first, then call this.
void BriefkopfFormular::zeigeZustand()
{
    if (m_satzAn) {
        // The two entries of gehalten() stand for sheets already kept, and one is enough. With
        // _eigenes false, entries false and true, and no file chosen, gespeichert is true, so
        // m_satzAus and m_satzBogenBleibt show and m_satzAn is hidden. With _eigenes true only
        // m_satzAn shows.
        const bool gespeichert = m_bogenKarte && (m_bogenKarte->gehalten().at(0) || m_bogenKarte->gehalten().at(1));
        m_satzAn->setVisible(_eigenes);
        m_satzAus->setVisible(!_eigenes);
        m_satzBogenBleibt->setVisible(!_eigenes && (gespeichert || !gewaehlteBoegen().isEmpty()));
    }
    if (m_bogenKarte) {
        // The card is hidden, not deleted, so the object and the state it holds survive switching
        // off and on again.
        m_bogenKarte->setVisible(_bogenKarte());
        m_bogenKarte->setzeBeschaeftigt(beschaeftigt);
    }

    if (m_logoGespeichert)
        m_logoGespeichert->setVisible(_hatLogo);
    // While the form is busy the button gets an empty function, which takes away the handler that
    // would start a second task; the next call with beschaeftigt false puts it back. The empty
    // value is spelled out as std::function so that both branches of the conditional share one
    // type.
    if (m_logoEntfernen)
        m_logoEntfernen->setzeAktion(beschaeftigt ? std::function<void()>()
                                                  : [this] { m_scope.starte([this] { return _logoEntfernen(); }); });
    // The title follows the stored logo and the line below follows the chosen file; the two are
    // independent. With a logo stored and nothing chosen, it reads "Logo ersetzen" above "Keine
    // Datei ausgewählt."
    m_logoTitel->setze(_hatLogo ? QStringLiteral("Logo ersetzen") : QStringLiteral("Logo hochladen"), false);
    m_logoName->setText(logoDatei ? briefkopf_teile::dateiname(*logoDatei) : QStringLiteral("Keine Datei ausgewählt."));
    m_logoVerwerfen->setVisible(logoDatei.has_value());
    m_logoWaehlen->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { _logoWaehlen(); });

    // Exactly the options whose value equals _sigArt are marked. The list is empty when the
    // letterhead offers no choice, and the loop then does nothing.
    for (Optionspunkt *punkt : m_sigArtPunkte)
        punkt->setzeGewaehlt(punkt->property("art").toString() == _sigArt);

    m_knoepfe->setzeBeschaeftigt(beschaeftigt);
    if (m_muster)
        m_muster->setEnabled(!beschaeftigt);
    // m_loeschen starts as nullptr and is not created by any card method here, so it is touched
    // only once it has been assigned.
    if (m_loeschen)
        m_loeschen->setzeAktion(beschaeftigt ? std::function<void()>()
                                              : [this] { m_scope.starte([this] { return _loeschen(); }); });
}

// Picks this letterhead's entry out of the messages for all ids. If alle holds 7 with "script" and
// "onclick", the form with id 7 shows "Beim Bereinigen entfernt: script; onclick." A form without
// the report widget or without an id has nothing to show and returns early.
void BriefkopfFormular::zeigeHinweise(const QHash<qint64, QStringList> &alle)
{
    if (!m_sigBericht || !m_briefkopf.id)
        return;
    // value() yields an empty list for an id that is absent, so a report left from an earlier call
    // is hidden below instead of staying on screen.
    const QStringList hinweise = alle.value(*m_briefkopf.id);
    m_sigBericht->setze(QStringLiteral("Beim Bereinigen entfernt: ") + hinweise.join(QStringLiteral("; ")) + QStringLiteral("."),
                        MarkenArt::warn);
    m_sigBericht->setVisible(!hinweise.isEmpty());
}

} // namespace quorvel
