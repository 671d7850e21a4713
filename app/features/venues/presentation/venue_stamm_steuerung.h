#pragma once

#include "text_steuerung.h"

#include "core/json/jsonwert.h"
#include "features/venues/models/venue.h"
#include "features/venues/models/venue_suche.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::venues {

// What is typed about a venue's master data before it is sent: name, telephone, address,
// country and position. It fills itself from a venue or starts empty and gives the body to send,
// its fingerprint for change tracking and the sentences of its checks; it sends nothing itself.
// `aenderungen` fires on every edit of the seven texts; a change of the country or of the
// automatic position does not fire it (the host redraws for those itself).
class VenueStammSteuerung : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype nameHoechstens = 190;
    static constexpr qsizetype strasseHoechstens = 190;
    static constexpr qsizetype plzHoechstens = 10;
    static constexpr qsizetype ortHoechstens = 120;
    static constexpr qsizetype telefonHoechstens = 60;

    explicit VenueStammSteuerung(const std::optional<Venue> &venue = std::nullopt, QObject *parent = nullptr);

    // Name, phone, street, zip, city, latitude and longitude, in this order.
    QList<TextSteuerung *> felder() const;
    TextSteuerung *name() const { return m_name; }
    TextSteuerung *phone() const { return m_phone; }
    TextSteuerung *street() const { return m_street; }
    TextSteuerung *zip() const { return m_zip; }
    TextSteuerung *city() const { return m_city; }
    TextSteuerung *lat() const { return m_lat; }
    TextSteuerung *lng() const { return m_lng; }

    const QString &country() const { return m_country; }
    void setzeCountry(const QString &code) { m_country = code; }
    bool geoAuto() const { return m_geoAuto; }
    void setzeGeoAuto(bool an) { m_geoAuto = an; }

    // The master-data body: trimmed texts, "geo_auto", and "lat"/"lng" only with the automatic
    // position off.
    JsonWert nutzlast() const;
    // The JSON text of nutzlast: equal fingerprints mean equal content.
    QByteArray merkzeichen() const;
    // The texts and the country as they stand, not trimmed.
    StammWerte werte() const;
    // The sentences of the checks, in their order; empty when the input may be sent. The position
    // is checked only with `mitPosition` and the automatic position off.
    QStringList pruefe(bool mitPosition = true) const;
    // Takes the chosen groups of a place-search hit over.
    void uebernimm(const SuchTreffer &treffer, const QList<SuchGruppe> &gruppen);

    // A typed coordinate (comma or point, blanks ignored, at most 3 digits before and 8 after the
    // separator) whose magnitude is at most `grenze`; none otherwise.
    static std::optional<double> koordinate(const QString &text, double grenze);

Q_SIGNALS:
    void aenderungen();

private:
    TextSteuerung *neu(const QString &text);

    TextSteuerung *m_name;
    TextSteuerung *m_phone;
    TextSteuerung *m_street;
    TextSteuerung *m_zip;
    TextSteuerung *m_city;
    TextSteuerung *m_lat;
    TextSteuerung *m_lng;
    QString m_country;
    bool m_geoAuto = true;
};

} // namespace quorvel::venues
