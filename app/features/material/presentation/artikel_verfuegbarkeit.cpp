/*
 * Shows how many pieces of an article are free in a period and which bookings take them. The card
 * writes the record's dates into two fields and rebuilds everything below them from the record. A
 * date picked by the user does not change the figures directly: it leaves as a pair through the
 * period callback, and the figures follow when zeige runs with the record for that period. The
 * badge, the hint on installed pieces and the booking rows are thrown away with each rebuild, so
 * they keep no state that has to last.
 */
#include "artikel_verfuegbarkeit.h"

#include "artikel_nahtstellen.h"

#include "core/format.h"
#include "core/parse.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"
#include "navigation/navigationcontroller.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

constexpr int datumBreite = 170;
// Upper limits of the middle colour in FreiPlakette: of the own stock 1 or 2 free pieces count as
// scarce, at the supplier only 1.
constexpr qint64 knappBestand = 2;
constexpr qint64 knappLieferant = 1;

// A small label over its value, 28 px free at its right and 8 px below.
QWidget *kennzahl(const QString &label, const QList<QWidget *> &wert)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 28, 8);
    l->setSpacing(4);
    l->addWidget(textLabel(label, Schrift::klein()));
    for (QWidget *teil : wert)
        l->addWidget(teil, 0, Qt::AlignLeft);
    return w;
}

QLabel *zahlText(const QString &text, qreal groesse, int gewicht = 400)
{
    return textLabel(text, TextStil{thema::schrift(groesse, gewicht), farbe::c(farbe::text)});
}

} // namespace

// ---------------------------------------------------------------- FreiPlakette

FreiPlakette::FreiPlakette(qint64 frei, qint64 knapp, QWidget *parent) : QWidget(parent), m_frei(frei), m_knapp(knapp)
{
    setObjectName(QStringLiteral("frei-plakette"));
    // Set on the widget itself because sizeHint measures with this font and paintEvent draws with
    // it; two different fonts would cut the number off or leave it lost in the badge.
    setFont(thema::schrift(18, 600));
    // The number is painted and not held in a label, so this name is what makes it readable for
    // assistive tools.
    setAccessibleName(QString::number(frei));
}

// The tests go from worst to best and their order counts: 0 and -3 give the error colour before
// the limit is looked at. With a limit of 2, the values 1 and 2 give the middle colour and 3 the
// last one.
QColor FreiPlakette::fuellung() const
{
    if (m_frei <= 0)
        return farbe::c(farbe::fehlerContainer);
    if (m_frei <= m_knapp)
        return farbe::c(farbe::tertiaerContainer);
    return farbe::c(farbe::sekundaerContainer);
}

// Leaves 12 px left and right of the number and 3 px above and below it; a number 20 px wide asks
// for 44.
QSize FreiPlakette::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(QString::number(m_frei)) + 24, fm.height() + 6};
}

void FreiPlakette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fuellung());
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    p.setPen(farbe::c(farbe::text));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_frei));
}

// ---------------------------------------------------------------- VerbautHinweis

VerbautHinweis::VerbautHinweis(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("verbaut-hinweis"));
    // A count of 0 is not handled here: bestandKoerper builds the hint only when at least one
    // piece is installed.
    const qint64 n = voll.verbaut();
    auto *l = new FliessLayout(8, 4, this);
    l->setContentsMargins(0, 0, 0, 12);
    l->addWidget(new ArtMarke(QString::number(n) + QStringLiteral(" verbaut"), QStringLiteral("err")));
    // Singular and plural are written as separate phrases because the verb changes with the count,
    // not just the number.
    l->addWidget(artikel_karten::klein(
        n == 1 ? QStringLiteral("– darum steht ein Stück nicht mehr einzeln zur Verfügung:")
               : QStringLiteral("– darum stehen ") + QString::number(n) + QStringLiteral(" Stück nicht mehr einzeln zur Verfügung:")));
    NavigationController &navigation = container.read(navigationProvider.notifier());
    for (const VerbautIn &kit : voll.verbautIn) {
        // Copied, since `kit` refers into a record that the link may outlive.
        const qint64 kitId = kit.id;
        auto *link = new Verweis(kit.name + QStringLiteral(" (") + QString::number(kit.stueck) + u')',
                                 [&navigation, kitId] { navigation.zeigeArtikel(kitId); }, KnopfEnde::ohne, 12.5);
        link->setObjectName(QStringLiteral("verbaut-in-") + QString::number(kit.id));
        l->addWidget(link);
    }
}

// ---------------------------------------------------------------- BelegtZeile

BelegtZeile::BelegtZeile(const Belegung &b, ProviderContainer &container, QWidget *parent) : Klickflaeche({})
{
    setParent(parent);
    setObjectName(QStringLiteral("belegt-") + QString::number(b.projectId));
    setAccessibleName(b.number.isEmpty() ? b.name : b.name + u' ' + b.number);

    auto *projekt = new QWidget;
    // The lower and upper bounds, with the minimum widths of customer and quantity below, keep the
    // columns of successive rows roughly in line and stop a long project name from taking the
    // whole row.
    projekt->setMinimumWidth(180);
    projekt->setMaximumWidth(320);
    auto *spalte = new QVBoxLayout(projekt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(1);
    spalte->addWidget(textLabel(b.name, TextStil{thema::schrift(13), farbe::c(farbe::primaer)}));
    spalte->addWidget(textLabel(b.number, Schrift::klein()));

    auto *menge = new QWidget;
    auto *mengen = new QVBoxLayout(menge);
    mengen->setContentsMargins(0, 0, 0, 0);
    mengen->setSpacing(1);
    mengen->addWidget(zahlText(QString::number(b.qty), 13), 0, Qt::AlignRight);
    // The rented-in part stands under the quantity as a line of its own: 5 with 2 rented in reads
    // "5" and below it "+2 zugemietet".
    if (b.subhireQty > 0)
        mengen->addWidget(textLabel(u'+' + QString::number(b.subhireQty) + QStringLiteral(" zugemietet"), Schrift::klein()), 0,
                          Qt::AlignRight);

    auto *l = new FliessLayout(14, 4, this);
    l->setContentsMargins(0, 5, 0, 5);
    QLabel *kunde = textLabel(b.customer.value_or(QStringLiteral("–")), Schrift::text());
    kunde->setMinimumWidth(140);
    menge->setMinimumWidth(90);
    for (QWidget *teil : {projekt, static_cast<QWidget *>(kunde), menge, static_cast<QWidget *>(textLabel(format::zeitraum(b.von, b.bis), Schrift::klein())),
                          static_cast<QWidget *>(new ArtMarke(format::statusText(b.status)))}) {
        // The parts let mouse events through, so that hover and click reach the row wherever the
        // pointer stands on it.
        teil->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(teil);
    }

    // Without a project there is nothing to open: a tab for project 0 would show no project.
    if (b.projectId > 0 && artikel_nahtstellen::projektOeffnen()) {
        // Copies the four fields, so a click needs neither the booking nor its record.
        const JsonWert roh = JsonWert::objekt(
            {{"id", b.projectId}, {"number", b.number}, {"name", b.name}, {"status", b.status}});
        // The place is looked up again at the click instead of being copied; the container is held
        // by reference and has to outlive the row.
        setzeAktion([&container, roh] { artikel_nahtstellen::projektOeffnen()(container, roh); });
        setCursor(Qt::PointingHandCursor);
    }
}

void BelegtZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the background is painted here; the parts are child widgets and draw themselves above
    // it.
    malHoverGrund(p, farbe::hoverZeile);
}

// ---------------------------------------------------------------- VerfuegbarkeitKarte

VerfuegbarkeitKarte::VerfuegbarkeitKarte(const ArtikelVoll &voll, Zeitraum onZeitraum, ProviderContainer &container,
                                         QWidget *parent)
    : ArtikelKarte(voll, container, parent), m_onZeitraum(std::move(onZeitraum))
{
    setObjectName(QStringLiteral("verfuegbarkeit-karte"));
    const auto datum = [](const QString &label, std::function<void(const std::optional<QString> &)> onChanged) {
        auto *feld = new DatumFeld({.label = label,
                                    .onChanged = std::move(onChanged),
                                    .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                                    .jahreZurueck = 5});
        feld->setFixedWidth(datumBreite);
        return feld;
    };
    m_von = datum(QStringLiteral("von"), [this](const std::optional<QString> &tag) { vonGewaehlt(tag); });
    m_von->setObjectName(QStringLiteral("verfuegbarkeit-von"));
    m_bis = datum(QStringLiteral("bis"), [this](const std::optional<QString> &tag) { bisGewaehlt(tag); });
    m_bis->setObjectName(QStringLiteral("verfuegbarkeit-bis"));

    auto *zeitraum = new QWidget;
    auto *zl = new FliessLayout(12, 10, zeitraum);
    zl->setContentsMargins(0, 0, 0, 16);
    zl->addWidget(m_von);
    zl->addWidget(m_bis);

    // zeige rebuilds only what lies in this container. The date fields stay outside it, so a field
    // is not destroyed while its own change is still being handled.
    auto *koerper = new QWidget;
    m_koerper = new QVBoxLayout(koerper);
    m_koerper->setContentsMargins(0, 0, 0, 0);
    m_koerper->setSpacing(0);

    auto *karte = new Karte({.titel = QStringLiteral("Verfügbarkeit")});
    karte->inhalt()->addWidget(zeitraum);
    karte->inhalt()->addWidget(koerper);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    // Comes last because it writes to both date fields and to m_koerper.
    zeige();
}

// Sends the new start with the record's end. A cleared field is ignored, and an end before the new
// start is pulled along: with the end on the 10th, a start on the 12th asks for the 12th to the
// 12th.
void VerfuegbarkeitKarte::vonGewaehlt(const std::optional<QString> &tag)
{
    if (!tag)
        return;
    std::optional<QString> ende = voll().bis;
    // The dates are compared as text, which gives their true order only when they are written
    // year, month, day with fixed width.
    if (ende && !ende->isEmpty() && *ende < *tag)
        ende = tag;
    m_onZeitraum(tag, ende);
}

// The mirror case of vonGewaehlt: with the start on the 10th, an end on the 8th asks for the 8th
// to the 8th. A missing start is passed on as it is.
void VerfuegbarkeitKarte::bisGewaehlt(const std::optional<QString> &tag)
{
    if (!tag)
        return;
    std::optional<QString> anfang = voll().von;
    if (anfang && !anfang->isEmpty() && *anfang > *tag)
        anfang = tag;
    m_onZeitraum(anfang, tag);
}

void VerfuegbarkeitKarte::zeige()
{
    const ArtikelVoll &v = voll();
    m_von->setzeWert(v.von);
    m_bis->setzeWert(v.bis);

    // Empties the container first, as body, divider and booking rows are only ever appended below.
    leereLayout(m_koerper);
    QWidget *koerper = nullptr;
    // The order of the tests decides. A limited own stock wins even for a rented-in article; next
    // come rented-in articles, with figures if the supplier's stock is known and otherwise with a
    // hint on how to enter it. What is left gets the service text.
    if (v.verfuegbarkeit && !v.verfuegbarkeit->unlimited)
        koerper = bestandKoerper(*v.verfuegbarkeit);
    else if (v.verfuegbarkeit && v.zumietung() && v.verfuegbarkeit->subhireStock)
        koerper = lieferantKoerper(*v.verfuegbarkeit);
    else if (v.zumietung())
        koerper = artikel_karten::grau(QStringLiteral(
            "Zumietung – gehört einer anderen Firma, darum kein eigener Bestand. Tragt beim Bearbeiten «Verfügbare "
            "Menge beim Lieferanten» ein, dann wird auch hier gerechnet."));
    else
        koerper = artikel_karten::grau(QStringLiteral("Dienstleistung – keine Verfügbarkeitsprüfung."));
    koerper->setObjectName(QStringLiteral("verfuegbarkeit-koerper"));
    m_koerper->addWidget(koerper);

    if (!v.belegt.isEmpty()) {
        m_koerper->addWidget(new Trenner(24));
        for (const Belegung &b : v.belegt)
            m_koerper->addWidget(new BelegtZeile(b, m_container));
    }
}

QWidget *VerfuegbarkeitKarte::bestandKoerper(const Verfuegbarkeit &v)
{
    const ArtikelVoll &voll = this->voll();
    QList<QWidget *> bestand{zahlText(QString::number(v.stock.value_or(0)), 22, 600)};
    // The line depends on a minimum being readable in the raw record, so an article without one
    // does not show a minimum of 0.
    if (parse::asInt(voll.artikel.roh["min_stock"])) {
        QList<QWidget *> mindest{textLabel(QStringLiteral("Mindestbestand ") + QString::number(voll.mindestbestand().value_or(0)),
                                           Schrift::klein())};
        if (voll.unterMindestbestand())
            mindest.append(new ArtMarke(QStringLiteral("unterschritten"), QStringLiteral("warn")));
        bestand.append(artikel_karten::fliesszeile(mindest, 6, 4));
    }
    QWidget *zahlen = artikel_karten::fliesszeile({kennzahl(QStringLiteral("Bestand"), bestand),
                             kennzahl(QStringLiteral("Frei im Zeitraum"), {new FreiPlakette(v.free.value_or(0), knappBestand)}),
                             kennzahl(QStringLiteral("Engster Tag"), {zahlText(format::datum(v.worstDay), 16)})},
                            0, 0, Qt::AlignTop);

    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(zahlen);
    // The hint appears only when offers and options make a difference: 3 free against 5 without
    // them names the 5, equal numbers add nothing. A missing number counts as 0 on both sides.
    if (v.freeHard.value_or(0) != v.free.value_or(0))
        l->addWidget(new Hinweis(QStringLiteral("Ohne Angebote und Optionen wären ") + QString::number(v.freeHard.value_or(0))
                                 + QStringLiteral(" Stück frei.")));
    if (voll.verbaut() > 0)
        l->addWidget(new VerbautHinweis(voll, m_container));
    // Own stock and a supplier's stock can exist together; the latter is told in a sentence and
    // not added to the figures above.
    if (v.subhireStock) {
        const qint64 frei = v.subhireFree.value_or(0);
        QString text = QStringLiteral("Beim Lieferanten stehen ") + QString::number(*v.subhireStock) + QStringLiteral(" Stück – ");
        // A negative number is turned into a shortage: -2 reads "im Zeitraum 2 zu wenig", while 3
        // reads "davon im Zeitraum 3 frei".
        if (frei < 0)
            text += QStringLiteral("im Zeitraum ") + QString::number(-frei) + QStringLiteral(" zu wenig");
        else
            text += QStringLiteral("davon im Zeitraum ") + QString::number(frei) + QStringLiteral(" frei");
        l->addWidget(new Hinweis(text + u'.'));
    }
    return w;
}

// Shows the same three figures as bestandKoerper, but from the supplier's side, for a rented-in
// article without a limited own stock. The tighter limit matters: 2 free pieces already get the
// best colour here, though they count as scarce in the own stock.
QWidget *VerfuegbarkeitKarte::lieferantKoerper(const Verfuegbarkeit &v)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(artikel_karten::fliesszeile({kennzahl(QStringLiteral("Beim Lieferanten"), {zahlText(QString::number(v.subhireStock.value_or(0)), 22, 600)}),
                        kennzahl(QStringLiteral("Davon frei im Zeitraum"),
                                 {new FreiPlakette(v.subhireFree.value_or(0), knappLieferant)}),
                        kennzahl(QStringLiteral("Engster Tag"), {zahlText(format::datum(v.subhireWorstDay), 16)})},
                       0, 0, Qt::AlignTop));
    l->addWidget(new Hinweis(QStringLiteral("Eigener Bestand: keiner – der Artikel wird zugemietet.")));
    return w;
}

} // namespace quorvel::material
