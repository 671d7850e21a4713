#include "kosten_felder.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/elementlayout.h"
#include "core/ui/farben.h"
#include "core/ui/thema.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QTextEdit>

#include <algorithm>

namespace quorvel::kosten {

namespace bausteine {

namespace {

// Green for done, amber for waiting, as everywhere in the palette.
FlaechenMarke::Aussehen kostenMarkenAussehen(MarkenArt art)
{
    QRgb grund = farbe::flaecheHoch;
    QRgb text = farbe::textSekundaer;
    switch (art) {
    case MarkenArt::neutral:
        break;
    case MarkenArt::ok:
        grund = farbe::sekundaerContainer;
        text = farbe::aufSekundaerContainer;
        break;
    case MarkenArt::warnung:
        grund = farbe::tertiaerContainer;
        text = farbe::aufTertiaerContainer;
        break;
    case MarkenArt::fehler:
        grund = farbe::fehlerContainer;
        text = farbe::aufFehlerContainer;
        break;
    }
    return {thema::schrift(11, 500), 6, 1, 4, farbe::c(grund), farbe::c(text)};
}

} // namespace

Marke::Marke(const QString &text, MarkenArt art, QWidget *parent)
    : FlaechenMarke(text, kostenMarkenAussehen(art), parent), m_art(art)
{
}

} // namespace bausteine

namespace {

FeldParameter kleinesFeldParameter(KleinesFeldParameter p)
{
    return {.text = p.text,
            .label = p.label,
            .platzhalter = p.platzhalter,
            .gesperrt = !p.bearbeitbar,
            .zeilen = p.zeilen,
            .zahl = p.zahl,
            .mitAbstand = false};
}

class FeldRasterLayout final : public ElementLayout
{
public:
    FeldRasterLayout(int minBreite, QWidget *parent) : ElementLayout(parent), m_minBreite(minBreite) {}

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    QSize sizeHint() const override
    {
        const int n = int(m_items.size());
        const int breite = n * m_minBreite + std::max(0, n - 1) * FeldRaster::luecke;
        return {breite, heightForWidth(breite)};
    }
    QSize minimumSize() const override { return {0, heightForWidth(m_minBreite)}; }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    int ordne(const QRect &r, bool setzen) const
    {
        const int n = int(m_items.size());
        if (n == 0)
            return 0;
        const int spalten = FeldRaster::spalten(r.width(), m_minBreite, n);
        const qreal breite = qreal(r.width() - (spalten - 1) * FeldRaster::luecke) / spalten;
        int y = r.y();
        for (int start = 0; start < n; start += spalten) {
            int hoehe = 0;
            for (int i = start; i < std::min(n, start + spalten); ++i) {
                QLayoutItem *item = m_items[i];
                const int w = int(breite);
                hoehe = std::max(hoehe, item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
            }
            for (int i = start; i < std::min(n, start + spalten); ++i) {
                if (!setzen)
                    continue;
                const int spalte = i - start;
                const int x = r.x() + qRound(spalte * (breite + FeldRaster::luecke));
                const int rechts = r.x() + qRound(spalte * (breite + FeldRaster::luecke) + breite);
                m_items[i]->setGeometry(QRect(x, y, rechts - x, hoehe));
            }
            y += hoehe + FeldRaster::luecke;
        }
        return y - FeldRaster::luecke - r.y();
    }

    int m_minBreite;
};

} // namespace

KleinesFeld::KleinesFeld(KleinesFeldParameter parameter, QWidget *parent) : Feld(kleinesFeldParameter(parameter), parent)
{
    if (parameter.zahl && einzeilig())
        einzeilig()->setAlignment(Qt::AlignRight);
    if (parameter.beiAenderung)
        connect(this, &Feld::textGeaendert, this, parameter.beiAenderung);
}

KleineAuswahl::KleineAuswahl(const QString &label, std::optional<qint64> wert, const QList<AuswahlEintrag> &eintraege,
                             std::function<void(qint64)> beiAuswahl, bool bearbeitbar, const QString &hinweis,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_feld = new AuswahlFeld({.label = label, .onChanged = [beiAuswahl](const QString &text) {
        bool ok = false;
        const qint64 wert = text.toLongLong(&ok);
        if (ok && beiAuswahl)
            beiAuswahl(wert);
    }, .hinweis = hinweis, .unbekanntLeer = true});
    m_feld->setEnabled(bearbeitbar);
    layout->addWidget(m_feld);
    setze(wert, eintraege);
}

void KleineAuswahl::setze(std::optional<qint64> wert, const QList<AuswahlEintrag> &eintraege)
{
    QList<AuswahlOption> optionen;
    for (const AuswahlEintrag &e : eintraege)
        optionen.append({QString::number(e.wert), e.text});
    m_feld->setzeOptionen(optionen);
    m_feld->setzeWert(wert ? QString::number(*wert) : QString());
}

FeldRaster::FeldRaster(const QList<QWidget *> &kinder, int minBreite, QWidget *parent) : QWidget(parent)
{
    auto *layout = new FeldRasterLayout(minBreite, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *kind : kinder)
        layout->addWidget(kind);
}

int FeldRaster::spalten(int breite, int minBreite, int anzahl)
{
    if (anzahl <= 0)
        return 1;
    const int passen = (breite + luecke) / (minBreite + luecke);
    return std::clamp(passen, 1, anzahl);
}

} // namespace quorvel::kosten
