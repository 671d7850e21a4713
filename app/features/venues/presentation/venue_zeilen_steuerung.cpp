/*
 * Holds the contact and property rows of a venue while they are edited, and turns them into a JSON
 * body and a list of complaints. A row wraps its texts in TextSteuerung objects, and haengeAn ties
 * their edits to aenderungen before the row joins the list. nutzlast trims the texts and drops
 * empty rows; pruefe judges that same result, so what is checked is what nutzlast gives out.
 * Adding, removing or switching the crew flag goes through melde, which fires both signals, while
 * typing fires aenderungen alone.
 */
#include "venue_zeilen_steuerung.h"

#include <QRegularExpression>

#include <optional>

namespace quorvel::venues {

namespace {

// The limits apply to the trimmed text and are inclusive: a name of 160 passes, 161 is refused.
// QString counts UTF-16 units, so an emoji usually takes two or more.
constexpr qsizetype kontaktNameHoechstens = 160;
constexpr qsizetype rolleHoechstens = 120;
constexpr qsizetype telefonHoechstens = 60;
constexpr qsizetype emailHoechstens = 190;
constexpr qsizetype eigenschaftNameHoechstens = 120;
constexpr qsizetype eigenschaftWertHoechstens = 400;
constexpr qsizetype zitiertHoechstens = 30;

qint64 naechsteNummer()
{
    // One counter serves both kinds of rows, so a contact and a property never share a number. It
    // only goes up from 1; the number of a removed row does not come back.
    static qint64 nummer = 0;
    return ++nummer;
}

QString getrimmt(const TextSteuerung *feld)
{
    return feld->text().trimmed();
}

} // namespace

KontaktZeile::KontaktZeile(const VenueKontakt &kontakt, QObject *parent)
    : QObject(parent),
      m_nummer(naechsteNummer()),
      m_name(new TextSteuerung(kontakt.name, this)),
      m_rolle(new TextSteuerung(kontakt.rolle, this)),
      m_telefon(new TextSteuerung(kontakt.telefon, this)),
      m_email(new TextSteuerung(kontakt.email, this)),
      m_crew(kontakt.crew)
{
}

EigenschaftZeile::EigenschaftZeile(const VenueEigenschaft &eigenschaft, QObject *parent)
    : QObject(parent),
      m_nummer(naechsteNummer()),
      m_name(new TextSteuerung(eigenschaft.name, this)),
      m_wert(new TextSteuerung(eigenschaft.wert, this))
{
}

void ZeilenSteuerung::beobachte(const QList<TextSteuerung *> &felder)
{
    // The connection ends by itself when the text or this object is destroyed, so entferne has
    // nothing to disconnect.
    for (TextSteuerung *feld : felder)
        connect(feld, &TextSteuerung::geaendert, this, &ZeilenSteuerung::aenderungen);
}

void ZeilenSteuerung::melde()
{
    // With direct connections the rows are redrawn before the listeners of aenderungen run.
    Q_EMIT zeilenGeaendert();
    Q_EMIT aenderungen();
}

// ---- Contacts

KontakteSteuerung::KontakteSteuerung(const QList<VenueKontakt> &kontakte, QObject *parent) : ZeilenSteuerung(parent)
{
    // No melde here: nobody can be connected to an object that is still being built.
    for (const VenueKontakt &k : kontakte)
        haengeAn(k);
}

KontaktZeile *KontakteSteuerung::haengeAn(const VenueKontakt &kontakt)
{
    // Silent by design of its callers: the constructor adds rows without a signal, neu calls melde
    // afterwards.
    auto *zeile = new KontaktZeile(kontakt, this);
    beobachte(zeile->felder());
    m_zeilen.append(zeile);
    return zeile;
}

void KontakteSteuerung::neu()
{
    haengeAn({});
    melde();
}

void KontakteSteuerung::entferne(qsizetype index)
{
    if (index < 0 || index >= m_zeilen.size())
        return;
    // The row's texts go with it at once; the editor has already dropped its fields.
    delete m_zeilen.takeAt(index);
    // Comes after the removal, so that listeners find the shortened list.
    melde();
}

void KontakteSteuerung::setzeCrew(qsizetype index, bool crew)
{
    // Setting the value a row already has ends here, so a box that is set again during a redraw
    // starts no new round of signals.
    if (index < 0 || index >= m_zeilen.size() || m_zeilen.at(index)->m_crew == crew)
        return;
    m_zeilen.at(index)->m_crew = crew;
    melde();
}

JsonWert KontakteSteuerung::nutzlast() const
{
    JsonListe liste;
    for (const KontaktZeile *z : m_zeilen) {
        // Trimming happens on this copy and leaves the typed text alone. As merkzeichen is built
        // from this body, a blank typed after a name does not count as a change.
        const VenueKontakt k{.id = std::nullopt, .name = getrimmt(z->name()), .rolle = getrimmt(z->rolle()),
                             .telefon = getrimmt(z->telefon()), .email = getrimmt(z->email()), .crew = z->crew()};
        if (k.name.isEmpty() && k.rolle.isEmpty() && k.telefon.isEmpty() && k.email.isEmpty())
            continue;
        liste.append(k.nutzlast());
    }
    return liste;
}

QStringList KontakteSteuerung::pruefe() const
{
    static const QRegularExpression emailForm(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    QStringList saetze;
    const JsonListe liste = nutzlast().toList();
    for (const JsonWert &k : liste) {
        const QString name = k["name"].toText();
        const QString email = k["email"].toText();
        // A contact gets at most one complaint. The name is checked first because the later
        // sentences quote it.
        if (name.isEmpty()) {
            saetze.append(QStringLiteral("Ein Kontakt hat Angaben, aber keinen Namen."));
            continue;
        }
        if (name.size() > kontaktNameHoechstens || k["rolle"].toText().size() > rolleHoechstens
            || k["telefon"].toText().size() > telefonHoechstens || email.size() > emailHoechstens) {
            saetze.append(QStringLiteral("Eine Angabe bei «") + name + QStringLiteral("» ist zu lang."));
            continue;
        }
        if (!email.isEmpty() && !emailForm.match(email).hasMatch())
            saetze.append(QStringLiteral("Die E-Mail-Adresse bei «") + name + QStringLiteral("» ist ungültig."));
    }
    // Counts the rows left in the body: 31 rows of which one is empty pass. The 30 in the sentence
    // is plain text and has to be changed together with hoechstens.
    if (liste.size() > hoechstens)
        saetze.append(QStringLiteral("Höchstens 30 Kontakte je Venue."));
    return saetze;
}

// ---- Properties

EigenschaftenSteuerung::EigenschaftenSteuerung(const QList<VenueEigenschaft> &eigenschaften, QObject *parent)
    : ZeilenSteuerung(parent)
{
    for (const VenueEigenschaft &e : eigenschaften)
        haengeAn(e);
}

EigenschaftZeile *EigenschaftenSteuerung::haengeAn(const VenueEigenschaft &eigenschaft)
{
    auto *zeile = new EigenschaftZeile(eigenschaft, this);
    beobachte(zeile->felder());
    m_zeilen.append(zeile);
    return zeile;
}

void EigenschaftenSteuerung::neu()
{
    haengeAn({});
    melde();
}

void EigenschaftenSteuerung::entferne(qsizetype index)
{
    if (index < 0 || index >= m_zeilen.size())
        return;
    delete m_zeilen.takeAt(index);
    melde();
}

JsonWert EigenschaftenSteuerung::nutzlast() const
{
    JsonListe liste;
    for (const EigenschaftZeile *z : m_zeilen) {
        const QString name = getrimmt(z->name());
        const QString wert = getrimmt(z->wert());
        // A row with a value but no name stays in, so that pruefe can complain about it instead of
        // the value vanishing silently.
        if (name.isEmpty() && wert.isEmpty())
            continue;
        liste.append(JsonWert::objekt({{"name", name}, {"wert", wert}}));
    }
    return liste;
}

QStringList EigenschaftenSteuerung::pruefe() const
{
    QStringList saetze;
    const JsonListe liste = nutzlast().toList();
    for (const JsonWert &e : liste) {
        const QString name = e["name"].toText();
        if (name.isEmpty())
            saetze.append(QStringLiteral("Eine Eigenschaft hat einen Wert, aber keinen Namen."));
        else if (name.size() > eigenschaftNameHoechstens)
            saetze.append(QStringLiteral("Der Name der Eigenschaft «") + name.left(zitiertHoechstens)
                          + QStringLiteral("…» ist zu lang (höchstens 120 Zeichen)."));
        else if (e["wert"].toText().size() > eigenschaftWertHoechstens)
            saetze.append(QStringLiteral("Der Wert von «") + name + QStringLiteral("» ist zu lang (höchstens 400 Zeichen)."));
    }
    // As with the contacts, empty rows do not count, and the 40 in the sentence does not follow
    // hoechstens by itself.
    if (liste.size() > hoechstens)
        saetze.append(QStringLiteral("Höchstens 40 Eigenschaften je Venue."));
    return saetze;
}

} // namespace quorvel::venues
