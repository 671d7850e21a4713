/*
 * Reads widgets back as text for the network page tests and builds JSON pages for the releases
 * overview. The readers search the widget tree from a given root or by object name, while
 * freigabenJson joins rows, defaults and a test's own keys into one record.
 */
#include "netztest.h"

#include "core/ui/etikett.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/tabellenzeile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <algorithm>

namespace quorvel::test {

QStringList netzTexte(QWidget *wurzel)
{
    QStringList texte;
    for (QWidget *w : wurzel->findChildren<QWidget *>()) {
        // Visibility is judged relative to the root, so the window itself need not be on screen.
        if (!w->isVisibleTo(wurzel))
            continue;
        QString text;
        if (auto *z = qobject_cast<Zelle *>(w))
            text = z->text();
        else if (auto *m = qobject_cast<StatusMarke *>(w))
            text = m->text();
        else if (auto *e = qobject_cast<Etikett *>(w))
            text = e->text();
        else if (auto *k = qobject_cast<Knopf *>(w))
            text = k->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        if (!text.isEmpty())
            texte << text;
    }
    return texte;
}

bool netzHatTitel(QWidget *wurzel, const QString &text)
{
    const QList<QWidget *> kinder = wurzel->findChildren<QWidget *>();
    return std::any_of(kinder.cbegin(), kinder.cend(), [&text](QWidget *k) { return k->accessibleName() == text; });
}

QString netzMeldung()
{
    auto *text = finde<QLabel>(QStringLiteral("meldungsleiste-text"));
    return text ? text->text() : QString();
}

QByteArray freigabenJson(const QByteArray &zeilen, const QByteArray &rest, int gesamt)
{
    // Counts the occurrences of "id" in the rows, so nested ids count too; pass `gesamt` where
    // that matters. A negative `gesamt` selects this count.
    const int anzahl = zeilen.isEmpty() ? 0 : int(zeilen.count("\"id\""));
    QByteArray json = R"({"zeilen":[)" + zeilen + R"(],"gesamt":)" + QByteArray::number(gesamt < 0 ? anzahl : gesamt);
    // The defaults of a joined firm whose user manages the releases, unless `rest` says otherwise.
    const std::pair<const char *, const char *> vorgaben[] = {
        {"beigetreten", "true"},
        {"darf_manage", "true"},
        {"partner", R"({"gesamt":2,"saetze":["Meier sieht die Ampel.","Nord sieht Ampel, Menge und Netz-Preis."]})"},
        {"lauf", R"({"letzter_lauf":"2026-06-30 08:05:00","offen":3,"fehler":2})"},
    };
    // `rest` starts with a comma, which is cut off to parse it as an object. A default is then
    // skipped if `rest` has its key: ",\"darf_manage\":false" keeps "true" from being added as a
    // duplicate.
    const QJsonObject eigene = QJsonDocument::fromJson('{' + rest.mid(1) + '}').object();
    for (const auto &[schluessel, wert] : vorgaben) {
        if (!eigene.contains(QLatin1String(schluessel)))
            json += ",\"" + QByteArray(schluessel) + "\":" + wert;
    }
    return json + rest + '}';
}

} // namespace quorvel::test
