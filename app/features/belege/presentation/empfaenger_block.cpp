#include "empfaenger_block.h"

#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/verweis.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

bool gleich(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString empfArtText(EmpfArt art)
{
    switch (art) {
    case EmpfArt::an:
        return QStringLiteral("An");
    case EmpfArt::cc:
        return QStringLiteral("CC");
    case EmpfArt::bcc:
        return QStringLiteral("BCC");
    }
    return QString();
}

bool istAdresse(const QString &text)
{
    // Compiled once, on first use.
    static const QRegularExpression adressMuster(
        QStringLiteral(R"(\A[^\s@<>,;"]+@[^\s@<>,;"]+\.[A-Za-z]{2,}\z)"));
    return adressMuster.match(text.trimmed()).hasMatch();
}

EmpfaengerWahl::EmpfaengerWahl(int grenze, bool kannCc, const QString &an, QList<beleg::Adresse> auswahl,
                               QObject *parent)
    : QObject(parent), m_grenze(grenze), m_kannCc(kannCc), m_auswahl(std::move(auswahl))
{
    EmpfZeile zeile;
    zeile.id = m_naechsteId++;
    zeile.adresse = an.trimmed();
    if (!zeile.adresse.isEmpty()) {
        for (const beleg::Adresse &a : m_auswahl) {
            if (a.mail.compare(zeile.adresse, Qt::CaseInsensitive) == 0) {
                zeile.beschriftung = a.beschriftung();
                break;
            }
        }
    }
    m_zeilen.append(zeile);
}

std::optional<QString> EmpfaengerWahl::fehler(const EmpfZeile &zeile) const
{
    const QString text = zeile.adresse.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!istAdresse(text))
        return QStringLiteral("„") + text + QStringLiteral("“ ist keine vollständige Adresse.");
    // Only rows before this one count: of two equal rows the later one is marked.
    for (const EmpfZeile &davor : m_zeilen) {
        if (davor.id == zeile.id)
            break;
        if (gleich(davor.adresse, text))
            return QStringLiteral("Diese Adresse steht schon in ") + empfArtText(davor.art) + u'.';
    }
    return std::nullopt;
}

std::optional<QString> EmpfaengerWahl::grund() const
{
    if (anAdresse().isEmpty())
        return QStringLiteral("Tragt eine Adresse in An ein.");
    for (const EmpfZeile &zeile : m_zeilen) {
        const std::optional<QString> problem = fehler(zeile);
        if (!problem)
            continue;
        if (zeile.art == EmpfArt::an)
            return QStringLiteral("Die Adresse in An ist nicht vollständig.");
        if (problem->startsWith(QLatin1String("Diese Adresse")))
            return QStringLiteral("Eine Adresse in ") + empfArtText(zeile.art) + QStringLiteral(" steht doppelt.");
        return QStringLiteral("Eine Adresse in ") + empfArtText(zeile.art) + QStringLiteral(" ist nicht vollständig.");
    }
    return std::nullopt;
}

QStringList EmpfaengerWahl::liste(EmpfArt art) const
{
    QStringList adressen;
    for (const EmpfZeile &zeile : m_zeilen) {
        const QString text = zeile.adresse.trimmed();
        if (zeile.art == art && !text.isEmpty())
            adressen << text;
    }
    return adressen;
}

qsizetype EmpfaengerWahl::stelle(int zeile) const
{
    for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
        if (m_zeilen.at(i).id == zeile)
            return i;
    }
    return -1;
}

int EmpfaengerWahl::anzahl(EmpfArt art) const
{
    int n = 0;
    for (const EmpfZeile &zeile : m_zeilen)
        n += zeile.art == art ? 1 : 0;
    return n;
}

bool EmpfaengerWahl::darfHinzufuegen(EmpfArt art) const
{
    return m_kannCc && art != EmpfArt::an && anzahl(art) < m_grenze;
}

std::optional<EmpfZeile> EmpfaengerWahl::hinzufuegen(EmpfArt art)
{
    if (!darfHinzufuegen(art))
        return std::nullopt;
    EmpfZeile zeile;
    zeile.id = m_naechsteId++;
    zeile.art = art;
    if (art == EmpfArt::bcc) {
        m_zeilen.append(zeile);
    } else {
        // Right after the last row that is not a BCC row.
        qsizetype nach = 0;
        for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
            if (m_zeilen.at(i).art != EmpfArt::bcc)
                nach = i;
        }
        m_zeilen.insert(nach + 1, zeile);
    }
    Q_EMIT geaendert();
    return zeile;
}

void EmpfaengerWahl::entfernen(int zeile)
{
    const qsizetype i = stelle(zeile);
    if (i <= 0) // the To row stays
        return;
    m_zeilen.removeAt(i);
    Q_EMIT geaendert();
}

void EmpfaengerWahl::setze(int zeile, const QString &text, const std::optional<QString> &beschriftung)
{
    const qsizetype i = stelle(zeile);
    if (i < 0)
        return;
    m_zeilen[i].adresse = text.trimmed();
    m_zeilen[i].beschriftung = beschriftung;
    Q_EMIT geaendert();
}

void EmpfaengerWahl::leere(int zeile)
{
    setze(zeile, QString(), std::nullopt);
}

std::optional<QString> EmpfaengerWahl::ort(const QString &text, int ohneZeile) const
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    for (const EmpfZeile &zeile : m_zeilen) {
        if (zeile.id != ohneZeile && gleich(zeile.adresse, text))
            return empfArtText(zeile.art);
    }
    return std::nullopt;
}

namespace {

constexpr int empfArtBreite = 40;
constexpr int empfZeilenAbstand = 8;
constexpr QRgb empfGrundRot = 0xFFB23427;

QString empfGruppenTitel(const QString &gruppe)
{
    if (gruppe == QLatin1String("firma"))
        return QStringLiteral("FIRMA");
    if (gruppe == QLatin1String("projekt"))
        return QStringLiteral("PROJEKT");
    if (gruppe == QLatin1String("kontakte"))
        return QStringLiteral("KONTAKTE DER FIRMA");
    if (gruppe == QLatin1String("personen"))
        return QStringLiteral("PERSONEN AM PROJEKT");
    if (gruppe == QLatin1String("ich"))
        return QStringLiteral("VON EUCH");
    return QString();
}

QString empfArtSchluessel(EmpfArt art)
{
    switch (art) {
    case EmpfArt::an:
        return QStringLiteral("an");
    case EmpfArt::cc:
        return QStringLiteral("cc");
    case EmpfArt::bcc:
        return QStringLiteral("bcc");
    }
    return QString();
}

QString empfArtTooltip(EmpfArt art)
{
    switch (art) {
    case EmpfArt::an:
        return QStringLiteral("Empfänger");
    case EmpfArt::cc:
        return QStringLiteral("Kopie – alle sehen diese Adresse");
    case EmpfArt::bcc:
        return QStringLiteral("Blindkopie – für die anderen unsichtbar");
    }
    return QString();
}

TextStil empfRot()
{
    TextStil stil = Schrift::klein();
    stil.farbe = QColor::fromRgba(empfGrundRot);
    return stil;
}

} // namespace

QList<EmpfGruppe> empfVorschlaege(const EmpfaengerWahl &wahl, const EmpfZeile &zeile)
{
    QList<EmpfGruppe> gruppen;
    for (const beleg::Adresse &a : wahl.auswahl()) {
        if (zeile.art == EmpfArt::an && a.nurKopie)
            continue;
        EmpfVorschlag v{a, std::nullopt};
        if (a.waehlbar && !a.mail.isEmpty()) {
            if (const std::optional<QString> wo = wahl.ort(a.mail, zeile.id))
                v.hinweis = QStringLiteral("steht schon in ") + *wo;
        } else {
            v.hinweis = a.grund.isEmpty() ? QStringLiteral("keine E-Mail hinterlegt") : a.grund;
        }
        const QString titel = empfGruppenTitel(a.gruppe);
        if (gruppen.isEmpty() || gruppen.last().titel != titel)
            gruppen.append(EmpfGruppe{titel, {}});
        gruppen.last().vorschlaege.append(v);
    }
    return gruppen;
}

// One recipient row: the kind, the address field with the list of proposals behind its
// chevron (or the arrow key down), the remove button of a copy row, the label of a picked
// proposal and the row's problem below.
class EmpfZeileFeld final : public QWidget
{
public:
    EmpfZeileFeld(EmpfaengerWahl *wahl, const EmpfZeile &zeile, int n, std::function<void()> weg, QWidget *parent = nullptr)
        : QWidget(parent), m_wahl(wahl), m_id(zeile.id), m_art(zeile.art)
    {
        const QString schluessel = empfArtSchluessel(zeile.art) + u'-' + QString::number(n);
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(2);
        auto *reihe = new QHBoxLayout;
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(0);
        TextStil artStil = Schrift::klein();
        artStil.schrift.setWeight(QFont::Bold);
        auto *art = textLabel(empfArtText(zeile.art), artStil);
        art->setFixedWidth(empfArtBreite);
        art->setToolTip(empfArtTooltip(zeile.art));
        reihe->addWidget(art);
        m_feld = new Feld({.text = zeile.adresse, .platzhalter = QStringLiteral("Adresse wählen oder tippen"),
                           .mitAbstand = false});
        m_feld->setObjectName(QStringLiteral("empf-") + schluessel);
        m_feld->einzeilig()->setAccessibleName(empfArtText(zeile.art));
        m_feld->einzeilig()->installEventFilter(this);
        QObject::connect(m_feld, &Feld::textGeaendert, this, [this](const QString &text) {
            if (m_wahl)
                m_wahl->setze(m_id, text);
        });
        reihe->addWidget(m_feld, 1);
        m_liste = new FeldRandKnopf(symbolIcon(Symbol::unten), QStringLiteral("Vorschläge"), [this] { oeffne(); });
        m_liste->setObjectName(QStringLiteral("empf-liste-") + schluessel);
        reihe->addWidget(m_liste);
        if (weg) {
            m_weg = new FeldRandKnopf(symbolIcon(Symbol::schliessen), empfArtText(zeile.art) + QStringLiteral("-Empfänger entfernen"),
                                      std::move(weg));
            m_weg->setObjectName(QStringLiteral("empf-weg-") + schluessel);
            reihe->addWidget(m_weg);
        } else {
            reihe->addSpacing(30);
        }
        spalte->addLayout(reihe);
        m_beschriftung = textLabel(QString(), Schrift::klein());
        m_beschriftung->setContentsMargins(empfArtBreite, 0, 0, 0);
        m_beschriftung->setObjectName(QStringLiteral("empf-beschriftung-") + schluessel);
        spalte->addWidget(m_beschriftung);
        m_fehler = absatz(QString(), empfRot(), QStringLiteral("empf-fehler-") + schluessel);
        m_fehler->setContentsMargins(empfArtBreite, 0, 0, 0);
        spalte->addWidget(m_fehler);
    }

    int id() const { return m_id; }
    Feld *feld() const { return m_feld; }

    void zeige(const EmpfZeile &zeile, const std::optional<QString> &fehler, bool aktiv)
    {
        m_aktiv = aktiv;
        // What the user is typing stays as typed; the choice holds it trimmed.
        if (m_feld->text().trimmed() != zeile.adresse)
            m_feld->setzeText(zeile.adresse);
        m_feld->setzeGesperrt(!aktiv);
        m_liste->setEnabled(aktiv);
        if (m_weg)
            m_weg->setEnabled(aktiv);
        const QString beschriftung = zeile.beschriftung.value_or(QString());
        m_beschriftung->setText(beschriftung);
        m_beschriftung->setVisible(!beschriftung.isEmpty());
        m_fehler->setText(fehler.value_or(QString()));
        m_fehler->setVisible(fehler.has_value());
    }

    // Opens the proposals below the field.
    void oeffne()
    {
        if (!m_aktiv || !m_wahl || m_menue)
            return;
        EmpfZeile zeile;
        for (const EmpfZeile &z : m_wahl->zeilen()) {
            if (z.id == m_id)
                zeile = z;
        }
        m_menue = new QMenu(this);
        m_menue->setObjectName(QStringLiteral("empf-vorschlaege"));
        m_menue->setAttribute(Qt::WA_DeleteOnClose);
        m_menue->setMinimumWidth(std::max(220, m_feld->width()));
        const QList<EmpfGruppe> gruppen = empfVorschlaege(*m_wahl, zeile);
        if (gruppen.isEmpty())
            m_menue->addAction(QStringLiteral("Keine Vorschläge. Tippt eine Adresse ein."))->setEnabled(false);
        for (const EmpfGruppe &g : gruppen) {
            if (!g.titel.isEmpty()) {
                QAction *titel = m_menue->addAction(g.titel);
                QFont schrift = titel->font();
                schrift.setBold(true);
                schrift.setPixelSize(11);
                titel->setFont(schrift);
                titel->setEnabled(false);
            }
            for (const EmpfVorschlag &v : g.vorschlaege) {
                const QString rechts = v.hinweis.value_or(v.adresse.mail);
                QAction *eintrag = m_menue->addAction(v.adresse.beschriftung() + QStringLiteral("   ") + rechts);
                eintrag->setObjectName(QStringLiteral("empf-vorschlag-") + v.adresse.mail);
                eintrag->setEnabled(!v.hinweis);
                if (!v.adresse.waehlbar)
                    eintrag->setToolTip(QStringLiteral("Beim Kunden unter «Ansprechpartner» nachtragen"));
                const QString mail = v.adresse.mail;
                const QString beschriftung = v.adresse.beschriftung();
                QObject::connect(eintrag, &QAction::triggered, this, [this, mail, beschriftung] {
                    if (!m_wahl)
                        return;
                    m_feld->setzeText(mail);
                    m_wahl->setze(m_id, mail, beschriftung);
                    m_feld->eingabe()->setFocus(Qt::OtherFocusReason);
                });
            }
        }
        m_menue->popup(m_feld->mapToGlobal(QPoint(0, m_feld->height() + 4)));
    }

    QMenu *menue() const { return m_menue; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && m_aktiv) {
            const auto *taste = static_cast<QKeyEvent *>(e);
            if (taste->key() == Qt::Key_Down) {
                oeffne();
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    }

private:
    QPointer<EmpfaengerWahl> m_wahl;
    int m_id;
    EmpfArt m_art;
    bool m_aktiv = true;
    Feld *m_feld;
    FeldRandKnopf *m_liste;
    FeldRandKnopf *m_weg = nullptr;
    QLabel *m_beschriftung;
    QLabel *m_fehler;
    QPointer<QMenu> m_menue;
};

EmpfaengerBlock::EmpfaengerBlock(EmpfaengerWahl *wahl, bool aktiv, const QString &hinweis, QWidget *parent)
    : QWidget(parent), m_wahl(wahl), m_aktiv(aktiv)
{
    setObjectName(QStringLiteral("empf-block"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(empfZeilenAbstand);
    spalte->addWidget(textLabel(QStringLiteral("Empfänger"), Schrift::beschriftung()));
    auto *zeilen = new QWidget;
    m_zeilenSpalte = new QVBoxLayout(zeilen);
    m_zeilenSpalte->setContentsMargins(0, 0, 0, 0);
    m_zeilenSpalte->setSpacing(empfZeilenAbstand);
    spalte->addWidget(zeilen);
    if (wahl->kannCc()) {
        auto *links = new QHBoxLayout;
        links->setContentsMargins(empfArtBreite, 0, 0, 0);
        links->setSpacing(16);
        m_plusCc = new Verweis(QStringLiteral("+ CC"), {}, KnopfEnde::ohne, 13);
        m_plusCc->setObjectName(QStringLiteral("empf-plus-cc"));
        m_plusBcc = new Verweis(QStringLiteral("+ BCC"), {}, KnopfEnde::ohne, 13);
        m_plusBcc->setObjectName(QStringLiteral("empf-plus-bcc"));
        links->addWidget(m_plusCc);
        links->addWidget(m_plusBcc);
        links->addStretch(1);
        spalte->addLayout(links);
    }
    if (!hinweis.isEmpty())
        spalte->addWidget(absatz(hinweis, Schrift::klein(), QStringLiteral("empf-hinweis")));
    connect(wahl, &EmpfaengerWahl::geaendert, this, &EmpfaengerBlock::folge);
    folge();
}

void EmpfaengerBlock::setzeAktiv(bool aktiv)
{
    if (m_aktiv == aktiv)
        return;
    m_aktiv = aktiv;
    folge();
}

void EmpfaengerBlock::folge()
{
    if (!m_wahl)
        return;
    const QList<EmpfZeile> zeilen = m_wahl->zeilen();
    QList<int> ids;
    for (const EmpfZeile &z : zeilen)
        ids.append(z.id);
    if (ids != m_ids)
        baueZeilen();
    for (qsizetype i = 0; i < zeilen.size() && i < m_felder.size(); ++i)
        m_felder[i]->zeige(zeilen[i], m_wahl->fehler(zeilen[i]), m_aktiv);
    const auto plus = [this](Verweis *link, EmpfArt art) {
        if (!link)
            return;
        const bool frei = m_aktiv && m_wahl->darfHinzufuegen(art);
        link->setzeAktion(frei ? std::function<void()>([this, art] { hinzu(art); }) : std::function<void()>());
        link->setEnabled(frei);
        link->setToolTip(m_aktiv && !frei ? QStringLiteral("Höchstens ") + QString::number(m_wahl->grenze())
                                                   + QStringLiteral(" Adressen in ") + empfArtText(art) + u'.'
                                             : QString());
    };
    plus(m_plusCc, EmpfArt::cc);
    plus(m_plusBcc, EmpfArt::bcc);
}

void EmpfaengerBlock::baueZeilen()
{
    const QList<int> bisher = m_ids;
    leereLayout(m_zeilenSpalte);
    m_felder.clear();
    m_ids.clear();
    int n[3] = {0, 0, 0};
    bool bccHinweis = false;
    for (const EmpfZeile &z : m_wahl->zeilen()) {
        const int id = z.id;
        std::function<void()> entfernen;
        if (z.art != EmpfArt::an)
            entfernen = [this, id] { weg(id); };
        auto *feld = new EmpfZeileFeld(m_wahl, z, n[int(z.art)]++, std::move(entfernen));
        m_zeilenSpalte->addWidget(feld);
        m_felder.append(feld);
        m_ids.append(id);
        if (z.art == EmpfArt::bcc && !bccHinweis) {
            bccHinweis = true;
            auto *hinweis = absatz(QStringLiteral("BCC ist unsichtbar: Die anderen Empfänger sehen diese Adresse nicht."),
                                   Schrift::klein(), QStringLiteral("empf-bcc-hinweis"));
            hinweis->setContentsMargins(empfArtBreite, 0, 0, 0);
            m_zeilenSpalte->addWidget(hinweis);
        }
        if (m_neuFokus && !bisher.contains(id)) {
            m_neuFokus = false;
            QPointer<QWidget> eingabe = feld->feld()->eingabe();
            QTimer::singleShot(0, this, [eingabe] {
                if (eingabe)
                    eingabe->setFocus(Qt::OtherFocusReason);
            });
        }
    }
}

void EmpfaengerBlock::hinzu(EmpfArt art)
{
    if (!m_aktiv || !m_wahl)
        return;
    // The row that the choice reports as new takes the focus.
    m_neuFokus = true;
    (void)m_wahl->hinzufuegen(art);
    m_neuFokus = false;
}

void EmpfaengerBlock::weg(int id)
{
    if (!m_aktiv || !m_wahl)
        return;
    const qsizetype i = m_ids.indexOf(id);
    const int davor = i > 0 ? m_ids.at(i - 1) : m_ids.value(0);
    m_wahl->entfernen(id);
    const qsizetype j = m_ids.indexOf(davor);
    if (j >= 0) {
        QPointer<QWidget> eingabe = m_felder.at(j)->feld()->eingabe();
        QTimer::singleShot(0, this, [eingabe] {
            if (eingabe)
                eingabe->setFocus(Qt::OtherFocusReason);
        });
    }
}

} // namespace quorvel
