/*
 * Builds the page that tests of the two cards run on and lets them look at the requests it causes.
 * A test makes a JSON state with stand() and hands it to zeigeKarten(), which registers the route,
 * signs a user in, builds the cards and waits for both. After that ladungen() and nach() read the
 * requests the fake server has recorded. The route reads the member antwort at the time of the
 * request, so assigning it later changes what the next load gets.
 */
#pragma once

#include "core/ui/rollseite.h"
#include "features/unterlagen/presentation/fotos_karte.h"
#include "features/unterlagen/presentation/unterlagen_karte.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace quorvel::test {

// Both cards of project 1043 one below the other in a scroll view, against a fake server whose
// answer to ".../unterlagen" the test may change.
struct UnterlagenTest : SeitenTest
{
    static constexpr const char *editor = R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit"]})";
    static constexpr const char *leser = R"({"id":2,"role":"buero","rechte":["projects.view"]})";
    static constexpr const char *standPfad = "/api/v1/projekte/1043/unterlagen";

    // The state as the server sends it; `mehr` goes in after the flags and kinds.
    static QByteArray stand(const char *mehr = "", bool darf = true, const char *arten = nullptr)
    {
        // Written with single quotes to spare the escaping; ausHochkomma() turns the finished text
        // into JSON, so `arten` and `mehr` come in the same single-quoted form.
        QByteArray json = "{'darf_bearbeiten':" + QByteArray(darf ? "true" : "false") + ",'max_upload':'25 MB','arten':[";
        json += arten ? QByteArray(arten)
                      : QByteArray("{'wert':'anfahrt','text':'Anfahrt'},{'wert':'bauplan','text':'Bauplan'},"
                                   "{'wert':'dispo','text':'Dispo'},{'wert':'sonstiges','text':'Sonstiges'}");
        json += "],'foto_hinweis':'Die NAS holt nachts ab.'";
        // The comma is added here, so `mehr` starts with its first key. It is dereferenced, so
        // "nothing more" is "" and not null.
        if (*mehr)
            json += ',' + QByteArray(mehr);
        json += '}';
        return ausHochkomma(json.constData());
    }

    bool zeigeKarten(const QByteArray &json, const char *nutzer = editor, QSize groesse = {900, 900})
    {
        // Answer and route are in place before the sign-in and the cards, so that the first load
        // already finds them.
        antwort = json;
        server.route("GET", QString::fromLatin1(standPfad),
                     [this](const FakeServer::Anfrage &) { return FakeServer::Antwort::json(antwort); });
        if (!sitzung.meldeAn(nutzer))
            return false;
        zeige<RollSeite>([this] {
            auto *innen = new QWidget;
            auto *spalte = new QVBoxLayout(innen);
            spalte->setContentsMargins(20, 16, 20, 24);
            unterlagenKarte = new unterlagen::UnterlagenKarte(1043, nullptr, container);
            fotosKarte = new unterlagen::FotosKarte(1043, nullptr, container);
            spalte->addWidget(unterlagenKarte);
            spalte->addWidget(fotosKarte);
            spalte->addStretch(1);
            return new RollSeite(innen);
        }, groesse);
        // The second wait starts only when the first has succeeded.
        return warteAuf(QStringLiteral("unterlagen-liste")) && warteAuf(QStringLiteral("fotos-inhalt"));
    }

    int ladungen() const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.methode == "GET" && a.pfad == QLatin1String(standPfad);
        return n;
    }

    // The requests of a method to a path below the project.
    QList<FakeServer::Anfrage> nach(const QByteArray &methode, const QString &rest) const
    {
        QList<FakeServer::Anfrage> liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            // `rest` is appended as it is, so it begins with a slash; an empty one gives the
            // project's own path.
            if (a.methode == methode && a.pfad == QStringLiteral("/api/v1/projekte/1043") + rest)
                liste.append(a);
        }
        return liste;
    }

    QByteArray antwort;
    unterlagen::UnterlagenKarte *unterlagenKarte = nullptr;
    unterlagen::FotosKarte *fotosKarte = nullptr;
};

// A file in `ordner`, as a user would choose it; its path.
inline QString unterlagenDatei(QTemporaryDir &ordner, const QString &name, const QByteArray &inhalt = "%PDF-1.4")
{
    // The file lives only as long as `ordner`, which removes its directory when it is destroyed.
    const QString pfad = ordner.filePath(name);
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly))
        datei.write(inhalt);
    return pfad;
}

} // namespace quorvel::test
