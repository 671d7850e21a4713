/*
 * Shows one plan as a clickable entry of the list. The constructor sets up the lines that keep
 * their style and leaves the texts to zeige, which can be called again with fresh data and swaps
 * the project line when its style has to change. Whether the entry is chosen is kept in the base
 * class, and paintEvent reads it from there to pick the background.
 */
#include "plan_eintrag.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int eintragRandSeite = 16;
constexpr int eintragRandSenkrecht = 10;

TextStil eintragProjektStil(bool vorlage)
{
    QFont schrift = thema::schrift(13);
    schrift.setItalic(vorlage);
    return {schrift, farbe::c(vorlage ? farbe::textSekundaer : farbe::primaer)};
}

} // namespace

// "Kabel" is the same word for one and for many, so a bare number will do there, while devices
// need both forms.
QString PlanEintrag::zahlenZeile(const SchaltplanEintrag &e)
{
    QString text = format::anzahl(e.geraete, u"Gerät", u"Geräte") + QStringLiteral(", ") + QString::number(e.kabel)
                   + QStringLiteral(" Kabel");
    if (!e.benutzer.isEmpty())
        text += QStringLiteral(" · ") + e.benutzer;
    return text;
}

PlanEintrag::PlanEintrag(const SchaltplanEintrag &eintrag, std::function<void(qint64)> waehle, QWidget *parent)
    : Klickflaeche({}, QAccessible::Button, parent), m_plan(eintrag.plan)
{
    setObjectName(QStringLiteral("plan-%1").arg(eintrag.plan));
    // Set here and not through the base constructor, since the action needs `this`. It reports
    // m_plan, which zeige does not change, so an entry must be refreshed with data of the same
    // plan only.
    setzeAktion([this, waehle] { waehle(m_plan); });
    setzeFokusRadius(0);
    auto *spalte = new QVBoxLayout(this);
    // The extra pixel at the bottom keeps room for the rule that paintEvent draws there.
    spalte->setContentsMargins(eintragRandSeite, eintragRandSenkrecht, eintragRandSeite, eintragRandSenkrecht + 1);
    spalte->setSpacing(2);
    m_name = new GekuerzterText(TextStil{thema::schrift(14, 600), farbe::c(farbe::text)}, 2);
    m_name->setObjectName(QStringLiteral("plan-eintrag-name"));
    m_zahlen = new ZeilenText(Schrift::klein());
    m_zahlen->setObjectName(QStringLiteral("plan-eintrag-zahlen"));
    m_datum = new ZeilenText(Schrift::klein());
    m_datum->setObjectName(QStringLiteral("plan-eintrag-datum"));
    spalte->addWidget(m_name);
    spalte->addWidget(m_zahlen);
    spalte->addWidget(m_datum);
    // Must follow the lines above: it writes to the three labels and inserts the project line into
    // the layout.
    zeige(eintrag);
}

void PlanEintrag::zeige(const SchaltplanEintrag &e)
{
    m_name->setText(e.name);
    // A template reads in italics in the outline colour, a project's plan in the primary colour.
    const bool vorlage = !e.projekt;
    // The style is given to the label when it is made, so a change between template and project
    // needs a new one. The test for null covers the first call, where m_vorlage still holds its
    // default and could match by chance.
    if (!m_projekt || m_vorlage != vorlage) {
        auto *projekt = new ZeilenText(eintragProjektStil(vorlage));
        projekt->setObjectName(QStringLiteral("plan-eintrag-projekt"));
        auto *spalte = static_cast<QVBoxLayout *>(layout());
        if (m_projekt) {
            // replaceWidget hands back the layout item of the old label, which the caller has to
            // delete; the label itself is not deleted with it and goes in the next step.
            delete spalte->replaceWidget(m_projekt, projekt);
            delete m_projekt;
        } else {
            // Position 1 lies between the name and the counts.
            spalte->insertWidget(1, projekt);
        }
        m_projekt = projekt;
        m_vorlage = vorlage;
    }
    m_projekt->setText(e.projektZeile());
    m_zahlen->setText(zahlenZeile(e));
    m_datum->setText(format::datum(e.geaendert));
    setAccessibleName(e.name + QStringLiteral(", ") + e.projektZeile());
}

void PlanEintrag::setzeGewaehlt(bool gewaehlt)
{
    setzeAktuell(gewaehlt);
    // The background depends on the state just set, so a repaint is asked for.
    update();
}

void PlanEintrag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (aktuell())
        p.fillRect(rect(), farbe::c(farbe::primaerContainer));
    else
        malHoverGrund(p, farbe::hoverZeile);
    // Drawn after the background, or the fill would cover it. It takes the last pixel row, at
    // height() - 1.
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
}

} // namespace quorvel
