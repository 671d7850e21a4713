/*
 * Keeps the recipient rows of a document's mail and the widget that edits them. EmpfaengerWahl
 * owns the rows; the first is the To row, made by the constructor and kept from then on. Changes
 * go through hinzufuegen, entfernen or setze, which emit geaendert, and EmpfaengerBlock::folge
 * then brings the row widgets and the two add links in line. The block holds no addresses itself,
 * so a user action changes the choice first and the display follows from the signal. Opening or
 * focusing a row waits for the next pass of the event loop.
 */
#include "empfaenger_block.h"

#include "empfaenger_zeile.h"

#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Surrounding blanks and case do not count, so rows that differ only in these are duplicates. Two
// blank texts are equal as well, which is why fehler and ort turn blank input away before they
// compare.
bool gleich(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString empfArtText(EmpfArt art)
{
    // There is no default branch, so the compiler can warn when a kind is added without a text.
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

// The whole trimmed text must match, so a name followed by the mail in angle brackets fails, as do
// two addresses joined by a comma. The ending needs at least two ASCII letters: ".de" passes, ".d"
// does not.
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
    // The To row exists even when `an` is blank; an() reads the first row without a check and
    // relies on that.
    EmpfZeile zeile;
    zeile.id = m_naechsteId++;
    zeile.adresse = an.trimmed();
    if (!zeile.adresse.isEmpty()) {
        // Reads m_auswahl because the parameter has already been moved from.
        for (const beleg::Adresse &a : m_auswahl) {
            if (a.mail.compare(zeile.adresse, Qt::CaseInsensitive) == 0) {
                zeile.beschriftung = a.beschriftung();
                break;
            }
        }
    }
    m_zeilen.append(zeile);
}

// A blank row has no problem here: grund asks for the To address separately, and liste leaves
// blank rows out.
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
    // A blank To row passes fehler, so it needs a check of its own.
    if (anAdresse().isEmpty())
        return QStringLiteral("Tragt eine Adresse in An ein.");
    for (const EmpfZeile &zeile : m_zeilen) {
        const std::optional<QString> problem = fehler(zeile);
        if (!problem)
            continue;
        // No row stands before the To row, so its problem cannot be a duplicate.
        if (zeile.art == EmpfArt::an)
            return QStringLiteral("Die Adresse in An ist nicht vollständig.");
        // The two problems are told apart by the opening words of fehler's message, so both texts
        // must change together.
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

// Blank rows count towards the limit too: with a limit of 2, two empty CC rows already close CC.
bool EmpfaengerWahl::darfHinzufuegen(EmpfArt art) const
{
    return m_kannCc && art != EmpfArt::an && anzahl(art) < m_grenze;
}

std::optional<EmpfZeile> EmpfaengerWahl::hinzufuegen(EmpfArt art)
{
    if (!darfHinzufuegen(art))
        return std::nullopt;
    EmpfZeile zeile;
    // Ids only count up, so an id held by a delayed call may find no row but cannot hit a
    // different one.
    zeile.id = m_naechsteId++;
    zeile.art = art;
    if (art == EmpfArt::bcc) {
        m_zeilen.append(zeile);
    } else {
        // Right after the last row that is not a BCC row.
        qsizetype nach = 0;
        // With An, CC, BCC the last hit is index 1, so a new CC row goes in at 2, before the BCC
        // row. With An alone `nach` stays 0 and the row goes in at 1, which keeps the To row
        // first.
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
    // An unknown id gives -1, which the test below turns away together with the To row at 0.
    const qsizetype i = stelle(zeile);
    if (i <= 0) // the To row stays
        return;
    m_zeilen.removeAt(i);
    Q_EMIT geaendert();
}

// The label is replaced along with the address, so a call without one clears the label of an
// earlier suggestion. The signal goes out even when nothing differs.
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

// Unlike fehler, this looks at later rows as well as earlier ones. `ohneZeile` leaves out the
// asking row, whose own address would otherwise be reported.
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

constexpr int zeilenAbstand = 8;

} // namespace

EmpfaengerBlock::EmpfaengerBlock(EmpfaengerWahl *wahl, bool aenderbar, const QString &hinweis, QWidget *parent)
    : QWidget(parent), m_wahl(wahl), m_aenderbar(aenderbar)
{
    setObjectName(QStringLiteral("empf-block"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(zeilenAbstand);
    spalte->addWidget(textLabel(QStringLiteral("Empfänger"), Schrift::beschriftung()));
    auto *zeilen = new QWidget;
    auto *zeilenSpalte = new QVBoxLayout(zeilen);
    zeilenSpalte->setContentsMargins(0, 0, 0, 0);
    zeilenSpalte->setSpacing(zeilenAbstand);
    spalte->addWidget(zeilen);
    // Widgets are matched to rows by id. The update function is empty because folge passes each
    // row its state through zeige.
    m_zeilen = std::make_unique<GeschluesselteKinder<EmpfZeile, EmpfZeileFeld, int>>(
        zeilenSpalte, [](const EmpfZeile &z) { return z.id; },
        [this](const EmpfZeile &z) {
            const int id = z.id;
            // Stays empty for the To row, which EmpfaengerWahl::entfernen would refuse to remove
            // anyway.
            std::function<void()> entfernen;
            if (z.art != EmpfArt::an)
                entfernen = [this, id] { weg(id); };
            return new EmpfZeileFeld(m_wahl, id, std::move(entfernen));
        },
        [](EmpfZeileFeld *, const EmpfZeile &) {});
    // Without copies both link pointers stay null, and folge skips them.
    if (wahl->kannCc()) {
        auto *links = new QHBoxLayout;
        links->setContentsMargins(empfaengerArtBreite, 0, 0, 0);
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
    // Builds the first rows, so it has to come after m_zeilen and the links are set up.
    folge();
}

// Defined here because the header only declares GeschluesselteKinder, and unique_ptr needs the
// full type to delete it.
EmpfaengerBlock::~EmpfaengerBlock() = default;

void EmpfaengerBlock::setzeAenderbar(bool aenderbar)
{
    if (m_aenderbar == aenderbar)
        return;
    m_aenderbar = aenderbar;
    folge();
}

EmpfZeileFeld *EmpfaengerBlock::zeile(int id) const
{
    return m_zeilen->kind(id);
}

void EmpfaengerBlock::folge()
{
    if (!m_wahl)
        return;
    const QList<EmpfZeile> zeilen = m_wahl->zeilen();
    // Comes first so that the loop below finds a widget for each row, including one just added.
    m_zeilen->setze(zeilen);
    int n[3] = {0, 0, 0};
    bool bccHinweis = false;
    for (const EmpfZeile &z : zeilen) {
        EmpfZeileFeld *feld = m_zeilen->kind(z.id);
        const bool ersteBcc = z.art == EmpfArt::bcc && !bccHinweis;
        bccHinweis = bccHinweis || ersteBcc;
        // `n` counts per kind, indexed by the enum's value: An, CC, CC, BCC get the numbers 0, 0,
        // 1, 0.
        feld->zeige(z, n[int(z.art)]++, m_wahl->fehler(z), m_aenderbar, ersteBcc);
    }
    const auto plus = [this](Verweis *link, EmpfArt art) {
        if (!link)
            return;
        const bool frei = m_aenderbar && m_wahl->darfHinzufuegen(art);
        link->setzeAktion(frei ? std::function<void()>([this, art] { hinzu(art); }) : std::function<void()>());
        link->setEnabled(frei);
        // The limit is worth saying only while rows can be added at all.
        link->setToolTip(m_aenderbar && !frei ? QStringLiteral("Höchstens ") + QString::number(m_wahl->grenze())
                                                    + QStringLiteral(" Adressen in ") + empfArtText(art) + u'.'
                                              : QString());
    };
    plus(m_plusCc, EmpfArt::cc);
    plus(m_plusBcc, EmpfArt::bcc);
}

void EmpfaengerBlock::hinzu(EmpfArt art)
{
    if (!m_aenderbar || !m_wahl || !m_wahl->darfHinzufuegen(art))
        return;
    const std::optional<EmpfZeile> neu = m_wahl->hinzufuegen(art);
    if (!neu)
        return;
    // The new row, shown by the choice's notification, opens its list once it has been laid out.
    m_zuletzt = neu->id;
    // Two quick additions share m_zuletzt: the first timer opens the newer row and clears it, the
    // second finds nothing to do.
    QTimer::singleShot(0, this, [this] {
        if (!m_zuletzt)
            return;
        EmpfZeileFeld *feld = zeile(*m_zuletzt);
        m_zuletzt.reset();
        if (feld)
            feld->oeffnen();
    });
}

void EmpfaengerBlock::weg(int id)
{
    if (!m_aenderbar || !m_wahl)
        return;
    const QList<EmpfZeile> zeilen = m_wahl->zeilen();
    // Found before the removal, while the row still has its place: with ids 0, 2, 3 and 3 removed,
    // the focus goes to 2.
    std::optional<int> davor;
    for (const EmpfZeile &z : zeilen) {
        if (z.id == id)
            break;
        davor = z.id;
    }
    m_wahl->entfernen(id);
    if (!davor)
        return;
    const int ziel = *davor;
    // The target is looked up again by id when the timer fires, since it may be gone by then.
    QTimer::singleShot(0, this, [this, ziel] {
        if (EmpfZeileFeld *feld = zeile(ziel))
            feld->feld()->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace quorvel
