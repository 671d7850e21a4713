#include "freelancer_karten.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/parse.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/telefontext.h"
#include "core/ui/thema.h"
#include "features/freelancer/models/freelancer_felder.h"
#include "freelancer_plakette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::freelancer_screen {

namespace {

QLabel *kartenText(const QString &text, const TextStil &stil = Schrift::text())
{
    auto *label = textLabel(text, stil);
    label->setWordWrap(true);
    return label;
}

// One line of a list in a card: the left part takes the width, the right part follows, a thin
// rule below.
QWidget *kartenZeile(QWidget *links, QWidget *rechts = nullptr)
{
    auto *zeile = new QWidget;
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(10);
    layout->addWidget(links, 1, Qt::AlignTop);
    if (rechts)
        layout->addWidget(rechts, 0, Qt::AlignTop);
    return zeile;
}

QWidget *nameMitNotiz(const QString &name, const std::optional<QString> &notiz)
{
    auto *spalte = new QWidget;
    auto *layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(kartenText(name));
    if (notiz)
        layout->addWidget(kartenText(*notiz, Schrift::klein()));
    return spalte;
}

// Age in whole years on the clock's day.
int alterAm(const QDate &geburt, const QDate &heute)
{
    int jahre = heute.year() - geburt.year();
    if (heute.month() < geburt.month() || (heute.month() == geburt.month() && heute.day() < geburt.day()))
        --jahre;
    return jahre;
}

QString grundText(const std::optional<QString> &grund)
{
    static const std::array<CodeLabel, 4> gruende{{
        {u"urlaub", u"Urlaub"},
        {u"anderer_job", u"anderer Job"},
        {u"krank", u"krank"},
        {u"sonstiges", u"nicht verfügbar"},
    }};
    for (const CodeLabel &g : gruende) {
        if (grund && g.code == *grund)
            return g.label.toString();
    }
    return QStringLiteral("nicht verfügbar");
}

} // namespace

GewerkeKarte::GewerkeKarte(const Freelancer &freelancer, QWidget *parent)
    : Karte({.titel = QStringLiteral("Gewerke und Tagessätze")}, parent)
{
    setObjectName(QStringLiteral("karte-gewerke"));
    const QStringList saetze = freelancer.gewerkMitSatz();
    if (saetze.isEmpty()) {
        inhalt()->addWidget(kartenText(QStringLiteral("Noch keine Gewerke eingetragen.")));
        inhalt()->addWidget(kartenText(
            QStringLiteral("Die trägt der Freelancer selbst im Portal ein, sobald er seinen Zugang benutzt hat."),
            Schrift::klein()));
        return;
    }
    for (const QString &satz : saetze)
        inhalt()->addWidget(kartenZeile(kartenText(satz)));
}

EinstufungKarte::EinstufungKarte(const Freelancer &freelancer, QWidget *parent)
    : Karte({.titel = QStringLiteral("Eure Einstufung")}, parent)
{
    setObjectName(QStringLiteral("karte-einstufung"));
    for (const JsonObjekt &skill : freelancer.skills) {
        const qint64 stufe = parse::asInt(skill["level"]).value_or(2);
        const MarkenArt art = stufe >= 3 ? MarkenArt::ok : stufe == 1 ? MarkenArt::warn : MarkenArt::neutral;
        inhalt()->addWidget(kartenZeile(nameMitNotiz(parse::asText(skill["name"]).value_or(QString()),
                                                     parse::asText(skill["note"])),
                                        new StatusMarke(skillStufenText(stufe), art)));
    }
    inhalt()->addWidget(kartenText(QStringLiteral("Der Freelancer sieht diese Bewertung nicht."), Schrift::klein()));
}

KontaktKarte::KontaktKarte(const Freelancer &f, QWidget *parent) : Karte({.titel = QStringLiteral("Kontakt")}, parent)
{
    setObjectName(QStringLiteral("karte-kontakt"));
    QList<BeschreibungsEintrag> zeilen;
    if (f.company)
        zeilen.append({QStringLiteral("Firma"), Beschreibungsliste::text(*f.company)});
    zeilen.append({QStringLiteral("E-Mail"), Beschreibungsliste::text(f.email.value_or(QString()))});
    if (f.phone)
        zeilen.append({QStringLiteral("Telefon"), new TelefonText(*f.phone, TextStil{thema::schrift(13), farbe::c(farbe::text)})});
    if (f.city) {
        QStringList anschrift;
        if (f.street)
            anschrift.append(*f.street);
        anschrift.append((f.zip.value_or(QString()) + QLatin1Char(' ') + *f.city).trimmed());
        zeilen.append({QStringLiteral("Anschrift"), Beschreibungsliste::text(anschrift.join(u'\n'))});
    }
    if (f.vatId)
        zeilen.append({QStringLiteral("USt-IdNr."), textLabel(*f.vatId, Schrift::nummer(farbe::c(farbe::text)))});
    if (const std::optional<QDate> geburt = format::ausIso(f.birthdate)) {
        const int alter = alterAm(*geburt, Uhr::aktuell().jetzt().toLocalTime().date());
        zeilen.append({QStringLiteral("Geburtsdatum"),
                       Beschreibungsliste::text(format::datum(f.birthdate) + QStringLiteral(" (%1 Jahre)").arg(alter))});
    }
    QStringList fahren;
    for (const QString &zeile : {fuehrerscheinText(f.licence), fahrzeugText(f.vehicles).isEmpty()
                                     ? QString()
                                     : QStringLiteral("Fahrzeug: ") + fahrzeugText(f.vehicles),
                                 f.licenceNote.value_or(QString())}) {
        if (!zeile.isEmpty())
            fahren.append(zeile);
    }
    if (!fahren.isEmpty())
        zeilen.append({QStringLiteral("Fahren"), Beschreibungsliste::text(fahren.join(u'\n'))});
    zeilen.append({QStringLiteral("Letzte Anmeldung"),
                   f.lastLoginAt ? Beschreibungsliste::text(format::datum(f.lastLoginAt))
                                 : kartenText(QStringLiteral("noch nie"), Schrift::klein())});
    inhalt()->addWidget(new Beschreibungsliste(zeilen));
}

AbwesendKarte::AbwesendKarte(const Freelancer &freelancer, QWidget *parent)
    : Karte({.titel = QStringLiteral("Nicht verfügbar"), .untertitel = QStringLiteral("Urlaub, andere Jobs, Sperren")},
            parent)
{
    setObjectName(QStringLiteral("karte-abwesend"));
    if (freelancer.abwesenheiten.isEmpty()) {
        inhalt()->addWidget(kartenText(QStringLiteral("Nichts eingetragen – gilt als verfügbar."), Schrift::klein()));
        return;
    }
    for (const JsonObjekt &a : freelancer.abwesenheiten) {
        const QString zeitraum = format::zeitraum(parse::asText(a["date_from"]), parse::asText(a["date_to"]));
        const QString quelle = parse::asText(a["source"]) == QStringLiteral("freelancer") ? QStringLiteral("selbst")
                                                                                         : QStringLiteral("Büro");
        auto *links = nameMitNotiz(zeitraum + QStringLiteral(" · ") + grundText(parse::asText(a["reason"])),
                                   parse::asText(a["note"]));
        inhalt()->addWidget(kartenZeile(links, kartenText(quelle, Schrift::klein())));
    }
}

ZugangKarte::ZugangKarte(const Freelancer &freelancer, QWidget *parent)
    : Karte({.titel = QStringLiteral("Zugang")}, parent)
{
    setObjectName(QStringLiteral("karte-zugang"));
    const QString passwort = !freelancer.hatPasswort ? QStringLiteral("Ob ein Passwort gesetzt ist, meldet der Server noch nicht.")
                             : *freelancer.hatPasswort ? QStringLiteral("Passwort ist gesetzt, der Zugang funktioniert.")
                                                       : QStringLiteral("Hat noch kein Passwort gesetzt.");
    inhalt()->addWidget(kartenText(passwort, Schrift::klein()));
    auto *status = new QWidget;
    auto *zeile = new QHBoxLayout(status);
    zeile->setContentsMargins(0, 8, 0, 0);
    zeile->setSpacing(8);
    zeile->addWidget(kartenText(QStringLiteral("Status")), 0);
    zeile->addWidget(new FreelancerStatusPlakette(freelancer.status), 0);
    zeile->addStretch(1);
    inhalt()->addWidget(status);
}

} // namespace quorvel::freelancer_screen
