#pragma once

#include "core/json/jsonwert.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The server's rules for the margins of page 1 (all in mm): the defaults, the least width and
// height of the text and the least bottom margin; the two greatest sums appear in texts only.
struct RaenderVorgabe
{
    double links = 0;
    double rechts = 0;
    double oben = 0;
    double unten = 0;
    double minBreite = 0;
    double maxLinksRechts = 0;
    double minHoehe = 0;
    double maxObenUnten = 0;
    double minUnten = 0;
};

// The rules of the address's distance from the top (mm) and of the table font (whole percent).
struct SchriftVorgabe
{
    double anschriftOben = 0;
    double anschriftMin = 0;
    double anschriftMax = 0;
    qint64 schriftVorgabe = 0;
    qint64 schriftMin = 0;
    qint64 schriftMax = 0;
};

// The rules of the address's distance from the left edge (mm).
struct AnschriftLinksVorgabe
{
    double anschriftLinks = 0;
    double anschriftLinksMin = 0;
    double anschriftLinksMax = 0;
};

// One uploaded letter-paper sheet and how far the server got with it.
struct Briefbogen
{
    QString status = QStringLiteral("wartet"); // "fertig", "fehler" or "wartet"
    QString name;
    std::optional<QString> hinweis;
    qint64 minuten = 0;
    bool spaet = false;
    bool vorschau = false;

    static Briefbogen fromJson(const JsonObjekt &json);
    // The German sentence of its state, as the form shows it under the sheet.
    QString zustandsSatz() const;

    friend bool operator==(const Briefbogen &, const Briefbogen &) = default;
};

// A letterhead as the server sent it: the object is kept as it came (in its order) and read on
// demand, since the keys present tell which features the server offers.
class Briefkopf
{
public:
    std::optional<qint64> id;
    JsonObjekt daten;
    QStringList hinweise; // the server's notes on the signature HTML of the save that returned it

    static Briefkopf fromJson(const JsonObjekt &json, QStringList hinweise = {});

    // A text member trimmed, "" when absent.
    QString t(QAnyStringView schluessel) const;
    QString name() const { return t("name"); }
    // Street, then postcode and town, joined by ", " without empty parts.
    QString adresszeile() const;

    bool kenntBoegen() const { return daten.enthaelt("bogen"); }
    bool kenntSchalter() const { return daten.enthaelt("own_letterhead"); }
    bool kenntSignatur() const { return daten.enthaelt("sig_aktiv") && daten.enthaelt("sig_logo"); }
    bool kenntSignaturHtml() const { return kenntSignatur() && daten.enthaelt("sig_art"); }

    // Each reading of "raender_vorgabe" exists only when every one of its keys reads as a number.
    std::optional<RaenderVorgabe> raenderVorgabe() const;
    std::optional<SchriftVorgabe> schriftVorgabe() const;
    std::optional<AnschriftLinksVorgabe> anschriftLinksVorgabe() const;

    bool kenntRaender() const { return raenderVorgabe().has_value(); }
    bool kenntSchrift() const { return schriftVorgabe().has_value(); }
    bool kenntAnschriftLinks() const { return anschriftLinksVorgabe().has_value(); }
    // The margins of the following pages: the margin rules and all four "margin2_" keys.
    bool kenntFolge() const;

    double logoHoehe() const; // 14 when absent or unreadable
    qint64 sortierung() const; // 0 when absent
    bool istStandard() const;
    bool hatLogo() const;
    bool eigenesBriefpapier() const;
    bool signaturAn() const;
    bool signaturLogo() const;
    QString signaturArt() const; // "html" or "felder"

    // Sheet 1 (page 1) or 2 (following pages) of "bogen", an object keyed "1" and "2" or a list
    // with sheet 1 first; none when absent or no object.
    std::optional<Briefbogen> bogen(int nummer) const;
};

// The checks of margins, address position and table font, in whole tenths of a millimetre on
// an A4 page (2100 × 2970 tenths).
namespace briefkopf {

inline constexpr qint64 seitenBreite = 2100;
inline constexpr qint64 seitenHoehe = 2970;

// Millimetres as typed: one to three ASCII digits, optionally a point or comma and one digit.
std::optional<double> randWert(const QString &text);
// Whole tenths, halves away from zero.
qint64 _zehntel(double mm);
// One decimal, without ",0": 25.0 → "25", 25.5 → "25,5".
QString randText(double mm);
// Whole percent as typed ("95", "095", "95%", "95 %"); none for anything else.
std::optional<qint64> schriftWert(const QString &text);

// The first rule that the margins of one page break, or none.
std::optional<QString> pruefeRaender(const RaenderVorgabe &vorgabe, double links, double oben, double rechts, double unten);
std::optional<QString> pruefeAnschrift(const SchriftVorgabe &vorgabe, double mm);
std::optional<QString> pruefeAnschriftLinks(const AnschriftLinksVorgabe &vorgabe, double mm);
std::optional<QString> pruefeSchrift(const SchriftVorgabe &vorgabe, qint64 prozent);

} // namespace briefkopf

} // namespace quorvel
