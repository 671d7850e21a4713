/*
 * Builds the display pieces for settings that are only read: text lines from the server's JSON,
 * and widgets for the factor table, the folder tree and an address line. The two text functions
 * replace values they cannot read with a dash, a zero or "nein", so a thin answer still gives
 * whole lines. The widget functions create their widgets without a parent, so the caller has to
 * place them in a layout or another widget. Nothing is kept between calls.
 */
#include "einstellungen_teile.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/farben.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/kasten.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::einstellungen_teile {

namespace {

constexpr int monoGroesse = 12;
constexpr int baumInnen = 10;
// The longest folder name with a description, "   ├─ Zumietungen", has 17 characters, which leaves
// two blanks. Names of 19 or more would touch their description, as leftJustified pads but does
// not cut.
constexpr int namensBreite = 19;

// There is no third word for an unknown value: whatever parse::asBool does not yield as true reads
// "nein".
QString jaNein(const JsonWert &wert)
{
    return parse::asBool(wert) ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Only the size differs from the number style. The tree lines up its descriptions with blanks, so
// it depends on this font's even character widths.
QFont monoSchrift()
{
    QFont schrift = Schrift::nummer().schrift;
    schrift.setPixelSize(monoGroesse);
    return schrift;
}

// The folder and what lands in it, the descriptions in one column.
QString baumZeile(const QString &ordner, const QString &was = {})
{
    return was.isEmpty() ? ordner : ordner.leftJustified(namensBreite) + was;
}

} // namespace

QStringList serverZeilen(const JsonObjekt &server)
{
    QString gd = QStringLiteral("Bildbibliothek GD: ") + jaNein(server["gd"]);
    if (parse::asBool(server["webp"]))
        gd += QStringLiteral(" (mit WEBP)");
    const std::optional<qint64> dateien = parse::asInt(server["max_dateien"]);
    // The file limit is shown from 1 upwards; 0, a negative number or an unreadable value gives
    // the dash. The size limit is taken over as the text the server sent.
    const QStringList zeilen{
        gd,
        QStringLiteral("ImageMagick: ") + jaNein(server["imagick"]),
        QStringLiteral("HEIC umwandeln: ") + jaNein(server["heic"]),
        QStringLiteral("Aufnahmedatum aus EXIF: ") + jaNein(server["exif"]),
        QStringLiteral("Grösse je Bild: bis ") + parse::asText(server["max_groesse"]).value_or(QStringLiteral("–")),
        QStringLiteral("Dateien je Absenden: höchstens ")
            + (dateien && *dateien >= 1 ? QString::number(*dateien) : QStringLiteral("–")),
    };
    QStringList mitPunkt;
    for (const QString &zeile : zeilen)
        mitPunkt.append(QStringLiteral("• ") + zeile);
    return mitPunkt;
}

QString fotoZeile(const JsonObjekt &fotos)
{
    QString zeile = format::anzahl(parse::asInt(fotos["alle"]).value_or(0), u"Foto", u"Fotos")
                    + QStringLiteral(" auf dem Webspace, zusammen ")
                    + parse::asText(fotos["bytes"]).value_or(QStringLiteral("0 Bytes"))
                    + QStringLiteral(" · zur Abholung offen: ") + QString::number(parse::asInt(fotos["offen"]).value_or(0));
    // Without a last pick-up this part is left out. In a value like "2024-05-03 14:30:00" the date
    // fills the first 10 characters and the time starts at index 11; a bare date passes an empty
    // time on.
    if (const std::optional<QString> letzte = parse::asText(fotos["letzte"]))
        zeile += QStringLiteral(" · zuletzt abgeholt ") + format::datum(letzte) + u' '
                 + format::uhrzeit(letzte->size() > 10 ? letzte->mid(11) : QString());
    return zeile;
}

QWidget *staffelTabelle(const QList<StaffelPunkt> &staffel)
{
    const QList<Spalte> spalten{
        {.titel = QStringLiteral("Tage"), .flex = 1},
        {.titel = QStringLiteral("Faktor"), .flex = 1, .rechts = true},
        {.titel = QStringLiteral("Bei 100 € / Tag"), .flex = 2, .rechts = true},
    };
    QList<QWidget *> zeilen;
    for (const StaffelPunkt &punkt : staffel) {
        // The cells must stand in the order of spalten. The last one is the factor times 100 €, so
        // a factor of 2.5 shows the price for 250 €.
        zeilen.append(new TabellenZeile(
            spalten, {new Zelle({.text = QString::number(punkt.tage)}),
                      new Zelle({.zahl = true, .text = format::zahl(punkt.faktor), .rechts = true, .einzeilig = true}),
                      new Zelle({.zahl = true, .text = format::euro(punkt.faktor * 100), .rechts = true, .einzeilig = true})}));
    }
    auto *tabelle = new KartenTabelle(spalten, zeilen);
    tabelle->setObjectName(QStringLiteral("staffel-vorschau"));
    return tabelle;
}

QWidget *ordnerBaum()
{
    const QStringList zeilen{
        baumZeile(QStringLiteral("Kunde")),
        baumZeile(QStringLiteral("└─ Nummer Projekt")),
        baumZeile(QStringLiteral("   ├─ Angebot"), QStringLiteral("Angebote und Auftragsbestätigungen")),
        baumZeile(QStringLiteral("   ├─ Rechnung"), QStringLiteral("Ausgangsrechnungen")),
        baumZeile(QStringLiteral("   ├─ Zumietungen"), QStringLiteral("Angebote · Rechnungen der Vermieter")),
        baumZeile(QStringLiteral("   ├─ Personal"), QStringLiteral("Angebote · Rechnungen der Freelancer")),
        baumZeile(QStringLiteral("   ├─ Medien"), QStringLiteral("Produktionsfotos")),
        baumZeile(QStringLiteral("   └─ Produktion"), QStringLiteral("Baupläne, Lieferscheine · Dispo")),
    };
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("einstellungen-ordnerbaum"));
    text->setTextFormat(Qt::RichText);
    text->setFont(monoSchrift());
    // Line height 1.5 needs the rich text engine; the lines are our own, escaped all the same.
    QStringList html;
    // Escaping has to come first, or the ampersand of each &nbsp; would be escaped too. Plain
    // blanks would collapse in HTML and the indentation would be lost.
    for (const QString &zeile : zeilen)
        html.append(zeile.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")));
    text->setText(QStringLiteral("<div style=\"line-height:150%\">") + html.join(QStringLiteral("<br>"))
                  + QStringLiteral("</div>"));
    // Screen readers get the plain lines instead of the markup.
    text->setAccessibleName(zeilen.join(u'\n'));
    auto *roll = new QScrollArea;
    roll->setFrameShape(QFrame::NoFrame);
    roll->setWidget(text);
    // The label keeps its full width, so a narrow page scrolls the tree sideways instead of
    // squeezing it.
    roll->setWidgetResizable(false);
    roll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    roll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    roll->setFocusPolicy(Qt::NoFocus);
    roll->setStyleSheet(QStringLiteral("background: transparent;"));
    text->adjustSize();
    // With the vertical bar off, the height must hold all lines, and a horizontal bar takes its
    // room from the same height.
    roll->setFixedHeight(text->sizeHint().height() + 14);
    return new Kasten({.kind = roll,
                       .grund = farbe::flaecheHoch,
                       .innen = {baumInnen, baumInnen, baumInnen, baumInnen}});
}

QWidget *adressZeile(const QString &text)
{
    QLabel *zeile = textLabel(text, Schrift::nummer(farbe::c(farbe::text)));
    // Changing a copy of the label's font keeps the rest of the number style.
    QFont schrift = zeile->font();
    schrift.setPixelSize(monoGroesse);
    zeile->setFont(schrift);
    zeile->setWordWrap(true);
    zeile->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return zeile;
}

} // namespace quorvel::einstellungen_teile
