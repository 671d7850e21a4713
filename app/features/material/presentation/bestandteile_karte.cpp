/*
 * Shows what an article is made of, one row per part, and lets users with the edit right add,
 * remove and switch parts. The constructor builds the frame and the form once; zeige then fills
 * rows, explanation and catalogue options from the current article. teilWirkung decides what a
 * part means for the stock, and teilZeile turns that into a clickable pill or a plain mark. Each
 * change first copies the values it needs, then runs as a coroutine that hands a TechnikAenderung
 * to lauf.
 */
#include "bestandteile_karte.h"

#include "core/ui/flaechenmarken.h"
#include "features/material/data/technikrepository.h"

#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// A missing id and an id below 1 both count as free text. Callers read *childItemId only after
// this test.
bool ausKatalog(const SetTeil &teil)
{
    return teil.childItemId && *teil.childItemId >= 1;
}

QLabel *erklaerung()
{
    auto *label = new QLabel;
    // The text itself is set by zeige, since it depends on the kind of article.
    label->setObjectName(QStringLiteral("bestandteile-erklaerung"));
    // Our own words with their terms in bold; nothing of the server's goes in.
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    Schrift::klein().wendeAn(label);
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

} // namespace

// ---------------------------------------------------------------- Wirkung

TeilWirkung teilWirkung(const SetTeil &teil, bool zusammengebaut)
{
    // The order of the tests matters: free text never affects stock, whatever the article is. For
    // catalogue parts isFixed counts only in an assembled article, and only there does the result
    // come out as switchable.
    if (!ausKatalog(teil))
        return {QStringLiteral("nur Inhalt"), QString()};
    if (!zusammengebaut)
        return {QStringLiteral("bucht mit"), QStringLiteral("ok")};
    if (teil.isFixed)
        return {QStringLiteral("fest verbaut"), QStringLiteral("err"), true};
    return {QStringLiteral("bleibt verfügbar"), QStringLiteral("ok"), true};
}

// The base constructor receives only the callback, so the parent is set separately. The part is
// not kept: its text, kind and id are taken over here, and a changed part needs a new pill.
Wirkung::Wirkung(const SetTeil &teil, std::function<void()> onUmstellen, QWidget *parent) : Klickflaeche(std::move(onUmstellen))
{
    setParent(parent);
    // Fixed to true because teilZeile creates this pill only for switchable parts, which exist
    // only in assembled articles.
    const TeilWirkung w = teilWirkung(teil, true);
    m_text = w.text;
    m_art = w.art;
    setObjectName(QStringLiteral("fest-") + QString::number(teil.id));
    setFont(thema::schrift(12));
    setCursor(Qt::PointingHandCursor);
    // The tooltip names the state a click leads to, the opposite of the one written on the pill.
    // It also serves as the accessible description, so it must be set before that.
    setToolTip(teil.isFixed ? QStringLiteral("Umstellen: bleibt einzeln vermietbar")
                            : QStringLiteral("Umstellen: fest verbaut, einzeln nicht mehr vermietbar"));
    setAccessibleName(m_text);
    setAccessibleDescription(toolTip());
}

QSize Wirkung::sizeHint() const
{
    // Measured in the font set by the constructor, with 7 px of air at each side and 2 px above
    // and below: a text of 80 × 16 gives 94 × 20.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 14, fm.height() + 4};
}

void Wirkung::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so fill and text fade together while the pill is disabled.
    if (!isEnabled())
        p.setOpacity(0.5);
    // The outline is the hover sign and is withheld while a click would do nothing.
    p.setPen(underMouse() && isEnabled() ? QPen(farbe::c(farbe::textSekundaer), 1) : Qt::NoPen);
    p.setBrush(ArtMarke::fuellungFuer(m_art));
    // Half a pixel of inset puts the 1 px outline on whole pixels and keeps its outer half from
    // being cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setPen(farbe::c(farbe::text));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// ---------------------------------------------------------------- BestandteileKarte

BestandteileKarte::BestandteileKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : ArtikelKarte(voll, container, parent)
{
    setObjectName(QStringLiteral("bestandteile-karte"));
    // Stays empty for an article that is no kit. Subtitle, field labels and the visibility of the
    // catalogue field are chosen once here; zeige does not touch them.
    QString linie;
    if (voll.istSet())
        linie = voll.zusammengebaut() ? QStringLiteral("Was fest eingebaut ist") : QStringLiteral("Bestandteile der Kombination");
    m_karte = new Karte({.untertitel = linie});
    m_zeilen = artikel_karten::zeilenIn(m_karte->inhalt());
    m_erklaerung = erklaerung();
    m_karte->inhalt()->addWidget(m_erklaerung);

    const bool set = voll.istSet();
    m_artikel = new AuswahlFeld({.label = QStringLiteral("Artikel aus dem Katalog"), .onChanged = [this](const QString &wert) {
                                     // The empty value belongs to the option "– keiner –" and
                                     // clears the choice; "17" becomes article id 17.
                                     m_gewaehlt = wert.isEmpty() ? std::nullopt : std::optional<qint64>(wert.toLongLong());
                                 }});
    m_artikel->setObjectName(QStringLiteral("teil-artikel"));
    m_artikel->setFixedWidth(280);
    m_artikel->setVisible(set);
    // The word "oder" makes sense only beside the catalogue field, which other articles do not
    // see.
    m_inhalt = new Feld({.label = set ? QStringLiteral("oder Inhaltsangabe") : QStringLiteral("Inhaltsangabe"),
                         .platzhalter = QStringLiteral("z.B. USV, Steuerrechner"),
                         .max = 190,
                         .mitAbstand = false});
    m_inhalt->setObjectName(QStringLiteral("teil-inhalt"));
    m_inhalt->setFixedWidth(260);
    m_menge = new Feld({.text = QStringLiteral("1"), .label = QStringLiteral("Menge"), .zahl = true, .mitAbstand = false});
    m_menge->setObjectName(QStringLiteral("teil-menge"));
    m_menge->setFixedWidth(90);
    auto *hinzu = sperrbar(
        new Knopf({.text = QStringLiteral("Hinzufügen"), .onPressed = [this] { hinzufuegen(); }, .art = KnopfArt::primaer}));
    hinzu->setObjectName(QStringLiteral("teil-hinzufuegen"));
    auto *formular = new QWidget;
    auto *fl = new FliessLayout(12, 10, formular);
    fl->setzeUntenBuendig(true);
    for (QWidget *w : QList<QWidget *>{m_artikel, m_inhalt, m_menge, hinzu})
        fl->addWidget(w);
    // Keeps what fuss returns, not the inner widget, so that hiding it in zeige takes the whole
    // footer away.
    m_formular = artikel_karten::fuss(formular);
    m_karte->inhalt()->addWidget(m_formular);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_karte);
    // Must come last: zeige writes to the row layout, the explanation, the form and the catalogue
    // field, which all have to exist. Called from a constructor, it runs this class's own version.
    zeige();
}

// Brings the card in line with the current article and can run repeatedly. Rows are built anew
// each time, while the form's widgets stay and keep what was typed.
void BestandteileKarte::zeige()
{
    const ArtikelVoll &v = voll();
    const bool bearbeiten = v.rechte.bearbeiten;
    // The old rows go first; otherwise each run would append the parts once more.
    leereLayout(m_zeilen);
    if (v.setTeile.isEmpty())
        m_zeilen->addWidget(artikel_karten::leer(QStringLiteral("Noch keine Bestandteile zugeordnet.")));
    for (const SetTeil &teil : v.setTeile)
        m_zeilen->addWidget(teilZeile(teil, bearbeiten));

    QString text;
    // The wording follows the marks teilWirkung hands out: assembled articles show "fest verbaut"
    // or "bleibt verfügbar", others "bucht mit", and both can show "nur Inhalt".
    if (v.zusammengebaut()) {
        text = QStringLiteral("<b>Fest verbaut</b> heisst: das Stück ist aus dem freien Bestand heraus, solange es hier drinsteckt "
                              "– niemand kann es versehentlich einzeln verplanen. <b>Bleibt verfügbar</b> ist für Dinge, die "
                              "nur mitliegen und auch mal einzeln rausgehen. <b>Nur Inhalt</b> sind Angaben ohne eigenen "
                              "Artikel; sie stehen auf der Packliste und blockieren nichts. Zum Umstellen auf die Marke tippen.");
    } else {
        text = QStringLiteral("<b>Bucht mit</b> sind Artikel aus eurem Katalog. Sie werden beim Einfügen ins Projekt eigene "
                              "Positionen und belegen ihren Bestand – vermietet ihr eines davon einzeln, ist die Kombination von "
                              "selbst nicht mehr verfügbar. <b>Nur Inhalt</b> sind Dinge ohne eigenen Artikel, etwa die USV oder "
                              "der Steuerrechner im Case. Sie stehen auf der Packliste, blockieren aber nichts, weil sie niemand "
                              "einzeln mieten kann.");
        // Only for plain articles, where hinzufuegen drops any catalogue choice.
        if (!v.istSet())
            text += QStringLiteral(" Bei diesem Artikel ist nur das möglich – für Bestandteile, die auch einzeln vermietet werden, "
                                   "müsste die Art auf «Kombination» stehen.");
    }
    m_erklaerung->setText(text);

    m_formular->setVisible(bearbeiten);
    // The first entry carries an empty value, which onChanged turns back into "nothing chosen".
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– keiner –")}};
    for (const KatalogEintrag &e : v.setAuswahl)
        optionen.append({QString::number(e.id), artikel_karten::katalogText(e)});
    m_artikel->setzeOptionen(optionen);
    // Replacing the options must not lose a choice made before, so the field is set again from
    // m_gewaehlt.
    m_artikel->setzeWert(m_gewaehlt ? QString::number(*m_gewaehlt) : QString());
}

QWidget *BestandteileKarte::teilZeile(const SetTeil &teil, bool bearbeiten)
{
    const bool zusammengebaut = voll().zusammengebaut();
    // A catalogue part becomes a link to its article, anything else plain text. A missing name or
    // text shows as an empty string.
    QWidget *was = ausKatalog(teil) ? artikel_karten::artikelVerweis(teil.name.value_or(QString()), teil.sku,
                                                                     *teil.childItemId, m_container)
                                    : static_cast<QWidget *>(textLabel(teil.freeText.value_or(QString()), Schrift::text()));
    const TeilWirkung wirkung = teilWirkung(teil, zusammengebaut);
    QWidget *marke = nullptr;
    // Without the edit right a switchable part gets the same text as a plain mark that cannot be
    // clicked. The callback holds a copy of the part, because the click comes long after this
    // reference was passed in.
    if (wirkung.umstellbar && bearbeiten)
        marke = sperrbar(new Wirkung(teil, [this, teil] { umstellen(teil); }));
    else
        marke = new ArtMarke(wirkung.text, wirkung.art);

    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("teil-") + QString::number(teil.id));
    auto *l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 5, 0, 5);
    l->setSpacing(12);
    // The stretch of 1 gives all spare width to name and mark and pushes quantity and button to
    // the right edge.
    l->addWidget(artikel_karten::fliesszeile({was, marke}, 10, 4), 1);
    QLabel *menge = textLabel(QString::number(teil.quantity), Schrift::text());
    menge->setObjectName(QStringLiteral("teil-menge-") + QString::number(teil.id));
    menge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A common minimum width and right alignment keep short quantities below each other from row
    // to row.
    menge->setMinimumWidth(40);
    l->addWidget(menge);
    if (bearbeiten) {
        QWidget *weg =
            sperrbar(artikel_karten::entfernenKnopf(QStringLiteral("Bestandteil entfernen"), [this, teil] { entfernen(teil); }));
        weg->setObjectName(QStringLiteral("teil-entfernen-") + QString::number(teil.id));
        l->addWidget(weg);
    }
    return zeile;
}

// Reads the form before the coroutine starts, so typing during the request does not change what is
// sent.
void BestandteileKarte::hinzufuegen()
{
    const qint64 artikel = id();
    // Only a kit takes articles of the catalogue; other articles keep lines of contents.
    const std::optional<qint64> teilArtikel = voll().istSet() ? m_gewaehlt : std::nullopt;
    const QString text = m_inhalt->text().trimmed();
    const qint64 menge = artikel_karten::menge(m_menge->text());
    starte([this, artikel, teilArtikel, text, menge]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, teilArtikel, text, menge](TechnikRepository &r) {
            return r.bestandteilHinzufuegen(artikel, teilArtikel, text, menge);
        };
        const bool ok = co_await lauf(std::move(aenderung));
        // After a failure the inputs stay as they are, and the user can try again without
        // retyping.
        if (!ok)
            co_return;
        // The stored choice is cleared along with the field: zeige sets the field from m_gewaehlt
        // and would otherwise bring the old article back.
        m_gewaehlt.reset();
        m_artikel->setzeWert(QString());
        m_inhalt->setzeText(QString());
        m_menge->setzeText(QStringLiteral("1"));
    });
}

void BestandteileKarte::entfernen(const SetTeil &teil)
{
    const qint64 artikel = id();
    const qint64 teilId = teil.id;
    // The catalogue name wins over the free text. For a free text "USV" in an article that is no
    // kit, the question reads «USV» aus dem Inhalt entfernen?
    const QString name = teil.name.value_or(teil.freeText.value_or(QString()));
    const QString frage = u'«' + name + QStringLiteral("» aus ")
                          + (voll().istSet() ? QStringLiteral("der Kombination") : QStringLiteral("dem Inhalt"))
                          + QStringLiteral(" entfernen?");
    // Only the id and the finished question are captured, not the part, so nothing in the
    // coroutine depends on the reference still being valid once the dialog is answered.
    starte([this, artikel, teilId, frage]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), frage,
                                                   QStringLiteral("Bestandteil entfernen"), true);
        // Declining ends here, before anything reaches the repository.
        if (!ja)
            co_return;
        TechnikAenderung aenderung = [artikel, teilId](TechnikRepository &r) { return r.bestandteilEntfernen(artikel, teilId); };
        co_await lauf(std::move(aenderung));
    });
}

void BestandteileKarte::umstellen(const SetTeil &teil)
{
    const qint64 artikel = id();
    const qint64 teilId = teil.id;
    // The wanted state is sent, not a command to toggle: two clicks on the same pill ask for the
    // same value and do not cancel each other out.
    const bool fest = !teil.isFixed;
    starte([this, artikel, teilId, fest]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, teilId, fest](TechnikRepository &r) {
            return r.bestandteilFest(artikel, teilId, fest);
        };
        // The result is not needed, as there is no form input to clear here.
        co_await lauf(std::move(aenderung));
    });
}

} // namespace quorvel::material
