/*
 * Tests the layout check itself on small windows built by hand, without shell or server. A case
 * puts widgets into the column of a `Fenster`, `zeige` shows it, lets the layout settle and
 * returns the findings of `pruefeLayout`, and the case then looks for parts of their wording.
 * Cases with a built-in fault expect its message, while the others expect an empty list or the
 * absence of one message, so that the check neither misses a fault nor reports a sound layout. The
 * wording of the findings is therefore fixed by these tests.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilemitende.h"
#include "core/ui/zeilenstapel.h"
#include "support/layoutpruefung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyleFactory>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

// Lets `MarkenArt` be the type of a test data column. The macro has to stand outside any namespace
// and before the first use of the type in `addColumn` or QFETCH.
Q_DECLARE_METATYPE(quorvel::MarkenArt)

namespace {

// A window of `groesse` whose layout holds what a case puts into it.
struct Fenster
{
    explicit Fenster(QSize groesse = {600, 400})
    {
        w.setObjectName(QStringLiteral("fenster"));
        // As the layout of `w`, it hands the widgets added to it over to `w`. The cases therefore
        // create them with `new` and never delete them; they go when the `Fenster` leaves the
        // slot.
        spalte = new QVBoxLayout(&w);
        w.resize(groesse);
    }
    // Meant to be called once per window, since each call adds another stretch. To check the same
    // window again under other rules, call `pruefeLayout` directly, as `querRollen` does.
    QStringList zeige(const LayoutRegeln &regeln = {})
    {
        // Takes up the spare height at the bottom, so that the widgets above are not pulled apart
        // to fill the window.
        spalte->addStretch(1);
        w.show();
        // Returned as a finding, so that a case expecting an empty list fails instead of passing
        // on a window that was never laid out.
        if (!QTest::qWaitForWindowExposed(&w))
            return {QStringLiteral("Fenster nicht gezeigt")};
        // A table that measured its rows asks for another pass.
        for (int i = 0; i < 3; ++i) {
            // Delivers the layout requests already posted; the events processed next may post new
            // ones, which the following round picks up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return pruefeLayout(&w, regeln);
    }
    QWidget w;
    QVBoxLayout *spalte;
};

QString alle(const QStringList &befunde)
{
    return befunde.join(u'\n');
}

// Looks for a part of a finding, since the whole text also holds details that a case does not want
// to fix.
bool enthaelt(const QStringList &befunde, const QString &teil)
{
    for (const QString &b : befunde) {
        if (b.contains(teil))
            return true;
    }
    return false;
}

// The two amount columns alone take 400 + 400 = 800 px. That is more than the 700 px window in
// `querRollen` and the 700 px card in `querRollenNebenFreiemPlatz`, so the table has to scroll in
// both.
const QList<Spalte> breiteSpalten{
    {.titel = QStringLiteral("Kunde"), .flex = 1},
    {.titel = QStringLiteral("Betrag"), .breite = 400, .rechts = true},
    {.titel = QStringLiteral("Offen"), .breite = 400, .rechts = true},
};

// A table whose amounts need nearly all of their columns' widths, so that no column can give way.
KartenTabelle *breiteTabelle()
{
    // Makes a new cell at each call, because a widget can sit in one place only. The forty digits
    // are what keeps the column from shrinking.
    const auto betrag = [] { return new Zelle({.zahl = true, .text = QString(40, u'8'), .rechts = true}); };
    auto *zeile = new TabellenZeile(breiteSpalten, {new Zelle({.text = QStringLiteral("Lumatec GmbH")}), betrag(), betrag()});
    return new KartenTabelle(breiteSpalten, QList<QWidget *>{zeile});
}

} // namespace

// The check itself: each kind of fault it names, on a small window that shows just that.
class LayoutPruefungTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ganzesLayoutOhneBefund()
    {
        Fenster f;
        auto *label = new QLabel(QStringLiteral("Deckungsbeitrag 281.960,00 €"));
        f.spalte->addWidget(label);
        // Aligned left, the button keeps the width it asks for instead of being stretched across
        // the column.
        f.spalte->addWidget(new Knopf({.text = QStringLiteral("Dokumente erzeugen")}), 0, Qt::AlignLeft);
        const QStringList befunde = f.zeige();
        QVERIFY2(befunde.isEmpty(), qPrintable(alle(befunde)));
    }

    // A badge whose letters reach a pixel beyond their advance ("V", "f") shows them whole.
    void markeZeigtIhreTinteGanz_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MarkenArt>("art");
        QTest::newRow("Verkauf") << QStringLiteral("Verkauf") << MarkenArt::info;
        QTest::newRow("Entwurf") << QStringLiteral("Entwurf") << MarkenArt::warn;
        QTest::newRow("angenommen") << QStringLiteral("angenommen") << MarkenArt::ok;
    }
    void markeZeigtIhreTinteGanz()
    {
        QFETCH(QString, text);
        QFETCH(MarkenArt, art);
        Fenster f;
        // The alignment matters here: stretched over the 600 px window, the badge would have room
        // for its ink whatever width it asked for. Aligned left, it gets its own size hint, and
        // that is what is tested.
        f.spalte->addWidget(new StatusMarke(text, art), 0, Qt::AlignLeft);
        const QStringList befunde = f.zeige();
        QVERIFY2(befunde.isEmpty(), qPrintable(alle(befunde)));
    }

    // A link with its status: beside it where both fit, else the status under it; never cut.
    void linkMitStandGanz_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("daneben");
        QTest::newRow("breit") << 500 << true;
        QTest::newRow("schmal") << 250 << false;
    }
    void linkMitStandGanz()
    {
        QFETCH(int, breite);
        QFETCH(bool, daneben);
        // The same link and status in both rows; only the window's width, 500 or 250 px, decides
        // whether they fit side by side.
        Fenster f({breite, 200});
        auto *link = new Verweis(QStringLiteral("Nachtragsangebot AN-2026-035"), [] {}, KnopfEnde::ohne, 13.5);
        auto *stand = new QLabel(QStringLiteral("angenommen"));
        auto *zeile = new ZeileMitEnde(link, stand);
        f.spalte->addWidget(zeile);
        const QStringList befunde = f.zeige();
        QVERIFY2(befunde.isEmpty(), qPrintable(alle(befunde)));
        QCOMPARE(zeile->nebeneinander(), daneben);
        // Compares two truths: the tops must be equal when the status stands beside the link, and
        // must differ when it stands under it.
        QCOMPARE(stand->y() == link->y(), daneben);
        // `right()` of a QRect is x + width - 1, so a status flush with the right edge of the row
        // ends at `width() - 1`. This holds in both arrangements.
        QCOMPARE(stand->geometry().right(), zeile->width() - 1);
        // The link is neither squeezed nor stretched, whichever arrangement was chosen.
        QCOMPARE(link->width(), link->sizeHint().width());
    }

    void abgeschnittenerText()
    {
        Fenster f;
        auto *label = new QLabel(QStringLiteral("Deckungsbeitrag 281.960,00 €"));
        label->setObjectName(QStringLiteral("db"));
        // The widths of 100 and 30 px are fixed below what the texts need, so the layout cannot
        // heal the fault by giving more room.
        label->setFixedWidth(100);
        f.spalte->addWidget(label);
        auto *knopf = new Knopf({.text = QStringLiteral("lösen")});
        knopf->setFixedWidth(30);
        f.spalte->addWidget(knopf);
        const QStringList befunde = f.zeige();
        QVERIFY2(enthaelt(befunde, QStringLiteral("QLabel db «Deckungsbeitrag 281.960,00 €»: Text abgeschnitten")),
                 qPrintable(alle(befunde)));
        // A button cut with an ellipsis leaves the user guessing as well.
        QVERIFY2(enthaelt(befunde, QStringLiteral("Knopf «lösen»: Text gekürzt zu «")), qPrintable(alle(befunde)));
    }

    void wortUmbrochen()
    {
        Fenster f;
        auto *label = new QLabel(QStringLiteral("Kammerphilharmonie e. V."));
        label->setWordWrap(true);
        // The long word alone is wider than 90 px, so breaking at the spaces is not enough to keep
        // it whole.
        label->setFixedWidth(90);
        f.spalte->addWidget(label);
        const QStringList befunde = f.zeige();
        QVERIFY2(enthaelt(befunde, QStringLiteral("Wort umbrochen")), qPrintable(alle(befunde)));
        // The finding has to name the word that was broken, not just the label it stands in.
        QVERIFY2(enthaelt(befunde, QStringLiteral("«Kammerphilharmonie»")), qPrintable(alle(befunde)));
    }

    void zeileNiedrigerAlsInhalt()
    {
        Fenster f;
        auto *zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("mahn-zeile-1"));
        // Two labels, one under the other, cannot fit into 12 px. The layout squeezes them too,
        // which is why both the row and a label inside it are expected among the findings.
        zeile->setFixedHeight(12);
        auto *innen = new QVBoxLayout(zeile);
        innen->addWidget(new QLabel(QStringLiteral("RE-2026-028")));
        innen->addWidget(new QLabel(QStringLiteral("noch nichts verschickt")));
        f.spalte->addWidget(zeile);
        const QStringList befunde = f.zeige();
        QVERIFY2(enthaelt(befunde, QStringLiteral("mahn-zeile-1: niedriger als sein Inhalt")), qPrintable(alle(befunde)));
        QVERIFY2(enthaelt(befunde, QStringLiteral("QLabel «RE-2026-028»: niedriger als sein Inhalt")), qPrintable(alle(befunde)));
    }

    void kindAusserhalb()
    {
        Fenster f;
        auto *rahmen = new QWidget;
        rahmen->setObjectName(QStringLiteral("rahmen"));
        rahmen->setFixedSize(200, 40);
        auto *kind = new QWidget(rahmen);
        kind->setObjectName(QStringLiteral("kind"));
        // The child runs from x = 150 to 250 in a frame 200 px wide, so 50 px stick out. The frame
        // has no layout that would move it back.
        kind->setGeometry(150, 0, 100, 40);
        f.spalte->addWidget(rahmen);
        // Inside a scroll view the same is meant.
        auto *roll = new QScrollArea;
        roll->setFixedSize(200, 60);
        auto *breit = new QWidget;
        breit->setObjectName(QStringLiteral("breit"));
        // At 500 px it is wider than its 200 px view, but scrolling reaches the rest, so it must
        // not count as sticking out.
        breit->setMinimumSize(500, 40);
        roll->setWidget(breit);
        f.spalte->addWidget(roll);
        // Sideways scrolling is allowed here, so that the scroll view is no fault in itself and
        // the case turns on what sticks out.
        const QStringList befunde = f.zeige({.querRollenErlaubt = true});
        QVERIFY2(enthaelt(befunde, QStringLiteral("rahmen › QWidget kind: ragt aus")), qPrintable(alle(befunde)));
        QVERIFY2(!enthaelt(befunde, QStringLiteral("breit: ragt aus")), qPrintable(alle(befunde)));
    }

    // A page's scroll view that scrolls only down: content wider than it is cut at its right
    // edge, out of reach; with a sideways bar the same content is reached.
    void rollbereichOhneQuerleiste_data()
    {
        QTest::addColumn<int>("querleiste");
        QTest::addColumn<bool>("befund");
        QTest::newRow("aus") << int(Qt::ScrollBarAlwaysOff) << true;
        QTest::newRow("bei Bedarf") << int(Qt::ScrollBarAsNeeded) << false;
    }
    void rollbereichOhneQuerleiste()
    {
        QFETCH(int, querleiste);
        QFETCH(bool, befund);
        Fenster f({400, 300});
        auto *seite = new QScrollArea;
        seite->setObjectName(QStringLiteral("seite"));
        // The view fits its content to its own width, but not below the content's minimum: 500 px
        // stay 500 px in a view of 300 px, and some 200 px lie beyond the right edge.
        seite->setWidgetResizable(true);
        seite->setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(querleiste));
        seite->setFixedSize(300, 200);
        auto *breit = new QWidget;
        breit->setMinimumSize(500, 100);
        seite->setWidget(breit);
        f.spalte->addWidget(seite);
        // The rule allows sideways scrolling in both rows; content that no bar can reach has to be
        // reported all the same.
        const QStringList befunde = f.zeige({.querRollenErlaubt = true});
        QCOMPARE(enthaelt(befunde, QStringLiteral("QScrollArea seite: rollt nicht quer und verdeckt")), befund);
    }

    void querRollen()
    {
        // A table wider than its window: it scrolls sideways, which the rules may allow.
        Fenster f({700, 400});
        auto *tabelle = breiteTabelle();
        tabelle->setObjectName(QStringLiteral("posten"));
        f.spalte->addWidget(new Karte({.titel = QStringLiteral("Offene Posten"), .kind = tabelle}));
        QStringList befunde = f.zeige();
        QVERIFY2(enthaelt(befunde, QStringLiteral("rollt quer (")), qPrintable(alle(befunde)));
        // Checks the window already shown again, first with sideways scrolling allowed in general,
        // then with only this table named by its key. Either rule alone must clear the finding.
        befunde = pruefeLayout(&f.w, {.querRollenErlaubt = true});
        QVERIFY2(befunde.isEmpty(), qPrintable(alle(befunde)));
        befunde = pruefeLayout(&f.w, {.breitVonNatur = {QStringLiteral("posten")}});
        QVERIFY2(befunde.isEmpty(), qPrintable(alle(befunde)));
    }

    void querRollenNebenFreiemPlatz()
    {
        // The same table in the left half of a page whose right half is empty.
        Fenster f({1400, 400});
        auto *zeile = new QHBoxLayout;
        auto *tabelle = breiteTabelle();
        auto *karte = new Karte({.titel = QStringLiteral("Projekte einzeln"), .kind = tabelle});
        // Holds the card at 700 px in a window of 1400 px. The stretch after it keeps about as
        // much empty, room the table could have used.
        karte->setFixedWidth(700);
        zeile->addWidget(karte);
        zeile->addStretch(1);
        f.spalte->addLayout(zeile);
        // Even with sideways scrolling allowed, scrolling beside free space must stay a finding.
        const QStringList befunde = f.zeige({.querRollenErlaubt = true});
        QVERIFY2(enthaelt(befunde, QStringLiteral("rollt quer, obwohl rechts")), qPrintable(alle(befunde)));
    }

    void reiterErreichbar()
    {
        // A tab bar of the kit brings hidden tabs in with its arrows; a bare row does not.
        Fenster f({500, 300});
        QStringList titel;
        for (const char *t : {"Positionen", "Zeitplan", "Venues", "Personal", "Dokumente", "Unterlagen/Dispo",
                              "Schaltpläne", "Postfach", "Nachberechnen", "Zoll"})
            titel << QString::fromUtf8(t);
        auto *leiste = new ReiterLeiste(titel, {}, 0, {});
        f.spalte->addWidget(leiste);
        auto *roll = new QScrollArea;
        roll->setObjectName(QStringLiteral("nackt"));
        // With both bars off and no arrows, nothing on this row lets the user bring a hidden tab
        // into view.
        roll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        roll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        roll->setFixedHeight(40);
        auto *reihe = new QWidget;
        auto *reiheLayout = new QHBoxLayout(reihe);
        for (const QString &t : std::as_const(titel)) {
            // The role marks the bare click area as a tab, and the accessible name is what the
            // finding shows, as in «Zoll».
            auto *r = new Klickflaeche({}, QAccessible::PageTab);
            r->setAccessibleName(t);
            // Ten tabs of 110 px make at least 1100 px in a window of 500 px, so the last one,
            // «Zoll», starts well outside the view.
            r->setFixedSize(110, 30);
            reiheLayout->addWidget(r);
        }
        // Handed over only when filled: a view that does not resize its content takes the row's
        // size from its size hint at this moment.
        roll->setWidget(reihe);
        f.spalte->addWidget(roll);
        const QStringList befunde = f.zeige();
        // The keys count from 0, so the last of the ten titles in the kit's bar is `reiter-9`.
        QVERIFY2(!enthaelt(befunde, QStringLiteral("reiter-9")), qPrintable(alle(befunde)));
        QVERIFY2(enthaelt(befunde, QStringLiteral("«Zoll»: Reiter nicht zu erreichen")), qPrintable(alle(befunde)));
        // The check leaves the bar as it stood.
        QVERIFY(finde(QStringLiteral("reiter-0"), &f.w)->visibleRegion().boundingRect().width() > 0);
    }

    void auswahlOhneAuslassung()
    {
        // A style that draws the choice as it is, without cutting it (it outlives the window).
        std::unique_ptr<QStyle> schlicht(QStyleFactory::create(QStringLiteral("Fusion")));
        Fenster f;
        auto *box = new QComboBox;
        // `setStyle` does not take ownership, hence the `unique_ptr` that is declared before the
        // window.
        box->setStyle(schlicht.get());
        box->setObjectName(QStringLiteral("nackt"));
        box->addItem(QStringLiteral("RE-2026-028 · Kammerphilharmonie e. V. · offen 15.410,50 €"));
        box->setFixedWidth(180);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        f.spalte->addWidget(box);
        auto *kit = new Auswahlbox;
        kit->setObjectName(QStringLiteral("kit"));
        // The same entry at the same 180 px as in the bare box, so that the difference in the
        // findings comes from the kind of box alone.
        kit->addItem(box->itemText(0));
        kit->setFixedWidth(180);
        f.spalte->addWidget(kit);
        const QStringList befunde = f.zeige();
        // The object names `nackt` and `kit` tell the two boxes apart in the findings, since both
        // show the same text.
        QVERIFY2(enthaelt(befunde, QStringLiteral("nackt «RE-2026-028")), qPrintable(alle(befunde)));
        QVERIFY2(enthaelt(befunde, QStringLiteral("»: Text abgeschnitten")), qPrintable(alle(befunde)));
        QVERIFY2(!enthaelt(befunde, QStringLiteral("kit «RE-2026-028")), qPrintable(alle(befunde)));
    }

    void geschnittenerSpaltentitel()
    {
        // A header on its own: in a table, the column grows to its title.
        Fenster f;
        const QList<Spalte> spalten{{.titel = QStringLiteral("Name"), .flex = 1},
                                    {.titel = QStringLiteral("Zuletzt angemeldet"), .breite = 80}};
        // The second title gets just 80 px, and with no table around the header nothing widens its
        // column.
        f.spalte->addWidget(new TabellenKopf(spalten));
        const QStringList befunde = f.zeige();
        QVERIFY2(enthaelt(befunde, QStringLiteral("TabellenKopf: Text abgeschnitten")), qPrintable(alle(befunde)));
        // The finding quotes the title in capitals, not as it was written in the column, so the
        // search text has to be in capitals too.
        QVERIFY2(enthaelt(befunde, QStringLiteral("«ZULETZT ANGEMELDET»")), qPrintable(alle(befunde)));
    }
};

QUORVEL_TEST(LayoutPruefungTest)

#include "test_layoutpruefung.moc"
