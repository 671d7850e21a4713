#pragma once

// The send dialog opened over a page against the fake server, shared by the dialog's tests and
// those of its recipient block.

#include "core/ui/feld.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "features/belege/presentation/beleg_versand.h"
#include "features/belege/presentation/empfaenger_liste.h"
#include "support/jsontest.h"
#include "support/seitenumgebung.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QTextEdit>

#include <optional>

namespace quorvel::test::versand {

using Antwort = FakeServer::Antwort;

const QString formPfad = QStringLiteral("/api/v1/belege/31/senden");

// A send form; `mehr` adds or replaces keys.
inline QByteArray versandFormular(const char *mehr = "")
{
    return ausHochkomma((QByteArray("{'beleg':{'id':31,'type':'rechnung','number':'RE-2026-031','type_label':'Rechnung'},"
                                    "'headline':'Rechnung RE-2026-031 versenden','to':'a@x.de','kann_cc':true,'grenze':2,"
                                    "'vorschlaege':[{'name':'Firma','mail':'a@x.de','quelle':'allgemein','gruppe':'firma',"
                                    "'herkunft':'Kunde GmbH'},{'name':'Eva','mail':'','quelle':'kontakt','gruppe':'kontakte',"
                                    "'person':'Eva Brandt','waehlbar':false},{'name':'Wir','mail':'wir@y.de','quelle':'ich',"
                                    "'gruppe':'ich','herkunft':'Buchhaltung','nur_kopie':true}],"
                                    "'vorlagen':[{'id':1,'name':'Standard','subject':'S1','body':'B1'},"
                                    "{'id':2,'name':'Kurz','allgemein':true,'subject':'S2','body':'B2'}],'gewaehlt':1,"
                                    "'subject':'Ihre Rechnung','body':'Guten Tag,\\nanbei.','absender':{'marke':'Quorvel',"
                                    "'adresse':'info@quorvel.de'},'versandweg':'SMTP'")
                         + mehr + "}")
                            .constData());
}

struct VersandTest : SeitenUmgebung
{
    VersandTest() { QVERIFY(meldeAn(R"({"id":1,"role":"admin"})")); }

    bool oeffne(const QByteArray &form, QSize groesse = {1200, 900}, std::optional<QString> sentAt = std::nullopt)
    {
        server.route("GET", formPfad, Antwort::json(form));
        auto *knopf = zeige(new QWidget, groesse);
        Beleg b;
        b.id = 31;
        b.projectId = 14;
        b.type = QStringLiteral("rechnung");
        b.typeLabel = QStringLiteral("Rechnung");
        b.number = QStringLiteral("RE-2026-031");
        b.sentAt = sentAt;
        if (sentAt) {
            b.sentTo = QStringLiteral("a@x.de");
            b.sentCc = QStringLiteral("b@x.de");
        }
        lauf.emplace(starte(beleg_versand::zeigeVersand(knopf, b, false, container)));
        dialog = qobject_cast<BelegVersand *>(findeDialog(QStringLiteral("beleg-versand")));
        return dialog && warteBis([this] { return finde(QStringLiteral("versand-absenden"), dialog) != nullptr
                                                  || finde(QStringLiteral("versand-fehler"), dialog) != nullptr; });
    }
    Knopf *absenden() { return finde<Knopf>(QStringLiteral("versand-absenden"), dialog); }
    // A control of the dialog once it is shown (rows made anew appear with the next turn).
    QWidget *gezeigt(const char *schluessel)
    {
        QWidget *w = nullptr;
        warteBis([&] { return (w = finde(QString::fromLatin1(schluessel), dialog)) != nullptr; });
        return w;
    }
    Feld *feld(const char *schluessel) { return qobject_cast<Feld *>(gezeigt(schluessel)); }
    QString text(const char *schluessel) { return angezeigterText(finde(QString::fromLatin1(schluessel), dialog)); }
    // The open list of suggestions, if one is shown.
    EmpfListe *offeneListe()
    {
        for (EmpfListe *l : dialog->findChildren<EmpfListe *>()) {
            if (l->offen())
                return l;
        }
        return nullptr;
    }
    // Types into a recipient row as the user does (the first key opens its list, the rest goes
    // to the search) and takes the text over with Tab.
    void tippeAdresse(const char *zeile, const QString &text)
    {
        QWidget *feld = gezeigt(zeile);
        feld->setFocus();
        tippe(feld, text);
        EmpfListe *liste = offeneListe();
        QVERIFY(liste);
        QTest::keyClick(liste->suche(), Qt::Key_Tab);
    }
    // Types into a field as the user does.
    void schreibe(Feld *f, const QString &text)
    {
        QWidget *eingabe = f->eingabe();
        eingabe->setFocus();
        if (f->einzeilig())
            f->einzeilig()->selectAll();
        else
            f->mehrzeilig()->selectAll();
        QTest::keyClick(eingabe, Qt::Key_Delete);
        tippe(eingabe, text);
    }

    std::optional<Lauf<void>> lauf;
    QPointer<BelegVersand> dialog;
};

// Presses a button of the open dialog with that key.
inline void imDialog(const QString &dialog, const QString &knopf)
{
    QDialog *d = findeDialog(dialog);
    QVERIFY2(d, qPrintable(dialog));
    klicke(finde(knopf, d));
}

} // namespace quorvel::test::versand
