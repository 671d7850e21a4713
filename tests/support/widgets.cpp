#include "widgets.h"

#include "warte.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>

namespace quorvel::test {

QDialog *findeDialog(const QString &schluessel, int ms)
{
    QDialog *gefunden = nullptr;
    warteBis([&] { return (gefunden = finde<QDialog>(schluessel)) != nullptr; }, ms);
    return gefunden;
}

void tippe(QWidget *ziel, const QString &text)
{
    for (const QChar c : text) {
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
        if (!w->isVisibleTo(wurzel))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            texte << label->text();
        else if (auto *knopf = qobject_cast<QAbstractButton *>(w))
            texte << knopf->text();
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

} // namespace quorvel::test
