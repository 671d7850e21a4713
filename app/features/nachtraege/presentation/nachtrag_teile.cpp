/*
 * Builds the small widgets that the change-order views are put together from: struck-through
 * texts, label-value lines, the state badge and the document link. The label-value builders draw
 * on two shared styles, `grau` for labels and `zahl` for figures, so a change there shows in the
 * totals, the footer and the dialog alike. The line builders return widgets without a parent, so
 * the caller has to put them into a layout or give them a parent. Nothing is updated after it is
 * built: a new value needs a new widget.
 */
#include "nachtrag_teile.h"

#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quorvel {

namespace nachtrag_teile {

namespace {

constexpr int kvLabelBreite = 110;

TextStil grau()
{
    TextStil s = Schrift::text();
    s.farbe = farbe::c(farbe::textSekundaer);
    return s;
}

// Takes the figure font but the point size of the body text, so that an amount stands level with
// the label beside it. This relies on the body font being sized in points, since `pointSizeF`
// gives -1 for a font sized in pixels.
TextStil zahl(bool fett)
{
    TextStil s = Schrift::zahl();
    s.schrift.setPointSizeF(Schrift::text().schrift.pointSizeF());
    if (fett)
        s.schrift.setWeight(QFont::DemiBold);
    return s;
}

} // namespace

// The comparison is exact, case included: "warn" gives the warning colour, while "Warn" or an
// empty text ends at neutral.
MarkenArt artDerStufe(const QString &stufe)
{
    if (stufe == u"ok")
        return MarkenArt::ok;
    if (stufe == u"warn")
        return MarkenArt::warn;
    if (stufe == u"err")
        return MarkenArt::fehler;
    if (stufe == u"info")
        return MarkenArt::info;
    return MarkenArt::neutral;
}

QLabel *durch(const QString &text, bool betrag)
{
    TextStil stil = betrag ? zahl(false) : Schrift::text();
    stil.farbe = farbe::c(farbe::textSekundaer);
    stil.schrift.setStrikeOut(true);
    QLabel *l = textLabel(text, stil);
    // The parentheses matter: `|` binds tighter than `?:`, so without them the vertical centring
    // would go to the left-aligned case only.
    l->setAlignment((betrag ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
}

ZeilenText *durchGekuerzt(const QString &text)
{
    TextStil stil = Schrift::text();
    stil.farbe = farbe::c(farbe::textSekundaer);
    stil.schrift.setStrikeOut(true);
    auto *zeile = new ZeilenText(stil);
    zeile->setText(text);
    return zeile;
}

QWidget *mnZeile(const QString &label, const QString &wert, bool fett, const QString &schluessel)
{
    auto *zeile = new QWidget;
    auto *l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(8);
    // The label has the only stretch factor, so it takes the spare width and pushes the value to
    // the right edge.
    l->addWidget(textLabel(label, grau()), 1);
    QLabel *w = textLabel(wert, zahl(fett));
    w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(w);
    // The key serves as object name, by which the widgets can be found: "summe" names the line
    // "summe" and its value "summe-wert". Without a key both stay unnamed.
    if (!schluessel.isEmpty()) {
        zeile->setObjectName(schluessel);
        w->setObjectName(schluessel + QStringLiteral("-wert"));
    }
    return zeile;
}

QWidget *fuss(const QString &label, const QString &wert)
{
    auto *paar = new QWidget;
    auto *l = new QHBoxLayout(paar);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The two blanks are the whole gap between label and value, because margins and spacing are
    // zero.
    l->addWidget(textLabel(label + QStringLiteral("  "), grau()));
    l->addWidget(textLabel(wert, zahl(true)));
    return paar;
}

QWidget *kv(const QString &label, const QString &wert, bool betrag, bool fett)
{
    auto *zeile = new QWidget;
    auto *l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(8);
    QLabel *links = textLabel(label, grau());
    // Each line has a layout of its own, so only this fixed width makes the values of several
    // lines start at the same place.
    links->setFixedWidth(kvLabelBreite);
    l->addWidget(links);
    TextStil stil = betrag ? zahl(fett) : Schrift::text();
    // `zahl` has already made a bold amount semi-bold; this step is what gives a plain text its
    // weight.
    if (fett)
        stil.schrift.setWeight(QFont::DemiBold);
    QLabel *w = textLabel(wert, stil);
    w->setAlignment((betrag ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Only texts may wrap; an amount stays on one line, so its digits are not split.
    w->setWordWrap(!betrag);
    l->addWidget(w, 1);
    return zeile;
}

} // namespace nachtrag_teile

NachtragStandMarke::NachtragStandMarke(const QString &label, const QString &stufe, QWidget *parent)
    : StatusMarke(label, nachtrag_teile::artDerStufe(stufe), {}, parent)
{
}

BelegLink::BelegLink(const std::optional<QString> &nummer, std::function<void()> aktion, bool durchgestrichen,
                     QWidget *parent)
    : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // No number and an empty number are treated alike: a dash is shown, `m_link` stays false and
    // `aktion` is dropped.
    if (!nummer || nummer->isEmpty()) {
        m_text = QStringLiteral("–");
        TextStil stil = Schrift::text();
        stil.farbe = farbe::c(farbe::textSekundaer);
        l->addWidget(textLabel(m_text, stil));
        return;
    }
    m_text = *nummer;
    m_link = true;
    auto *verweis = new Verweis(m_text, std::move(aktion), KnopfEnde::ohne, 13);
    TextStil stil = Schrift::nummer(farbe::c(durchgestrichen ? farbe::textSekundaer : farbe::primaer));
    stil.schrift.setStrikeOut(durchgestrichen);
    stil.wendeAn(verweis);
    verweis->setAccessibleName(QStringLiteral("Dokument ") + m_text);
    l->addWidget(verweis);
    // Takes the spare width of the cell, so that the link keeps to its text at the left.
    l->addStretch(1);
}

} // namespace quorvel
