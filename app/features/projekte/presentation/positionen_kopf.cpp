#include "positionen_kopf.h"

#include "positionen_liste_state.h"

#include "core/providers/provider.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace quorvel::positionen_inhalt {

namespace {

constexpr int kopfWaagrecht = 18;
constexpr int kopfSenkrecht = 10;
constexpr int kopfAbstand = 6;
constexpr int sucheBreite = 170;
constexpr int schlossGroesse = 15;

// The padlock of a locked list.
class Schloss final : public QWidget
{
public:
    explicit Schloss(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("positionen-schloss"));
        setToolTip(QStringLiteral("Gesperrt – die Rechnung ist festgeschrieben"));
        setAccessibleName(toolTip());
        setFixedSize(schlossGroesse, schlossGroesse);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        zeichneSymbol(p, Symbol::schloss, rect(), farbe::c(farbe::textSekundaer));
    }
};

} // namespace

// ---------------------------------------------------------------- more-menu

MehrMenue::MehrMenue(ListeState &state, QWidget *parent)
    : MenueKnopf(
          Art::text, QStringLiteral("Mehr ▾"),
          [&state] { return eintraege(state.istNachtrag()); },
          [this](const QString &wert) { waehle(wert); }, parent),
      m_state(state)
{
    setObjectName(QStringLiteral("positionen-mehr"));
    setzeHinweis(QStringLiteral("Mehr"));
}

QList<MenueEintrag> MehrMenue::eintraege(bool nachtrag)
{
    QList<MenueEintrag> liste{{QStringLiteral("staffel"), QStringLiteral("Staffel neu anwenden …")}};
    if (!nachtrag)
        liste.append({QStringLiteral("anfrage"), QStringLiteral("Lieferanten anfragen …")});
    liste.append(MenueEintrag::trenner());
    if (nachtrag) {
        liste.append({QStringLiteral("angebot"), QStringLiteral("Vorschau Nachtragsangebot")});
        liste.append({QStringLiteral("rechnung"), QStringLiteral("Vorschau Nachtragsrechnung")});
    } else {
        liste.append({QStringLiteral("angebot"), QStringLiteral("Vorschau Angebot")});
        liste.append({QStringLiteral("packliste"), QStringLiteral("Vorschau Packliste")});
    }
    return liste;
}

void MehrMenue::waehle(const QString &wert)
{
    if (wert == u"staffel")
        m_state.staffel();
    else if (wert == u"anfrage")
        m_state.lieferantenAnfragen();
    else if (wert == u"angebot")
        m_state.vorschau(wert, m_state.istNachtrag() ? QStringLiteral("Nachtragsangebot") : QStringLiteral("Angebot"));
    else if (wert == u"rechnung")
        m_state.vorschau(wert, QStringLiteral("Nachtragsrechnung"));
    else if (wert == u"packliste")
        m_state.vorschau(wert, QStringLiteral("Packliste"));
}

// ---------------------------------------------------------------- header

KartenKopf::KartenKopf(ListeState &state, std::function<void()> zurSchnelleingabe, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("positionen-kopf"));
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(kopfWaagrecht, kopfSenkrecht, kopfWaagrecht, kopfSenkrecht + 1);
    zeile->setSpacing(8);
    zeile->addWidget(textLabel(QStringLiteral("Positionen"), Schrift::titel(), this));
    m_schloss = new Schloss(this);
    zeile->addWidget(m_schloss);
    m_anzahl = textLabel(QString(), Schrift::klein(), this);
    m_anzahl->setObjectName(QStringLiteral("positionen-anzahl"));
    zeile->addWidget(m_anzahl);
    zeile->addStretch(1);

    auto *rechts = new QWidget(this);
    rechts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *fluss = new FliessLayout(kopfAbstand, kopfAbstand, rechts);
    fluss->setContentsMargins(0, 0, 0, 0);
    m_suche = new KleinFeld({.platzhalter = QStringLiteral("In Positionen suchen"),
                             .breite = sucheBreite,
                             .onChanged = [&state](const QString &text) { state.setzeSuche(text); }},
                            rechts);
    m_suche->setObjectName(QStringLiteral("positionen-suche"));
    m_suche->setAccessibleName(QStringLiteral("In Positionen suchen"));
    fluss->addWidget(m_suche);
    m_nurEngpaesse = new SchalterChip(QStringLiteral("Nur Engpässe"), false,
                                      [&state] { state.setzeNurEngpaesse(!state.nurEngpaesse()); }, rechts);
    m_nurEngpaesse->setObjectName(QStringLiteral("positionen-nur-engpaesse"));
    fluss->addWidget(m_nurEngpaesse);

    if (zurSchnelleingabe) {
        auto *artikel = new Knopf({.text = QStringLiteral("+ Artikel"),
                                   .onPressed = std::move(zurSchnelleingabe),
                                   .art = KnopfArt::primaer,
                                   .klein = true},
                                  rechts);
        artikel->setObjectName(QStringLiteral("positionen-plus-artikel"));
        m_knoepfe.append(artikel);
    }
    auto *ueberschrift = new Knopf({.text = QStringLiteral("+ Überschrift"),
                                    .onPressed = [&state] { state.zeileAnhaengen(QStringLiteral("group")); },
                                    .klein = true},
                                   rechts);
    ueberschrift->setObjectName(QStringLiteral("positionen-plus-ueberschrift"));
    auto *freitext = new Knopf({.text = QStringLiteral("+ Freitext"),
                                .onPressed = [&state] { state.zeileAnhaengen(QStringLiteral("text")); },
                                .klein = true},
                               rechts);
    freitext->setObjectName(QStringLiteral("positionen-plus-freitext"));
    m_knoepfe.append({ueberschrift, freitext, new MehrMenue(state, rechts)});
    for (QWidget *w : std::as_const(m_knoepfe))
        fluss->addWidget(w);
    zeile->addWidget(rechts, 0, Qt::AlignVCenter);

    connect(&state, &ListeState::geaendert, this, [this] { zeige(); });
    zeige();
}

QString KartenKopf::anzahlText(qsizetype positionen, qsizetype knapp)
{
    if (knapp > 0)
        return QStringLiteral("%1 · %2 knapp").arg(positionen).arg(knapp);
    return QString::number(positionen);
}

void KartenKopf::zeige()
{
    const PositionenStand &stand = m_state.stand();
    const bool mitPositionen = !stand.positionen.isEmpty();
    setzeSichtbar(m_schloss, stand.gesperrt);
    m_anzahl->setText(anzahlText(stand.positionen.size(), m_state.knappe()));
    setzeSichtbar(m_anzahl, mitPositionen);
    setzeSichtbar(m_suche, mitPositionen);
    setzeSichtbar(m_nurEngpaesse, mitPositionen);
    m_nurEngpaesse->setzeAn(m_state.nurEngpaesse());
    const bool bearbeitbar = m_state.bearbeitbar();
    for (QWidget *w : std::as_const(m_knoepfe))
        setzeSichtbar(w, bearbeitbar);
}

void KartenKopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
}

// ---------------------------------------------------------------- row menu

ZeilenMenue::ZeilenMenue(ListeState &state, qint64 id, QWidget *parent)
    : MenueKnopf(
          Art::punkte, QString(),
          [this] {
              const Position *p = m_state.position(m_id);
              const Zeile *z = m_state.zeile(m_id);
              return p ? eintraege(*p, z ? z->istOption : p->isOption) : QList<MenueEintrag>();
          },
          [this](const QString &wert) { waehle(wert); }, parent),
      m_state(state),
      m_id(id)
{
    setObjectName(QStringLiteral("zeilen-menue-%1").arg(id));
}

void ZeilenMenue::setzeId(qint64 id)
{
    m_id = id;
    setObjectName(QStringLiteral("zeilen-menue-%1").arg(id));
}

void ZeilenMenue::setzeName(const QString &name)
{
    const QString hinweis = QStringLiteral("Aktionen zu %1").arg(name);
    if (toolTip() != hinweis)
        setzeHinweis(hinweis);
}

QList<MenueEintrag> ZeilenMenue::eintraege(const Position &p, bool istOption)
{
    QList<MenueEintrag> liste;
    const bool mitArtikel = p.itemId.value_or(0) != 0;
    if (mitArtikel) {
        liste.append(p.istDienstleistung() ? MenueEintrag{QStringLiteral("dienst"), QStringLiteral("Dienstleistung öffnen")}
                                           : MenueEintrag{QStringLiteral("artikel"), QStringLiteral("Artikel öffnen")});
    }
    const bool optionierbar = p.istArtikel() && !istTeil(p);
    if (optionierbar)
        liste.append({QStringLiteral("option"), istOption ? QStringLiteral("Keine Option") : QStringLiteral("Als Option")});
    if (mitArtikel || optionierbar)
        liste.append(MenueEintrag::trenner());
    liste.append({QStringLiteral("hoch"), QStringLiteral("Nach oben"), p.kannHoch()});
    liste.append({QStringLiteral("runter"), QStringLiteral("Nach unten"), p.kannRunter()});
    liste.append(MenueEintrag::trenner());
    liste.append({QStringLiteral("weg"), QStringLiteral("Entfernen …"), true, true});
    return liste;
}

void ZeilenMenue::waehle(const QString &wert)
{
    const Position *gefunden = m_state.position(m_id);
    if (!gefunden)
        return;
    const Position p = *gefunden;
    if (wert == u"artikel" || wert == u"dienst") {
        m_state.oeffneArtikel(*p.itemId, wert == u"dienst");
    } else if (wert == u"option") {
        if (Zeile *z = m_state.zeile(m_id)) {
            z->istOption = !z->istOption;
            m_state.getippt(m_id);
        }
    } else if (wert == u"hoch" || wert == u"runter") {
        m_state.schieben(p, wert);
    } else if (wert == u"weg") {
        m_state.loeschen(p);
    }
}

} // namespace quorvel::positionen_inhalt
