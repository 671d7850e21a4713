#include "schnellanlage_dialog.h"

#include "material_providers.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/parse.h"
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

constexpr int breite = 520;

class SchnellanlageDialog final : public Dialogfenster
{
public:
    SchnellanlageDialog(QWidget *parent, bool dienst, const Vorgaben &v, ProviderContainer &container)
        : Dialogfenster(dienst ? QStringLiteral("Neue Dienstleistung")
                               : (v.verkauf ? QStringLiteral("Neue Verkaufsware") : QStringLiteral("Neuer Artikel")),
                        parent),
          m_container(container),
          m_dienst(dienst),
          m_verkauf(v.verkauf && !dienst),
          m_satzPflicht(v.satzPflicht)
    {
        setObjectName(QStringLiteral("schnellanlage"));
        QVBoxLayout *spalte = rollInhalt(breite, 560);
        m_fehler = new Fehlerkasten;
        m_fehler->setObjectName(QStringLiteral("schnellanlage-fehler"));
        spalte->addWidget(m_fehler);
        m_name = new Feld({.text = v.vorgabeName.value_or(QString()),
                           .label = QStringLiteral("Bezeichnung *"),
                           .autofocus = true});
        m_name->einzeilig()->setObjectName(QStringLiteral("schnellanlage-name"));
        spalte->addWidget(m_name);
        m_preis = new Feld({.text = m_satzPflicht || m_verkauf ? QString() : QStringLiteral("0,00"),
                            .label = preisName() + QStringLiteral(" *"),
                            .zahl = true});
        m_preis->einzeilig()->setObjectName(QStringLiteral("schnellanlage-preis"));
        if (m_dienst) {
            m_einheit = new Feld({.text = v.vorgabeEinheit.value_or(QString()),
                                  .label = QStringLiteral("Einheit"),
                                  .platzhalter = QStringLiteral("z.B. Tag"),
                                  .max = 20});
            m_einheit->einzeilig()->setObjectName(QStringLiteral("schnellanlage-einheit"));
            spalte->addWidget(new Reihe({m_einheit, m_preis}));
        } else {
            spalte->addWidget(m_preis);
        }

        m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
        m_abbrechen->setObjectName(QStringLiteral("schnellanlage-abbrechen"));
        knoepfe()->addWidget(m_abbrechen);
        m_anlegen = new Knopf({.text = QStringLiteral("Anlegen und einfügen"),
                               .onPressed = [this] { m_scope.starte([this] { return anlegen(); }); },
                               .art = KnopfArt::primaer},
                              this);
        m_anlegen->setObjectName(QStringLiteral("schnellanlage-anlegen"));
        knoepfe()->addWidget(m_anlegen);
    }

    std::optional<Artikel> ergebnis;

private:
    QString preisName() const
    {
        if (m_verkauf)
            return QStringLiteral("Verkaufspreis");
        return m_dienst ? QStringLiteral("Satz") : QStringLiteral("Tagespreis");
    }

    void setzeBeschaeftigt(bool an)
    {
        m_beschaeftigt = an;
        m_abbrechen->setEnabled(!an);
        m_anlegen->setEnabled(!an);
    }

    // The request's keys, all as text.
    JsonObjekt daten() const
    {
        const QString preis = m_preis->text().trimmed();
        JsonObjekt d{{"art", m_dienst ? QStringLiteral("dienst") : QStringLiteral("material")},
                     {"is_active", QStringLiteral("1")},
                     {"name", m_name->text().trimmed()},
                     {"sku", QString()}};
        if (m_verkauf) {
            d.setze(QStringLiteral("price_mode"), QStringLiteral("sale"));
            d.setze(QStringLiteral("price_sale"), preis);
        } else {
            d.setze(QStringLiteral("price_day"), preis);
        }
        if (m_dienst) {
            d.setze(QStringLiteral("unit"), m_einheit->text().trimmed());
        } else {
            d.setze(QStringLiteral("manufacturer"), QString());
            d.setze(QStringLiteral("category_id"), QString());
            d.setze(QStringLiteral("kind"), QStringLiteral("bulk"));
            d.setze(QStringLiteral("stock_qty"), QStringLiteral("1"));
        }
        return d;
    }

    // The new article as the lists would give it, from what was sent and the server's answer.
    Artikel artikelAus(const JsonObjekt &gesendet, const JsonObjekt &antwort) const
    {
        const double preis = format::deutscheZahl(m_preis->text()).value_or(0);
        JsonObjekt a{{"id", antwort["id"]}, {"name", gesendet["name"]}, {"sku", gesendet["sku"]}};
        if (!m_dienst)
            a.setze(QStringLiteral("manufacturer"), QString());
        a.setze(QStringLiteral("kind"), m_dienst ? QStringLiteral("service") : QStringLiteral("bulk"));
        if (m_dienst)
            a.setze(QStringLiteral("unit"), gesendet["unit"]);
        a.setze(QStringLiteral("price_day"), m_verkauf ? 0.0 : preis);
        if (m_verkauf) {
            a.setze(QStringLiteral("price_mode"), QStringLiteral("sale"));
            a.setze(QStringLiteral("price_sale"), preis);
        }
        if (const std::optional<QString> kategorie = parse::asText(antwort["kategorie"]))
            a.setze(QStringLiteral("category_name"), *kategorie);
        return Artikel::fromJson(JsonWert(a));
    }

    QCoro::Task<> anlegen()
    {
        if (m_beschaeftigt)
            co_return;
        const QString preis = m_preis->text().trimmed();
        if ((m_satzPflicht || m_verkauf) && preis.isEmpty()) {
            m_fehler->setzeFehler({QStringLiteral("«%1» ist ein Pflichtfeld.").arg(preisName())});
            co_return;
        }
        if (!format::zahlEindeutig(preis)) {
            m_fehler->setzeFehler({QStringLiteral("«%1»: bitte als Zahl mit Komma eingeben, z. B. 5,5.").arg(preisName())});
            co_return;
        }
        const JsonObjekt gesendet = daten();
        setzeBeschaeftigt(true);
        m_fehler->setzeFehler({});
        const QPointer<SchnellanlageDialog> selbst(this);
        const auto repository = m_container.read(technikRepositoryProvider);
        const auto vorgang = [repository, gesendet](QString schluessel) {
            return repository->schnellAnlegen(gesendet, schluessel);
        };
        QStringList fehler;
        try {
            const JsonObjekt antwort = co_await einmalig::einmalig(this, vorgang);
            const Artikel neu = artikelAus(gesendet, antwort);
            technikNeuLaden(m_container);
            if (!selbst)
                co_return;
            ergebnis = neu;
            accept();
            co_return;
        } catch (const ApiException &e) {
            fehler = e.messages().isEmpty() ? QStringList{e.displayMessage()} : e.messages();
        } catch (const std::exception &) {
            fehler = {QStringLiteral("Unerwarteter Fehler. Nicht gespeichert.")};
        }
        if (!selbst || !offen())
            co_return;
        setzeBeschaeftigt(false);
        m_fehler->setzeFehler(fehler);
    }

    ProviderContainer &m_container;
    bool m_dienst;
    bool m_verkauf;
    bool m_satzPflicht;
    bool m_beschaeftigt = false;
    Fehlerkasten *m_fehler;
    Feld *m_name;
    Feld *m_einheit = nullptr;
    Feld *m_preis;
    TextKnopf *m_abbrechen;
    Knopf *m_anlegen;
    TaskScope m_scope{QStringLiteral("Schnellanlage")};
};

} // namespace

QCoro::Task<std::optional<Artikel>> zeigeSchnellanlage(QWidget *kontext, bool dienst, Vorgaben vorgaben,
                                                       ProviderContainer &container)
{
    auto *dialog = new SchnellanlageDialog(kontext ? kontext->window() : nullptr, dienst, vorgaben, container);
    DialogWeg weg{dialog};
    const int antwort = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    if (antwort != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    std::optional<Artikel> neu = dialog->ergebnis;
    co_return neu;
}

} // namespace quorvel::material::schnellanlage_dialog
