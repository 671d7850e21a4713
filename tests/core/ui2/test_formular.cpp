/*
 * Drives the form controls as a user would, with keys, clicks and focus changes, and checks what
 * they show, measure and report. Most tests put the controls into a small white window and wait
 * until it is exposed, because focus, layout and pixel colours are settled only then; tests of
 * plain state use the control alone. Callbacks write into local variables declared before the
 * window, so these still exist while the controls are destroyed. Repeated themes are that changes
 * made by the program are not reported and that a stored value without a matching option is never
 * silently replaced.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/marke.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/fokusring.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/reihe.h"
#include "core/ui/symbol.h"
#include "bildpunkt.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A window with the given controls, one below the other, on the theme's white.
std::unique_ptr<QWidget> formular(const QList<QWidget *> &kinder, int breite = 420)
{
    // The white ground is painted by the window itself, so pixel tests can compare with pure
    // white. The layout makes the controls children of the window, which deletes them, so callers
    // create them with new. The stretch at the end keeps them at their own height at the top.
    auto fenster = std::make_unique<QWidget>();
    fenster->setAutoFillBackground(true);
    QPalette p = fenster->palette();
    p.setColor(QPalette::Window, Qt::white);
    fenster->setPalette(p);
    auto *spalte = new QVBoxLayout(fenster.get());
    spalte->setContentsMargins(18, 18, 18, 18);
    for (QWidget *k : kinder)
        spalte->addWidget(k);
    spalte->addStretch(1);
    fenster->resize(breite, 400);
    return fenster;
}

} // namespace

class FeldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void einzeiligGleichHochWieKnoepfe()
    {
        auto *feld = new Feld({.label = QStringLiteral("Projekt")});
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QCOMPARE(feld->einzeilig()->height(), 38);
        QVERIFY(!feld->mehrzeilig());
    }

    void dreiZeilenHochUndWaechst()
    {
        auto *feld = new Feld({.label = QStringLiteral("Notiz"), .zeilen = 3});
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QTextEdit *eingabe = feld->mehrzeilig();
        QVERIFY(eingabe);
        const int anfang = eingabe->height();
        // Three lines of 24 pixels plus 14 for the frame and padding, 86 in all. The box has this
        // height from the start, even while empty.
        QCOMPARE(anfang, 3 * 24 + 14);
        eingabe->setFocus();
        tippe(eingabe, QStringLiteral("eins"));
        QCOMPARE(eingabe->height(), anfang);
        // Four returns after "eins" and then "fünf" make five lines, three of them empty. That is
        // more than the three lines given, so the box grows to 5 * 24 + 14 = 134.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(eingabe, Qt::Key_Return);
        tippe(eingabe, QStringLiteral("fünf"));
        QCOMPARE(feld->text(), QStringLiteral("eins\n\n\n\nfünf"));
        QCOMPARE(eingabe->height(), 5 * 24 + 14);
    }

    void leererPlatzhalterZeigtNichts()
    {
        Feld leer({.platzhalter = QString()});
        QVERIFY(leer.einzeilig()->placeholderText().isEmpty());
        Feld mit({.platzhalter = QStringLiteral("z. B. Stadthalle")});
        QCOMPARE(mit.einzeilig()->placeholderText(), QStringLiteral("z. B. Stadthalle"));
    }

    void fehlerRotUndStattHinweis()
    {
        // Hint and error share the one line below the box, and the error takes precedence while it
        // is set.
        auto *feld = new Feld({.label = QStringLiteral("E-Mail"),
                               .hinweis = QStringLiteral("Für Rückfragen"),
                               .fehler = QStringLiteral("Diese Adresse ist vergeben.")});
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QLabel *unten = feld->zeileUnten();
        QVERIFY(unten);
        QCOMPARE(unten->text(), QStringLiteral("Diese Adresse ist vergeben."));
        QCOMPARE(unten->textFormat(), Qt::PlainText);
        QCOMPARE(unten->palette().color(QPalette::WindowText).rgba(), farbe::aufFehlerContainer);
        QLineEdit *eingabe = feld->einzeilig();
        // The leftmost pixel at half height lies on the border, clear of the rounded corners and
        // the text.
        QCOMPARE(bildpunkt(eingabe, QPoint(0, eingabe->height() / 2)).rgba(), farbe::fehler);

        // Showing the window may have given the field the focus. It is dropped first, so that the
        // border is read in its resting colour.
        eingabe->clearFocus();
        // An empty text means no error and brings the hint back. The line is asked for again below
        // instead of reusing the earlier pointer.
        feld->setzeFehler(QString());
        QCOMPARE(feld->zeileUnten()->text(), QStringLiteral("Für Rückfragen"));
        QCOMPARE(bildpunkt(eingabe, QPoint(0, eingabe->height() / 2)).rgba(), farbe::eingabeRand);
    }

    void ohneHinweisUndFehlerKeineZeile()
    {
        Feld feld({.label = QStringLiteral("Name")});
        // With neither hint nor error there is no label at all, not an empty one, and the margin
        // of 15 alone keeps the distance to the next control.
        QVERIFY(!feld.zeileUnten());
        QCOMPARE(feld.layout()->contentsMargins().bottom(), 15);
    }

    void beimVerlassenMitEnterUndKlickDraussen()
    {
        QStringList verlassen;
        QStringList abgeschickt;
        auto *feld = new Feld({.label = QStringLiteral("Suche"),
                               .beimVerlassen = [&](const QString &t) { verlassen.append(t); },
                               .onSubmitted = [&](const QString &t) { abgeschickt.append(t); }});
        auto *draussen = new QLabel(QStringLiteral("daneben"));
        auto fenster = formular({feld, draussen});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QLineEdit *eingabe = feld->einzeilig();
        eingabe->setFocus();
        tippe(eingabe, QStringLiteral("Bühne"));
        // Enter hands the text over through both callbacks but leaves the focus in the box, so the
        // user can go on typing.
        QTest::keyClick(eingabe, Qt::Key_Return);
        QCOMPARE(verlassen, QStringList{QStringLiteral("Bühne")});
        QCOMPARE(abgeschickt, QStringList{QStringLiteral("Bühne")});
        QVERIFY(eingabe->hasFocus());

        // A plain label does not take the focus on a click, so the field itself has to notice the
        // click and give the focus up. It hands the text over again although nothing changed since
        // Enter, hence two entries.
        QTest::mouseClick(draussen, Qt::LeftButton);
        QCOMPARE(verlassen.size(), 2);
        QVERIFY(!eingabe->hasFocus());
        QVERIFY(!feld->hatFokus());

        // A second click outside, without the focus, hands nothing over.
        QTest::mouseClick(draussen, Qt::LeftButton);
        QCOMPARE(verlassen.size(), 2);
    }

    void tabVerlaesstOhneUebergabe()
    {
        int verlassen = 0;
        auto *feld = new Feld({.beimVerlassen = [&](const QString &) { ++verlassen; }});
        auto *zweites = new Feld({});
        auto fenster = formular({feld, zweites});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        feld->einzeilig()->setFocus();
        // Tab is the other way out of a field: the focus moves on as usual, but beimVerlassen is
        // not called. Code that relies on this callback therefore hears of Enter and clicks
        // outside, not of Tab.
        QTest::keyClick(feld->einzeilig(), Qt::Key_Tab);
        QVERIFY(zweites->einzeilig()->hasFocus());
        QCOMPARE(verlassen, 0);
    }

    void gesperrtOhneEingabe()
    {
        Feld feld({.text = QStringLiteral("fest"), .gesperrt = true});
        QVERIFY(!feld.einzeilig()->isEnabled());
        feld.setzeGesperrt(false);
        QVERIFY(feld.einzeilig()->isEnabled());
    }

    void maxBegrenztLaenge()
    {
        Feld feld({.max = 3});
        feld.show();
        feld.einzeilig()->setFocus();
        // Typing goes on past the limit, and the surplus characters are dropped instead of
        // replacing earlier ones.
        tippe(feld.einzeilig(), QStringLiteral("12345"));
        QCOMPARE(feld.text(), QStringLiteral("123"));
        // QTextEdit has no maximum length of its own, unlike QLineEdit, so the limit for several
        // lines has to come from the field.
        Feld mehr({.zeilen = 2, .max = 3});
        mehr.show();
        mehr.mehrzeilig()->setFocus();
        tippe(mehr.mehrzeilig(), QStringLiteral("abcdef"));
        QCOMPARE(mehr.text(), QStringLiteral("abc"));
    }

    void fokusRingFolgtDemFokus()
    {
        auto *feld = new Feld({.label = QStringLiteral("Ort")});
        auto *zweites = new Feld({.label = QStringLiteral("PLZ")});
        auto fenster = formular({feld, zweites});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        feld->einzeilig()->setFocus();
        QVERIFY(feld->hatFokus());
        // The halo lies 3 px around the box, in the primary blue at 13 %.
        QLineEdit *e = feld->einzeilig();
        // Two pixels left of the box lies inside the 3 pixel halo but outside the box. The point
        // is mapped to the window because the halo is painted beyond the bounds of the line edit.
        const QPoint aussen = e->mapTo(fenster.get(), QPoint(-2, e->height() / 2));
        const QColor halo = bildpunkt(fenster.get(), aussen);
        // On white a faint blue lowers red more than blue, so a clear gap between the two shows
        // the halo without fixing its exact colour.
        QVERIFY2(halo.blue() > halo.red() + 10, qPrintable(halo.name()));
        zweites->einzeilig()->setFocus();
        // Once the focus moves on, the spot has to be pure white again, with no trace of the halo.
        QCOMPARE(bildpunkt(fenster.get(), aussen), QColor(Qt::white));
    }
};

class GeheimFeldTest : public QObject
{
    Q_OBJECT

    static QImage bildVon(const QIcon &icon) { return icon.pixmap(17, 17).toImage(); }

private Q_SLOTS:
    void maskiertMitPunktenUndOhneVorschlaege()
    {
        QString abgeschickt;
        // Although three lines are asked for, a secret stays in a single-line box, because only
        // QLineEdit can mask its text.
        GeheimFeld feld({.label = QStringLiteral("Token"), .zeilen = 3,
                         .onSubmitted = [&](const QString &text) { abgeschickt = text; }});
        feld.show();
        QVERIFY(feld.einzeilig());
        feld.einzeilig()->setFocus();
        tippe(feld.einzeilig(), QStringLiteral("abc"));
        // The dots are only what is shown; text() and the callback still deliver the real
        // characters.
        QCOMPARE(feld.einzeilig()->displayText(), QStringLiteral("•••"));
        QCOMPARE(feld.text(), QStringLiteral("abc"));
        // The hints tell on-screen keyboards not to learn the secret, suggest words for it or
        // capitalise it.
        const Qt::InputMethodHints hinweise = feld.einzeilig()->inputMethodHints();
        for (const Qt::InputMethodHint h : {Qt::ImhSensitiveData, Qt::ImhNoPredictiveText, Qt::ImhNoAutoUppercase})
            QVERIFY(hinweise.testFlag(h));
        // Without a GeheimAuge argument there is no button to reveal the text, neither through the
        // accessor nor hidden among the children.
        QVERIFY(!feld.auge());
        QVERIFY(!feld.findChild<FeldRandKnopf *>());
        QTest::keyClick(feld.einzeilig(), Qt::Key_Return);
        QCOMPARE(abgeschickt, QStringLiteral("abc"));
    }

    void augeZeigtUndVerbirgt_data()
    {
        QTest::addColumn<int>("verborgen");
        QTest::addColumn<int>("gezeigt");
        // Either icon may stand for the hidden state. The field has to switch to the other one
        // when the text is shown, so both directions are tested.
        QTest::newRow("durchgestrichen, solange verborgen") << int(Symbol::augeZu) << int(Symbol::auge);
        QTest::newRow("offen, solange verborgen") << int(Symbol::auge) << int(Symbol::augeZu);
    }

    void augeZeigtUndVerbirgt()
    {
        QFETCH(int, verborgen);
        QFETCH(int, gezeigt);
        auto *feld = new GeheimFeld({.text = QStringLiteral("xy"), .label = QStringLiteral("Token")},
                                    GeheimAuge{.zeigen = QStringLiteral("Anzeigen"),
                                               .verbergen = QStringLiteral("Verbergen"),
                                               .solangeVerborgen = Symbol(verborgen)});
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        FeldRandKnopf *auge = feld->auge();
        QLineEdit *zeile = feld->einzeilig();
        // The button is a child of the line edit, so its geometry counts from the corner of the
        // line edit: it is centred in height and ends less than 8 pixels from the right edge.
        QCOMPARE(auge->parentWidget(), zeile);
        QCOMPARE(auge->geometry().center().y(), zeile->rect().center().y());
        QVERIFY(auge->geometry().right() > zeile->width() - 8);
        QCOMPARE(zeile->echoMode(), QLineEdit::Password);
        QCOMPARE(auge->toolTip(), QStringLiteral("Anzeigen"));
        QCOMPARE(auge->accessibleName(), QStringLiteral("Anzeigen"));
        QCOMPARE(bildVon(auge->icon()), bildVon(symbolIcon(Symbol(verborgen))));

        klicke(auge);
        // One click has to change text, tooltip and icon together; if one lagged behind, the
        // button would announce the wrong action.
        QVERIFY(feld->zeigtText());
        QCOMPARE(zeile->displayText(), QStringLiteral("xy"));
        QCOMPARE(auge->toolTip(), QStringLiteral("Verbergen"));
        QCOMPARE(bildVon(auge->icon()), bildVon(symbolIcon(Symbol(gezeigt))));

        // The eye follows the field's right edge when it grows.
        fenster->resize(600, 400);
        // The new width reaches the line edit only when the layout has run, so the check is
        // repeated until it holds.
        QTRY_VERIFY(auge->geometry().right() > zeile->width() - 8);
        klicke(auge);
        QCOMPARE(zeile->echoMode(), QLineEdit::Password);
        QCOMPARE(auge->toolTip(), QStringLiteral("Anzeigen"));
    }
};

class AuswahlFeldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unbekannterWertBleibtSichtbar_data()
    {
        QTest::addColumn<QString>("unbekanntText");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("gespeichert") << QString() << QStringLiteral("(gespeicherter Wert: 17%)");
        QTest::newRow("eigener Text") << QStringLiteral("Alter Satz") << QStringLiteral("Alter Satz");
    }
    void unbekannterWertBleibtSichtbar()
    {
        QFETCH(QString, unbekanntText);
        QFETCH(QString, erwartet);
        AuswahlFeld feld({.label = QStringLiteral("Steuersatz"),
                          .wert = QStringLiteral("17%"),
                          .optionen = {{QStringLiteral("19"), QStringLiteral("19 %")}, {QStringLiteral("7"), QStringLiteral("7 %")}},
                          .unbekanntText = unbekanntText});
        Auswahlbox *box = feld.box();
        // The value "17%" matches neither "19" nor "7", so the box gets a third entry in front of
        // the two options. The user sees what is stored instead of a rate that was never chosen.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), erwartet);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->currentText(), erwartet);
        auto *modell = qobject_cast<QStandardItemModel *>(box->model());
        // The extra entry is there to be read, not picked: it is neither enabled nor selectable,
        // while the real options after it stay usable.
        QVERIFY(!(modell->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(modell->item(0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(modell->item(1)->flags() & Qt::ItemIsEnabled);
    }

    // Where the screen says so, a value no option has leaves the box empty.
    void unbekannterWertLeer()
    {
        AuswahlFeld feld({.wert = QStringLiteral("archiv"),
                          .optionen = {{QStringLiteral("aktiv"), QStringLiteral("Aktiv")}},
                          .unbekanntLeer = true});
        QCOMPARE(feld.box()->count(), 1);
        // Index -1 means that nothing is selected. No entry is added here, and a later known value
        // is selected as usual.
        QCOMPARE(feld.box()->currentIndex(), -1);
        feld.setzeWert(QStringLiteral("aktiv"));
        QCOMPARE(feld.box()->currentText(), QStringLiteral("Aktiv"));
    }

    void bekannterWertOhneZusatz()
    {
        AuswahlFeld feld({.wert = QStringLiteral("7"),
                          .optionen = {{QStringLiteral("19"), QStringLiteral("19 %")}, {QStringLiteral("7"), QStringLiteral("7 %")}}});
        QCOMPARE(feld.box()->count(), 2);
        QCOMPARE(feld.box()->currentText(), QStringLiteral("7 %"));
    }

    // Assistive technology hears the label as the box's name and the chosen entry as its value
    // (Qt's own box named itself by the entry), reads the open list as its child and opens it.
    void vorleserHoertBeschriftungUndWert()
    {
        auto *feld = new AuswahlFeld({.label = QStringLiteral("Hersteller"),
                                      .wert = QStringLiteral("ah"),
                                      .optionen = {{QStringLiteral("ah"), QStringLiteral("Allen & Heath")},
                                                   {QStringLiteral("sh"), QStringLiteral("Shure")}}});
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(feld->box());
        QVERIFY(zugang);
        // The interface is asked directly, the way a screen reader reaches the control, without
        // one having to run.
        QCOMPARE(zugang->role(), QAccessible::ComboBox);
        QCOMPARE(zugang->text(QAccessible::Name), "Hersteller");
        QCOMPARE(zugang->text(QAccessible::Value), "Allen & Heath");
        QCOMPARE(zugang->childCount(), 1);
        QCOMPARE(zugang->child(0)->object(), feld->box()->view());
        QVERIFY(zugang->actionInterface());
        // Opens the list through the accessible action instead of a key or click, so this path has
        // to lead to the same popup.
        zugang->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(warteBis([&] { return feld->box()->view()->isVisible(); }));
        feld->box()->hidePopup();
    }

    void waehlenMeldetWert()
    {
        QStringList gemeldet;
        auto *feld = new AuswahlFeld({.label = QStringLiteral("Status"),
                                      .wert = QStringLiteral("alt"),
                                      .optionen = {{QStringLiteral("a"), QStringLiteral("Angebot")}, {QString(), QStringLiteral("alle")}},
                                      .onChanged = [&](const QString &w) { gemeldet.append(w); }});
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        feld->box()->setFocus();
        // The box starts on the added entry for the unknown value "alt". The first Down moves to
        // "a", which removes that entry; the second moves to "alle". Both steps are reported
        // although the list shrinks in between.
        QTest::keyClick(feld->box(), Qt::Key_Down);
        QTest::keyClick(feld->box(), Qt::Key_Down);
        QCOMPARE(gemeldet, (QStringList{QStringLiteral("a"), QString()}));
        // The stored value is gone from the list once a real one is chosen.
        QCOMPARE(feld->box()->count(), 2);
        // An empty value is a real choice here, the option "alle", and must not be taken for
        // nothing chosen.
        QCOMPARE(feld->wert(), QString());
    }

    // A filter above a list gets its options and value anew with every reload: the same ones
    // leave an open list open, others replace them.
    void optionenUndWertNurWennAnders()
    {
        const QList<AuswahlOption> optionen{{QStringLiteral("offen"), QStringLiteral("offene")},
                                            {QStringLiteral("alle"), QStringLiteral("alle")}};
        QStringList gemeldet;
        auto *feld = auswahlMitBreite(QStringLiteral("Zeigen"), QStringLiteral("offen"), optionen,
                                      [&](const QString &w) { gemeldet.append(w); }, 170);
        auto fenster = formular({feld});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QCOMPARE(feld->width(), 170);
        static_cast<QComboBox *>(feld->box())->showPopup();
        QVERIFY(warteBis([&] { return feld->box()->view()->isVisible(); }));
        // Same options and same value: the call must leave the box untouched, since refilling it
        // would close the list under the user's hand.
        feld->setzeOptionenUndWert(optionen, QStringLiteral("offen"));
        QVERIFY(feld->box()->view()->isVisible());
        feld->box()->hidePopup();

        feld->setzeOptionenUndWert({{QStringLiteral("offen"), QStringLiteral("offene")},
                                    {QStringLiteral("alle"), QStringLiteral("alle")},
                                    {QStringLiteral("bezahlt"), QStringLiteral("bezahlte")}},
                                   QStringLiteral("bezahlt"));
        // A changed list replaces the old entries in the given order, and the new value is
        // selected in the same step, so the box never has to show "bezahlt" as unknown.
        QCOMPARE(eintraege(feld->box()), (QStringList{"offene", "alle", "bezahlte"}));
        QCOMPARE(feld->box()->currentText(), QStringLiteral("bezahlte"));
        QCOMPARE(feld->wert(), QStringLiteral("bezahlt"));
        // None of this came from the user, so the callback stays silent. Otherwise a reload could
        // set off the next one.
        QVERIFY(gemeldet.isEmpty());
    }
};

class ReiheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nebeneinanderOderGestapelt()
    {
        QList<QWidget *> felder;
        for (int i = 0; i < 3; ++i)
            felder.append(new Feld({.label = QStringLiteral("Feld %1").arg(i + 1)}));
        Reihe reihe(felder);
        reihe.resize(700, reihe.heightForWidth(700));
        reihe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reihe));
        QVERIFY(reihe.nebeneinander());
        // Two gaps of 12 leave 676 of the 700 pixels, 225.33 for each field. Widths are whole
        // numbers, so one pixel of difference is allowed.
        const double anteil = (700 - 2 * 12) / 3.0;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(felder[i]->y(), 0);
            QVERIFY(qAbs(felder[i]->width() - anteil) <= 1);
        }
        // QRect::right() is x + width - 1, so another 1 is taken off to get the true gap.
        QCOMPARE(felder[1]->x() - felder[0]->geometry().right() - 1, 12);
        QCOMPARE(felder[2]->x() - felder[1]->geometry().right() - 1, 12);

        // At 600 pixels the three fields no longer go side by side; they are stacked, each over
        // the full width.
        reihe.resize(600, reihe.heightForWidth(600));
        // Lets the pending layout run before positions are read.
        QTest::qWait(0);
        QVERIFY(!reihe.nebeneinander());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(felder[i]->x(), 0);
            QCOMPARE(felder[i]->width(), 600);
        }
        QVERIFY(felder[1]->y() >= felder[0]->geometry().bottom());
        QVERIFY(felder[2]->y() >= felder[1]->geometry().bottom());
        // The stacked height is just the sum of the fields. The row adds no gap, since each field
        // brings its own margin at the bottom.
        QCOMPARE(reihe.heightForWidth(600), 3 * felder[0]->height());
    }
};

class FokusRingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void autoFolgtDemFokusImInneren()
    {
        auto *innen = new QLineEdit;
        auto *ring = new FokusRingAuto(innen);
        auto *anderes = new QLineEdit;
        auto fenster = formular({ring, anderes});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // The first line edit could already have the focus when the window opens, so it is moved
        // away to start from a ring that is off.
        anderes->setFocus();
        QVERIFY(!ring->aktiv());
        innen->setFocus();
        QVERIFY(ring->aktiv());
        auto *halo = finde(QStringLiteral("fokus-halo"), fenster.get());
        QVERIFY(halo);
        // The halo reaches 3 pixels beyond the ring on each side, so it cannot be a child of the
        // ring, which would clip it; both are measured in the same parent.
        QCOMPARE(halo->geometry(), ring->geometry().adjusted(-3, -3, 3, 3));
        anderes->setFocus();
        QVERIFY(!ring->aktiv());
        QVERIFY(!finde(QStringLiteral("fokus-halo"), fenster.get()));
        // The ring only watches the focus inside. If it took the focus itself, Tab would stop
        // twice at one control.
        QCOMPARE(ring->focusPolicy(), Qt::NoFocus);
    }
};

class KleinFeldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hoeheSchriftUndMeldung()
    {
        QStringList gemeldet;
        KleinFeld feld({.hoehe = 34, .schriftgroesse = 13.5, .platzhalter = QStringLiteral("Menge"),
                        .onChanged = [&](const QString &t) { gemeldet.append(t); }, .rechts = true});
        feld.show();
        QCOMPARE(feld.height(), 34);
        QVERIFY(feld.alignment() & Qt::AlignRight);
        feld.setFocus();
        tippe(&feld, QStringLiteral("12"));
        // Each key reports the whole text so far, not the single character.
        QCOMPARE(gemeldet, (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
        feld.setText(QStringLiteral("3")); // a change by the program is not reported
        QCOMPARE(gemeldet.size(), 2);
    }

    // A compact dropdown of fixed width opens by click, by key and by assistive technology,
    // shows its entries in its own font and takes the one chosen with the keyboard.
    void kleinAuswahlOeffnet_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Klick") << QStringLiteral("klick");
        QTest::newRow("Leertaste") << QStringLiteral("leertaste");
        QTest::newRow("Alt+Unten") << QStringLiteral("alt-unten");
        QTest::newRow("F4") << QStringLiteral("f4");
        QTest::newRow("Vorleser") << QStringLiteral("vorleser");
    }
    void kleinAuswahlOeffnet()
    {
        QFETCH(QString, weg);
        // Matches none of the options, whose values are 0 and 5, so a missing report cannot pass
        // for a choice.
        int gewaehlt = -1;
        auto *auswahl = new KleinAuswahl({.optionen = {{0, QStringLiteral("Projektzeitraum")},
                                                       {5, QStringLiteral("Aufbau (30.–31.05.2026)")}},
                                          .onChanged = [&](int w) { gewaehlt = w; },
                                          .breite = 200});
        auswahl->setAccessibleName(QStringLiteral("Zeitraum"));
        auto fenster = formular({auswahl});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        auswahl->setFocus();
        if (weg == u"klick") {
            QTest::mouseClick(auswahl, Qt::LeftButton);
        } else if (weg == u"leertaste") {
            QTest::keyClick(auswahl, Qt::Key_Space);
        } else if (weg == u"alt-unten") {
            QTest::keyClick(auswahl, Qt::Key_Down, Qt::AltModifier);
        } else if (weg == u"f4") {
            QTest::keyClick(auswahl, Qt::Key_F4);
        } else {
            // The last row, "Vorleser", has no key: the list is opened through the accessible
            // interface, after checking that the name set above is the one read out.
            QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(auswahl);
            QCOMPARE(zugang->text(QAccessible::Name), "Zeitraum");
            zugang->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        }
        // The five ways in meet here; from this point on the list has to behave the same, however
        // it was opened.
        QVERIFY(warteBis([&] { return auswahl->view()->isVisible(); }));
        QCOMPARE(auswahl->view()->model()->rowCount(), 2);
        QCOMPARE(auswahl->view()->font(), auswahl->font());
        // The list may be wider than the box so that long entries fit, but never narrower.
        QVERIFY(auswahl->view()->width() >= auswahl->width());
        // The keys go to the list, not the box, because the open popup has the keyboard. Down
        // lands on the second entry, and Return takes it and closes the list.
        QTest::keyClick(auswahl->view(), Qt::Key_Down);
        QTest::keyClick(auswahl->view(), Qt::Key_Return);
        QVERIFY(warteBis([&] { return !auswahl->view()->isVisible(); }));
        QCOMPARE(gewaehlt, 5);
        QCOMPARE(auswahl->currentText(), QStringLiteral("Aufbau (30.–31.05.2026)"));
    }

    void kleinAuswahlOhnePassendeOptionLeer()
    {
        int gewaehlt = -1;
        KleinAuswahl auswahl({.aktuell = 5,
                              .optionen = {{1, QStringLiteral("Artikel")}, {2, QStringLiteral("Dienstleistung")}},
                              .onChanged = [&](int w) { gewaehlt = w; },
                              .breite = 150});
        // Value 5 has no option, so nothing is selected and the box stays empty. Unlike
        // AuswahlFeld in its normal mode, no entry is added for the unknown value.
        QCOMPARE(auswahl.currentIndex(), -1);
        QVERIFY(auswahl.currentText().isEmpty());
        QCOMPARE(auswahl.height(), 32);
        QCOMPARE(auswahl.width(), 150);
        auswahl.setzeAktuell(2);
        QCOMPARE(auswahl.currentText(), QStringLiteral("Dienstleistung"));
        auswahl.show();
        auswahl.setFocus();
        // Works on the closed box: one step up from "Dienstleistung" selects "Artikel" and reports
        // its value 1, not its index 0.
        QTest::keyClick(&auswahl, Qt::Key_Up);
        QCOMPARE(gewaehlt, 1);
    }
};

class FehlerkastenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eineZeileJeFehler()
    {
        Fehlerkasten kasten({QStringLiteral("a"), QStringLiteral("b")});
        // The errors become one text with a bullet and a line for each, inside a single message of
        // the error kind.
        QCOMPARE(kasten.text(), QStringLiteral("• a\n• b"));
        QVERIFY(!kasten.isHidden());
        QCOMPARE(kasten.layout()->contentsMargins().bottom(), 15);
        auto *meldung = kasten.findChild<Meldung *>();
        QVERIFY(meldung);
        QCOMPARE(meldung->art(), MarkenArt::fehler);
    }

    void ohneFehlerKeinPlatz()
    {
        auto *kasten = new Fehlerkasten(QStringList());
        auto *feld = new Feld({.label = QStringLiteral("Name")});
        auto fenster = formular({kasten, static_cast<QWidget *>(feld)});
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QVERIFY(kasten->isHidden());
        // 18 is the top margin of the form, so the hidden box takes up neither height nor spacing
        // and the field sits at the very top.
        QCOMPARE(feld->y(), 18);
        kasten->setzeFehler({QStringLiteral("Der Name fehlt.")});
        QTest::qWait(0);
        // Top margin 18 plus the box's own bottom margin 15 is 33; the message has some height as
        // well, so the field has to lie lower than that.
        QVERIFY(feld->y() > 18 + 15);
        // An empty list hides the box again and gives the room back, so the form does not keep a
        // hole after the errors are gone.
        kasten->setzeFehler({});
        QTest::qWait(0);
        QCOMPARE(feld->y(), 18);
    }
};

QUORVEL_TEST(FeldTest)
QUORVEL_TEST(GeheimFeldTest)
QUORVEL_TEST(FehlerkastenTest)
QUORVEL_TEST(AuswahlFeldTest)
QUORVEL_TEST(ReiheTest)
QUORVEL_TEST(FokusRingTest)
QUORVEL_TEST(KleinFeldTest)
#include "test_formular.moc"
