#include "freelancer_karten.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/parse.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/farben.h"
#include "core/ui/schrift.h"
#include "core/ui/telefontext.h"
#include "core/ui/thema.h"
#include "features/freelancer/models/freelancer_felder.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::freelancer_screen {

namespace {

// The contact card: labels 130 px wide in 12.5 px, values in 13 px.
constexpr int kontaktSpalte = 130;
constexpr qreal kontaktBeschriftung = 12.5;

TextStil wertStil()
{
    return {thema::schrift(13), farbe::c(farbe::text)};
}

QLabel *kartenText(const QString &text, const TextStil &stil = Schrift::text())
{
    auto *label = textLabel(text, stil);
    label->setWordWrap(true);
    return label;
}

QWidget *spalte(const QList<QWidget *> &teile, Qt::Alignment ausrichtung = {})
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget *t : teile)
        layout->addWidget(t, 0, ausrichtung);
    return w;
}

QWidget *nebeneinander(const QList<QWidget *> &teile)
{
    auto *w = new QWidget;
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *t : teile)
        layout->addWidget(t, 0, Qt::AlignBaseline);
    layout->addStretch(1);
    return w;
}

QWidget *nameMitNotiz(const QString &name, const std::optional<QString> &notiz)
{
    QList<QWidget *> teile{kartenText(name)};
    if (notiz)
        teile.append(kartenText(*notiz, Schrift::klein()));
    return spalte(teile);
}

// The entries of a freelancer's list as the page shows them: an entry whose id cannot be read
// is shown all the same, since showing needs no id.
template<class Z>
QList<Z> zumZeigen(const QList<JsonObjekt> &eintraege, const char *idSchluessel)
{
    QList<Z> liste;
    for (JsonObjekt eintrag : eintraege) {
        if (!parse::asInt(eintrag[idSchluessel]))
            eintrag.setze(QString::fromLatin1(idSchluessel), 0);
        liste.append(Z::fromJson(eintrag));
    }
    return liste;
}

// The rate of one trade: "650,50 €" in semibold and " / Tag", below it who set it and when.
QWidget *satzSpalte(const GewerkZuordnung &g)
{
    if (!g.dayRate)
        return new Marke(QStringLiteral("kein Satz"), false, true);
    auto *betrag = textLabel(format::zahl(g.dayRate, 2) + QStringLiteral(" €"),
                             TextStil{thema::schrift(14, 600), farbe::c(farbe::text)});
    auto *proTag = textLabel(QStringLiteral(" / Tag"), Schrift::klein());
    auto *zeile = new QWidget;
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(betrag, 0, Qt::AlignBaseline);
    layout->addWidget(proTag, 0, Qt::AlignBaseline);
    QList<QWidget *> teile{zeile};
    if (const QString von = g.rateBy.value_or(QString()); !von.isEmpty()) {
        QString text = von == QLatin1String("buero") ? QStringLiteral("von euch") : QStringLiteral("von ihm");
        if (g.rateAt)
            text += QStringLiteral(", ") + format::datum(g.rateAt);
        teile.append(textLabel(text, Schrift::klein()));
    }
    return spalte(teile, Qt::AlignRight);
}

// Age in whole years on the day `heute`.
int alterAm(const QDate &geburt, const QDate &heute)
{
    int jahre = heute.year() - geburt.year();
    if (heute.month() < geburt.month() || (heute.month() == geburt.month() && heute.day() < geburt.day()))
        --jahre;
    return jahre;
}

QWidget *wert(const QString &text)
{
    auto *label = kartenText(text, wertStil());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget *fahrenWert(const Freelancer &f)
{
    QList<QWidget *> zeilen;
    if (const QString klassen = fuehrerscheinText(f.licence); !klassen.isEmpty())
        zeilen.append(kartenText(klassen, Schrift::nummer(farbe::c(farbe::text))));
    if (const QString fahrzeuge = fahrzeugText(f.vehicles); !fahrzeuge.isEmpty())
        zeilen.append(kartenText(QStringLiteral("Fahrzeug: ") + fahrzeuge, Schrift::klein()));
    if (f.licenceNote)
        zeilen.append(kartenText(*f.licenceNote, Schrift::klein()));
    return zeilen.isEmpty() ? nullptr : spalte(zeilen);
}

} // namespace

Marke::Marke(const QString &text, bool stark, bool schwach, QWidget *parent)
    : StatusMarke(text, stark ? MarkenArt::ok : schwach ? MarkenArt::warn : MarkenArt::neutral, {}, parent)
{
}

Zeile::Zeile(QWidget *links, QWidget *rechts, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    layout->addWidget(links, 1, Qt::AlignTop);
    layout->addWidget(rechts, 0, Qt::AlignTop);
}

void Zeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::trennlinie));
}

QVBoxLayout *ZeigeKarte::neuerKoerper()
{
    if (m_koerper) {
        m_koerper->hide();
        m_koerper->deleteLater();
    }
    m_koerper = new QWidget;
    auto *layout = new QVBoxLayout(m_koerper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    inhalt()->addWidget(m_koerper);
    return layout;
}

GewerkeKarte::GewerkeKarte(QWidget *parent) : ZeigeKarte({.titel = QStringLiteral("Gewerke und Tagessätze")}, parent)
{
    setObjectName(QStringLiteral("karte-gewerke"));
}

void GewerkeKarte::zeige(const Freelancer &freelancer)
{
    QVBoxLayout *koerper = neuerKoerper();
    const QList<GewerkZuordnung> gewerke = zumZeigen<GewerkZuordnung>(freelancer.gewerke, "trade_id");
    if (gewerke.isEmpty()) {
        koerper->addWidget(kartenText(QStringLiteral("Noch keine Gewerke eingetragen.")));
        koerper->addSpacing(4);
        koerper->addWidget(kartenText(
            QStringLiteral("Die trägt der Freelancer selbst im Portal ein, sobald er seinen Zugang benutzt hat."),
            Schrift::klein()));
        return;
    }
    for (const GewerkZuordnung &g : gewerke)
        koerper->addWidget(new Zeile(nameMitNotiz(g.name, g.note), satzSpalte(g)));
}

EinstufungKarte::EinstufungKarte(QWidget *parent) : ZeigeKarte({.titel = QStringLiteral("Eure Einstufung")}, parent)
{
    setObjectName(QStringLiteral("karte-einstufung"));
}

void EinstufungKarte::zeige(const Freelancer &freelancer)
{
    QVBoxLayout *koerper = neuerKoerper();
    for (const SkillZuordnung &s : zumZeigen<SkillZuordnung>(freelancer.skills, "skill_id"))
        koerper->addWidget(new Zeile(nameMitNotiz(s.name, s.note), new Marke(skillStufenText(s.level), s.level >= 3, s.level == 1)));
    koerper->addSpacing(8);
    koerper->addWidget(kartenText(QStringLiteral("Der Freelancer sieht diese Bewertung nicht."), Schrift::klein()));
}

KontaktKarte::KontaktKarte(QWidget *parent) : Karte({.titel = QStringLiteral("Kontakt")}, parent)
{
    setObjectName(QStringLiteral("karte-kontakt"));
    m_liste = new Beschreibungsliste;
    m_liste->setzeBeschriftung(kontaktSpalte, kontaktBeschriftung);
    inhalt()->addWidget(m_liste);
}

void KontaktKarte::zeige(const Freelancer &f)
{
    QList<BeschreibungsEintrag> zeilen;
    if (f.company)
        zeilen.append({QStringLiteral("Firma"), wert(*f.company)});
    zeilen.append({QStringLiteral("E-Mail"), wert(f.email.value_or(QString()))});
    if (f.phone)
        zeilen.append({QStringLiteral("Telefon"), new TelefonText(*f.phone, wertStil())});
    if (f.city) {
        QStringList anschrift;
        if (f.street)
            anschrift.append(*f.street);
        anschrift.append((f.zip.value_or(QString()) + QLatin1Char(' ') + *f.city).trimmed());
        zeilen.append({QStringLiteral("Anschrift"), wert(anschrift.join(u'\n'))});
    }
    if (f.vatId)
        zeilen.append({QStringLiteral("USt-IdNr."), textLabel(*f.vatId, Schrift::nummer(farbe::c(farbe::text)))});
    if (const std::optional<QDate> geburt = format::ausIso(f.birthdate)) {
        const int alter = alterAm(*geburt, Uhr::aktuell().heute());
        zeilen.append({QStringLiteral("Geburtsdatum"),
                       nebeneinander({textLabel(format::datum(f.birthdate), wertStil()),
                                      textLabel(QStringLiteral(" (") + format::anzahl(alter, u"Jahr", u"Jahre") + u')', Schrift::klein())})});
    }
    if (QWidget *fahren = fahrenWert(f))
        zeilen.append({QStringLiteral("Fahren"), fahren});
    zeilen.append({QStringLiteral("Letzte Anmeldung"), f.lastLoginAt ? wert(format::datum(f.lastLoginAt))
                                                                      : kartenText(QStringLiteral("noch nie"), Schrift::klein())});
    m_liste->setzeEintraege(zeilen);
}

} // namespace quorvel::freelancer_screen
