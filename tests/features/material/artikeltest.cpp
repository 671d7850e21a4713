#include "artikeltest.h"

#include "core/ui/knopf.h"
#include "core/ui/verweis.h"
#include "features/material/presentation/bestandteile_karte.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_bausteine.h"

#include <QAbstractButton>
#include <QLabel>

namespace quorvel::test {

QCoro::Task<QStringList> MerkWaehler::waehle(QString bezeichnung, QStringList endungen, bool)
{
    gefragt << bezeichnung + u'|' + endungen.join(u',');
    co_return antworten.isEmpty() ? QStringList() : antworten.takeFirst();
}

QByteArray vollJson(const QByteArray &artikel, const QByteArray &rest, const QByteArray &rechte)
{
    QByteArray felder = R"("id":7,"name":"Funkstrecke EW-D","kind":"bulk","is_active":1)";
    if (!artikel.isEmpty())
        felder += ',' + artikel;
    return R"({"artikel":{)" + felder + R"(},"rechte":)" + rechte + rest + '}';
}

QStringList sichtbareTexte(QWidget *wurzel)
{
    QStringList texte;
    for (QWidget *w : wurzel->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(wurzel))
            continue;
        if (auto *m = qobject_cast<material::Marke *>(w))
            texte << m->text();
        else if (auto *wirkung = qobject_cast<material::Wirkung *>(w))
            texte << wirkung->text();
        else if (auto *v = qobject_cast<Verweis *>(w))
            texte << v->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            texte << label->text();
        else if (auto *knopf = qobject_cast<QAbstractButton *>(w))
            texte << knopf->text();
    }
    return texte;
}

QString meldung()
{
    auto *text = finde<QLabel>(QStringLiteral("meldungsleiste-text"));
    return text ? text->text() : QString();
}

ArtikelUmgebung::ArtikelUmgebung()
{
    plattform::setzeOeffner(&oeffner);
    plattform::setzeDateiWaehler(&waehler);
}

ArtikelUmgebung::~ArtikelUmgebung()
{
    fenster.reset();
    plattform::setzeOeffner(nullptr);
    plattform::setzeDateiWaehler(nullptr);
}

void ArtikelUmgebung::dient(const QByteArray &voll)
{
    server.route("GET", "/api/v1/material/7/voll", FakeServer::Antwort::json(voll));
}

material::ArtikelScreen *ArtikelUmgebung::zeigeArtikel(const QByteArray &voll, QSize groesse)
{
    dient(voll);
    seite = zeige(new material::ArtikelScreen(7, nullptr, container), groesse);
    if (!warteBis([&] { return seite->inhalt() != nullptr || seite->ansicht()->zeigt() == AsyncViewBasis::Zeigt::fehler; }))
        haengt("Artikel");
    ruhe();
    return seite;
}

QWidget *ArtikelUmgebung::waehleReiter(const QString &name)
{
    QWidget *reiter = finde(QStringLiteral("reiter-") + name, seite);
    if (!reiter)
        return nullptr;
    klicke(reiter);
    warteBis([&] { return seite->inhalt()->aktiverReiter() == name; });
    ruhe(20);
    return karte();
}

QWidget *ArtikelUmgebung::karte() const
{
    return seite && seite->inhalt() ? seite->inhalt()->karte() : nullptr;
}

void ArtikelUmgebung::beantworte(bool ja)
{
    QDialog *frage = findeDialog(QStringLiteral("frage"));
    QVERIFY(frage);
    klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), frage));
}

} // namespace quorvel::test
