/*
 * Builds a row of widgets once and from then on shows, hides and restyles them to match the save
 * queue's state. Two subscriptions lead to zeige: one hands over the queue's state, the other
 * stores the flag for unsaved page input and reads the queue's state afresh. The links go the
 * other way and call the queue, whose new state returns through the first subscription.
 * m_verzoegerung and m_kreisFaellig carry the spinner's delay from one call of zeige to the next.
 */
#include "speicheranzeige.h"

#include "offene_eingabe.h"
#include "warteschlange.h"

#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace quorvel {

const NotifierProvider<OffeneEingabe> offeneEingabeProvider{QStringLiteral("offeneEingabe")};

namespace {
constexpr QRgb speicherGruen = 0xFF167A48;
constexpr QRgb speicherRot = 0xFFB23427;
constexpr QRgb speicherVerweisBlau = 0xFF1F52B0;
} // namespace

// The check mark after a save, or the error mark after a failure; 14 px.
class SpeicherSymbol : public QWidget
{
public:
    explicit SpeicherSymbol(QWidget *parent) : QWidget(parent) { setFixedSize(14, 14); }

    void setzeFehler(bool fehler)
    {
        m_fehler = fehler;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_fehler) {
            p.setPen(Qt::NoPen);
            p.setBrush(farbe::c(speicherRot));
            // Runs from 1 to 13 in both directions, which leaves a pixel around it for the
            // smoothed edge.
            p.drawEllipse(QRectF(1, 1, 12, 12));
            p.setBrush(Qt::white);
            // Bar and dot of the exclamation mark share the centre x = 7: 6.2 + 0.8 and 6.15 +
            // 0.85. The bar ends at y = 8.4, the dot begins at 9.3.
            p.drawRoundedRect(QRectF(6.2, 3.6, 1.6, 4.8), 0.8, 0.8);
            p.drawEllipse(QRectF(6.15, 9.3, 1.7, 1.7));
            return;
        }
        QPainterPath haken;
        haken.moveTo(2.5, 7.5);
        haken.lineTo(5.6, 10.5);
        haken.lineTo(11.8, 3.8);
        // The pen reaches 1 px to each side of the path, so the mark spans about 1.5 to 12.8
        // across and is not cut off at the widget's edge.
        p.setPen(QPen(farbe::c(speicherGruen), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(haken);
    }

private:
    bool m_fehler = false;
};

// A link of the indicator: always underlined, medium weight.
Verweis *speicherVerweis(const QString &text, std::function<void()> aktion, QWidget *parent)
{
    auto *verweis = new Verweis(text, std::move(aktion), KnopfEnde::ohne, 12.5, parent);
    TextStil{thema::schrift(12.5, 500), farbe::c(speicherVerweisBlau)}.wendeAn(verweis);
    verweis->setzeImmerUnterstrichen(true);
    return verweis;
}

SpeicherAnzeige::SpeicherAnzeige(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("speicher-anzeige"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    m_symbol = new SpeicherSymbol(this);
    m_symbol->setObjectName(QStringLiteral("speicher-symbol"));
    m_kreis = new Ladekreis(13, this);
    m_kreis->setObjectName(QStringLiteral("speicher-kreis"));
    m_text = textLabel(QString(), Schrift::klein(), this);
    m_text->setObjectName(QStringLiteral("speicher-text"));
    // Becomes null with the row, so an action still held by a link finds nothing rather than a
    // dangling pointer.
    QPointer<SpeicherAnzeige> selbst(this);
    m_nochmal = speicherVerweis(
        QStringLiteral("Erneut versuchen"),
        [selbst] {
            if (selbst)
                selbst->m_container.read(warteschlangeProvider.notifier()).jetztNochmal();
        },
        this);
    m_nochmal->setObjectName(QStringLiteral("speicher-nochmal"));
    m_trenner = textLabel(QStringLiteral(" · "), Schrift::klein(), this);
    m_verwerfen = speicherVerweis(
        QStringLiteral("Verwerfen"),
        [selbst] {
            if (selbst)
                selbst->m_container.read(warteschlangeProvider.notifier()).verwirfGescheiterte();
        },
        this);
    m_verwerfen->setObjectName(QStringLiteral("speicher-verwerfen"));

    // At the right end of the top bar: the row keeps to the right of what it is given.
    reihe->addStretch(1);
    reihe->addWidget(m_symbol);
    reihe->addWidget(m_kreis);
    reihe->addSpacing(6);
    reihe->addWidget(m_text);
    reihe->addWidget(m_nochmal);
    reihe->addWidget(m_trenner);
    reihe->addWidget(m_verwerfen);

    // Subscribing comes last because zeige touches all six widgets; they must exist whenever a
    // state arrives.
    beobachte(this, warteschlangeProvider, [this](const SpeicherStand &stand) { zeige(stand); }, container);
    beobachte(
        this, offeneEingabeProvider,
        [this](bool offen) {
            // Stored before the call, since zeige reads it. The queue's own state has not changed
            // here, so it has to be fetched.
            m_eingabeOffen = offen;
            zeige(m_container.read(warteschlangeProvider));
        },
        container);
}

SpeicherAnzeige::~SpeicherAnzeige() = default;

void SpeicherAnzeige::zeige(const SpeicherStand &stand)
{
    // Saving is over, so the next save gets a full delay of its own. With m_kreisFaellig left set,
    // even a quick one would show the spinner at once. Between jobs that follow each other
    // directly the queue stays in `speichert`, so the delay counts from the first of them.
    if (stand.lage != SpeicherLage::speichert) {
        m_verzoegerung.reset();
        m_kreisFaellig = false;
    }
    // Each case below shows only what it needs and relies on the rest being hidden. The tooltip
    // goes as well, or an old error text would outlast its failure.
    for (QWidget *w : std::initializer_list<QWidget *>{m_symbol, m_kreis, m_text, m_nochmal, m_trenner, m_verwerfen})
        w->hide();
    setToolTip(QString());

    switch (stand.lage) {
    case SpeicherLage::ruhig:
        return;
    case SpeicherLage::gespeichert:
        // The queue's saves are done, but the page shown holds input of its own that is not.
        if (m_eingabeOffen)
            return;
        m_symbol->setzeFehler(false);
        m_symbol->show();
        // The label is shared by the states; after a failure it still carries the red medium
        // style.
        Schrift::klein().wendeAn(m_text);
        m_text->setText(QStringLiteral("Gespeichert"));
        m_text->show();
        return;
    case SpeicherLage::speichert:
        // Quick saves show no spinner: only after 300 ms of saving.
        if (m_kreisFaellig) {
            // The delay has passed already, but the row was hidden above, so a new count during
            // the same save must bring the spinner back.
            zeigeSpeichert();
        } else if (!m_verzoegerung) {
            QPointer<SpeicherAnzeige> selbst(this);
            // Set only once per stretch of saving: with states at 0 and 200 ms the spinner is due
            // at 300 ms, not at 500.
            m_verzoegerung = Uhr::aktuell().wecke(kreisVerzoegerungMs, [selbst] {
                if (!selbst)
                    return;
                // Remembered so that the next call of zeige keeps the spinner instead of waiting
                // again.
                selbst->m_kreisFaellig = true;
                selbst->zeigeSpeichert();
            });
        }
        return;
    case SpeicherLage::fehler: {
        m_symbol->setzeFehler(true);
        m_symbol->show();
        TextStil stil{thema::schrift(12.5, 500), farbe::c(speicherRot)};
        stil.wendeAn(m_text);
        // Without a job left there is nothing to retry (the jobs of another server were dropped).
        const bool offen = stand.anzahl > 0;
        m_text->setText(offen ? QStringLiteral("Nicht gespeichert · ") : QStringLiteral("Nicht gespeichert"));
        m_text->show();
        // Two open jobs and a passing failure give only the retry link; if the failure is final,
        // the separator and the discard link join it. With no job open the text stands alone, also
        // without its trailing point.
        m_nochmal->setVisible(offen);
        m_trenner->setVisible(offen && stand.endgueltig);
        m_verwerfen->setVisible(offen && stand.endgueltig);
        if (stand.meldung)
            setToolTip(*stand.meldung);
        return;
    }
    }
}

void SpeicherAnzeige::zeigeSpeichert()
{
    // Only reveals and hides nothing: both callers come after zeige has hidden the whole row, the
    // timer's call included.
    m_kreis->show();
    Schrift::klein().wendeAn(m_text);
    m_text->setText(QStringLiteral("Speichert …"));
    m_text->show();
}

} // namespace quorvel
