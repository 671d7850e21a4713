/*
 * Builds the suggestion list that opens over a recipient row. empfaenger_block::inhalt turns the
 * form's suggestions and the search text into groups, notes and perhaps a typed address, without
 * touching widgets; EmpfListe::zeige then replaces the scrolled content and places the list. A
 * highlight is an index into the selectable entries, which m_waehlbare translates to a row.
 * Because rows are built only as they come into view, markiere either changes a built row at once
 * or scrolls to it later. Each zeige clears the highlight, so it must be set again afterwards.
 */
#include "empfaenger_liste.h"

#include "empfaenger_block.h"

#include "core/ui/farben.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr qreal radius = 8;
constexpr int innen = 6;
// platziere adds this height and suchAbstand to the content's height, so both must stay in step
// with what the constructor lays out.
constexpr int suchHoehe = 34;
constexpr qreal suchSchrift = 13.5;
constexpr int suchAbstand = 6;
constexpr int platzRand = 12;
constexpr int platzAbstand = 4;
constexpr int minHoehe = 120;
constexpr int maxHoehe = 420;
constexpr int minBreite = 220;
constexpr QRgb blau = 0xFF1F52B0;
constexpr int gedimmt = 179; // 70 % of full opacity

const QString trefferNote = QStringLiteral(" Treffer – keiner fängt so an, darum auch im Namen gesucht.");

// Knows lower case only, so the text must be lowered first. Any other character ends a word:
// "müller-bau" is read as "müller" and "bau".
bool wortZeichen(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'ä' || u == u'ö' || u == u'ü' || u == u'ß';
}

QColor mitDeckung(QRgb farbe, bool gedimmtZeigen)
{
    QColor c = farbe::c(farbe);
    if (gedimmtZeigen)
        c.setAlpha(gedimmt);
    return c;
}

// One entry's line: the label left, the note or the mail right, each half the width.
QWidget *eintragZeile(const EmpfEintrag &e)
{
    // An entry carries either a suggestion or a typed address; without `eingabe` the label below
    // reads `adresse` unchecked. A note outranks the rest: it dims the line, replaces the blue of
    // a typed address and takes the place of the mail on the right.
    const bool gedimmtZeigen = e.hinweis.has_value();
    const bool person = e.adresse && !e.adresse->person.isEmpty();
    QRgb links = farbe::text;
    if (gedimmtZeigen)
        links = farbe::textSekundaer;
    else if (e.eingabe)
        links = blau;
    auto *w = new QWidget;
    auto *reihe = new QHBoxLayout(w);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(8);
    auto *beschriftung = new ZeilenText(TextStil{thema::schrift(13.5, person ? 600 : 400), mitDeckung(links, gedimmtZeigen)});
    beschriftung->setText(e.eingabe ? QStringLiteral("„") + *e.eingabe + QStringLiteral("“ übernehmen")
                                    : e.adresse->beschriftung());
    reihe->addWidget(beschriftung, 1);
    const QString rechts = e.hinweis ? *e.hinweis : (e.adresse ? e.adresse->mail : QString());
    auto *zusatz = new ZeilenText(TextStil{thema::schrift(12), mitDeckung(farbe::textSekundaer, gedimmtZeigen)});
    if (e.hinweis) {
        QFont kursiv = thema::schrift(12);
        kursiv.setItalic(true);
        zusatz->setFont(kursiv);
    }
    zusatz->setText(rechts);
    // Right-aligned in its half; cut when longer.
    zusatz->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    reihe->addWidget(zusatz, 1, Qt::AlignRight);
    return w;
}

// A row of the list: a group's title or an entry.
struct ListenZeile
{
    QString titel; // a title row's text
    std::optional<EmpfEintrag> eintrag;
    QString schluessel; // the entry's key: "empf-eintrag-<index>" or "empf-eingabe"
    int waehlbar = -1; // the entry's place among the selectable ones; -1 when it cannot be chosen
};

// Rows that read the same keep their key.
QString zeilenSchluessel(const ListenZeile &z)
{
    // The note and the typed text are part of the key, so an entry whose note changes counts as a
    // new row. Suggestion 3 without a note has "empf-eintrag-3||", and with one
    // "empf-eintrag-3|steht schon in CC|".
    if (!z.eintrag)
        return z.schluessel + u'|' + z.titel;
    return z.schluessel + u'|' + z.eintrag->hinweis.value_or(QString()) + u'|' + z.eintrag->eingabe.value_or(QString());
}

} // namespace

QString EmpfEintrag::mail() const
{
    if (adresse)
        return adresse->mail;
    return eingabe.value_or(QString());
}

// Suggestions are the same when their index is, which holds only for entries from the same list of
// suggestions; typed addresses are compared by text. The note is ignored, so an entry stays the
// same one when its note comes or goes.
bool EmpfEintrag::gleich(const EmpfEintrag &anderer) const
{
    if (adresse || anderer.adresse)
        return index == anderer.index && adresse && anderer.adresse;
    return eingabe == anderer.eingabe;
}

// The order, groups first and then the typed address, must match the one in which EmpfListe::baue
// fills m_waehlbare, because both are addressed by the same index.
QList<EmpfEintrag> EmpfInhalt::waehlbare() const
{
    QList<EmpfEintrag> liste;
    for (const EmpfGruppe &g : gruppen) {
        for (const EmpfEintrag &e : g.eintraege) {
            if (!e.hinweis)
                liste.append(e);
        }
    }
    if (eingabe && !eingabe->hinweis)
        liste.append(*eingabe);
    return liste;
}

namespace empfaenger_block {

QString gruppenTitel(const QString &gruppe)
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
    // With an empty title, baue adds no title row for the group.
    return QString();
}

bool beginntMit(const beleg::Adresse &a, const QString &anfrage)
{
    const QString worte = (a.person + u' ' + a.herkunft + u' ' + a.name + u' ' + a.position).toLower();
    qsizetype anfang = -1;
    // Runs one step past the end so that a word reaching the end of the text is closed too. For
    // "anna berg" and the query "be", `anfang` becomes 5 at the "b", and the blank or the end at 9
    // closes "berg", which matches.
    for (qsizetype i = 0; i <= worte.size(); ++i) {
        const bool imWort = i < worte.size() && wortZeichen(worte.at(i));
        if (imWort && anfang < 0)
            anfang = i;
        if (!imWort && anfang >= 0) {
            if (QStringView(worte).mid(anfang, i - anfang).startsWith(anfrage))
                return true;
            anfang = -1;
        }
    }
    // Mail and label are compared as a whole, which lets a query with a blank or an @ match, since
    // no single word contains either.
    return a.mail.toLower().startsWith(anfrage) || a.beschriftung().toLower().startsWith(anfrage);
}

// The fields are joined by blanks, so a query containing a blank can span the end of one field and
// the start of the next.
bool enthaelt(const beleg::Adresse &a, const QString &anfrage)
{
    return (a.beschriftung() + u' ' + a.person + u' ' + a.position + u' ' + a.mail).toLower().contains(anfrage);
}

// Narrows the suggestions in stages: those allowed for the row, then those that match the search,
// then a note for each that cannot be chosen. The order of the suggestions is kept throughout, and
// the typed address is judged last, independently of the matches.
EmpfInhalt inhalt(const EmpfaengerWahl &wahl, const EmpfZeile &zeile, const QString &suche)
{
    const QList<beleg::Adresse> &auswahl = wahl.auswahl();
    QList<int> basis;
    for (int i = 0; i < auswahl.size(); ++i) {
        // Suggestions meant for copies only are left out of the To row.
        if (!(zeile.art == EmpfArt::an && auswahl.at(i).nurKopie))
            basis.append(i);
    }
    EmpfInhalt ergebnis;
    const QString getippt = suche.trimmed();
    const QString anfrage = getippt.toLower();
    QList<int> gezeigt;
    if (anfrage.isEmpty()) {
        gezeigt = basis;
    } else {
        for (int i : std::as_const(basis)) {
            if (beginntMit(auswahl.at(i), anfrage))
                gezeigt.append(i);
        }
        // The wider search runs only when no entry begins with the query. For "berg", "Berger"
        // alone is shown although "Bamberg" contains it; without "Berger", "Bamberg" appears under
        // a note that starts with "1 Treffer".
        if (gezeigt.isEmpty()) {
            for (int i : std::as_const(basis)) {
                if (enthaelt(auswahl.at(i), anfrage))
                    gezeigt.append(i);
            }
            if (!gezeigt.isEmpty())
                ergebnis.hinweis = QString::number(gezeigt.size()) + trefferNote;
        }
    }
    for (int i : std::as_const(gezeigt)) {
        const beleg::Adresse &a = auswahl.at(i);
        EmpfEintrag e{i, a, std::nullopt, std::nullopt};
        if (a.waehlbar && !a.mail.isEmpty()) {
            // The row's own address is not counted, so its present suggestion stays selectable.
            if (const std::optional<QString> wo = wahl.ort(a.mail, zeile.id))
                e.hinweis = QStringLiteral("steht schon in ") + *wo;
        } else {
            e.hinweis = a.grund.isEmpty() ? QStringLiteral("keine E-Mail hinterlegt") : a.grund;
        }
        const QString titel = gruppenTitel(a.gruppe);
        // Only neighbours share a group: if a title returns after another one, it opens a new
        // group instead of moving entries up.
        if (ergebnis.gruppen.isEmpty() || ergebnis.gruppen.last().titel != titel)
            ergebnis.gruppen.append(EmpfGruppe{titel, {}});
        ergebnis.gruppen.last().eintraege.append(e);
    }
    if (!getippt.isEmpty() && istAdresse(getippt)) {
        // A suggestion with exactly this mail is already shown, because its mail begins with the
        // query, so a second entry for it is left out.
        const bool bekannt = std::any_of(basis.cbegin(), basis.cend(), [&](int i) {
            return auswahl.at(i).mail.compare(getippt, Qt::CaseInsensitive) == 0;
        });
        if (!bekannt) {
            EmpfEintrag e{-1, std::nullopt, getippt, std::nullopt};
            if (const std::optional<QString> wo = wahl.ort(getippt, zeile.id))
                e.hinweis = QStringLiteral("steht schon in ") + *wo;
            ergebnis.eingabe = e;
        }
    }
    return ergebnis;
}

// Goes above only when less than 260 is free below and more above. A field at top 500 with height
// 40 in a window of 640 has 88 below and 488 above; the room is capped at 420, so a list wanting
// 300 keeps 300 and starts at 500 - 4 - 300 = 196. The room is taken as at least minHoehe, even
// when less is free.
ListenPlatz listenPlatz(const QRect &feld, int fensterHoehe, int inhaltHoehe)
{
    const int unten = fensterHoehe - (feld.top() + feld.height()) - platzRand;
    const int oben = feld.top() - platzRand;
    ListenPlatz platz;
    platz.oben = unten < 260 && oben > unten;
    const int raum = std::clamp(platz.oben ? oben : unten, minHoehe, maxHoehe);
    const int hoehe = std::min(inhaltHoehe, raum);
    const int breite = std::max(feld.width(), minBreite);
    const int y = platz.oben ? feld.top() - platzAbstand - hoehe : feld.top() + feld.height() + platzAbstand;
    platz.rechteck = QRect(feld.left(), y, breite, hoehe);
    return platz;
}

} // namespace empfaenger_block

EmpfListe::EmpfListe(QWidget *feld) : FeldUeberlage(feld, radius, innen)
{
    setObjectName(QStringLiteral("empf-liste"));
    m_suche = new KleinFeld({.hoehe = suchHoehe, .schriftgroesse = suchSchrift,
                             .platzhalter = QStringLiteral("Name oder Adresse tippen")});
    m_suche->setAccessibleName(QStringLiteral("Name oder Adresse tippen"));
    inhalt()->addWidget(m_suche);
    inhalt()->addSpacing(suchAbstand);
    // Only this part scrolls; the search field stays above it and survives each zeige, so the text
    // being typed is kept.
    inhalt()->addWidget(rollbereich(), 1);
}

void EmpfListe::zeige(const EmpfInhalt &inhalt, std::function<void(const EmpfEintrag &)> waehle)
{
    // Reset before baue, because the old index belongs to the old entries and the row builder
    // compares against it. Placing comes last, since it measures the new content.
    m_markiert = -1;
    setzeRollInhalt(baue(inhalt, waehle));
    platziere();
}

QWidget *EmpfListe::baue(const EmpfInhalt &inhalt, const std::function<void(const EmpfEintrag &)> &waehle)
{
    m_waehlbare.clear();
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    const auto klein = [](const QString &text, const TextStil &stil, const QString &schluessel) {
        QLabel *l = absatz(text, stil, schluessel);
        l->setContentsMargins(10, 6, 10, 6);
        return l;
    };
    if (inhalt.hinweis)
        spalte->addWidget(klein(*inhalt.hinweis, Schrift::klein(), QStringLiteral("empf-suche-hinweis")));

    // The groups and entries are rows built as they come into view: a long list of a large
    // customer costs only the rows on screen.
    QList<ListenZeile> zeilen;
    const auto eintrag = [&](const EmpfEintrag &e, const QString &schluessel) {
        ListenZeile z{QString(), e, schluessel, -1};
        if (!e.hinweis) {
            // Both sizes are read before the append, so they are the places the entry is about to
            // take. With a title, an entry, a dimmed entry and a typed address, m_waehlbare
            // becomes 1, 3 and the typed address has `waehlbar` 1.
            z.waehlbar = int(m_waehlbare.size());
            m_waehlbare.append(int(zeilen.size()));
        }
        zeilen.append(z);
    };
    for (const EmpfGruppe &g : inhalt.gruppen) {
        if (!g.titel.isEmpty()) {
            // The first entry's index keeps the keys of two groups with the same title apart.
            const int erster = g.eintraege.isEmpty() ? -2 : g.eintraege.first().index;
            zeilen.append({g.titel, std::nullopt, QStringLiteral("gruppe-") + QString::number(erster), -1});
        }
        for (const EmpfEintrag &e : g.eintraege)
            eintrag(e, QStringLiteral("empf-eintrag-") + QString::number(e.index));
    }
    if (inhalt.eingabe)
        eintrag(*inhalt.eingabe, QStringLiteral("empf-eingabe"));
    m_zeilen = new ZeilenStapel;
    // The builder below can run long after this call, when a row scrolls into view. It therefore
    // holds its own copy of `waehle` and a guarded pointer to the list, and reads m_markiert at
    // that moment.
    QPointer<EmpfListe> selbst(this);
    m_zeilen->setzeDaten<ListenZeile>(
        zeilen, zeilenSchluessel,
        [selbst, waehle](const ListenZeile &z) -> QWidget * {
            if (!z.eintrag) {
                QLabel *titel = textLabel(z.titel, TextStil{thema::schrift(11, 600), farbe::c(farbe::textSekundaer)});
                titel->setObjectName(QStringLiteral("empf-gruppe"));
                titel->setContentsMargins(10, 8, 10, 3);
                return titel;
            }
            const EmpfEintrag e = *z.eintrag;
            const bool markiert = selbst && z.waehlbar >= 0 && z.waehlbar == selbst->m_markiert;
            auto *zeile = new AufklapperEintrag(eintragZeile(e), [waehle, e] { waehle(e); }, markiert);
            zeile->setObjectName(z.schluessel);
            if (e.hinweis)
                zeile->setCursor(Qt::ArrowCursor);
            // Only suggestions that are not selectable in themselves get this advice, not those
            // dimmed because their address stands in another row.
            if (e.adresse && !e.adresse->waehlbar)
                zeile->setToolTip(QStringLiteral("Beim Kunden unter «Ansprechpartner» nachtragen"));
            return zeile;
        },
        {}, [](const ListenZeile &z) { return z.eintrag ? 1 : 0; });
    spalte->addWidget(m_zeilen);

    // Dimmed entries count as content, so this message appears only when there is no row at all.
    if (inhalt.gruppen.isEmpty() && !inhalt.eingabe) {
        const QString text = m_suche->text().trimmed().isEmpty()
            ? QStringLiteral("Keine Vorschläge. Tippt eine Adresse ein.")
            : QStringLiteral("Keine passende Adresse. Eine neue braucht ein @ und eine Endung, z. B. "
                             "name@firma.example.");
        spalte->addWidget(klein(text, Schrift::klein(), QStringLiteral("empf-keine-treffer")));
    }
    spalte->addStretch(1);
    return w;
}

AufklapperEintrag *EmpfListe::gebaut(int index) const
{
    if (!m_zeilen || index < 0 || index >= m_waehlbare.size())
        return nullptr;
    // The cast holds because m_waehlbare lists entry rows only, and the builder makes each of
    // those an AufklapperEintrag; titles are labels.
    return static_cast<AufklapperEintrag *>(m_zeilen->zeile(m_waehlbare.at(index)));
}

void EmpfListe::markiere(int index)
{
    if (index == m_markiert)
        return;
    if (AufklapperEintrag *bisher = gebaut(m_markiert))
        bisher->setzeMarkiert(false);
    // Stored even when the row is not built or the index is out of range, since the builder and
    // the delayed scroll both read it.
    m_markiert = index;
    if (index < 0 || index >= m_waehlbare.size())
        return;
    if (AufklapperEintrag *eintrag = gebaut(index)) {
        // It brings itself into view.
        eintrag->setzeMarkiert(true);
        return;
    }
    // Far from the view, not built: after this frame, when the layout has placed the rows, the
    // list scrolls to its place, where the stack builds it highlighted.
    QPointer<EmpfListe> selbst(this);
    QMetaObject::invokeMethod(
        this, [selbst, index] {
            // Skips a highlight that has moved on: after 10, 11 and 12 in quick succession, only
            // 12 still scrolls.
            if (selbst && selbst->m_markiert == index)
                selbst->zeigeEintrag(index);
        },
        Qt::QueuedConnection);
}

void EmpfListe::zeigeEintrag(int index)
{
    QWidget *inhalt = rollInhalt();
    if (!m_zeilen || !inhalt || index < 0 || index >= m_waehlbare.size())
        return;
    QScrollArea *bereich = rollbereich();
    // The centre is mapped into the scrolled content because a note may stand above the stack. A
    // centre at 900 in a viewport of 300 scrolls to 750; the scroll bar keeps the value in its
    // range for the first and last rows.
    const QPoint mitte = m_zeilen->mapTo(inhalt, m_zeilen->zeilenRechteck(m_waehlbare.at(index)).center());
    bereich->verticalScrollBar()->setValue(mitte.y() - bereich->viewport()->height() / 2);
    // Covers a row that is already built and so does not pass through the builder again.
    if (AufklapperEintrag *eintrag = gebaut(index))
        eintrag->setzeMarkiert(true);
}

void EmpfListe::platziere()
{
    const std::optional<QRect> feld = feldImFenster();
    QWidget *inhalt = rollInhalt();
    if (!feld || !inhalt) {
        // Before the field has its size there is nowhere to put the list.
        hide();
        return;
    }
    // The same width listenPlatz will choose, less the padding on both sides, so that wrapped text
    // is measured as it will be shown: a field of 200 gives 220 - 12 = 208.
    const int breite = std::max(feld->width(), minBreite) - 2 * innen;
    const int inhaltHoehe = inhalt->hasHeightForWidth() ? inhalt->heightForWidth(breite) : inhalt->sizeHint().height();
    const int bedarf = 2 * innen + suchHoehe + suchAbstand + inhaltHoehe;
    const empfaenger_block::ListenPlatz platz = empfaenger_block::listenPlatz(*feld, window()->height(), bedarf);
    setGeometry(platz.rechteck);
    // A closed list is moved but not shown, so a change of layout cannot open it.
    if (offen())
        show();
    raise();
}

} // namespace quorvel
