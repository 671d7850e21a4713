/*
 * Shows the accessories of an article as rows and, with the edit right, a form to add more. The
 * constructor builds the fixed frame once; zeige refills rows and options from voll(), and
 * zeigeLauf sets the add button. Adding and removing both copy their input first and then run
 * through starte and lauf, whose result tells whether the change went through. The article picked
 * in the form lives in m_gewaehlt, which the field, the button and hinzufuegen share.
 */
#include "zubehoer_karte.h"

#include "features/material/data/technikrepository.h"

#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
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

ZubehoerKarte::ZubehoerKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : ArtikelKarte(voll, container, parent)
{
    setObjectName(QStringLiteral("zubehoer-karte"));
    auto *karte = new Karte({});
    m_zeilen = artikel_karten::zeilenIn(karte->inhalt());
    QLabel *erklaerung = artikel_karten::klein(
        QStringLiteral("Zubehör steckt nicht in der Kombination und blockiert nichts. Es wird beim Einfügen ins Projekt "
                       "angeboten – wer es mitnimmt, bekommt eine eigene Position mit eigenem Preis. Gut für Speicherkarten "
                       "zum Recorder oder Kabel zur Kamera."));
    erklaerung->setContentsMargins(0, 8, 0, 0);
    karte->inhalt()->addWidget(erklaerung);

    m_artikel = new AuswahlFeld({.label = QStringLiteral("Artikel aus dem Katalog"), .onChanged = [this](const QString &wert) {
                                     // The field carries ids as text: "42" becomes 42, and the
                                     // entry «– wählen –», which has no id, clears the choice. The
                                     // button is updated at once, as it depends on the choice.
                                     m_gewaehlt = wert.isEmpty() ? std::nullopt : std::optional<qint64>(wert.toLongLong());
                                     zeigeLauf();
                                 }});
    m_artikel->setObjectName(QStringLiteral("zubehoer-artikel"));
    m_artikel->setFixedWidth(280);
    m_menge = new Feld({.text = QStringLiteral("1"), .label = QStringLiteral("Menge"), .zahl = true, .mitAbstand = false});
    m_menge->setObjectName(QStringLiteral("zubehoer-menge"));
    m_menge->setFixedWidth(90);
    m_hinzufuegen = new Knopf({.text = QStringLiteral("Hinzufügen"), .onPressed = [this] { hinzufuegen(); }, .art = KnopfArt::primaer});
    m_hinzufuegen->setObjectName(QStringLiteral("zubehoer-hinzufuegen"));
    auto *formular = new QWidget;
    auto *fl = new FliessLayout(12, 10, formular);
    fl->setzeUntenBuendig(true);
    for (QWidget *w : QList<QWidget *>{m_artikel, m_menge, m_hinzufuegen})
        fl->addWidget(w);
    // The footer is kept in m_formular so that zeige can hide the whole form at once.
    m_formular = artikel_karten::fuss(formular);
    karte->inhalt()->addWidget(m_formular);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    // This comes last because zeige uses the rows' layout, the form, the field and the button
    // created above.
    zeige();
}

void ZubehoerKarte::zeige()
{
    const ArtikelVoll &v = voll();
    const bool bearbeiten = v.rechte.bearbeiten;
    // The old rows are cleared first; without this each call would add the list once more below
    // the last one.
    leereLayout(m_zeilen);
    if (v.zubehoer.isEmpty())
        m_zeilen->addWidget(artikel_karten::leer(QStringLiteral("Kein Zubehör hinterlegt.")));
    for (const Zubehoer &z : v.zubehoer)
        m_zeilen->addWidget(zubehoerZeile(z, bearbeiten));

    m_formular->setVisible(bearbeiten);
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– wählen –")}};
    for (const KatalogEintrag &e : v.zubehoerAuswahl)
        optionen.append({QString::number(e.id), artikel_karten::katalogText(e)});
    m_artikel->setzeOptionen(optionen);
    // The choice survives a redraw: replacing the options does not touch m_gewaehlt, and the field
    // is set from it again.
    m_artikel->setzeWert(m_gewaehlt ? QString::number(*m_gewaehlt) : QString());
    zeigeLauf();
}

void ZubehoerKarte::zeigeLauf()
{
    // The base runs first, so that the button's state below is the one that stays. With article 42
    // chosen and nothing running the button is on; during a run, or without a choice, it is off.
    ArtikelKarte::zeigeLauf();
    // Only with an article to add.
    m_hinzufuegen->setEnabled(m_gewaehlt.has_value() && !laeuft());
}

QWidget *ZubehoerKarte::zubehoerZeile(const Zubehoer &z, bool bearbeiten)
{
    const QString nummer = QString::number(z.id);
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("zubehoer-") + nummer);
    auto *l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 5, 0, 5);
    l->setSpacing(12);
    l->addWidget(artikel_karten::artikelVerweis(z.name, z.sku, z.artikel, m_container), 1);
    QLabel *menge = textLabel(QString::number(z.menge), Schrift::text());
    menge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    menge->setMinimumWidth(40);
    l->addWidget(menge);
    // A missing stock becomes a dash and so stays distinct from 0.
    QLabel *bestand = textLabel(z.bestand ? QString::number(*z.bestand) : QStringLiteral("–"), Schrift::klein());
    bestand->setObjectName(QStringLiteral("zubehoer-bestand-") + nummer);
    bestand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bestand->setMinimumWidth(40);
    l->addWidget(bestand);
    if (bearbeiten) {
        // The lambda keeps its own copy of z, as the parameter is a reference into data that does
        // not belong to the row.
        QWidget *weg = sperrbar(artikel_karten::entfernenKnopf(QStringLiteral("Zubehör entfernen"), [this, z] { entfernen(z); }));
        weg->setObjectName(QStringLiteral("zubehoer-entfernen-") + nummer);
        l->addWidget(weg);
    }
    return zeile;
}

void ZubehoerKarte::hinzufuegen()
{
    if (!m_gewaehlt)
        return;
    // The three values are fixed before the task starts, so a change in the form during the run
    // does not alter what is sent.
    const qint64 artikel = id();
    const qint64 zubehoer = *m_gewaehlt;
    const qint64 menge = artikel_karten::menge(m_menge->text());
    starte([this, artikel, zubehoer, menge]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, zubehoer, menge](TechnikRepository &r) {
            return r.zubehoerHinzufuegen(artikel, zubehoer, menge);
        };
        const bool ok = co_await lauf(std::move(aenderung));
        // After a failure the form keeps article and quantity, so the same entry can be sent again
        // without typing.
        if (!ok)
            co_return;
        // Choice, field and quantity go back to their start together; zeigeLauf then turns the
        // button off, since nothing is chosen any more.
        m_gewaehlt.reset();
        m_artikel->setzeWert(QString());
        m_menge->setzeText(QStringLiteral("1"));
        zeigeLauf();
    });
}

void ZubehoerKarte::entfernen(const Zubehoer &z)
{
    // Only copies go into the task. The z passed in lives in the lambda of the row's button, and
    // the rows may be rebuilt while the question is open.
    const qint64 artikel = id();
    const qint64 zubehoer = z.id;
    const QString frage = u'«' + z.name + QStringLiteral("» nicht mehr als Zubehör vorschlagen?");
    starte([this, artikel, zubehoer, frage]() -> QCoro::Task<> {
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), frage, QStringLiteral("Zubehör entfernen"), true);
        // A refusal ends the task before any change is built or sent.
        if (!ja)
            co_return;
        TechnikAenderung aenderung = [artikel, zubehoer](TechnikRepository &r) { return r.zubehoerEntfernen(artikel, zubehoer); };
        co_await lauf(std::move(aenderung));
    });
}

} // namespace quorvel::material
