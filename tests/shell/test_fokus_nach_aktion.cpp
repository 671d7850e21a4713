#include "demoshell.h"
#include "shelltest.h"

#include "features/netz/presentation/netz_anfragen_providers.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLineEdit>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The first shown widget whose key starts with `anfang`, below `wurzel`.
QWidget *findeAnfang(const QString &anfang, QWidget *wurzel)
{
    for (QWidget *w : wurzel->findChildren<QWidget *>()) {
        if (w->objectName().startsWith(anfang) && w->isVisibleTo(wurzel))
            return w;
    }
    return nullptr;
}

// One action of a screen: where it is, what the user does before (fills a field, opens a line),
// the button pressed from the keyboard (the first whose key starts so, inside `in` when given),
// and the request ("METHODE /pfad…") that shows it reached the server.
struct Aktion
{
    const char *name;
    std::function<void(DemoShell &)> hin;
    std::function<void(DemoShell &)> vorher;
    QString in;
    QString knopf;
    QString anfrage;
    // The key of the control that holds the focus afterwards (or of its field or row): the button
    // pressed, or, when it went with the action, the nearest control of its line.
    QString fokus;
};

// The page's widget whose key starts with `schluessel`, inside the one whose key starts with `in`.
QWidget *im(DemoShell &u, const QString &in, const QString &schluessel)
{
    QWidget *w = nullptr;
    warteBis([&] {
        QWidget *wurzel = in.isEmpty() ? u.shell->seite() : findeAnfang(in, u.shell->seite());
        return wurzel && (w = findeAnfang(schluessel, wurzel)) != nullptr;
    }, 10000);
    return w;
}

void tippeIn(DemoShell &u, const QString &in, const QString &schluessel, const QString &text)
{
    QWidget *feld = im(u, in, schluessel);
    QVERIFY2(feld, qPrintable(schluessel));
    if (!qobject_cast<QLineEdit *>(feld) && feld->findChild<QLineEdit *>())
        feld = feld->findChild<QLineEdit *>();
    feld->setFocus(Qt::TabFocusReason);
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    tippe(feld, text);
}

const QList<Aktion> &aktionen()
{
    static const QList<Aktion> liste{
        {"Kategorie anlegen", [](DemoShell &u) { u.nav().geheZu(Bereich::kategorien); },
         [](DemoShell &u) { tippeIn(u, QStringLiteral("kategorien-neu"), QStringLiteral("kategorie-name"), QStringLiteral("Nebel")); },
         QStringLiteral("kategorien-neu"), QStringLiteral("kategorie-speichern"), QStringLiteral("POST /api/v1/kategorien/neu"), QStringLiteral("kategorie-speichern")},
        {"Kategorie speichern", [](DemoShell &u) { u.nav().geheZu(Bereich::kategorien); },
         [](DemoShell &u) {
             QWidget *aendern = im(u, QStringLiteral("kategorien-baum"), QStringLiteral("kategorie-aendern"));
             QVERIFY(aendern);
             klicke(aendern);
             tippeIn(u, QStringLiteral("kategorie-panel"), QStringLiteral("kategorie-name"), QStringLiteral("Licht neu"));
         },
         QStringLiteral("kategorie-panel"), QStringLiteral("kategorie-speichern"), QStringLiteral("POST /api/v1/kategorien/"), QStringLiteral("kategorie-link")},
        {"Gewerk anlegen", [](DemoShell &u) { u.nav().zeigeGewerke(); },
         [](DemoShell &u) { tippeIn(u, QString(), QStringLiteral("gewerk-neu"), QStringLiteral("Rigging")); }, QString(),
         QStringLiteral("gewerk-anlegen"), QStringLiteral("POST /api/v1/gewerke"), QStringLiteral("gewerk-anlegen")},
        {"Gewerk speichern", [](DemoShell &u) { u.nav().zeigeGewerke(); },
         [](DemoShell &u) { tippeIn(u, QStringLiteral("gewerk-zeile-"), QStringLiteral("name"), QStringLiteral("Ton neu")); },
         QStringLiteral("gewerk-zeile-"), QStringLiteral("speichern"), QStringLiteral("POST /api/v1/gewerke/"), QStringLiteral("speichern")},
        {"Netz suchen",
         [](DemoShell &u) {
             u.nav().geheZu(Bereich::netz);
             u.container.read(netzReiterWunschProvider.notifier()).setze(QStringLiteral("suche"));
         },
         [](DemoShell &u) { tippeIn(u, QString(), QStringLiteral("netz-suche-wort"), QStringLiteral("Kara")); }, QString(),
         QStringLiteral("netz-suche-los"), QStringLiteral("GET /api/v1/netz/suche"), QStringLiteral("netz-suche-los")},
        {"Venue suchen", [](DemoShell &u) { u.nav().zeigeVenueFormular(); },
         [](DemoShell &u) { tippeIn(u, QString(), QStringLiteral("venue-suche-feld"), QStringLiteral("Stadthalle")); },
         QString(), QStringLiteral("venue-suche-knopf"), QStringLiteral("POST /api/v1/venues/suche"), QStringLiteral("venue-suche-knopf")},
        {"Posten bezahlt", [](DemoShell &u) { u.nav().geheZu(Bereich::finanzen); }, [](DemoShell &) {}, QString(),
         QStringLiteral("posten-bezahlt-"), QStringLiteral("POST /api/v1/finanzen/posten/"), QStringLiteral("posten-zeile-")},
    };
    return liste;
}

QString beschreibe(QWidget *w)
{
    if (!w)
        return QStringLiteral("<niemand>");
    QStringList kette;
    for (QWidget *x = w; x; x = x->parentWidget()) {
        kette << QStringLiteral("%1(%2)").arg(QString::fromLatin1(x->metaObject()->className()), x->objectName());
        if (kette.size() > 5)
            break;
    }
    return kette.join(QStringLiteral(" < "));
}

// The key of the focused control, or of the nearest part around it with one.
QString schluesselVon(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w->objectName();
    }
    return {};
}

// The focus lies in the page on a control the keyboard can go on from: the one whose key starts
// with `erwartet`.
void pruefeFokus(QWidget *seite, const QString &erwartet)
{
    QWidget *fokus = QApplication::focusWidget();
    QVERIFY2(fokus && seite->isAncestorOf(fokus), qPrintable(beschreibe(fokus)));
    QVERIFY2(fokus->isVisible() && fokus->isEnabled() && (fokus->focusPolicy() & Qt::TabFocus),
             qPrintable(beschreibe(fokus)));
    QVERIFY2(schluesselVon(fokus).startsWith(erwartet), qPrintable(beschreibe(fokus)));
}

int anfragenMit(const FakeServer &server, const QString &anfrage)
{
    const QByteArray methode = anfrage.section(u' ', 0, 0).toLatin1();
    const QString pfad = anfrage.section(u' ', 1);
    int n = 0;
    for (const FakeServer::Anfrage &a : server.anfragen()) {
        if (a.methode == methode && a.pfad.startsWith(pfad))
            ++n;
    }
    return n;
}

} // namespace

// After a button's action the page reloads what it shows; the keyboard focus stays in the page on
// a control a user can go on from, never on the sidebar, also after the tick that follows.
class ShellFokusNachAktionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fokusBleibtInDerSeite_data()
    {
        QTest::addColumn<int>("nummer");
        for (qsizetype i = 0; i < aktionen().size(); ++i)
            QTest::newRow(aktionen().at(i).name) << int(i);
    }

    void fokusBleibtInDerSeite()
    {
        QFETCH(int, nummer);
        const Aktion &aktion = aktionen().at(nummer);
        DemoShell u;
        QVERIFY(u.ok);
        aktion.hin(u);
        u.warteBisRuhig();
        aktion.vorher(u);
        if (QTest::currentTestFailed())
            return;
        QWidget *knopf = im(u, aktion.in, aktion.knopf);
        QVERIFY2(knopf, qPrintable(aktion.knopf));
        const int vorher = anfragenMit(u.server, aktion.anfrage);
        knopf->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), knopf);
        QWidget *seite = u.shell->seite();
        // Every place the focus goes meanwhile: none may lie outside the page, not even for a moment.
        QStringList draussen;
        QObject waechter;
        QObject::connect(qApp, &QApplication::focusChanged, &waechter, [&](QWidget *, QWidget *jetzt) {
            if (jetzt && !seite->isAncestorOf(jetzt))
                draussen << beschreibe(jetzt);
        });
        QTest::keyClick(knopf, Qt::Key_Return);
        QVERIFY(warteBis([&] { return anfragenMit(u.server, aktion.anfrage) > vorher; }));
        u.warteBisRuhig();
        QCOMPARE(u.shell->seite(), seite);
        pruefeFokus(seite, aktion.fokus);
        if (QTest::currentTestFailed())
            return;

        // The tick that follows reloads the page's data once more.
        u.uhr.vorspulen(25000);
        u.warteBisRuhig();
        pruefeFokus(seite, aktion.fokus);
        QVERIFY2(draussen.isEmpty(), qPrintable(draussen.join(u'\n')));
    }
};

QUORVEL_TEST(ShellFokusNachAktionTest)
#include "test_fokus_nach_aktion.moc"
