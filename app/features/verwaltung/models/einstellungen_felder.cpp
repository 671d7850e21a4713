/*
 * Carries the settings through the form: loaded settings become editable values, two sets of
 * values can be compared, and a set becomes the body of a save. Loading, comparing and sending all
 * walk the same two key lists, so these decide which settings take part. The two secrets stand
 * apart: loading leaves them empty, and they are sent only when typed. Independently of the form
 * values, the file also words the German notices about number ranges whose pattern is absent or
 * lacks a counter.
 */
#include "einstellungen_felder.h"

namespace quorvel {

namespace {

const QString kVersandweg = QStringLiteral("mail_method");
const QString kVerschluesselung = QStringLiteral("smtp_secure");

// The pattern keys of the number ranges in the order the notices name them.
const QStringList musterSchluessel{
    QStringLiteral("number_project"), QStringLiteral("number_quote"),    QStringLiteral("number_confirm"),
    QStringLiteral("number_invoice"), QStringLiteral("number_delivery"), QStringLiteral("number_order"),
    QStringLiteral("number_customer"),
};

} // namespace

// A key added here is at once loaded, compared and sent. A key that is not listed never reaches
// the body, even if it sits in texte.
const QStringList EinstellungenFelder::textSchluessel{
    QStringLiteral("company_name"),
    QStringLiteral("company_street"),
    QStringLiteral("company_zip"),
    QStringLiteral("company_city"),
    QStringLiteral("company_country"),
    QStringLiteral("company_phone"),
    QStringLiteral("company_email"),
    QStringLiteral("company_web"),
    QStringLiteral("company_vat_id"),
    QStringLiteral("company_bank"),
    QStringLiteral("rate_factors"),
    QStringLiteral("rate_extra_day"),
    QStringLiteral("number_project"),
    QStringLiteral("number_quote"),
    QStringLiteral("number_confirm"),
    QStringLiteral("number_invoice"),
    QStringLiteral("number_delivery"),
    QStringLiteral("number_order"),
    QStringLiteral("number_customer"),
    QStringLiteral("number_invoice_min"),
    QStringLiteral("number_customer_min"),
    QStringLiteral("number_project_min"),
    QStringLiteral("vat_percent"),
    QStringLiteral("quote_validity_days"),
    QStringLiteral("quote_intro"),
    QStringLiteral("quote_outro"),
    QStringLiteral("availability_hard_statuses"),
    QStringLiteral("availability_soft_statuses"),
    QStringLiteral("mail_method"),
    QStringLiteral("mail_from"),
    QStringLiteral("mail_from_name"),
    QStringLiteral("smtp_host"),
    QStringLiteral("smtp_port"),
    QStringLiteral("smtp_user"),
    QStringLiteral("smtp_secure"),
    QStringLiteral("quote_title"),
    QStringLiteral("invoice_title"),
    QStringLiteral("delivery_title"),
    QStringLiteral("quote_lead"),
    QStringLiteral("invoice_lead"),
    QStringLiteral("delivery_lead"),
    QStringLiteral("invoice_outro"),
    QStringLiteral("payment_terms_default"),
    QStringLiteral("reference_text"),
    QStringLiteral("invoice_due_days"),
    QStringLiteral("units"),
    QStringLiteral("accept_button_label"),
    QStringLiteral("accept_notify_email"),
    QStringLiteral("accept_max_tries"),
    QStringLiteral("accept_block_minutes"),
    QStringLiteral("accept_page_note"),
    QStringLiteral("accept_done_note"),
    QStringLiteral("crew_notify_email"),
    QStringLiteral("web_ampel_gelb_tage"),
    QStringLiteral("web_ampel_cache_min"),
    QStringLiteral("web_ampel_origins"),
    QStringLiteral("terms_title"),
    QStringLiteral("terms_text"),
};

const QStringList EinstellungenFelder::schalterSchluessel{
    QStringLiteral("terms_on_quote"),    QStringLiteral("terms_on_invoice"), QStringLiteral("accept_enabled"),
    QStringLiteral("web_ampel_enabled"), QStringLiteral("web_ampel_soft"),   QStringLiteral("pdf_archiv"),
    QStringLiteral("crew_open_signup"),
};

// The option lists are globals of another source file, so this must not run while globals are
// still being initialised.
EinstellungenFelder EinstellungenFelder::aus(const Einstellungen &einstellungen)
{
    EinstellungenFelder f;
    for (const QString &schluessel : textSchluessel)
        f.texte.insert(schluessel, einstellungen.w(schluessel));
    // Must follow the loop, which has just stored the raw text under the same key. A letterless
    // stored method thus starts as "mail", and nutzlast() sends "mail" even when nobody touched
    // the choice.
    f.texte.insert(kVersandweg, _auswahl(einstellungen.w(kVersandweg), versandwegOptionen));
    f.texte.insert(kVerschluesselung, _auswahl(einstellungen.w(kVerschluesselung), verschluesselungOptionen));
    for (const QString &schluessel : schalterSchluessel)
        f.schalter.insert(schluessel, einstellungen.s(schluessel));
    return f;
}

bool EinstellungenFelder::gleichWie(const EinstellungenFelder &andere) const
{
    // The secrets are compared exactly, without trimming, because a space can be part of a
    // password.
    if (smtpPasswort != andere.smtpPasswort || abholToken != andere.abholToken || tokenLoeschen != andere.tokenLoeschen)
        return false;
    for (const QString &schluessel : textSchluessel) {
        // "Berlin " and "Berlin" count as equal here, yet nutzlast() sends the text untrimmed. A
        // key missing from texte equals an empty text.
        if (text(schluessel).trimmed() != andere.text(schluessel).trimmed())
            return false;
    }
    for (const QString &schluessel : schalterSchluessel) {
        if (an(schluessel) != andere.an(schluessel))
            return false;
    }
    return true;
}

JsonObjekt EinstellungenFelder::nutzlast() const
{
    JsonObjekt koerper;
    // Every listed key is sent, changed or not; one missing from texte goes out as "".
    for (const QString &schluessel : textSchluessel)
        koerper.setze(schluessel, text(schluessel));
    for (const QString &schluessel : schalterSchluessel)
        koerper.setze(schluessel, an(schluessel));
    // An empty password is left out rather than sent as "", since empty means that the stored one
    // stays.
    if (!smtpPasswort.isEmpty())
        koerper.setze(QStringLiteral("smtp_pass"), smtpPasswort);
    // Removal wins over a typed token, so the body never holds both keys.
    if (tokenLoeschen)
        koerper.setze(QStringLiteral("photo_sync_token_aus"), true);
    else if (!abholToken.isEmpty())
        koerper.setze(QStringLiteral("photo_sync_token"), abholToken);
    return koerper;
}

QString aufzaehlung(const QStringList &eintraege)
{
    // value(0) gives "" for an empty list and the single entry otherwise. Past this point there
    // are at least two entries, which last() relies on.
    if (eintraege.size() < 2)
        return eintraege.value(0);
    return eintraege.mid(0, eintraege.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + eintraege.last();
}

// Walks the fixed key list and looks each key up in nummern, so the server's order does not affect
// the wording and ranges under other keys are passed over. A status other than "leer" or
// "ohne_zaehler" adds nothing.
NummernHinweise nummernHinweisTexte(const QList<std::pair<QString, NummernLage>> &nummern)
{
    QStringList leer;
    QStringList ohneZaehler;
    std::optional<QString> vorgabe;
    for (const QString &schluessel : musterSchluessel) {
        const NummernLage *lage = nullptr;
        // Must bind by reference: lage keeps the address of the entry beyond this loop, and a copy
        // would be gone by then. If a key occurs twice, the first entry counts.
        for (const auto &[name, l] : nummern) {
            if (name == schluessel) {
                lage = &l;
                break;
            }
        }
        if (!lage)
            continue;
        // Set once, by the first range found, whatever its status. Whenever leer has an entry,
        // vorgabe is therefore set too.
        if (!vorgabe)
            vorgabe = lage->vorgabe;
        // A range named "Rechnung" with the stored pattern "RE-{YYYY}" and status "ohne_zaehler"
        // becomes "«RE-{YYYY}» bei Rechnung".
        if (lage->status == QLatin1String("leer"))
            leer.append(lage->name);
        else if (lage->status == QLatin1String("ohne_zaehler"))
            ohneZaehler.append(QStringLiteral("«") + lage->gespeichert + QStringLiteral("» bei ") + lage->name);
    }
    // A notice without entries stays nullopt, which tells the caller that there is nothing to
    // show.
    NummernHinweise h;
    if (!ohneZaehler.isEmpty())
        h.ohneZaehler = QStringLiteral("Kein Zähler im Muster: ") + aufzaehlung(ohneZaehler)
                        + QStringLiteral(". Ohne einen Zähler wie {NNNN} lässt sich keine fortlaufende Nummer bilden – für "
                                         "diese Kreise wird darum keine Nummer vergeben, bis das Muster ergänzt ist.");
    if (!leer.isEmpty())
        h.leer = QStringLiteral("Kein eigenes Muster eingetragen: ") + aufzaehlung(leer)
                 + QStringLiteral(". Dort gilt die Vorgabe ") + vorgabe.value_or(QString())
                 + QStringLiteral(". Sollen die Nummern anders aussehen, steht hier das gewünschte Muster, zum Beispiel "
                                  "RE{YYYY}-{NNNN}.");
    return h;
}

} // namespace quorvel
