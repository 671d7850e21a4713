/*
 * Holds the letterhead form's values as texts under the server's keys, compares two such sets,
 * builds the body of a save and collects the error messages before it. aus() fills in only the
 * groups of keys the letterhead knows, and a key that was never set is neither sent nor, where its
 * group is tested, checked. An empty text means the default, or page 1's margin on the following
 * pages. The checks parse each text and hand the number to the functions in the namespace
 * briefkopf, which apply the server's limits.
 */
#include "briefkopf_felder.h"

#include "core/format.h"
#include "core/parse.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace quorvel {

namespace {

// Left, right, top, bottom: this order is shared by folgeRaender, randLabels and the arrays of
// defaults, which are all addressed with the same index.
const QStringList seite1Raender{QStringLiteral("margin_left"), QStringLiteral("margin_right"), QStringLiteral("margin_top"),
                                QStringLiteral("margin_bottom")};
const QStringList folgeRaender{QStringLiteral("margin2_left"), QStringLiteral("margin2_right"), QStringLiteral("margin2_top"),
                               QStringLiteral("margin2_bottom")};
const std::array<const char *, 4> randLabels{"Links", "Rechts", "Oben", "Unten"};

// The keys the leave check compares.
const QStringList &vergleichsSchluessel()
{
    // Built once, at the first call. "is_default" is not in it because the flag lives outside the
    // texts and gleichWie() compares it on its own.
    static const QStringList liste = [] {
        QStringList l = BriefkopfFelder::textSchluessel();
        l << seite1Raender << folgeRaender
          << QStringList{QStringLiteral("address_top"), QStringLiteral("table_font_pct"), QStringLiteral("address_left"),
                         QStringLiteral("own_letterhead"), QStringLiteral("sig_aktiv"), QStringLiteral("sig_logo")}
          << BriefkopfFelder::signaturTextNamen()
          << QStringList{QStringLiteral("sig_art"), QStringLiteral("sig_html"), QStringLiteral("sig_bild_hosts")};
        return l;
    }();
    return liste;
}

// A stored millimetre value as the form shows it; "" when absent.
QString mmAus(const Briefkopf &b, const QString &schluessel)
{
    // A stored 52.5 becomes "52,5". A missing or unreadable value becomes an empty field, which
    // the checks take as the default.
    const std::optional<double> wert = parse::asDouble(b.daten[schluessel]);
    return wert ? briefkopf::randText(*wert) : QString();
}

QString schalter(bool an)
{
    return an ? QStringLiteral("1") : QStringLiteral("0");
}

qsizetype zeichen(const QString &text)
{
    // Counts code points instead of the UTF-16 units of QString::size(), so an emoji outside the
    // basic plane counts as one character and not as two.
    return text.toUcs4().size();
}

QString keineZahl(const QString &label, bool folgeseite)
{
    // The two endings differ because an empty field falls back differently: on page 1 to the
    // server's default, on the following pages to page 1's margin.
    return QStringLiteral("Der Rand «") + label
           + QStringLiteral("» ist keine passende Zahl. Bitte in Millimetern eingeben, höchstens eine Stelle nach dem Komma, "
                            "zum Beispiel 52 oder 52,5 — oder leer lassen")
           + (folgeseite ? QStringLiteral(", dann gilt das von Seite 1.") : QStringLiteral(" für die Vorgabe."));
}

} // namespace

const QStringList &BriefkopfFelder::textSchluessel()
{
    // aus() sets the texts in this order, and as setze() appends new keys, a save sends them in it
    // too.
    static const QStringList liste{
        QStringLiteral("name"),       QStringLiteral("brand_name"), QStringLiteral("owner_name"), QStringLiteral("street"),
        QStringLiteral("zip"),        QStringLiteral("city"),       QStringLiteral("phone"),      QStringLiteral("email"),
        QStringLiteral("website"),    QStringLiteral("tax_number"), QStringLiteral("vat_id"),     QStringLiteral("bank_name"),
        QStringLiteral("iban"),       QStringLiteral("bic"),        QStringLiteral("logo_height"), QStringLiteral("reply_email"),
        QStringLiteral("sort_order")};
    return liste;
}

const QStringList &BriefkopfFelder::signaturTextNamen()
{
    static const QStringList liste{QStringLiteral("sig_funktion"), QStringLiteral("sig_telefon_label"),
                                   QStringLiteral("sig_telefon"), QStringLiteral("sig_farbe")};
    return liste;
}

QString BriefkopfFelder::seite1Von(const QString &schluessel)
{
    QString s = schluessel;
    const qsizetype stelle = s.indexOf(QLatin1String("margin2_"));
    // 8 is the length of "margin2_": "margin2_left" becomes "margin_left". A key without that part
    // comes back unchanged.
    if (stelle >= 0)
        s.replace(stelle, 8, QStringLiteral("margin_"));
    return s;
}

double BriefkopfFelder::seite1Wirksam(const QString &schluessel, const RaenderVorgabe &vorgabe) const
{
    const QString seite1 = seite1Von(schluessel);
    // An empty or unreadable text falls through to the default, so a half-typed margin still
    // yields a usable number.
    if (const std::optional<double> wert = briefkopf::randWert((*this)[seite1]))
        return *wert;
    // Must follow the order of seite1Raender, whose index picks the default below. A key that is
    // no page 1 margin is not found there and gives 0.
    const std::array<double, 4> vorgaben{vorgabe.links, vorgabe.rechts, vorgabe.oben, vorgabe.unten};
    const qsizetype seite = seite1Raender.indexOf(seite1);
    return seite >= 0 ? vorgaben.at(seite) : 0;
}

BriefkopfFelder BriefkopfFelder::aus(const Briefkopf &b)
{
    BriefkopfFelder f;
    for (const QString &s : textSchluessel())
        f.setze(s, b.t(s));
    // Replaces the raw text the loop above has set, so a missing height shows the fallback of 14
    // and a missing sort order shows 0.
    f.setze(QStringLiteral("logo_height"), format::zahl(b.logoHoehe(), 1));
    f.setze(QStringLiteral("sort_order"), QString::number(b.sortierung()));
    // A group the server doesn't offer stays unset instead of empty. Setting it anyway would send
    // its keys with the next save and make enthaelt() report them.
    if (b.kenntRaender()) {
        for (const QString &s : seite1Raender)
            f.setze(s, mmAus(b, s));
    }
    if (b.kenntFolge()) {
        for (const QString &s : folgeRaender)
            f.setze(s, mmAus(b, s));
    }
    if (b.kenntSchrift()) {
        f.setze(QStringLiteral("address_top"), mmAus(b, QStringLiteral("address_top")));
        // Rounded to whole percent, the only form schriftWert() accepts: a stored 94.6 shows as
        // "95".
        const std::optional<double> prozent = parse::asDouble(b.daten["table_font_pct"]);
        f.setze(QStringLiteral("table_font_pct"), prozent ? QString::number(std::lround(*prozent)) : QString());
    }
    if (b.kenntAnschriftLinks())
        f.setze(QStringLiteral("address_left"), mmAus(b, QStringLiteral("address_left")));
    if (b.kenntSchalter())
        f.setze(QStringLiteral("own_letterhead"), schalter(b.eigenesBriefpapier()));
    if (b.kenntSignatur()) {
        f.setze(QStringLiteral("sig_aktiv"), schalter(b.signaturAn()));
        f.setze(QStringLiteral("sig_logo"), schalter(b.signaturLogo()));
        for (const QString &s : signaturTextNamen())
            f.setze(s, b.t(s));
    }
    // Implies the group above, since kenntSignaturHtml() asks for kenntSignatur() first.
    if (b.kenntSignaturHtml()) {
        f.setze(QStringLiteral("sig_art"), b.signaturArt());
        f.setze(QStringLiteral("sig_html"), b.t("sig_html"));
        f.setze(QStringLiteral("sig_bild_hosts"), b.t("sig_bild_hosts"));
    }
    f.istStandard = b.istStandard();
    return f;
}

QString BriefkopfFelder::operator[](QAnyStringView schluessel) const
{
    // An unset key reads as an empty text; where the difference matters, enthaelt() tells the two
    // apart.
    for (const auto &[s, text] : m_werte) {
        if (QAnyStringView::equal(s, schluessel))
            return text;
    }
    return {};
}

bool BriefkopfFelder::enthaelt(QAnyStringView schluessel) const
{
    for (const auto &[s, text] : m_werte) {
        if (QAnyStringView::equal(s, schluessel))
            return true;
    }
    return false;
}

void BriefkopfFelder::setze(const QString &schluessel, const QString &text)
{
    // A known key keeps its place and gets the new text, so no key occurs twice and the order of
    // the body stays stable.
    for (auto &[s, wert] : m_werte) {
        if (s == schluessel) {
            wert = text;
            return;
        }
    }
    m_werte.append({schluessel, text});
}

JsonObjekt BriefkopfFelder::nutzlast() const
{
    JsonObjekt koerper;
    // Empty texts are sent too; only keys that were never set are missing from the body.
    for (const auto &[s, text] : m_werte)
        koerper.setze(s, text);
    // Left out, not sent as "0", when the letterhead is not the default one, unlike the switches
    // that schalter() writes.
    if (istStandard)
        koerper.setze(QStringLiteral("is_default"), QStringLiteral("1"));
    return koerper;
}

JsonObjekt BriefkopfFelder::nutzlastGegen(const BriefkopfFelder &vorher) const
{
    // Everything is sent when the HTML was changed, emptied included, or when the form doesn't
    // know it. An unchanged HTML is left out of the body below, while the other values go along
    // whether changed or not.
    if (!kenntSignaturHtml() || (*this)["sig_html"] != vorher["sig_html"])
        return nutzlast();
    JsonObjekt koerper;
    for (const auto &[s, text] : m_werte) {
        if (s != QLatin1String("sig_html"))
            koerper.setze(s, text);
    }
    if (istStandard)
        koerper.setze(QStringLiteral("is_default"), QStringLiteral("1"));
    return koerper;
}

bool BriefkopfFelder::gleichWie(const BriefkopfFelder &vorher) const
{
    // The flag is no entry of m_werte, so the loop over the keys would miss a change of it.
    if (istStandard != vorher.istStandard)
        return false;
    // Compares the texts as typed, so "52" and "52,0" count as different, while an unset key
    // equals an empty text.
    for (const QString &s : vergleichsSchluessel()) {
        if ((*this)[s] != vorher[s])
            return false;
    }
    return true;
}

QStringList BriefkopfFelder::raenderFehler(const std::optional<RaenderVorgabe> &vorgabe) const
{
    if (!vorgabe)
        return {};
    const std::array<double, 4> vorgaben{vorgabe->links, vorgabe->rechts, vorgabe->oben, vorgabe->unten};
    std::array<double, 4> seite1{};
    QStringList fehler;
    for (int i = 0; i < 4; ++i) {
        const QString text = (*this)[seite1Raender.at(i)];
        // Starts from the default, which stays in place when the field is empty. An unreadable
        // text also leaves it there but adds an error, and the limits are then not checked.
        seite1[i] = vorgaben[i];
        if (text.isEmpty())
            continue;
        if (const std::optional<double> wert = briefkopf::randWert(text))
            seite1[i] = *wert;
        else
            fehler << keineZahl(QString::fromLatin1(randLabels[i]), false);
    }
    // The following pages are checked only when the form holds all four of their keys, empty or
    // not.
    const bool folge = std::all_of(folgeRaender.begin(), folgeRaender.end(), [this](const QString &s) { return enthaelt(s); });
    // Starts from page 1's effective margins, so an empty field takes them over: "30" as
    // margin_left and "" as margin2_left give 30 on both.
    std::array<double, 4> folgeseiten = seite1;
    QStringList folgeFehler;
    if (folge) {
        for (int i = 0; i < 4; ++i) {
            const QString text = (*this)[folgeRaender.at(i)];
            if (text.isEmpty())
                continue;
            if (const std::optional<double> wert = briefkopf::randWert(text))
                folgeseiten[i] = *wert;
            else
                folgeFehler << keineZahl(QString::fromLatin1(randLabels[i]) + QStringLiteral(" (Folgeseiten)"), true);
        }
    }
    // Noted before the following pages' errors are added. Testing the list afterwards would let an
    // unreadable margin there suppress the check of page 1.
    const bool seite1Fehlt = !fehler.isEmpty();
    fehler << folgeFehler;
    if (seite1Fehlt)
        return fehler;
    // The arrays run left, right, top, bottom, but pruefeRaender() takes left, top, right, bottom,
    // hence the indices 0, 2, 1, 3.
    if (const auto meldung = briefkopf::pruefeRaender(*vorgabe, seite1[0], seite1[2], seite1[1], seite1[3])) {
        fehler << *meldung;
        // Stops here because empty fields of the following pages inherit these margins and could
        // report the same breach again.
        return fehler;
    }
    if (folge && folgeFehler.isEmpty()) {
        if (const auto meldung = briefkopf::pruefeRaender(*vorgabe, folgeseiten[0], folgeseiten[2], folgeseiten[1], folgeseiten[3]))
            fehler << QStringLiteral("Auf den Folgeseiten: ") + *meldung;
    }
    return fehler;
}

QStringList BriefkopfFelder::schriftFehler(const std::optional<SchriftVorgabe> &vorgabe) const
{
    if (!vorgabe)
        return {};
    QStringList fehler;
    // Address and table font are judged independently, so one call can return an error for each.
    const QString anschrift = (*this)["address_top"];
    if (!anschrift.isEmpty()) {
        if (const std::optional<double> wert = briefkopf::randWert(anschrift)) {
            if (const auto meldung = briefkopf::pruefeAnschrift(*vorgabe, *wert))
                fehler << *meldung;
        } else {
            fehler << QStringLiteral("Die Lage der Anschrift ist keine passende Zahl. Bitte in Millimetern von oben eingeben, "
                                     "höchstens eine Stelle nach dem Komma, zum Beispiel 52 oder 52,5 — oder leer lassen für "
                                     "die Vorgabe.");
        }
    }
    const QString schrift = (*this)["table_font_pct"];
    if (!schrift.isEmpty()) {
        // An unreadable text and a number outside the limits get different messages; an empty
        // field never gets here.
        if (const std::optional<qint64> prozent = briefkopf::schriftWert(schrift)) {
            if (const auto meldung = briefkopf::pruefeSchrift(*vorgabe, *prozent))
                fehler << *meldung;
        } else {
            fehler << QStringLiteral("Die Tabellenschrift ist keine passende Zahl. Bitte ganze Prozent eingeben, zum Beispiel "
                                     "95 — oder leer lassen für die Normalgröße (")
                          + QString::number(vorgabe->schriftVorgabe) + QStringLiteral(").");
        }
    }
    return fehler;
}

QStringList BriefkopfFelder::anschriftLinksFehler(const std::optional<AnschriftLinksVorgabe> &vorgabe) const
{
    const QString text = (*this)["address_left"];
    // Without rules there is nothing to compare with, and an empty field stands for the default.
    if (!vorgabe || text.isEmpty())
        return {};
    const std::optional<double> wert = briefkopf::randWert(text);
    if (!wert)
        return {QStringLiteral("Der Abstand der Anschrift vom linken Blattrand ist keine passende Zahl. Bitte in Millimetern "
                               "eingeben, höchstens eine Stelle nach dem Komma, zum Beispiel 25 oder 25,5 — oder leer lassen "
                               "für die Vorgabe.")};
    if (const auto meldung = briefkopf::pruefeAnschriftLinks(*vorgabe, *wert))
        return {*meldung};
    return {};
}

QStringList BriefkopfFelder::signaturFehler() const
{
    if (!kenntSignatur())
        return {};
    QStringList fehler;
    // The greatest lengths in characters, each still allowed itself: 120 characters pass, 121
    // don't. Blanks at either end are not counted, as the text is trimmed first.
    const std::array<std::tuple<const char *, const char *, int>, 3> grenzen{{
        {"sig_funktion", "Die Zeile unter dem Namen der Signatur", 120},
        {"sig_telefon_label", "Die Beschriftung der Telefonnummer", 30},
        {"sig_telefon", "Die Telefonnummer der Signatur", 60},
    }};
    for (const auto &[schluessel, label, grenze] : grenzen) {
        if (zeichen((*this)[schluessel].trimmed()) > grenze)
            fehler << QString::fromUtf8(label) + QStringLiteral(" ist zu lang (höchstens ") + QString::number(grenze)
                          + QStringLiteral(" Zeichen).");
    }
    // Exactly six hex digits after the sign, in either case: "#e01e37" passes, "#E13" and "E01E37"
    // don't.
    static const QRegularExpression farbe(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString farbText = (*this)["sig_farbe"].trimmed();
    if (!farbText.isEmpty() && !farbe.match(farbText).hasMatch())
        fehler << QStringLiteral("Die Farbe der Signatur ist kein Farbwert. Bitte als #RRGGBB eingeben, zum Beispiel #E01E37 – "
                                 "oder leer lassen für die Vorgabe.");
    // The errors found so far are returned as they are; the remaining checks concern keys that
    // exist only with the HTML signature.
    if (!kenntSignaturHtml())
        return fehler;
    const QString html = (*this)["sig_html"];
    // Counted untrimmed, unlike the short texts above, so blanks and line breaks at the ends count
    // towards the 20000.
    if (zeichen(html) > 20000)
        fehler << QStringLiteral("Das HTML der Signatur ist zu lang (") + QString::number(zeichen(html))
                      + QStringLiteral(" Zeichen, höchstens 20000).");
    if (zeichen((*this)["sig_bild_hosts"]) > 255)
        fehler << QStringLiteral("Die erlaubten Bildquellen sind zu lang (höchstens 255 Zeichen).");
    // Missing HTML is an error only while the signature is switched on and of the kind "html";
    // otherwise the field may stay empty. HTML of nothing but blanks counts as missing.
    if (signaturAn() && signaturIstHtml() && html.trimmed().isEmpty())
        fehler << QStringLiteral("Für die Art «Eigenes HTML» fehlt das HTML der Signatur. Bitte das HTML einfügen oder die Art "
                                 "«Aus den Feldern» wählen.");
    return fehler;
}

} // namespace quorvel
