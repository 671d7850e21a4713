/*
 * Drives and inspects widgets from a test: finds dialogs, types, clicks and picks, reads out
 * texts, and watches for newly made widgets and turning spinners. The waits spin the event loop
 * through warteBis or qWait, since widgets appear and answers arrive only while events run.
 * waehleTag chains the click, dialog and wait helpers, and warteAufRuhe takes one NeueWidgets
 * snapshot after another to see when building has stopped.
 */
#include "widgets.h"

#include "fakeserver.h"
#include "warte.h"

#include "core/ui/ladekreis.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QLabel>

namespace quorvel::test {

QDialog *findeDialog(const QString &schluessel, int ms)
{
    QDialog *gefunden = nullptr;
    // Each try overwrites the result, so a timeout leaves null. finde skips hidden dialogs, so one
    // that exists but is not shown yet keeps the wait going.
    warteBis([&] { return (gefunden = finde<QDialog>(schluessel)) != nullptr; }, ms);
    return gefunden;
}

void tippe(QWidget *ziel, const QString &text)
{
    for (const QChar c : text) {
        // A letter such as ü (252) goes out as a key event under Key_unknown that carries its
        // text; so does a newline, which therefore does not arrive as the Enter key.
        if (c.unicode() < 128 && c != QLatin1Char('\n'))
            QTest::keyClick(ziel, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QStringList texteIn(QWidget *wurzel)
{
    QStringList texte;
    for (QWidget *w : wurzel->findChildren<QWidget *>()) {
        // Visibility is judged relative to `wurzel`, so texts count even while `wurzel` itself is
        // not on screen.
        if (!w->isVisibleTo(wurzel))
            continue;
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<Verweis *>(w))
            texte << angezeigterText(w);
    }
    return texte;
}

QString angezeigterText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *knopf = qobject_cast<const QAbstractButton *>(w))
        return knopf->text();
    if (auto *verweis = qobject_cast<const Verweis *>(w))
        return verweis->text();
    if (auto *zeile = qobject_cast<const ZeilenText *>(w))
        return zeile->text();
    // A painted control that names its text as a property (a badge).
    if (!w)
        return {};
    if (const QVariant text = w->property("text"); text.typeId() == QMetaType::QString)
        return text.toString();
    return {};
}

QStringList gezeigteTexte(QWidget *w)
{
    QStringList texte;
    // At most one branch adds the widget's own text, ahead of its children's, so no widget lists
    // its text twice.
    if (auto *z = qobject_cast<Zelle *>(w))
        texte.append(z->text());
    else if (const QVariant text = w->property("text"); text.typeId() == QMetaType::QString)
        texte.append(text.toString());
    else if (qobject_cast<Verweis *>(w) || qobject_cast<ZeilenText *>(w))
        texte.append(angezeigterText(w));
    for (QObject *kind : w->children()) {
        if (auto *k = qobject_cast<QWidget *>(kind))
            texte.append(gezeigteTexte(k));
    }
    return texte;
}

void klicke(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

QString speichereBild(QWidget *w, const QString &name)
{
    QString ordner = qEnvironmentVariable("QUORVEL_TEST_AUSGABE");
    if (ordner.isEmpty())
        ordner = QDir::current().filePath(QStringLiteral("test-bilder"));
    QDir().mkpath(ordner);
    const QString pfad = QDir(ordner).filePath(name + QStringLiteral(".png"));
    w->grab().save(pfad);
    return pfad;
}

void waehle(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so handlers
    // of that signal need it sent here.
    Q_EMIT box->activated(index);
}

QStringList eintraege(const QComboBox *box)
{
    QStringList texte;
    for (int i = 0; i < box->count(); ++i)
        texte << box->itemText(i);
    return texte;
}

void waehleTag(QWidget *feld, QDate tag)
{
    klicke(feld->focusProxy() ? feld->focusProxy() : feld);
    QDialog *dialog = findeDialog(QStringLiteral("kalender-dialog"));
    QVERIFY(dialog);
    dialog->findChild<QCalendarWidget *>(QStringLiteral("kalender"))->setSelectedDate(tag);
    klicke(finde(QStringLiteral("kalender-ok"), dialog));
    QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("kalender-dialog")); }));
}

NeueWidgets::NeueWidgets()
{
    // The address is the key and the QPointer tells whether that widget still lives: it turns null
    // on deletion, even if the address is used again.
    for (QWidget *w : QApplication::allWidgets())
        m_vorher.insert(w, w);
}

QList<QWidget *> NeueWidgets::neue() const
{
    QList<QWidget *> liste;
    for (QWidget *w : QApplication::allWidgets()) {
        const auto it = m_vorher.constFind(w);
        // A widget at the address of one that was deleted is new as well.
        if (it == m_vorher.constEnd() || it->isNull())
            liste.append(w);
    }
    return liste;
}

int NeueWidgets::anzahl() const
{
    return int(neue().size());
}

void warteAufRuhe(int ms)
{
    QElapsedTimer seit;
    seit.start();
    for (;;) {
        NeueWidgets neu;
        QTest::qWait(ms);
        // The limit is checked only after a full round, so with 60 ms the wait runs to roughly
        // 5060 ms, and the caller is not told which condition ended it.
        if (neu.anzahl() == 0 || seit.elapsed() > 5000)
            return;
    }
}

bool dreht(QWidget *w)
{
    for (Ladekreis *k : w->findChildren<Ladekreis *>()) {
        if (k->isVisible())
            return true;
    }
    return false;
}

bool warteBisRuhig(const FakeServer &server, QWidget *fenster, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    qsizetype bisher = -1;
    int ruhig = 0;
    while (uhr.elapsed() < ms) {
        QTest::qWait(15);
        const qsizetype anfragen = server.anfragen().size();
        bool spinner = dreht(fenster);
        for (QWidget *oben : QApplication::topLevelWidgets())
            spinner = spinner || (oben->isVisible() && oben != fenster && dreht(oben));
        // The first look never counts, as bisher starts at -1: with a steady 4 requests and no
        // spinner, ruhig goes 0, 1, 2, 3, so true comes at the fourth look, after about 60 ms.
        if (anfragen == bisher && !spinner) {
            if (++ruhig >= 3)
                return true;
        } else {
            ruhig = 0;
        }
        bisher = anfragen;
    }
    return false;
}

QString NeueWidgets::namen() const
{
    QStringList namen;
    for (QWidget *w : neue())
        namen << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    return namen.join(QStringLiteral(", "));
}

} // namespace quorvel::test
