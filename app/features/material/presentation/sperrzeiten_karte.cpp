/*
 * Shows an article's blocked periods as rows and, with the stock right, a form that adds one and a
 * button per row that removes one. The constructor builds the form once, while zeige() clears and
 * rebuilds just the rows and can therefore run again at any time. Both edits copy their values at
 * the click, wrap the repository call in a TechnikAenderung and pass it to lauf() inside a
 * coroutine begun with starte(). The chosen dates live in m_von and m_bis, and the two date fields
 * are set from them.
 */
#include "sperrzeiten_karte.h"

#include "features/material/data/technikrepository.h"

#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

SperrzeitenKarte::SperrzeitenKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : ArtikelKarte(voll, container, parent)
{
    setObjectName(QStringLiteral("sperrzeiten-karte"));
    auto *karte = new Karte({.untertitel = QStringLiteral("Wartung, Reparatur, Untervermietung")});
    m_zeilen = artikel_karten::zeilenIn(karte->inhalt());
    m_formular = artikel_karten::fuss(baueFormular());
    karte->inhalt()->addWidget(m_formular);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    // Comes last because zeige() uses m_zeilen and m_formular, which have to exist by then.
    zeige();
}

QWidget *SperrzeitenKarte::baueFormular()
{
    const auto datum = [](const QString &label, const QString &schluessel,
                          std::function<void(const std::optional<QString> &)> onChanged) {
        auto *feld = new DatumFeld({.label = label,
                                    .onChanged = std::move(onChanged),
                                    .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                                    .jahreZurueck = 5});
        feld->setObjectName(schluessel);
        feld->setFixedWidth(160);
        return feld;
    };
    m_vonFeld = datum(QStringLiteral("von"), QStringLiteral("sperre-von"),
                      [this](const std::optional<QString> &tag) { vonGewaehlt(tag); });
    m_bisFeld = datum(QStringLiteral("bis"), QStringLiteral("sperre-bis"), [this](const std::optional<QString> &tag) {
        // The end is taken as chosen; moving the other date along is left to vonGewaehlt().
        m_bis = tag;
        m_bisFeld->setzeWert(m_bis);
    });
    m_menge = new Feld({.text = QStringLiteral("1"), .label = QStringLiteral("Menge"), .zahl = true, .mitAbstand = false});
    m_menge->setObjectName(QStringLiteral("sperre-menge"));
    m_menge->setFixedWidth(90);
    m_grund = new Feld({.label = QStringLiteral("Grund"), .platzhalter = QStringLiteral("z.B. Reparatur"), .mitAbstand = false});
    m_grund->setObjectName(QStringLiteral("sperre-grund"));
    m_grund->setFixedWidth(240);
    m_sperren = sperrbar(new Knopf({.text = QStringLiteral("Sperren"), .onPressed = [this] { sperren(); }, .art = KnopfArt::primaer}));
    m_sperren->setObjectName(QStringLiteral("sperren"));

    auto *formular = new QWidget;
    auto *l = new FliessLayout(12, 10, formular);
    l->setzeUntenBuendig(true);
    // The casts give the braced list one element type, since the fields are pointers to different
    // classes.
    for (QWidget *w : {static_cast<QWidget *>(m_vonFeld), static_cast<QWidget *>(m_bisFeld),
                       static_cast<QWidget *>(m_menge), static_cast<QWidget *>(m_grund), static_cast<QWidget *>(m_sperren)})
        l->addWidget(w);
    return formular;
}

// Keeps the end from lying before a newly chosen start. With an end on the 8th, a start on the
// 10th moves the end to the 10th; an end on the 12th stays. Clearing the start leaves the end
// alone.
void SperrzeitenKarte::vonGewaehlt(const std::optional<QString> &tag)
{
    m_von = tag;
    // ISO dates compare as texts in the order of the days.
    if (tag && (!m_bis || m_bis->isEmpty() || *m_bis < *tag))
        m_bis = tag;
    m_vonFeld->setzeWert(m_von);
    m_bisFeld->setzeWert(m_bis);
}

void SperrzeitenKarte::zeige()
{
    const ArtikelVoll &v = voll();
    const bool bestand = v.rechte.bestand;
    // The form is only hidden, not rebuilt, which is why its input outlives a reload.
    m_formular->setVisible(bestand);
    leereLayout(m_zeilen);
    if (v.sperrzeiten.isEmpty())
        m_zeilen->addWidget(artikel_karten::leer(QStringLiteral("Keine Sperrzeiten eingetragen.")));
    for (const Sperrzeit &s : v.sperrzeiten) {
        auto *zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("sperre-") + QString::number(s.id));
        auto *l = new QHBoxLayout(zeile);
        l->setContentsMargins(0, 4, 0, 4);
        l->setSpacing(12);
        l->addWidget(textLabel(format::zeitraum(s.startDate, s.endDate), Schrift::text()));
        l->addWidget(textLabel(QString::number(s.quantity) + QStringLiteral("×"), Schrift::text()));
        if (s.reason)
            l->addWidget(textLabel(*s.reason, Schrift::klein()));
        l->addStretch(1);
        if (bestand) {
            // The callback keeps its own copy of the period, because s is a reference that ends
            // with the loop pass.
            QWidget *weg = sperrbar(artikel_karten::entfernenKnopf(QStringLiteral("Sperrzeit entfernen"), [this, s] { entfernen(s); }));
            weg->setObjectName(QStringLiteral("sperre-entfernen-") + QString::number(s.id));
            l->addWidget(weg);
        }
        m_zeilen->addWidget(zeile);
    }
}

void SperrzeitenKarte::sperren()
{
    // The values are read before the coroutine starts, so typing during the write does not change
    // what is sent. A date that was not chosen goes out as an empty text.
    const qint64 artikel = id();
    const QString von = m_von.value_or(QString());
    const QString bis = m_bis.value_or(QString());
    const qint64 menge = artikel_karten::menge(m_menge->text());
    const QString grund = m_grund->text().trimmed();
    starte([this, artikel, von, bis, menge, grund]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, von, bis, menge, grund](TechnikRepository &r) {
            return r.sperren(artikel, von, bis, menge, grund);
        };
        const bool ok = co_await lauf(std::move(aenderung));
        // After a failure the form keeps its input for another try.
        if (!ok)
            co_return;
        // Back to the state that baueFormular() creates: no dates, quantity 1, no reason. The
        // members are emptied first because the fields are set from them.
        m_von.reset();
        m_bis.reset();
        m_vonFeld->setzeWert(m_von);
        m_bisFeld->setzeWert(m_bis);
        m_menge->setzeText(QStringLiteral("1"));
        m_grund->setzeText(QString());
    });
}

void SperrzeitenKarte::entfernen(const Sperrzeit &sperre)
{
    // The reference points into the callback of the row's button, and zeige() may replace the rows
    // while the question is open. Id and question text are therefore copied out before the
    // coroutine begins.
    const qint64 artikel = id();
    const qint64 sperreId = sperre.id;
    const QString frage = QStringLiteral("Sperrzeit ") + format::zeitraum(sperre.startDate, sperre.endDate)
                          + QStringLiteral(" entfernen?");
    starte([this, artikel, sperreId, frage]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), frage,
                                                   QStringLiteral("Sperrzeit entfernen"), true);
        if (!ja)
            co_return;
        TechnikAenderung aenderung = [artikel, sperreId](TechnikRepository &r) { return r.sperreEntfernen(artikel, sperreId); };
        // The result is not needed, as there is no input to clear here.
        co_await lauf(std::move(aenderung));
    });
}

} // namespace quorvel::material
