/*
 * Holds the small widgets and text helpers from which the dashboard's sections are put together:
 * headings, the page head, the box around a table, badges and bars. The owners hand in finished
 * data, and nothing here fetches or navigates by itself; a link just runs the callback it was
 * given. Marke and Balken paint themselves from stored values, and Stand combines a Balken with a
 * line of text and chooses the colour from the percentage.
 */
#include "uebersicht_teile.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/uebersicht/models/uebersicht.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::uebersicht {

namespace {

constexpr int uebersichtMarkeX = 7;
constexpr int uebersichtMarkeY = 2;
constexpr int standBalkenHoehe = 7;
constexpr int standRechtsFrei = 16;
constexpr int tabellenKastenLeer = 18;

TextStil uebersichtTitelMittel()
{
    return {thema::schrift(16, 600), farbe::c(farbe::text)};
}

} // namespace

TextStil halbfett()
{
    TextStil stil = Schrift::text();
    stil.schrift.setWeight(QFont::DemiBold);
    return stil;
}

QWidget *rechtsbuendig(QWidget *kind)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    // The stretch comes before the widget and so pushes it to the right edge.
    zeile->addStretch(1);
    zeile->addWidget(kind);
    return w;
}

// A row with the id 12 gets "12-" and a hexadecimal hash. The readable front keeps two rows apart
// even if their hashes agree. The separator U+001E makes the parts "ab", "c" differ from "a",
// "bc", which would be the same text when simply joined.
QString zeilenSchluessel(const QString &vorn, const QStringList &teile)
{
    return vorn + u'-' + QString::number(qHash(teile.join(u'\x1e')), 16);
}

TabellenKasten::TabellenKasten(const QList<Spalte> &spalten, const QString &leerText, const QString &schluessel,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    m_leer = textLabel(leerText, Schrift::klein());
    // Both parts take their object names from the key: "uebersicht-projekte" gives
    // "uebersicht-projekte-leer" and "uebersicht-projekte-tabelle".
    m_leer->setObjectName(schluessel + QStringLiteral("-leer"));
    m_leer->setContentsMargins(0, tabellenKastenLeer, 0, tabellenKastenLeer);
    spalte->addWidget(m_leer);
    m_tabelle = new KartenTabelle(spalten);
    m_tabelle->setObjectName(schluessel + QStringLiteral("-tabelle"));
    spalte->addWidget(m_tabelle);
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new Kasten({.kind = innen, .rand = farbe::rand, .innen = {14, 4, 14, 4}}));
}

// Leaves exactly one of the two parts visible. The constructor hides neither, so this has to be
// called before the box is first shown.
void TabellenKasten::zeigeLeer(bool leer)
{
    m_leer->setVisible(leer);
    m_tabelle->setVisible(!leer);
}

Abschnitt::Abschnitt(const QString &titel, const QString &link, std::function<void()> onLink, QWidget *parent)
    : QWidget(parent)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 10, 0, 8);
    zeile->addWidget(textLabel(titel, uebersichtTitelMittel()), 1);
    m_link = new Verweis(link, std::move(onLink));
    zeile->addWidget(m_link);
}

Kopf::Kopf(QWidget *parent) : QWidget(parent)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    m_datum = textLabel(QString(), Schrift::klein());
    m_datum->setObjectName(QStringLiteral("uebersicht-heute"));
    m_gruss = absatz(QString(), {thema::schrift(24, 700), farbe::c(farbe::text)}, QStringLiteral("uebersicht-gruss"));
    m_lage = absatz(QString(), {thema::schrift(16), farbe::c(farbe::text)}, QStringLiteral("uebersicht-lage"));
    spalte->addWidget(m_datum);
    spalte->addWidget(m_gruss);
    spalte->addWidget(m_lage);
}

void Kopf::zeige(const Uebersicht &u)
{
    m_datum->setText(heuteText(u.heute));
    const QString vorname = u.vorname();
    // The comma comes with the first name: "Guten Tag" and "Anna" give "Guten Tag, Anna.", and
    // without a name the line is "Guten Tag.".
    m_gruss->setText(u.gruss + (vorname.isEmpty() ? QString() : QStringLiteral(", ") + vorname) + u'.');
    m_lage->setText(u.lage);
}

QString Kopf::datumText() const
{
    return m_datum->text();
}

QString Kopf::grussText() const
{
    return m_gruss->text();
}

QString Kopf::lageText() const
{
    return m_lage->text();
}

QString heuteText(const QString &heute)
{
    static const char16_t *const tage[] = {u"Montag",  u"Dienstag", u"Mittwoch", u"Donnerstag",
                                           u"Freitag", u"Samstag",  u"Sonntag"};
    static const char16_t *const monate[] = {u"Januar", u"Februar", u"März",      u"April",   u"Mai",      u"Juni",
                                             u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
    const std::optional<QDate> datum = format::ausIso(heute);
    // Without a readable date the text stays empty, and the array accesses below are not reached.
    if (!datum)
        return {};
    // QDate counts weekdays from 1 for Monday and months from 1 for January, hence the minus one.
    // A Wednesday, the 5th of March, reads tage[2] and monate[2] and becomes "Mittwoch, 5. März".
    return QString::fromUtf16(tage[datum->dayOfWeek() - 1]) + QStringLiteral(", ") + QString::number(datum->day())
        + QStringLiteral(". ") + QString::fromUtf16(monate[datum->month() - 1]);
}

Marke::Marke(const QString &text, std::optional<QColor> akzent, QWidget *parent)
    : QWidget(parent), m_text(text), m_akzent(std::move(akzent))
{
    setFont(thema::schrift(m_akzent ? 11.5 : 12));
    // Fixed in both directions, so a layout neither stretches nor squeezes the badge and
    // sizeHint() alone decides its size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize Marke::sizeHint() const
{
    const QFontMetrics fm(font());
    // The padding counts on both sides: a text of 60 by 15 pixels gives 60 + 14 by 15 + 4, so 74
    // by 19. The font is the one set in the constructor, which paintEvent() draws with as well.
    return {fm.horizontalAdvance(m_text) + 2 * uebersichtMarkeX, fm.height() + 2 * uebersichtMarkeY};
}

void Marke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath grund;
    grund.addRoundedRect(QRectF(rect()), 8, 8);
    // With an accent one colour serves twice, at 12 percent opacity for the ground and in full for
    // the text. The ground is a copy, so m_akzent keeps its own opacity.
    QColor hinten = m_akzent ? *m_akzent : farbe::c(farbe::flaecheHoch);
    if (m_akzent)
        hinten.setAlphaF(0.12);
    p.fillPath(grund, hinten);
    p.setPen(m_akzent ? *m_akzent : farbe::c(farbe::text));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

Balken::Balken(int hoehe, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(hoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Balken::setze(qint64 prozent, const QColor &farbe)
{
    // Setting the same value again causes no repaint.
    if (prozent == m_prozent && farbe == m_farbe)
        return;
    m_prozent = prozent;
    m_farbe = farbe;
    update();
}

// The limit is applied on reading, while m_prozent keeps the value as given: 130 paints a full bar
// and -5 an empty one.
double Balken::anteil() const
{
    return std::clamp(double(m_prozent), 0.0, 100.0) / 100.0;
}

void Balken::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF spur(rect());
    QPainterPath hinten;
    hinten.addRoundedRect(spur, 4, 4);
    p.fillPath(hinten, farbe::c(farbe::rand));
    if (anteil() > 0) {
        QPainterPath voll;
        // The fill starts at the left of the track: 25 percent of a bar 200 pixels wide covers 50
        // pixels.
        voll.addRoundedRect(QRectF(spur.topLeft(), QSizeF(spur.width() * anteil(), spur.height())), 4, 4);
        p.fillPath(voll, m_farbe);
    }
}

Stand::Stand(const UebersichtProjekt &projekt, QWidget *parent) : QWidget(parent), m_prozent(projekt.standProzent)
{
    const QStringList &offen = projekt.standOffen;
    QString text = QString::number(m_prozent) + QStringLiteral(" %");
    // The visible line names at most two open items, the tooltip all of them. With 40 percent and
    // "Personal", "Dokument", "Zeiten" open it reads "40 % · Personal, Dokument".
    if (!offen.isEmpty())
        text += QStringLiteral(" · ") + offen.mid(0, 2).join(QStringLiteral(", "));
    m_hinweis = offen.isEmpty() ? QStringLiteral("Positionen, Dokument, Personal, Zumietung und Zeiten stehen")
                                : QStringLiteral("Offen: ") + offen.join(QStringLiteral(", "));
    // The open items are the server's words: made into rich text here, so that Qt never reads
    // them as markup.
    setToolTip(Qt::convertFromPlainText(m_hinweis, Qt::WhiteSpaceNormal));

    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, standRechtsFrei, 0);
    spalte->setSpacing(4);
    m_balken = new Balken(standBalkenHoehe);
    // farbe() reads m_prozent, which the initialiser list has already set.
    m_balken->setze(m_prozent, farbe());
    spalte->addWidget(m_balken);
    m_text = textLabel(text, Schrift::klein());
    // The Ignored width keeps long item names from widening the table column.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    spalte->addWidget(m_text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The limits are 60 and 100: 59 is amber, 60 to 99 has the primary colour, and 100 or more is
// green.
QColor Stand::farbe() const
{
    if (m_prozent >= 100)
        return farbe::c(gruen);
    if (m_prozent < 60)
        return farbe::c(bernstein);
    return farbe::c(farbe::primaer);
}

QString Stand::text() const
{
    return m_text->text();
}

} // namespace quorvel::uebersicht
