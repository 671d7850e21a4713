/*
 * Rebuilds a widget from the JSON state of a data sheet reading, which is waiting, failed or read.
 * zeige empties the one layout and fills it again on each call, so neither the reading nor the
 * ticks are kept here: both come in as arguments, and changes go out through the callbacks in
 * Aktionen. The position of a data line in gelesenerDaten ties its checkbox to the entry in the
 * caller's list of ticks, so both sides have to use the same order.
 */
#include "datenblatt_lesung.h"

#include "artikel_karten.h"

#include "core/parse.h"
#include "features/material/data/technikrepository.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/hinweis.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// A text on the light amber of things to check, rounded, with room around it.
class PruefKasten final : public QLabel
{
public:
    explicit PruefKasten(const QString &text)
    {
        // The error text can come from the server's answer. The format is fixed to plain text
        // because QLabel would otherwise detect markup by itself and render it.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(text);
        Schrift::text().wendeAn(this);
        setContentsMargins(10, 10, 10, 10);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            // The inner block ends this painter before QLabel::paintEvent opens its own, since a
            // widget may have only one active painter at a time. The background also has to come
            // first, or it would cover the text.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(farbe::c(farbe::tertiaerContainer));
            // rect() includes the contents margins while QLabel draws its text inside them, so the
            // 10 pixels set in the constructor show up as coloured room around the text.
            p.drawRoundedRect(QRectF(rect()), 7, 7);
        }
        QLabel::paintEvent(e);
    }
};

QString alsText(const JsonWert &wert)
{
    return wert.isNull() ? QString() : wert.alsText();
}

} // namespace

DatenblattLesung::DatenblattLesung(Aktionen aktionen, QWidget *parent) : QWidget(parent), m_aktionen(std::move(aktionen))
{
    setObjectName(QStringLiteral("datenblatt-lesung"));
    m_inhalt = new QVBoxLayout(this);
    m_inhalt->setContentsMargins(0, 0, 0, 0);
    m_inhalt->setSpacing(0);
}

QString DatenblattLesung::feldLabel(const QString &schluessel)
{
    if (schluessel == u"kurz")
        return QStringLiteral("Kurzbeschreibung");
    if (schluessel == u"gewicht")
        return QStringLiteral("Gewicht in kg");
    if (schluessel == u"watt")
        return QStringLiteral("Leistung in W");
    if (schluessel == u"nummer")
        return QStringLiteral("Artikelnummer");
    // An unknown key is shown as it is, so a further field from the server still gets a row.
    return schluessel;
}

// zeige asks for the take-over button only when there are data lines to tick; a failure or a
// reading without such lines gets the close button alone, and the waiting state returns before it
// builds any.
QWidget *DatenblattLesung::knoepfe(bool mitUebernehmen)
{
    QList<QWidget *> teile;
    if (mitUebernehmen) {
        auto *uebernehmen = new Knopf({.text = QStringLiteral("In die Tabelle übernehmen"),
                                       .onPressed = m_aktionen.onUebernehmen,
                                       .art = KnopfArt::primaer});
        uebernehmen->setObjectName(QStringLiteral("lesung-uebernehmen"));
        teile.append(uebernehmen);
    }
    auto *schliessen = new Knopf({.text = QStringLiteral("Schliessen"), .onPressed = m_aktionen.onSchliessen});
    schliessen->setObjectName(QStringLiteral("lesung-schliessen"));
    teile.append(schliessen);
    return artikel_karten::fliesszeile(teile, 10, 6);
}

void DatenblattLesung::zeige(const JsonObjekt &lesung, const QList<bool> &auswahl)
{
    // Has to be created before the layout is emptied, because a focused button or checkbox
    // disappears with the old content.
    const artikel_karten::FokusMerker fokus(this);
    leereLayout(m_inhalt);
    // Checked before "ok": the waiting object that DokumenteKarte passes holds nothing but
    // "_wartet" and would otherwise be shown as a failure.
    if (parse::asBool(lesung["_wartet"])) {
        auto *kreis = new Ladekreis(18);
        kreis->setzeStrich(2);
        auto *zeile = new QWidget;
        auto *l = new QHBoxLayout(zeile);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(12);
        l->addWidget(kreis);
        l->addWidget(artikel_karten::klein(QStringLiteral(
                         "Das PDF wird gelesen und ausgewertet. Bei einem langen Datenblatt dauert das ein paar Sekunden.")),
                     1);
        m_inhalt->addWidget(zeile);
        return;
    }
    if (!parse::asBool(lesung["ok"])) {
        auto *kasten = new PruefKasten(parse::asText(lesung["fehler"]).value_or(QStringLiteral("Das hat nicht geklappt.")));
        kasten->setObjectName(QStringLiteral("lesung-fehler"));
        m_inhalt->addWidget(kasten);
        m_inhalt->addSpacing(12);
        m_inhalt->addWidget(knoepfe(false), 0, Qt::AlignLeft);
        fokus.zurueck();
        return;
    }

    QLabel *datei = artikel_karten::klein(QStringLiteral("Gefunden in «") + alsText(lesung["datei"]) + u'»');
    datei->setContentsMargins(0, 0, 0, 6);
    m_inhalt->addWidget(datei);
    auto *kasten = new PruefKasten(QStringLiteral("Auslesewerte, keine geprüften Daten. Ein Datenblatt beschreibt oft eine ganze "
                                                  "Reihe – seht nach, ob die Zahlen zu diesem Gerät gehören."));
    m_inhalt->addWidget(kasten);
    m_inhalt->addSpacing(12);

    const JsonObjekt felder = parse::asMap(lesung["felder"]);
    if (!felder.isEmpty()) {
        for (const auto &[schluessel, wert] : felder) {
            auto *zeile = new QWidget;
            auto *l = new QHBoxLayout(zeile);
            l->setContentsMargins(0, 3, 0, 3);
            l->addWidget(textLabel(feldLabel(schluessel), Schrift::klein()), 34);
            QLabel *text = textLabel(alsText(wert), TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
            text->setWordWrap(true);
            l->addWidget(text, 66);
            m_inhalt->addWidget(zeile);
        }
        m_inhalt->addWidget(new Hinweis(QStringLiteral("Diese vier gehören in die Stammdaten. Tragt sie unter «Bearbeiten» ein – "
                                                       "dort steht auch, was ihr sonst noch ändern wollt.")));
    }

    const QList<JsonObjekt> gelesen = gelesenerDaten(lesung);
    // Master data found above stay visible even when there is no technical line to take over.
    if (gelesen.isEmpty()) {
        m_inhalt->addWidget(knoepfe(false), 0, Qt::AlignLeft);
        fokus.zurueck();
        return;
    }
    m_inhalt->addWidget(artikel_karten::ueberschrift(QStringLiteral("Technische Daten – anhaken, was bleiben soll")));
    for (int i = 0; i < gelesen.size(); ++i) {
        const QString text = alsText(gelesen.at(i)["label"]) + QStringLiteral(": ") + alsText(gelesen.at(i)["value"]);
        // A line without an entry in auswahl counts as not ticked: three lines with the ticks
        // {true, false} give ticked, unticked, unticked. The captured index holds until the next
        // zeige, which replaces the checkboxes.
        auto *haken = new Haken(text, i < auswahl.size() && auswahl.at(i), [this, i](bool an) {
            if (m_aktionen.onHaken)
                m_aktionen.onHaken(i, an);
        });
        haken->setObjectName(QStringLiteral("uebernahme-") + QString::number(i));
        m_inhalt->addWidget(haken);
    }
    m_inhalt->addSpacing(6);
    m_inhalt->addWidget(knoepfe(true), 0, Qt::AlignLeft);
    fokus.zurueck();
}

} // namespace quorvel::material
