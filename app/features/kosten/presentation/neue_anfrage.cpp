#include "neue_anfrage.h"

#include "bausteine.h"

#include "core/ui/fehlerkasten.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/auth/presentation/antwort_an.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr int antwortAnBreite = 420;

const QString jedeFirmaText = QStringLiteral(
    "Jede Firma bekommt eine eigene Mail mit eigenem Link – keine sieht, wen ihr sonst noch gefragt habt. Hakt ihr bei "
    "einer Firma mehrere Leute an, stehen sie gemeinsam im An-Feld derselben Mail. Ohne Haken geht es an die "
    "allgemeine Adresse.");

QList<AuswahlEintrag<qint64>> positionsEintraege(const KostenSeite &seite)
{
    QList<AuswahlEintrag<qint64>> eintraege{{0, QStringLiteral("– frei eintragen –")}};
    for (const ZumietPosition &p : seite.positionen)
        eintraege.append({p.id, p.name + QStringLiteral(" (") + QString::number(p.quantity) + QStringLiteral(")")});
    return eintraege;
}

QList<AuswahlEintrag<qint64>> vorlagenEintraege(const KostenSeite &seite)
{
    QList<AuswahlEintrag<qint64>> eintraege;
    for (const Vorlage &v : seite.vorlagen)
        eintraege.append({v.id, v.name});
    return eintraege;
}

// The first default template, else the first one, else none.
std::optional<qint64> startVorlage(const KostenSeite &seite)
{
    for (const Vorlage &v : seite.vorlagen) {
        if (v.isDefault)
            return v.id;
    }
    if (seite.vorlagen.isEmpty())
        return std::nullopt;
    return seite.vorlagen.first().id;
}

QString firmenText(const Lieferant &l)
{
    const qsizetype n = l.kontakte.size();
    if (n == 0)
        return l.name;
    return l.name + QStringLiteral(" · ") + QString::number(n) + (n == 1 ? QStringLiteral(" Kontakt") : QStringLiteral(" Kontakte"));
}

} // namespace

NeueAnfrage::NeueAnfrage(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_melde(std::move(melde)), m_seite(seite), m_vorlage(startVorlage(seite))
{
    setObjectName(QStringLiteral("neue-anfrage"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 4, 0, 0);
    spalte->setSpacing(12);

    m_fehlerkasten = new Fehlerkasten;
    spalte->addWidget(m_fehlerkasten);

    m_wofuer = new KleineAuswahl<qint64>(QStringLiteral("Wofür"), m_position, positionsEintraege(seite),
                                 [this](qint64 id) { positionGewaehlt(id); }, true,
                                 QStringLiteral("Gehört die Anfrage zu einer Position, wandert der Preis beim Bestätigen von selbst dorthin."));
    m_wofuer->setObjectName(QStringLiteral("neue-anfrage-wofuer"));
    m_bezeichnung = new KleinesFeld({.label = QStringLiteral("Bezeichnung"), .platzhalter = QStringLiteral("z.B. Canon HJ40×10 BIAS"),
                                     .beiAenderung = [this](const QString &) { _pruefe(); }});
    m_bezeichnung->setObjectName(QStringLiteral("neue-anfrage-bezeichnung"));
    m_menge = new KleinesFeld({.text = QStringLiteral("1"), .label = QStringLiteral("Menge"), .zahl = true});
    m_menge->setObjectName(QStringLiteral("neue-anfrage-menge"));
    spalte->addWidget(new Reihe({m_wofuer, m_bezeichnung, m_menge}));

    spalte->addWidget(textLabel(QStringLiteral("An wen"), Schrift::beschriftung()));
    auto *firmen = new QWidget;
    m_firmenLayout = new QVBoxLayout(firmen);
    m_firmenLayout->setContentsMargins(0, 0, 0, 0);
    m_firmenLayout->setSpacing(4);
    spalte->addWidget(firmen);
    spalte->addWidget(absatz(jedeFirmaText, Schrift::klein(), QStringLiteral("neue-anfrage-erklaerung")));

    m_vorlagen = new KleineAuswahl<qint64>(QStringLiteral("Vorlage"), m_vorlage, vorlagenEintraege(seite),
                                   [this](qint64 id) { m_vorlage = id; }, true,
                                   QStringLiteral("Den Text ändert ihr unter E-Mail-Vorlagen."));
    m_vorlagen->setObjectName(QStringLiteral("neue-anfrage-vorlage"));
    m_freitext = new KleinesFeld({.label = QStringLiteral("Freitext für diese Anfrage"),
                                  .platzhalter = QStringLiteral("Abholung bei dir? Transportkoffer bitte dazu."),
                                  .beiAenderung = [this](const QString &) { _pruefe(); }, .zeilen = 2});
    m_freitext->setObjectName(QStringLiteral("neue-anfrage-freitext"));
    spalte->addWidget(new Reihe({m_vorlagen, m_freitext}));

    m_antwortAn = new AntwortAnWahl(this);
    m_antwortAnFeld = new AntwortAnFeld(m_antwortAn, !m_sendet, nullptr, container);
    m_antwortAnFeld->setMaximumWidth(antwortAnBreite);
    spalte->addWidget(m_antwortAnFeld);

    auto *senden = new QHBoxLayout;
    senden->setSpacing(10);
    // Sending new requests comes with the full request dialog; until then it is not available.
    m_verschicken = new Knopf({.text = QStringLiteral("Anfragen verschicken"), .art = KnopfArt::primaer});
    m_verschicken->setObjectName(QStringLiteral("neue-anfrage-verschicken"));
    senden->addWidget(m_verschicken);
    senden->addWidget(textLabel(QStringLiteral("Die Mail geht sofort raus."), Schrift::klein()));
    senden->addStretch(1);
    spalte->addLayout(senden);

    zeige(seite);
}

NeueAnfrage::~NeueAnfrage()
{
    if (m_melde)
        m_melde(this, false);
}

void NeueAnfrage::zeige(const KostenSeite &seite)
{
    const bool andereFirmen = [&] {
        if (seite.lieferanten.size() != m_seite.lieferanten.size())
            return true;
        for (qsizetype i = 0; i < seite.lieferanten.size(); ++i) {
            const Lieferant &a = seite.lieferanten.at(i);
            const Lieferant &b = m_seite.lieferanten.at(i);
            if (a.id != b.id || a.name != b.name || a.kontakte.size() != b.kontakte.size())
                return true;
        }
        return false;
    }();
    m_seite = seite;
    m_fehlerkasten->setzeFehler(m_fehler);
    m_wofuer->setze(m_position, positionsEintraege(seite));
    m_vorlagen->setze(m_vorlage, vorlagenEintraege(seite));
    if (andereFirmen || m_firmenLayout->count() == 0)
        baueFirmen();
}

bool NeueAnfrage::ungespeichert() const
{
    return !m_bezeichnung->text().isEmpty() || !m_freitext->text().isEmpty() || !m_firmen.isEmpty() || m_position != 0;
}

void NeueAnfrage::_pruefe()
{
    if (m_melde)
        m_melde(this, ungespeichert());
}

void NeueAnfrage::positionGewaehlt(qint64 id)
{
    m_position = id;
    for (const ZumietPosition &p : m_seite.positionen) {
        if (p.id != id)
            continue;
        m_bezeichnung->setzeText(p.name);
        m_menge->setzeText(QString::number(p.quantity));
    }
    _pruefe();
}

void NeueAnfrage::baueFirmen()
{
    leereLayout(m_firmenLayout);
    for (const Lieferant &l : m_seite.lieferanten)
        m_firmenLayout->addWidget(_firma(l));
}

QWidget *NeueAnfrage::_firma(const Lieferant &l)
{
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *kontakte = new QWidget;
    auto *kontaktLayout = new QVBoxLayout(kontakte);
    kontaktLayout->setContentsMargins(26, 0, 0, 4);
    kontaktLayout->setSpacing(2);
    const qint64 id = l.id;
    auto *firma = new Haken(firmenText(l), m_firmen.contains(id), [this, id, kontakte](bool an) {
        if (an)
            m_firmen.insert(id);
        else
            m_firmen.remove(id);
        kontakte->setVisible(an && kontakte->layout()->count() > 0);
        _pruefe();
    });
    firma->setObjectName(QStringLiteral("neue-anfrage-firma-%1").arg(id));
    layout->addWidget(firma);
    if (!l.kontakte.isEmpty()) {
        for (const LieferantKontakt &k : l.kontakte) {
            const qint64 kid = k.id;
            const QString text = k.position.isEmpty() ? k.name : k.name + QStringLiteral(" (") + k.position + QStringLiteral(")");
            auto *haken = new Haken(text, m_kontakte.contains(kid), [this, kid](bool an) {
                if (an)
                    m_kontakte.insert(kid);
                else
                    m_kontakte.remove(kid);
            });
            haken->setObjectName(QStringLiteral("neue-anfrage-kontakt-%1").arg(kid));
            kontaktLayout->addWidget(haken);
        }
        auto *allgemein = new Haken(QStringLiteral("allgemeine Adresse"), m_allgemein.contains(id), [this, id](bool an) {
            if (an)
                m_allgemein.insert(id);
            else
                m_allgemein.remove(id);
        });
        allgemein->setObjectName(QStringLiteral("neue-anfrage-allgemein-%1").arg(id));
        kontaktLayout->addWidget(allgemein);
    }
    kontakte->setVisible(m_firmen.contains(id) && !l.kontakte.isEmpty());
    layout->addWidget(kontakte);
    return block;
}

KeinLieferant::KeinLieferant(ProviderContainer &container, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kein-lieferant"));
    auto *fluss = new FliessLayout(0, 2, this);
    fluss->setContentsMargins(0, 4, 0, 0);
    fluss->addWidget(textLabel(QStringLiteral("Es ist noch keine Firma als Lieferant gekennzeichnet. "), Schrift::text()));
    ProviderContainer *c = &container;
    auto *kunden = new Verweis(QStringLiteral("Bei den Kunden"), [this, c] {
        m_scope.starte([c] { return navigation::geheZuNachFrage(Bereich::kunden, *c); });
    });
    kunden->setObjectName(QStringLiteral("kein-lieferant-kunden"));
    fluss->addWidget(kunden);
    fluss->addWidget(textLabel(QStringLiteral(" das Häkchen «Auch Lieferant» setzen, dann steht sie hier zur Auswahl."),
                               Schrift::text()));
}

} // namespace quorvel::kosten
