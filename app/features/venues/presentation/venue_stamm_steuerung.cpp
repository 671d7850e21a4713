/*
 * Holds the typed master data of a venue as seven texts, a country code and the switch for the
 * automatic position, and turns them into a body to send, a fingerprint and a list of error
 * sentences. The constructor or uebernimm fills the values, and the texts are edited in between.
 * nutzlast and pruefe trim the texts alike, and merkzeichen builds on nutzlast, so it ignores the
 * same differences. nutzlast checks nothing itself; a caller has to ask pruefe before sending.
 */
#include "venue_stamm_steuerung.h"

#include <QRegularExpression>

#include <cmath>

namespace quorvel::venues {

namespace {

constexpr double breiteGrenze = 90;
constexpr double laengeGrenze = 180;

// The coordinate text as it is sent and checked: trimmed, without blanks; a comma stays.
QString koordinatenText(const QString &text)
{
    // " 53, 5436 " becomes "53,5436". A tab inside the number survives this and is then turned
    // down by the pattern in koordinate.
    return text.trimmed().remove(u' ');
}

QString koordinatenAnzeige(const std::optional<double> &wert)
{
    // A missing coordinate becomes an empty text and not a zero, which would be a real position.
    return wert ? venue_suche::zahlText(*wert) : QString();
}

} // namespace

VenueStammSteuerung::VenueStammSteuerung(const std::optional<Venue> &venue, QObject *parent)
    : QObject(parent),
      m_name(neu(venue ? venue->name : QString())),
      m_phone(neu(venue ? venue->phone : QString())),
      m_street(neu(venue ? venue->street : QString())),
      m_zip(neu(venue ? venue->zip : QString())),
      m_city(neu(venue ? venue->city : QString())),
      m_lat(neu(venue ? koordinatenAnzeige(venue->lat) : QString())),
      m_lng(neu(venue ? koordinatenAnzeige(venue->lng) : QString())),
      m_country(venue ? venue->country : QString()),
      m_geoAuto(venue ? venue->geoAuto : true)
{
}

// Makes a text owned by this object and passes its edits on by connecting signal to signal. The
// constructor may call it in its initialiser list because the QObject base is already built by
// then.
TextSteuerung *VenueStammSteuerung::neu(const QString &text)
{
    auto *feld = new TextSteuerung(text, this);
    connect(feld, &TextSteuerung::geaendert, this, &VenueStammSteuerung::aenderungen);
    return feld;
}

QList<TextSteuerung *> VenueStammSteuerung::felder() const
{
    return {m_name, m_phone, m_street, m_zip, m_city, m_lat, m_lng};
}

JsonWert VenueStammSteuerung::nutzlast() const
{
    // Empty texts go out as empty strings instead of being left out, so a cleared field is part of
    // the body too.
    JsonWert json = JsonWert::objekt({{"name", m_name->text().trimmed()},
                                      {"street", m_street->text().trimmed()},
                                      {"zip", m_zip->text().trimmed()},
                                      {"city", m_city->text().trimmed()},
                                      {"country", m_country},
                                      {"phone", m_phone->text().trimmed()},
                                      {"geo_auto", m_geoAuto}});
    if (!m_geoAuto) {
        // Sent as checked: the blanks that the check ignores do not reach the server.
        json.setze(QStringLiteral("lat"), koordinatenText(m_lat->text()));
        json.setze(QStringLiteral("lng"), koordinatenText(m_lng->text()));
    }
    return json;
}

QByteArray VenueStammSteuerung::merkzeichen() const
{
    // Blanks around a text do not count as a change, and neither do coordinates typed while the
    // automatic position is on, because nutzlast drops both.
    return nutzlast().alsJson();
}

StammWerte VenueStammSteuerung::werte() const
{
    return {m_name->text(), m_street->text(), m_zip->text(), m_city->text(),
            m_country,      m_phone->text(),  m_lat->text(), m_lng->text()};
}

QStringList VenueStammSteuerung::pruefe(bool mitPosition) const
{
    QStringList saetze;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        saetze.append(QStringLiteral("Bitte den Namen angeben."));
    // Lengths count after trimming, as in nutzlast: 190 letters followed by two blanks pass. The
    // sentences here and below spell the limits out, so a changed constant needs its sentence
    // changed as well.
    if (name.size() > nameHoechstens)
        saetze.append(QStringLiteral("Der Name ist zu lang (höchstens 190 Zeichen)."));
    if (m_street->text().trimmed().size() > strasseHoechstens)
        saetze.append(QStringLiteral("Die Straße ist zu lang (höchstens 190 Zeichen)."));
    if (m_zip->text().trimmed().size() > plzHoechstens)
        saetze.append(QStringLiteral("Die Postleitzahl ist zu lang (höchstens 10 Zeichen)."));
    if (m_city->text().trimmed().size() > ortHoechstens)
        saetze.append(QStringLiteral("Der Ort ist zu lang (höchstens 120 Zeichen)."));
    if (m_phone->text().trimmed().size() > telefonHoechstens)
        saetze.append(QStringLiteral("Das Telefon ist zu lang (höchstens 60 Zeichen)."));
    if (!mitPosition || m_geoAuto)
        return saetze;
    const QString lat = m_lat->text().trimmed();
    const QString lng = m_lng->text().trimmed();
    if (!lat.isEmpty() && !koordinate(lat, breiteGrenze))
        saetze.append(QStringLiteral("Die Breite ist keine Zahl zwischen -90 und 90 (Beispiel: 53,5436)."));
    if (!lng.isEmpty() && !koordinate(lng, laengeGrenze))
        saetze.append(QStringLiteral("Die Länge ist keine Zahl zwischen -180 und 180 (Beispiel: 9,9937)."));
    // Two empty coordinates are accepted, one alone is not. This test runs besides the range
    // checks, so a latitude of "91" with an empty longitude yields two sentences.
    if (lat.isEmpty() != lng.isEmpty())
        saetze.append(QStringLiteral("Breite und Länge gehören zusammen: beide eintragen oder beide leer lassen."));
    return saetze;
}

void VenueStammSteuerung::uebernimm(const SuchTreffer &treffer, const QList<SuchGruppe> &gruppen)
{
    for (SuchGruppe gruppe : gruppen) {
        switch (gruppe) {
        case SuchGruppe::name:
            m_name->setzeText(treffer.name);
            break;
        case SuchGruppe::telefon:
            m_phone->setzeText(treffer.phone);
            break;
        case SuchGruppe::anschrift:
            m_street->setzeText(treffer.street);
            m_zip->setzeText(treffer.zip);
            m_city->setzeText(treffer.city);
            // A hit without a country keeps the one in the form, whereas street, postcode and town
            // are overwritten even by empty texts.
            if (!treffer.country.isEmpty())
                m_country = treffer.country;
            break;
        case SuchGruppe::position:
            // hatPosition guards the dereferences below. The automatic position has to go off,
            // since nutzlast would otherwise leave the adopted coordinates out.
            if (treffer.hatPosition()) {
                m_geoAuto = false;
                m_lat->setzeText(venue_suche::zahlText(*treffer.lat));
                m_lng->setzeText(venue_suche::zahlText(*treffer.lng));
            }
            break;
        }
    }
}

std::optional<double> VenueStammSteuerung::koordinate(const QString &text, double grenze)
{
    QString t = koordinatenText(text);
    t.replace(u',', u'.');
    static const QRegularExpression form(QStringLiteral("^-?\\d{1,3}(\\.\\d{1,8})?$"));
    if (t.isEmpty() || !form.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double wert = t.toDouble(&ok);
    // The limit itself is still valid: with a limit of 180, "180" and "-180" pass, while "190" has
    // the right form but gives no value.
    if (!ok || std::abs(wert) > grenze)
        return std::nullopt;
    return wert;
}

} // namespace quorvel::venues
