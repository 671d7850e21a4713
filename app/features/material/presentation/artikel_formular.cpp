/*
 * Runs the form that creates or edits an article or a service. The constructor turns the article,
 * or the defaults of a new one, into the opening values in m_vorher, wires the handlers and lets
 * baueFormular put the widgets into m_e. Typed text stays in the widgets, while choices and check
 * marks travel through the handlers into members; _jetzt() joins both into one set of values.
 * Saving, cancelling and the guard against leaving compare that set with m_vorher, which stays as
 * it was at opening. That is why m_schutz has to be released before the form navigates away by
 * itself.
 */
#include "artikel_formular.h"

#include "hersteller_auswahl.h"
#include "material_providers.h"
#include "technik_bausteine.h"

#include "core/api/einmalig.h"
#include "core/datei_waehlen.h"
#include "core/async/taskscope.h"
#include "core/parse.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/zweispalten.h"
#include "navigation/navigationcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace quorvel::material {

namespace {

// The text keys the form edits in fields, in their order.
const QStringList &feldSchluessel()
{
    // _jetzt() reads just these keys from m_e.felder, so a new text field needs its key here as
    // well as its widget; otherwise what is typed is neither compared nor sent. The manufacturer
    // and the choices are missing here because _jetzt() adds them separately.
    static const QStringList schluessel{
        QStringLiteral("name"),          QStringLiteral("sku"),        QStringLiteral("unit"),
        QStringLiteral("stock_qty"),     QStringLiteral("short_desc"), QStringLiteral("notes"),
        QStringLiteral("price_day"),     QStringLiteral("vat_percent"), QStringLiteral("price_sale"),
        QStringLiteral("purchase_price"), QStringLiteral("purchase_day_rate"), QStringLiteral("subhire_stock_qty"),
        QStringLiteral("min_stock"),     QStringLiteral("weight_kg"),  QStringLiteral("power_watt"),
        QStringLiteral("barcode"),       QStringLiteral("location"),   QStringLiteral("web_note"),
        QStringLiteral("cost_price")};
    return schluessel;
}

} // namespace

// Article 42 gives "artikel-42" whatever the other arguments are. A new service requested with
// "flat" gives "artikel-neu-1-flat", a new article without a requested price mode
// "artikel-neu-0--".
QString ArtikelFormular::schluessel(std::optional<qint64> artikelId, bool dienst, const std::optional<QString> &preisart)
{
    if (artikelId)
        return QStringLiteral("artikel-%1").arg(*artikelId);
    // An absent price mode is written "-": no price mode is called so.
    return QStringLiteral("artikel-neu-%1-%2").arg(dienst ? 1 : 0).arg(preisart.value_or(QStringLiteral("-")));
}

ArtikelFormular::ArtikelFormular(FormularOptionen optionen, std::optional<ArtikelVoll> voll, bool dienst,
                                 std::optional<QString> preisart, QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_optionen(std::move(optionen)),
      m_voll(std::move(voll)),
      m_dienst(dienst),
      m_preisartGefragt(std::move(preisart))
{
    // The parameters have been moved from by now, so from here on the values are read from the
    // members.
    setObjectName(schluessel(m_voll ? std::optional<qint64>(m_voll->artikel.id) : std::nullopt, m_dienst, m_preisartGefragt));
    if (m_voll) {
        m_vorher = ArtikelFelder::aus(m_voll->artikel.roh);
    } else {
        // A requested mode that istPreisart() rejects becomes "day", yet neu() is still told that
        // a mode was requested.
        const QString modus = m_preisartGefragt && ArtikelFelder::istPreisart(*m_preisartGefragt) ? *m_preisartGefragt
                                                                                                  : QStringLiteral("day");
        m_vorher = ArtikelFelder::neu(m_dienst, modus, m_preisartGefragt.has_value(), m_optionen.mwstStandard);
    }
    // The widgets of choices and check marks are not read back later. The handlers keep these
    // copies current, and _jetzt() takes the values from them.
    m_kenntPreisart = m_vorher.kenntPreisart();
    m_preisart = m_vorher.preisart();
    m_haken = m_vorher.alleHaken();
    m_art = m_vorher[QStringLiteral("kind")];
    m_gebaut = m_vorher[QStringLiteral("is_assembled")];
    m_kategorie = m_vorher[QStringLiteral("category_id")];
    m_lieferant = m_vorher[QStringLiteral("supplier_id")];
    m_ampel = m_vorher[QStringLiteral("web_status")];
    // Navigation from outside asks through this callback; the form's own ways out release it
    // first.
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });

    artikel_formular::Handler h;
    h.art = [this](const QString &art) {
        m_art = art;
        // A kit cannot be sold, so a switch from "bulk" with "sale" to "kit" falls back to "day".
        // This must happen before zeigePreisart(), which offers no "sale" for a kit and would be
        // given a value outside its options.
        if (m_preisart == u"sale" && art != u"bulk" && art != u"serialized")
            m_preisart = QStringLiteral("day");
        zeigeArt();
        zeigePreisart();
    };
    h.gebaut = [this](const QString &gebaut) {
        m_gebaut = gebaut;
        zeigeArt();
    };
    h.kategorie = [this](const QString &wert) { m_kategorie = wert; };
    h.lieferant = [this](const QString &wert) { m_lieferant = wert; };
    h.ampel = [this](const QString &wert) { m_ampel = wert; };
    h.preisart = [this](const QString &wert) {
        m_preisart = wert;
        zeigePreisart();
    };
    h.haken = [this](const QString &schluessel, bool an) {
        m_haken.insert(schluessel, an);
        // The state of track_units decides whether the stock field shows, so a check mark can
        // change the layout.
        zeigeArt();
    };
    h.bildWaehlen = [this] { waehleDatei(true); };
    h.angebotWaehlen = [this] { waehleDatei(false); };
    h.bildAufheben = [this] {
        m_bildDatei.reset();
        m_e.bild->setzeDatei(m_bildDatei);
    };
    h.angebotAufheben = [this] {
        m_angebotDatei.reset();
        m_e.angebot->setzeDatei(m_angebotDatei);
    };
    h.speichern = [this] { m_scope.starte([this] { return _speichern(); }); };
    h.abbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); };
    h.loeschen = [this] { m_scope.starte([this] { return _loeschen(); }); };
    h.bildEntfernen = [this] { m_scope.starte([this] { return _bildEntfernen(); }); };

    const artikel_formular::Anfang anfang{.neu = _neu(),
                                          .dienst = m_dienst,
                                          .verkauf = _verkauf(),
                                          .titel = m_voll ? m_voll->artikel.name : QString(),
                                          .vorher = m_vorher,
                                          .optionen = m_optionen,
                                          .voll = m_voll,
                                          .maxText = _maxText(),
                                          .container = &m_container};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // This creates the widgets that the three calls below dereference, so it has to come first.
    // They then bring visibility and labels in line with the opening values.
    layout->addWidget(artikel_formular::baueFormular(anfang, h, m_e));
    zeigeArt();
    zeigePreisart();
    zeigeBild();
}

// Members are destroyed in reverse order of declaration, so m_scope goes first, while the members
// its coroutines use still exist.
ArtikelFormular::~ArtikelFormular() = default;

void ArtikelFormular::setzeVoll(const ArtikelVoll &voll)
{
    // A form for a new article has no id to match and ignores the reading, as does one opened for
    // another article.
    if (!m_voll || m_voll->artikel.id != voll.artikel.id)
        return;
    // m_vorher stays untouched, so typed changes are still measured against the values the form
    // opened with.
    m_voll = voll;
    zeigeBild();
}

void ArtikelFormular::setzeOptionen(const FormularOptionen &optionen)
{
    m_optionen = optionen;
    // Of the new options only the manufacturer names reach the widgets. The same input object is
    // passed again, which keeps the text typed in it.
    m_e.herstellerAuswahl->setzeEingabe(m_e.hersteller, m_optionen.hersteller);
}

bool ArtikelFormular::zweispaltig() const
{
    return m_e.spalten && m_e.spalten->nebeneinander();
}

bool ArtikelFormular::_verkauf() const
{
    // Decided by how the form was opened and not by the mode chosen since: a new article requested
    // with "sale" still leads back to the goods for sale after a switch to "day".
    if (m_dienst)
        return false;
    if (_neu())
        return m_preisartGefragt == u"sale";
    return m_vorher.kenntPreisart() && m_vorher.preisart() == u"sale";
}

Bereich ArtikelFormular::_neuZiel() const
{
    if (m_dienst)
        return Bereich::dienstleistungen;
    return _verkauf() ? Bereich::verkaufsware : Bereich::material;
}

QString ArtikelFormular::_maxText() const
{
    // The limit from the options comes first, then the one sent with the article; if neither is at
    // least 1, a dash stands in the hint.
    qint64 grenze = m_optionen.maxUploadBytes;
    if (grenze < 1 && m_voll)
        grenze = m_voll->maxUploadBytes;
    return grenze < 1 ? QStringLiteral("–") : bytesLesbar(grenze);
}

ArtikelFelder ArtikelFormular::_jetzt() const
{
    ArtikelFelder::Texte t;
    t.insert(QStringLiteral("manufacturer"), m_e.hersteller->text());
    for (const QString &s : feldSchluessel()) {
        // Without price modes the form has no field for this key, and leaving it out keeps it from
        // being sent at all.
        if (s == u"cost_price" && !m_kenntPreisart)
            continue;
        // A field the form does not show (a service's stock) keeps the value it opened with.
        const Feld *feld = m_e.felder.value(s);
        t.insert(s, feld ? feld->text() : m_vorher[s]);
    }
    t.insert(QStringLiteral("kind"), m_art);
    t.insert(QStringLiteral("is_assembled"), m_gebaut);
    t.insert(QStringLiteral("category_id"), m_kategorie);
    t.insert(QStringLiteral("supplier_id"), m_lieferant);
    t.insert(QStringLiteral("web_status"), m_ampel);
    if (m_kenntPreisart)
        t.insert(QStringLiteral("price_mode"), m_preisart);
    // No widget edits the zollWerte, so they are passed on from the opening values; otherwise
    // saving would lose them.
    return {t, m_haken, m_vorher.zollWerte()};
}

// What shows depends on the kind: the stock (not for serial units, nor for an assembled kit
// with its own units), the kit's choices, and the price modes.
void ArtikelFormular::zeigeArt()
{
    // A service is built without the widgets used below, so going on would dereference null
    // pointers.
    if (m_dienst)
        return;
    const bool set = m_art == u"kit";
    const bool gebaut = set && m_gebaut == u"1";
    // A kit with is_assembled "1" and track_units set hides the stock field. The same kit with "0"
    // shows it again, although track_units keeps its value while its row is hidden.
    const bool eigeneGeraete = m_art == u"serialized" || (gebaut && m_haken.value(QStringLiteral("track_units")));
    m_e.felder.value(QStringLiteral("stock_qty"))->setVisible(!eigeneGeraete);
    m_e.gebaut->setVisible(set);
    // Both points are set here from the one value, so exactly one is chosen; anything other than
    // "1" counts as taking the kit apart.
    m_e.gebautJa->setzeGewaehlt(m_gebaut == u"1");
    m_e.gebautNein->setzeGewaehlt(m_gebaut != u"1");
    m_e.hakenZeilen.value(QStringLiteral("track_units"))->setVisible(gebaut);
    m_e.hakenZeilen.value(QStringLiteral("content_on_docs"))->setVisible(set);
}

void ArtikelFormular::zeigePreisart()
{
    Feld *tag = m_e.felder.value(QStringLiteral("price_day"));
    Feld *verkauf = m_e.felder.value(QStringLiteral("price_sale"));
    // A service's flat price is kept in the same price_day field as its daily rate, so only the
    // label tells the user which is meant.
    const bool pauschal = m_kenntPreisart && m_dienst && m_preisart == u"flat";
    tag->setzeLabel(pauschal ? QStringLiteral("Pauschalpreis (netto)") : QStringLiteral("Tagespreis (netto)"));
    verkauf->setzeLabel(m_kenntPreisart && m_preisart == u"sale" ? QStringLiteral("Verkaufspreis (netto) *")
                                                                 : QStringLiteral("Verkaufspreis (optional)"));
    // The selector is built only when the values know price modes; the labels above are needed
    // either way.
    if (!m_e.preisart)
        return;
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : artikel_formular::preisartOptionen(m_dienst, m_art))
        optionen.append({wert, text});
    // The options depend on the current kind, so they are replaced before the value is chosen
    // among them.
    m_e.preisart->setzeOptionen(optionen);
    m_e.preisart->setzeWert(m_preisart);
}

void ArtikelFormular::zeigeBild()
{
    if (!m_voll)
        return;
    const std::optional<QString> bild = m_voll->bild();
    if (m_e.bildAnzeige) {
        m_e.bildAnzeige->setze(m_voll->artikel.id, bild);
        m_e.bildAnzeige->setVisible(bild.has_value());
    }
    m_e.bildZeile->setText(bild ? QStringLiteral("Bild ersetzen") : QStringLiteral("Bild hochladen"));
    // The button needs both a picture and the right to edit, while deleting the article depends on
    // its own right.
    m_e.bildEntfernen->setVisible(bild.has_value() && m_voll->rechte.bearbeiten);
    m_e.loeschen->setVisible(m_voll->rechte.loeschen);
}

void ArtikelFormular::zeigeFehler(const QStringList &fehler)
{
    m_fehler = fehler;
    m_e.fehler->setzeFehler(fehler);
    // The error box sits in the page head and may be out of sight from the save button. An empty
    // list clears it without moving the page.
    if (!fehler.isEmpty())
        m_e.roll->rolleNachOben();
}

void ArtikelFormular::setzeSpeichert(bool an)
{
    // Saving, deleting and removing the picture share this flag, so one of them keeps the others
    // from starting. The offer is absent on a service and the two last buttons on a new article,
    // hence the null checks.
    m_speichert = an;
    m_e.knoepfe->setzeBeschaeftigt(an);
    m_e.bild->setzeGesperrt(an);
    if (m_e.angebot)
        m_e.angebot->setzeGesperrt(an);
    if (m_e.bildEntfernen)
        m_e.bildEntfernen->setEnabled(!an);
    if (m_e.loeschen)
        m_e.loeschen->setEnabled(!an);
}

void ArtikelFormular::waehleDatei(bool bild)
{
    m_scope.starte([this, bild]() -> QCoro::Task<> {
        const QStringList endungen = bild ? QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                                        QStringLiteral("webp")}
                                          : QStringList{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"),
                                                        QStringLiteral("jpeg")};
        const std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen(QStringLiteral("Dateien"), endungen);
        // A cancelled choice keeps the file chosen before.
        if (!pfad)
            co_return;
        if (bild) {
            m_bildDatei = pfad;
            m_e.bild->setzeDatei(m_bildDatei);
        } else {
            m_angebotDatei = pfad;
            m_e.angebot->setzeDatei(m_angebotDatei);
        }
    });
}

QCoro::Task<> ArtikelFormular::_speichern()
{
    // A second press while a request runs ends here, before anything is read or sent.
    if (m_speichert)
        co_return;
    const ArtikelFelder jetzt = _jetzt();
    const QStringList fehler = jetzt.pruefe();
    if (!fehler.isEmpty()) {
        zeigeFehler(fehler);
        co_return;
    }
    // A chosen file counts as a change even if the texts are equal. A new article is sent even
    // when nothing differs from its defaults.
    if (!_neu() && jetzt.gleichWie(m_vorher) && !_dateiGewaehlt()) {
        m_schutz.loese();
        aktion::melde(this, QStringLiteral("Keine Änderungen."));
        zumArtikel(m_voll->artikel.id);
        co_return;
    }
    setzeSpeichert(true);
    zeigeFehler({});

    const auto repository = m_container.read(technikRepositoryProvider);
    const std::optional<QString> angebot = m_dienst ? std::nullopt : m_angebotDatei;
    const std::optional<QString> bild = m_bildDatei;
    const Nutzlast nutzlast = jetzt.nutzlast();
    const QPointer<ArtikelFormular> selbst(this);
    // Captures copies and not the form. The empty article id marks a creation, and einmalig()
    // supplies the key.
    const auto vorgang = [repository, angebot, bild, nutzlast](QString schluessel) {
        return repository->speichern(angebot, bild, nutzlast, std::nullopt, schluessel);
    };
    // One key per article the user means to create (einmalig::Schluesselpfand).
    const QByteArray inhalt = einmalig::inhalt(nutzlast, angebot.value_or(QString()), bild.value_or(QString()));
    QCoro::Task<ArtikelVoll> schreiben = _neu() ? einmalig::einmalig(this, vorgang, m_schluessel, inhalt)
                                                : repository->speichern(angebot, bild, nutzlast, m_voll->artikel.id);
    const std::function<void(const aktion::Formularfehler &)> gescheitert = [this](const aktion::Formularfehler &f) {
        setzeSpeichert(false);
        if (!f.meldungen.isEmpty())
            zeigeFehler(f.meldungen);
        // Saved, but its answer unreadable: the catalogue is read again and the form has done.
        if (f.erledigt) {
            technikNeuLaden(m_container);
            m_schutz.loese();
            // The unreadable answer leaves the id of a new article unknown, so only its area can
            // be shown.
            if (_neu())
                m_container.read(navigationProvider.notifier()).geheZu(_neuZiel());
            else
                zumArtikel(m_voll->artikel.id);
        }
    };
    const std::optional<ArtikelVoll> antwort =
        co_await aktion::speichereFormular(this, std::move(schreiben), QStringLiteral("Artikel nicht gespeichert"),
                                           QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."), gescheitert);
    // An empty answer means failure, which the callback above has handled. On success the form
    // stays locked, since it is about to be left.
    if (!antwort || !selbst)
        co_return;
    technikNeuLaden(m_container);
    m_schutz.loese();
    const QString standard = !_neu() ? QStringLiteral("Artikel gespeichert.")
        : m_dienst                   ? QStringLiteral("Dienstleistung angelegt.")
                                     : QStringLiteral("Artikel angelegt.");
    aktion::melde(this, antwort->meldung.value_or(standard));
    zumArtikel(antwort->artikel.id);
}

QCoro::Task<> ArtikelFormular::_abbrechen()
{
    const bool darf = co_await _darfGehen();
    if (!darf)
        co_return;
    // The question has been answered; without this the navigation would ask it a second time.
    m_schutz.loese();
    if (_neu())
        m_container.read(navigationProvider.notifier()).geheZu(_neuZiel());
    else
        zumArtikel(m_voll->artikel.id);
}

QCoro::Task<bool> ArtikelFormular::_darfGehen()
{
    // A form that is not on screen lets the user go without a question.
    if (!isVisible())
        co_return true;
    if (_jetzt().gleichWie(m_vorher) && !_dateiGewaehlt())
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

QCoro::Task<> ArtikelFormular::_loeschen()
{
    if (!m_voll)
        co_return;
    const bool ja = co_await aktion::frageNach(
        this, QStringLiteral("Artikel löschen"),
        QStringLiteral("Artikel wirklich löschen? Wird er in Projekten verwendet, wird er stattdessen stillgelegt."),
        QStringLiteral("Artikel löschen"), true);
    // The form may have been hidden, or a save started, while the question was open, so both are
    // checked again.
    if (!ja || !isVisible() || m_speichert)
        co_return;
    setzeSpeichert(true);
    const qint64 id = m_voll->artikel.id;
    const auto repository = m_container.read(technikRepositoryProvider);
    const QPointer<ArtikelFormular> selbst(this);
    QCoro::Task<LoeschErgebnis> loeschung = repository->loeschen(id);
    // The lambda captures the container and not the form, so reloading does not depend on the form
    // still existing.
    ProviderContainer &container = m_container;
    const std::optional<LoeschErgebnis> ergebnis =
        co_await aktion::mitFehleranzeige(this, std::move(loeschung), [&container] { technikNeuLaden(container); });
    if (!selbst)
        co_return;
    setzeSpeichert(false);
    if (!ergebnis)
        co_return;
    m_schutz.loese();
    technikNeuLaden(m_container);
    aktion::melde(this, ergebnis->meldung);
    // An article used in projects is only retired and still has a page to show; a deleted one has
    // none.
    if (ergebnis->geloescht)
        m_container.read(navigationProvider.notifier()).geheZu(_neuZiel());
    else
        zumArtikel(id);
}

QCoro::Task<> ArtikelFormular::_bildEntfernen()
{
    if (!m_voll)
        co_return;
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Bild entfernen"), QStringLiteral("Bild wirklich entfernen?"),
                                               QStringLiteral("Bild entfernen"), true);
    if (!ja || !isVisible() || m_speichert)
        co_return;
    setzeSpeichert(true);
    const qint64 id = m_voll->artikel.id;
    const QPointer<ArtikelFormular> selbst(this);
    const TechnikAenderung aenderung = [id](TechnikRepository &r) { return r.bildLoeschen(id); };
    co_await technikAendern(this, m_container, aenderung);
    // The form stays open with what was typed, so it must be unlocked; the pointer is checked
    // because it may have been closed during the request.
    if (selbst)
        setzeSpeichert(false);
}

void ArtikelFormular::zumArtikel(qint64 id)
{
    m_schutz.loese();
    m_container.read(navigationProvider.notifier()).zeigeArtikel(id);
}

} // namespace quorvel::material
