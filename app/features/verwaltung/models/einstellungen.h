#pragma once

#include "verwaltung_werte.h"

#include "core/json/jsonwert.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace quorvel {

// The state of one number range as the server judges it.
struct NummernLage
{
    QString name;
    // "ok"; "leer": no own pattern, the default applies; "ohne_zaehler": the stored pattern has
    // no counter, so no number can be issued.
    QString status = QStringLiteral("ok");
    QString gespeichert;
    QString vorgabe;

    static NummernLage fromJson(const JsonObjekt &json);

    friend bool operator==(const NummernLage &, const NummernLage &) = default;
};

// One step of the rental scale as stored: for this many days the day price times the factor.
struct StaffelPunkt
{
    double faktor = 0;
    qint64 tage = 0;

    friend bool operator==(const StaffelPunkt &, const StaffelPunkt &) = default;
};

// The firm's settings as GET "/einstellungen" answers. Of the SMTP password and the pick-up
// token only whether the server holds one is read.
struct Einstellungen
{
    QHash<QString, QString> werte; // null and empty values read as ""
    QHash<QString, bool> schalter;
    bool hatSmtpPass = false;
    bool hatPhotoSyncToken = false;
    QList<StaffelPunkt> staffelVorschau; // in the server's order
    QHash<QString, QString> adressen;    // the public addresses, such as "ampel" and "crew"
    JsonObjekt server;                   // facts of the server, as sent
    JsonObjekt fotos;                    // the photo pick-up, as sent
    QList<std::pair<QString, NummernLage>> nummern; // in the server's order

    // Anything but an object reads as no settings at all.
    static Einstellungen fromJson(const JsonWert &antwort);

    // A text setting; "" when missing.
    QString w(const QString &schluessel) const { return werte.value(schluessel); }
    // A switch; off when missing.
    bool s(const QString &schluessel) const { return schalter.value(schluessel, false); }
    // The state of a number range, or none.
    std::optional<NummernLage> nummer(const QString &schluessel) const;

    // Tells one reading from another: copies share it, every reading has its own. The settings
    // page keys its form by it, so that settings loaded anew give a fresh form.
    const void *kennung() const { return m_kennung.get(); }

private:
    std::shared_ptr<const char> m_kennung = std::make_shared<const char>('\0');
};

// The choices of the tab "E-Mail" as (value, text), in their order.
extern const TextPaare versandwegOptionen;        // "mail_method"
extern const TextPaare verschluesselungOptionen;  // "smtp_secure"

// The start value of a choice from a stored setting: the stored value when an option has it;
// "" or nothing stored gives the first option. A stored value that no option has is kept, so
// that a save does not silently replace what the server holds; the choice shows it as such.
QString _auswahl(const QString &wert, const TextPaare &optionen);

} // namespace quorvel
