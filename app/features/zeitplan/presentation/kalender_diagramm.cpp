/*
 * Builds one project's calendar chart in its full or strip form and holds the state that the parts
 * read back: zoom, day width, ticked boxes, the open flag and the reload flag. The horizontal
 * position has no field of its own; it lives in the detail's scroll bar, whose changes are passed
 * on as geaendert. Setters store a value and then emit geaendert, on which the texts are set anew.
 * Jumps and scrolling have no effect until rasterAusgelegt has been called with a positive width,
 * since day width and scroll range come from there.
 */
#include "kalender_diagramm.h"

#include "kalender_detail.h"
#include "kalender_rahmen.h"
#include "kalender_uebersicht.h"
#include "zeitplan_providers.h"

#include "core/format.h"
#include "core/ui/haken.h"
#include "core/ui/schrift.h"
#include "core/ui/zeilemitende.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr int gesamtBreite = 180;
constexpr int rahmenAbstand = 12;
constexpr int sprungDauer = 300;
// The floor wins over the zoom in a narrow grid: 300 px at 21 days would give 14.3 px a day, so
// days stay 18 px wide and only about 16.7 of them fit.
constexpr double mindestTagBreite = 18;

TextStil halbfett()
{
    TextStil stil = Schrift::beschriftung();
    stil.schrift.setWeight(QFont::DemiBold);
    return stil;
}

} // namespace

KalenderDiagramm::KalenderDiagramm(const Kalender &kalender, qint64 projektId, bool voll,
                                   std::function<void()> onPhaseTap, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_voll(voll), m_onPhaseTap(std::move(onPhaseTap))
{
    setObjectName(QStringLiteral("kalender-%1-%2").arg(projektId).arg(voll ? QStringLiteral("true") : QStringLiteral("false")));
    m_kalender = kalender;
    // Parts that draw dates dereference the parsed von without a further check once this flag is
    // true, so it has to be worked out again whenever m_kalender is replaced.
    m_hatZeitraum = kalender::datum(kalender.von) && kalender::datum(kalender.bis) && kalender.gesamt() >= 1;
    // As high as its content, also in a taller place. The full calendar's head and legend wrap
    // in a narrow place, so its height follows its width: its height is not capped at the
    // height it asks for on one line (its page's column ends in a stretch instead).
    setSizePolicy(QSizePolicy::Preferred, voll ? QSizePolicy::Preferred : QSizePolicy::Maximum);

    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    if (voll) {
        spalte->addWidget(baueUebersicht());
        spalte->addSpacing(rahmenAbstand);
        m_detail = new KalenderDetail(this);
        spalte->addWidget(new KalenderRahmen(m_detail, nullptr));
        // Dragging the bar, a jump and each step of an animation all reach the other parts through
        // this one connection.
        connect(m_detail->leiste(), &QScrollBar::valueChanged, this, &KalenderDiagramm::geaendert);
    } else {
        auto *koerper = new QWidget;
        auto *zeile = new QHBoxLayout(koerper);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(0);
        zeile->addWidget(gesamtSpalte(), 0, Qt::AlignTop);
        m_feld = new UebersichtFeld(this);
        zeile->addWidget(m_feld, 1);
        m_streifen = new KalenderStreifen(this, koerper);
        spalte->addWidget(m_streifen);
    }
    // m_summe exists in both forms, m_zeitraum only in the full one; the strip's head puts its own
    // line together from the same two text methods.
    connect(this, &KalenderDiagramm::geaendert, this, [this] {
        if (m_summe)
            m_summe->setText(format::anzahl(m_kalender.gesamt(), u"Tag", u"Tage") + QStringLiteral(" · ") + zaehlText());
        if (m_zeitraum)
            m_zeitraum->setText(zeitraumText());
    });
    // The labels were created empty; this first signal fills them.
    Q_EMIT geaendert();
}

KalenderDiagramm::~KalenderDiagramm()
{
    // Stopped here because the child widgets, the scroll bar among them, are destroyed only after
    // this body, and no further step may write to them.
    if (m_animation)
        m_animation->stop();
}

// Shared by both forms and called once for each chart: it points m_summe at the new label, so an
// earlier label would no longer be updated.
QWidget *KalenderDiagramm::gesamtSpalte()
{
    auto *w = new QWidget;
    w->setFixedWidth(gesamtBreite);
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 8, 0);
    spalte->setSpacing(2);
    spalte->addWidget(textLabel(QStringLiteral("Gesamtprojekt"), halbfett()));
    m_summe = textLabel(QString(), Schrift::klein());
    m_summe->setObjectName(QStringLiteral("kalender-summe"));
    m_summe->setWordWrap(true);
    spalte->addWidget(m_summe);
    return w;
}

// Sets m_zeitraum, m_feld, the two boxes and m_uebersichtRahmen, which stay null in the strip,
// apart from m_feld. The boxes start from the member defaults and report back through the public
// setters, so a click and a call from code take the same path.
QWidget *KalenderDiagramm::baueUebersicht()
{
    // Title and period at the left, the two boxes at the right edge; where the column is too
    // narrow for one line, the boxes go under the title, still at the right.
    auto *titel = new QWidget;
    auto *links = new QHBoxLayout(titel);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(10);
    links->addWidget(textLabel(QStringLiteral("Projektübersicht"), halbfett()));
    m_zeitraum = textLabel(QString(), Schrift::klein());
    m_zeitraum->setObjectName(QStringLiteral("kalender-zeitraum"));
    links->addWidget(m_zeitraum);
    links->addStretch(1);
    auto *haken = new QWidget;
    auto *rechts = new QHBoxLayout(haken);
    rechts->setContentsMargins(0, 0, 0, 0);
    rechts->setSpacing(10);
    m_hakenMeilensteine = new Haken(QStringLiteral("Meilensteine"), m_meilensteine, [this](bool an) { setzeMeilensteine(an); });
    m_hakenMeilensteine->setObjectName(QStringLiteral("kalender-meilensteine"));
    rechts->addWidget(m_hakenMeilensteine);
    m_hakenUebersicht = new Haken(QStringLiteral("Projektübersicht"), m_uebersicht, [this](bool an) { setzeUebersicht(an); });
    m_hakenUebersicht->setObjectName(QStringLiteral("kalender-projektuebersicht"));
    rechts->addWidget(m_hakenUebersicht);
    auto *kopf = new ZeileMitEnde(titel, haken, 10);
    kopf->setzeRand(QMargins(16, 10, 16, 10));

    auto *koerper = new QWidget;
    auto *reihe = new QHBoxLayout(koerper);
    reihe->setContentsMargins(16, 12, 16, 12);
    reihe->setSpacing(0);
    reihe->addWidget(gesamtSpalte(), 0, Qt::AlignTop);
    m_feld = new UebersichtFeld(this);
    reihe->addWidget(m_feld, 1);
    m_uebersichtRahmen = new KalenderRahmen(kopf, koerper);
    m_uebersichtRahmen->setObjectName(QStringLiteral("kalender-uebersicht"));
    return m_uebersichtRahmen;
}

// An equal calendar ends here without a signal. Otherwise data and period flag are replaced first,
// because the listeners of datenGeaendert read them back from this object.
void KalenderDiagramm::setzeKalender(const Kalender &kalender)
{
    if (kalender == m_kalender)
        return;
    m_kalender = kalender;
    m_hatZeitraum = kalender::datum(kalender.von) && kalender::datum(kalender.bis) && kalender.gesamt() >= 1;
    Q_EMIT datenGeaendert();
    // The number of days may have changed, so the scroll range is computed again with the last
    // known width; a position beyond a shorter period is pulled back by the bar itself.
    if (m_detail && m_detail->ausgelegt())
        rasterAusgelegt(m_sichtBreite);
    Q_EMIT geaendert();
}

// Only exactly one takes the singular, so zero reads "0 Phasen · 0 Meilensteine".
QString KalenderDiagramm::zaehlText() const
{
    const qsizetype phasen = m_kalender.phasen.size();
    const qsizetype meilensteine = m_kalender.meilensteine.size();
    return QString::number(phasen) + (phasen == 1 ? QStringLiteral(" Phase · ") : QStringLiteral(" Phasen · "))
           + QString::number(meilensteine)
           + (meilensteine == 1 ? QStringLiteral(" Meilenstein") : QStringLiteral(" Meilensteine"));
}

QString KalenderDiagramm::zeitraumText() const
{
    // Takes the year from the first four characters of bis, which therefore has to begin with it.
    // The year appears once, at the end, also when von lies in another year.
    const QString jahr = m_kalender.bis.size() >= 4 ? m_kalender.bis.left(4) : QString();
    QString text = kalender::kurzDatum(m_kalender.von) + QStringLiteral(" – ") + kalender::kurzDatum(m_kalender.bis);
    if (!jahr.isEmpty())
        text += QLatin1Char(' ') + jahr;
    return text;
}

// Empty is not the same as 0: it means that no position exists yet, and the jump, zoom and scroll
// methods use it as their test for that.
std::optional<int> KalenderDiagramm::versatz() const
{
    if (!m_detail || !m_detail->ausgelegt())
        return std::nullopt;
    return m_detail->leiste()->value();
}

QScrollBar *KalenderDiagramm::leiste() const
{
    return m_detail ? m_detail->leiste() : nullptr;
}

int KalenderDiagramm::maxVersatz() const
{
    return m_detail ? m_detail->leiste()->maximum() : 0;
}

bool KalenderDiagramm::animiert() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void KalenderDiagramm::setzeMeilensteine(bool an)
{
    m_meilensteine = an;
    if (m_hakenMeilensteine)
        m_hakenMeilensteine->setzeAn(an);
    Q_EMIT geaendert();
}

void KalenderDiagramm::setzeUebersicht(bool an)
{
    m_uebersicht = an;
    if (m_hakenUebersicht)
        m_hakenUebersicht->setzeAn(an);
    // Hides only the body; the head with the box stays, so the overview can be ticked on again.
    if (m_uebersichtRahmen)
        m_uebersichtRahmen->setzeKoerperSichtbar(an);
    Q_EMIT geaendert();
}

void KalenderDiagramm::setzeStreifenOffen(bool offen)
{
    m_streifenOffen = offen;
    Q_EMIT geaendert();
}

// Example: 616 px at zoom 14 give 44 px a day; 60 days are 2640 px wide, so the bar runs from 0 to
// 2024.
void KalenderDiagramm::rasterAusgelegt(double breite)
{
    if (!m_detail || breite <= 0)
        return;
    m_sichtBreite = breite;
    m_tagBreite = std::max(mindestTagBreite, breite / m_zoom);
    QScrollBar *leiste = m_detail->leiste();
    const double inhalt = m_kalender.gesamt() * m_tagBreite;
    {
        // Changing the range can move the value, which would send geaendert while the bar is half
        // set up. The single signal at the end replaces it.
        const QSignalBlocker still(leiste);
        // The tiny deduction absorbs floating point noise: when the days fill the width exactly, a
        // content larger by a rounding error would otherwise be rounded up to 1 px of scrolling.
        leiste->setRange(0, std::max(0, int(std::ceil(inhalt - breite - 1e-6))));
        leiste->setPageStep(int(breite));
        leiste->setSingleStep(std::max(1, int(m_tagBreite)));
    }
    m_detail->setzeAusgelegt();
    // The flag is set before the jump is queued, so later layouts leave the user's position alone.
    // The jump runs in the next turn of the event loop and is dropped if this widget is gone by
    // then.
    if (!m_ersterSprung) {
        m_ersterSprung = true;
        QTimer::singleShot(0, this, [this] { springeZu(kalender::startTag(m_kalender), false, false); });
    }
    Q_EMIT geaendert();
}

void KalenderDiagramm::springeZu(const QString &tag, bool mittig, bool sanft)
{
    if (!m_voll) {
        phaseAngetippt();
        return;
    }
    // Also protects what follows: versatz() is empty without a detail, which setzeVersatz
    // dereferences.
    if (!versatz() || m_sichtBreite <= 0 || !m_hatZeitraum)
        return;
    const double index = kalender::tageZwischen(m_kalender.von, tag);
    const double sichtTage = m_sichtBreite / m_tagBreite;
    // With 14 days in view, day 30 gives 30 - 7 + 1 = 24 as the first day, which makes it the
    // seventh of the fourteen.
    double ziel = mittig ? index - sichtTage / 2 + 1 : index;
    // The lower bound is applied last, because a period shorter than the view makes the upper one
    // negative: 10 days with 14 in view give -4, which ends at 0.
    ziel = std::max(0.0, std::min(ziel, m_kalender.gesamt() - sichtTage));
    // Rounds to a whole day before multiplying, so a day begins at the left edge; only the end of
    // the range may cut one.
    const double versatzNeu = std::clamp(std::round(ziel) * m_tagBreite, 0.0, double(maxVersatz()));
    setzeVersatz(int(std::round(versatzNeu)), sanft);
}

// Needs m_detail; both callers have made sure of it through versatz().
void KalenderDiagramm::setzeVersatz(int versatz, bool sanft)
{
    QScrollBar *leiste = m_detail->leiste();
    // A running glide would overwrite the new position with its next step, and the leftover
    // fraction of a drag belongs to the old position.
    if (m_animation)
        m_animation->stop();
    m_rest = 0;
    if (!sanft || leiste->value() == versatz) {
        leiste->setValue(versatz);
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(sprungDauer);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &wert) {
            if (m_detail)
                m_detail->leiste()->setValue(wert.toInt());
        });
    }
    // Starts from where the bar stands now, so a jump that interrupts another goes on without a
    // leap.
    m_animation->setStartValue(leiste->value());
    m_animation->setEndValue(versatz);
    m_animation->start();
}

void KalenderDiagramm::setzeZoom(int tage)
{
    // The centre is measured in days and with the old day width, so it must be read before the
    // layout changes it. Example at 616 px: offset 880 at 44 px a day is day 27; at zoom 7 the
    // target 23.5 rounds to 24, times 88 px is 2112.
    const std::optional<int> vorher = versatz();
    const double mitte = vorher ? (*vorher + m_sichtBreite / 2) / m_tagBreite : 0;
    m_zoom = tage;
    // Before the first layout the zoom is only stored; rasterAusgelegt picks it up.
    if (!vorher) {
        Q_EMIT geaendert();
        return;
    }
    rasterAusgelegt(m_sichtBreite);
    const double w = m_sichtBreite / m_tagBreite;
    const double ziel = std::max(0.0, std::min(m_kalender.gesamt() - w, mitte - w / 2));
    const double neu = std::min(std::round(ziel) * m_tagBreite, double(maxVersatz()));
    setzeVersatz(int(std::round(neu)), false);
}

void KalenderDiagramm::aktualisieren()
{
    if (m_aktualisiert)
        return;
    // Set before the provider is invalidated, so that ladenBeendet finds the flag however soon the
    // reload ends. Further calls are ignored until then.
    m_aktualisiert = true;
    Q_EMIT geaendert();
    m_container.invalidate(kalenderProvider(m_projektId));
}

void KalenderDiagramm::ladenBeendet()
{
    // A reload that was not started by aktualisieren changes nothing here.
    if (!m_aktualisiert)
        return;
    m_aktualisiert = false;
    Q_EMIT geaendert();
}

void KalenderDiagramm::phaseAngetippt()
{
    if (m_onPhaseTap)
        m_onPhaseTap();
}

// The bar knows whole pixels only, so the fraction is carried over: three moves of 0.4 scroll 0, 0
// and 1 px and leave 0.2. Truncating towards zero makes this work alike in both directions.
void KalenderDiagramm::rolleUm(double pixel)
{
    if (!versatz())
        return;
    if (m_animation)
        m_animation->stop();
    m_rest += pixel;
    const int ganz = int(std::trunc(m_rest));
    m_rest -= ganz;
    QScrollBar *leiste = m_detail->leiste();
    leiste->setValue(std::clamp(leiste->value() + ganz, 0, leiste->maximum()));
}

} // namespace quorvel
