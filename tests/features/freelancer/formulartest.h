/*
 * Puts the freelancer form into a signed-in window against the fake server and gives tests short
 * helpers to use it. The constructor adds the reading routes, oeffne signs in, moves the
 * navigation to the form and builds its screen, and the other methods then type, tick, save and
 * read back messages, errors and requests. Helpers that touch widgets need the window, so oeffne
 * must have succeeded before them. Writing routes are left to the tests.
 */
#pragma once

#include "core/ui/fehlerkasten.h"
#include "core/ui/meldungsleiste.h"
#include "features/freelancer/presentation/freelancer_formular.h"
#include "features/freelancer/presentation/freelancer_formular_screen.h"
#include "freelancertest.h"
#include "navigation/navigationcontroller.h"

#include <QCheckBox>
#include <QLineEdit>

#include <optional>

namespace quorvel::test {

// The trades and skills the form offers: Pyro and Stapler are inactive.
inline const char *const formularGewerkeJson = "[{'id':1,'name':'Licht','sort_order':1,'is_active':1},"
                                               "{'id':2,'name':'Ton','sort_order':2,'is_active':1},"
                                               "{'id':9,'name':'Pyro','sort_order':9,'is_active':0}]";
inline const char *const formularSkillsJson = "[{'id':3,'name':'EVS','is_active':1},{'id':4,'name':'Englisch','is_active':1},"
                                              "{'id':6,'name':'Stapler','is_active':0}]";
// Max Muster with an inactive trade and an inactive skill beside the offered ones.
inline const char *const formularMaxJson =
    "{'freelancer':{'id':12,'first_name':'Max','last_name':'Muster','email':'max@muster.de','status':'aktiv',"
    "'gewerke':[{'trade_id':1,'name':'Licht','day_rate':450},{'trade_id':9,'name':'Pyro','day_rate':1200,'note':'Schein'}],"
    "'skills':[{'skill_id':3,'name':'EVS','level':4},{'skill_id':6,'name':'Stapler','level':1}]}}";

// The freelancer form on its target against the fake server.
struct FormularUmgebung : FreelancerUmgebung
{
    // Only the trades can be swapped; the skills and freelancer 12 stay the same.
    explicit FormularUmgebung(const char *gewerke = formularGewerkeJson)
    {
        server.route("GET", "/api/v1/gewerke", FakeServer::Antwort::json(ausHochkomma(gewerke)));
        server.route("GET", "/api/v1/skills", FakeServer::Antwort::json(ausHochkomma(formularSkillsJson)));
        server.route("GET", "/api/v1/freelancer/12", FakeServer::Antwort::json(ausHochkomma(formularMaxJson)));
    }

    // The form of a new freelancer (without id) or of freelancer 12, on its target.
    FreelancerFormular *oeffne(std::optional<qint64> id = std::nullopt)
    {
        if (!meldeAn())
            return nullptr;
        // The target is set before the screen is built, so ziel() names the form from the start
        // and a later change shows that the form was left.
        nav().zeigeFreelancerFormular(id);
        zeige<FreelancerFormularScreen>([this, id] { return new FreelancerFormularScreen(id, nullptr, container); },
                                        {1100, 900});
        return warteAuf<FreelancerFormular>(id ? QStringLiteral("freelancer-%1").arg(*id) : QStringLiteral("neu"));
    }

    NavigationController &nav() { return container.read(navigationProvider.notifier()); }
    QString ziel() { return zielText(container.read(navigationProvider).aktuell); }

    void tippeIn(const QString &schluessel, const QString &text)
    {
        auto *zeile = finde<QLineEdit>(schluessel, fenster.get());
        zeile->setFocus();
        // tippe types at the cursor, so the old text is selected first and gets replaced. An empty
        // text has no key to type, hence Delete on the selection.
        zeile->selectAll();
        if (text.isEmpty())
            QTest::keyClick(zeile, Qt::Key_Delete);
        else
            tippe(zeile, text);
    }
    void hake(const QString &schluessel) { klicke(finde<QCheckBox>(schluessel, fenster.get())); }
    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    QStringList fehler() { return fenster->findChild<Fehlerkasten *>()->fehler(); }

    // The qualified name is needed because the member hides the free function of the same name.
    QStringList schreibwege() { return test::schreibwege(server); }
};

} // namespace quorvel::test
