// What the demo's screens say of one thing must agree: the same figure read from two screens.
// The dashboard greets the user signed in at the sidebar's foot and shows the gala's days as its
// page does; a project's overview strip counts the phases and milestones its schedule tab lists;
// the margin in the gala's side column is the one its cost page works out; an article's free
// pieces fit its stock with the bookings of its tightest day; and a hit of the network search is
// free on every day only when none of its days is taken. Each check prints its figures; a
// contradiction ends the demo with an error.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QDate>
#include <QRegularExpression>

namespace quorvel::demo {

namespace {

// Opens one page after another in the running application, reads figures as displayed text and
// compares them in pairs through demo.stimmt. abgleichRundgang runs the checks in sequence and
// ends at the first one that fails. Each check navigates to its own pages, waits for a widget of
// the target page and keeps the texts it read as strings, so they survive the move to the second
// page. Lookups that find nothing mostly become empty strings or zero counts, which the conditions
// handed to stimmt have to exclude.
constexpr qint64 abgleichGala = 1014;
constexpr qint64 abgleichStadtfest = 1043;
constexpr qint64 abgleichSommerfest = 1016;
constexpr qint64 abgleichFunkstrecke = 2022; // Sennheiser EW-DX Set

// Accepts null so that a lookup can be nested directly in the call. The waiting conditions run
// while a page is still being built, when the widget they look for may not exist yet.
QString textVon(QWidget *w)
{
    return w ? test::angezeigterText(w) : QString();
}

// The text shown right after the label `label` among the texts of `wurzel`.
QString nachLabel(QWidget *wurzel, const QString &label)
{
    // The label has to match a whole text, and its first occurrence counts. From "Bestand", "12",
    // "Engster Tag" the label "Bestand" gives "12", while "Engster Tag" gives an empty string
    // because nothing follows it.
    const QStringList texte = wurzel ? test::texteIn(wurzel) : QStringList();
    const qsizetype i = texte.indexOf(label);
    return i >= 0 && i + 1 < texte.size() ? texte.at(i + 1) : QString();
}

NavigationController &navigation(DemoKontext &demo)
{
    return demo.container().read(navigationProvider.notifier());
}

// Waits until the page of the project shows the widget `schluessel` (with the top bar naming the
// project, so that the page of the last project shown does not count).
QCoro::Task<QWidget *> aufProjektseite(DemoKontext &demo, QString nummer, QString schluessel)
{
    QWidget *fenster = demo.fenster();
    // Number and key are held by value, both as parameters and in the lambda, because the
    // coroutine is suspended while the condition is tested and must not depend on a caller's
    // temporary strings.
    const std::function<QWidget *()> da = [fenster, nummer, schluessel]() -> QWidget * {
        if (!textVon(test::finde(QStringLiteral("kopfleiste-titel"), fenster)).startsWith(nummer))
            return nullptr;
        QWidget *w = test::finde(schluessel, fenster);
        return w && w->isVisible() ? w : nullptr;
    };
    // A null result means that the page did not appear in time; callers report that with
    // demo.fehlt.
    QWidget *w = co_await demo.warteAuf(da);
    co_return w;
}

// A period as the pages write it ("22.–24.12.2026", "30.12.–02.01.2027" across months,
// "30.12.2026–02.01.2027" across years, or one day) as its first and last day.
std::pair<QDate, QDate> zeitraumVon(const QString &text)
{
    // The separator is an en dash, not a hyphen. The end is parsed first because it carries the
    // full date from which a shortened start is completed. Text that is no period gives an invalid
    // end date, and callers use exactly that to pick the period out of a list of texts.
    const QStringList teile = text.split(u'–');
    const QDate bis = QDate::fromString(teile.last().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (teile.size() < 2)
        return {bis, bis};
    QString anfang = teile.first().trimmed();
    // The length of the start tells what it lacks. "22." has 3 characters and takes month and year
    // from the end, so "22.–24.12.2026" starts on 22.12.2026; "30.11." has 6 and takes the year
    // only. A full date has 10 and stays as it is.
    if (anfang.size() == 3)
        anfang += bis.toString(QStringLiteral("MM.yyyy"));
    else if (anfang.size() == 6)
        anfang += bis.toString(QStringLiteral("yyyy"));
    return {QDate::fromString(anfang, QStringLiteral("dd.MM.yyyy")), bis};
}

QCoro::Task<bool> begruessung(DemoKontext &demo)
{
    navigation(demo).geheZu(Bereich::uebersicht);
    QWidget *fenster = demo.fenster();
    const std::function<QWidget *()> gruss = [fenster]() -> QWidget * {
        QWidget *w = test::finde(QStringLiteral("uebersicht-gruss"), fenster);
        // The gala's card is awaited together with the greeting because its period is read further
        // down without another wait.
        return w && !textVon(w).isEmpty() && test::finde(QStringLiteral("uebersicht-projekt-1014"), fenster) ? w : nullptr;
    };
    QWidget *kopf = co_await demo.warteAuf(gruss);
    if (!kopf)
        co_return demo.fehlt(QStringLiteral("die Begrüßung der Übersicht"));
    const QString name = textVon(test::finde(QStringLiteral("fuss-name"), fenster));
    const QString begruessung = textVon(kopf);
    // The first name is the part before the first space, and the greeting must end with a comma, a
    // space, that name and a full stop. An empty name is ruled out separately, since a greeting
    // ending in ", ." would otherwise pass.
    const QString vorname = name.section(u' ', 0, 0);
    if (!demo.stimmt(QStringLiteral("Begrüßung und angemeldeter Benutzer"), begruessung, name,
                     !vorname.isEmpty() && begruessung.endsWith(QStringLiteral(", ") + vorname + u'.')))
        co_return false;

    // The gala's days of use on the dashboard and on its page.
    QString zeitraumUebersicht;
    // The card's period has no key of its own here, so it is recognised by its form: the last text
    // that parses as a period is taken. This has to happen before the navigation below leaves the
    // dashboard.
    for (const QString &t : test::gezeigteTexte(test::finde(QStringLiteral("uebersicht-projekt-1014"), fenster))) {
        if (zeitraumVon(t).second.isValid())
            zeitraumUebersicht = t;
    }
    navigation(demo).zeigeProjekt(abgleichGala, Reiter::positionen);
    QWidget *spalte = co_await aufProjektseite(demo, QStringLiteral("P-2026-014"), QStringLiteral("begleitspalte"));
    if (!spalte)
        co_return demo.fehlt(QStringLiteral("die Seitenspalte der Frühjahrsgala"));
    // The side column can stand there before its values do, so the wait goes on until a text
    // follows "Nutzung".
    const std::function<QWidget *()> nutzung = [spalte]() -> QWidget * {
        return nachLabel(spalte, QStringLiteral("Nutzung")).isEmpty() ? nullptr : spalte;
    };
    // The result is ignored on purpose: if the wait runs out, `tage` stays empty and the
    // comparison below fails with both figures printed.
    co_await demo.warteAuf(nutzung);
    const QString tage = nachLabel(spalte, QStringLiteral("Nutzung"));
    // The periods are compared as text, so the two screens must also write them alike. The test
    // for an empty `tage` keeps two missing values from counting as agreement.
    co_return demo.stimmt(QStringLiteral("Tage der Frühjahrsgala auf der Übersicht und der Projektseite"), zeitraumUebersicht,
                          tage, !tage.isEmpty() && zeitraumUebersicht == tage);
}

// "… · 3 Phasen · 1 Meilenstein" as the two counts.
std::pair<int, int> streifenZahlen(const QString &text)
{
    // The optional last letters cover singular and plural, so "3 Phasen · 1 Meilenstein" gives 3
    // and 1. Without a match both counts are -1, which stays distinct from a strip that really
    // says 0.
    static const QRegularExpression zahlen(QStringLiteral("(\\d+) Phasen? · (\\d+) Meilensteine?"));
    const QRegularExpressionMatch m = zahlen.match(text);
    return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toInt()} : std::pair{-1, -1};
}

// Several rows share one object name, hence the count over all children. Visibility is taken
// relative to `wurzel`, so rows hidden inside it are left out while the state of the widgets above
// it plays no part. `wurzel` must not be null.
int sichtbareMit(QWidget *wurzel, const QString &schluessel)
{
    int anzahl = 0;
    for (QWidget *w : wurzel->findChildren<QWidget *>(schluessel)) {
        if (w->isVisibleTo(wurzel))
            ++anzahl;
    }
    return anzahl;
}

// Reads the strip first, then uses its counts as the threshold for waiting on the schedule tab.
// The rows are counted afresh after the wait, so too few and too many rows both end as a printed
// mismatch.
QCoro::Task<bool> zeitplanStreifen(DemoKontext &demo, qint64 projekt, QString nummer)
{
    navigation(demo).zeigeProjekt(projekt, Reiter::positionen);
    QWidget *streifen = co_await aufProjektseite(demo, nummer, QStringLiteral("kalender-streifen-text"));
    if (!streifen)
        co_return demo.fehlt(QStringLiteral("die Projektübersicht von ") + nummer);
    // Before the calendar's answer the strip has no period ("– · 0 Phasen").
    const std::function<QWidget *()> geladen = [streifen]() -> QWidget * {
        const QString text = textVon(streifen);
        // A digit at the start shows that the period has arrived, and a count of at least 0 that
        // the rest could be parsed. The empty test comes first because at(0) needs a character.
        return !text.isEmpty() && text.at(0).isDigit() && streifenZahlen(text).first >= 0 ? streifen : nullptr;
    };
    QWidget *gezaehlt = co_await demo.warteAuf(geladen);
    if (!gezaehlt)
        co_return demo.fehlt(QStringLiteral("der Zeitraum der Projektübersicht von ") + nummer);
    const QString kopf = textVon(streifen);
    const auto [phasen, meilensteine] = streifenZahlen(kopf);

    // The schedule tab: each phase row has a "Bis" field, each milestone row a time.
    navigation(demo).zeigeProjekt(projekt, Reiter::zeitplan);
    QWidget *fenster = demo.fenster();
    const int erwartet = phasen + meilensteine;
    const std::function<QWidget *()> tabelle = [fenster, nummer, erwartet]() -> QWidget * {
        if (!textVon(test::finde(QStringLiteral("kopfleiste-titel"), fenster)).startsWith(nummer))
            return nullptr;
        // The notice for an empty schedule ends the wait at once, as no row would ever come. The
        // object name tells it from the table afterwards.
        if (QWidget *leer = test::finde(QStringLiteral("zeitplan-leer"), fenster); leer && leer->isVisible())
            return leer;
        QWidget *karte = test::finde(QStringLiteral("karte-phasen"), fenster);
        if (!karte || !karte->isVisible())
            return nullptr;
        // The rows come with the schedule's answer; a table that lists fewer rows than the strip
        // counts has one more moment to fill before it is read.
        const int zeilen = sichtbareMit(karte, QStringLiteral("zeile-bis")) + sichtbareMit(karte, QStringLiteral("zeile-uhrzeit"));
        // With 3 phases and 1 milestone the wait ends at 4 rows or more. A surplus is let through
        // here and caught by the exact comparison of both kinds below.
        return zeilen >= erwartet ? karte : nullptr;
    };
    QWidget *gezeigt = co_await demo.warteAuf(tabelle);
    QWidget *karte = test::finde(QStringLiteral("karte-phasen"), fenster);
    // A wait that ran out is treated like the empty notice: both counts become 0, which agrees
    // only with a strip that says 0 as well.
    const bool leer = !gezeigt || gezeigt->objectName() == u"zeitplan-leer";
    const int phasenTab = leer || !karte ? 0 : sichtbareMit(karte, QStringLiteral("zeile-bis"));
    const int meilensteineTab = leer || !karte ? 0 : sichtbareMit(karte, QStringLiteral("zeile-uhrzeit"));
    const QString tab = QStringLiteral("im Zeitplan Phasen: %1, Meilensteine: %2").arg(phasenTab).arg(meilensteineTab);
    co_return demo.stimmt(QStringLiteral("Projektübersicht und Zeitplan von ") + nummer, kopf, tab,
                          phasen == phasenTab && meilensteine == meilensteineTab);
}

QCoro::Task<bool> deckungsbeitrag(DemoKontext &demo)
{
    navigation(demo).zeigeProjekt(abgleichGala, Reiter::positionen);
    QWidget *db = co_await aufProjektseite(demo, QStringLiteral("P-2026-014"), QStringLiteral("begleit-deckungsbeitrag"));
    if (!db)
        co_return demo.fehlt(QStringLiteral("der Deckungsbeitrag in der Seitenspalte der Frühjahrsgala"));
    // "Deckungsbeitrag 4.833,85 €  45,6 %" and "nach 5.767,20 € Kosten".
    const QString spalte = db->accessibleName().mid(QStringLiteral("Deckungsbeitrag ").size());
    QString kostenSpalte;
    for (const QString &t : test::texteIn(test::finde(QStringLiteral("begleitspalte"), demo.fenster()))) {
        // The 12 characters removed are the 5 of "nach " and the 7 of " Kosten". "nach 5.767,20 €
        // Kosten" has 22, so 10 remain from position 5: "5.767,20 €".
        if (t.startsWith(QStringLiteral("nach ")) && t.endsWith(QStringLiteral(" Kosten")))
            kostenSpalte = t.mid(5, t.size() - 12);
    }

    navigation(demo).zeigeKosten(abgleichGala);
    QWidget *fenster = demo.fenster();
    const std::function<QWidget *()> ergebnis = [fenster]() -> QWidget * {
        QWidget *w = test::finde(QStringLiteral("ergebnis-db-betrag"), fenster);
        return w && w->isVisible() ? w : nullptr;
    };
    QWidget *betrag = co_await demo.warteAuf(ergebnis);
    if (!betrag)
        co_return demo.fehlt(QStringLiteral("das Ergebnis der Kostenseite der Frühjahrsgala"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("abgleich-kosten"));
    // "45,6 % vom Umsatz." and "− 5.767,20 €".
    QString prozent = textVon(test::finde(QStringLiteral("ergebnis-prozent"), fenster));
    // "45,6 % vom Umsatz." is cut to "45,6" and gets its percent sign back. If the phrase is
    // absent, indexOf gives -1 and left returns the whole text, so the comparison fails instead of
    // matching by accident.
    prozent = prozent.left(prozent.indexOf(QStringLiteral(" % vom Umsatz"))) + QStringLiteral(" %");
    const QString seite = textVon(betrag) + QStringLiteral("  ") + prozent;
    // Dropping everything up to the first space removes the minus sign: "− 5.767,20 €" becomes
    // "5.767,20 €", the form used in the side column.
    const QString kostenSeite = textVon(test::finde(QStringLiteral("ergebnis-kosten-betrag"), fenster)).section(u' ', 1);
    if (!demo.stimmt(QStringLiteral("Deckungsbeitrag der Frühjahrsgala in Seitenspalte und Kostenseite"), spalte, seite,
                     spalte == seite))
        co_return false;
    co_return demo.stimmt(QStringLiteral("Kosten der Frühjahrsgala in Seitenspalte und Kostenseite"), kostenSpalte, kostenSeite,
                          !kostenSpalte.isEmpty() && kostenSpalte == kostenSeite);
}

// Takes stock, free pieces and tightest day from the availability card and adds up the bookings of
// that day from the rows below. The sum may stay under the stock but not exceed it.
QCoro::Task<bool> bestand(DemoKontext &demo)
{
    navigation(demo).zeigeArtikel(abgleichFunkstrecke);
    QWidget *plakette = co_await demo.warteAufSchluessel(QStringLiteral("frei-plakette"));
    if (!plakette)
        co_return demo.fehlt(QStringLiteral("die Verfügbarkeit des EW-DX Sets"));
    co_await schlafe(300);
    QWidget *karte = test::finde(QStringLiteral("verfuegbarkeit-karte"), demo.fenster());
    QWidget *koerper = test::finde(QStringLiteral("verfuegbarkeit-koerper"), demo.fenster());
    // A missing or unreadable figure becomes 0 through toInt, which the condition `stueck > 0`
    // below turns into a failure.
    const int stueck = nachLabel(koerper, QStringLiteral("Bestand")).toInt();
    const int frei = plakette->accessibleName().toInt();
    const QDate engster = QDate::fromString(nachLabel(koerper, QStringLiteral("Engster Tag")), QStringLiteral("dd.MM.yyyy"));

    // The bookings on the tightest day, from the rows of the period.
    int gebucht = 0;
    for (QWidget *zeile : karte->findChildren<QWidget *>()) {
        if (!zeile->objectName().startsWith(QStringLiteral("belegt-")) || !zeile->isVisible())
            continue;
        int menge = 0;
        std::pair<QDate, QDate> tage;
        for (const QString &t : test::texteIn(zeile)) {
            bool zahl = false;
            // Texts in a row are told apart by form: a bare whole number is the quantity, a
            // parsable period gives the days. A row without a period keeps invalid dates and is
            // not counted.
            const int n = t.toInt(&zahl);
            if (zahl)
                menge = n;
            else if (zeitraumVon(t).second.isValid())
                tage = zeitraumVon(t);
        }
        // Both ends count as booked. A booking for 22.–24.12. weighs on the 24th but not on the
        // 25th.
        if (tage.first.isValid() && tage.first <= engster && engster <= tage.second)
            gebucht += menge;
    }
    const QString figuren = QStringLiteral("Bestand %1, frei %2, am engsten Tag %3 gebucht")
                                .arg(stueck)
                                .arg(frei)
                                .arg(gebucht);
    // With a stock of 6 and 2 free, 3 booked pieces pass (5 ≤ 6) and 5 fail (7 > 6). Without a
    // valid tightest day nothing could be summed, so that fails too.
    if (!demo.stimmt(QStringLiteral("Bestand und Buchungen des EW-DX Sets"), figuren, QStringLiteral("frei + gebucht ≤ Bestand"),
                     stueck > 0 && engster.isValid() && frei + gebucht <= stueck))
        co_return false;
    // "Ohne Angebote und Optionen wären 5 Stück frei." never exceeds the stock.
    static const QRegularExpression ohne(QStringLiteral("wären (\\d+) Stück frei"));
    const QRegularExpressionMatch m = ohne.match(test::texteIn(koerper).join(u' '));
    // If the sentence is not shown, the free pieces stand in for its figure and are themselves
    // held against the stock.
    const int ohneAngebote = m.hasMatch() ? m.captured(1).toInt() : frei;
    co_return demo.stimmt(QStringLiteral("Freie Stück ohne Angebote und Bestand des EW-DX Sets"),
                          QStringLiteral("%1 Stück frei ohne Angebote").arg(ohneAngebote), QStringLiteral("Bestand %1").arg(stueck),
                          ohneAngebote <= stueck);
}

QCoro::Task<bool> netzSuche(DemoKontext &demo)
{
    navigation(demo).geheZu(Bereich::netz);
    static const DemoKontext::Schritt suche[] = {
        {"reiter-suche", true, nullptr},
        {"netz-suche-formular", false, nullptr},
    };
    const bool da = co_await demo.gehe(suche);
    if (!da)
        co_return false;
    demo.gibEin(QStringLiteral("netz-suche-wort"), QStringLiteral("FX30"));
    test::klicke(test::finde(QStringLiteral("netz-suche-los"), demo.fenster()));
    // Hits are numbered from 0, so key 4 is the fifth. Waiting for it keeps the loop below, which
    // ends at the first missing number, from stopping early on a list still filling.
    QWidget *letzter = co_await demo.warteAufSchluessel(QStringLiteral("netz-suche-treffer-4"));
    if (!letzter)
        co_return demo.fehlt(QStringLiteral("die Treffer der Netz-Suche nach «FX30»"));
    co_await schlafe(300);
    for (int i = 0;; ++i) {
        QWidget *treffer = test::finde(QStringLiteral("netz-suche-treffer-%1").arg(i), demo.fenster());
        if (!treffer)
            break;
        // The lookup starts at the hit because every hit has a coverage text under the same key.
        const QString deckung = textVon(test::finde(QStringLiteral("netz-suche-deckung"), treffer));
        int belegt = 0;
        int unsicher = 0;
        for (QWidget *tag : treffer->findChildren<QWidget *>()) {
            if (!tag->objectName().startsWith(QStringLiteral("netz-suche-tag-")))
                continue;
            // Each day adds 1 to at most one count. A day whose accessible name says neither free
            // nor taken is uncertain.
            belegt += tag->accessibleName().contains(QStringLiteral(": belegt"));
            unsicher += !tag->accessibleName().contains(QStringLiteral(": frei")) && !tag->accessibleName().contains(QStringLiteral(": belegt"));
        }
        const QString tage = QStringLiteral("Tage belegt: %1, unsicher: %2").arg(belegt).arg(unsicher);
        // Taken days take precedence: with 2 taken and 1 uncertain the text must contain " 2 Tag",
        // which also fits " 2 Tagen". The leading space keeps "12 Tagen" from matching. Only
        // without taken days must the uncertain ones be named, and the all-free text demands that
        // both counts are 0.
        const bool passt = deckung == u"an allen Tagen frei" ? belegt == 0 && unsicher == 0
                                                             : (belegt > 0 ? deckung.contains(QStringLiteral(" %1 Tag").arg(belegt))
                                                                           : deckung.contains(QStringLiteral(" %1 Tag").arg(unsicher)));
        if (!demo.stimmt(QStringLiteral("Deckung und Tage von Treffer %1 der Netz-Suche").arg(i + 1), deckung, tage, passt))
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> abgleichRundgang(DemoKontext &demo)
{
    const bool gruss = co_await begruessung(demo);
    if (!gruss)
        co_return false;
    // Id and number must belong to the same project: the id drives the navigation, and the number
    // is what the top bar's title is checked against.
    static const std::pair<qint64, const char *> mitZeitplan[] = {
        {abgleichGala, "P-2026-014"}, {abgleichSommerfest, "P-2026-016"}, {abgleichStadtfest, "P-2026-043"}};
    for (const auto &[projekt, nummer] : mitZeitplan) {
        const bool streifen = co_await zeitplanStreifen(demo, projekt, QString::fromLatin1(nummer));
        if (!streifen)
            co_return false;
    }
    const bool marge = co_await deckungsbeitrag(demo);
    if (!marge)
        co_return false;
    const bool lager = co_await bestand(demo);
    if (!lager)
        co_return false;
    const bool netz = co_await netzSuche(demo);
    co_return netz;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(690, abgleichRundgang, "Abgleich der Zahlen über die Seiten")

} // namespace quorvel::demo
