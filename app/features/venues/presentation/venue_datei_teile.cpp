/*
 * Shows a venue's files as photo tiles and plan rows and asks for changes to one of them. Opening
 * a file and choosing from its menu are handed to callbacks of the caller; nothing here writes to
 * the server. A tile observes the provider of its preview picture and passes each state on to its
 * inner preview widget, which paints it. The change dialog only collects values, and
 * frageDateiAenderung returns them once the user has confirmed.
 */
#include "venue_datei_teile.h"

#include "venue_marke.h"
#include "venue_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/menueknopf.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/zeilentext.h"
#include "features/venues/models/venue_pruefung.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int kachelBreite = 110;
constexpr int vorschauHoehe = 80;
constexpr qreal vorschauEcke = 6;
constexpr int dialogBreite = 420;
constexpr int symbolGroesse = 20;

// A line icon of the kit as a small fixed picture.
class SymbolBild final : public QWidget
{
public:
    SymbolBild(Symbol symbol, int groesse) : m_symbol(symbol)
    {
        setFixedSize(groesse, groesse);
        // Lets clicks through to the row behind, so that the icon is part of its click area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        zeichneSymbol(p, m_symbol, QRectF(rect()), farbe::c(farbe::textSekundaer));
    }

private:
    Symbol m_symbol;
};

} // namespace

MenueKnopf *dateiMenue(qint64 id, DateiWahl wahl)
{
    auto *menue = new MenueKnopf(
        MenueKnopf::Art::punkte, QString(),
        [id] {
            return QList<MenueEintrag>{{QStringLiteral("venue-datei-aendern-%1").arg(id), QStringLiteral("Ändern …")},
                                       {QStringLiteral("venue-datei-loeschen-%1").arg(id), QStringLiteral("Löschen")}};
        },
        [wahl = std::move(wahl)](const QString &wert) {
            // `wert` is the key of the chosen entry, such as "venue-datei-aendern-7", and the
            // callback gets just "aendern". Every other key counts as "loeschen", so a further
            // entry needs its own case here.
            wahl(wert.contains(QStringLiteral("-aendern-")) ? QStringLiteral("aendern") : QStringLiteral("loeschen"));
        });
    menue->setObjectName(QStringLiteral("venue-datei-menue-%1").arg(id));
    menue->setzeHinweis(QStringLiteral("Datei bearbeiten"));
    return menue;
}

// ---- The photo tile

// The 110 × 80 preview: the server's preview picture cropped to the box, a spinner while it
// loads, a broken picture when it cannot be had, a plain picture icon without a preview.
class FotoKachel::Vorschau final : public QWidget
{
public:
    explicit Vorschau(FotoKachel *kachel) : m_kachel(kachel)
    {
        setFixedSize(kachelBreite, vorschauHoehe);
        // Clicks on the picture belong to the tile, which opens the file.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_kreis = new Ladekreis(18, this);
        m_kreis->move((kachelBreite - 18) / 2, (vorschauHoehe - 18) / 2);
        m_kreis->hide();
    }

    void zeige(const QString &stand, QPixmap bild = {})
    {
        // The state is kept in the tile and the picture here; both are set together. Without a
        // `bild` argument the previous picture is dropped. The states in use are "ohne", "laedt",
        // "bild" and "kaputt", and paintEvent compares these exact words.
        m_kachel->m_stand = stand;
        m_bild = std::move(bild);
        m_kreis->setVisible(stand == u"laedt");
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rund;
        rund.addRoundedRect(QRectF(rect()), vorschauEcke, vorschauEcke);
        p.fillPath(rund, farbe::c(farbe::flaecheHoch));
        const QString &stand = m_kachel->m_stand;
        if (stand == u"bild" && !m_bild.isNull()) {
            // The clip cuts the picture to the same rounded box that was filled as its ground.
            p.setClipPath(rund);
            // Scaled to cover the box, the middle shown.
            const QSize ziel = m_bild.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            // The overhang is split evenly, which makes the offset negative: a 320 × 160 picture
            // becomes 160 × 80 in the 110 × 80 box, so x is (110 - 160) / 2 = -25 and 25 pixels
            // are lost on either side.
            const QRect flaeche(QPoint((width() - ziel.width()) / 2, (height() - ziel.height()) / 2), ziel);
            p.drawPixmap(flaeche, m_bild);
            return;
        }
        // The spinner is a child widget and paints itself above the ground.
        if (stand == u"laedt")
            return;
        const QRectF symbol(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28);
        zeichneSymbol(p, stand == u"kaputt" ? Symbol::dokument : Symbol::bild, symbol, farbe::c(farbe::textSekundaer));
        // A stroke from corner to corner, 4 pixels in from each, marks the document icon as
        // broken.
        if (stand == u"kaputt") {
            p.setPen(QPen(farbe::c(farbe::fehler), 2));
            p.drawLine(symbol.topLeft() + QPointF(4, 4), symbol.bottomRight() - QPointF(4, 4));
        }
    }

private:
    FotoKachel *m_kachel;
    QPixmap m_bild;
    Ladekreis *m_kreis;
};

FotoKachel::FotoKachel(qint64 venueId, const VenueDatei &datei, std::function<void()> oeffne, DateiWahl wahl,
                       ProviderContainer &container, QWidget *parent)
    : Klickflaeche(std::move(oeffne), QAccessible::Button, parent)
{
    setObjectName(QStringLiteral("venue-foto-%1").arg(datei.id));
    setAccessibleName(datei.anzeige());
    setFixedWidth(kachelBreite);
    auto *vorschau = new Vorschau(this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(vorschau);
    auto *zeile = new QHBoxLayout;
    zeile->setSpacing(2);
    auto *label = new ZeilenText(Schrift::klein());
    label->setText(datei.anzeige());
    zeile->addWidget(label, 1);
    // An empty callback means that the file offers no actions, so the menu is left out. The id is
    // still readable afterwards because only `wahl` is moved.
    if (wahl)
        zeile->addWidget(dateiMenue(datei.id, std::move(wahl)));
    l->addLayout(zeile);
    if (datei.crew)
        l->addWidget(new VenueMarke(QStringLiteral("Crew")), 0, Qt::AlignLeft);

    // Returning before the observation is set up means that no preview is requested for a file
    // that has none.
    if (!datei.hatVorschau) {
        vorschau->zeige(QStringLiteral("ohne"));
        return;
    }
    // Gives the tile a defined state until the provider reports for the first time.
    vorschau->zeige(QStringLiteral("laedt"));
    // The callback holds `vorschau` as a raw pointer. The layout has made it a child of the tile,
    // so it lives as long as the tile that the observation is given as its owner.
    beobachte(
        this, venueDateiProvider(DateiSchluessel{.datei = datei.id, .venue = venueId, .vorschau = true}),
        [vorschau](const AsyncValue<QByteArray> &wert) {
            if (wert.hasValue()) {
                QImage bild;
                // Bytes that are no readable picture count as broken, just like a failed request.
                // A good one is kept at twice the box's size, enough for dense screens without
                // holding the full picture: 1600 × 800 is scaled to 320 × 160, the smallest size
                // that covers 220 × 160.
                if (bild.loadFromData(wert.value()) && !bild.isNull())
                    vorschau->zeige(QStringLiteral("bild"), QPixmap::fromImage(bild.scaled(
                                                                QSize(kachelBreite, vorschauHoehe) * 2,
                                                                Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
                else
                    vorschau->zeige(QStringLiteral("kaputt"));
            } else if (wert.hasError()) {
                vorschau->zeige(QStringLiteral("kaputt"));
            } else {
                vorschau->zeige(QStringLiteral("laedt"));
            }
        },
        container);
}

void FotoKachel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the hover ground is painted here; the child widgets come on top of it.
    malHoverGrund(p, farbe::hoverZeile);
}

// ---- The plan row

PlanZeile::PlanZeile(const VenueDatei &datei, std::function<void()> oeffne, DateiWahl wahl, QWidget *parent)
    : Klickflaeche(std::move(oeffne), QAccessible::Button, parent)
{
    setObjectName(QStringLiteral("venue-datei-%1").arg(datei.id));
    setAccessibleName(datei.anzeige());
    // The type is compared without regard to case, so "PDF" and "pdf" both get the document icon.
    // Any other type gets the picture icon.
    const bool pdf = datei.typ.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(10);
    l->addWidget(new SymbolBild(pdf ? Symbol::dokument : Symbol::bild, symbolGroesse));
    auto *texte = new QVBoxLayout;
    texte->setSpacing(1);
    auto *label = new ZeilenText(Schrift::text());
    label->setText(datei.anzeige());
    texte->addWidget(label);
    // One line of kind and size, joined by a middle dot.
    texte->addWidget(textLabel(venue_pruefung::dateiArtLabel(datei.art) + QStringLiteral(" · ")
                                   + venue_pruefung::groesseText(datei.bytes),
                               Schrift::klein()));
    l->addLayout(texte, 1);
    if (datei.crew)
        l->addWidget(new VenueMarke(QStringLiteral("Crew")));
    if (wahl)
        l->addWidget(dateiMenue(datei.id, std::move(wahl)));
}

void PlanZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    malHoverGrund(p, farbe::hoverZeile);
}

// ---- The change dialog

DateiDialog::DateiDialog(const VenueDatei &datei, QWidget *parent) : Dialogfenster(QStringLiteral("Datei ändern"), parent)
{
    setObjectName(QStringLiteral("venue-datei-dialog"));
    QVBoxLayout *l = rollInhalt(dialogBreite, 520);
    l->setSpacing(10);
    // Shows which file is meant, by its own name where there is one, since the title below is
    // about to be edited.
    l->addWidget(absatz(datei.name.isEmpty() ? datei.anzeige() : datei.name, Schrift::klein()));
    m_titel = new Feld({.text = datei.titel, .label = QStringLiteral("Titel"), .max = 190});
    m_titel->setObjectName(QStringLiteral("venue-datei-dialog-titel"));
    l->addWidget(m_titel);
    const bool pdf = datei.typ.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    QList<AuswahlOption> arten;
    // A PDF cannot be made a photo, so that kind is not offered for it; other files get the full
    // list.
    for (const venue_pruefung::DateiArt &a : venue_pruefung::dateiArten()) {
        if (!(pdf && a.art == u"foto"))
            arten.append({a.art, a.label});
    }
    // The current kind may be missing from the options, for instance "foto" on a PDF. Its raw
    // value is passed as the text for that case.
    m_art = new AuswahlFeld({.label = QStringLiteral("Art"), .wert = datei.art, .optionen = arten, .mitAbstand = true,
                             .unbekanntText = datei.art});
    m_art->setObjectName(QStringLiteral("venue-datei-dialog-art"));
    l->addWidget(m_art);
    // The callback is empty because ticking has no immediate effect; the state is read in
    // aenderung().
    m_crew = new Haken(QStringLiteral("Für die Crew sichtbar"), datei.crew, [](bool) {});
    m_crew->setObjectName(QStringLiteral("venue-datei-dialog-crew"));
    l->addWidget(m_crew);

    auto *abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    abbrechen->setObjectName(QStringLiteral("venue-datei-dialog-abbrechen"));
    knoepfe()->addWidget(abbrechen);
    // Saving just closes the dialog as accepted. The write is up to the caller, who gets the
    // values from frageDateiAenderung.
    auto *speichern = new Knopf({.text = QStringLiteral("Speichern"), .onPressed = [this] { accept(); },
                                 .art = KnopfArt::primaer},
                                this);
    speichern->setObjectName(QStringLiteral("venue-datei-dialog-speichern"));
    knoepfe()->addWidget(speichern);
}

DateiAenderung DateiDialog::aenderung() const
{
    // Reads the widgets directly, so it needs a living dialog. The values are matched to
    // DateiAenderung by position (kind, crew, title), and the title goes out as typed, without
    // trimming.
    return {m_art->wert(), m_crew->an(), m_titel->text()};
}

QCoro::Task<std::optional<DateiAenderung>> frageDateiAenderung(QWidget *kontext, VenueDatei datei)
{
    auto *dialog = new DateiDialog(datei, kontext ? kontext->window() : nullptr);
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog);
    // Cancelling and a dialog that vanished during the wait both count as no change. The order
    // matters: aenderung() may only be called after this test.
    if (ergebnis != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    co_return dialog->aenderung();
}

} // namespace quorvel::venues
