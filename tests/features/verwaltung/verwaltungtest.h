/*
 * Gives administration page tests one environment: the page runs against a fake server, and the
 * helpers read the recorded requests and the live widgets of the window. Paths are passed without
 * the /api/v1 prefix, which the helpers add when routing as well as when searching. Questions are
 * driven through their dialog: darfGehen starts the leave guard, waits until it finishes or asks,
 * and hands the answer to beantworte.
 */
#pragma once

#include "core/ui/fehlerkasten.h"
#include "core/ui/meldungsleiste.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace quorvel::test {

inline const QByteArray verwalter =
    R"({"id":1,"name":"Katrin Lehmann","role":"admin","rechte":["users.manage","documents.send"]})";
inline const QByteArray disponent =
    R"({"id":2,"name":"Jonas Berg","role":"disposition","rechte":["projects.view","customers.view"]})";

// The sender setting of the signed-in user: with it the user form offers the reply block.
inline const char *const absenderJson =
    "{'anmelde_adresse':'katrin@nordlicht.example','antwort_adresse':'','wirksam':'katrin@nordlicht.example',"
    "'vorgabe':'firma','firma_adresse':'info@nordlicht.example'}";

// An administration page against the fake server, with what its tests read and do.
struct VerwaltungUmgebung : SeitenTest
{
    VerwaltungUmgebung() { server.route("GET", "/api/v1/auth/absender", FakeServer::Antwort::json(ausHochkomma(absenderJson))); }

    void route(const QByteArray &methode, const QString &pfad, const char *json)
    {
        server.route(methode, QStringLiteral("/api/v1") + pfad, FakeServer::Antwort::json(ausHochkomma(json)));
    }

    NavigationController &nav() { return container.read(navigationProvider.notifier()); }
    QString ziel() { return zielText(container.read(navigationProvider).aktuell); }
    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    // Needs a page that already holds an error box; the first one found in the window is read.
    QStringList fehler() { return fenster->findChild<Fehlerkasten *>()->fehler(); }
    int anfragenAn(const QString &pfad) const
    {
        // The method is not compared, so a GET and a POST to the same path both count.
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == QStringLiteral("/api/v1") + pfad ? 1 : 0;
        return n;
    }
    // The JSON body of the last POST to `pfad`.
    JsonWert koerper(const QString &pfad) const
    {
        // Stays a default-constructed value when no matching POST was recorded; otherwise each
        // later match replaces the earlier one.
        JsonWert letzter;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == QStringLiteral("/api/v1") + pfad)
                letzter = JsonWert::ausJson(a.body);
        }
        return letzter;
    }

    void tippeIn(const QString &schluessel, const QString &text)
    {
        auto *zeile = finde<QLineEdit>(schluessel, fenster.get());
        zeile->setFocus();
        zeile->selectAll();
        // Typing replaces the selected old text, but an empty text types nothing, so the selection
        // has to be deleted by key.
        if (text.isEmpty())
            QTest::keyClick(zeile, Qt::Key_Delete);
        else
            tippe(zeile, text);
    }
    QString text(const QString &schluessel) { return finde<QLineEdit>(schluessel, fenster.get())->text(); }

    // Answers the open question: confirms or cancels; its title and text, "|"-joined.
    QString beantworte(bool ja)
    {
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        if (!frage)
            return QStringLiteral("(keine Frage)");
        // Read before the click, because the dialog may be gone once it is answered.
        const QString texte = finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text() + u'|'
                              + finde<QLabel>(QStringLiteral("frage-text"), frage)->text();
        klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), frage));
        warteBis([] { return !finde<QDialog>(QStringLiteral("frage")); });
        return texte;
    }
    // Whether the leave guard lets the page go; a question it asks is answered with `verwerfen`.
    bool darfGehen(bool verwerfen, bool *gefragt = nullptr)
    {
        Lauf<bool> lauf = starte(navigation::darfVerlassen(container));
        warteBis([&] { return lauf.fertig() || finde<QDialog>(QStringLiteral("frage")) != nullptr; });
        // The wait also ends when the guard decides without asking; then there is no dialog to
        // answer.
        const bool frage = !lauf.fertig();
        if (gefragt)
            *gefragt = frage;
        if (frage)
            beantworte(verwerfen);
        return test::warteAuf(lauf);
    }
};

} // namespace quorvel::test
