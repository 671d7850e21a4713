/*
 * Runs a short form that creates one article, sales item or service and hands the new entry back
 * to the caller. zeigeSchnellanlage() opens the dialog, waits for it to close and reads its
 * `ergebnis`. The constructor builds one of two sets of fields, and two watched providers fill in
 * the choices once they have loaded. On the primary button anlegen() checks the input, collects it
 * as a request, sends it under a reusable key and turns the answer into an article. After a
 * failure that leaves the dialog open, the messages appear in it and the user can try again.
 */
#include "schnellanlage_dialog.h"

#include "hersteller_auswahl.h"
#include "material_providers.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/format.h"
#include "core/formatfehler.h"
#include "core/parse.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/dialog.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::material::schnellanlage_dialog {

namespace {

constexpr int breite = 640;
constexpr int maxHoehe = 600;

// Which fields exist depends on the mode. Name, number and price are there in each one; unit and
// price type only for a service; stock, category, kind and manufacturer choice only for an
// article; the purchase price only for a sales item. The others stay null, so code shared by the
// modes must test the mode or the pointer before it uses them.
class SchnellanlageDialog final : public Dialogfenster
{
public:
    // A service wins over the sale flag: with both set, m_verkauf is false and the title, label
    // and request are those of a service.
    SchnellanlageDialog(QWidget *parent, bool dienst, const Vorgaben &v, ProviderContainer &container)
        : Dialogfenster(dienst ? QStringLiteral("Neue Dienstleistung")
                               : (v.verkauf ? QStringLiteral("Neue Verkaufsware") : QStringLiteral("Neuer Artikel")),
                        parent),
          m_container(container),
          m_dienst(dienst),
          m_verkauf(v.verkauf && !dienst),
          m_satzPflicht(v.satzPflicht),
          m_hersteller(new Eingabetext(QString(), this))
    {
        setObjectName(QStringLiteral("schnellanlage"));
        QVBoxLayout *spalte = rollInhalt(breite, maxHoehe);
        m_fehler = new Fehlerkasten;
        m_fehler->setObjectName(QStringLiteral("schnellanlage-fehler"));
        spalte->addWidget(m_fehler);
        // A required rate and a sales price start empty, so that pruefe() stops an untouched
        // field. Otherwise "0,00" is preset and can be sent as it is.
        const QString preisVorgabe = m_satzPflicht || m_verkauf ? QString() : QStringLiteral("0,00");
        // Created before the builders because both place it in one of their rows. preisName()
        // already works here, as the members it reads have their starting values.
        m_preis = new Feld({.text = preisVorgabe, .label = preisName(), .zahl = true, .pflicht = true});
        m_preis->einzeilig()->setObjectName(QStringLiteral("schnellanlage-preis"));
        if (m_dienst)
            baueDienst(spalte, v);
        else
            baueArtikel(spalte, v);

        m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
        m_abbrechen->setObjectName(QStringLiteral("schnellanlage-abbrechen"));
        knoepfe()->addWidget(m_abbrechen);
        // The handler returns the task of anlegen() to m_scope, which runs it.
        m_anlegen = new Knopf({.text = QStringLiteral("Anlegen und einfügen"),
                               .onPressed = [this] { m_scope.starte([this] { return anlegen(); }); },
                               .art = KnopfArt::primaer},
                              this);
        m_anlegen->setObjectName(QStringLiteral("schnellanlage-anlegen"));
        knoepfe()->addWidget(m_anlegen);

        // Watched only after the fields are built, since the callbacks write to them. A value that
        // is still loading or has failed is ignored, and the lists keep what they had.
        beobachte(this, formularOptionenProvider(FormularSchluessel{}), [this](const AsyncValue<FormularOptionen> &w) {
            if (w.hasValue() && !w.isLoading())
                zeigeOptionen(w.value());
        }, m_container);
        if (m_dienst) {
            beobachte(this, preisartKenntProvider, [this](const AsyncValue<bool> &w) {
                // Loading and failure both count as "not known", so the choice of price type shows
                // only after a clear yes and goes away again if that is lost.
                m_kenntPreisart = w.hasValue() && !w.isLoading() && w.value();
                zeigePreisart();
            }, m_container);
        }
    }

    // Set by anlegen() just before it accepts the dialog; empty after any other ending.
    std::optional<Artikel> ergebnis;

private:
    void baueDienst(QVBoxLayout *spalte, const Vorgaben &v)
    {
        m_name = new Feld({.text = v.vorgabeName.value_or(QString()),
                           .label = QStringLiteral("Bezeichnung"),
                           .platzhalter = QStringLiteral("z.B. Selvaro, Aufbauhilfe, Technikerstunde"),
                           .autofocus = true,
                           .pflicht = true});
        spalte->addWidget(m_name);
        m_nummer = new Feld({.label = QStringLiteral("Nummer"), .platzhalter = QStringLiteral("z.B. DL-010")});
        m_einheit = new Feld({.text = v.vorgabeEinheit.value_or(QString()),
                              .label = QStringLiteral("Einheit"),
                              .platzhalter = QStringLiteral("z.B. Tag"),
                              .max = 20});
        m_einheit->einzeilig()->setObjectName(QStringLiteral("schnellanlage-einheit"));
        spalte->addWidget(new Reihe({m_nummer, m_einheit, m_preis}));
        // The preset "day" must match the starting value of m_preisartWert, because that member
        // follows the field only when the user changes it.
        m_preisart = new AuswahlFeld({.label = QStringLiteral("Preisart"),
                                      .wert = QStringLiteral("day"),
                                      .optionen = {{QStringLiteral("day"), QStringLiteral("Satz je Einheit")},
                                                   {QStringLiteral("flat"), QStringLiteral("Pauschal")}},
                                      .onChanged = [this](const QString &wert) {
                                          // The value is stored first, as preisName() reads it
                                          // through pauschal() to choose the new label.
                                          m_preisartWert = wert;
                                          m_preis->setzeLabel(preisName());
                                      },
                                      .mitAbstand = true});
        m_preisart->box()->setObjectName(QStringLiteral("schnell-preisart"));
        spalte->addWidget(m_preisart);
        finalisiereNamen();
        // Hides the price type at first, since m_kenntPreisart is still false at this point.
        zeigePreisart();
    }

    void baueArtikel(QVBoxLayout *spalte, const Vorgaben &v)
    {
        m_herstellerAuswahl = new HerstellerAuswahl(m_hersteller, {});
        m_name = new Feld({.text = v.vorgabeName.value_or(QString()),
                           .label = QStringLiteral("Bezeichnung"),
                           .platzhalter = QStringLiteral("ohne den Hersteller, z.B. PXW-FX30"),
                           .autofocus = true,
                           .pflicht = true});
        spalte->addWidget(new Reihe({m_herstellerAuswahl, m_name}));
        m_nummer = new Feld({.label = QStringLiteral("Artikelnummer"), .platzhalter = QStringLiteral("z.B. CAM-001")});
        // Starts with the blank choice alone, whose value is an empty text; zeigeOptionen() adds
        // the categories when they arrive.
        m_kategorie = new AuswahlFeld({.label = QStringLiteral("Kategorie"),
                                       .optionen = {{QString(), QStringLiteral("– ohne –")}},
                                       .mitAbstand = true});
        m_kategorie->box()->setObjectName(QStringLiteral("schnellanlage-kategorie"));
        // The stock field is shown for "bulk" only, as single devices get their stock from the
        // device list.
        m_art = new AuswahlFeld({.label = QStringLiteral("Art"),
                                 .wert = QStringLiteral("bulk"),
                                 .optionen = {{QStringLiteral("bulk"), QStringLiteral("Lagerware (Stückzahl)")},
                                              {QStringLiteral("serialized"), QStringLiteral("Einzelgeräte (Seriennummern)")}},
                                 .onChanged = [this](const QString &) { m_bestand->setVisible(m_art->wert() == u"bulk"); },
                                 .mitAbstand = true});
        m_art->box()->setObjectName(QStringLiteral("schnellanlage-art"));
        spalte->addWidget(new Reihe({m_nummer, m_kategorie, m_art}));
        m_bestand = new Feld({.text = QStringLiteral("1"), .label = QStringLiteral("Bestand"), .zahl = true});
        m_bestand->einzeilig()->setObjectName(QStringLiteral("schnellanlage-bestand"));
        spalte->addWidget(new Reihe({m_bestand, m_preis}));
        // Only a sales item gets this field. daten() and pruefe() read m_einkauf under the same
        // condition, which has to stay in step with this one.
        if (m_verkauf) {
            m_einkauf = new Feld({.label = QStringLiteral("Einkaufspreis je Stück"),
                                  .hinweis = QStringLiteral("Netto, für den Deckungsbeitrag. Wird beim Einfügen in die "
                                                            "Position übernommen. Darf leer bleiben."),
                                  .zahl = true});
            m_einkauf->einzeilig()->setObjectName(QStringLiteral("schnellanlage-einkauf"));
            spalte->addWidget(m_einkauf);
        }
        spalte->addWidget(new FeldHinweis(QStringLiteral("Einzelgeräte bekommen ihren Bestand aus der Geräteliste – die "
                                                         "Seriennummern trägt man im Stammsatz nach.")));
        finalisiereNamen();
    }

    void finalisiereNamen()
    {
        // Needs the name and number fields, so each builder calls it after creating them. Both
        // modes share the same object names.
        m_name->einzeilig()->setObjectName(QStringLiteral("schnellanlage-name"));
        m_nummer->einzeilig()->setObjectName(QStringLiteral("schnellanlage-nummer"));
    }

    void zeigeOptionen(const FormularOptionen &optionen)
    {
        // A service has neither manufacturer choice nor category field, so for it nothing happens
        // here.
        if (m_herstellerAuswahl)
            m_herstellerAuswahl->setzeEingabe(m_hersteller, optionen.hersteller);
        if (!m_kategorie)
            return;
        // The list is built anew with the blank choice first, so a repeated load does not double
        // the entries. The depth becomes a prefix: "Kabel" at depth 2 reads "— — Kabel", at depth
        // 0 just "Kabel".
        QList<AuswahlOption> liste{{QString(), QStringLiteral("– ohne –")}};
        for (const Kategorie &k : optionen.kategorien)
            liste.append({QString::number(k.id), QStringLiteral("— ").repeated(int(k.depth)) + k.name});
        m_kategorie->setzeOptionen(liste);
    }

    void zeigePreisart()
    {
        if (m_preisart)
            m_preisart->setVisible(m_kenntPreisart);
        // The label is renewed even when the choice is hidden, because "flat" stops counting once
        // the price type is not known.
        m_preis->setzeLabel(preisName());
    }

    // All three conditions are needed: a stored "flat" has no effect while the choice is hidden.
    // Label, request and resulting article all ask this method and so agree on the price type.
    bool pauschal() const { return m_dienst && m_kenntPreisart && m_preisartWert == u"flat"; }

    QString preisName() const
    {
        // The same name serves as the field's label and inside the messages of pruefe(), so the
        // user finds the field a message speaks of.
        if (m_verkauf)
            return QStringLiteral("Verkaufspreis");
        if (!m_dienst)
            return QStringLiteral("Tagespreis");
        return pauschal() ? QStringLiteral("Pauschalpreis") : QStringLiteral("Satz");
    }

    void setzeBeschaeftigt(bool an)
    {
        // The flag stops a second run in anlegen(); the disabled buttons show the same state to
        // the user.
        m_beschaeftigt = an;
        m_abbrechen->setEnabled(!an);
        m_anlegen->setEnabled(!an);
    }

    // The request's keys, all as text.
    JsonObjekt daten() const
    {
        JsonObjekt d{{"art", m_dienst ? QStringLiteral("dienst") : QStringLiteral("material")},
                     {"is_active", QStringLiteral("1")},
                     {"name", m_name->text().trimmed()},
                     {"sku", m_nummer->text().trimmed()}};
        // The price goes out as typed, only trimmed: "12,50" stays the text "12,50". Turning it
        // into a number happens in artikelAus() alone.
        const QString preis = m_preis->text().trimmed();
        // A sale sends its price as price_sale and no price_day. The purchase price is optional,
        // and its key is left out when the field is empty.
        if (m_verkauf) {
            d.setze(QStringLiteral("price_mode"), QStringLiteral("sale"));
            d.setze(QStringLiteral("price_sale"), preis);
            if (const QString einkauf = m_einkauf->text().trimmed(); !einkauf.isEmpty())
                d.setze(QStringLiteral("cost_price"), einkauf);
        } else {
            d.setze(QStringLiteral("price_day"), preis);
        }
        // Cannot overwrite the "sale" set above, because pauschal() requires a service and
        // m_verkauf excludes one. The flat amount itself still travels as price_day.
        if (pauschal())
            d.setze(QStringLiteral("price_mode"), QStringLiteral("flat"));
        if (m_dienst) {
            d.setze(QStringLiteral("unit"), m_einheit->text().trimmed());
        } else {
            d.setze(QStringLiteral("manufacturer"), m_hersteller->text().trimmed());
            d.setze(QStringLiteral("category_id"), m_kategorie->wert());
            d.setze(QStringLiteral("kind"), m_art->wert());
            d.setze(QStringLiteral("stock_qty"), m_bestand->text().trimmed());
        }
        return d;
    }

    // The new entry as the lists would give it, from what was sent and the server's answer.
    Artikel artikelAus(const JsonObjekt &gesendet, qint64 id, const JsonObjekt &antwort) const
    {
        // Here the price is needed as a number, so "12,50" becomes 12.5; text that cannot be read
        // counts as 0.
        const double preis = format::deutscheZahl(m_preis->text()).value_or(0);
        JsonObjekt a{{"id", id}, {"name", gesendet["name"]}};
        if (!m_dienst)
            a.setze(QStringLiteral("manufacturer"), gesendet["manufacturer"]);
        a.setze(QStringLiteral("sku"), gesendet["sku"]);
        // The article's kind for a service is "service", while the request marks it with "dienst"
        // under another key.
        a.setze(QStringLiteral("kind"), m_dienst ? QStringLiteral("service") : m_art->wert());
        if (m_dienst)
            a.setze(QStringLiteral("unit"), gesendet["unit"]);
        // A sales item carries its price in price_sale and 0 as the daily price, so the amount
        // does not also appear as a rental rate.
        a.setze(QStringLiteral("price_day"), m_verkauf ? 0.0 : preis);
        if (m_verkauf) {
            a.setze(QStringLiteral("price_mode"), QStringLiteral("sale"));
            a.setze(QStringLiteral("price_sale"), preis);
        } else if (pauschal()) {
            a.setze(QStringLiteral("price_mode"), QStringLiteral("flat"));
        }
        // The request holds only the category's id; its name comes from the answer and is left out
        // when the answer has none.
        if (const std::optional<QString> kategorie = parse::asText(antwort["kategorie"]))
            a.setze(QStringLiteral("category_name"), *kategorie);
        return Artikel::fromJson(JsonWert(a));
    }

    // The one message of the client's checks, "" when the input may go.
    QString pruefe() const
    {
        const QString preis = m_preis->text().trimmed();
        // The required check comes first, so an empty price is reported as missing and not as a
        // malformed number. Only one message is returned, even if the purchase price is wrong as
        // well.
        if ((m_satzPflicht || m_verkauf) && preis.isEmpty())
            return QStringLiteral("«%1» ist ein Pflichtfeld.").arg(preisName());
        if (!format::zahlEindeutig(preis))
            return QStringLiteral("«%1»: bitte als Zahl mit Komma eingeben, z. B. 5,5.").arg(preisName());
        if (m_verkauf && !format::zahlEindeutig(m_einkauf->text().trimmed()))
            return QStringLiteral("«Einkaufspreis je Stück»: bitte als Zahl mit Komma eingeben, z. B. 5,5.");
        return {};
    }

    QCoro::Task<> anlegen()
    {
        // A run already under way makes this one end at once, so a double start sends one request.
        if (m_beschaeftigt)
            co_return;
        if (const QString fehler = pruefe(); !fehler.isEmpty()) {
            m_fehler->setzeFehler({fehler});
            co_return;
        }
        // One snapshot serves as the request and, in text form, as the last argument of
        // einmalig(), so both describe the same input.
        const JsonObjekt gesendet = daten();
        setzeBeschaeftigt(true);
        m_fehler->setzeFehler({});
        const QPointer<SchnellanlageDialog> selbst(this);
        const auto repository = m_container.read(technikRepositoryProvider);
        // Holds repository and request by value and takes the key as a parameter, so it can be
        // called again with the same content.
        const auto vorgang = [repository, gesendet](QString schluessel) {
            return repository->schnellAnlegen(gesendet, schluessel);
        };
        std::exception_ptr ende;
        try {
            const JsonObjekt antwort =
                co_await einmalig::einmalig(this, vorgang, m_schluessel, JsonWert(gesendet).alsJson());
            const std::optional<qint64> id = parse::asInt(antwort["id"]);
            // An answer without a readable id gives no article to insert. Thrown inside the try,
            // it is sorted below like a failed request.
            if (!id)
                throw FormatFehler(QStringLiteral("Feld \"id\" fehlt in der Antwort"));
            const Artikel neu = artikelAus(gesendet, *id, antwort);
            technikNeuLaden(m_container);
            if (!selbst)
                co_return;
            // The result must be in place before accept(), since closing the dialog lets
            // zeigeSchnellanlage() go on and read it. The buttons stay disabled on this path.
            ergebnis = neu;
            accept();
            co_return;
        } catch (const Abgebrochen &) {
            // A cancelled task is passed on untouched, so it shows no error message.
            throw;
        } catch (...) {
            // The exception is only kept here; what follows first asks lageVon() whether the entry
            // was created all the same, and only then treats it as an error.
            ende = std::current_exception();
        }
        if (einmalig::lageVon(ende) == einmalig::Lage::erledigt) {
            // Created, but without an article to insert: the catalogue shows it after its reload.
            technikNeuLaden(m_container);
            if (selbst && offen()) {
                // The user is told and the dialog is rejected, so the caller gets no article
                // although one was created. Staying open would invite creating it a second time.
                aktion::melde(this, einmalig::erledigtOhneAntwort());
                reject();
            }
            co_return;
        }
        // With the dialog gone or closed there is no place left to show the messages.
        if (!selbst || !offen())
            co_return;
        // Stands for any exception that is not an ApiException. One of those replaces it with its
        // own messages, or with its display text if it lists none.
        QStringList fehler{QStringLiteral("Unerwarteter Fehler. Nicht gespeichert.")};
        try {
            std::rethrow_exception(ende);
        } catch (const ApiException &e) {
            fehler = e.messages().isEmpty() ? QStringList{e.displayMessage()} : e.messages();
        } catch (...) {
        }
        // Frees the buttons for another try. The input is still there, and m_schluessel is the
        // same object as before.
        setzeBeschaeftigt(false);
        m_fehler->setzeFehler(fehler);
    }

    // Held by reference, so the container must outlive the dialog.
    ProviderContainer &m_container;
    bool m_dienst;
    bool m_verkauf;
    bool m_satzPflicht;
    bool m_kenntPreisart = false;
    QString m_preisartWert = QStringLiteral("day");
    bool m_beschaeftigt = false;
    Eingabetext *m_hersteller;
    // One article the user means to create: its key survives time-outs and a declined repetition.
    std::shared_ptr<einmalig::Schluesselpfand> m_schluessel = std::make_shared<einmalig::Schluesselpfand>();
    Fehlerkasten *m_fehler;
    Feld *m_name = nullptr;
    Feld *m_nummer = nullptr;
    Feld *m_einheit = nullptr;
    Feld *m_bestand = nullptr;
    Feld *m_preis;
    Feld *m_einkauf = nullptr;
    AuswahlFeld *m_preisart = nullptr;
    AuswahlFeld *m_kategorie = nullptr;
    AuswahlFeld *m_art = nullptr;
    HerstellerAuswahl *m_herstellerAuswahl = nullptr;
    TextKnopf *m_abbrechen;
    Knopf *m_anlegen;
    // Declared last and therefore destroyed first, while the other members its tasks use still
    // exist.
    TaskScope m_scope{QStringLiteral("Schnellanlage")};
};

} // namespace

QCoro::Task<std::optional<Artikel>> zeigeSchnellanlage(QWidget *kontext, bool dienst, Vorgaben vorgaben,
                                                       ProviderContainer &container)
{
    // The parent is the window around `kontext`, not that widget itself; without a context the
    // dialog has no parent.
    auto *dialog = new SchnellanlageDialog(kontext ? kontext->window() : nullptr, dienst, vorgaben, container);
    DialogWeg weg{dialog};
    const int antwort = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    // Anything but acceptance yields no article. The pointer is tested as well, because the dialog
    // may have gone during the wait.
    if (antwort != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    // Copied into a local while the dialog still exists, so the returned value does not depend on
    // its lifetime.
    std::optional<Artikel> neu = dialog->ergebnis;
    co_return neu;
}

} // namespace quorvel::material::schnellanlage_dialog
