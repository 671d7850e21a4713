#pragma once

#include "core/ui/kompaktfelder.h"
#include "features/kosten/presentation/kosten_screen.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>

namespace quorvel::test {

// A cost page of project 42 as the server sends it; `mehr` goes in after the project block.
// A null `projekt` is Stadtfest, P-2026-014, confirmed, in use 3 to 5 July 2026.
inline QByteArray kostenJson(const char *projekt = nullptr, const char *mehr = "")
{
    if (!projekt)
        projekt = "'id':42,'number':'P-2026-014','name':'Stadtfest','status':'bestaetigt','status_label':'Bestätigt',"
                  "'nutzung_von':'2026-07-03','nutzung_bis':'2026-07-05'";
    QByteArray json = "{'projekt':{" + QByteArray(projekt) + "},'darf_bearbeiten':true";
    if (*mehr)
        json += ',' + QByteArray(mehr);
    json += '}';
    return ausHochkomma(json.constData());
}

inline const char *const personalJson =
    "'personal':[{'id':11,'name':'Tontechnik','who':'Jana Roth','rate':420,'days':'1,5','total':630},"
    "{'id':12,'name':'Rigging','who':'Ole Brandt','rate':350,'days':2,'total':700}]";

// A file in `ordner` with `inhalt`, as a user would choose it; its path.
inline QString kostenDatei(QTemporaryDir &ordner, const QString &name, const QByteArray &inhalt = "%PDF-1.4 angebot")
{
    const QString pfad = ordner.filePath(name);
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly))
        datei.write(inhalt);
    return pfad;
}

// Types `text` over what a compact field holds, as the user would.
inline void ersetze(QWidget *feld, const QString &text)
{
    auto *zeile = static_cast<KleinesFeld *>(feld)->einzeilig();
    zeile->setFocus();
    zeile->selectAll();
    QTest::keyClick(zeile, Qt::Key_Backspace);
    tippe(zeile, text);
}

// The cost page of project 42 in a window, against a fake server, signed in as an editor.
struct KostenSeitenTest : SeitenTest
{
    static constexpr const char *editor = R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit"]})";

    bool zeigeKosten(const QByteArray &seite, QSize groesse = {1100, 720}, qint64 projektId = 42)
    {
        server.route("GET", QStringLiteral("/api/v1/projekte/%1/kosten").arg(projektId), FakeServer::Antwort::json(seite));
        if (!sitzung.meldeAn(editor))
            return false;
        screen = zeige<kosten::KostenScreen>([this, projektId] { return new kosten::KostenScreen(projektId, nullptr, container); },
                                             groesse);
        return screen && warteAuf(QStringLiteral("kosten-ansicht"));
    }

    kosten::KostenScreen *screen = nullptr;
};

} // namespace quorvel::test
